// The board tables: paths of the four seats, the circuit wrap, home lanes, safe squares, square
// orientation and a sample of the drawing coordinates, checked against the board's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "board/GlobalPositions.h"

namespace {

// The path tables in seat order, 0 to 3. They are pointers rather than copies, so a test can also
// compare addresses with what PathOfSeat returns.
const std::array<int32_t, 72>* const kPaths[4] = {
    &GlobalPositions::playerOneGlobalPosition, &GlobalPositions::playerTwoGlobalPosition,
    &GlobalPositions::playerThreeGlobalPosition, &GlobalPositions::playerFourGlobalPosition};

// What one seat's path must satisfy, written by hand so that the tables are not checked against
// themselves. The squares in neverEntered are the four circuit squares between lastCircuit and
// start.
struct SeatFacts {
  int start, lastCircuit, firstHome, goal;
  std::set<int> neverEntered;
};
// Seat 1, for example, starts at 17 and takes 64 circuit squares: 17 to 67 are 51 of them and 0 to
// 12 the other 13. Squares 13 to 16 are left out, and its home lane is 76 to 83.
const SeatFacts kSeats[4] = {
    {0, 63, 68, 75, {64, 65, 66, 67}},
    {17, 12, 76, 83, {13, 14, 15, 16}},
    {34, 29, 84, 91, {30, 31, 32, 33}},
    {51, 46, 92, 99, {47, 48, 49, 50}},
};

float Dist(tav::Vector2 a, tav::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// A path has 72 entries: local indices 0 to 63 are circuit squares and 64 to 71 the home lane,
// whose last square is the goal.
TEST(BoardPaths, EndsOfEachSeatsCircuitAndHomeLane) {
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    const auto& path = *kPaths[seat];
    const SeatFacts& f = kSeats[seat];
    // Compares addresses, so PathOfSeat has to return the very table and not an equal copy.
    EXPECT_EQ(&GlobalPositions::PathOfSeat(seat), kPaths[seat]);
    EXPECT_EQ(path[0], f.start);
    EXPECT_EQ(path[63], f.lastCircuit);  // the end square of the arm of its start square
    EXPECT_EQ(path[64], f.firstHome);    // then straight into that arm's home lane
    EXPECT_EQ(path[71], f.goal);
    // Home lanes are numbered without gaps: seat 0 runs from 68 to 68 + 7 = 75, its goal.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(path[static_cast<size_t>(64 + j)], f.firstHome + j);
  }
}

TEST(BoardPaths, CircuitWrapsFrom67To0) {
  const auto& seat1 = GlobalPositions::playerTwoGlobalPosition;
  // Seat 1 starts at 17, so local 50 is 17 + 50 = 67, the last circuit number, and local 51 is 68
  // % 68 = 0. The loop below stops at local 63 because the next step leaves the circuit; for seat
  // 1 it goes from 12 to 76.
  EXPECT_EQ(seat1[50], 67);
  EXPECT_EQ(seat1[51], 0);
  for (int seat = 0; seat < 4; ++seat)
    for (int i = 0; i + 1 < 64; ++i)
      EXPECT_EQ((*kPaths[seat])[static_cast<size_t>(i + 1)], ((*kPaths[seat])[static_cast<size_t>(i)] + 1) % 68)
          << "seat " << seat << " local " << i;
}

TEST(BoardPaths, DistinctCircuitSquaresAndOwnHomeLanes) {
  // Kept across the seats, so that a home square used by two of them fails on its second
  // insertion.
  std::set<int> allHome;
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    const auto& path = *kPaths[seat];
    // A set drops duplicates, so a size of 64 proves that no circuit square is visited twice.
    std::set<int> circuit(path.begin(), path.begin() + 64);
    EXPECT_EQ(circuit.size(), 64u);
    EXPECT_TRUE(std::all_of(circuit.begin(), circuit.end(), [](int g) { return g >= 0 && g < 68; }));
    // The circuit squares the path does not touch. Comparing the whole set catches a wrong square
    // that a mere count of four would let through.
    std::set<int> omitted;
    for (int g = 0; g < 68; ++g)
      if (!circuit.count(g)) omitted.insert(g);
    EXPECT_EQ(omitted, kSeats[seat].neverEntered);
    for (int i = 64; i < 72; ++i) {
      EXPECT_GE(path[static_cast<size_t>(i)], 68);
      EXPECT_LE(path[static_cast<size_t>(i)], 99);
      EXPECT_TRUE(allHome.insert(path[static_cast<size_t>(i)]).second)
          << "home square " << path[static_cast<size_t>(i)] << " shared";
    }
  }
  // Four lanes of eight squares. With every number held between 68 and 99, which is 32 numbers,
  // this also means that none is left unused.
  EXPECT_EQ(allHome.size(), 32u);
}

