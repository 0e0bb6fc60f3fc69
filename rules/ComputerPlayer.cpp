// The computer's move choice: given the movable list, pick one entry by fixed priorities (capture,
// wall, leaving an opponent's start square, most advanced) and move its token by its first value.
// Every test returns a position in the movable list, not a token id; -1 when it finds nothing.
#include <algorithm>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Platform.h"
#include "rules/GamePlayManager.h"

namespace {
// Square and path index of an entry's token; -1/-1 when the entry names no token of the side.
struct Where {
  int32_t global = -1;
  int32_t local = -1;
};
}  // namespace

int32_t GamePlayManager::OpponentTokenKillOrNot(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  for (size_t p = 0; p < movebleToken.size(); ++p) {
    const TokenController* tc = Token(_playerIndex, movebleToken[p].id);
    if (!tc) continue;
    // A running total of the plain square number: the second value is tried where both values
    // together would lead, and the sum neither wraps at 67 nor turns into the home lane.
    int32_t sum = tc->tokenGlobalIndex;
    for (int32_t d : movebleToken[p].MovebleDiceList) {
      sum += d;
      if (CheckMovebleDiceToKillOpponentToken(_playerIndex, sum, d) != -1 && !GlobalPositions::IsSafe(sum) &&
          sum <= 70 && !Holds(wallPositionList, sum)) {
        GetPlatform().log.Info("Single Dice Kill");
        return static_cast<int32_t>(p);
      }
    }
  }
  return -1;
}

int32_t GamePlayManager::CheckMovebleDiceToKillOpponentToken(int32_t _playerIndex, int32_t stopindex_0,
                                                             int32_t movebleDice) {
  for (int32_t o = 0; o < SideCount(); ++o) {
    if (o == _playerIndex) continue;
    const PlayerController* pc = Side(o);
    if (!pc) continue;
    for (int32_t t = 0; t < static_cast<int32_t>(pc->playerTokenList.size()); ++t) {
      const TokenController* tc = Token(o, t);
      if (tc && tc->tokenGlobalIndex == stopindex_0) {
        GetPlatform().log.Info("movebleDice=> ", movebleDice);
        return movebleDice;
      }
    }
  }
  return -1;
}

int32_t GamePlayManager::ComputerCreateWall(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  for (size_t p = 0; p < movebleToken.size(); ++p) {
    const TokenController* tc = Token(_playerIndex, movebleToken[p].id);
    if (!tc) continue;
    int32_t sum = tc->tokenGlobalIndex;
    for (int32_t d : movebleToken[p].MovebleDiceList) {
      sum += d;
      // Only tokens that are themselves in the movable list count as partners.
      for (const MovebleToken& q : movebleToken) {
        const TokenController* partner = Token(_playerIndex, q.id);
        if (partner && sum <= 70 && sum == partner->tokenGlobalIndex) {
          GetPlatform().log.Info("Wall");
          return static_cast<int32_t>(p);
        }
      }
    }
  }
  return -1;
}

int32_t GamePlayManager::TokenSafePositon(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  for (size_t p = 0; p < movebleToken.size(); ++p) {
    const TokenController* tc = Token(_playerIndex, movebleToken[p].id);
    const Where w = tc ? Where{tc->tokenGlobalIndex, tc->tokenLocalIndex} : Where{};
    const int32_t a = OppStartLocalPosFind(_playerIndex, movebleToken);
    if (static_cast<int32_t>(p) == a) return a;
    // The path index is tested against the safe squares: every side's circuit starts on a multiple
    // of 17 and the safe squares repeat every 17, so it gives the same answer as the square.
    const bool exposed = !GlobalPositions::IsSafe(w.local) && !Holds(wallPositionList, w.global) && w.local != -1 &&
                         w.local <= 62;
    if (a != -1 && exposed) {
      GetPlatform().log.Info("Not Safe Token=>", w.global);
      return static_cast<int32_t>(p);
    }
  }
  return -1;
}

int32_t GamePlayManager::OppStartLocalPosFind(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  for (int32_t o = 0; o < SideCount(); ++o) {
    if (o == _playerIndex) continue;
    const PlayerController* pc = Side(o);
    if (!pc) continue;
    const int32_t start = pc->myGlobalPath[0];
    for (size_t q = 0; q < movebleToken.size(); ++q) {
      const TokenController* tc = Token(_playerIndex, movebleToken[q].id);
      if (tc && tc->tokenGlobalIndex == start) {
        GetPlatform().log.Info("OppStartLocalPosFind");
        return static_cast<int32_t>(q);
      }
    }
  }
  return -1;
}

int32_t GamePlayManager::GetAdvanceToken(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  int32_t best = 0;
  const TokenController* first = movebleToken.empty() ? nullptr : Token(_playerIndex, movebleToken.front().id);
  int32_t bestLocal = first ? first->tokenLocalIndex : -1;
  for (size_t p = 0; p < movebleToken.size(); ++p) {
    const TokenController* tc = Token(_playerIndex, movebleToken[p].id);
    if (tc && tc->tokenLocalIndex > bestLocal) {  // strictly: a tie keeps the earlier entry
      best = static_cast<int32_t>(p);
      bestLocal = tc->tokenLocalIndex;
    }
  }
  GetPlatform().log.Info("Advance Token");
  return best;
}

void GamePlayManager::ComputerChoice(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (movebleToken.empty()) return;
  // All four are asked every time: each writes its own diagnostics.
  const int32_t K = OpponentTokenKillOrNot(_playerIndex, movebleToken);
  const int32_t W = ComputerCreateWall(_playerIndex, movebleToken);
  const int32_t S = TokenSafePositon(_playerIndex, movebleToken);
  const int32_t A = GetAdvanceToken(_playerIndex, movebleToken);
  int32_t c = A;
  if (K != -1) {
    c = K;
    GetPlatform().log.Info("Token Kill = >", c);
  } else if (W != -1) {
    c = W;
    GetPlatform().log.Info("Token Wall = >", c);
  } else if (S != -1) {
    c = S;
    GetPlatform().log.Info("Not Safe  Token => ", c);
  } else {
    GetPlatform().log.Info("Advance Token=> ", c);
  }
  const MovebleToken& entry = movebleToken[static_cast<size_t>(c)];
  if (entry.MovebleDiceList.empty()) return;
  // Always the entry's first value, even when the test that chose it looked further along.
  const int32_t v = entry.MovebleDiceList.front();
  GetPlatform().loop.Start(this, TokenMoveOnPath(TURN_INDEX, entry.id, v));
  RemoveFirst(diceStoreInList, v);
  PlayerDiceAlphLow(TURN_INDEX, v);
}
