// The core's board tables: paths, safe squares and the seats a match is laid out on.
#include <gtest/gtest.h>

#include <set>

#include "core/Board.h"
#include "core/Match.h"

namespace {

// Checks the board tables and the opening layout by value. The first test walks the 72 squares of
// each seat's path: 64 on the shared circuit, then eight home-lane squares of its own. The second
// lays out matches of two and four sides and reads back seats, computer flags and empty nests.
TEST(CoreBoard, PathsRunTheirCircuitThenTheirOwnHomeLane) {
  std::set<int32_t> lanes;
  for (int seat = 0; seat < 4; ++seat) {
    const core::SeatPath& p = core::kSeatPaths[static_cast<size_t>(seat)];
    EXPECT_EQ(p[0], 17 * seat);
    EXPECT_TRUE(core::IsSafeSquare(p[0])) << "start of seat " << seat;
    EXPECT_TRUE(core::IsSafeSquare(p[63])) << "last circuit square of seat " << seat;
    EXPECT_EQ(p[64], 68 + 8 * seat);
    EXPECT_EQ(p[71], 75 + 8 * seat);
    std::set<int32_t> circuit(p.begin(), p.begin() + 64);
    EXPECT_EQ(circuit.size(), 64u);
    for (int k = 64; k < 72; ++k) {
      EXPECT_FALSE(core::IsSafeSquare(p[static_cast<size_t>(k)]));
      // The set outlives the seat loop, so an insert also fails when an earlier seat already has
      // the square.
      EXPECT_TRUE(lanes.insert(p[static_cast<size_t>(k)]).second) << "home-lane square shared: " << p[k];
    }
  }
  // Seat 1 starts on 17, so index 50 is 17 + 50 = 67, the last circuit number, and index 51 wraps
  // to 0.
  EXPECT_EQ(core::kSeatPaths[1][50], 67);
  EXPECT_EQ(core::kSeatPaths[1][51], 0);
  EXPECT_EQ(core::kSeatPaths[0][63], 63);
  EXPECT_EQ(core::kSeatPaths[0][64], 68);
  EXPECT_FALSE(core::IsSafeSquare(-1));
  EXPECT_FALSE(core::IsSafeSquare(120));
}

TEST(CoreBoard, AMatchIsLaidOutOnTheSetupsSeatsWithTheComputerOnAllButTheFirst) {
  const core::Match two = core::LayOut(2, true);
  EXPECT_EQ(two.sideCount, 2);
  EXPECT_EQ(two.sides[0].seat, 0);
  EXPECT_EQ(two.sides[1].seat, 2);
  EXPECT_FALSE(two.sides[0].cpu);
  EXPECT_TRUE(two.sides[1].cpu);
  const core::Match four = core::LayOut(4, false);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(four.sides[i].seat, i);
    EXPECT_FALSE(four.sides[i].cpu);
    for (const core::Token& t : four.sides[i].tokens) EXPECT_EQ(t, (core::Token{-1, -1}));
  }
  EXPECT_EQ(four.TURN_INDEX, -1);
}

}  // namespace
