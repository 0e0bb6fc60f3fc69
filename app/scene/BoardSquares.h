// The board's squares as the match screen draws them, in board units: each is long across the arm
// of the cross it lies in. Shared by what marks squares (the wall markers, the last moves' trails).
#pragma once
#include <cstddef>

#include "board/GlobalPositions.h"
#include "platform/Math.h"

inline constexpr float kSquareLong = 0.54f, kSquareShort = 0.27f;

inline tav::Vector2 SquareSize(int g) {
  return GlobalPositions::isRowOrColumn[static_cast<size_t>(g)] == 1 ? tav::Vector2{kSquareLong, kSquareShort}
                                                                      : tav::Vector2{kSquareShort, kSquareLong};
}
