// The computer's levels and the hint in the game: a Hard computer's move on the scene as the core
// decides it, the hint framing Hard's move for a person (the token, the die button of the panel
// opened for it), and the board message of a roll that leaves no move.
#include <optional>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "rules/MatchFixture.h"
#include "rules/MoveHint.h"

namespace {

// The core's answer for the side to move after a roll of a and b, on the match as the scene holds
// it: the movable list of the real choice the roll leaves.
struct CoreTurn {
  core::Match match;
  core::MovableList list;
};
std::optional<CoreTurn> AfterRoll(const GamePlayManager& gm, int a, int b) {
  CoreTurn t{gm.Snap(), {}};
  core::Events ev;
  core::GenareteDiceValue(t.match, ev, a, b);
  if (core::FinishRoll(t.match, ev) != core::Next::PlayValues) return std::nullopt;
  const core::PlayResult r = core::PerfomeDiceOnToken(t.match, ev);
  if (r.kind != core::Play::Choice) return std::nullopt;
  t.list = r.list;
  return t;
}

bool Framed(const tav::Node* n) {
  const tav::Node* f = n ? n->FindChild(MoveHint::kFrame) : nullptr;
  return f && f->ActiveInHierarchy();
}

// The tokens of a side that show the hint's frame.
std::vector<int> FramedTokens(const Match& m, int side) {
  std::vector<int> out;
  for (int t = 0; t < 4; ++t)
    if (Framed(m.Tok(side, t)->node)) out.push_back(t);
  return out;
}

tav::Node* DieButton(const Match& m, int which) {
  return m.gm->choiceDiceInMove->Find(which == 0 ? "Canvas/Panel/Dice_One" : "Canvas/Panel/Dice_Two");
}

// Two sides: one side's tokens 1 and 2 home, token 3 on local 46 and token 0 on 10, the other's
// token 0 two squares ahead of token 3 (local 14 for either seat, off the safe squares). With 3 and
// 2 the 2 first captures it, and the bonus of 20 and the 3 take token 3 home: Hard plays that;
// Normal (most advanced first, by its first value) plays the 3 first and passes over it.
void CaptureThenHome(Match& m, int side) {
  m.PlaceSide(side, {10, 71, 71, 46});
  m.PlaceSide(1 - side, {14, -1, -1, -1});
}

}  // namespace

TEST(LevelsInPlay, AHardComputerMovesAsTheCoreDecidesOnTheSameMatch) {
  Match m(3);
  m.setup->computerLevels.fill(core::Level::Hard);
  m.Start(2, PlayerModeSelection::cpu);
  EXPECT_EQ(m.gm->Snap().LevelOf(1), core::Level::Hard);
  ASSERT_TRUE(m.Roll(1, 2));  // the person, every token in the nest: the turn passes
  m.game.Advance(1.2);
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 1);
  CaptureThenHome(m, 1);

  const std::optional<CoreTurn> turn = AfterRoll(*m.gm, 3, 2);
  ASSERT_TRUE(turn);
  core::Match decided = turn->match;
  core::Events ev;
  const core::ComputerPick hard = core::ComputerChoiceAtLevel(decided, ev, turn->list);
  core::Events quiet;
  const core::ComputerPick normal = core::ComputerChoice(turn->match, quiet, 1, turn->list);
  ASSERT_EQ(turn->list[hard.entry].id, 3);
  ASSERT_EQ(hard.value, 2);
  ASSERT_NE(normal.value, 2) << "Normal plays otherwise here, so the move tells the levels apart";

  m.trace.clear();
  m.game.platform->random.Force({3, 2});
  m.game.Advance(1.0 + 1.2 + 0.001);
  const std::vector<std::string> moves = m.TraceLines("move");
  ASSERT_FALSE(moves.empty()) << m.trace;
  EXPECT_EQ(moves.front(), "{\"ev\":\"move\",\"side\":1,\"token\":3,\"value\":2,\"from\":46,\"to\":48}");
  // The decision took one draw of the match's generator, which lives on in the rules engine.
  EXPECT_EQ(m.gm->matchRandom, decided.random);
  EXPECT_NE(m.gm->matchRandom, turn->match.random);
  m.Settle();
  EXPECT_EQ(m.Local(1, 3), 71);
  EXPECT_EQ(m.Local(0, 0), -1) << "captured";
}

