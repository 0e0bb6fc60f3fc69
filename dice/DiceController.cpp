// One side's pair of dice: the rolling animation ending on the rolled faces, dimming a used die,
// restoring both at the start of the side's turn, and the tap on the pair that rolls.
#include "dice/DiceController.h"

#include <algorithm>
#include <cmath>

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
  for (size_t i = 0; i < 2; ++i)
    if (dices[i] && dices[i]->node) rest_[i] = dices[i]->node->localPosition;
  if (auto* tap = node->GetComponent<tav::TapArea>()) tap->onTap = [this] { OnTap(); };
}

void DiceController::OnCreated() { Resolve(); }

// Hidden in the middle of a roll: the dice come back to rest.
void DiceController::OnDisabled() { Rest(); }

void DiceController::Pose(size_t frame, size_t frames) {
  // Spinning down from a turn and a half, in opposite senses, and hopping twice, the second hop
  // lower; the last frame ends at rest.
  const float p = static_cast<float>(frame + 1) / static_cast<float>(std::max<size_t>(frames, 1));
  const float spin = 540.f * (1 - p) * (1 - p);
  const float hop = 0.3f * std::fabs(std::sin(6.2831853f * p)) * (1 - p);
  for (size_t i = 0; i < 2; ++i) {
    if (!dices[i] || !dices[i]->node) continue;
    tav::Node* d = dices[i]->node;
    d->localTurn = i == 0 ? spin : -spin;
    d->localPosition = rest_[i] + tav::Vector3{0, hop * (i == 0 ? 1.f : 0.8f), 0};
  }
}

void DiceController::Rest() {
  for (size_t i = 0; i < 2; ++i)
    if (dices[i] && dices[i]->node) {
      dices[i]->node->localTurn = 0;
      dices[i]->node->localPosition = rest_[i];
    }
}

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
  for (size_t i = 0; i < diceAnimationSprites.size(); ++i) {
    for (tav::Sprite* d : dices)
      if (d) d->picture = diceAnimationSprites[i];
    Pose(i, diceAnimationSprites.size());
    co_await tav::Wait(0.05);
  }
  Rest();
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
