// The consistency check names the first broken rule of a match state, and lets a token under way
// pass over and land among others until it arrives.
#include <gtest/gtest.h>

#include <functional>

#include "Position.h"

namespace {

using coretest::Make;

// Breaks a consistent match in one way per table row and compares the whole text CheckMatch
// returns, the empty string meaning consistent. Each row's function changes a match freshly built
// by the parameterized test, so rows cannot affect one another. Two plain tests cover what the
// table does not: a move stopped halfway, and matches before their first turn.
struct Broken {
  const char* name;
  std::function<void(core::Match&)> breakIt;
  const char* says;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Broken's namespace; a
// failure then prints the row's name.
void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

class ConsistencyCheck : public testing::TestWithParam<Broken> {};

TEST_P(ConsistencyCheck, NamesTheBrokenRule) {
  // Side 0 has a wall on square 10, a token at local 66 (square 70) and one in the nest; side 1's
  // token at local 3 stands on 17 + 3 = 20. The rows rely on these squares.
  core::Match m = Make({.locals = {{10, 10, 66, -1}, {3, -1, -1, -1}}, .pending = {4, 2}});
  // Stops here if the start is already inconsistent, since the row's message would then prove
  // nothing.
  ASSERT_EQ(core::CheckMatch(m), "");
  GetParam().breakIt(m);
  EXPECT_EQ(core::CheckMatch(m), GetParam().says);
}

const Broken kBroken[] = {
    {"ASquareAgainstItsPath", [](core::Match& m) { m.Tok(1, 2).tokenGlobalIndex = 5; },
     "side 1 token 2 at local -1 has square 5, its path says -1"},
    {"ALocalIndexOffThePath", [](core::Match& m) { m.Tok(0, 3).tokenLocalIndex = 72; },
     "side 0 token 3 at local index 72"},
    {"AThirdTokenOnACircuitSquare",
     [](core::Match& m) { m.Tok(0, 3) = {10, 10}; },
     "square 10 holds 3 tokens of side 0"},
    {"AWallNotListed", [](core::Match& m) { m.wallPositionList.clear(); },
     "square 10 has 1 wall(s) of tokens but 0 entries in wallPositionList []"},
    {"AWallListedTwice", [](core::Match& m) { m.wallPositionList.PushBack(10); },
     "square 10 has 1 wall(s) of tokens but 2 entries in wallPositionList [10,10]"},
    {"TwoSidesOnASquareThatIsNotSafe", [](core::Match& m) { m.Tok(0, 2) = {20, 20}; },  // side 1's local 3
     "tokens of 2 sides share square 20, which is not safe"},
    {"AHomeLanePairNotListed", [](core::Match& m) { m.Tok(0, 3) = {66, 70}; },
     "home-lane square 70 has 1 pair(s) but 0 entries in NotWallToken []"},
    {"APendingValueNoDieOrBonusShows", [](core::Match& m) { m.diceStoreInList.PushBack(7); },
     "pending dice list [4,2,7] holds 7"},
    {"MoreDiceThanOneRollBrings", [](core::Match& m) { m.diceStoreInList.PushBack(1); },
     "pending dice list [4,2,1] holds 3 dice"},
    {"AFinishedSideNotMarkedAsWon",
     [](core::Match& m) {
       // 71 is the last path index and 91 = 75 + 8 * 2 its square for seat 2, so the path rule
       // holds and only isWin is wrong.
       for (core::Token& t : m.sides[2].tokens) t = {71, 91};
     },
     "side 2 has 4 tokens on the goal but isWin is false"},
    {"ASideListedThatHasNotFinished", [](core::Match& m) { m.winnerPlayerIndex.PushBack(1); },
     "winnerPlayerIndex [1] holds side 1, which has not finished"},
    {"TwoFinishedSidesNotListed",
     [](core::Match& m) {
       for (int i : {2, 3}) {
         // The square is read from each side's own path, and isWin is set below, so the missing
         // winner entries are the only rule left to break.
         for (int t = 0; t < 4; ++t) m.Tok(i, t) = {71, static_cast<int8_t>(m.Path(i)[71])};
         m.sides[i].isWin = true;
       }
     },
     "2 finished sides are not in winnerPlayerIndex []"},
    {"ASeatTakenTwice", [](core::Match& m) { m.sides[3].seat = 1; }, "side 3 has seat 1"},
    {"AListThatRanOutOfRoom",
     [](core::Match& m) {
       // With 4 and 2 already pending, twelve more values ask for fourteen places; the lost room
       // must be reported.
       for (int k = 0; k < 12; ++k) m.diceStoreInList.PushFront(20);
     },
     "a list of the match ran out of room"},
};
// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(States, ConsistencyCheck, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST(ConsistencyCheck, ATokenUnderWayIsExemptFromTheSquareRulesUntilItArrives) {
  // Side 0 passes side 1's token on 20 (not safe) on its way from 18 to 24.
  core::Match m = Make({.locals = {{18, 71, 71, 71}, {3, -1, -1, -1}}, .pending = {6}});
  core::Events ev;
  // Starts token 0 on its six squares; each MoveStep below advances it by one, so two steps bring
  // it from 18 to 20.
  core::MoveStart(m, ev, 0, 0, 6);
  core::MoveStep(m);
  core::MoveStep(m);
  ASSERT_EQ(m.Tok(0, 0).tokenGlobalIndex, 20);
  EXPECT_EQ(core::CheckMatch(m), "");
  // Only the transit fields change; the tokens stay put, so the new message shows that the
  // exemption hangs on these fields.
  m.transitSide = m.transitToken = m.transitStop = -1;  // as if it had stopped there
  EXPECT_EQ(core::CheckMatch(m), "tokens of 2 sides share square 20, which is not safe");
}

TEST(ConsistencyCheck, AFreshMatchAndOneBeforeItsFirstTurnAreConsistent) {
  for (int sides : {2, 3, 4}) {
    EXPECT_EQ(core::CheckMatch(core::LayOut(sides, true)), "");
    EXPECT_EQ(core::CheckMatch(core::LayOut(sides, false)), "");
  }
  core::Match m = core::LayOut(2, false);
  // A die value can only be pending once somebody has a turn, and this match has none yet.
  m.diceStoreInList.PushBack(3);
  EXPECT_EQ(core::CheckMatch(m), "values pending before the first turn");
}

}  // namespace
