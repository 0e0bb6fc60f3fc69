// Tables of the board. Coordinates are 32-bit floats in board units, the cross centred on (0, 0).
#include "board/GlobalPositions.h"

#include "core/Board.h"

using tav::Vector2;

namespace {
// Built at compile time, so the tables are ready even for code that runs before main.
constexpr std::array<int32_t, 100> MakeOrientation() {
  // Gives each square index its value by the arm it lies on: 0 where the arm extends along x, 1
  // where it extends along y. An arm's end square follows its arm, so 12 at (0, -2.565) gets 1
  // although its neighbours 11 and 13 lie to either side in x.
  std::array<int32_t, 100> o{};
  // Both bounds are inclusive: run(0, 3, 0) writes four entries.
  auto run = [&](int from, int to, int v) {
    for (int g = from; g <= to; ++g) o[static_cast<size_t>(g)] = v;
  };
  // The runs must meet without gaps up to 99, since a square left out would silently keep the 0
  // from the initialiser.
  run(0, 3, 0);
  run(4, 20, 1);
  run(21, 37, 0);
  run(38, 54, 1);
  // Joins two stretches of the same arm: 55-67 on the outer ring and 68-75 along its middle line.
  run(55, 75, 0);
  run(76, 83, 1);
  run(84, 91, 0);
  run(92, 99, 1);
  return o;
}

}  // namespace

// The paths and safe squares are the rules core's.
const std::vector<int32_t> GlobalPositions::safPositionIndex(core::kSafeSquares.begin(), core::kSafeSquares.end());

// With constinit the build fails if the core's table stops being a constant expression, instead of
// the copy slipping to start-up.
constinit const std::array<int32_t, 72> GlobalPositions::playerOneGlobalPosition = core::kSeatPaths[0];
constinit const std::array<int32_t, 72> GlobalPositions::playerTwoGlobalPosition = core::kSeatPaths[1];
constinit const std::array<int32_t, 72> GlobalPositions::playerThreeGlobalPosition = core::kSeatPaths[2];
constinit const std::array<int32_t, 72> GlobalPositions::playerFourGlobalPosition = core::kSeatPaths[3];

// The order is the numbering used by isRowOrColumn, so entries cannot be moved alone. 0-67 form a
// closed ring with neighbours mostly 0.27 apart; 68-99 are four lanes of eight, each running
// inwards from a ring square: 63, 12, 29 and 46. Lane 68-75, for example, goes from x = -2.295 to
// -0.405.
constinit const std::array<Vector2, 100> GlobalPositions::globalPositionsList = {{
    {-1.485f, -0.54f}, {-1.215f, -0.54f}, {-0.945f, -0.54f}, {-0.675f, -0.54f},  // 0-3
    {-0.54f, -0.675f}, {-0.54f, -0.945f}, {-0.54f, -1.215f}, {-0.54f, -1.485f},  // 4-7
    {-0.54f, -1.755f}, {-0.54f, -2.025f}, {-0.54f, -2.295f}, {-0.54f, -2.565f},  // 8-11
    {0.f, -2.565f},                                                              // 12
    {0.54f, -2.565f},  {0.54f, -2.295f},  {0.54f, -2.025f},  {0.54f, -1.755f},   // 13-16
    {0.54f, -1.485f},  {0.54f, -1.215f},  {0.54f, -0.945f},  {0.54f, -0.675f},   // 17-20
    {0.675f, -0.54f},  {0.945f, -0.54f},  {1.215f, -0.54f},  {1.485f, -0.54f},   // 21-24
    {1.755f, -0.54f},  {2.025f, -0.54f},  {2.295f, -0.54f},  {2.565f, -0.54f},   // 25-28
    {2.565f, 0.f},                                                               // 29
    {2.565f, 0.54f},   {2.295f, 0.54f},   {2.025f, 0.54f},   {1.755f, 0.54f},    // 30-33
    {1.485f, 0.54f},   {1.215f, 0.54f},   {0.945f, 0.54f},   {0.675f, 0.54f},    // 34-37
    {0.54f, 0.675f},   {0.54f, 0.945f},   {0.54f, 1.215f},   {0.54f, 1.485f},    // 38-41
    {0.54f, 1.755f},   {0.54f, 2.025f},   {0.54f, 2.295f},   {0.54f, 2.565f},    // 42-45
    {0.f, 2.565f},                                                               // 46
    {-0.54f, 2.565f},  {-0.54f, 2.295f},  {-0.54f, 2.025f},  {-0.54f, 1.755f},   // 47-50
    {-0.54f, 1.485f},  {-0.54f, 1.215f},  {-0.54f, 0.945f},  {-0.54f, 0.675f},   // 51-54
    {-0.675f, 0.54f},  {-0.945f, 0.54f},  {-1.215f, 0.54f},  {-1.485f, 0.54f},   // 55-58
    {-1.755f, 0.54f},  {-2.025f, 0.54f},  {-2.295f, 0.54f},  {-2.565f, 0.54f},   // 59-62
    {-2.565f, 0.f},                                                              // 63
    {-2.565f, -0.54f}, {-2.295f, -0.54f}, {-2.025f, -0.54f}, {-1.755f, -0.54f},  // 64-67
    {-2.295f, 0.f},    {-2.025f, 0.f},    {-1.755f, 0.f},    {-1.485f, 0.f},     // 68-71
    {-1.215f, 0.f},    {-0.945f, 0.f},    {-0.675f, 0.f},    {-0.405f, 0.f},     // 72-75
    {0.f, -2.295f},    {0.f, -2.025f},    {0.f, -1.755f},    {0.f, -1.485f},     // 76-79
    {0.f, -1.215f},    {0.f, -0.945f},    {0.f, -0.675f},    {0.f, -0.405f},     // 80-83
    {2.295f, 0.f},     {2.025f, 0.f},     {1.755f, 0.f},     {1.485f, 0.f},      // 84-87
    {1.215f, 0.f},     {0.945f, 0.f},     {0.675f, 0.f},     {0.405f, 0.f},      // 88-91
    {0.f, 2.295f},     {0.f, 2.025f},     {0.f, 1.755f},     {0.f, 1.485f},      // 92-95
    {0.f, 1.215f},     {0.f, 0.945f},     {0.f, 0.675f},     {0.f, 0.405f},      // 96-99
}};

