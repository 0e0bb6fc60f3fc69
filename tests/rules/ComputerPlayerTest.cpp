// The computer's choice: each priority test on boards laid out by hand (the running sum of rule K,
// the squares it skips, partners of rule W, the danger test S, ties in A), then whole computer turns
// rolled with forced dice, and whole matches in which only computer sides ever take the choice.
#include <cctype>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "rules/MatchFixture.h"

namespace {

// A two-side match against the computer with the computer (side 1, seat 2) to roll next: the
// person's roll of 1 and 2 with every token in the nest passes the turn. Tokens may be placed
// before the computer's roll, which comes 1 s later.
void ToComputerTurn(Match& m) {
  m.Start(2, PlayerModeSelection::cpu);
  ASSERT_TRUE(m.Roll(1, 2));
  m.game.Advance(1.2);
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 1);
  // The computer's dice are shown for its turn, but a person cannot roll them.
  EXPECT_TRUE(m.Dices(1)->ActiveInHierarchy());
  EXPECT_FALSE(m.DiceTappable(1));
  EXPECT_FALSE(m.game.Tap(m.Dices(1)));
  m.game.log.Clear();
  m.trace.clear();
}

// The computer's roll with forced dice, up to the moment its choice is made and its move begins.
void ComputerRolls(Match& m, int a, int b) {
  m.game.platform->random.Force({a, b});
  m.game.Advance(1.0 + 1.2 + 0.001);
}


// Seat 2 (the computer in a two-side match) starts on square 34: local l is square (34 + l) mod 68.
// Seat 0 (the person) starts on square 0: local l is square l on the circuit.

struct KillCase {
  const char* what;
  int computerLocal;             // computer token 0; the others are home
  std::vector<int32_t> values;   // the entry's values
  std::vector<int> personLocals; // the person's four tokens
  int expected;                  // position in the list, or -1
  const char* logLine;           // a "movebleDice=> " line that must (or, with -1 expected and
                                 // nullptr, must not) appear
};

// A case's description as a test name: "67 + 3 names square 70" reads 67Plus3NamesSquare70.
std::string TestName(const char* what) {
  std::string out;
  bool upper = true;
  for (const char* p = what; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c)) {
      out.push_back(upper ? static_cast<char>(std::toupper(c)) : static_cast<char>(c));
      upper = false;
    } else {
      if (c == '+') out += "Plus";
      if (c == '=') out += "Is";
      upper = c != '\'';
    }
  }
  return out;
}

class RuleK : public ::testing::TestWithParam<KillCase> {};

