// The hint for a person's move: Hard's choice on the offered list, framed on the token and on the
// die button; see MoveHint.h.
#include "rules/MoveHint.h"

#include "board/TokenController.h"
#include "dice/DiceOption.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "shell/SoundsManager.h"

MoveHint* MoveHint::instance = nullptr;

MoveHint::~MoveHint() {
  if (instance == this) instance = nullptr;
}

void MoveHint::OnCreated() { instance = this; }

void MoveHint::OnFirstEnabled() {
  if (button) button->SetActive(false);
}

// Frames show only while a hint is shown, so only then is there anything to hide.
void MoveHint::Offered() {
  if (pick_) HideFrames();
  pick_.reset();
  if (button && !button->ActiveSelf()) button->SetActive(true);
}

void MoveHint::Withdrawn() {
  if (pick_) HideFrames();
  pick_.reset();
  if (button && button->ActiveSelf()) button->SetActive(false);
}

void MoveHint::ShowHint() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm || !gm->PersonChoiceOffered()) return;
  if (!pick_) {
    const std::optional<core::ComputerPick> pick = gm->HintMove();
    if (!pick) return;
    // Kept as the token: the entry's place in the list means nothing to the board.
    pick_ = Move{GamePlayManager::TURN_INDEX, gm->OfferedList()[pick->entry].id, pick->value};
    if (GetPlatform().log.Enabled()) GetPlatform().log.Info("Hint => token ", pick_->token, " by ", pick_->value);
  }
  Frame();
}

void MoveHint::PanelOpened() {
  if (pick_) Frame();
}

tav::Node* MoveHint::TokenPicture() const {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm || !pick_) return nullptr;
  TokenController* tc = gm->Token(pick_->side, pick_->token);
  return tc ? tc->node : nullptr;
}

tav::Node* MoveHint::DieButton() const {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm || !pick_ || !gm->choiceDiceInMove || !gm->choiceDiceInMove->ActiveSelf()) return nullptr;
  const auto* option = gm->choiceDiceInMove->GetComponent<DiceOption>();
  if (!option || option->playerId != pick_->side || option->tokenId != pick_->token) return nullptr;
  // The first button when both offer the value (it never happens: a token's two values differ).
  const char* path = option->diceOneInt == pick_->value   ? "Canvas/Panel/Dice_One"
                     : option->diceTwoInt == pick_->value ? "Canvas/Panel/Dice_Two"
                                                          : nullptr;
  return path ? gm->choiceDiceInMove->Find(path) : nullptr;
}

tav::Node* MoveHint::Target() const {
  if (!pick_) return nullptr;
  if (tav::Node* die = DieButton()) return die;
  return TokenPicture();
}

void MoveHint::Frame() {
  HideFrames();
  if (tav::Node* pic = TokenPicture())
    if (tav::Node* frame = pic->FindChild(kFrame)) frame->SetActive(true);
  if (tav::Node* die = DieButton())
    if (tav::Node* frame = die->FindChild(kFrame)) frame->SetActive(true);
  ++GetScene().changeCounter;
}

void MoveHint::HideFrames() {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return;
  for (int32_t side = 0; side < static_cast<int32_t>(gm->playPlayerOnBoard.size()); ++side)
    for (int32_t t = 0; t < 4; ++t)
      if (TokenController* tc = gm->Token(side, t))
        if (tav::Node* frame = tc->node->FindChild(kFrame); frame && frame->ActiveSelf()) frame->SetActive(false);
  if (gm->choiceDiceInMove)
    for (const char* path : {"Canvas/Panel/Dice_One/Hint_Frame", "Canvas/Panel/Dice_Two/Hint_Frame"})
      if (tav::Node* frame = gm->choiceDiceInMove->Find(path); frame && frame->ActiveSelf()) frame->SetActive(false);
}
