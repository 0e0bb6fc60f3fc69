// The winner board: rows for the finishing orders, no stale rows after a bigger board, the
// celebration, and filling rows by colour.
#include "ShellFixture.h"
#include "app/art/Painter.h"
#include "rules/GamePlayManager.h"
#include "shell/WinnerListSet.h"

namespace {
// A pass-and-play match whose sides are named Ann, Bob, Cy, Dee in turn order.
void StartNamedMatch(ShellGame& g, int sides) {
  // Each tap needs the screen the previous one opened: the mode first, then the number of sides,
  // then the names, and Start last.
  g.TapUi("Main_Menu/Local_Button");
  const char* count[] = {"Two_Button", "Three_Button", "Four_Button"};
  // The array starts at two sides, so sides must be 2 to 4; 3 picks index 1, Three_Button.
  g.TapUi(std::string("Local_Selection/BG/") + count[sides - 2]);
  // With two sides the name fields in use are ONE and THREE, so Bob is typed into THREE. With
  // three sides the loop below stops before FOUR.
  const std::vector<const char*> rows = sides == 2 ? std::vector<const char*>{"ONE", "THREE"}
                                                   : std::vector<const char*>{"ONE", "TWO", "THREE", "FOUR"};
  const char* names[] = {"Ann", "Bob", "Cy", "Dee"};
  for (int i = 0; i < sides; ++i) g.Type(rows[static_cast<size_t>(i)], names[i]);
  g.TapUi("Local_Selection/BG/Start_Button");
  ASSERT_EQ(GamePlayManager::instance->playPlayerOnBoard.size(), static_cast<size_t>(sides));
}

// Collects the name labels of the active rows in the order of their node names, 0 to 3. Inactive
// rows are skipped, so a row left over from an earlier board shows up as an extra entry.
std::vector<std::string> ShownRows(ShellGame& g) {
  std::vector<std::string> out;
  for (int r = 0; r < 4; ++r) {
    tav::Node* row = g.Ui("Winner_Panel/" + std::to_string(r));
    if (row->ActiveSelf()) out.push_back(row->Find("Eclips/Text")->GetComponent<tav::TextLabel>()->text);
  }
  return out;
}

// A rectangle in reference pixels (y down), from a node's sprite or button.
struct Rect {
  float left, top, right, bottom;
  // Touching edges count as inside, so a plate flush with the card's edge still passes.
  bool Holds(const Rect& o) const { return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom; }
  bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
// Takes two opposite corners of a box centred on the node's origin through the screen transform.
// The min and max put the edges back in order when the transform mirrors the node. The result is
// exact as long as the node is not tilted.
Rect RectOf(ShellGame& g, const tav::Node* n, tav::Vector2 size) {
  const tav::Affine t = g.Scene().ScreenTransform(n);
  const tav::Vector2 a = t.Apply(-size.x / 2, -size.y / 2), b = t.Apply(size.x / 2, size.y / 2);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
Rect SpriteRect(ShellGame& g, const std::string& path) {
  const tav::Node* n = g.Ui(path);
  return RectOf(g, n, n->GetComponent<tav::Sprite>()->size);
}
}  // namespace

TEST(WinnerBoard, RowsListFinishersInOrderThenTheSidesLeft) {
  struct Case {
    int sides;
    // Seat numbers in finishing order, one fewer than the sides. The board must add the missing
    // seat itself: {2, 0, 3} gives Cy, Ann, Dee and then Bob, seat 1.
    std::vector<int32_t> order;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {2, {0}, {"Ann", "Bob"}},
      {2, {1}, {"Bob", "Ann"}},
      {4, {2, 0, 3}, {"Cy", "Ann", "Dee", "Bob"}},
      {4, {1, 3, 0}, {"Bob", "Dee", "Ann", "Cy"}},
      {3, {2, 1}, {"Cy", "Bob", "Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front() + " first of " + std::to_string(c.sides));
    ShellGame g;
    StartNamedMatch(g, c.sides);
    g.Manager().SetWinnerPlayer(c.order);
    EXPECT_EQ(ShownRows(g), c.rows);
    // The logged number counts the finishers passed in, not the rows shown: 3 for a board of four.
    EXPECT_TRUE(g.log.Contains("WINNER =>" + std::to_string(c.order.size())));
  }
}

TEST(WinnerBoard, OpeningClosesTheStripWithAClickAndHidesTheMatchButtons) {
  ShellGame g;
  StartNamedMatch(g, 2);
  g.TapMatch("Game_Play_Canvas/SettingButton");
  // Counted after the settings button is tapped, so a click from that tap cannot pass for the one
  // the board makes.
  const int clicks = g.Clicks();
  g.Manager().SetWinnerPlayer({1});
  EXPECT_EQ(g.Clicks(), clicks + 1);
  EXPECT_EQ(g.Played("winner_rocket"), 1);
  EXPECT_FALSE(g.Shown(g.Manager().setting_game_play));
  EXPECT_FALSE(g.Match("Game_Play_Canvas/SettingButton")->ActiveSelf());
  EXPECT_FALSE(g.Match("Game_Play_Canvas/Back_Button")->ActiveSelf());
  EXPECT_TRUE(g.Shown(g.Manager().firePartical));
  EXPECT_TRUE(g.Manager().firePartical->FindChild("Roket")->GetComponent<tav::ParticleEffect>()->IsPlaying());
  // The board's button is reachable over the match.
  g.TapUi("Winner_Panel/Home_Button");
  EXPECT_FALSE(g.UiShown("Winner_Panel"));
  EXPECT_TRUE(g.UiShown("Main_Menu"));
}

// Both matches run in the same app, since a fresh one would have no old rows to leave behind.
TEST(WinnerBoard, AFourSideBoardLeavesNoRowOnTheNextTwoSideBoard) {
  ShellGame g;
  StartNamedMatch(g, 4);
  g.Manager().SetWinnerPlayer({3, 2, 1});
  ASSERT_EQ(ShownRows(g).size(), 4u);
  g.TapUi("Winner_Panel/Home_Button");
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.MatchShown());
  // StartNamedMatch expects exactly as many players as sides, so the four of the first match must
  // be gone before the second starts.
  EXPECT_TRUE(GamePlayManager::instance->playPlayerOnBoard.empty());
  StartNamedMatch(g, 2);
  g.Manager().SetWinnerPlayer({0});
  EXPECT_EQ(ShownRows(g), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST(WinnerBoard, FindPanelFillsEveryUnsetRowOfTheColourAtThePlacesHeight) {
  ShellGame g;
  UiManager& ui = g.Manager();
  ui.winnerDots[3]->GetComponent<WinnerListSet>()->colorId = 1;  // two rows stand for colour 1
  // Colour 1, place index 2 and the name to show.
  ui.FindPanel(1, 2, "Bob");
  EXPECT_EQ(ui.winIndex, 2);
  for (int i : {1, 3}) {
    tav::Node* row = ui.winnerPanel->FindChild(std::to_string(i));
    EXPECT_TRUE(row->ActiveSelf());
    // The height comes from the place and not from the row's number, so rows 1 and 3 both end up
    // at yPos[2].
    EXPECT_FLOAT_EQ(row->localPosition.y, ui.yPos[2]);
    EXPECT_TRUE(ui.winnerDots[static_cast<size_t>(i)]->GetComponent<WinnerListSet>()->isSet);
  }
  EXPECT_EQ(ui.winnerPanel->Find("3/Circle/Text")->GetComponent<tav::TextLabel>()->text, "2");
  EXPECT_EQ(ui.winnerPanel->Find("3/Eclips/Text")->GetComponent<tav::TextLabel>()->text, "Bob");
  EXPECT_TRUE(g.log.Contains("dots => 3"));
  EXPECT_TRUE(g.log.Contains("Counter Positino => 2"));
  // Filled rows are not filled again.
  ui.FindPanel(1, 0, "Ann");
  // Both rows of colour 1 are already marked isSet, so the second call finds nothing to fill and
  // the index stays at 2.
  EXPECT_EQ(ui.winIndex, 2);
}

// The card holds the title, the rows of the sides in play and the button, with no room left for a
// row that is not there.
TEST(WinnerBoard, TheCardFitsTheRowsOfTheSidesInPlay) {
  for (int sides : {2, 3, 4}) {
    SCOPED_TRACE(std::to_string(sides) + " sides");
    ShellGame g;
    StartNamedMatch(g, sides);
    std::vector<int32_t> order;
    // Leaves out the last seat, as a finished match does: four sides give {0, 1, 2}.
    for (int k = 0; k + 1 < sides; ++k) order.push_back(k);
    g.Manager().SetWinnerPlayer(order);
    ASSERT_EQ(ShownRows(g).size(), static_cast<size_t>(sides));
    const Rect card = SpriteRect(g, "Winner_Panel/Frame");
    const Rect title = RectOf(g, g.Ui("Winner_Panel/Title"), g.Ui("Winner_Panel/Title")->GetComponent<tav::TextLabel>()->size);
    const Rect button = SpriteRect(g, "Winner_Panel/Home_Button");
    EXPECT_TRUE(card.Holds(title));
    EXPECT_TRUE(card.Holds(button));
    // With y pointing down, the largest bottom edge belongs to the lowest plate.
    float lastRowBottom = 0;
    for (int r = 0; r < sides; ++r) {
      const Rect plate = SpriteRect(g, "Winner_Panel/" + std::to_string(r) + "/Eclips");
      EXPECT_TRUE(card.Holds(plate)) << "row " << r;
      lastRowBottom = std::max(lastRowBottom, plate.bottom);
    }
    EXPECT_LT(button.top - lastRowBottom, 40.f) << "room for a missing row above the button";
    EXPECT_LT(card.bottom - button.bottom, 40.f) << "room for a missing row below the button";
  }
}

// The rockets burst where the card does not cover them, in sparks large enough to be seen, spread
// over the width of the screen.
TEST(WinnerBoard, TheCelebrationBurstsInViewBesideTheCard) {
  ShellGame g;
  StartNamedMatch(g, 4);
  g.Manager().SetWinnerPlayer({0, 1, 2});
  const Rect card = SpriteRect(g, "Winner_Panel/Frame");
  const tav::Node* roket = g.Ui("Winner_Panel/Fire_Partical/Roket");
  const auto* fx = roket->GetComponent<tav::ParticleEffect>();
  const tav::Affine t = g.Scene().ScreenTransform(roket);
  // ParticlesAt is given the effect's own kind, duration, loop flag and height-to-width ratio, so
  // the samples follow the effect set up on the board.
  const float aspect = fx->size.y / fx->size.x;
  std::vector<art::Particle> ps;
  size_t seen = 0, all = 0;
  std::vector<float> radii;
  float left = 1e9f, right = -1e9f;
  // Two durations in steps of 0.05, so a looping effect is also sampled in its second round.
  for (double at = 0; at < fx->duration * 2; at += 0.05) {
    ps.clear();
    art::ParticlesAt(fx->kind, at, fx->duration, fx->loop, ps, aspect);
    for (const art::Particle& p : ps) {
      // Particle positions are fractions of the effect's size. Scaled and transformed, they are in
      // the same reference pixels as the card's rectangle.
      const tav::Vector2 s = t.Apply(p.x * fx->size.x, p.y * fx->size.y);
      ++all;
      // A particle behind the card, or above or below the screen, has already been counted in all,
      // so it lowers the share seen.
      if (card.Holds(s.x, s.y) || s.y < 0 || s.y > tav::Scene::kReferenceHeight) continue;
      ++seen;
      radii.push_back(p.radius * std::min(fx->size.x, fx->size.y));
      left = std::min(left, s.x);
      right = std::max(right, s.x);
    }
  }
  ASSERT_GT(all, 0u);
  // The cast keeps this from being an integer division, which would give 0 for any share below
  // one.
  EXPECT_GT(static_cast<double>(seen) / all, 0.6) << "most of the celebration is hidden by the card";
  // Only the median is needed, so a partial ordering will do: it puts the middle value in its
  // sorted position. A few very large sparks cannot hide that the rest are tiny, as they could
  // with an average.
  std::nth_element(radii.begin(), radii.begin() + static_cast<long>(radii.size() / 2), radii.end());
  EXPECT_GT(radii[radii.size() / 2], 6.f) << "sparks too small to see";
  EXPECT_GT(right - left, 0.5f * tav::Scene::kReferenceWidth) << "bursts crowd one spot";
}
