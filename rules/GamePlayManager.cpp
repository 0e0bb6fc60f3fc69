// GamePlayManager: placeholder until its owner lands the real implementation.
#include "rules/GamePlayManager.h"

GamePlayManager* GamePlayManager::instance = nullptr;
int32_t GamePlayManager::TURN_INDEX = -1;
GamePlayManager::~GamePlayManager() { if (instance == this) instance = nullptr; }
void GamePlayManager::OnCreated() { instance = this; TURN_INDEX = -1; }
