// Move generation: what the side to move may do with its pending values. Forced wall breaks on
// doubles and forced nest exits on a five come first; bonuses are played before the dice; otherwise
// every token is tried with every value under exact landing, walls, occupied safe squares and the
// two-per-square limit. When nothing can move a bonus is dropped or the turn is passed.
#include <algorithm>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Platform.h"
#include "rules/GamePlayManager.h"

std::optional<std::vector<MovebleToken>> GamePlayManager::GetMovebleTokenList() {
  std::vector<MovebleToken> result;
  PlayerController* pc = Side(TURN_INDEX);
  if (!pc) return result;

  const int32_t breaker = IsWallEligibleForBroken();
  if (breaker != -1) {
    result.emplace_back(breaker, std::vector<int32_t>{diceStoreInList.front()});
    return result;
  }

  if (FiveAvailable() && !IsWallInPossition(pc->myGlobalPath[0]) && !IsAllTokenOutOfNest(TURN_INDEX)) {
    GetPlatform().loop.Start(this, MoveOutTokenFromNest(TURN_INDEX, GetTokenAtNest(TURN_INDEX)));
    if (BothDiceMakeFive()) {
      GetPlatform().log.Info("Check Single Dice Five OR Double Dice Five ??");
      diceStoreInList.clear();
    } else {
      GetPlatform().log.Info("diceStoreInList.Remove(5)");
      RemoveFirst(diceStoreInList, 5);
      PlayerDiceAlphLow(TURN_INDEX, 5);
    }
    return result;
  }

  const bool bonusPending = Holds(diceStoreInList, 20) || Holds(diceStoreInList, 10);
  for (int32_t t = 0; t < 4; ++t) {
    const TokenController* tc = Token(TURN_INDEX, t);
    if (!tc || tc->tokenLocalIndex == -1) continue;
    const size_t n = bonusPending ? std::min<size_t>(1, diceStoreInList.size()) : diceStoreInList.size();
    std::vector<int32_t> values;
    for (size_t k = 0; k < n; ++k) {
      const int32_t v = diceStoreInList[k];
      const int32_t s = tc->tokenLocalIndex;
      const int32_t e = s + v;
      const bool usable = e <= LAST_TOKEN_HOME_POSITION && !IsWallPresent(s, e) &&
                          !IsOppnetPlayerInSafePosition(e) && !IsSamePostionTwoToken(e);
      if (!usable) continue;
      if (last_wall_broken_token_pos != -1 && last_wall_broken_token_pos == s) {
        GetPlatform().log.Info("last_wall_broken_token_pos => ", last_wall_broken_token_pos);
        last_wall_broken_token_pos = -1;
        continue;
      }
      if (!Holds(values, v)) values.push_back(v);
    }
    if (!values.empty()) {
      result.emplace_back(t);
      result.back().MovebleDiceList = std::move(values);
    }
  }
  if (!result.empty()) return result;

  if (bonusPending) {
    RemoveFirst(diceStoreInList, 20);
    RemoveFirst(diceStoreInList, 10);
    return std::nullopt;
  }
  GetPlatform().log.Info("DICE LIST COUNT => ", diceStoreInList.size());
  diceStoreInList.clear();
  PlayerTurnDiceFalse(TURN_INDEX);
  TurnManager();
  return result;
}

int32_t GamePlayManager::IsWallEligibleForBroken() {
  if (diceStoreInList.size() != 2 || diceStoreInList[0] != diceStoreInList[1]) return -1;
  const int32_t d = diceStoreInList[0];
  for (int32_t i = 0; i < 4; ++i) {
    const TokenController* a = Token(TURN_INDEX, i);
    if (!a) continue;
    const int32_t s = a->tokenLocalIndex;
    for (int32_t j = 0; j < 4; ++j) {
      if (j == i) continue;
      const TokenController* b = Token(TURN_INDEX, j);
      if (!b || b->tokenLocalIndex != s || s == -1) continue;
      if (s <= 63 && s + d <= LAST_TOKEN_HOME_POSITION && !IsWallPresent(s, s + d) &&
          !IsOppnetPlayerInSafePosition(s + d)) {
        last_wall_broken_token_pos = s;
        GetPlatform().log.Info("RETURN LOCAL INDEX => ", i);
        return i;
      }
    }
  }
  return -1;
}