TEST_P(RuleK, SeesOnlyTheRunningSumAndSkipsSafeSquaresHighSumsAndWalls) {
  const KillCase& c = GetParam();
  Match m;
  m.Start(2, PlayerModeSelection::cpu);
  m.PlaceSide(0, c.personLocals);
  m.PlaceSide(1, {c.computerLocal, 71, 71, 71});
  m.game.log.Clear();
  const int got = m.gm->OpponentTokenKillOrNot(1, {MovebleToken(0, c.values)});
  EXPECT_EQ(got, c.expected) << c.what;
  EXPECT_EQ(m.game.log.Contains("Single Dice Kill"), c.expected != -1) << c.what;
  if (c.logLine)
    EXPECT_TRUE(m.game.log.Contains(c.logLine)) << c.what;
  else
    EXPECT_FALSE(m.game.log.AnyStartsWith("movebleDice=> ")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleK,
    ::testing::Values(
        // Computer token on square 44 (local 10).
        KillCase{"both values together reach square 50", 10, {2, 4}, {50, -1, -1, -1}, 0, "movebleDice=> 4"},
        KillCase{"the second value alone (48) is never tried", 10, {2, 4}, {48, -1, -1, -1}, -1, nullptr},
        KillCase{"the first value reaches square 47", 10, {3, 4}, {47, -1, -1, -1}, 0, "movebleDice=> 3"},
        KillCase{"square 46 is safe", 10, {2, 4}, {46, -1, -1, -1}, -1, "movebleDice=> 2"},
        KillCase{"a wall stands on square 50", 10, {2, 4}, {50, 50, -1, -1}, -1, "movebleDice=> 4"},
        KillCase{"tokens in the nest are no targets", 10, {2, 4}, {-1, -1, -1, -1}, -1, nullptr},
        KillCase{"a bonus of 20 is summed like a die", 5, {20}, {59, -1, -1, -1}, 0, "movebleDice=> 20"},
        // Computer token on square 67 (local 33): the plain sum runs past the end of the circuit.
        KillCase{"67 + 3 names square 70 of the person's home lane", 33, {3}, {66, -1, -1, -1}, 0,
                 "movebleDice=> 3"},
        KillCase{"67 + 3 + 5 = 75 lies above 70", 33, {3, 5}, {71, -1, -1, -1}, -1, "movebleDice=> 5"}),
    [](const auto& info) { return TestName(info.param.what); });

TEST(RuleW, ANewWallWithAnotherMovableTokenOnly) {
  Match m;
  m.Start(2, PlayerModeSelection::cpu);
  m.PlaceSide(0, {-1, -1, -1, -1});
  m.PlaceSide(1, {10, 14, 5, 71});  // squares 44, 48 and 39
  struct Case {
    std::vector<MovebleToken> list;
    int expected;
  };
  const Case cases[] = {
      {{MovebleToken(0, {4}), MovebleToken(1, {1})}, 0},     // 44 + 4 = 48
      {{MovebleToken(0, {1, 3}), MovebleToken(1, {1})}, 0},  // running sum 45, then 48
      {{MovebleToken(0, {4})}, -1},                          // the partner has no entry
      {{MovebleToken(0, {2}), MovebleToken(2, {5})}, 1},     // 39 + 5 = 44, the second entry
      {{MovebleToken(0, {2}), MovebleToken(1, {3})}, -1},
  };
  for (const Case& c : cases) {
    m.game.log.Clear();
    EXPECT_EQ(m.gm->ComputerCreateWall(1, c.list), c.expected);
    EXPECT_EQ(m.game.log.Contains("Wall"), c.expected != -1);
  }
}

TEST(RuleS, FindsNothingUnlessATokenStandsOnAnOpponentsStart) {
  // Token 1 of the computer stands on square 0, the person's start (local 34).
  struct Case {
    int otherLocal;  // token 0, the first entry
    int expected;
    const char* line;
  };
  const Case cases[] = {
      {5, 0, "Not Safe Token=>39"},  // exposed: the first entry is taken, not the one in danger
      {7, 1, nullptr},               // a safe local index
      {62, 0, "Not Safe Token=>28"},
      {64, 1, nullptr},              // the home lane is beyond 62
  };
  for (const Case& c : cases) {
    Match m;
    m.Start(2, PlayerModeSelection::cpu);
    m.PlaceSide(0, {-1, -1, -1, -1});
    m.PlaceSide(1, {c.otherLocal, 34, 71, 71});
    m.game.log.Clear();
    const std::vector<MovebleToken> list{MovebleToken(0, {1}), MovebleToken(1, {1})};
    EXPECT_EQ(m.gm->OppStartLocalPosFind(1, list), 1);
    EXPECT_EQ(m.gm->TokenSafePositon(1, list), c.expected) << "other token at local " << c.otherLocal;
    EXPECT_TRUE(m.game.log.Contains("OppStartLocalPosFind"));
    if (c.line)
      EXPECT_TRUE(m.game.log.Contains(c.line));
    else
      EXPECT_FALSE(m.game.log.AnyStartsWith("Not Safe Token=>"));
  }
  Match m;
  m.Start(2, PlayerModeSelection::cpu);
  m.PlaceSide(0, {-1, -1, -1, -1});
  m.PlaceSide(1, {5, 5, 20, 71});  // a wall on square 39 is no danger either
  const std::vector<MovebleToken> onStart{MovebleToken(0, {1}), MovebleToken(2, {1})};
  EXPECT_EQ(m.gm->TokenSafePositon(1, onStart), -1) << "nothing on an opponent's start";
  m.Place(1, 2, 34);
  EXPECT_EQ(m.gm->TokenSafePositon(1, onStart), 1) << "token 0 stands on its wall";
}

TEST(RuleA, TheFurthestAlongAndTiesKeepTheEarlierEntry) {
  struct Case {
    int l1, l2, l3;
    int expected;
  };
  const Case cases[] = {{20, 20, 10, 0}, {10, 30, 30, 1}, {10, 20, 30, 2}, {30, 20, 10, 0}};
  for (const Case& c : cases) {
    Match m;
    m.Start(2, PlayerModeSelection::cpu);
    m.PlaceSide(1, {71, c.l1, c.l2, c.l3});
    const std::vector<MovebleToken> list{MovebleToken(1, {1}), MovebleToken(2, {1}), MovebleToken(3, {1})};
    EXPECT_EQ(m.gm->GetAdvanceToken(1, list), c.expected) << c.l1 << "," << c.l2 << "," << c.l3;
  }
}

TEST(ComputerChoice, AListPositionIsNotATokenId) {
  Match m;
  ToComputerTurn(m);
  m.PlaceSide(1, {-1, 10, -1, 20});  // tokens 1 and 3 on squares 44 and 54; no five rolled
  m.PlaceSide(0, {55, -1, -1, -1});
  ComputerRolls(m, 1, 3);
  EXPECT_TRUE(m.game.log.Contains("Token Kill = >1"));
  ASSERT_FALSE(m.TraceLines("move").empty());
  EXPECT_EQ(m.TraceLines("move").front(), R"({"ev":"move","side":1,"token":3,"value":1,"from":20,"to":21})") << "entry 1 is token 3";
  EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{3}));
  m.game.Advance(0.3);
  EXPECT_TRUE(m.Traced(R"({"ev":"capture","side":1,"victim":0,"token":0,"square":55})"));
}

