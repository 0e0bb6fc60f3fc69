// The simulator: its regression anchor (a digest of the traces of fixed seeded matches), the same
// output for the same seed, the trace's event forms, the consistency check catching broken states,
// a stuck match reported as such, and the dice statistics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/MatchCheck.h"
#include "app/sim/Simulator.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Scene.h"
#include "setup/BoardSetUP.h"
#include "shell/UiManager.h"

namespace {

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

struct SimRun {
  std::string out, err, trace;
  int status = 0;
};

SimRun Simulate(int matches, int sides, PlayerModeSelection mode, uint64_t seed, bool check = true,
                SimEngine engine = SimEngine::core, int jobs = 1, std::vector<SeatPlayer> levels = {}) {
  std::ostringstream out, err, trace;
  SimOptions o;
  o.levels = std::move(levels);
  o.engine = engine;
  o.jobs = jobs;
  o.matches = matches;
  o.sides = sides;
  o.mode = mode;
  o.seed = seed;
  o.check = check;
  o.trace = &trace;
  SimRun r;
  r.status = RunSimulation(o, out, err);
  r.out = out.str();
  r.err = err.str();
  r.trace = trace.str();
  return r;
}

// Every rule of the game shows in these traces: moves, captures, walls, bonuses, penalties and the
// finishing order. A change of this value must be explained where it is changed.
//
// Changed from 0xd62b485fcebb49f6: the simulated person's tap on an offered token went to the centre
// of the token node, and when a token on the next square was drawn over that point the tap moved
// that token instead of the one chosen (or nothing, and the person drew again). The scene engine
// now taps a point of the chosen token that lies on top; matches without such a tap are unchanged.
//
// Changed from 0x0e201fcd7a0560b2: every match of a run is seeded from the run's seed and its number
// (the dice and the person both), so that matches can be played on several threads with the same
// output. The first match of a run keeps the run's seed and its trace; the later ones change.
TEST(RegressionAnchor, SeededMatchesOfEverySizeAndModeKeepTheirDigest) {
  std::string all;
  for (int sides : {2, 3, 4})
    for (PlayerModeSelection mode : {PlayerModeSelection::cpu, PlayerModeSelection::local}) {
      const uint64_t seed = 20261223 + static_cast<uint64_t>(sides);
      const SimRun r = Simulate(3, sides, mode, seed);
      ASSERT_EQ(r.status, 0) << r.err;
      const SimRun scene = Simulate(3, sides, mode, seed, true, SimEngine::scene);
      ASSERT_EQ(scene.status, 0) << scene.err;
      EXPECT_EQ(scene.trace, r.trace) << sides << " sides, " << ModeName(mode);
      all += r.trace;
    }
  EXPECT_EQ(Fnv1a(all), 0xf81b394be5c7921eull) << "trace digest changed: 0x" << std::hex << Fnv1a(all);
}

// The rules write the same log lines in the same order on both engines.
struct LogLines : tav::LogSink {
  std::vector<std::string> lines;
  void Write(tav::LogLevel, std::string_view text) override { lines.emplace_back(text); }
};

TEST(Engines, TheRulesWriteTheSameLogLinesOnBoth) {
  for (const auto& [sides, mode] : {std::pair{4, PlayerModeSelection::cpu}, std::pair{3, PlayerModeSelection::local}}) {
    Simulator scene(5);
    LogLines sceneLog;
    scene.game().platform->log.SetSink(&sceneLog);
    CoreSimulator core(5);
    std::vector<std::string> coreLog;
    core.KeepLogLines(&coreLog);
    for (int k = 1; k <= 3; ++k) {
      MatchOutcome a, b;
      ASSERT_TRUE(scene.PlayMatch(sides, mode, a, MatchSeed(5, k))) << scene.error();
      ASSERT_TRUE(core.PlayMatch(sides, mode, b, MatchSeed(5, k))) << core.error();
    }
    scene.game().platform->log.SetSink(nullptr);
    // The rules' lines among the app's (consent, winner board...): those that begin as one of theirs.
    std::vector<std::string> rules;
    for (const std::string& line : sceneLog.lines)
      for (int c = static_cast<int>(core::kFirstLog); c < static_cast<int>(core::EventCode::Count); ++c)
        if (line.rfind(core::LogPrefix(static_cast<core::EventCode>(c)), 0) == 0) {
          rules.push_back(line);
          break;
        }
    EXPECT_GT(coreLog.size(), 300u);
    for (size_t i = 0; i < std::min(rules.size(), coreLog.size()); ++i) ASSERT_EQ(rules[i], coreLog[i]) << "line " << i;
    EXPECT_EQ(rules.size(), coreLog.size()) << sides << " sides";
  }
}

// A run spread over threads prints and traces what it does on one.
TEST(Simulate, AnyNumberOfJobsGivesTheOutputOfOne) {
  const SimRun one = Simulate(90, 4, PlayerModeSelection::cpu, 12, false, SimEngine::core, 1);
  ASSERT_EQ(one.status, 0) << one.err;
  for (int jobs : {2, 5}) {
    const SimRun many = Simulate(90, 4, PlayerModeSelection::cpu, 12, false, SimEngine::core, jobs);
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, one.out) << jobs << " jobs";
    EXPECT_TRUE(many.trace == one.trace) << jobs << " jobs";
  }
  // The scene engine plays on one thread whatever it is asked.
  const SimRun scene = Simulate(20, 4, PlayerModeSelection::cpu, 12, false, SimEngine::scene, 4);
  ASSERT_EQ(scene.status, 0) << scene.err;
  EXPECT_EQ(scene.out.substr(0, scene.out.find("summary")), one.out.substr(0, one.out.find("match 21")));
}

