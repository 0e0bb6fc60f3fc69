// What the match shows round the rules, on portrait and landscape screens: dice large enough to hit
// that tumble as they roll, the playing side's plate framed, the die-choice card placed clear of
// the token's path and on the screen, and the values on offered tokens never running together.
#include <cmath>

#include "MatchFixture.h"

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Holds(tav::Vector2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
  bool Inside(tav::Vector2 s) const { return x0 >= 0 && y0 >= 0 && x1 <= s.x && y1 <= s.y; }
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
};

Box ScreenBox(const tav::Scene& scene, const tav::Node* n, tav::Vector2 size) {
  const tav::Affine m = scene.ScreenTransform(n);
  const tav::Vector2 c = m.Apply(0, 0);
  const float w = size.x * m.ScaleX(), h = size.y * m.ScaleY();
  return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

const tav::ScreenSize kScreens[] = {{480, 854}, {360, 640}, {1280, 700}, {1024, 768}, {3840, 2160}};

std::string Label(tav::ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Where square g of the board shows.
tav::Vector2 SquareAt(Match& m, int g) {
  const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
  return m.game.Scene().ScreenTransform(m.TokNode(0, 0)->Parent()).Apply(p.x, p.y);
}

}  // namespace

TEST(DiceLook, TheDiceOfTheSideToRollAreLargeAndATapOnEitherDieRolls) {
  for (tav::ScreenSize screen : kScreens) {
    SCOPED_TRACE(Label(screen));
    for (int side = 0; side < 4; ++side) {
      Match m(1, screen);
      m.Start(4);
      const tav::Scene& scene = m.game.Scene();
      // Each side in turn is the side to roll; only its dice show.
      for (int k = 0; k < side; ++k) m.gm->PlayerTurnDiceFalse(k);
      m.gm->DiceColliderTrue(side);
      GamePlayManager::TURN_INDEX = side;
      const Box tap = ScreenBox(scene, m.Dices(side), m.Dices(side)->GetComponent<tav::TapArea>()->size);
      for (int d = 0; d < 2; ++d) {
        const tav::Sprite* die = m.gm->Dice(side)->dices[static_cast<size_t>(d)];
        const Box b = ScreenBox(scene, die->node, die->size);
        EXPECT_GE(b.W(), 48.f) << "side " << side << " die " << d;
        EXPECT_GE(b.H(), 48.f) << "side " << side << " die " << d;
        EXPECT_TRUE(b.x0 >= tap.x0 && b.x1 <= tap.x1 && b.y0 >= tap.y0 && b.y1 <= tap.y1) << "within the tap area";
        EXPECT_TRUE(b.Inside(scene.ScreenSize()));
      }
      // A tap on the second die, as a person aims at it.
      m.game.platform->random.Force({3, 4});
      m.game.Scene().TapAt(scene.ScreenCentre(m.gm->Dice(side)->dices[1]->node));
      EXPECT_EQ(m.out.rolls, 1) << "side " << side;
    }
  }
}

TEST(DiceLook, ARollTumblesAndBouncesThroughItsEightFramesAndComesToRestOnTheFaces) {
  Match m;
  m.Start(2);
  DiceController* dice = m.gm->Dice(0);
  tav::Node* one = dice->dices[0]->node;
  tav::Node* two = dice->dices[1]->node;
  const tav::Vector3 restOne = one->localPosition, restTwo = two->localPosition;
  ASSERT_TRUE(m.Roll(2, 6));
  int turned = 0, lifted = 0, opposite = 0;
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(dice->dices[0]->picture, "dice_roll_" + std::to_string(f)) << "the frames stay as they were";
    turned += std::fabs(one->localTurn) > 5 ? 1 : 0;
    lifted += one->localPosition.y > restOne.y + 0.02f ? 1 : 0;
    opposite += one->localTurn * two->localTurn < 0 ? 1 : 0;
    EXPECT_FLOAT_EQ(one->localPosition.x, restOne.x) << "a die hops straight up";
    m.game.Advance(0.05);
  }
  EXPECT_GE(turned, 5);
  EXPECT_GE(lifted, 4);
  EXPECT_GE(opposite, 5) << "the two dice spin opposite ways";
  // At 0.4 s, as before: the faces, and the dice back at rest.
  EXPECT_EQ(dice->dices[0]->picture, "dice_face_2");
  EXPECT_EQ(dice->dices[1]->picture, "dice_face_6");
  EXPECT_EQ(one->localTurn, 0.f);
  EXPECT_EQ(one->localPosition, restOne);
  EXPECT_EQ(two->localPosition, restTwo);

  // Hidden in the middle of a roll (a match left), the dice are at rest when next shown.
  m.Settle();
  one = m.gm->Dice(GamePlayManager::TURN_INDEX)->dices[0]->node;
  const tav::Vector3 restAgain = one->localPosition;
  ASSERT_TRUE(m.Roll(1, 3));
  m.game.Advance(0.1);
  ASSERT_NE(one->localTurn, 0.f);
  m.gm->GameReset();
  EXPECT_EQ(one->localTurn, 0.f);
  EXPECT_EQ(one->localPosition, restAgain);
}

