// One side's pair of dice, on the side node's child "Dices" (its second child), which also carries
// the pair's tap area: the rolling animation (the dice tumble and bounce as the frames run) that
// ends on the rolled faces, dimming a used die,
// restoring both at the start of the side's turn. Children "Dice_1" and "Dice_2" hold the two dice.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Presentation.h"
#include "platform/Sequence.h"

class DiceController : public tav::ComponentOf<DiceController> {
 public:
  std::array<tav::Sprite*, 2> dices{};
  std::vector<std::string> diceAnimationSprites;  // rolling frames, shown in order on both dice
  std::array<std::string, 6> normalDiceSprites;   // face for value v is entry v - 1
  int32_t FIRST_DICE = -1;
  int32_t SECOND_DICE = -1;

  void OnCreated() override;
  void OnDisabled() override;
  void OnTap();  // tap on the dice node: the roll
  void PlayDiceAnimation(int32_t oneDiceValue, int32_t twoDiceValue);
  tav::Sequence DiceAnimation(int32_t oneDiceValue, int32_t twoDiceValue);
  void DiceSpriteSetForGameReset();
  void IncreaseAlphaOfUsedDice();
  void DecreaseAlphaOfUsedDice(int32_t diceValue);

 private:
  // The dice are found on first use: the dice node may still be hidden (not created) when the turn
  // cycle first sets its opacity.
  void Resolve();
  void SetOpacity(int index, float a);
  // The tumble of a roll: each die turned and lifted for rolling frame i of n, or at rest.
  void Pose(size_t frame, size_t frames);
  void Rest();
  bool resolved_ = false;
  std::array<tav::Vector3, 2> rest_{};
};
