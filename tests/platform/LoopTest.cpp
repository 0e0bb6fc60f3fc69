// Contracts of the main loop: ordering on the virtual clock, sequences per owner, tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/MainLoop.h"
#include "platform/Node.h"

using namespace tav;

namespace {
Sequence Steps(std::vector<std::string>& out, std::string name, double wait, int count) {
  for (int i = 0; i < count; ++i) {
    out.push_back(name + std::to_string(i));
    co_await Wait(wait);
  }
  out.push_back(name + "-end");
}
}  // namespace

TEST(MainLoop, SequencesAndCallsInterleaveInTimeOrder) {
  MainLoop loop;
  std::vector<std::string> out;
  int ownerA = 0, ownerB = 0;
  loop.Start(&ownerA, Steps(out, "a", 0.5, 2));
  loop.Start(&ownerB, Steps(out, "b", 0.3, 2));
  loop.Delay(0.4, [&] { out.push_back("call"); });
  EXPECT_EQ(out, (std::vector<std::string>{"a0", "b0"}));  // first parts run at once
  loop.Advance(1.0);
  EXPECT_EQ(out, (std::vector<std::string>{"a0", "b0", "b1", "call", "a1", "b-end", "a-end"}));
}

TEST(MainLoop, StoppingOneOwnerLeavesOthersRunning) {
  MainLoop loop;
  std::vector<std::string> out;
  int ownerA = 0, ownerB = 0;
  loop.Start(&ownerA, Steps(out, "a", 0.1, 5));
  loop.Start(&ownerB, Steps(out, "b", 0.1, 5));
  loop.Advance(0.15);
  loop.StopAll(&ownerA);
  EXPECT_EQ(loop.RunningCount(&ownerA), 0);
  loop.Advance(1.0);
  EXPECT_EQ(std::count(out.begin(), out.end(), "b-end"), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), "a-end"), 0);
}

TEST(MainLoop, CancelledCallNeverRuns) {
  MainLoop loop;
  int ran = 0;
  const uint64_t id = loop.Delay(1.0, [&] { ++ran; });
  loop.Delay(2.0, [&] { ran += 10; });
  EXPECT_TRUE(loop.Cancel(id));
  loop.Advance(3.0);
  EXPECT_EQ(ran, 10);
}

TEST(HeadlessApp, CanBeMadeAndDestroyedManyTimes) {
  for (int i = 0; i < 3; ++i) {
    HeadlessGame game;
    EXPECT_NE(game.Find("Managers"), nullptr);
    game.Frame();
  }
}
