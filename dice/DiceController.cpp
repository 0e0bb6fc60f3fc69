// One side's pair of dice: the rolling animation ending on the rolled faces, dimming a used die,
// restoring both at the start of the side's turn, and the tap on the pair that rolls.
#include "dice/DiceController.h"

#include "platform/Platform.h"
#include "rules/GamePlayManager.h"
#include "shell/SoundsManager.h"

void DiceController::Resolve() {
  if (resolved_ || !node) return;
  resolved_ = true;
  const char* names[2] = {"Dice_1", "Dice_2"};
  for (int i = 0; i < 2; ++i)
    if (!dices[static_cast<size_t>(i)])
      if (tav::Node* n = node->FindChild(names[i])) dices[static_cast<size_t>(i)] = n->GetComponent<tav::Sprite>();
  if (auto* tap = node->GetComponent<tav::TapArea>()) tap->onTap = [this] { OnTap(); };
}

void DiceController::OnCreated() { Resolve(); }

void DiceController::OnTap() {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return;
  gm->DiceColliderFalse();
  GetPlatform().loop.Start(gm, gm->GenareteDiceValue());
}

void DiceController::PlayDiceAnimation(int32_t oneDiceValue, int32_t twoDiceValue) {
  Resolve();
  FIRST_DICE = oneDiceValue;
  SECOND_DICE = twoDiceValue;
  if (!node || !node->GetScene()) return;
  GetPlatform().loop.StopAll(this);
  GetPlatform().loop.Start(this, DiceAnimation(oneDiceValue, twoDiceValue));
}

tav::Sequence DiceController::DiceAnimation(int32_t oneDiceValue, int32_t twoDiceValue) {
  Resolve();
  if (SoundsManager::instance) SoundsManager::instance->DiceThrows();
  for (const std::string& frame : diceAnimationSprites) {
    for (tav::Sprite* d : dices)
      if (d) d->picture = frame;
    co_await tav::Wait(0.05);
  }
  if (dices[0] && oneDiceValue >= 1 && oneDiceValue <= 6)
    dices[0]->picture = normalDiceSprites[static_cast<size_t>(oneDiceValue - 1)];
  if (dices[1] && twoDiceValue >= 1 && twoDiceValue <= 6)
    dices[1]->picture = normalDiceSprites[static_cast<size_t>(twoDiceValue - 1)];
}

void DiceController::DiceSpriteSetForGameReset() {
  Resolve();
  for (tav::Sprite* d : dices)
    if (d) d->picture = normalDiceSprites[0];
}

// Both dice keep the red, green and blue of the first die; only the opacity changes.
void DiceController::SetOpacity(int index, float a) {
  tav::Sprite* d = dices[static_cast<size_t>(index)];
  if (!d) return;
  tav::Color c = dices[0] ? dices[0]->color : d->color;
  c.a = a;
  d->color = c;
}

void DiceController::IncreaseAlphaOfUsedDice() {
  Resolve();
  SetOpacity(0, 1.f);
  SetOpacity(1, 1.f);
}

void DiceController::DecreaseAlphaOfUsedDice(int32_t diceValue) {
  Resolve();
  if (FIRST_DICE == diceValue && FIRST_DICE != -1) {
    SetOpacity(0, 0.5f);
    FIRST_DICE = -1;
  } else if (SECOND_DICE == diceValue) {
    SetOpacity(1, 0.5f);
    SECOND_DICE = -1;
  }
}
