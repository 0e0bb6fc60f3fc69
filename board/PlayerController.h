// The record of one side: its turn-order index, nest spots, finishing offsets, tokens, path, profile,
// name, colour and whether it has finished. One per side node; filled for each match by the setup.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Node.h"

class PlayerController : public tav::ComponentOf<PlayerController> {
 public:
  int32_t playerId = 0;
  std::array<tav::Vector2, 4> playerTokenNestPosition{};
  std::array<tav::Vector2, 4> playerTokenLastPosition{};
  std::vector<tav::Node*> playerTokenList;
  std::array<int32_t, 72> myGlobalPath{};
  tav::Node* myProfile = nullptr;  // children "Text", "Arrow_Turn_Indicator", "Win_Image"
  std::string playerName;
  int32_t playerColorNumber = 0;
  bool isWin = false;

  void ColorNumberSet(int32_t _colorId) { playerColorNumber = _colorId; }
  void PlayerSetMyId(int32_t _myId) { playerId = _myId; }
  void SetPlayerGlobalPathSet(const std::array<int32_t, 72>& _myPath) { myGlobalPath = _myPath; }
  void SetPlayerTokenNestPosition(const std::array<tav::Vector2, 4>& _TokenInitialPosition) {
    playerTokenNestPosition = _TokenInitialPosition;
  }
  void SetPlayerTokenLastPosition(const std::array<tav::Vector2, 4>& _TokenLastPosition) {
    playerTokenLastPosition = _TokenLastPosition;
  }
  // An empty name falls back to the placeholder; the profile's "Text" label then shows the name.
  void SetName(const std::string& _name, const std::string& _plaseholderName);
};
