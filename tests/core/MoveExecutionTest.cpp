// Moves on known positions: the start that dissolves a wall or pair, the steps, the arrival with its
// capture and bonus of 20, the goal with its bonus of 10 or the side's finish, walls and home-lane
// pairs formed, and the nest exit's capture on the start square.
#include <gtest/gtest.h>

#include "Position.h"

namespace {

using coretest::Happened;
using coretest::Logs;
using coretest::Make;
using coretest::Text;
using Strings = std::vector<std::string>;
// A side wholly in its nest. Since locals is filled by turn-order index, it also serves as the
// filler that lets a row reach side 1 or 2.
constexpr std::array<int, 4> kNest = {-1, -1, -1, -1};

// Starts the move, takes the value, lets it arrive; the events of all three.
core::Next Move(core::Match& m, core::Events& ev, int token, int value) {
  core::MoveStart(m, ev, m.TURN_INDEX, token, value);
  // The value leaves the list before the arrival, so a bonus earned there joins only what is left:
  // [3,4] becomes [4], then [20,4] after a capture.
  core::UseDiceValue(m, ev, m.TURN_INDEX, value);
  // The state must hold together here too, with the value already spent and the token not yet
  // arrived.
  EXPECT_EQ(core::CheckMatch(m), "") << "in transit";
  const core::Next next = core::MoveArrive(m, ev);
  EXPECT_EQ(core::CheckMatch(m), "") << "arrived";
  return next;
}

TEST(MoveExecution, ALoneOpponentOffTheSafeSquaresIsCapturedAndTheTwentyIsPlayedNext) {
  // Side 2 stands on global 13 (its local 47); side 0 lands there with a 3.
  core::Match m = Make({.locals = {{10, 71, 71, 71}, kNest, {47, -1, -1, -1}}, .pending = {3, 4}});
  core::Events ev = coretest::WithLogs();
  EXPECT_EQ(Move(m, ev, 0, 3), core::Next::PlayValues);
  // Move carries the token, the value and the local squares from and to, while Capture names the
  // captured side, its token and the global square.
  EXPECT_EQ(Happened(ev), (Strings{"Move side 0 0 3 10 13", "ValueUsed side 0 3 0 0 0", "Capture side 0 2 0 13 0"}));
  EXPECT_EQ(Logs(ev), (Strings{"KILL TOKEN", "PLAYER ONE => 0"}));
  EXPECT_EQ(m.Tok(2, 0), (core::Token{-1, -1}));
  // The 3 is spent and the 20 stands ahead of the unused 4.
  EXPECT_EQ(Text(m.diceStoreInList), "[20,4]");
  ev.clear();
  // The other three tokens are home, so token 0 is the only one that can play the 20 and no choice
  // is asked for.
  EXPECT_EQ(Text(core::PerfomeDiceOnToken(m, ev)), "auto 0 by 20") << "the bonus before the die";
}

TEST(MoveExecution, LeavingTheNestWithTwoAndThreeOntoALoneOpponentCapturesItAndSpendsTheDice) {
  // Side 1 stands on global 0, side 0's start square (its local 51).
  core::Match m = Make({.locals = {kNest, {51, -1, -1, -1}}, .pending = {2, 3}});
  core::Events ev = coretest::WithLogs();
  EXPECT_EQ(Text(core::PerfomeDiceOnToken(m, ev)), "exit");
  // The exit makes its own capture and spends its own values, with no MoveStart or MoveArrive. The
  // two dice are reported as a single used value of 5.
  EXPECT_EQ(Happened(ev), (Strings{"Exit side 0 0 0 0 0", "Capture side 0 1 0 0 0", "ValueUsed side 0 5 0 0 0"}));
  EXPECT_EQ(Logs(ev), (Strings{"CheckTokenMoveOutOfNestAndKillOpponentToken", "D[0] + D[1] == 5", "KILL TOKEN",
                               "PLAYER ONE => 0", "diceStoreInList.Remove(5)"}));
  EXPECT_EQ(Text(m.diceStoreInList), "[20]");
  // The 20 from the capture is still pending, so the side plays on.
  EXPECT_EQ(core::NestExitDone(m), core::Next::PlayValues);
}

TEST(MoveExecution, ASecondTokenOutOfTheNestFormsAWallOnTheStartThatKeepsTheOthersIn) {
  core::Match m = Make({.locals = {{0, -1, -1, -1}}, .pending = {5, 1}});
  core::Events ev;
  EXPECT_EQ(Text(core::PerfomeDiceOnToken(m, ev)), "exit");
  // Token 1 is the lowest still in the nest, and it joins token 0 on square 0.
  EXPECT_EQ(Happened(ev), (Strings{"Exit side 0 1 0 0 0", "WallFormed side 0 0 0 1 0", "ValueUsed side 0 5 0 0 0"}));
  EXPECT_EQ(Text(m.wallPositionList), "[0]");
  // The first exit spent the 5, so a fresh one is put in to ask the same question with the wall
  // standing.
  m.diceStoreInList.clear();
  m.diceStoreInList.PushBack(5);
  m.diceStoreInList.PushBack(2);
  ev.clear();
  EXPECT_EQ(Text(core::PerfomeDiceOnToken(m, ev)), "auto 0 by 5") << "no token leaves while the wall stands";
}

TEST(MoveExecution, TheFirstThreeHomeEarnTenTheFourthEndsTheTurnWithValuesLeft) {
  core::Match m = Make({.locals = {{71, 71, 68, 60}}, .pending = {3, 6}});
  core::Events ev = coretest::WithLogs();
  EXPECT_EQ(Move(m, ev, 2, 3), core::Next::PlayValues);
  // 68 + 3 lands exactly on 71, the goal. The 3 is gone before the 10 is added, which leaves
  // [10,6].
  EXPECT_EQ(Happened(ev), (Strings{"Move side 0 2 3 68 71", "ValueUsed side 0 3 0 0 0", "Goal side 0 2 0 0 0"}));
  EXPECT_EQ(Text(m.diceStoreInList), "[10,6]");
  ev.clear();
  EXPECT_EQ(Move(m, ev, 3, 10), core::Next::PlayValues);
  EXPECT_EQ(Text(m.diceStoreInList), "[6]");
  // The bonus took this token from 60 to 70. It is put back to 68 by hand so that a 3 reaches 71,
  // and both indices are set because the global one must match the path.
  m.Tok(0, 3) = {68, static_cast<int8_t>(m.Path(0)[68])};
  m.diceStoreInList.PushBack(2);
  ev.clear();
  EXPECT_EQ(Move(m, ev, 3, 3), core::Next::TurnStep) << "the side has finished";
  // The pending list is [6,2] here, without a 3. The use is still reported, and the list stays as
  // it was.
  EXPECT_EQ(Happened(ev), (Strings{"Move side 0 3 3 68 71", "ValueUsed side 0 3 0 0 0", "Goal side 0 3 0 0 0",
                                   "Finish side 0 0 0 0 0"}));
  EXPECT_EQ(Logs(ev), Strings{"Player 0 is WIN"});
  EXPECT_EQ(Text(m.diceStoreInList), "[6,2]") << "no bonus for the fourth";
}

TEST(MoveExecution, ArrivingBesideAnOwnTokenFormsAWallOnTheCircuitAndAPairInTheHomeLane) {
  core::Match m = Make({.locals = {{10, 13, 64, 66}}, .pending = {3, 2}});
  core::Events ev;
  Move(m, ev, 0, 3);
  Move(m, ev, 2, 2);
  // Moves are reported in local squares, walls and pairs in global ones: side 0's lane starts at
  // local 64, global 68, so local 66 is global 70.
  EXPECT_EQ(Happened(ev), (Strings{"Move side 0 0 3 10 13", "ValueUsed side 0 3 0 0 0", "WallFormed side 0 13 0 1 0",
                                   "Move side 0 2 2 64 66", "ValueUsed side 0 2 0 0 0", "PairFormed side 0 70 2 3 0"}));
  EXPECT_EQ(Text(m.wallPositionList), "[13]");
  EXPECT_EQ(Text(m.NotWallToken), "[70]");
}

TEST(MoveExecution, MovingOffAWallOrPairDissolvesIt) {
  core::Match m = Make({.locals = {{13, 13, 66, 66}}, .pending = {2, 1}});
  core::Events ev;
  // Only the starts are run. The wall and the pair must be gone from their lists as soon as a
  // token leaves, before any arrival.
  core::MoveStart(m, ev, 0, 1, 2);
  core::MoveStart(m, ev, 0, 3, 1);
  EXPECT_EQ(Happened(ev), (Strings{"WallRemoved side 0 13 0 1 0", "Move side 0 1 2 13 15", "PairRemoved side 0 70 2 3 0",
                                   "Move side 0 3 1 66 67"}));
  EXPECT_TRUE(m.wallPositionList.empty());
  EXPECT_TRUE(m.NotWallToken.empty());
}

TEST(MoveExecution, ATokenStepsSquareBySquareAndArrivesOnItsStop) {
  // Seat 1 from local 62 (global 11) into its home lane.
  core::Match m = Make({.locals = {kNest, {62, -1, -1, -1}}, .turn = 1, .pending = {4}});
  core::Events ev;
  core::MoveStart(m, ev, 1, 0, 4);
  std::string squares;
  while (core::MoveStep(m)) squares += std::to_string(m.Tok(1, 0).tokenGlobalIndex) + " ";
  // MoveStep answers true for each square entered, the last included, so a 4 gives four squares.
  // Global 12 is local 63, and the lane follows at 76.
  EXPECT_EQ(squares, "12 76 77 78 ");
  EXPECT_EQ(core::CheckMatch(m), "");
  core::UseDiceValue(m, ev, 1, 4);
  // The 4 was the only value and the arrival earned no bonus, so nothing is left to play.
  EXPECT_EQ(core::MoveArrive(m, ev), core::Next::TurnStep);
  EXPECT_EQ(m.Tok(1, 0), (core::Token{66, 78}));
  EXPECT_EQ(m.transitSide, -1);
  // A caller that does not animate may let it arrive at once.
  core::Match n = Make({.locals = {kNest, {62, -1, -1, -1}}, .turn = 1, .pending = {4}});
  core::MoveStart(n, ev, 1, 0, 4);
  core::UseDiceValue(n, ev, 1, 4);
  core::MoveArrive(n, ev);
  // The whole state is compared, so stepping may leave no trace that a direct arrival would not.
  EXPECT_EQ(n, m);
}

}  // namespace
