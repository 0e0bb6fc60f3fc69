// DiceController: placeholder definitions until the owner of this file lands the real ones.
#include "dice/DiceController.h"

void DiceController::OnCreated() {}
void DiceController::OnTap() {}
void DiceController::PlayDiceAnimation(int32_t, int32_t) {}
tav::Sequence DiceController::DiceAnimation(int32_t, int32_t) { co_return; }
void DiceController::DiceSpriteSetForGameReset() {}
void DiceController::IncreaseAlphaOfUsedDice() {}
void DiceController::DecreaseAlphaOfUsedDice(int32_t) {}