TEST(TurnFrame, ThePlateOfTheSideThatPlaysIsFramedForAComputerAsForAPerson) {
  Match m;
  m.Start(2, PlayerModeSelection::cpu);
  const tav::Node* frames[2] = {m.Profile(0)->FindChild("Turn_Frame"), m.Profile(1)->FindChild("Turn_Frame")};
  auto frame = [&](int i) { return frames[i]->ActiveInHierarchy(); };
  auto arrow = [&](int i) { return m.Profile(i)->FindChild("Arrow_Turn_Indicator")->ActiveSelf(); };
  EXPECT_TRUE(frame(0));
  EXPECT_FALSE(frame(1));
  ASSERT_TRUE(m.Roll(1, 3));  // nothing can leave the nest: the turn passes after the roll
  EXPECT_TRUE(frame(0)) << "framed through the whole turn, not only until the roll";
  int events = 0;
  while (GamePlayManager::TURN_INDEX != 1 && events++ < 1000) m.game.Loop().RunNextEvent();
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 1);
  EXPECT_TRUE(frame(1)) << "the computer plays";
  EXPECT_FALSE(arrow(1)) << "still no arrow for the computer";
  EXPECT_FALSE(frame(0));
  while (GamePlayManager::TURN_INDEX != 0 && events++ < 5000) m.game.Loop().RunNextEvent();
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_TRUE(frame(0));
  EXPECT_FALSE(frame(1));
  m.gm->GameReset();
  EXPECT_FALSE(frame(0));
}

TEST(DieChoice, TheCardLeavesBothSquaresTheTokenCouldReachInViewAndStaysOnTheScreen) {
  struct Roll {
    int a, b;
  };
  for (tav::ScreenSize screen : {tav::ScreenSize{480, 854}, tav::ScreenSize{1920, 1080}}) {
    SCOPED_TRACE(Label(screen));
    int opened = 0, pathHidden = 0, pathSquares = 0;
    for (int local = 0; local <= 68; ++local)
      for (Roll r : {Roll{1, 2}, Roll{2, 6}, Roll{5, 3}}) {
        Match m(1, screen);
        m.Start(2);
        m.PlaceSide(0, {local, 71, 71, 71});
        ASSERT_TRUE(m.Roll(r.a, r.b));
        m.game.Advance(1.2);
        tav::Node* panel = m.gm->choiceDiceInMove;
        if (!panel->ActiveSelf()) continue;  // only one of the values could be played from here
        ++opened;
        SCOPED_TRACE("local " + std::to_string(local) + " roll " + std::to_string(r.a) + "," + std::to_string(r.b));
        const tav::Scene& scene = m.game.Scene();
        tav::Node* box = panel->Find("Canvas/Panel");
        tav::Node* close = panel->Find("Canvas/Button");
        const Box card = ScreenBox(scene, box, box->GetComponent<tav::Sprite>()->size);
        const Box cross = ScreenBox(scene, close, close->GetComponent<tav::Button>()->size);
        EXPECT_TRUE(card.Inside(scene.ScreenSize()));
        EXPECT_TRUE(cross.Inside(scene.ScreenSize()));
        EXPECT_TRUE(card.Meets(cross)) << "the close button rides on the card";
        EXPECT_EQ(scene.HitTest(scene.ScreenCentre(close)), close);
        const float x = m.TokNode(0, 0)->localPosition.x;
        EXPECT_FLOAT_EQ(box->localPosition.x, x > 2.1f ? -90.f : (x < -2.1f ? 90.f : 0.f)) << "the rules' shift";
        const Box token = ScreenBox(scene, m.Tok(0, 0)->node, {1, 1});
        EXPECT_FALSE(card.Meets(token)) << "the token itself shows";
        const auto& path = m.Side(0)->myGlobalPath;
        for (int v : {r.a, r.b})
          EXPECT_FALSE(card.Holds(SquareAt(m, path[static_cast<size_t>(local + v)]))) << "landing square " << local + v;
        for (int step = 1; step < std::max(r.a, r.b); ++step) {
          ++pathSquares;
          pathHidden += card.Holds(SquareAt(m, path[static_cast<size_t>(local + step)])) ? 1 : 0;
        }
        // Either die button still plays the token.
        ASSERT_TRUE(m.TapDieButton(0));
        EXPECT_FALSE(panel->ActiveSelf());
      }
    EXPECT_GT(opened, 100);
    EXPECT_LE(pathHidden * 50, pathSquares) << "the squares passed over stay in view nearly always";
  }
}

