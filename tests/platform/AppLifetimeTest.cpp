// Whole apps made and destroyed one after another in one process, as tests and the simulator do:
// every controller publishes its instance while its app lives and clears it when the app goes, and
// no shared counter carries over into the next app.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "rules/GamePlayManager.h"
#include "services/AdManager.h"
#include "services/PluginWrapper.h"
#include "services/RemoteConfigManager.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/UiManager.h"

namespace {

struct Published {
  const char* name;
  std::function<const tav::Component*()> get;
};

const std::vector<Published>& Instances() {
  static const std::vector<Published> all = {
      {"UiManager", [] { return UiManager::instance; }},
      {"GamePlayManager", [] { return GamePlayManager::instance; }},
      {"BoardSetUP", [] { return BoardSetUP::instance; }},
      {"ComputerMode", [] { return ComputerMode::instince; }},
      {"LocalMode", [] { return LocalMode::instince; }},
      {"SoundsManager", [] { return SoundsManager::instance; }},
      {"StackManager", [] { return StackManager::instance; }},
      {"RemoteConfigManager", [] { return RemoteConfigManager::instance; }},
      {"AdManager", [] { return AdManager::instance; }},
      {"PluginWrapper", [] { return PluginWrapper::instance; }},
  };
  return all;
}

bool InScene(tav::Scene& scene, const tav::Node* node) {
  for (const tav::Node* n = node; n; n = n->Parent())
    if (n == scene.Root()) return node->ActiveInHierarchy();
  return false;
}

}  // namespace

TEST(AppLifetime, InstancesBelongToTheLivingAppAndNothingCarriesOver) {
  for (const auto& p : Instances()) EXPECT_EQ(p.get(), nullptr) << p.name << " before any app";
  int32_t initialPlayerSize = 0;
  std::vector<const void*> previous(Instances().size(), nullptr);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    {
      HeadlessGame game;
      EXPECT_EQ(GamePlayManager::TURN_INDEX, -1);
      if (round == 0) initialPlayerSize = BoardSetUP::playerSize;
      EXPECT_EQ(BoardSetUP::playerSize, initialPlayerSize);
      for (size_t i = 0; i < Instances().size(); ++i) {
        const auto& p = Instances()[i];
        const tav::Component* c = p.get();
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_TRUE(InScene(game.Scene(), c->node)) << p.name << " is not on a live node of this app";
        EXPECT_TRUE(c->IsCreated()) << p.name;
        previous[i] = c;
      }
      // The sound manager and the back stack exist once each, found by their tags.
      EXPECT_EQ(game.Scene().FindAllWithTag("sound").size(), 1u);
      EXPECT_EQ(game.Scene().FindAllWithTag("stack").size(), 1u);

      // A match leaves its marks on the shared counters; the next app must not see them.
      GamePlayManager::TURN_INDEX = 2;
      BoardSetUP::playerSize = initialPlayerSize == 4 ? 3 : 4;
      for (int i = 0; i < 5; ++i) game.Frame();
      game.Advance(30.0);
    }
    for (const auto& p : Instances()) EXPECT_EQ(p.get(), nullptr) << p.name << " outlived its app";
    EXPECT_EQ(PluginWrapper::InternetStatusChangedCount(), 0) << "a handler of a gone app is still subscribed";
  }
  HeadlessGame last;
  EXPECT_EQ(GamePlayManager::TURN_INDEX, -1);
  EXPECT_EQ(BoardSetUP::playerSize, initialPlayerSize);
}

namespace {
class FrameCounter : public tav::ComponentOf<FrameCounter> {
 public:
  int updates = 0;
  FrameCounter() { wantsUpdate = true; }
  void Update(double) override { ++updates; }
};
}  // namespace

TEST(AppLifetime, AWholeAppOnTheVirtualClockStepsNoFrames) {
  HeadlessGame game;
  auto* counter = game.Scene().Root()->AddChild("Counter")->AddComponent<FrameCounter>();
  tav::Node* bg = game.Scene().Root()->AddChild("BG");
  bg->localScale = {0, 0, 0};
  game.Loop().TweenTo(bg, tav::TweenKind::Scale, {1, 1, 1}, 0.4, tav::Ease::Spring);
  game.Advance(60.0);
  while (game.Loop().RunNextEvent()) {
  }
  EXPECT_EQ(counter->updates, 0);
  EXPECT_EQ(bg->localScale, (tav::Vector3{1, 1, 1}));
  game.Frame();
  game.Back();
  EXPECT_EQ(counter->updates, 2);
}