TEST(ComputerChoice, TheChoiceIsMadeAgainForTheSecondValue) {
  Match m;
  ToComputerTurn(m);
  m.PlaceSide(1, {10, 30, 71, 71});
  ComputerRolls(m, 2, 4);
  EXPECT_TRUE(m.game.log.Contains("Advance Token=> 1"));
  EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{4})) << "the first value is used";
  EXPECT_FLOAT_EQ(m.gm->Dice(1)->dices[0]->Opacity(), 0.5f) << "and its die dimmed";
  m.game.log.Clear();
  m.game.Advance(2 * 0.15 + 0.15);
  EXPECT_TRUE(m.game.log.Contains("Advance Token=> 1")) << "asked again, with the 4";
  EXPECT_EQ(m.TraceLines("move"), (std::vector<std::string>{R"({"ev":"move","side":1,"token":1,"value":2,"from":30,"to":32})", R"({"ev":"move","side":1,"token":1,"value":4,"from":32,"to":36})"}));
  EXPECT_TRUE(m.gm->diceStoreInList.empty());
}

TEST(ComputerChoice, APriorityBeatsTheMostAdvancedToken) {
  // Token 0 (square 44) can join token 1 (square 48) with its 4; token 1 is further along.
  Match m;
  ToComputerTurn(m);
  m.PlaceSide(1, {10, 14, 71, 71});
  ComputerRolls(m, 4, 1);
  EXPECT_TRUE(m.game.log.Contains("Wall"));
  EXPECT_TRUE(m.game.log.Contains("Token Wall = >0"));
  EXPECT_FALSE(m.game.log.AnyStartsWith("Advance Token=> "));
  ASSERT_FALSE(m.TraceLines("move").empty());
  EXPECT_EQ(m.TraceLines("move").front(), R"({"ev":"move","side":1,"token":0,"value":4,"from":10,"to":14})");
}

// Records which side was to move whenever the computer's rule A spoke.
struct ChoiceSink : tav::LogSink {
  std::vector<int32_t> sides;
  void Write(tav::LogLevel, std::string_view text) override {
    if (text == "Advance Token") sides.push_back(GamePlayManager::TURN_INDEX);
  }
};

TEST(ComputerChoice, OnlyComputerSidesEverTakeIt) {
  for (int sides : {2, 4}) {
    Simulator sim(9, true);
    ChoiceSink sink;
    sim.game().platform->log.SetSink(&sink);
    MatchOutcome out;
    ASSERT_TRUE(sim.PlayMatch(sides, PlayerModeSelection::cpu, out)) << sim.error();
    EXPECT_GT(out.taps, 0) << "the person played side 0";
    ASSERT_FALSE(sink.sides.empty());
    for (int32_t s : sink.sides) ASSERT_NE(s, 0) << "side 0 reached the computer's choice";
    sink.sides.clear();
    ASSERT_TRUE(sim.PlayMatch(sides, PlayerModeSelection::local, out)) << sim.error();
    EXPECT_TRUE(sink.sides.empty()) << "nobody is the computer in pass-and-play";
    sim.game().platform->log.SetSink(nullptr);
  }
}

}  // namespace