TEST(OfferedValues, LabelsOfTokensOnOneSquareAndOnNeighbouringSquaresNeverMeet) {
  struct Case {
    std::vector<int> locals;  // seat 0's four tokens: a wall, and tokens side by side
  };
  for (tav::ScreenSize screen : {tav::ScreenSize{480, 854}, tav::ScreenSize{360, 640}, tav::ScreenSize{1280, 700}})
    for (const Case& c : {Case{{20, 20, 21, 22}}, Case{{5, 6, 7, 8}}, Case{{30, 30, 31, 29}}, Case{{64, 64, 65, 66}}}) {
      SCOPED_TRACE(Label(screen) + " tokens at " + std::to_string(c.locals[0]) + "..." + std::to_string(c.locals[3]));
      Match m(1, screen);
      m.Start(2);
      m.PlaceSide(0, c.locals);
      ASSERT_TRUE(m.Roll(3, 1));
      m.game.Advance(1.2);
      m.game.Frame();
      const tav::Scene& scene = m.game.Scene();
      std::vector<Box> labels;
      for (int t = 0; t < 4; ++t) {
        tav::TextLabel* label = m.Tok(0, t)->DiceText;
        if (label->text.empty()) continue;
        const Box b = ScreenBox(scene, label->node, label->size);
        EXPECT_TRUE(b.Inside(scene.ScreenSize())) << "token " << t;
        // Beside its own token, no further than a token's width from its edge.
        const Box token = ScreenBox(scene, m.Tok(0, t)->node, {1, 1});
        const tav::Vector2 at{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        const tav::Vector2 tc{(token.x0 + token.x1) / 2, (token.y0 + token.y1) / 2};
        EXPECT_LT(std::hypot(at.x - tc.x, at.y - tc.y), 2.5f * token.W() + b.W() / 2) << "token " << t;
        // Written as large as on a token alone on its square.
        EXPECT_NEAR(b.H(), 1.25f * label->fontSize * 0.4f * scene.pixelsPerUnit, 0.5f) << "token " << t;
        for (const Box& o : labels) EXPECT_FALSE(b.Meets(o)) << "token " << t << " \"" << label->text << "\"";
        labels.push_back(b);
      }
      EXPECT_GE(labels.size(), 3u);
    }
}

TEST(DieChoice, ACardOpenWhileTheScreenChangesShapeFindsItsPlaceAgain) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {32, 71, 71, 71});  // near the board's right edge, moving up its right arm
  ASSERT_TRUE(m.Roll(2, 6));
  m.game.Advance(1.2);
  tav::Node* panel = m.gm->choiceDiceInMove;
  ASSERT_TRUE(panel->ActiveSelf());
  tav::Scene& scene = m.game.Scene();
  tav::Node* box = panel->Find("Canvas/Panel");
  for (tav::Vector2 screen : {tav::Vector2{1518, 854}, tav::Vector2{1340, 1005}, tav::Vector2{480, 854}}) {
    scene.SetScreenSize(screen);
    const Box card = ScreenBox(scene, box, box->GetComponent<tav::Sprite>()->size);
    EXPECT_TRUE(card.Inside(screen)) << screen.x << "x" << screen.y;
    for (int v : {2, 6})
      EXPECT_FALSE(card.Holds(SquareAt(m, m.Side(0)->myGlobalPath[static_cast<size_t>(32 + v)]))) << screen.x;
  }
}

