// Hit testing walks the scene on its own, without sorting a whole draw list; it must answer as the
// topmost tap-taking item of the draw list does, at every point of the screen, in the app's real
// scenes: the main menu, a match waiting for a roll, tokens offered, the die-choice panel open.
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

// Every 6 pixels over the screen; returns how many points something took.
int CompareEverywhere(const tav::Scene& scene, const char* what) {
  int hits = 0;
  for (float y = 0; y <= tav::Scene::kReferenceHeight; y += 6)
    for (float x = 0; x <= tav::Scene::kReferenceWidth; x += 6) {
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
}

}  // namespace
