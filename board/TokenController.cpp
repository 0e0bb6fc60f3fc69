// The token record's own presentation: its pictures and nodes on "Token_Sprites", the ring that spins
// while a person may choose the token, the values written on it, its draw layer and its tap.
#include "board/TokenController.h"

#include <string>

#include "rules/GamePlayManager.h"

// A copy made from the template keeps the values but none of the template's pointers.
TokenController::TokenController(const TokenController& o)
    : tav::ComponentOf<TokenController>(o),
      tokenId(o.tokenId),
      myPlayerId(o.myPlayerId),
      tokenGlobalIndex(o.tokenGlobalIndex),
      tokenLocalIndex(o.tokenLocalIndex),
      isEligibleToRoted(false),
      diceList(o.diceList),
      normalLayerName(o.normalLayerName),
      movingLayerName(o.movingLayerName) {
  wantsUpdate = true;
}

void TokenController::Resolve() {
  if (resolved_ || !node) return;
  resolved_ = true;
  token_Sp = node->GetComponent<tav::Sprite>();
  tap_ = node->GetComponent<tav::TapArea>();
  animChip = node->FindChild("AnimChip");
  if (animChip) animChip_Sp = animChip->GetComponent<tav::Sprite>();
  iconNode_ = node->FindChild("IconPlus");
  if (iconNode_) iconPlus = iconNode_->GetComponent<tav::Sprite>();
  if (tav::Node* text = node->FindChild("DiceText")) DiceText = text->GetComponent<tav::TextLabel>();
  if (tap_) tap_->onTap = [this] { OnTap(); };
}

void TokenController::OnCreated() {
  Resolve();
  isEligibleToRoted = false;
  if (animChip) animChip->SetActive(false);
}

tav::Node* TokenController::RingNode() {
  Resolve();
  return animChip;
}

tav::TapArea* TokenController::Tap() {
  Resolve();
  return tap_;
}

void TokenController::Update(double dt) {
  if (!isEligibleToRoted || !animChip) return;
  animChip->localTurn += static_cast<float>(500.0 * dt);
  if (animChip->localTurn >= 360.f) animChip->localTurn -= 360.f;
}

void TokenController::SetTokenLayerToMoving() {
  Resolve();
  onMovingLayer_ = true;
  if (animChip_Sp) animChip_Sp->layer = movingLayerName;
  if (iconPlus) iconPlus->layer = movingLayerName;
  if (token_Sp) token_Sp->layer = movingLayerName;
}

// Only a token that was moving is written.
void TokenController::WriteNormalLayer() {
  Resolve();
  onMovingLayer_ = false;
  if (animChip_Sp) animChip_Sp->layer = normalLayerName;
  if (iconPlus) iconPlus->layer = normalLayerName;
  if (token_Sp) token_Sp->layer = normalLayerName;
}

void TokenController::SetDiceValueText(const std::vector<int32_t>& _dice) {
  Resolve();
  diceList = _dice;
  if (iconNode_) iconNode_->SetActive(false);
  if (!DiceText) return;
  if (_dice.empty())
    DiceText->text.clear();
  else if (_dice.size() == 1)
    DiceText->text = std::to_string(_dice[0]);
  else
    DiceText->text = std::to_string(_dice[0]) + "," + std::to_string(_dice[1]);
}

void TokenController::ClearTextOnToken() {
  Resolve();
  if (DiceText && !DiceText->text.empty()) DiceText->text.clear();
  if (iconNode_ && !iconNode_->ActiveSelf()) iconNode_->SetActive(true);
}

void TokenController::OnTap() {
  if (!isEligibleToRoted || !GamePlayManager::instance) return;
  const std::vector<int32_t> values = diceList;  // the choice may change this token's list
  GamePlayManager::instance->PerformMyTurn(tokenId, myPlayerId, values);
}
