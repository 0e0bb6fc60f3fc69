// The screens at a table of window sizes, portrait and landscape, from the smallest window to 4K:
// every button lies on the screen and takes a tap at its centre, the match screen's pieces lie on
// the screen without overlapping, a landscape board fills the height with the plates beside it,
// pop-ups cover the whole screen, and text stays readable.
#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "app/art/Painter.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(tav::Vector2 s) const { return x0 >= 0 && y0 >= 0 && x1 <= s.x && y1 <= s.y; }
  float Height() const { return y1 - y0; }
};

// Where an item of a node's local size shows (nodes turned by quarter turns only).
Box ScreenBox(const tav::Scene& scene, const tav::Node* n, tav::Vector2 size) {
  const tav::Affine m = scene.ScreenTransform(n);
  const tav::Vector2 c = m.Apply(0, 0);
  const float w = std::fabs(m.a * size.x) + std::fabs(m.c * size.y), h = std::fabs(m.b * size.x) + std::fabs(m.d * size.y);
  return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

void ExpectButtonsReachable(ShellGame& g, tav::Node* root) {
  EXPECT_TRUE(root->ActiveInHierarchy()) << root->Path() << " is not on screen";
  const tav::Vector2 screen = g.Scene().ScreenSize();
  std::function<void(tav::Node*)> walk = [&](tav::Node* n) {
    if (!n->ActiveSelf()) return;
    auto* b = n->GetComponent<tav::Button>();
    auto* in = n->GetComponent<tav::TextInput>();
    if ((b && b->interactable) || in) {
      const tav::Vector2 c = g.Scene().ScreenCentre(n);
      EXPECT_TRUE(c.x > 0 && c.x < screen.x && c.y > 0 && c.y < screen.y) << n->Path();
      EXPECT_EQ(g.Scene().HitTest(c), n) << n->Path() << " is covered";
    }
    for (auto& ch : n->Children()) walk(ch.get());
  };
  walk(root);
}

// Every label with text under a node, as many output pixels high as a window of that size shows.
void ExpectReadable(ShellGame& g, const tav::Node* root, float outputPerReference) {
  std::function<void(const tav::Node*)> walk = [&](const tav::Node* n) {
    if (!n->ActiveSelf()) return;
    if (auto* l = n->GetComponent<tav::TextLabel>(); l && !l->text.empty()) {
      const float px = l->fontSize * g.Scene().ScreenTransform(n).ScaleY() * outputPerReference;
      EXPECT_GE(px, 10.f) << n->Path() << " \"" << l->text << "\"";
    }
    for (auto& ch : n->Children()) walk(ch.get());
  };
  walk(root);
}

struct WindowSize {
  int w, h;
};
// The smallest window (portrait), phones, desktop windows of every common shape, 4K.
const WindowSize kSizes[] = {{360, 640},   {480, 854},   {720, 1280},  {1080, 2340}, {600, 800},
                             {900, 900},   {768, 640},   {1024, 768},  {1280, 700},  {1366, 768},
                             {1920, 1080}, {2560, 1080}, {3840, 2160}, {2160, 3840}};

HeadlessOptions Sized(WindowSize s) {
  HeadlessOptions o;
  o.screen = {s.w, s.h};
  return o;
}

std::string Label(WindowSize s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

}  // namespace

TEST(Layout, EveryButtonOfEachScreenTakesItsTapsAtEveryWindowSize) {
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(Label(size));
    ShellGame g(Sized(size));
    const tav::ScreenFit fit = g.Scene().shapes.Fit(size.w, size.h);
    EXPECT_EQ(g.Scene().ScreenSize(), fit.size);
    EXPECT_EQ(fit.Landscape(), size.w >= 1.2f * size.h);
    ExpectButtonsReachable(g, g.Ui("Main_Menu"));
    ExpectReadable(g, g.Ui("Main_Menu"), fit.scale);
    g.TapUi("Main_Menu/Computer_Button");
    ExpectButtonsReachable(g, g.Ui("Computer_Selection"));
    ExpectReadable(g, g.Ui("Computer_Selection"), fit.scale);
    g.Back();
    g.TapUi("Main_Menu/Local_Button");
    g.TapUi("Local_Selection/BG/Four_Button");
    ExpectButtonsReachable(g, g.Ui("Local_Selection"));
    g.Back();
    g.TapUi("Main_Menu/Rules_Button");
    ExpectButtonsReachable(g, g.Ui("Rules_Panel"));
    ExpectReadable(g, g.Ui("Rules_Panel"), fit.scale);
    g.Back();
    g.TapUi("Main_Menu/Statistics");
    ExpectButtonsReachable(g, g.Ui("Statistics_Panel"));
    ExpectReadable(g, g.Ui("Statistics_Panel"), fit.scale);
    g.TapUi("Statistics_Panel/BG/Reset_Button");
    ExpectButtonsReachable(g, g.Ui("Statistics_Reset_Panel"));
    ExpectReadable(g, g.Ui("Statistics_Reset_Panel"), fit.scale);
    g.Back();
    g.Back();
    g.TapUi("Main_Menu/Setting");
    ExpectButtonsReachable(g, g.Ui("Setting_Panel/Music"));
    ExpectButtonsReachable(g, g.Ui("Setting_Panel/Vibration"));
    ExpectButtonsReachable(g, g.Ui("Setting_Panel/Cancel_Setting"));
    g.Back();
    g.Back();
    g.Advance(0.5);
    ExpectButtonsReachable(g, g.Ui("Quit_Panel"));
    g.Back();
    g.StartLocalMatch();
    g.TapMatch("Game_Play_Canvas/SettingButton");
    ExpectButtonsReachable(g, g.Manager().setting_game_play);
    ExpectButtonsReachable(g, g.Match("Game_Play_Canvas/Back_Button"));
    g.TapMatch("Game_Play_Canvas/Back_Button");
    ExpectButtonsReachable(g, g.Ui("Leave_Panel"));
    // The pop-up's shade covers the whole screen: a tap in any corner stays on it.
    const tav::Vector2 s = g.Scene().ScreenSize();
    for (tav::Vector2 corner : {tav::Vector2{3, 3}, tav::Vector2{s.x - 3, 3}, tav::Vector2{3, s.y - 3},
                                tav::Vector2{s.x - 3, s.y - 3}})
      EXPECT_EQ(g.Scene().HitTest(corner), g.Ui("Leave_Panel/BG")) << corner.x << "," << corner.y;
    g.Back();
    g.Manager().SetWinnerPlayer({});
    ExpectButtonsReachable(g, g.Ui("Winner_Panel"));
  }
}