// Matches of each configuration in the engines' equality test. Under the sanitizers a scene match
// costs some fifty times as much (and checks the whole match after every step), and 200 of each made
// this one test most of CI's sanitizer pass: there it plays fewer, the normal builds all of them.
#if defined(__SANITIZE_ADDRESS__)
#define TAV_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAV_TEST_SANITIZED 1
#endif
#endif
#ifdef TAV_TEST_SANITIZED
constexpr int kEqualityMatches = 40;
#else
constexpr int kEqualityMatches = 200;
#endif

// The core engine plays the scene's matches: the same output and the same trace, byte for byte.
TEST(Engines, TheCoreAndTheSceneTellTheSameStoryOfEveryMatch) {
  for (int sides : {2, 3, 4})
    for (PlayerModeSelection mode : {PlayerModeSelection::cpu, PlayerModeSelection::local}) {
      const uint64_t seed = 31 + static_cast<uint64_t>(sides);
      const SimRun core = Simulate(kEqualityMatches, sides, mode, seed, false);
      const SimRun scene = Simulate(kEqualityMatches, sides, mode, seed, false, SimEngine::scene);
      ASSERT_EQ(core.status, 0) << core.err;
      ASSERT_EQ(scene.status, 0) << scene.err;
      EXPECT_EQ(core.out, scene.out) << sides << " sides, " << ModeName(mode);
      EXPECT_TRUE(core.trace == scene.trace) << sides << " sides, " << ModeName(mode);
    }
}

TEST(Levels, ALevelForEachSeatInPlay) {
  using P = SeatPlayer;
  struct Case {
    const char* text;
    int sides;
    std::vector<SeatPlayer> levels;  // empty: refused
  };
  const Case cases[] = {
      {"hard,normal,normal,normal", 4, {P::hard, P::normal, P::normal, P::normal}},
      {"person,easy,hard", 3, {P::person, P::easy, P::hard}},
      {"easy,hard", 2, {P::easy, P::hard}},
      {"hard,normal", 4, {}},
      {"hard,normal,normal,normal", 2, {}},
      {"hard,normal,", 2, {}},
      {"Hard,normal", 2, {}},
      {"", 2, {}},
      {"hard normal", 2, {}},
  };
  for (const Case& c : cases) {
    std::vector<SeatPlayer> got;
    std::string why;
    const bool ok = ParseLevels(c.text, c.sides, got, why);
    EXPECT_EQ(ok, !c.levels.empty()) << c.text << ": " << why;
    EXPECT_EQ(got, c.levels) << c.text;
    EXPECT_EQ(why.empty(), ok) << c.text;
  }
}

// The person on seat 0 and Normal on the others is the match against the computer as it always was:
// the same results and trace, with the levels named.
TEST(Levels, PersonAndNormalSeatsPlayAsWithoutLevels) {
  using P = SeatPlayer;
  const SimRun plain = Simulate(30, 4, PlayerModeSelection::cpu, 8, false);
  const SimRun named =
      Simulate(30, 4, PlayerModeSelection::cpu, 8, false, SimEngine::core, 1, {P::person, P::normal, P::normal, P::normal});
  ASSERT_EQ(named.status, 0) << named.err;
  const std::string levelLines =
      "  levels:             seat 0: person seat 1: normal seat 2: normal seat 3: normal\n"
      "  win share by seat: ";
  std::string out = named.out;
  const size_t at = out.find(levelLines);
  ASSERT_NE(at, std::string::npos) << out;
  out.erase(at, out.find('\n', at + levelLines.size()) + 1 - at);
  EXPECT_EQ(out, plain.out);
  std::string trace = named.trace;
  const std::string field = ",\"levels\":[\"person\",\"normal\",\"normal\",\"normal\"]";
  int fields = 0;
  for (size_t p = trace.find(field); p != std::string::npos; p = trace.find(field, p)) {
    trace.erase(p, field.size());
    ++fields;
  }
  EXPECT_EQ(fields, 30);
  EXPECT_TRUE(trace == plain.trace);
}