TEST(DieChoice, ACardMovedToAnotherTokenWhileOpenFindsItsPlaceRoundThatOne) {
  // Two tokens both offered 6 and 3 on a landscape screen: the card opened for the token further up
  // the left arm, then the other token tapped while it is open (as the monkey found it placed below
  // the screen's edge, out of reach of any tap).
  Match m(1, {1518, 854});
  m.Start(2, PlayerModeSelection::cpu);
  m.PlaceSide(0, {11, 18, -1, -1});
  ASSERT_TRUE(m.Roll(6, 3));
  m.game.Advance(1.2);
  ASSERT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1}));
  tav::Scene& scene = m.game.Scene();
  tav::Node* panel = m.gm->choiceDiceInMove;
  tav::Node* box = panel->Find("Canvas/Panel");
  for (int t : {1, 0}) {
    ASSERT_TRUE(m.TapToken(0, t));
    ASSERT_TRUE(panel->ActiveSelf());
    ASSERT_EQ(panel->localPosition, m.TokNode(0, t)->localPosition);
    const Box card = ScreenBox(scene, box, box->GetComponent<tav::Sprite>()->size);
    EXPECT_TRUE(card.Inside(scene.ScreenSize())) << "token " << t;
    for (const char* die : {"Canvas/Panel/Dice_One", "Canvas/Panel/Dice_Two"})
      EXPECT_EQ(scene.HitTest(scene.ScreenCentre(panel->Find(die))), panel->Find(die)) << "token " << t << " " << die;
  }
}

TEST(DieChoice, TheCardLiesWithinTheScreenWithBothDieButtonsToHandAtEveryWindowShape) {
  // From the smallest window to 4K, the wide and short ones included, where the board fills the
  // height and its top and bottom arms reach the screen's edges.
  const tav::ScreenSize windows[] = {{360, 640},  {480, 854},  {640, 2000}, {1280, 700}, {1340, 854},
                                     {2520, 640}, {2427, 691}, {3000, 640}, {3840, 2160}, {3840, 1000}};
  struct Case {
    int local;  // seat 0's token the card is for
    int first;  // another token the card was open for when this one was tapped; -1: none
  };
  // Near the board's top and bottom edges on every arm: the ends of the top and bottom arms and
  // the upper and lower rows of the side arms, each tapped with the card closed and while it is
  // open for a token across the board (where it stood the other way round its token).
  const Case cases[] = {{45, -1}, {46, -1}, {47, -1}, {43, -1}, {11, -1}, {12, -1}, {13, -1}, {15, -1},
                        {59, -1}, {1, -1},  {63, -1}, {33, -1}, {25, -1}, {29, -1}, {45, 12}, {46, 12},
                        {47, 12}, {43, 10}, {49, 14}, {11, 46}, {12, 46}, {13, 46}, {15, 44}, {9, 48},
                        {59, 12}, {1, 46},  {63, 46}, {33, 12}, {25, 46}, {29, 12}};
  for (tav::ScreenSize window : windows)
    for (const Case& c : cases) {
      SCOPED_TRACE(Label(window) + " token at " + std::to_string(c.local) + " after " + std::to_string(c.first));
      Match m(1, window);
      m.Start(2);
      m.PlaceSide(0, {c.local, c.first < 0 ? 71 : c.first, 71, 71});
      ASSERT_TRUE(m.Roll(1, 3));
      m.game.Advance(1.2);
      tav::Node* panel = m.gm->choiceDiceInMove;
      if (c.first >= 0) {
        ASSERT_FALSE(panel->ActiveSelf()) << "two tokens offered: the person picks one";
        ASSERT_TRUE(m.TapToken(0, 1));
        ASSERT_TRUE(panel->ActiveSelf());
        ASSERT_TRUE(m.TapToken(0, 0)) << "the card open for the other token leaves this one in view";
      }
      ASSERT_TRUE(panel->ActiveSelf());
      const tav::Scene& scene = m.game.Scene();
      tav::Node* box = panel->Find("Canvas/Panel");
      const Box card = ScreenBox(scene, box, box->GetComponent<tav::Sprite>()->size);
      EXPECT_TRUE(card.Inside(scene.ScreenSize()))
          << "card " << card.x0 << "," << card.y0 << " to " << card.x1 << "," << card.y1;
      EXPECT_FALSE(card.Meets(ScreenBox(scene, m.Tok(0, 0)->node, {1, 1}))) << "the token itself shows";
      for (const char* die : {"Dice_One", "Dice_Two"}) {
        const tav::Node* button = box->FindChild(die);
        EXPECT_EQ(scene.HitTest(scene.ScreenCentre(button)), button) << die;
      }
      // The die tapped plays this token, not the one the card was first opened for.
      ASSERT_TRUE(m.TapDieButton(1));
      EXPECT_FALSE(panel->ActiveSelf());
      m.game.Advance(2);
      EXPECT_GE(m.Local(0, 0), c.local + 3);
      if (c.first >= 0) {
        EXPECT_EQ(m.Local(0, 1), c.first) << "the token the card was first opened for stays";
      }
    }
}