TEST(Layout, TheMatchScreensPiecesLieOnTheScreenApartAndALandscapeBoardFillsTheHeight) {
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(Label(size));
    ShellGame g(Sized(size));
    const tav::Scene& scene = g.Scene();
    const tav::Vector2 screen = scene.ScreenSize();
    g.TapUi("Main_Menu/Local_Button");
    g.TapUi("Local_Selection/BG/Four_Button");
    g.TapUi("Local_Selection/BG/Start_Button");
    g.Manager().SetTextToBoards("Bonus of 20 squares");

    // What stands on the screen at once; a side's dice show only in its turn, so two sides' dice
    // may share a place, but no dice may lie on anything else.
    struct Piece {
      std::string name;
      Box box;
    };
    std::vector<Piece> fixed, dice;
    const tav::Node* board = g.Ctx().boardParent->FindChild("Board");
    const Box boardBox = ScreenBox(scene, board, board->GetComponent<tav::Sprite>()->size);
    fixed.push_back({"board", boardBox});
    for (const char* b : {"Game_Play_Canvas/Back_Button", "Game_Play_Canvas/SettingButton"}) {
      const tav::Node* n = g.Match(b);
      fixed.push_back({b, ScreenBox(scene, n, n->GetComponent<tav::Button>()->size)});
    }
    const tav::Node* message = g.Match("Game_Play_Canvas/DiseAdd_Text");
    fixed.push_back({"message", ScreenBox(scene, message, message->GetComponent<tav::TextLabel>()->size)});
    std::vector<Box> plates;
    for (tav::Node* side : GamePlayManager::instance->playPlayerOnBoard) {
      const tav::Node* profile = side->FindChild("Profile");
      const tav::Node* arrow = profile->FindChild("Arrow_Turn_Indicator");
      const tav::Node* dices = side->FindChild("Dices");
      fixed.push_back({side->name + " plate", ScreenBox(scene, profile, profile->GetComponent<tav::Sprite>()->size)});
      plates.push_back(fixed.back().box);
      fixed.push_back({side->name + " arrow", ScreenBox(scene, arrow, arrow->GetComponent<tav::Sprite>()->size)});
      dice.push_back({side->name + " dice", ScreenBox(scene, dices, dices->GetComponent<tav::TapArea>()->size)});
    }
    for (size_t i = 0; i < fixed.size(); ++i) {
      EXPECT_TRUE(fixed[i].box.Inside(screen)) << fixed[i].name;
      for (size_t j = i + 1; j < fixed.size(); ++j)
        EXPECT_FALSE(fixed[i].box.Meets(fixed[j].box)) << fixed[i].name << " meets " << fixed[j].name;
    }
    for (const Piece& d : dice) {
      EXPECT_TRUE(d.box.Inside(screen)) << d.name;
      for (const Piece& f : fixed) EXPECT_FALSE(d.box.Meets(f.box)) << d.name << " meets " << f.name;
    }

    if (screen.x > screen.y) {
      // Wide enough, the board is as tall as the screen; narrower, it leaves the columns beside it
      // their width, and is still larger than a portrait screen in the same window would show it.
      if (screen.x >= 1.6f * screen.y) {
        EXPECT_GE(boardBox.Height(), 0.9f * screen.y);
      }
      const float portraitBoard = 2 * art::kBoardHalf * 80 * tav::ScreenShapes{}.Fit(size.w, size.h).scale;
      EXPECT_GT(boardBox.Height() * scene.shapes.Fit(size.w, size.h).scale, portraitBoard);
      for (const Box& p : plates) EXPECT_TRUE(p.x1 <= boardBox.x0 || p.x0 >= boardBox.x1);
    } else {
      // Portrait: the board spans the screen's width, the plates above and below it.
      EXPECT_GE(boardBox.x1 - boardBox.x0, 0.9f * screen.x * g.Ctx().boardParent->localScale.x);
      for (const Box& p : plates) EXPECT_TRUE(p.y1 <= boardBox.y0 || p.y0 >= boardBox.y1);
    }
    ExpectReadable(g, g.Ctx().gamePlay, scene.shapes.Fit(size.w, size.h).scale);
  }
}

