// The turn cycle on known positions: passing and repeating the turn, the end of a match, a finished
// side skipped, the roll with doubles and the third-doubles penalty, who rolls next.
#include <gtest/gtest.h>

#include "Position.h"

namespace {

using coretest::Happened;
using coretest::Logs;
using coretest::Make;
using coretest::Position;
using Strings = std::vector<std::string>;
// Runs the core's turn functions directly on laid-out positions and checks the returned Next, the
// match's fields and the text of the events. GenareteDiceValue stores a roll and FinishRoll
// decides whether it is played; TurnManager then moves or keeps TURN_INDEX, and WinnerDisaid,
// called after it, says who rolls or that the match is over, which EndMatch reports. The calls
// hand on their state in the Match, above all isTurnRepet and turnCounter. Events pile up in ev,
// so a test clears it before a step it wants to see alone.
constexpr std::array<int, 4> kNest = {-1, -1, -1, -1};

TEST(TurnCycle, TheTurnPassesInOrderAndWrapsToTheFirstSide) {
  core::Match m = core::LayOut(3, false);
  core::Events ev = coretest::WithLogs();
  EXPECT_EQ(core::TurnManager(m, ev), core::Next::TurnCheck);
  EXPECT_EQ(m.TURN_INDEX, 0);  // from -1, before the first turn
  EXPECT_EQ(Logs(ev), Strings{"TURN CHEANG"});
  EXPECT_EQ(Happened(ev), Strings{"Turn side 0 0 0 0 0"});
  // The last of three sides, with a die value, a doubles count and a broken-wall position left
  // over: one call has to wrap to 0 and clear all three.
  m.TURN_INDEX = 2;
  m.diceStoreInList.PushBack(20);
  m.turnCounter = 2;
  m.last_wall_broken_token_pos = 5;
  ev.clear();
  core::TurnManager(m, ev);
  EXPECT_EQ(m.TURN_INDEX, 0);
  EXPECT_TRUE(Logs(ev).empty()) << "no TURN CHEANG on the wrap back to index 0";
  EXPECT_TRUE(m.diceStoreInList.empty());
  EXPECT_EQ(m.turnCounter, 0);
  EXPECT_EQ(m.last_wall_broken_token_pos, -1);
}

TEST(TurnCycle, AfterDoublesTheSameSidePlaysAgainWithItsCountKept) {
  core::Match m = Make({.locals = {}, .turn = 1, .doubles = 2, .repeat = true});
  core::Events ev;
  core::TurnManager(m, ev);
  EXPECT_EQ(m.TURN_INDEX, 1);
  // The count must survive the repeat: starting from 2, this side's next doubles are its third.
  EXPECT_EQ(m.turnCounter, 2);
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::PersonRoll);
  EXPECT_FALSE(m.isTurnRepet);
}

TEST(TurnCycle, AComputerSideRollsByItselfAndAPersonsSideWaits) {
  core::Match m = core::LayOut(4, true);
  core::Events ev;
  core::TurnManager(m, ev);
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::PersonRoll);
  core::TurnManager(m, ev);
  EXPECT_EQ(m.TURN_INDEX, 1);
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::ComputerRoll);
}

TEST(TurnCycle, WithTwoSidesTheFirstToFinishEndsTheMatch) {
  // Token 3 needs exactly 3 to go from 68 to 71, the finishing index, where the side's other
  // tokens already stand.
  core::Match m = Make({.sides = 2, .locals = {{71, 71, 71, 68}}, .pending = {3}});
  core::Events ev = coretest::WithLogs();
  core::MoveStart(m, ev, 0, 3, 3);
  core::UseDiceValue(m, ev, 0, 3);
  EXPECT_EQ(core::MoveArrive(m, ev), core::Next::TurnStep);
  EXPECT_TRUE(m.sides[0].isWin);
  ev.clear();
  core::TurnManager(m, ev);
  EXPECT_TRUE(m.gameOver);
  EXPECT_EQ(m.TURN_INDEX, 0) << "a decided match does not pass the turn";
  EXPECT_EQ(Logs(ev), (Strings{"GAME _ OUVER find winner player", "TURN CHEANG"}));
  ev.clear();
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::MatchOver);
  EXPECT_EQ(coretest::Text(m.winnerPlayerIndex), "[0]");
  core::EndMatch(m, ev);
  // In the End event the number of sides comes first, then the finishing order: 2 sides, 0 ahead
  // of 1, and -1 in the places no side fills.
  EXPECT_EQ(Happened(ev), (Strings{"Listed side 0 0 0 0 0", "End side 2 0 1 -1 -1"}));
  EXPECT_EQ(Logs(ev), (Strings{"PLAYER WIN", "GAME _ OUVER"}));
}

