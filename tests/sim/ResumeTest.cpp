// Resuming, played as the simulator plays: a seeded match interrupted at several points (a turn's
// start, just after a roll, in the middle of a move, near the end) and resumed from the main menu
// of a new app, with the same person sitting down again, tells exactly the story of the same match
// played through. The new app's own seed differs, so its dice can only come from the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "rules/GamePlayManager.h"
#include "support/TempFolder.h"

namespace {

// The trace without its "match" lines (a resumed match opens with one of its own).
std::string Story(const std::string& trace) {
  std::string out;
  for (size_t at = 0; at < trace.size();) {
    const size_t end = trace.find('\n', at);
    const std::string line = trace.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    if (line.rfind("{\"ev\":\"match\"", 0) != 0) out += line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// Up to and with the last turn line: the save was made as that turn began.
std::string UpToLastTurn(const std::string& story) {
  const size_t at = story.rfind("{\"ev\":\"turn\"");
  return at == std::string::npos ? std::string() : story.substr(0, story.find('\n', at) + 1);
}

int Turns(const std::string& story) {
  int n = 0;
  for (size_t at = story.find("{\"ev\":\"turn\""); at != std::string::npos; at = story.find("{\"ev\":\"turn\"", at + 1)) ++n;
  return n;
}

struct Point {
  const char* what;
  double turnShare;  // which turn, as a share of the match's turns
  int eventsAfter;   // traced events of that turn before the window closes
};

TEST(Resume, AnInterruptedMatchResumedInANewAppPlaysExactlyAsPlayedThrough) {
  const Point points[] = {{"at the first turn's start", 0, 0},
                          {"just after a roll", 0.3, 1},
                          {"in the middle of a turn", 0.6, 2},
                          {"near the end", 0.97, 1}};
  struct Config {
    int sides;
    PlayerModeSelection mode;
    uint64_t seed;
    std::vector<SeatPlayer> levels;  // empty: the mode decides, the computer at Normal
  };
  using enum SeatPlayer;
  for (const Config& c : {Config{4, PlayerModeSelection::cpu, 11, {}}, Config{3, PlayerModeSelection::local, 12, {}},
                          Config{2, PlayerModeSelection::cpu, 13, {}},
                          // Easy and Hard draw from the match's own generator, which the save carries.
                          Config{4, PlayerModeSelection::cpu, 14, {person, easy, hard, normal}},
                          Config{2, PlayerModeSelection::cpu, 15, {person, hard}}}) {
    std::string whole;
    {
      TempFolder folder("resume");
      Simulator sim(c.seed, true, nullptr, folder / "settings");
      sim.SetLevels(c.levels);
      sim.TraceInto(&whole);
      MatchOutcome out;
      ASSERT_TRUE(sim.PlayMatch(c.sides, c.mode, out, c.seed)) << sim.error();
    }
    const std::string story = Story(whole);
    const int turns = Turns(story);
    ASSERT_GT(turns, 20);

    for (const Point& p : points) {
      SCOPED_TRACE(std::to_string(c.sides) + " sides " + ModeName(c.mode) + (c.levels.empty() ? "" : " with levels") +
                   ", interrupted " + p.what);
      TempFolder folder("resume");
      const int stopTurn = 1 + static_cast<int>(p.turnShare * (turns - 1));
      std::string first, second;
      core::Random personAtTurn;
      {
        Simulator a(c.seed, true, nullptr, folder / "settings");
        a.SetLevels(c.levels);
        a.TraceInto(&first);
        // The person's draws as each turn begins: where the same person sits down again.
        int turnsSeen = 0, sinceTurn = 0;
        GamePlayManager::instance->eventSink = [&](const core::Event& e) {
          a.recorder().Consume(e);
          if (e.code == core::EventCode::Turn) {
            ++turnsSeen;
            sinceTurn = 0;
            personAtTurn = a.person().State();
          } else if (e.code == core::EventCode::Roll || e.code == core::EventCode::Move ||
                     e.code == core::EventCode::Exit || e.code == core::EventCode::Capture) {
            ++sinceTurn;
          }
        };
        a.interrupt = [&] { return turnsSeen >= stopTurn && sinceTurn >= p.eventsAfter; };
        MatchOutcome out;
        ASSERT_TRUE(a.PlayMatch(c.sides, c.mode, out, c.seed)) << a.error();
        ASSERT_TRUE(a.interrupted());
      }  // the app goes, as when its window is closed
      {
        Simulator b(c.seed * 1000 + 7, true, nullptr, folder / "settings");
        b.person().SetState(personAtTurn);
        b.SetLevels(c.levels);  // the trace's "match" line; the sides' levels come from the save
        b.TraceInto(&second);
        MatchOutcome out;
        ASSERT_TRUE(b.ResumeMatch(out)) << b.error();
        EXPECT_FALSE(b.interrupted());
        EXPECT_EQ(static_cast<int>(out.order.size()), c.sides);
      }
      const std::string resumed = Story(second);
      ASSERT_EQ(resumed.rfind("{\"ev\":\"roll\"", 0), 0u) << "the resumed match goes on with the roll of its turn";
      EXPECT_EQ(UpToLastTurn(Story(first)) + resumed, story);
      EXPECT_GE(Turns(UpToLastTurn(Story(first))), stopTurn);  // a finished side's turn passes at once
    }
  }
}

TEST(Resume, AFinishedMatchLeavesNothingToResume) {
  TempFolder folder("resume");
  {
    Simulator sim(5, false, nullptr, folder / "settings");
    MatchOutcome out;
    ASSERT_TRUE(sim.PlayMatch(2, PlayerModeSelection::cpu, out, 5)) << sim.error();
  }
  Simulator again(6, false, nullptr, folder / "settings");
  MatchOutcome out;
  EXPECT_FALSE(again.ResumeMatch(out));
  EXPECT_EQ(again.error(), "no match to resume");
}

}  // namespace
