// Whole matches on the core's driver: every step consistent, the same match whether log lines are
// kept or not and whether events are recorded or not, and the events of a match telling its story
// (a finishing order with every side once, captures only of tokens out of their nests).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Position.h"
#include "core/Driver.h"

namespace {

struct Dice {
  std::mt19937_64 random;
  int Die() { return static_cast<int>(random() % 6) + 1; }
};
struct Person {
  std::mt19937_64 random;
  int ChooseToken(int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); }
  int ChooseDie() { return static_cast<int>(random() % 2); }
};

struct Played {
  core::Match end;
  std::vector<core::Event> story;  // the events that are not log lines
  int64_t logLines = 0;
  std::string problem;             // the first inconsistency after a step
};

Played Play(int sides, bool cpu, uint64_t seed, bool logs, bool record = true) {
  Played p;
  core::Match m = core::LayOut(sides, cpu);
  core::Events ev;
  ev.logs = logs;
  ev.record = record;
  Dice dice{std::mt19937_64(seed)};
  Person person{std::mt19937_64(seed * 7 + 1)};
  auto sink = [&](const core::Match& now, const core::Events& events) {
    for (const core::Event& e : events) {
      if (core::IsLog(e.code))
        ++p.logLines;
      else
        p.story.push_back(e);
    }
    if (p.problem.empty()) p.problem = core::CheckMatch(now);
    return true;
  };
  EXPECT_EQ(core::PlayMatch(m, ev, dice, person, sink), core::Outcome::Ended);
  p.end = m;
  return p;
}

TEST(Driver, EveryStepOfWholeMatchesIsConsistentAndEndsWithEverySideOrdered) {
  for (int sides : {2, 3, 4})
    for (bool cpu : {true, false})
      for (uint64_t seed = 1; seed <= 40; ++seed) {
        const Played p = Play(sides, cpu, seed, false);
        ASSERT_EQ(p.problem, "") << sides << " sides, seed " << seed;
        ASSERT_FALSE(p.story.empty());
        const core::Event& end = p.story.back();
        ASSERT_EQ(end.code, core::EventCode::End);
        ASSERT_EQ(end.side, sides);
        std::vector<int> order = {end.a, end.b, end.c, end.d};
        order.resize(static_cast<size_t>(sides));
        std::sort(order.begin(), order.end());
        for (int i = 0; i < sides; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
        EXPECT_EQ(p.end.winnerPlayerIndex.size(), sides - 1);
      }
}

TEST(Driver, LogLinesAndRecordingChangeNothingInTheMatch) {
  for (int sides : {2, 4})
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      const Played quiet = Play(sides, true, seed, false);
      const Played loud = Play(sides, true, seed, true);
      const Played blind = Play(sides, true, seed, false, false);
      ASSERT_EQ(loud.end, quiet.end) << "seed " << seed;
      ASSERT_EQ(loud.story, quiet.story) << "seed " << seed;
      ASSERT_EQ(blind.end, quiet.end) << "seed " << seed;
      EXPECT_GT(loud.logLines, 0);
      EXPECT_EQ(quiet.logLines, 0);
      EXPECT_TRUE(blind.story.empty());
    }
}

TEST(Driver, APlayoutCopiesItsStateForThePriceOfAFewCacheLines) {
  static_assert(std::is_trivially_copyable_v<core::Match>);
  EXPECT_LE(sizeof(core::Match), 128u);
}

}  // namespace