TEST(TurnCycle, ASideThatFinishesWithDoublesDoesNotRollAgain) {
  core::Match m = Make({.locals = {{71, 71, 71, 70}}, .pending = {1}, .doubles = 1, .repeat = true});
  core::Events ev = coretest::WithLogs();
  core::MoveStart(m, ev, 0, 3, 1);
  core::UseDiceValue(m, ev, 0, 1);
  ASSERT_EQ(core::MoveArrive(m, ev), core::Next::TurnStep);
  core::TurnManager(m, ev);
  EXPECT_EQ(m.TURN_INDEX, 0);
  ev.clear();
  // Doubles kept the turn on side 0, but with all its tokens finished it gets TurnStep instead of
  // a roll, so TurnManager has to run again to reach side 1.
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::TurnStep);
  EXPECT_EQ(Logs(ev), (Strings{"PLAYER WIN", "WIN_TURN_CALL"}));
  core::TurnManager(m, ev);
  EXPECT_EQ(m.TURN_INDEX, 1);
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::PersonRoll);
}

TEST(TurnCycle, ARollKeepsBothValuesAndDoublesCountTowardsTheThird) {
  core::Match m = Make({.locals = {{10, 71, 71, 71}}});
  core::Events ev = coretest::WithLogs();
  core::GenareteDiceValue(m, ev, 4, 4);
  EXPECT_EQ(coretest::Text(m.diceStoreInList), "[4,4]");
  EXPECT_EQ(Happened(ev), Strings{"Roll side 0 4 4 0 0"});
  ev.clear();
  m.last_wall_broken_token_pos = 3;
  EXPECT_EQ(core::FinishRoll(m, ev), core::Next::PlayValues);
  EXPECT_TRUE(m.isTurnRepet);
  EXPECT_EQ(m.turnCounter, 1);
  EXPECT_EQ(m.last_wall_broken_token_pos, -1);
  EXPECT_EQ(Logs(ev), Strings{"TURN AGAIN"});
}

TEST(TurnCycle, DoublesThatLeaveNoMoveStillGiveTheSameSideAnotherRoll) {
  core::Match m = Make({.locals = {{70, 71, 71, 71}}});
  core::Events ev;
  core::GenareteDiceValue(m, ev, 4, 4);
  ASSERT_EQ(core::FinishRoll(m, ev), core::Next::PlayValues);
  // The token on 70 can only use a 1, so neither 4 fits; the repeat set by FinishRoll still holds
  // the turn on side 0.
  EXPECT_EQ(core::PerfomeDiceOnToken(m, ev).kind, core::Play::TurnPasses);
  core::TurnManager(m, ev);
  EXPECT_EQ(m.TURN_INDEX, 0);
  EXPECT_EQ(core::WinnerDisaid(m, ev), core::Next::PersonRoll);
}

struct PenaltyCase {
  const char* name;
  std::array<int, 4> locals;
  const char* happened;  // the penalty's events, joined by "; "
  const char* after;     // the side's local indices afterwards
  const char* walls;     // wallPositionList afterwards
};
void PrintTo(const PenaltyCase& c, std::ostream* os) { *os << c.name; }

class ThirdDoubles : public testing::TestWithParam<PenaltyCase> {};

