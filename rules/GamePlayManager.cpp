// The rules engine's instance, its lookups of sides, tokens and dice, and small list helpers shared
// by the files that hold its operations (TurnCycle, MoveGeneration, MoveExecution, Walls, TurnCues).
#include "rules/GamePlayManager.h"

#include <algorithm>

#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "shell/UiManager.h"

GamePlayManager* GamePlayManager::instance = nullptr;
int32_t GamePlayManager::TURN_INDEX = -1;

GamePlayManager::~GamePlayManager() {
  if (instance == this) instance = nullptr;
}

void GamePlayManager::OnCreated() {
  instance = this;
  TURN_INDEX = -1;
  // Warm the side cache while the scene is built; later lookups are pointer compares.
  for (tav::Node* n : allPlayer) ViewOfNode(n);
}

const GamePlayManager::SideView* GamePlayManager::ViewOfNode(tav::Node* sideNode) const {
  if (!sideNode) return nullptr;
  for (const SideView& v : views_)
    if (v.node == sideNode) return &v;
  SideView v;
  v.node = sideNode;
  v.side = sideNode->GetComponent<PlayerController>();
  v.dices = sideNode->Child(1);
  if (v.dices) {
    v.diceTap = v.dices->GetComponent<tav::TapArea>();
    v.dice = v.dices->GetComponent<DiceController>();
  }
  if (v.side && v.side->myProfile) {
    v.arrow = v.side->myProfile->FindChild("Arrow_Turn_Indicator");
    v.winImage = v.side->myProfile->FindChild("Win_Image");
    if (tav::Node* t = v.side->myProfile->FindChild("Text")) v.text = t->GetComponent<tav::TextLabel>();
  }
  views_.push_back(v);
  return &views_.back();
}

const GamePlayManager::SideView* GamePlayManager::View(int32_t turnIndex) const {
  if (turnIndex < 0 || turnIndex >= SideCount()) return nullptr;
  return ViewOfNode(playPlayerOnBoard[static_cast<size_t>(turnIndex)]);
}

PlayerController* GamePlayManager::Side(int32_t turnIndex) const {
  const SideView* v = View(turnIndex);
  return v ? v->side : nullptr;
}

tav::Node* GamePlayManager::TokenNode(int32_t turnIndex, int32_t tokenId) const {
  PlayerController* pc = Side(turnIndex);
  if (!pc || tokenId < 0 || tokenId >= static_cast<int32_t>(pc->playerTokenList.size())) return nullptr;
  return pc->playerTokenList[static_cast<size_t>(tokenId)];
}

TokenController* GamePlayManager::Token(int32_t turnIndex, int32_t tokenId) const {
  tav::Node* n = TokenNode(turnIndex, tokenId);
  tav::Node* pic = n ? n->Child(0) : nullptr;
  return pic ? pic->GetComponent<TokenController>() : nullptr;
}

DiceController* GamePlayManager::Dice(int32_t turnIndex) const {
  const SideView* v = View(turnIndex);
  return v ? v->dice : nullptr;
}

bool GamePlayManager::IsCpuSide(int32_t turnIndex) const {
  return turnIndex != 0 && UiManager::instance && UiManager::instance->myMode == PlayerModeSelection::cpu;
}

bool GamePlayManager::Holds(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

void GamePlayManager::RemoveFirst(std::vector<int32_t>& list, int32_t v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
}
