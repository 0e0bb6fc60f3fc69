// Whole seeded matches for two, three and four sides in both modes, played to their end as people
// would (tapping dice, offered tokens and die buttons, now and then closing the panel), the choices
// drawn by the simulator's person, with the whole match checked after every event.
#include "MatchFixture.h"

namespace {

struct Outcome {
  int64_t rolls = 0;
  std::vector<int32_t> order;
};

Outcome PlayWholeMatch(int sides, PlayerModeSelection mode, uint64_t seed) {
  Match m(seed);
  m.Start(sides, mode);
  const bool cpu = mode == PlayerModeSelection::cpu;
  int64_t lastRolls = -1;
  int panels = 0;  // die-choice panels met; every fifth is closed once before a die is picked
  for (int step = 0; step < 400000 && m.out.order.empty(); ++step) {
    if (m.out.rolls != lastRolls) {  // a roll has just begun: nothing is moving
      lastRolls = m.out.rolls;
      m.CheckBoard();
      if (testing::Test::HasFatalFailure()) return {};
    }
    for (int i = 1; cpu && i < sides; ++i) {
      EXPECT_FALSE(m.DiceTappable(i)) << "a computer's dice are never tappable";
    }

    const int side = GamePlayManager::TURN_INDEX;
    const bool personSide = !cpu || side == 0;
    if (personSide && m.gm->choiceDiceInMove->ActiveSelf()) {
      if (++panels % 5 == 0) {
        EXPECT_TRUE(m.game.Tap(m.gm->choiceDiceInMove->Find("Canvas/Button")));
      } else {
        EXPECT_TRUE(m.TapDieButton(m.person.ChooseDie()));
      }
      continue;
    }
    const std::vector<int> offered = m.OfferedTokens(side);
    if (personSide && !offered.empty()) {
      const int t = offered[static_cast<size_t>(m.person.ChooseToken(static_cast<int>(offered.size())))];
      // Two paired tokens overlap on screen: the tap may go to the partner, which is offered too.
      m.TapToken(side, t);
      continue;
    }
    if (personSide && m.DiceTappable(side)) {
      EXPECT_TRUE(m.game.Tap(m.Dices(side)));
      continue;
    }
    if (!m.game.Loop().RunNextEvent()) {
      ADD_FAILURE() << "the match stalled at turn " << side;
      return {};
    }
    m.CheckIndices();
    if (testing::Test::HasFatalFailure()) return {};
  }
  EXPECT_FALSE(m.out.order.empty()) << "the match did not end";

  // The finishing order: every side once, the finishers first with all four tokens home.
  Outcome out{m.out.rolls, m.out.order};
  std::vector<int32_t> sorted = out.order;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int32_t> all(static_cast<size_t>(sides));
  for (int i = 0; i < sides; ++i) all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(sorted, all);
  EXPECT_EQ(m.gm->winnerPlayerIndex, std::vector<int32_t>(out.order.begin(), out.order.end() - 1));
  for (int i = 0; i < sides; ++i) {
    int home = 0;
    for (int t = 0; t < 4; ++t) home += m.Local(i, t) == 71 ? 1 : 0;
    const bool finished = i != out.order.back();
    EXPECT_EQ(home == 4, finished) << "side " << i;
    EXPECT_EQ(m.Side(i)->isWin, finished) << "side " << i;
  }
  EXPECT_TRUE(m.game.log.Contains("GAME _ OUVER"));
  return out;
}

}  // namespace

class WholeMatch : public testing::TestWithParam<std::tuple<int, PlayerModeSelection>> {};

TEST_P(WholeMatch, PlaysToItsEndWithConsistentIndices) {
  const auto [sides, mode] = GetParam();
  const Outcome a = PlayWholeMatch(sides, mode, 11);
  ASSERT_FALSE(a.order.empty());
  EXPECT_GT(a.rolls, 20);
  // The same seed plays the same match.
  const Outcome b = PlayWholeMatch(sides, mode, 11);
  EXPECT_EQ(a.rolls, b.rolls);
  EXPECT_EQ(a.order, b.order);
}

INSTANTIATE_TEST_SUITE_P(SidesAndModes, WholeMatch,
                         testing::Combine(testing::Values(2, 3, 4),
                                          testing::Values(PlayerModeSelection::local, PlayerModeSelection::cpu)),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "Sides" +
                                  (std::get<1>(info.param) == PlayerModeSelection::cpu ? "AgainstTheComputer"
                                                                                       : "PassAndPlay");
                         });
