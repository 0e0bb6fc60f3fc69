// The computer's levels on the core: the generator against its published sequences, Easy and Hard
// choosing only legal moves and the same move for the same seed, Normal never drawing from the
// match's generator, and Hard taking the clearly better move in positions set up by hand.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/Check.h"
#include "core/Driver.h"
#include "core/Levels.h"

namespace {

using core::ComputerPick;
using core::Level;
using core::Match;
using core::MovableList;

TEST(CoreRandom, GivesThePublishedSequences) {
  // splitmix64 from 0, and xoshiro256** from the state {1, 2, 3, 4}.
  uint64_t x = 0;
  EXPECT_EQ(core::Random::SplitMix(x), 0xe220a8397b1dcdafull);
  EXPECT_EQ(core::Random::SplitMix(x), 0x6e789e6aa1b965f4ull);
  EXPECT_EQ(core::Random::SplitMix(x), 0x06c45d188009454full);
  core::Random r;
  r.s[0] = 1, r.s[1] = 2, r.s[2] = 3, r.s[3] = 4;
  EXPECT_EQ(r.Next(), 11520u);
  EXPECT_EQ(r.Next(), 0u);
  EXPECT_EQ(r.Next(), 1509978240u);
  EXPECT_EQ(r.Next(), 1215971899390074240u);
  core::Random seeded(7);
  std::set<int32_t> faces;
  for (int i = 0; i < 200; ++i) {
    const int32_t f = seeded.Range(1, 7);
    ASSERT_GE(f, 1);
    ASSERT_LE(f, 6);
    faces.insert(f);
  }
  EXPECT_EQ(faces.size(), 6u);
  EXPECT_EQ(seeded.Range(3, 3), 3);
}

struct Dice {
  core::Random random;
  int Die() { return random.Range(1, 7); }
};

// A position where the side to move has a real choice, as the driver met it.
struct Position {
  Match match;
  MovableList list;
};

// Side 0 records every choice it meets and plays Normal's; the others are the computer at Normal.
struct Recorder {
  std::vector<Position>* out;
  ComputerPick Choose(const Match& m, const MovableList& list) {
    out->push_back({m, list});
    core::Events quiet;
    return core::ComputerChoice(m, quiet, m.TURN_INDEX, list);
  }
};

const std::vector<Position>& Positions() {
  static const std::vector<Position> all = [] {
    std::vector<Position> out;
    core::Events events;
    for (int32_t sides : {2, 4}) {
      Match m = core::LayOut(sides, true);
      Dice dice{core::Random(static_cast<uint64_t>(sides))};
      Recorder person{&out};
      core::PlayMatch(m, events, dice, person, core::NoSink{});
    }
    return out;
  }();
  return all;
}

bool Legal(const MovableList& list, const ComputerPick& pick) {
  return pick.entry >= 0 && pick.entry < list.n && list[pick.entry].MovebleDiceList.Holds(pick.value);
}

TEST(Levels, EasyDrawsEveryLegalMoveAlikeFromTheMatchsGenerator) {
  const std::vector<Position>& positions = Positions();
  ASSERT_GT(positions.size(), 50u);
  for (const Position& p : positions) {
    Match a = p.match, b = p.match;
    const ComputerPick pa = core::EasyChoice(a, p.list);
    EXPECT_TRUE(Legal(p.list, pa));
    EXPECT_NE(a.random, p.match.random) << "the draw comes from the match's generator";
    const ComputerPick pb = core::EasyChoice(b, p.list);
    EXPECT_EQ(std::pair(pa.entry, pa.value), std::pair(pb.entry, pb.value));
  }
  // From one position with several moves, each of them about as often as the others.
  const Position* wide = nullptr;
  for (const Position& p : positions)
    if (!wide || core::ListOptions(p.list).n > core::ListOptions(wide->list).n) wide = &p;
  const core::OptionList options = core::ListOptions(wide->list);
  ASSERT_GE(options.n, 3);
  Match m = wide->match;
  std::vector<int> count(static_cast<size_t>(options.n));
  const int draws = 300 * options.n;
  for (int i = 0; i < draws; ++i) {
    const ComputerPick pick = core::EasyChoice(m, wide->list);
    for (int o = 0; o < options.n; ++o)
      if (options[o].entry == pick.entry && options[o].value == pick.value) ++count[static_cast<size_t>(o)];
  }
  for (int c : count) {
    EXPECT_GT(c, 200);
    EXPECT_LT(c, 400);
  }
}

TEST(Levels, HardChoosesALegalMoveAndTheSameForTheSameSeed) {
  const std::vector<Position>& positions = Positions();
  for (size_t i = 0; i < positions.size(); i += 5) {
    const Position& p = positions[i];
    const ComputerPick a = core::HardChoice(p.match, p.list, 99 + i);
    EXPECT_TRUE(Legal(p.list, a)) << "position " << i;
    const ComputerPick b = core::HardChoice(p.match, p.list, 99 + i);
    EXPECT_EQ(std::pair(a.entry, a.value), std::pair(b.entry, b.value)) << "position " << i;
    // At its level Hard takes one draw of the match's generator as its seed; a hint takes the same
    // draw from a copy and leaves the match as it was.
    Match hinted = p.match;
    const ComputerPick hint = core::Hint(hinted, p.list);
    EXPECT_EQ(hinted, p.match);
    Match played = p.match;
    const ComputerPick own = core::HardChoice(played, p.list);
    EXPECT_EQ(std::pair(hint.entry, hint.value), std::pair(own.entry, own.value)) << "position " << i;
    core::Random once = p.match.random;
    once.Next();
    EXPECT_EQ(played.random, once);
  }
}

// Whole matches: every side at a level, the state consistent after every operation, and Normal
// never drawing from the match's generator.
TEST(Levels, MatchesAtEveryLevelPlayThroughAndNormalLeavesTheGeneratorAlone) {
  const std::vector<std::vector<Level>> tables = {
      {Level::Hard, Level::Easy, Level::Normal, Level::Easy},
      {Level::Easy, Level::Hard},
      {Level::Normal, Level::Normal, Level::Normal},
  };
  for (const std::vector<Level>& levels : tables) {
    const int32_t sides = static_cast<int32_t>(levels.size());
    Match m = core::LayOut(sides, true);
    for (int32_t i = 0; i < sides; ++i) {
      m.sides[i].cpu = true;
      m.SetLevel(i, levels[static_cast<size_t>(i)]);
    }
    for (int32_t i = 0; i < sides; ++i) ASSERT_EQ(m.LevelOf(i), levels[static_cast<size_t>(i)]) << "side " << i;
    m.random.Seed(5);
    const core::Random before = m.random;
    core::Events events;
    Dice dice{core::Random(11)};
    Recorder unused{nullptr};
    std::string problem;
    auto check = [&](const Match& now, const core::Events&) {
      problem = core::CheckMatch(now);
      return problem.empty();
    };
    EXPECT_EQ(core::PlayMatch(m, events, dice, unused, check), core::Outcome::Ended) << sides << " sides: " << problem;
    EXPECT_EQ(m.winnerPlayerIndex.size(), sides - 1);
    const bool drawn = m.random != before;
    const bool onlyNormal = sides == 3;
    EXPECT_EQ(drawn, !onlyNormal) << sides << " sides";
  }
}

// A position set up by hand: four sides, side 0 to move with the two dice given, after the roll.
struct HandSet {
  Match m = core::LayOut(4, true);
  HandSet(int32_t one, int32_t two) {
    m.TURN_INDEX = 0;
    m.DICE_ONE = static_cast<int8_t>(one);
    m.DICE_TWO = static_cast<int8_t>(two);
    m.diceStoreInList.PushBack(one);
    m.diceStoreInList.PushBack(two);
    m.SetLevel(0, Level::Hard);
  }
  void Place(int32_t side, int32_t token, int32_t local) {
    core::Token& t = m.Tok(side, token);
    t.tokenLocalIndex = static_cast<int8_t>(local);
    t.tokenGlobalIndex = static_cast<int8_t>(local < 0 ? -1 : m.Path(side)[static_cast<size_t>(local)]);
  }
  // The movable list, as the turn asks for it; the position must offer a real choice.
  MovableList Choice() {
    EXPECT_EQ(core::CheckMatch(m), "");
    core::Events ev;
    const core::PlayResult r = core::PerfomeDiceOnToken(m, ev);
    EXPECT_EQ(r.kind, core::Play::Choice);
    return r.list;
  }
};

TEST(Levels, HardTakesTheClearlyBetterMove) {
  struct Case {
    const char* what;
    int32_t one, two;
    std::vector<std::pair<int32_t, int32_t>> own;  // token, local index (the rest in the nest)
    std::vector<std::pair<int32_t, int32_t>> side1;
    int8_t token, value;       // the move Hard must take
    int8_t normalValue;        // what Normal plays with the same token (it takes the first value)
  };
  const std::vector<Case> cases = {
      // Three tokens home, the last at 46: the 2 captures on 48, and the bonus of 20 and the 3 bring
      // it to the goal; the 3 first ends the turn short of it.
      {"a capture that wins the match", 3, 2, {{0, 71}, {1, 71}, {2, 71}, {3, 46}}, {{0, 31}}, 3, 2, 3},
      // The 6 takes the token on 65 to the goal with a bonus of 10; the 1 only steps it to 66.
      {"a move that reaches the goal", 1, 6, {{0, 65}, {1, 20}}, {}, 0, 6, 1},
  };
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      HandSet s(c.one, c.two);
      for (auto [t, l] : c.own) s.Place(0, t, l);
      for (auto [t, l] : c.side1) s.Place(1, t, l);
      const MovableList list = s.Choice();
      const ComputerPick hard = core::HardChoice(s.m, list, seed);
      EXPECT_EQ(list[hard.entry].id, c.token) << c.what << ", seed " << seed;
      EXPECT_EQ(hard.value, c.value) << c.what << ", seed " << seed;
      core::Events quiet;
      const ComputerPick normal = core::ComputerChoice(s.m, quiet, 0, list);
      EXPECT_EQ(normal.value, c.normalValue) << c.what << ": Normal plays otherwise, so the case tells them apart";
    }
  }
}

}  // namespace
