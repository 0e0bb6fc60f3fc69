// Following the other sides: each side's last moves stay marked on the squares they crossed until
// that side moves again (its doubles' repeat included), the marks go with the match reset, and a
// capture's "+20" and a goal's "+10" show over the token for a moment. Presentation only: a match
// plays to the same trace at the same moments with the marks or without them.
#include "MatchFixture.h"
#include "tests/shell/ShellFixture.h"
#include "app/scene/MoveTrail.h"
#include "app/sim/Simulator.h"
#include "rules/MoveHint.h"

namespace {

MoveTrail& Trail(Match& m) { return *m.game.Ctx().managers->GetComponent<MoveTrail>(); }

// The marks shown for a side, by the square they stand on.
std::vector<int32_t> ShownSquares(Match& m, int side) {
  std::vector<int32_t> out;
  tav::Node* holder = m.game.Ctx().boardParent->Find("Move_Trail/Side_" + std::to_string(side));
  for (int i = 0; holder && i < holder->ChildCount(); ++i) {
    tav::Node* mark = holder->Child(i);
    if (!mark->ActiveInHierarchy() || mark->GetComponent<tav::Sprite>()->color.a <= 0) continue;
    for (int g = 0; g < 100; ++g) {
      const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
      if (p.x == mark->localPosition.x && p.y == mark->localPosition.y) out.push_back(g);
    }
  }
  return out;
}

// The texts of the bonuses showing now.
std::vector<std::string> Bonuses(Match& m) {
  std::vector<std::string> out;
  tav::Node* holder = m.game.Ctx().boardParent->Find("Move_Trail/Bonuses");
  for (int i = 0; holder && i < holder->ChildCount(); ++i) {
    tav::Node* b = holder->Child(i);
    if (b->ActiveInHierarchy()) out.push_back(b->GetComponent<tav::TextLabel>()->text);
  }
  return out;
}

}  // namespace

TEST(MoveTrail, ASidesMovesStayMarkedUntilItMovesInALaterTurn) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {10, 71, 71, 71});
  ASSERT_TRUE(m.Roll(2, 1));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.TapDieButton(0));
  m.Settle();  // the 2, then the 1 on its own
  ASSERT_EQ(m.Local(0, 0), 13);
  // Seat 0's path is square i at local i: from the square it left to the one it stopped on, once each.
  EXPECT_EQ(Trail(m).Squares(0), (std::vector<int32_t>{10, 11, 12, 13}));
  EXPECT_EQ(ShownSquares(m, 0), (std::vector<int32_t>{10, 11, 12, 13}));
  auto opacity = [&](int i) {
    return m.game.Ctx().boardParent->Find("Move_Trail/Side_0")->Child(i)->GetComponent<tav::Sprite>()->color.a;
  };
  EXPECT_FLOAT_EQ(opacity(1), MoveTrail::kCrossedOpacity);
  EXPECT_FLOAT_EQ(opacity(3), MoveTrail::kStopOpacity);

  // The other side's turn changes nothing of it, moving or not.
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 1);
  ASSERT_TRUE(m.Roll(1, 2));  // every token of side 1 in its nest: the turn passes
  m.Settle();
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_EQ(ShownSquares(m, 0), (std::vector<int32_t>{10, 11, 12, 13}));
  EXPECT_TRUE(Trail(m).Squares(1).empty());

  // Its next turn's first move replaces the marks; doubles' repeat keeps adding to them.
  ASSERT_TRUE(m.Roll(2, 2));
  m.Settle();
  ASSERT_EQ(m.Local(0, 0), 17);
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 0) << "doubles: the same side again";
  EXPECT_EQ(ShownSquares(m, 0), (std::vector<int32_t>{13, 14, 15, 16, 17}));
  ASSERT_TRUE(m.Roll(1, 3));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.TapDieButton(0));
  m.Settle();
  ASSERT_EQ(m.Local(0, 0), 21);
  EXPECT_EQ(ShownSquares(m, 0), (std::vector<int32_t>{13, 14, 15, 16, 17, 18, 19, 20, 21}));
  m.CheckBoard();
}

