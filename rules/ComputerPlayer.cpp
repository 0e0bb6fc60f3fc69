// GamePlayManager: placeholder definitions until the owner of this file lands the real ones.
#include "rules/GamePlayManager.h"

int32_t GamePlayManager::OpponentTokenKillOrNot(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::ComputerCreateWall(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::TokenSafePositon(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::GetAdvanceToken(int32_t, const std::vector<MovebleToken>&) { return {}; }
int32_t GamePlayManager::CheckMovebleDiceToKillOpponentToken(int32_t, int32_t, int32_t) { return {}; }
int32_t GamePlayManager::OppStartLocalPosFind(int32_t, const std::vector<MovebleToken>&) { return {}; }
void GamePlayManager::ComputerChoice(int32_t, const std::vector<MovebleToken>&) {}