TEST_P(ThirdDoubles, SendTheMostAdvancedUnfinishedTokenHomeAndPassTheTurn) {
  const PenaltyCase& c = GetParam();
  // Two doubles are already counted, so the 2,2 below makes three.
  core::Match m = Make({.locals = {c.locals}, .doubles = 2, .repeat = true});
  core::Events ev = coretest::WithLogs();
  core::GenareteDiceValue(m, ev, 2, 2);
  ev.clear();
  ASSERT_EQ(core::FinishRoll(m, ev), core::Next::TurnStep);  // the third roll is not played
  std::string happened;
  for (const std::string& e : Happened(ev)) happened += (happened.empty() ? "" : "; ") + e;
  EXPECT_EQ(happened, c.happened);
  std::string after;
  for (int t = 0; t < 4; ++t) {
    if (t) after += ' ';
    after += std::to_string(m.Tok(0, t).tokenLocalIndex);
  }
  EXPECT_EQ(after, c.after);
  EXPECT_EQ(coretest::Text(m.wallPositionList), c.walls);
  EXPECT_EQ(core::CheckMatch(m), "");
  core::TurnManager(m, ev);
  // The position began with repeat set, so the penalty must cancel it for the turn to reach side
  // 1.
  EXPECT_EQ(m.TURN_INDEX, 1);
  EXPECT_TRUE(m.diceStoreInList.empty());
}

// Penalty events give the side, the token and the index it was sent from. In the first row 71 is
// finished and skipped, so token 1 on 66 goes to -1. Two tokens sharing index 30 form a wall,
// whose removal is reported before the penalty. With all four in the nest, token 0 is named with
// -1 and nothing moves, though the turn still passes.
const PenaltyCase kPenalties[] = {
    {"EvenFromTheHomeLane", {71, 66, 30, 20}, "Penalty side 0 1 66 0 0", "71 -1 30 20", "[]"},
    {"TiesKeepTheLowerToken", {5, 30, 30, 12}, "WallRemoved side 0 30 1 2 0; Penalty side 0 1 30 0 0", "5 -1 30 12",
     "[]"},
    {"AWallTokenDissolvesItsWallFirst", {71, 71, 30, 30}, "WallRemoved side 0 30 2 3 0; Penalty side 0 2 30 0 0",
     "71 71 -1 30", "[]"},
    {"WithNoTokenOnTheBoardNothingChanges", {-1, -1, -1, -1}, "Penalty side 0 0 -1 0 0", "-1 -1 -1 -1", "[]"},
};
INSTANTIATE_TEST_SUITE_P(KnownPositions, ThirdDoubles, testing::ValuesIn(kPenalties),
                         [](const testing::TestParamInfo<PenaltyCase>& info) { return std::string(info.param.name); });

TEST(TurnCycle, TheMostAdvancedTokenIsTheHighestUnfinishedOne) {
  const auto higher = [](std::array<int, 4> locals) { return core::GetHigherToken(Make({.locals = {locals}})); };
  EXPECT_EQ(higher({10, 70, 71, 20}), 1);
  EXPECT_EQ(higher({71, 5, 9, 9}), 2);   // a tie keeps the lower id
  EXPECT_EQ(higher({-1, -1, -1, -1}), 0);
  EXPECT_EQ(higher({71, -1, -1, 71}), 1);  // none on the board: a token in the nest
  EXPECT_EQ(higher({71, 71, 71, 70}), 3);
}

TEST(TurnCycle, TheFinishingOrderEndsWithTheSideLeft) {
  core::Match m = Make({.locals = {kNest, {71, 71, 71, 71}, kNest, {71, 71, 71, 71}}, .turn = 2});
  // Listed in the order they finished: side 3 before side 1.
  m.winnerPlayerIndex.clear();
  m.winnerPlayerIndex.PushBack(3);
  m.winnerPlayerIndex.PushBack(1);
  // Index and path value are set together, as the token is placed by hand and no move keeps them
  // in step.
  m.Tok(2, 0) = {71, static_cast<int8_t>(m.Path(2)[71])};
  m.Tok(2, 1) = m.Tok(2, 2) = m.Tok(2, 3) = m.Tok(2, 0);
  // Set by hand, since no move is played here to raise it.
  m.sides[2].isWin = true;
  core::Events ev;
  // Three of four sides are now finished, so only side 0 is left and the match is decided.
  ASSERT_EQ(core::WinnerDisaid(m, ev), core::Next::MatchOver);
  core::EndMatch(m, ev);
  // Side 2 joins behind 3 and 1, and side 0, which never finished, takes the last place.
  EXPECT_EQ(Happened(ev), (Strings{"Listed side 2 0 0 0 0", "End side 4 3 1 2 0"}));
}

}  // namespace
