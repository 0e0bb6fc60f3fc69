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

GamePlayManager::SideView* GamePlayManager::ViewOfNode(tav::Node* sideNode) const {
  if (!sideNode) return nullptr;
  for (SideView& v : views_)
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

GamePlayManager::SideView* GamePlayManager::ViewSlow(int32_t turnIndex) const {
  if (turnIndex < 0 || turnIndex >= SideCount()) return nullptr;
  const size_t i = static_cast<size_t>(turnIndex);
  tav::Node* sideNode = playPlayerOnBoard[i];
  if (turnViews_.size() <= i) turnViews_.resize(i + 1, nullptr);
  turnViews_[i] = ViewOfNode(sideNode);
  return turnViews_[i];
}

void GamePlayManager::ForgetTokens() {
  for (SideView& v : views_) {
    v.tokenNodes.fill(nullptr);
    v.tokens.fill(nullptr);
  }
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

// Hot: move generation asks for token records many times per value played.
TokenController* GamePlayManager::TokenSlow(int32_t turnIndex, int32_t tokenId) const {
  SideView* v = View(turnIndex);
  if (!v || !v->side || tokenId < 0 || tokenId >= static_cast<int32_t>(v->side->playerTokenList.size()) ||
      tokenId >= 4)
    return nullptr;
  const size_t t = static_cast<size_t>(tokenId);
  tav::Node* n = v->side->playerTokenList[t];
  if (v->tokenNodes[t] == n && v->tokens[t]) return v->tokens[t];
  tav::Node* pic = n ? n->Child(0) : nullptr;
  TokenController* tc = pic ? pic->GetComponent<TokenController>() : nullptr;
  v->tokenNodes[t] = n;
  v->tokens[t] = tc;
  return tc;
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
