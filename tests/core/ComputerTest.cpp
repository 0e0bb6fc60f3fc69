// The computer's choice on known positions: capture, wall, leaving an opponent's start square, the
// most advanced token, with their quirks (running sums of the plain square number, the entry's first
// value always). Each row is asked twice: with log lines (every test asked, as the rules engine
// writes them) and without (the quick path playouts take); both must choose the same.
#include <gtest/gtest.h>

#include "Position.h"

namespace {

using coretest::Make;
using coretest::Position;
constexpr std::array<int, 4> kNest = {-1, -1, -1, -1};

struct Case {
  const char* name;
  Position position;  // the computer is turn-order index 1 (seat 1: local l is global 17 + l)
  std::vector<std::pair<int, std::vector<int>>> list;
  int entry, value;
  const char* label;  // the log line of the rule that chose
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

core::MovableList ListOf(const std::vector<std::pair<int, std::vector<int>>>& entries) {
  core::MovableList list;
  for (const auto& [id, values] : entries) {
    core::MovebleToken& e = list.entries[list.n++];
    e.id = static_cast<int8_t>(id);
    for (int v : values) e.MovebleDiceList.PushBack(v);
  }
  return list;
}

class ComputerChoice : public testing::TestWithParam<Case> {};

TEST_P(ComputerChoice, PicksByItsPriorities) {
  const Case& c = GetParam();
  const core::Match m = Make(c.position);
  const core::MovableList list = ListOf(c.list);
  core::Events ev = coretest::WithLogs();
  const core::ComputerPick loud = core::ComputerChoice(m, ev, 1, list);
  EXPECT_EQ(loud.entry, c.entry);
  EXPECT_EQ(loud.value, c.value);
  const std::vector<std::string> logs = coretest::Logs(ev);
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back(), c.label);
  core::Events quiet;
  const core::ComputerPick fast = core::ComputerChoice(m, quiet, 1, list);
  EXPECT_EQ(fast.entry, loud.entry);
  EXPECT_EQ(fast.value, loud.value);
  EXPECT_TRUE(quiet.empty());
}

const Case kCases[] = {
    {"WithNothingToCaptureTheMostAdvancedMovesByItsFirstValue",
     {.cpu = true, .locals = {kNest, {10, 5, -1, -1}}, .turn = 1},
     {{0, {3, 4}}, {1, {3, 4}}},
     0,
     3,
     "Advance Token=> 0"},
    {"AnOpponentBothValuesAheadIsCapturedWithTheFirstValueOnly",
     {.cpu = true, .locals = {{26, -1, -1, -1}, {2, 20, -1, -1}}, .turn = 1},  // 19 + 3 + 4 = 26
     {{0, {3, 4}}, {1, {3, 4}}},
     0,
     3,
     "Token Kill = >0"},
    {"AnOpponentOnlyTheSecondValueAheadIsNotSeen",
     {.cpu = true, .locals = {{23, -1, -1, -1}, {2, 20, -1, -1}}, .turn = 1},  // 19 + 4, not a running sum
     {{0, {3, 4}}, {1, {3, 4}}},
     1,
     3,
     "Advance Token=> 1"},
    {"AnOpponentOnASafeSquareIsNoTarget",
     {.cpu = true, .locals = {{24, -1, -1, -1}, {2, 20, -1, -1}}, .turn = 1},  // 24 is safe
     {{0, {5}}, {1, {5}}},
     1,
     5,
     "Advance Token=> 1"},
    {"APlainSumAboveSeventyIsNoTarget",
     {.cpu = true, .locals = {{67, -1, -1, -1}, {2, 50, -1, -1}}, .turn = 1},
     {{1, {4}}},  // global 67 + 4 = 71, where seat 0 stands in its home lane: above 70
     0,
     4,
     "Advance Token=> 0"},
    {"ABonusIsTriedLikeADie",
     {.cpu = true, .locals = {{39, -1, -1, -1}, {2, 20, -1, -1}}, .turn = 1},  // 19 + 20 = 39
     {{0, {20}}, {1, {20}}},
     0,
     20,
     "Token Kill = >0"},
    {"JoiningAnotherMovableOwnTokenMakesAWall",
     {.cpu = true, .locals = {kNest, {10, 13, -1, -1}}, .turn = 1},  // 27 + 3 = 30
     {{0, {3}}, {1, {3}}},
     0,
     3,
     "Token Wall = >0"},
    {"AnOwnTokenWithoutAnEntryIsNoPartner",
     {.cpu = true, .locals = {kNest, {10, 13, -1, -1}}, .turn = 1},
     {{0, {3}}},
     0,
     3,
     "Advance Token=> 0"},
    {"ATokenOnAnOpponentsStartSquareLeavesIt",
     {.cpu = true, .locals = {kNest, {17, 30, -1, -1}}, .turn = 1},  // 17 + 17 = 34: seat 2's start
     {{0, {2}}, {1, {2}}},
     0,
     2,
     "Not Safe  Token => 0"},
    {"OrAnExposedTokenBeforeItIsTakenAway",
     {.cpu = true, .locals = {kNest, {5, 17, -1, -1}}, .turn = 1},
     {{0, {2}}, {1, {2}}},
     0,
     2,
     "Not Safe  Token => 0"},
    {"ATieOfTheMostAdvancedKeepsTheEarlierEntry",
     {.cpu = true, .locals = {kNest, {-1, 20, -1, 20}}, .turn = 1},
     {{1, {2}}, {3, {2}}},
     0,
     2,
     "Advance Token=> 0"},
    {"EntriesCountByPositionNotByToken",
     {.cpu = true, .locals = {kNest, {-1, 10, -1, 20}}, .turn = 1},
     {{1, {2}}, {3, {2}}},
     1,
     2,
     "Advance Token=> 1"},
};

INSTANTIATE_TEST_SUITE_P(KnownPositions, ComputerChoice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ComputerChoiceLogs, EveryTestIsAskedAndWritesItsOwnLines) {
  // Rule S asks for the opponent's start square once before each entry, and says so each time.
  const core::Match m = Make({.cpu = true, .locals = {kNest, {5, 17, -1, -1}}, .turn = 1});
  core::Events ev = coretest::WithLogs();
  core::ComputerChoice(m, ev, 1, ListOf({{0, {2}}, {1, {2}}}));
  EXPECT_EQ(coretest::Logs(ev), (std::vector<std::string>{"OppStartLocalPosFind", "Not Safe Token=>22", "Advance Token",
                                                           "Not Safe  Token => 0"}));
}

}  // namespace