TEST(Levels, ARunAtEveryLevelIsTheSameOnAnyNumberOfJobs) {
  using P = SeatPlayer;
  const std::vector<SeatPlayer> levels = {P::hard, P::easy, P::person, P::normal};
  const SimRun one = Simulate(6, 4, PlayerModeSelection::local, 21, true, SimEngine::core, 1, levels);
  ASSERT_EQ(one.status, 0) << one.err;
  const SimRun three = Simulate(6, 4, PlayerModeSelection::local, 21, true, SimEngine::core, 3, levels);
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.out, one.out);
  EXPECT_TRUE(three.trace == one.trace);
  EXPECT_NE(one.out.find("win share by seat:  seat 0: "), std::string::npos) << one.out;
}

// The scene plays every level too, a person's seat by the computer included, and tells the same
// story as the core: the levels' draws come from each match's own generator, seeded alike by both.
TEST(Engines, TheCoreAndTheSceneTellTheSameStoryAtEveryLevel) {
  using P = SeatPlayer;
  struct Case {
    int sides;
    PlayerModeSelection mode;
    std::vector<SeatPlayer> levels;
    int matches;
  };
#ifdef TAV_TEST_SANITIZED
  constexpr int kScale = 1;
#else
  constexpr int kScale = 2;
#endif
  const Case cases[] = {
      {2, PlayerModeSelection::cpu, {P::person, P::hard}, 2 * kScale},
      {2, PlayerModeSelection::local, {P::easy, P::easy}, 10 * kScale},
      {3, PlayerModeSelection::local, {P::hard, P::person, P::easy}, kScale},
      {4, PlayerModeSelection::cpu, {P::easy, P::hard, P::person, P::normal}, kScale},
  };
  for (const Case& c : cases) {
    const uint64_t seed = 40 + static_cast<uint64_t>(c.sides);
    const SimRun core = Simulate(c.matches, c.sides, c.mode, seed, true, SimEngine::core, 1, c.levels);
    const SimRun scene = Simulate(c.matches, c.sides, c.mode, seed, true, SimEngine::scene, 1, c.levels);
    ASSERT_EQ(core.status, 0) << core.err;
    ASSERT_EQ(scene.status, 0) << scene.err;
    EXPECT_EQ(core.out, scene.out) << c.sides << " sides, " << ModeName(c.mode);
    EXPECT_TRUE(core.trace == scene.trace) << c.sides << " sides, " << ModeName(c.mode);
    EXPECT_NE(scene.trace.find(",\"levels\":[\"" + std::string(SeatPlayerName(c.levels[0])) + "\""), std::string::npos);
  }
}

TEST(Simulate, TheSameSeedGivesTheSameOutputAndAnotherSeedAnother) {
  const SimRun a = Simulate(4, 4, PlayerModeSelection::local, 77);
  const SimRun b = Simulate(4, 4, PlayerModeSelection::local, 77);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.trace, b.trace);
  const SimRun c = Simulate(4, 4, PlayerModeSelection::local, 78);
  EXPECT_NE(a.trace, c.trace);
  // The trace costs nothing to the match: without it the printed results are the same.
  const SimRun quiet = [] {
    std::ostringstream out, err;
    SimOptions o;
    o.matches = 4;
    o.sides = 4;
    o.mode = PlayerModeSelection::local;
    o.seed = 77;
    SimRun r;
    r.status = RunSimulation(o, out, err);
    r.out = out.str();
    return r;
  }();
  EXPECT_EQ(quiet.out, a.out);
}

