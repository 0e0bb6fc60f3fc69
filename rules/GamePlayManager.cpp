// GamePlayManager: placeholder definitions until the owner of this file lands the real ones.
#include "rules/GamePlayManager.h"

GamePlayManager* GamePlayManager::instance = nullptr;
int32_t GamePlayManager::TURN_INDEX = -1;
GamePlayManager::~GamePlayManager() { if (instance == this) instance = nullptr; }
void GamePlayManager::OnCreated() { instance = this; TURN_INDEX = -1; }

void GamePlayManager::TurnManager() {}
tav::Sequence GamePlayManager::GenareteDiceValue() { co_return; }
void GamePlayManager::TurnInvok() {}
tav::Sequence GamePlayManager::WinnerDisaid() { co_return; }
bool GamePlayManager::findWinnerPlayer() { return {}; }
void GamePlayManager::SkipTurnAndHigherTokenPutHome() {}
int32_t GamePlayManager::GetHigherToken() { return {}; }
void GamePlayManager::GameReset() {}
void GamePlayManager::DiceOne(int32_t) {}
void GamePlayManager::DiceTwo(int32_t) {}
void GamePlayManager::GameStart() {}
tav::Sequence GamePlayManager::TestingGenareteDiceValue() { co_return; }
std::optional<std::vector<MovebleToken>> GamePlayManager::GetMovebleTokenList() { return {}; }
int32_t GamePlayManager::IsWallEligibleForBroken() { return {}; }
std::vector<bool> GamePlayManager::IsFiveInDice() { return {}; }
bool GamePlayManager::IsWallInPossition(int32_t) { return {}; }
bool GamePlayManager::IsAllTokenOutOfNest(int32_t) { return {}; }
int32_t GamePlayManager::GetTokenAtNest(int32_t) { return {}; }
bool GamePlayManager::IsWallPresent(int32_t, int32_t) { return {}; }
bool GamePlayManager::IsOppnetPlayerInSafePosition(int32_t) { return {}; }
bool GamePlayManager::IsSamePostionTwoToken(int32_t) { return {}; }
int32_t GamePlayManager::GetTokenCountInSideNest(int32_t) { return {}; }
int32_t GamePlayManager::GetTokenCountOutOfNest(int32_t) { return {}; }
int32_t GamePlayManager::GetTokenIdOutOfNest(int32_t) { return {}; }
void GamePlayManager::PerfomeDiceOnToken() {}
void GamePlayManager::PerformMyTurn(int32_t, int32_t, const std::vector<int32_t>&) {}
void GamePlayManager::MoveTokenInDiceOptionData(int32_t, int32_t, int32_t) {}
tav::Sequence GamePlayManager::MoveOutTokenFromNest(int32_t, int32_t) { co_return; }
void GamePlayManager::CheckTokenMoveOutOfNestAndKillOpponentToken(int32_t, int32_t) {}
void GamePlayManager::KillOpponetToken(int32_t) {}
tav::Sequence GamePlayManager::TokenMoveOnPath(int32_t, int32_t, int32_t) { co_return; }
void GamePlayManager::WallCreation(int32_t, int32_t) {}
void GamePlayManager::RemoveWallPosition(int32_t, int32_t) {}
void GamePlayManager::RemoveNotWallPosition(int32_t, int32_t) {}
void GamePlayManager::SetTokenPositionInSamePosition(int32_t, int32_t, const std::vector<int32_t>&) {}
void GamePlayManager::ResetTokenPositionInSamePosition(int32_t, const std::vector<int32_t>&) {}
void GamePlayManager::NotWallPositionResetTokenPositionInSamePosition(int32_t, const std::vector<int32_t>&) {}
void GamePlayManager::HighLight(int32_t, const std::vector<MovebleToken>&) {}
void GamePlayManager::SetDiceValueTextOnToken(int32_t, int32_t, const std::vector<int32_t>&) {}
void GamePlayManager::TokenEligibleToRoted(int32_t, int32_t) {}
void GamePlayManager::TokenColliderEneble(int32_t, int32_t) {}
void GamePlayManager::TokenColliderDeseble(int32_t) {}
void GamePlayManager::DisableRotation(int32_t) {}
void GamePlayManager::CleanTextOnToken() {}
void GamePlayManager::DisableChoice() {}
void GamePlayManager::WallHighlighterOn(int32_t) {}
void GamePlayManager::WallHighlighterOff(int32_t) {}
void GamePlayManager::TokenScaleMangedToOutOfNest(int32_t, int32_t) {}
void GamePlayManager::TokenScaleManagedOnKillTime(int32_t, int32_t) {}
void GamePlayManager::TokenLayerManaged(int32_t, int32_t) {}
void GamePlayManager::LayerResetOnAllToken() {}
void GamePlayManager::DiceColliderTrue(int32_t) {}
void GamePlayManager::DiceColliderFalse() {}
void GamePlayManager::PlayerTurnDiceTrue(int32_t) {}
void GamePlayManager::PlayerTurnDiceFalse(int32_t) {}
void GamePlayManager::PlayerDiceAlphLow(int32_t, int32_t) {}
PlayerController* GamePlayManager::Side(int32_t) const { return {}; }
TokenController* GamePlayManager::Token(int32_t, int32_t) const { return {}; }
DiceController* GamePlayManager::Dice(int32_t) const { return {}; }
