// Move generation on known positions: the forced wall break, the forced nest exit, bonuses first,
// exact landing, walls, occupied safe squares, two per square, and what the side does when nothing
// can move. Each row: a position and its pending values in, what PerfomeDiceOnToken answers out,
// with the mover's tokens and the pending values afterwards.
#include <gtest/gtest.h>

#include "Position.h"

namespace {

using coretest::Make;
using coretest::Position;
using coretest::Text;
constexpr std::array<int, 4> kNest = {-1, -1, -1, -1};

struct Case {
  const char* name;
  Position position;
  const char* answer;              // of the last call
  const char* after;               // the mover's local indices, then the pending values
  std::vector<std::string> logs{};  // of the last call, when given
  int calls = 1;                   // PerfomeDiceOnToken asked this often (an automatic move is made between)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string After(const core::Match& m) {
  std::string s;
  for (int t = 0; t < 4; ++t) s += std::to_string(m.Tok(m.TURN_INDEX, t).tokenLocalIndex) + " ";
  return s + "| " + Text(m.diceStoreInList);
}

class MoveGeneration : public testing::TestWithParam<Case> {};

TEST_P(MoveGeneration, AnswersAsTheRulesSay) {
  const Case& c = GetParam();
  core::Match m = Make(c.position);
  core::Events ev = coretest::WithLogs();
  core::PlayResult r;
  for (int k = 0; k < c.calls; ++k) {
    ev.clear();
    if (k > 0 && r.kind == core::Play::Automatic) {
      core::MoveStart(m, ev, m.TURN_INDEX, r.token, r.value);
      core::UseDiceValue(m, ev, m.TURN_INDEX, r.value);
      core::MoveArrive(m, ev);
      ev.clear();
    }
    r = core::PerfomeDiceOnToken(m, ev);
    EXPECT_EQ(core::CheckMatch(m), "");
  }
  EXPECT_EQ(Text(r), c.answer);
  EXPECT_EQ(After(m), c.after);
  if (!c.logs.empty()) {
    EXPECT_EQ(coretest::Logs(ev), c.logs);
  }
}

// Seat 0 plays turn-order index 0 in every row: its local index is its global square on the circuit.
// Seat 2 (index 2 of four) stands on global g at local (g + 34) mod 68.
const Case kCases[] = {
    {"FiveAndThreeBringTheLowestNestTokenOutAndLeaveTheThree",
     {.locals = {{20, -1, -1, -1}}, .pending = {5, 3}},
     "exit",
     "20 0 -1 -1 | [3]",
     {"CheckTokenMoveOutOfNestAndKillOpponentToken", "diceStoreInList.Remove(5)"}},
    {"TwoAndThreeBringATokenOutWithBothDice",
     {.locals = {{-1, -1, -1, -1}}, .pending = {2, 3}},
     "exit",
     "0 -1 -1 -1 | []",
     {"CheckTokenMoveOutOfNestAndKillOpponentToken", "Check Single Dice Five OR Double Dice Five ??"}},
    {"DoubleFivesBringOutTwoThatFormAWallOnTheStart",
     {.locals = {{-1, -1, -1, -1}}, .pending = {5, 5}},
     "exit",
     "0 0 -1 -1 | []",
     {},
     2},
    {"AFiveWithAnOwnWallOnTheStartIsAnOrdinaryValue",
     {.locals = {{0, 0, -1, -1}}, .pending = {5, 2}},
     "auto 0 by 5",
     "0 0 -1 -1 | [5,2]",
     {"isAllSameSquare"}},
    {"AFiveWithEveryTokenOutIsAnOrdinaryValue",
     {.locals = {{71, 10, 20, 30}}, .pending = {5, 1}},
     "choice 1:[5,1] 2:[5,1] 3:[5,1]",
     "71 10 20 30 | [5,1]"},
    {"DoublesOfferOnlyTheFirstTokenOfAnOwnWallThatCanMove",
     {.locals = {{10, 10, 30, -1}}, .pending = {3, 3}},
     "auto 0 by 3",
     "10 10 30 -1 | [3,3]",
     {"RETURN LOCAL INDEX => 0", "Singal Dise Token move"}},
    {"TheBrokenWallsPartnerMayNotFollowWithTheSecondDie",
     {.locals = {{13, 10, 30, -1}}, .pending = {3}, .lastWallBroken = 10},
     "choice 0:[3] 2:[3]",
     "13 10 30 -1 | [3]",
     {"last_wall_broken_token_pos => 10"}},
    {"DoubleFivesBreakTheWallFirst",
     {.locals = {{10, 10, -1, -1}}, .pending = {5, 5}},
     "auto 0 by 5",
     "10 10 -1 -1 | [5,5]"},
    {"DoubleFivesThenBringATokenOutWithTheSecondFive",
     {.locals = {{10, 10, -1, -1}}, .pending = {5, 5}},
     "exit",
     "15 10 0 -1 | []",
     {},
     2},
    {"AValueThatWouldPassTheGoalIsNotOffered",
     {.locals = {{68, 71, 71, 71}}, .pending = {2, 5}},
     "auto 0 by 2",
     "68 71 71 71 | [2,5]",
     {"Singal Dise Token move"}},
    {"AnUnusableBonusIsDroppedAndTheDiceOffered",
     {.locals = {{60, -1, -1, -1}}, .pending = {20, 3, 4}},
     "choice 0:[3,4]",
     "60 -1 -1 -1 | [3,4]"},
    {"OnlyTheNewestBonusIsTriedWhileOneIsPending",
     {.locals = {{10, 20, -1, -1}}, .pending = {20, 3, 4}},
     "choice 0:[20] 1:[20]",
     "10 20 -1 -1 | [20,3,4]"},
    {"NothingUsableEmptiesTheListAndPassesTheTurn",
     {.locals = {{70, 71, 71, 71}}, .pending = {3, 4}},
     "passes",
     "70 71 71 71 | []",
     {"DICE LIST COUNT => 2"}},
    {"ALoneOpponentOffTheSafeSquaresDoesNotBlockTheLanding",
     {.locals = {{10, 71, 71, 71}, kNest, {47, -1, -1, -1}}, .pending = {3}},
     "auto 0 by 3",
     "10 71 71 71 | [3]"},
    {"AnOpponentOnASafeSquareBlocksTheLanding",
     {.locals = {{10, 71, 71, 71}, kNest, {46, -1, -1, -1}}, .pending = {2}},
     "passes",
     "10 71 71 71 | []",
     {"2 global_pos => 12 , token_GlobalPosition => 12", "DICE LIST COUNT => 1"}},
    {"AnotherSidesWallStopsATokenThatWouldPassIt",
     {.locals = {{10, 71, 71, 71}, kNest, {48, 48, -1, -1}}, .pending = {6}},
     "passes",
     "10 71 71 71 | []"},
    {"AnOwnWallStopsTheOwnersOtherTokens",
     {.locals = {{10, 14, 14, 71}}, .pending = {6}},
     "auto 1 by 6",
     "10 14 14 71 | [6]",
     {"isAllSameSquare"}},
    {"AThirdTokenCannotJoinAHomeLanePair",
     {.locals = {{66, 66, 63, 71}}, .pending = {3}},
     "auto 0 by 3",
     "66 66 63 71 | [3]",
     {"IsSamePostionTwoToken", "isAllSameSquare"}},
    {"TwoOwnTokensOnOneSquareMoveTheLowerWithoutAChoice",
     {.locals = {{10, 10, 71, 71}}, .pending = {3, 4}},
     "auto 0 by 3",
     "10 10 71 71 | [3,4]",
     {"isAllSameSquare"}},
    {"ASingleTokenWithASingleValueMovesWithoutAChoice",
     {.locals = {{10, 71, 71, 71}}, .pending = {3, 3}},
     "auto 0 by 3",
     "10 71 71 71 | [3,3]",
     {"Singal Dise Token move"}},
    {"ASingleTokenWithTwoValuesIsAChoice",
     {.locals = {{10, 71, 71, 71}}, .pending = {3, 4}},
     "choice 0:[3,4]",
     "10 71 71 71 | [3,4]"},
};

INSTANTIATE_TEST_SUITE_P(KnownPositions, MoveGeneration, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The plain queries answer from the state alone.
TEST(MoveGenerationQueries, AnswerFromTheStateAlone) {
  const core::Match m = Make({.locals = {{10, 10, 30, -1}, kNest, {46, -1, -1, -1}}, .pending = {2, 3}});
  EXPECT_TRUE(core::IsWallPresent(m, 9, 10));    // the landing square counts
  EXPECT_FALSE(core::IsWallPresent(m, 10, 20));  // the start square does not
  EXPECT_TRUE(core::IsOppnetPlayerInSafePosition(m, 12));
  EXPECT_FALSE(core::IsOppnetPlayerInSafePosition(m, 13));
  EXPECT_TRUE(core::IsSamePostionTwoToken(m, 10));
  EXPECT_FALSE(core::IsSamePostionTwoToken(m, 30));
  EXPECT_TRUE(core::IsWallInPossition(m, 10));
  EXPECT_FALSE(core::IsAllTokenOutOfNest(m, 0));
  EXPECT_EQ(core::GetTokenAtNest(m, 0), 3);
  EXPECT_EQ(core::GetTokenAtNest(m, 1), 0);
  EXPECT_EQ(core::GetTokenCountInSideNest(m, 0), 1);
  EXPECT_EQ(core::GetTokenCountOutOfNest(m, 0), 3);
  EXPECT_EQ(core::GetTokenIdOutOfNest(m, 1), 0);  // none out: 0
  EXPECT_EQ(core::GetTokenIdOutOfNest(m, 2), 0);
  const core::FiveFlags five = core::IsFiveInDice(m);
  EXPECT_TRUE(five.five);
  EXPECT_TRUE(five.bothDice);
  const core::FiveFlags bonus = core::IsFiveInDice(Make({.locals = {}, .pending = {20, 5}}));
  EXPECT_TRUE(bonus.five);
  EXPECT_FALSE(bonus.bothDice);
  EXPECT_FALSE(core::IsFiveInDice(Make({.locals = {}, .pending = {20, 2, 3}})).five);  // the sum needs exactly two values
}

}  // namespace