TEST(BoardSafeSquares, ListAndWhereTheyLie) {
  EXPECT_EQ(GlobalPositions::safPositionIndex,
            (std::vector<int32_t>{0, 7, 12, 17, 24, 29, 34, 41, 46, 51, 58, 63}));
  for (int seat = 0; seat < 4; ++seat) {
    const auto& path = *kPaths[seat];
    // The first and last circuit squares of every seat are safe by the list, while home squares
    // are not flagged, so code that asks IsSafe gets false for a token in its lane.
    EXPECT_TRUE(GlobalPositions::IsSafe(path[0])) << seat;
    EXPECT_TRUE(GlobalPositions::IsSafe(path[63])) << seat;
    for (int i = 64; i < 72; ++i) EXPECT_FALSE(GlobalPositions::IsSafe(path[static_cast<size_t>(i)]));
  }
  int safe = 0;
  // Runs one past each end of the valid squares 0 to 99, so that -1 and 100 must come back as not
  // safe.
  for (int g = -1; g <= 100; ++g) safe += GlobalPositions::IsSafe(g) ? 1 : 0;
  EXPECT_EQ(safe, 12);
  // Each arm: a start square, the square level with it on the other outer lane, and the end square.
  const int mates[4][2] = {{0, 58}, {17, 7}, {34, 24}, {51, 41}};
  for (auto& m : mates) {
    const auto a = GlobalPositions::globalPositionsList[static_cast<size_t>(m[0])];
    const auto b = GlobalPositions::globalPositionsList[static_cast<size_t>(m[1])];
    // Equal sums of the absolute coordinates mean that the two squares lie equally far out. Square
    // 0 is at (-1.485, -0.54) and 58 at (-1.485, 0.54): both sum to 2.025, and they are 2 * 0.54 =
    // 1.08 apart.
    EXPECT_FLOAT_EQ(std::fabs(a.x) + std::fabs(a.y), std::fabs(b.x) + std::fabs(b.y)) << m[0];
    EXPECT_FLOAT_EQ(Dist(a, b), 1.08f) << m[0];
  }
}

TEST(BoardOrientation, RunsOfRowsAndColumns) {
  struct Run {
    int from, to, value;
  };
  // The runs join without a gap and cover all 100 squares. The value is 0 on the arms along the x
  // axis and 1 on those along the y axis, home lanes included.
  const Run runs[] = {{0, 3, 0},   {4, 20, 1},  {21, 37, 0}, {38, 54, 1},
                      {55, 75, 0}, {76, 83, 1}, {84, 91, 0}, {92, 99, 1}};
  for (const Run& r : runs)
    for (int g = r.from; g <= r.to; ++g)
      EXPECT_EQ(GlobalPositions::isRowOrColumn[static_cast<size_t>(g)], r.value) << "square " << g;
  // The four arm ends, named one by one: 12 and 46 lie on the y axis, 29 and 63 on the x axis.
  EXPECT_EQ(GlobalPositions::isRowOrColumn[12], 1);
  EXPECT_EQ(GlobalPositions::isRowOrColumn[46], 1);
  EXPECT_EQ(GlobalPositions::isRowOrColumn[29], 0);
  EXPECT_EQ(GlobalPositions::isRowOrColumn[63], 0);
}

TEST(BoardCoordinates, SampleOfTheTable) {
  struct Row {
    int g;
    float x, y;
  };
  const Row rows[] = {{0, -1.485f, -0.54f}, {3, -0.675f, -0.54f},  {4, -0.54f, -0.675f},
                      {12, 0.f, -2.565f},   {29, 2.565f, 0.f},     {33, 1.755f, 0.54f},
                      {46, 0.f, 2.565f},    {50, -0.54f, 1.755f},  {63, -2.565f, 0.f},
                      {67, -1.755f, -0.54f}, {68, -2.295f, 0.f},   {75, -0.405f, 0.f},
                      {83, 0.f, -0.405f},   {84, 2.295f, 0.f},     {91, 0.405f, 0.f},
                      {99, 0.f, 0.405f}};
  for (const Row& r : rows) {
    // Compared exactly, since both sides should come from the same decimal literal. The computed
    // table in the next test needs a tolerance instead.
    EXPECT_EQ(GlobalPositions::globalPositionsList[static_cast<size_t>(r.g)].x, r.x) << "square " << r.g;
    EXPECT_EQ(GlobalPositions::globalPositionsList[static_cast<size_t>(r.g)].y, r.y) << "square " << r.g;
  }
}

