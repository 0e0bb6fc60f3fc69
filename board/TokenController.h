// The record of one token, on the token node's first child "Token_Sprites": its ids, its two indices
// (-1/-1 in the nest), and its own presentation: draw layer, the spinning ring shown while a person
// may choose it, the values written on it, and the tap that chooses it.
//
// The token template's "Token_Sprites" node carries this component, the body Sprite and a TapArea,
// and has the children "AnimChip" (ring sprite), "IconPlus" (plus icon sprite) and "DiceText" (label).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Presentation.h"

class TokenController : public tav::ComponentOf<TokenController> {
 public:
  int32_t tokenId = 0;
  int32_t myPlayerId = 0;
  int32_t tokenGlobalIndex = -1;
  int32_t tokenLocalIndex = -1;
  tav::Sprite* iconPlus = nullptr;
  tav::Sprite* animChip_Sp = nullptr;
  tav::Sprite* token_Sp = nullptr;
  tav::Node* animChip = nullptr;
  bool isEligibleToRoted = false;
  tav::TextLabel* DiceText = nullptr;
  std::vector<int32_t> diceList;
  std::string normalLayerName = "Player";
  std::string movingLayerName = "PlayerMoving";

  TokenController() { wantsUpdate = true; }
  TokenController(const TokenController& o);

  void SetMyID(int32_t _myId) { tokenId = _myId; }
  void SetTokenLayerToMoving();
  void SetTokenLayerToNormal() {
    if (onMovingLayer_) WriteNormalLayer();  // called for every token after every move
  }
  bool IsAtNest() const { return tokenLocalIndex == -1; }
  bool IsOutOfNest() const { return tokenLocalIndex != -1; }
  void SetDiceValueText(const std::vector<int32_t>& _dice);
  void ClearTextOnToken();

  // A tap on the token: hands its values to the rules engine while it is offered.
  void OnTap();

  void OnCreated() override;
  void Update(double dt) override;  // spins the ring at 500 degrees per second while offered

  // The ring node and the tap area, found on first use: a token made while the match screen is
  // hidden is not created yet when the rules engine first reaches it.
  tav::Node* RingNode();
  tav::TapArea* Tap();

 private:
  void Resolve();
  void WriteNormalLayer();
  bool resolved_ = false;
  bool onMovingLayer_ = true;  // unknown until first set: the first reset always writes
  tav::Node* iconNode_ = nullptr;
  tav::TapArea* tap_ = nullptr;
};