TEST(MoveTrail, ANestExitMarksTheStartSquareAndTheMatchResetClearsEverything) {
  Match m;
  m.Start(2);
  m.PlaceSide(1, {5, -1, -1, -1});  // seat 2: local 5 is square 39
  ASSERT_TRUE(m.Roll(5, 3));  // side 0 leaves the nest onto square 0, then plays the 3
  m.Settle();
  EXPECT_EQ(ShownSquares(m, 0), (std::vector<int32_t>{0, 1, 2, 3}));
  ASSERT_TRUE(m.Roll(1, 2));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.TapDieButton(0));
  m.Settle();
  EXPECT_EQ(ShownSquares(m, 1), (std::vector<int32_t>{39, 40, 41, 42}));

  m.gm->GameReset();
  for (int side : {0, 1}) {
    EXPECT_TRUE(Trail(m).Squares(side).empty());
    EXPECT_TRUE(ShownSquares(m, side).empty());
  }
  // A new match starts with no marks and marks its own first move afresh.
  m.Start(2);
  m.PlaceSide(0, {30, 71, 71, 71});
  ASSERT_TRUE(m.Roll(1, 1));
  m.Settle();
  EXPECT_EQ(ShownSquares(m, 0), (std::vector<int32_t>{30, 31, 32}));
  EXPECT_TRUE(ShownSquares(m, 1).empty());
}

// As a person leaves a match: through its leave confirmation, back to the menu; and the next match.
TEST(MoveTrail, LeavingAMatchTakesItsMarksAway) {
  ShellGame g;
  g.StartLocalMatch();
  g.platform->random.Force({5, 3});
  ASSERT_TRUE(g.Tap(GamePlayManager::instance->playPlayerOnBoard[0]->FindChild("Dices")));
  g.Advance(3);
  tav::Node* side0 = g.Ctx().boardParent->Find("Move_Trail/Side_0");
  ASSERT_NE(side0, nullptr);
  auto shown = [&] {
    int n = 0;
    for (int i = 0; i < side0->ChildCount(); ++i) n += side0->Child(i)->GetComponent<tav::Sprite>()->color.a > 0;
    return n;
  };
  EXPECT_EQ(shown(), 4);
  g.TapMatch("Game_Play_Canvas/Back_Button");
  g.TapUi("Leave_Panel/BG/Yes_Button");
  ASSERT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_EQ(shown(), 0);
  g.StartLocalMatch();
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(g.Ctx().managers->GetComponent<MoveTrail>()->Squares(0).empty());
}

TEST(MoveTrail, ACaptureShowsPlusTwentyAndAGoalPlusTenForAMoment) {
  {
    Match m;
    m.Start(2);
    m.PlaceSide(0, {58, 71, 71, 71});
    m.PlaceSide(1, {26, -1, -1, -1});  // seat 2's local 26 is square 60
    ASSERT_TRUE(m.Roll(2, 1));
    m.game.Advance(1.2);
    ASSERT_TRUE(m.TapDieButton(0));
    m.game.Advance(0.3);  // two squares: the capture
    ASSERT_EQ(m.Local(1, 0), -1);
    ASSERT_EQ(Bonuses(m), (std::vector<std::string>{"+20"}));
    tav::Node* bonus = m.game.Ctx().boardParent->Find("Move_Trail/Bonuses")->Child(0);
    const tav::Vector2 square = GlobalPositions::globalPositionsList[60];
    EXPECT_FLOAT_EQ(bonus->localPosition.x, square.x);
    const float startY = bonus->localPosition.y;
    EXPECT_GT(startY, square.y) << "over the token";
    m.game.Advance(MoveTrail::kBonusSeconds * 0.9);
    EXPECT_EQ(Bonuses(m), (std::vector<std::string>{"+20"}));
    EXPECT_GT(bonus->localPosition.y, startY) << "it rises";
    m.game.Advance(MoveTrail::kBonusSeconds * 0.2);
    EXPECT_TRUE(Bonuses(m).empty());
  }
  {  // the first tokens home earn a "+10" over their place on the goal; the fourth earns nothing
    Match m;
    m.Start(2);
    m.PlaceSide(0, {70, 60, 71, 71});
    ASSERT_TRUE(m.Roll(1, 4));
    m.game.Advance(1.2);
    ASSERT_TRUE(m.TapToken(0, 0));
    m.game.Advance(0.15);
    ASSERT_EQ(m.Local(0, 0), 71);
    EXPECT_EQ(Bonuses(m), (std::vector<std::string>{"+10"}));
    m.game.Advance(MoveTrail::kBonusSeconds + 0.01);
    EXPECT_TRUE(Bonuses(m).empty());
  }
  {
    Match m;
    m.Start(3);
    m.PlaceSide(0, {71, 71, 71, 69});
    ASSERT_TRUE(m.Roll(2, 3));
    m.game.Advance(1.2 + 0.3);
    ASSERT_TRUE(m.Traced(R"({"ev":"finish","side":0})"));
    EXPECT_TRUE(Bonuses(m).empty());
  }
}

