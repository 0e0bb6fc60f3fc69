// Walls and shared squares: two tokens of one side on a circuit square form a wall (recorded,
// highlighted, blocking every side); in a home lane they form a pair that blocks nothing. Both are
// drawn side by side at a smaller size and dissolve when one of the two tokens leaves. The rules core
// keeps the lists; here they are shown (the wall markers, the two pictures side by side).
#include "board/GlobalPositions.h"
#include "board/TokenController.h"
#include "core/Rules.h"
#include "rules/GamePlayManager.h"

namespace {
void PlacePicture(TokenController* tc, float x, float y, float scale) {
  if (!tc) return;
  tc->node->localPosition = {x, y, 0};
  tc->node->localScale = {scale, scale, 0};
}
}  // namespace

void GamePlayManager::WallCreation(int32_t _playerIndex, int32_t _tokenGlobalIndex) {
  if (!Side(_playerIndex)) return;
  Run([&](core::Match& m, core::Events& ev) { core::WallCreation(m, ev, _playerIndex, _tokenGlobalIndex); });
}

void GamePlayManager::RemoveWallPosition(int32_t _playerIndex, int32_t _globalPosition) {
  if (!Side(_playerIndex)) return;
  Run([&](core::Match& m, core::Events& ev) { core::RemoveWallPosition(m, ev, _playerIndex, _globalPosition); });
}

void GamePlayManager::RemoveNotWallPosition(int32_t _playerIndex, int32_t _globalPosition) {
  if (!Side(_playerIndex)) return;
  Run([&](core::Match& m, core::Events& ev) { core::RemoveNotWallPosition(m, ev, _playerIndex, _globalPosition); });
}

void GamePlayManager::SetTokenPositionInSamePosition(int32_t _globalPosition, int32_t _playerIndex,
                                                     const std::vector<int32_t>& toGatherTokenIndex) {
  if (toGatherTokenIndex.size() < 2 || _globalPosition < 0 || _globalPosition > 99) return;
  TokenController* first = Token(_playerIndex, toGatherTokenIndex[0]);
  TokenController* second = Token(_playerIndex, toGatherTokenIndex[1]);
  if (GlobalPositions::isRowOrColumn[static_cast<size_t>(_globalPosition)] == 1) {
    PlacePicture(first, -0.13f, 0, 0.3f);
    PlacePicture(second, 0.13f, 0, 0.3f);
  } else {
    PlacePicture(first, 0, -0.13f, 0.3f);
    PlacePicture(second, 0, 0.13f, 0.3f);
  }
}

void GamePlayManager::ResetTokenPositionInSamePosition(int32_t _playerIndex,
                                                       const std::vector<int32_t>& toGatherTokenIndex) {
  for (int32_t t : toGatherTokenIndex) PlacePicture(Token(_playerIndex, t), 0, 0, 0.4f);
}

void GamePlayManager::NotWallPositionResetTokenPositionInSamePosition(int32_t _playerIndex,
                                                                      const std::vector<int32_t>& toGatherTokenIndex) {
  for (int32_t t : toGatherTokenIndex) PlacePicture(Token(_playerIndex, t), 0, 0, 0.4f);
}
