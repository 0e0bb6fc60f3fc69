// The computer's move choice: given the movable list, the rules core picks one entry at the side's
// level. At Normal that is by fixed priorities (capture, wall, leaving an opponent's start square,
// most advanced) and the token moves by that entry's first value; Easy and Hard (core/Levels.h) may
// take either value. Every test returns a position in the movable list, not a token id; -1 when it
// finds nothing. Each writes its own log lines.
#include "core/Levels.h"
#include "core/Rules.h"
#include "rules/GamePlayManager.h"

int32_t GamePlayManager::OpponentTokenKillOrNot(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (!Side(_playerIndex)) return -1;
  const core::MovableList list = ToCore(movebleToken);
  return Run([&](core::Match& m, core::Events& ev) { return core::OpponentTokenKillOrNot(m, &ev, _playerIndex, list); });
}

int32_t GamePlayManager::CheckMovebleDiceToKillOpponentToken(int32_t _playerIndex, int32_t stopindex_0,
                                                             int32_t movebleDice) {
  return Run([&](core::Match& m, core::Events& ev) {
    return core::CheckMovebleDiceToKillOpponentToken(m, &ev, _playerIndex, stopindex_0, movebleDice);
  });
}

int32_t GamePlayManager::ComputerCreateWall(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (!Side(_playerIndex)) return -1;
  const core::MovableList list = ToCore(movebleToken);
  return Run([&](core::Match& m, core::Events& ev) { return core::ComputerCreateWall(m, &ev, _playerIndex, list); });
}

int32_t GamePlayManager::TokenSafePositon(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (!Side(_playerIndex)) return -1;
  const core::MovableList list = ToCore(movebleToken);
  return Run([&](core::Match& m, core::Events& ev) { return core::TokenSafePositon(m, &ev, _playerIndex, list); });
}

int32_t GamePlayManager::OppStartLocalPosFind(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (!Side(_playerIndex)) return -1;
  const core::MovableList list = ToCore(movebleToken);
  return Run([&](core::Match& m, core::Events& ev) { return core::OppStartLocalPosFind(m, &ev, _playerIndex, list); });
}

int32_t GamePlayManager::GetAdvanceToken(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (!Side(_playerIndex)) return 0;
  const core::MovableList list = ToCore(movebleToken);
  return Run([&](core::Match& m, core::Events& ev) { return core::GetAdvanceToken(m, &ev, _playerIndex, list); });
}

void GamePlayManager::ComputerChoice(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (movebleToken.empty() || !Side(_playerIndex)) return;
  const core::MovableList list = ToCore(movebleToken);
  const core::ComputerPick pick = Run([&](core::Match& m, core::Events& ev) {
    // The side to move plays at its level; asked for another side, the priorities answer for it.
    if (_playerIndex == m.TURN_INDEX) return core::ComputerChoiceAtLevel(m, ev, list);
    return core::ComputerChoice(m, ev, _playerIndex, list);
  });
  const core::MovebleToken& entry = list[pick.entry];
  if (entry.MovebleDiceList.empty()) return;
  // The move is the current side's, whichever side the choice was asked for.
  StartMove(TURN_INDEX, entry.id, pick.value, true);
}