TEST(LevelsInPlay, TheHintFramesHardsMoveOnTheTokenAndOnTheDieButtonOfItsPanel) {
  Match m(5);
  m.Start(2, PlayerModeSelection::cpu);
  tav::Node* button = MoveHint::instance->button;
  ASSERT_NE(button, nullptr);
  CaptureThenHome(m, 0);
  EXPECT_FALSE(button->ActiveInHierarchy()) << "nothing to choose before the roll";

  const std::optional<CoreTurn> turn = AfterRoll(*m.gm, 3, 2);
  ASSERT_TRUE(turn);
  const core::ComputerPick hint = core::Hint(turn->match, turn->list);
  const int token = turn->list[hint.entry].id;
  ASSERT_EQ(token, 3);
  ASSERT_EQ(hint.value, 2);
  ASSERT_EQ(hint.entry, 1) << "not the first offered token";

  ASSERT_TRUE(m.Roll(3, 2));
  m.game.Advance(1.2);
  ASSERT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 3}));
  ASSERT_TRUE(button->ActiveInHierarchy());
  EXPECT_EQ(FramedTokens(m, 0), std::vector<int>{});
  const core::Match before = m.gm->Snap();
  ASSERT_TRUE(m.game.Tap(button));
  EXPECT_EQ(m.gm->Snap(), before) << "asking for a hint changes nothing in the match";
  EXPECT_EQ(FramedTokens(m, 0), std::vector<int>{token});
  EXPECT_EQ(MoveHint::instance->Target(), m.Tok(0, token)->node);
  EXPECT_TRUE(m.game.log.Contains("Hint => token 3 by 2"));

  // The panel opened for the hinted token: its button with Hard's value is framed too.
  ASSERT_TRUE(m.TapToken(0, token));
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveInHierarchy());
  EXPECT_FALSE(Framed(DieButton(m, 0)));
  EXPECT_TRUE(Framed(DieButton(m, 1)));
  EXPECT_EQ(MoveHint::instance->Target(), DieButton(m, 1));
  // Closed and opened for the other token: no die button is Hard's, the token keeps its frame.
  ASSERT_TRUE(m.game.Tap(m.gm->choiceDiceInMove->Find("Canvas/Button")));
  ASSERT_TRUE(m.TapToken(0, 0));
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveInHierarchy());
  EXPECT_FALSE(Framed(DieButton(m, 0)));
  EXPECT_FALSE(Framed(DieButton(m, 1)));
  EXPECT_EQ(FramedTokens(m, 0), std::vector<int>{token});

  // The back key over the hint: the leave confirmation, and back to the match as it was.
  m.game.Back();
  ASSERT_TRUE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
  m.game.Back();
  ASSERT_FALSE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
  EXPECT_EQ(FramedTokens(m, 0), std::vector<int>{token});

  // Playing the hint: the frames and the button go as the move starts.
  ASSERT_TRUE(m.TapToken(0, token));
  ASSERT_TRUE(m.TapDieButton(1));
  EXPECT_EQ(FramedTokens(m, 0), std::vector<int>{});
  EXPECT_FALSE(button->ActiveInHierarchy());
  EXPECT_FALSE(m.game.Tap(button));
  m.game.Advance(2 * 0.15 + 0.01);
  EXPECT_EQ(m.Local(0, 3), 48);
  EXPECT_EQ(m.Local(1, 0), -1) << "captured";
}

// A single token with two values: its panel opens at once, and the hint frames the die as well.
TEST(LevelsInPlay, TheHintOfALoneTokenFramesItsDieButtonAtOnce) {
  Match m(5);
  m.Start(2, PlayerModeSelection::local);
  m.PlaceSide(0, {71, 71, 71, 46});
  m.PlaceSide(1, {14, -1, -1, -1});
  ASSERT_TRUE(m.Roll(3, 2));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveInHierarchy());
  ASSERT_TRUE(MoveHint::instance->button->ActiveInHierarchy());
  ASSERT_TRUE(m.game.Tap(MoveHint::instance->button));
  EXPECT_EQ(FramedTokens(m, 0), std::vector<int>{3});
  EXPECT_TRUE(Framed(DieButton(m, 1)));  // the 2, which captures
  EXPECT_FALSE(Framed(DieButton(m, 0)));
}

