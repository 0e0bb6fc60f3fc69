// Move generation: what the side to move may do with its pending values, as the rules core decides
// it (forced wall breaks on doubles, forced nest exits on a five, bonuses before the dice, exact
// landing, walls, occupied safe squares, two per square). Here the forced nest exit is started on the
// board and a turn with nothing to move is passed; the queries answer on a state snapped from the
// fields, and write their log lines.
#include "board/PlayerController.h"
#include "core/Rules.h"
#include "platform/Platform.h"
#include "rules/GamePlayManager.h"

std::optional<std::vector<MovebleToken>> GamePlayManager::GetMovebleTokenList() {
  if (!Side(TURN_INDEX)) return std::vector<MovebleToken>{};
  core::MovableList list;
  core::SmallList<12> pending;
  const core::Gen gen = Run([&](core::Match& m, core::Events& ev) {
    pending = m.diceStoreInList;
    return core::GetMovebleTokenList(m, ev, list);
  });
  switch (gen) {
    case core::Gen::Moves:
      return FromCore(list);
    case core::Gen::Absent:
      return std::nullopt;
    case core::Gen::NestExit:
      GetPlatform().loop.Start(this, AfterNestExit(TURN_INDEX));
      return std::vector<MovebleToken>{};
    case core::Gen::TurnPasses:
      SayNoMove(pending);
      PlayerTurnDiceFalse(TURN_INDEX);
      TurnManager();
      return std::vector<MovebleToken>{};
  }
  return std::vector<MovebleToken>{};
}

int32_t GamePlayManager::IsWallEligibleForBroken() {
  if (!Side(TURN_INDEX)) return -1;
  return Run([](core::Match& m, core::Events& ev) { return core::IsWallEligibleForBroken(m, ev); });
}

std::vector<bool> GamePlayManager::IsFiveInDice() {
  const core::FiveFlags f = core::IsFiveInDice(Snap());
  return {f.five, f.bothDice};
}

bool GamePlayManager::IsWallInPossition(int32_t global_pos) { return core::IsWallInPossition(Snap(), global_pos); }

bool GamePlayManager::IsAllTokenOutOfNest(int32_t _PlayerIndex) {
  return !Side(_PlayerIndex) || core::IsAllTokenOutOfNest(Snap(), _PlayerIndex);
}

int32_t GamePlayManager::GetTokenAtNest(int32_t _PlayerIndex) {
  return Side(_PlayerIndex) ? core::GetTokenAtNest(Snap(), _PlayerIndex) : 0;
}

bool GamePlayManager::IsWallPresent(int32_t start_pos, int32_t end_pos) {
  return Side(TURN_INDEX) && core::IsWallPresent(Snap(), start_pos, end_pos);
}

bool GamePlayManager::IsOppnetPlayerInSafePosition(int32_t _position) {
  if (!Side(TURN_INDEX)) return false;
  return Run([&](core::Match& m, core::Events& ev) { return core::IsOppnetPlayerInSafePosition(m, _position, &ev); });
}

bool GamePlayManager::IsSamePostionTwoToken(int32_t local_index) {
  if (!Side(TURN_INDEX)) return false;
  return Run([&](core::Match& m, core::Events& ev) { return core::IsSamePostionTwoToken(m, local_index, &ev); });
}

int32_t GamePlayManager::GetTokenCountInSideNest(int32_t _PlayerIndex) {
  return Side(_PlayerIndex) ? core::GetTokenCountInSideNest(Snap(), _PlayerIndex) : 0;
}

int32_t GamePlayManager::GetTokenCountOutOfNest(int32_t _PlayerIndex) {
  return Side(_PlayerIndex) ? core::GetTokenCountOutOfNest(Snap(), _PlayerIndex) : 0;
}

int32_t GamePlayManager::GetTokenIdOutOfNest(int32_t _PlayerIndex) {
  return Side(_PlayerIndex) ? core::GetTokenIdOutOfNest(Snap(), _PlayerIndex) : 0;
}