std::vector<bool> GamePlayManager::IsFiveInDice() { return {FiveAvailable(), BothDiceMakeFive()}; }

bool GamePlayManager::FiveAvailable() const { return Holds(diceStoreInList, 5) || BothDiceMakeFive(); }

bool GamePlayManager::BothDiceMakeFive() const {
  return !Holds(diceStoreInList, 5) && diceStoreInList.size() == 2 && diceStoreInList[0] + diceStoreInList[1] == 5;
}

bool GamePlayManager::IsWallInPossition(int32_t global_pos) { return Holds(wallPositionList, global_pos); }

bool GamePlayManager::IsAllTokenOutOfNest(int32_t _PlayerIndex) {
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = Token(_PlayerIndex, t); tc && tc->tokenLocalIndex == -1) return false;
  return true;
}

int32_t GamePlayManager::GetTokenAtNest(int32_t _PlayerIndex) {
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = Token(_PlayerIndex, t); tc && tc->tokenLocalIndex == -1) return t;
  return 0;
}

bool GamePlayManager::IsWallPresent(int32_t start_pos, int32_t end_pos) {
  if (wallPositionList.empty()) return false;
  const PlayerController* pc = Side(TURN_INDEX);
  if (!pc) return false;
  for (int32_t k = std::max(start_pos + 1, 0); k <= end_pos && k <= LAST_TOKEN_HOME_POSITION; ++k)
    if (Holds(wallPositionList, pc->myGlobalPath[static_cast<size_t>(k)])) return true;
  return false;
}

bool GamePlayManager::IsOppnetPlayerInSafePosition(int32_t _position) {
  const PlayerController* pc = Side(TURN_INDEX);
  if (!pc || _position < 0 || _position > LAST_TOKEN_HOME_POSITION) return false;
  const int32_t g = pc->myGlobalPath[static_cast<size_t>(_position)];
  if (!GlobalPositions::IsSafe(g)) return false;
  for (int32_t o = 0; o < SideCount(); ++o) {
    if (o == TURN_INDEX) continue;
    for (int32_t t = 0; t < 4; ++t) {
      const TokenController* tc = Token(o, t);
      if (tc && tc->tokenGlobalIndex == g) {
        GetPlatform().log.Info("2 global_pos => ", g, " , token_GlobalPosition => ", tc->tokenGlobalIndex);
        return true;
      }
    }
  }
  return false;
}

bool GamePlayManager::IsSamePostionTwoToken(int32_t local_index) {
  if (local_index > 70) return false;
  int32_t count = 0;
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = Token(TURN_INDEX, t); tc && tc->tokenLocalIndex == local_index) ++count;
  if (count == 2) {
    GetPlatform().log.Info("IsSamePostionTwoToken");
    return true;
  }
  return false;
}

int32_t GamePlayManager::GetTokenCountInSideNest(int32_t _PlayerIndex) {
  int32_t n = 0;
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = Token(_PlayerIndex, t); tc && tc->tokenLocalIndex == -1) ++n;
  return n;
}

int32_t GamePlayManager::GetTokenCountOutOfNest(int32_t _PlayerIndex) {
  int32_t n = 0;
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = Token(_PlayerIndex, t); tc && tc->tokenLocalIndex != -1) ++n;
  return n;
}

int32_t GamePlayManager::GetTokenIdOutOfNest(int32_t _PlayerIndex) {
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = Token(_PlayerIndex, t); tc && tc->tokenLocalIndex != -1) return t;
  return 0;
}
