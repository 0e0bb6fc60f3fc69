// Hit testing walks the scene on its own, without sorting a whole draw list; it must answer as the
// topmost tap-taking item of the draw list does, at every point of the screen, in the app's real
// scenes: the main menu, a match waiting for a roll, tokens offered, the die-choice panel open, on
// portrait and landscape screens.
#include <gtest/gtest.h>

#include <cmath>

#include "app/sim/Simulator.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"
#include "shell/UiManager.h"

namespace {

bool Covers(const tav::Affine& screen, tav::Vector2 size, tav::Vector2 point) {
  if (std::fabs(screen.a * screen.d - screen.b * screen.c) < 1e-12f) return false;
  const tav::Vector2 local = screen.Inverse().Apply(point.x, point.y);
  return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

// The draw list read from its top down: the first item that takes a tap there.
tav::Node* FromDrawList(const tav::Scene& scene, tav::Vector2 point) {
  const auto list = scene.DrawList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    tav::Component* c = it->component;
    if (auto* b = dynamic_cast<tav::Button*>(c)) {
      if (b->interactable && Covers(it->screen, b->size, point)) return it->node;
    } else if (auto* t = dynamic_cast<tav::TapArea*>(c)) {
      if (t->enabled && Covers(it->screen, t->size, point)) return it->node;
    } else if (auto* in = dynamic_cast<tav::TextInput*>(c)) {
      if (Covers(it->screen, in->size, point)) return it->node;
    } else if (auto* s = dynamic_cast<tav::Sprite*>(c)) {
      if (s->blocksTaps && Covers(it->screen, s->size, point)) return it->node;
    }
  }
  return nullptr;
}

// Every few pixels over the screen; returns how many points something took.
int CompareEverywhere(const tav::Scene& scene, const char* what, float step = 6) {
  int hits = 0;
  const tav::Vector2 screen = scene.ScreenSize();
  for (float y = 0; y <= screen.y; y += step)
    for (float x = 0; x <= screen.x; x += step) {
      tav::Node* want = FromDrawList(scene, {x, y});
      tav::Node* got = scene.HitTest({x, y});
      EXPECT_EQ(got, want) << what << " at " << x << "," << y << ": " << (got ? got->Path() : "nothing") << " vs "
                           << (want ? want->Path() : "nothing");
      if (got != want) return hits;
      hits += got ? 1 : 0;
    }
  return hits;
}

TEST(HitTest, AnswersAsTheDrawListDoesEverywhere) {
  HeadlessGame menu;
  EXPECT_GT(CompareEverywhere(menu.Scene(), "main menu"), 100);

  Simulator sim(12);
  HeadlessGame& g = sim.game();
  UiManager::instance->myMode = PlayerModeSelection::local;
  BoardSetUP::playerSize = 4;
  BoardSetUP::instance->BoardRotate();
  EXPECT_GT(CompareEverywhere(g.Scene(), "waiting for a roll"), 10);

  GamePlayManager* gm = GamePlayManager::instance;
  // Two tokens of side 0 out and offered, the others of every side where they stand.
  for (int t = 0; t < 2; ++t) {
    TokenController* tc = gm->Token(0, t);
    tc->tokenLocalIndex = 5 + t;
    tc->tokenGlobalIndex = 5 + t;
  }
  gm->HighLight(0, {MovebleToken(0, {3, 4}), MovebleToken(1, {3})});
  EXPECT_GT(CompareEverywhere(g.Scene(), "tokens offered"), 10);
  gm->PerformMyTurn(0, 0, {3, 4});
  ASSERT_TRUE(gm->choiceDiceInMove->ActiveInHierarchy());
  EXPECT_GT(CompareEverywhere(g.Scene(), "die-choice panel"), 10);

  // On landscape screens: as tall as the reference (canvas pixels are reference pixels), and
  // taller (every canvas pixel larger).
  for (tav::Vector2 screen : {tav::Vector2{1518, 854}, tav::Vector2{1340, 1005}}) {
    g.Scene().SetScreenSize(screen);
    EXPECT_GT(CompareEverywhere(g.Scene(), "landscape die-choice panel", 9), 10);
    gm->DisableChoice();
    EXPECT_GT(CompareEverywhere(g.Scene(), "landscape tokens offered", 9), 10);
    gm->PerformMyTurn(0, 0, {3, 4});
  }
  HeadlessOptions wide;
  wide.screen = {1024, 768};
  HeadlessGame wideMenu(wide);
  EXPECT_GT(CompareEverywhere(wideMenu.Scene(), "landscape main menu", 9), 100);
}

}  // namespace
