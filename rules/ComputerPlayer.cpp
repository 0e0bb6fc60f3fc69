// GamePlayManager: placeholder definitions until the owner of this file lands the real ones.
#include "rules/GamePlayManager.h"

#include <algorithm>

#include "platform/Platform.h"

int32_t GamePlayManager::OpponentTokenKillOrNot(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::ComputerCreateWall(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::TokenSafePositon(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::GetAdvanceToken(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::CheckMovebleDiceToKillOpponentToken(int32_t, int32_t, int32_t) { return {}; }
int32_t GamePlayManager::OppStartLocalPosFind(int32_t, const std::vector<MovebleToken>&) { return {}; }
// Interim choice until the computer's priorities land: the first offered token with its first value.
void GamePlayManager::ComputerChoice(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  if (movebleToken.empty() || movebleToken.front().MovebleDiceList.empty()) return;
  const int32_t t = movebleToken.front().id;
  const int32_t v = movebleToken.front().MovebleDiceList.front();
  P().loop.Start(this, TokenMoveOnPath(_playerIndex, t, v));
  auto it = std::find(diceStoreInList.begin(), diceStoreInList.end(), v);
  if (it != diceStoreInList.end()) diceStoreInList.erase(it);
  PlayerDiceAlphLow(TURN_INDEX, v);
}
