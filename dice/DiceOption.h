// The die-choice panel (the rules engine's choiceDiceInMove): two die buttons next to a token that
// may move by either of two values. Children: "Canvas/Panel" (the box of the two buttons, with
// "Dice_One" and "Dice_Two" and their "Text" labels) and "Canvas/Button" (close).
#pragma once
#include <cstdint>

#include "platform/Node.h"
#include "platform/Presentation.h"

class DiceOption : public tav::ComponentOf<DiceOption> {
 public:
  tav::TextLabel* diceOneText = nullptr;
  tav::TextLabel* diceTwoText = nullptr;
  int32_t diceOneInt = 0;
  int32_t diceTwoInt = 0;
  int32_t playerId = 0;
  int32_t tokenId = 0;

  void OnCreated() override;
  void SetValueToDiceOptionUI(int32_t _oneDice, int32_t _twoDice);
  void SetPLayerIdAndTokenId(int32_t _playerId, int32_t _tokenId);
  void DiceOneButtonClick();
  void DiceTwoButtonClick();
};