TEST(Simulate, TheTraceHoldsOneEventPerLineInTheOrderTheyHappen) {
  const SimRun r = Simulate(2, 2, PlayerModeSelection::cpu, 5);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.trace);
  std::string line, previous;
  int matchLines = 0, endLines = 0, rolls = 0;
  bool rolledSinceTurn = true;
  while (std::getline(lines, line)) {
    ASSERT_EQ(line.front(), '{');
    ASSERT_EQ(line.back(), '}');
    if (line.rfind("{\"ev\":\"match\"", 0) == 0) {
      ++matchLines;
      rolledSinceTurn = true;  // the last turn of a match may end it without a roll
      EXPECT_EQ(line, "{\"ev\":\"match\",\"match\":" + std::to_string(matchLines) + ",\"sides\":2,\"mode\":\"cpu\"}");
      if (matchLines == 1) {
        EXPECT_TRUE(previous.empty());
      }
    } else if (line.rfind("{\"ev\":\"turn\",\"side\":", 0) == 0) {
      EXPECT_TRUE(rolledSinceTurn) << "a turn begins with a roll before the next turn: " << line;
      rolledSinceTurn = false;
    } else if (line.rfind("{\"ev\":\"roll\",\"side\":", 0) == 0) {
      rolledSinceTurn = true;
      ++rolls;
      EXPECT_NE(line.find(",\"dice\":["), std::string::npos);
    } else if (line.rfind("{\"ev\":\"end\",\"order\":[", 0) == 0) {
      ++endLines;
      EXPECT_TRUE(line == "{\"ev\":\"end\",\"order\":[0,1]}" || line == "{\"ev\":\"end\",\"order\":[1,0]}") << line;
    } else {
      const bool known = line.rfind("{\"ev\":\"exit\",\"side\":", 0) == 0 ||
                         line.rfind("{\"ev\":\"move\",\"side\":", 0) == 0 ||
                         line.rfind("{\"ev\":\"capture\",\"side\":", 0) == 0 ||
                         line.rfind("{\"ev\":\"penalty\",\"side\":", 0) == 0 ||
                         line.rfind("{\"ev\":\"finish\",\"side\":", 0) == 0;
      EXPECT_TRUE(known) << line;
    }
    previous = line;
  }
  EXPECT_EQ(matchLines, 2);
  EXPECT_EQ(endLines, 2);
  EXPECT_GT(rolls, 20);
  EXPECT_EQ(previous.rfind("{\"ev\":\"end\"", 0), 0u) << "a match's last event is its end";
}

TEST(Simulate, PrintsEachFinishingOrderAndTheSummary) {
  const SimRun r = Simulate(2, 3, PlayerModeSelection::local, 3);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("match 1: 1. ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nmatch 2: 1. "), std::string::npos);
  for (const char* name : {"Player 1 (0)", "Player 2 (1)", "Player 3 (2)"})
    EXPECT_NE(r.out.find(name), std::string::npos) << name;
  for (const char* part : {"matches:            2 (3 sides, local, seed 3)", "rolls per match:", "moves per match:",
                           "captures:", "walls formed:", "wins by seat:", "die faces rolled:",
                           "chi-square against a fair die:", "5 degrees of freedom, p = "})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

TEST(DiceStatistics, ChiSquareOfAFairDieAndItsTail) {
  EXPECT_DOUBLE_EQ(ChiSquareFair({10, 10, 10, 10, 10, 10}), 0.0);
  EXPECT_DOUBLE_EQ(ChiSquareFair({20, 10, 10, 10, 10, 0}), 20.0);  // (10² + 10²) / 10
  EXPECT_DOUBLE_EQ(ChiSquareTail5(0), 1.0);
  // Table values of the distribution with 5 degrees of freedom.
  EXPECT_NEAR(ChiSquareTail5(11.0705), 0.05, 1e-5);
  EXPECT_NEAR(ChiSquareTail5(15.0863), 0.01, 1e-5);
  EXPECT_NEAR(ChiSquareTail5(4.35146), 0.5, 1e-5);
  EXPECT_NEAR(ChiSquareTail5(1.14548), 0.95, 1e-5);
}

// A laid-out match for the check to look at.
struct Board {
  Simulator sim{1};
  GamePlayManager* gm = GamePlayManager::instance;
  Board() {
    UiManager::instance->myMode = PlayerModeSelection::local;
    BoardSetUP::playerSize = 4;
    BoardSetUP::instance->BoardRotate();
  }
  TokenController* Tok(int i, int t) { return gm->Token(i, t); }
  void Place(int i, int t, int local) {
    TokenController* tc = Tok(i, t);
    tc->tokenLocalIndex = local;
    tc->tokenGlobalIndex = local < 0 ? -1 : gm->Side(i)->myGlobalPath[static_cast<size_t>(local)];
  }
  std::string Check() {
    MatchCheckInput in;
    in.gm = gm;
    return CheckMatch(in);
  }
};