// The whole table again, laid out from the cross's lanes: outer lanes 0.54 off an arm's axis with
// squares 0.675 + 0.27 k from the centre, end squares on the axis, home lanes from 2.295 inwards.
TEST(BoardCoordinates, WholeTableFollowsTheLanes) {
  // Distance of a lane square from the centre, from d(0) = 0.675 at the crossing to d(7) = 2.565,
  // level with the arm's end square.
  auto d = [](int k) { return 0.675f + 0.27f * static_cast<float>(k); };
  // Home lanes count inwards: h(0) = 2.295 is one step in from the end square and h(7) = 0.405 is
  // the goal.
  auto h = [](int j) { return 2.295f - 0.27f * static_cast<float>(j); };
  std::array<tav::Vector2, 100> expect{};
  // Numbering starts in the middle of the left arm's lower lane, so square 0 is at -d(3) = -1.485
  // and square 3 at -d(0) = -0.675.
  for (int i = 0; i <= 3; ++i) expect[static_cast<size_t>(i)] = {-d(3 - i), -0.54f};
  for (int i = 4; i <= 11; ++i) expect[static_cast<size_t>(i)] = {-0.54f, -d(i - 4)};
  expect[12] = {0, -2.565f};
  for (int i = 13; i <= 20; ++i) expect[static_cast<size_t>(i)] = {0.54f, -d(20 - i)};
  for (int i = 21; i <= 28; ++i) expect[static_cast<size_t>(i)] = {d(i - 21), -0.54f};
  expect[29] = {2.565f, 0};
  for (int i = 30; i <= 37; ++i) expect[static_cast<size_t>(i)] = {d(37 - i), 0.54f};
  for (int i = 38; i <= 45; ++i) expect[static_cast<size_t>(i)] = {0.54f, d(i - 38)};
  expect[46] = {0, 2.565f};
  for (int i = 47; i <= 54; ++i) expect[static_cast<size_t>(i)] = {-0.54f, d(54 - i)};
  for (int i = 55; i <= 62; ++i) expect[static_cast<size_t>(i)] = {-d(i - 55), 0.54f};
  expect[63] = {-2.565f, 0};
  // The outer half of the lane that squares 0 to 3 finish. Square 67 is at -d(4) = -1.755, one
  // step of 0.27 before square 0.
  for (int i = 64; i <= 67; ++i) expect[static_cast<size_t>(i)] = {-d(71 - i), -0.54f};
  for (int j = 0; j < 8; ++j) {
    // Lanes in seat order: left, bottom, right, top, each with eight numbers.
    expect[static_cast<size_t>(68 + j)] = {-h(j), 0};
    expect[static_cast<size_t>(76 + j)] = {0, -h(j)};
    expect[static_cast<size_t>(84 + j)] = {h(j), 0};
    expect[static_cast<size_t>(92 + j)] = {0, h(j)};
  }
  for (size_t g = 0; g < 100; ++g) {
    // The expected values are sums of rounded floats and may differ from the literals in the last
    // digits, hence 1e-5, far below the 0.27 between squares.
    EXPECT_NEAR(GlobalPositions::globalPositionsList[g].x, expect[g].x, 1e-5f) << "square " << g;
    EXPECT_NEAR(GlobalPositions::globalPositionsList[g].y, expect[g].y, 1e-5f) << "square " << g;
  }
}