TEST(Layout, APortraitScreenKeepsThePiecesWhereTheyWereBuiltAndAResizeBackRestoresThem) {
  ShellGame g;
  tav::Scene& scene = g.Scene();
  g.StartLocalMatch();
  const tav::Node* back = g.Match("Game_Play_Canvas/Back_Button");
  const tav::Node* side = GamePlayManager::instance->playPlayerOnBoard[0];
  const tav::Node* dices = side->FindChild("Dices");
  EXPECT_EQ(scene.ScreenCentre(back), (tav::Vector2{48, 39}));
  EXPECT_EQ(scene.pixelsPerUnit, 80.f);
  const tav::Vector2 plate = scene.ScreenCentre(side->FindChild("Profile"));
  const tav::Vector2 dice = scene.ScreenCentre(dices);

  scene.SetScreenSize(scene.shapes.Fit(1920, 1080).size);
  EXPECT_GT(scene.pixelsPerUnit, 120.f);
  EXPECT_EQ(scene.ScreenCentre(back), (tav::Vector2{48, 39})) << "the corner button keeps to its corner";
  EXPECT_NE(scene.ScreenCentre(dices), dice);
  scene.SetScreenSize({480, 854});
  EXPECT_EQ(scene.pixelsPerUnit, 80.f);
  EXPECT_EQ(scene.ScreenCentre(side->FindChild("Profile")), plate);
  EXPECT_EQ(scene.ScreenCentre(dices), dice);
}