TEST(MatchCheck, AFreshMatchIsConsistentAndEachBrokenRuleIsNamed) {
  {
    Board b;
    EXPECT_EQ(b.Check(), "");
    b.Tok(1, 2)->tokenGlobalIndex = 5;
    EXPECT_EQ(b.Check(), "side 1 token 2 at local -1 has square 5, its path says -1");
  }
  {
    Board b;
    b.Place(0, 0, 10);
    b.Place(0, 1, 10);
    EXPECT_NE(b.Check().find("square 10 has 1 wall(s) of tokens but 0 entries"), std::string::npos) << b.Check();
    b.gm->WallCreation(0, 10);
    EXPECT_EQ(b.Check(), "");
    b.gm->wallPositionList.push_back(10);
    EXPECT_NE(b.Check().find("but 2 entries"), std::string::npos);
  }
  {
    Board b;
    b.Place(0, 0, 10);
    b.Place(0, 1, 10);
    b.Place(0, 2, 10);
    EXPECT_EQ(b.Check(), "square 10 holds 3 tokens of side 0");
  }
  {
    Board b;
    b.Place(0, 0, 20);  // square 20
    b.Place(1, 0, 3);   // square 20 too: seat 1 starts on 17
    EXPECT_EQ(b.Check(), "tokens of 2 sides share square 20, which is not safe");
    b.Place(0, 0, 24);
    b.Place(1, 0, 7);  // square 24 is safe
    EXPECT_EQ(b.Check(), "");
    // A token on its way may pass over another side's token: token 0 moves 18 -> 21, over square 20.
    b.Place(0, 0, 18);
    b.Place(1, 0, 3);
    GamePlayManager::TURN_INDEX = 0;
    b.gm->MoveTokenInDiceOptionData(0, 0, 3);
    b.sim.game().Advance(0.16);  // the second step: on square 20
    ASSERT_EQ(b.Tok(0, 0)->tokenGlobalIndex, 20);
    EXPECT_EQ(b.Check(), "");
  }
  {
    Board b;
    b.gm->diceStoreInList = {3, 7};
    EXPECT_EQ(b.Check(), "pending dice list [3,7] holds 7");
  }
  {
    Board b;
    for (int t = 0; t < 4; ++t) b.Place(2, t, 71);
    EXPECT_EQ(b.Check(), "side 2 has 4 tokens on the goal but isWin is false");
    b.gm->Side(2)->isWin = true;
    EXPECT_EQ(b.Check(), "") << "a side that has just finished is listed by the next turn check";
    for (int t = 0; t < 4; ++t) b.Place(3, t, 71);
    b.gm->Side(3)->isWin = true;
    EXPECT_EQ(b.Check(), "2 finished sides are not in winnerPlayerIndex []");
    b.gm->winnerPlayerIndex = {2, 3};
    EXPECT_EQ(b.Check(), "");
  }
  {
    Board b;
    b.Place(0, 0, 66);  // a home-lane pair, recorded
    b.Place(0, 1, 66);
    b.gm->WallCreation(0, 70);
    EXPECT_EQ(b.Check(), "");
    b.Place(0, 2, 66);  // a third own token, as a forced wall break may bring: left alone
    EXPECT_EQ(b.Check(), "");
  }
}

TEST(Simulate, AMatchNobodyCanPlayIsReportedAsStuck) {
  Simulator sim(4);
  // A pane over the whole screen swallows every tap: the people of a pass-and-play match can
  // never roll.
  tav::Node* pane = sim.game().Scene().Root()->AddChild("Pane");
  auto* canvas = pane->AddComponent<tav::Canvas>();
  canvas->sortOrder = 1000;
  auto* sprite = pane->AddChild("Body")->AddComponent<tav::Sprite>();
  sprite->blocksTaps = true;
  sprite->size = {2000, 2000};
  MatchOutcome out;
  EXPECT_FALSE(sim.PlayMatch(2, PlayerModeSelection::local, out));
  EXPECT_EQ(sim.error().rfind("stuck: side 0 must act, but a tap on \"Dices\" changes nothing", 0), 0u) << sim.error();
  // Taken away, the same app plays on.
  sim.game().Scene().Destroy(pane);
  sim.game().Scene().CollectGarbage();
  EXPECT_TRUE(sim.PlayMatch(2, PlayerModeSelection::local, out)) << sim.error();
  EXPECT_EQ(out.order.size(), 2u);
}

}  // namespace
