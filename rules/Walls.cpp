// Walls and shared squares: two tokens of one side on a circuit square form a wall (recorded,
// highlighted, blocking every side); in a home lane they form a pair that blocks nothing. Both are
// drawn side by side at a smaller size and dissolve when one of the two tokens leaves.
#include "board/GlobalPositions.h"
#include "board/TokenController.h"
#include "rules/GamePlayManager.h"

namespace {
// The ids of a side's tokens on a square, in id order; a list is made only for an actual pair.
bool PairOn(const GamePlayManager& gm, int32_t side, int32_t square, std::vector<int32_t>& ids) {
  int32_t found[4];
  int n = 0;
  for (int32_t t = 0; t < 4; ++t)
    if (const TokenController* tc = gm.Token(side, t); tc && tc->tokenGlobalIndex == square) found[n++] = t;
  if (n != 2) return false;
  ids.assign(found, found + 2);
  return true;
}

void PlacePicture(TokenController* tc, float x, float y, float scale) {
  if (!tc) return;
  tc->node->localPosition = {x, y, 0};
  tc->node->localScale = {scale, scale, 0};
}
}  // namespace

void GamePlayManager::WallCreation(int32_t _playerIndex, int32_t _tokenGlobalIndex) {
  std::vector<int32_t> ids;
  if (!PairOn(*this, _playerIndex, _tokenGlobalIndex, ids)) return;
  if (_tokenGlobalIndex < 68) {
    wallPositionList.push_back(_tokenGlobalIndex);
    WallHighlighterOn(_tokenGlobalIndex);
    if (observer) observer->OnWall(_playerIndex, _tokenGlobalIndex);
  } else {
    NotWallToken.push_back(_tokenGlobalIndex);
  }
  SetTokenPositionInSamePosition(_tokenGlobalIndex, _playerIndex, ids);
}

void GamePlayManager::RemoveWallPosition(int32_t _playerIndex, int32_t _globalPosition) {
  std::vector<int32_t> ids;
  if (!PairOn(*this, _playerIndex, _globalPosition, ids)) return;
  if (Holds(wallPositionList, _globalPosition)) {
    RemoveFirst(wallPositionList, _globalPosition);
    WallHighlighterOff(_globalPosition);
  }
  ResetTokenPositionInSamePosition(_playerIndex, ids);
}

void GamePlayManager::RemoveNotWallPosition(int32_t _playerIndex, int32_t _globalPosition) {
  std::vector<int32_t> ids;
  if (!PairOn(*this, _playerIndex, _globalPosition, ids)) return;
  RemoveFirst(NotWallToken, _globalPosition);
  NotWallPositionResetTokenPositionInSamePosition(_playerIndex, ids);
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