// A typing slip in one coordinate shows as a jump between squares a token walks in one step.
TEST(BoardCoordinates, EveryStepOfEveryPathIsToANeighbouringSquare) {
  for (int seat = 0; seat < 4; ++seat) {
    const auto& path = *kPaths[seat];
    for (int i = 0; i + 1 < 72; ++i) {
      const auto a = GlobalPositions::globalPositionsList[static_cast<size_t>(path[static_cast<size_t>(i)])];
      const auto b = GlobalPositions::globalPositionsList[static_cast<size_t>(path[static_cast<size_t>(i + 1)])];
      const float d = Dist(a, b);
      // The limits enclose the three lengths a step can have: 0.27 along a lane, about 0.191
      // across an inner corner (0.135 both ways) and 0.54 between a lane and the arm's end square.
      EXPECT_GT(d, 0.18f) << "seat " << seat << " local " << i;
      EXPECT_LT(d, 0.55f) << "seat " << seat << " local " << i;
      // Index 63 is included because the step from the end square into the lane is a plain one
      // too: 2.565 - 2.295 = 0.27.
      if (i >= 63) {
        EXPECT_NEAR(d, 0.27f, 1e-5f) << "home lane of seat " << seat << " local " << i;
      }
    }
  }
  // No two squares may share a point, or tokens on different squares would be drawn on top of each
  // other.
  std::set<std::pair<float, float>> seen;
  for (auto p : GlobalPositions::globalPositionsList) EXPECT_TRUE(seen.insert({p.x, p.y}).second);
}

TEST(BoardNests, SpotsInTheSeatsCornersAndFinishingOffsets) {
  EXPECT_EQ(GlobalPositions::playerNestPosition[0][1].x, -2.07f);
  EXPECT_EQ(GlobalPositions::playerNestPosition[0][1].y, -2.065f);
  EXPECT_EQ(GlobalPositions::playerNestPosition[2][3].x, 2.07f);
  EXPECT_EQ(GlobalPositions::playerNestPosition[2][3].y, 1.445f);
  EXPECT_EQ(GlobalPositions::playerNestPosition[3][2].x, -1.447f);
  const int signX[4] = {-1, 1, 1, -1}, signY[4] = {-1, -1, 1, 1};  // lower left, lower right, ...
  std::set<std::pair<float, float>> spots;
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      const auto p = GlobalPositions::playerNestPosition[static_cast<size_t>(s)][static_cast<size_t>(t)];
      // Multiplying by the corner's sign turns "far enough into its own corner" into one
      // comparison for all seats: seat 0 at x = -2.07 gives 2.07.
      EXPECT_GT(p.x * static_cast<float>(signX[s]), 1.f) << s << "," << t;
      EXPECT_GT(p.y * static_cast<float>(signY[s]), 1.f) << s << "," << t;
      spots.insert({p.x, p.y});
    }
  EXPECT_EQ(spots.size(), 16u);

  // Seats 1 and 3 are pinned to exact offsets, while the loop further down asks of all four seats
  // only that their offsets differ.
  const tav::Vector2 seat1[4] = {{0, 0.235f}, {0.2f, 0}, {0, 0}, {-0.2f, 0}};
  const tav::Vector2 seat3[4] = {{0, -0.235f}, {0, 0}, {0.2f, 0}, {-0.2f, 0}};
  for (size_t t = 0; t < 4; ++t) {
    EXPECT_EQ(GlobalPositions::TogetherAdjustmentPosition[1][t], seat1[t]) << t;
    EXPECT_EQ(GlobalPositions::TogetherAdjustmentPosition[3][t], seat3[t]) << t;
  }
  for (size_t s = 0; s < 4; ++s) {  // four finished tokens never cover one another
    std::set<std::pair<float, float>> offs;
    for (auto p : GlobalPositions::TogetherAdjustmentPosition[s]) offs.insert({p.x, p.y});
    EXPECT_EQ(offs.size(), 4u) << s;
  }
}

// Tables read while another file's statics are being set up, before main: they must be ready then.
namespace {
// These four are filled during static initialisation. The order between source files is not fixed
// by the language, so a table that itself needed run-time setup might still be zero when copied
// here.
const int kEarlySeat1Local50 = GlobalPositions::playerTwoGlobalPosition[50];
const int kEarlyOrientation12 = GlobalPositions::isRowOrColumn[12];
const float kEarlyX29 = GlobalPositions::globalPositionsList[29].x;
const bool kEarlySafe63 = GlobalPositions::IsSafe(63);
}  // namespace

TEST(BoardTables, ReadyBeforeTheProgramStarts) {
  // The copies taken before main must already hold the real values; 67 is 17 + 50, as in the wrap
  // test.
  EXPECT_EQ(kEarlySeat1Local50, 67);
  EXPECT_EQ(kEarlyOrientation12, 1);
  EXPECT_EQ(kEarlyX29, 2.565f);
  EXPECT_TRUE(kEarlySafe63);
}