// The same seeded match with the marks and without: the same trace, ended at the same moment.
TEST(MoveTrail, ChangesNothingOfTheMatch) {
  std::string traces[2];
  double ended[2] = {0, 0};
  int marksMade[2] = {0, 0};
  for (int with = 0; with < 2; ++with) {
    Simulator sim(77);
    sim.TraceInto(&traces[with]);
    if (with == 0) GamePlayManager::instance->StopListening(sim.game().Ctx().managers->GetComponent<MoveTrail>());
    MatchOutcome out;
    ASSERT_TRUE(sim.PlayMatch(4, PlayerModeSelection::cpu, out)) << sim.error();
    ASSERT_TRUE(sim.PlayMatch(3, PlayerModeSelection::local, out)) << sim.error();
    ended[with] = sim.game().Loop().Now();
    for (int side = 0; side < 4; ++side)
      if (tav::Node* n = sim.game().Ctx().boardParent->Find("Move_Trail/Side_" + std::to_string(side)))
        marksMade[with] += n->ChildCount();
  }
  EXPECT_GT(traces[0].size(), 10000u);
  EXPECT_EQ(marksMade[0], 0);
  EXPECT_GT(marksMade[1], 0);
  EXPECT_TRUE(traces[0] == traces[1]);
  EXPECT_EQ(ended[0], ended[1]);
}

// A person's capture against the computer: its "+20" shows while the bonus is on offer, and the
// hint frames Hard's move over the marks without taking the bonus, the marks or the frame away.
TEST(MoveTrail, APersonsCaptureShowsItsBonusWhileTheHintFramesTheNextMove) {
  Match m(5);
  m.Start(2, PlayerModeSelection::cpu);
  m.PlaceSide(0, {10, 71, 71, 46});
  m.PlaceSide(1, {14, -1, -1, -1});  // two squares ahead of the person's token 3
  ASSERT_TRUE(m.Roll(3, 2));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.TapToken(0, 3));
  ASSERT_TRUE(m.game.Tap(m.gm->choiceDiceInMove->Find("Canvas/Panel/Dice_Two")));
  double waited = 0;
  while (!m.gm->PersonChoiceOffered() && waited < MoveTrail::kBonusSeconds) {
    m.game.Advance(0.05);
    waited += 0.05;
  }
  ASSERT_EQ(m.Local(1, 0), -1) << "captured";
  ASSERT_TRUE(m.gm->PersonChoiceOffered()) << "the bonus and the 3 on offer";
  EXPECT_EQ(Bonuses(m), (std::vector<std::string>{"+20"}));
  const std::vector<int32_t> marked = ShownSquares(m, 0);
  EXPECT_FALSE(marked.empty());

  tav::Node* button = MoveHint::instance->button;
  ASSERT_TRUE(button && button->ActiveInHierarchy());
  ASSERT_TRUE(m.game.Tap(button));
  tav::Node* target = MoveHint::instance->Target();
  ASSERT_NE(target, nullptr);
  const tav::Node* frame = target->FindChild(MoveHint::kFrame);
  EXPECT_TRUE(frame && frame->ActiveInHierarchy());
  EXPECT_EQ(Bonuses(m), (std::vector<std::string>{"+20"})) << "the hint leaves the bonus showing";
  EXPECT_EQ(ShownSquares(m, 0), marked) << "and the marks";
  m.game.Advance(MoveTrail::kBonusSeconds);
  EXPECT_TRUE(Bonuses(m).empty());
  EXPECT_TRUE(frame && frame->ActiveInHierarchy()) << "the frame stays until the move is made";
}