// The hint is for a person's choice only: never during the computer's turns.
TEST(LevelsInPlay, TheHintButtonStaysHiddenWhileTheComputerPlays) {
  Match m(9);
  m.Start(4, PlayerModeSelection::cpu);
  tav::Node* button = MoveHint::instance->button;
  int shownOffTurn = 0, shownOnTurn = 0;
  for (int step = 0; step < 4000 && !m.gm->gameOver; ++step) {
    const bool person = GamePlayManager::TURN_INDEX == 0;
    if (button->ActiveInHierarchy()) ++(person && m.gm->PersonChoiceOffered() ? shownOnTurn : shownOffTurn);
    if (person && m.DiceTappable(0)) {
      m.Roll(1 + step % 6, 1 + (step / 6) % 6);
    } else if (person && !m.OfferedTokens(0).empty()) {
      if (m.gm->choiceDiceInMove->ActiveInHierarchy())
        m.TapDieButton(0);
      else
        m.TapToken(0, m.OfferedTokens(0).front());
    } else if (!m.game.Loop().RunNextEvent()) {
      break;
    }
  }
  EXPECT_GT(shownOnTurn, 0);
  EXPECT_EQ(shownOffTurn, 0);
}

// A roll that leaves no move: the message names the values, the turn passes at once as before, and
// the message stays a moment after.
TEST(LevelsInPlay, ARollWithNoMoveSaysSoOnTheBoardAsTheTurnPasses) {
  struct Case {
    const char* what;
    std::vector<int> locals;  // side 0's tokens
    int a, b;
    int die;                  // the die button tapped first (-1: none)
    int passAfter;            // ms after the tap on the dice when the turn passes
    const char* message;
  };
  const Case cases[] = {
      {"every token in the nest, no five", {-1, -1, -1, -1}, 4, 6, -1, 1200, "No move with 4 and 6"},
      // 67 + 3 is 70; the 4 is then one too many for the goal.
      {"the second value too long for the goal", {67, 71, 71, 71}, 3, 4, 0, 1200 + 450 + 150, "No move with 4"},
  };
  for (const Case& c : cases) {
    Match m(2);
    m.Start(2, PlayerModeSelection::local);
    m.PlaceSide(0, c.locals);
    tav::TextLabel* line = m.game.Ctx().gamePlay->Find("Game_Play_Canvas/DiseAdd_Text")->GetComponent<tav::TextLabel>();
    ASSERT_TRUE(m.Roll(c.a, c.b));
    if (c.die >= 0) {
      m.game.Advance(1.2);
      ASSERT_TRUE(m.TapDieButton(c.die)) << c.what;
      m.game.Advance(c.passAfter / 1000.0 - 1.2 - 0.001);
    } else {
      m.game.Advance(c.passAfter / 1000.0 - 0.001);
    }
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 0) << c.what;
    EXPECT_EQ(line->text, "") << c.what;
    m.game.Advance(0.002);
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 1) << c.what << ": the turn passes when it always did";
    EXPECT_EQ(line->text, c.message) << c.what;
    m.game.Advance(1.9);
    EXPECT_EQ(line->text, c.message) << c.what;
    m.game.Advance(0.2);
    EXPECT_EQ(line->text, "") << c.what;
  }
  EXPECT_EQ(GamePlayManager::NoMoveMessage({3, 3}), "No move with 3 and 3");
  EXPECT_EQ(GamePlayManager::NoMoveMessage({2}), "No move with 2");
}

// The match's generator is seeded from the random source at each lay-out without drawing from it:
// the dice stay as they were, the same seed gives the same generator, the next match another one.
TEST(LevelsInPlay, EachLayOutSeedsTheMatchsGeneratorWithoutTakingADie) {
  core::Random first, again;
  {
    Match m(77);
    tav::Random fresh(77);
    m.Start(2, PlayerModeSelection::cpu);
    first = m.gm->matchRandom;
    EXPECT_NE(first, core::Random{});
    EXPECT_EQ(m.game.platform->random.Next(), fresh.Next()) << "the lay-out took nothing from the dice";
    m.gm->GameReset();
    m.Start(2, PlayerModeSelection::cpu);
    EXPECT_NE(m.gm->matchRandom, first);
  }
  {
    Match m(77);
    m.Start(4, PlayerModeSelection::local);
    again = m.gm->matchRandom;
  }
  EXPECT_EQ(again, first);
}
