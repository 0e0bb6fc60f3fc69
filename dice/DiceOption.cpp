// The die-choice panel: two die buttons next to a token that may move by either of two values; a tap
// on one starts the move with that value, dims that die and takes the value from the pending list.
#include "dice/DiceOption.h"

#include <string>

#include "platform/Platform.h"
#include "rules/GamePlayManager.h"

namespace {
tav::TextLabel* LabelAt(tav::Node* root, const char* path) {
  tav::Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetComponent<tav::TextLabel>() : nullptr;
}

void Choose(DiceOption& panel, int32_t value) {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm || !panel.node) return;
  panel.GetPlatform().loop.Start(gm, gm->TokenMoveOnPath(panel.playerId, panel.tokenId, value));
  gm->UseDiceValue(panel.playerId, value);
  panel.node->SetActive(false);
}
}  // namespace

void DiceOption::OnCreated() {
  if (!diceOneText) diceOneText = LabelAt(node, "Canvas/Panel/Dice_One/Text");
  if (!diceTwoText) diceTwoText = LabelAt(node, "Canvas/Panel/Dice_Two/Text");
}

void DiceOption::SetValueToDiceOptionUI(int32_t _oneDice, int32_t _twoDice) {
  if (!diceOneText || !diceTwoText) OnCreated();
  if (diceOneText) diceOneText->text = std::to_string(_oneDice);
  if (diceTwoText) diceTwoText->text = std::to_string(_twoDice);
  diceOneInt = _oneDice;
  diceTwoInt = _twoDice;
}

void DiceOption::SetPLayerIdAndTokenId(int32_t _playerId, int32_t _tokenId) {
  playerId = _playerId;
  tokenId = _tokenId;
}

void DiceOption::DiceOneButtonClick() { Choose(*this, diceOneInt); }

void DiceOption::DiceTwoButtonClick() { Choose(*this, diceTwoInt); }