constinit const std::array<int32_t, 100> GlobalPositions::isRowOrColumn = MakeOrientation();

// Rows go round the corners by the signs of (x, y): (-, -), (+, -), (+, +), (-, +). Within a row,
// spots 0 and 1 share the smaller x, and the larger y comes first in each pair.
constinit const std::array<std::array<Vector2, 4>, 4> GlobalPositions::playerNestPosition = {{
    {{{-2.07f, -1.445f}, {-2.07f, -2.065f}, {-1.447f, -1.445f}, {-1.447f, -2.065f}}},
    {{{1.447f, -1.445f}, {1.447f, -2.065f}, {2.07f, -1.445f}, {2.07f, -2.065f}}},
    {{{1.447f, 2.065f}, {1.447f, 1.445f}, {2.07f, 2.065f}, {2.07f, 1.445f}}},
    {{{-2.07f, 2.065f}, {-2.07f, 1.445f}, {-1.447f, 2.065f}, {-1.447f, 1.445f}}},
}};

// Small offsets, not board positions. Each row has one zero entry and leaves out one direction:
// -x, -y, +x and +y for rows 0 to 3.
constinit const std::array<std::array<Vector2, 4>, 4> GlobalPositions::TogetherAdjustmentPosition = {{
    {{{0.2f, 0.f}, {0.f, 0.f}, {0.f, 0.235f}, {0.f, -0.235f}}},
    {{{0.f, 0.235f}, {0.2f, 0.f}, {0.f, 0.f}, {-0.2f, 0.f}}},
    {{{-0.2f, 0.f}, {0.f, -0.235f}, {0.f, 0.f}, {0.f, 0.235f}}},
    {{{0.f, -0.235f}, {0.f, 0.f}, {0.2f, 0.f}, {-0.2f, 0.f}}},
}};

// Returns a reference to the static table, so nothing is copied.
const std::array<int32_t, 72>& GlobalPositions::PathOfSeat(int seat) {
  switch (seat) {
    case 1: return playerTwoGlobalPosition;
    case 2: return playerThreeGlobalPosition;
    case 3: return playerFourGlobalPosition;
    // Seat 0 lands here, and so does any number outside 1..3: -1 or 4 yields seat 0's path, not an
    // error.
    default: return playerOneGlobalPosition;
  }
}

bool GlobalPositions::IsSafe(int g) { return core::IsSafeSquare(g); }
