// Developers' layout aid: fills a 9 by 9 grid with numbered boxes, prints node positions as source
// text for a 2D point array, draws its stored serpentine path box by box and walks a token along it.
// It lives in a development scene only; the game never calls it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Sequence.h"

class BoardGread : public tav::ComponentOf<BoardGread> {
 public:
  tav::Node* boxTemplate = nullptr;  // copied for every box; carries a Sprite
  tav::Node* boardParent = nullptr;
  int count = 0;
  std::string vectorPositionString;
  tav::Node* token = nullptr;
  std::vector<tav::Node*> globalPosition2;
  std::array<tav::Vector2, 81> vectorePathPositionBoard;

  BoardGread();

  void GenarateGreed();
  void DebugPosition();
  void ConvartString();
  void ClickDrowBorad();
  void ClickMoveToken();

  tav::Sequence DrowBoard();
  tav::Sequence MoveOutTokenFromNest();

  // The grid's column and row values as the converter prints them (seven significant digits).
  static const std::array<float, 9> kPathColumns;
  static const std::array<float, 9> kPathRows;

 private:
  tav::Node* NewBox(float x, float y, const std::string& name);
};
