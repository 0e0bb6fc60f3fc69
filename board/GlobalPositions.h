// The board's fixed geometry: safe squares, the four seats' paths, where every square, nest spot and
// finished token is drawn, and which way each square is oriented. Built once, read only.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

class GlobalPositions {
 public:
  static const std::vector<int32_t> safPositionIndex;
  static const std::array<int32_t, 72> playerOneGlobalPosition;
  static const std::array<int32_t, 72> playerTwoGlobalPosition;
  static const std::array<int32_t, 72> playerThreeGlobalPosition;
  static const std::array<int32_t, 72> playerFourGlobalPosition;
  static const std::array<tav::Vector2, 100> globalPositionsList;
  static const std::array<int32_t, 100> isRowOrColumn;
  static const std::array<std::array<tav::Vector2, 4>, 4> playerNestPosition;
  static const std::array<std::array<tav::Vector2, 4>, 4> TogetherAdjustmentPosition;

  // The path of a seat 0..3.
  static const std::array<int32_t, 72>& PathOfSeat(int seat);
  // Also right for code that runs before main, unlike the list above (filled during start-up).
  static bool IsSafe(int globalSquare);
};
