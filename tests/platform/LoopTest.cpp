// Contracts of the main loop: ordering on the virtual clock, sequences per owner, delayed calls,
// tweens and their eases, and the difference between jumping to events and stepping frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/Ease.h"
#include "platform/MainLoop.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

using namespace tav;
using Journal = std::vector<std::string>;

namespace {
Sequence Steps(Journal& out, std::string name, double wait, int count) {
  for (int i = 0; i < count; ++i) {
    out.push_back(name + std::to_string(i));
    co_await Wait(wait);
  }
  out.push_back(name + "-end");
}

Sequence Waits(Journal& out, std::string name, std::vector<double> waits) {
  for (double w : waits) co_await Wait(w);
  out.push_back(name);
}

Sequence SpinZero(int& n) {
  for (;;) {
    ++n;
    co_await Wait(0);
  }
}

// The ease curves as written down for the game, computed here in double precision.
double SpringRef(double t) {
  const double pi = 3.14159265358979323846;
  return (std::sin(t * pi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
}
double OutBounceRef(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
}  // namespace

TEST(MainLoop, SequencesAndCallsInterleaveInTimeOrder) {
  MainLoop loop;
  Journal out;
  int ownerA = 0, ownerB = 0;
  loop.Start(&ownerA, Steps(out, "a", 0.5, 2));
  loop.Start(&ownerB, Steps(out, "b", 0.3, 2));
  loop.Delay(0.4, [&] { out.push_back("call"); });
  EXPECT_EQ(out, (Journal{"a0", "b0"}));  // first parts run at once
  loop.Advance(1.0);
  EXPECT_EQ(out, (Journal{"a0", "b0", "b1", "call", "a1", "b-end", "a-end"}));
}

TEST(MainLoop, EventsDueTogetherRunInTheOrderTheyWereMade) {
  MainLoop loop;
  Node node("n");
  Journal out;
  int owner = 0;
  loop.Delay(0.5, [&] { out.push_back("call1"); });
  loop.Start(&owner, Waits(out, "seq", {0.5}));
  loop.TweenTo(&node, TweenKind::LocalX, {1, 0, 0}, 0.5, Ease::Linear, [&] { out.push_back("tween"); });
  loop.Delay(0.5, [&] { out.push_back("call2"); });
  // Made later, at 0.7 s, but due at 0.8 s like the call made first; 0.7 + 0.1 is not 0.8 in
  // binary floating point, which must not put it ahead of the call.
  loop.Delay(0.8, [&] { out.push_back("call-0.8"); });
  loop.Start(&owner, Waits(out, "seq-0.7+0.1", {0.7, 0.1}));
  loop.Advance(1.0);
  EXPECT_EQ(out, (Journal{"call1", "seq", "tween", "call2", "call-0.8", "seq-0.7+0.1"}));
}

TEST(MainLoop, RunNextEventRunsOneEventAdvanceRunsAllDue) {
  MainLoop loop;
  Journal out;
  loop.Delay(0.2, [&] {
    out.push_back("a");
    loop.Delay(0.1, [&] { out.push_back("c"); });  // made by a handler, due within the same span
  });
  loop.Delay(0.25, [&] { out.push_back("b"); });
  EXPECT_DOUBLE_EQ(loop.NextEventTime(), 0.2);
  EXPECT_TRUE(loop.RunNextEvent());
  EXPECT_EQ(out, (Journal{"a"}));
  EXPECT_DOUBLE_EQ(loop.Now(), 0.2);  // the clock jumped to the event, no further
  EXPECT_TRUE(loop.RunNextEvent());
  EXPECT_EQ(out, (Journal{"a", "b"}));
  EXPECT_DOUBLE_EQ(loop.Now(), 0.25);

  MainLoop other;
  Journal out2;
  other.Delay(0.2, [&] {
    out2.push_back("a");
    other.Delay(0.1, [&] { out2.push_back("c"); });
  });
  other.Delay(0.25, [&] { out2.push_back("b"); });
  other.Delay(0.9, [&] { out2.push_back("late"); });
  other.Advance(0.5);
  EXPECT_EQ(out2, (Journal{"a", "b", "c"}));
  EXPECT_DOUBLE_EQ(other.Now(), 0.5);  // the whole span passed, with or without events
  other.Advance(0.1);
  EXPECT_DOUBLE_EQ(other.Now(), 0.6);
  EXPECT_TRUE(other.HasEvents());
  EXPECT_TRUE(other.RunNextEvent());
  EXPECT_FALSE(other.RunNextEvent());
  EXPECT_FALSE(other.HasEvents());
  EXPECT_EQ(other.NextEventTime(), std::numeric_limits<double>::infinity());
}

TEST(MainLoop, FrameWithAZeroWaitInALoopReturns) {
  MainLoop loop;
  int spins = 0, rearms = 0;
  int owner = 0;
  loop.Start(&owner, SpinZero(spins));
  std::function<void()> rearm = [&] {
    ++rearms;
    loop.Delay(0, rearm);
  };
  loop.Delay(0, rearm);
  for (int i = 0; i < 3; ++i) loop.Frame(1.0 / 60);
  EXPECT_EQ(spins, 4);  // first part, then one resume a frame
  EXPECT_EQ(rearms, 3);
  loop.StopAll(&owner);
}

TEST(MainLoop, StoppingOneOwnerLeavesOthersRunning) {
  MainLoop loop;
  Journal out;
  int ownerA = 0, ownerB = 0;
  const uint64_t a1 = loop.Start(&ownerA, Steps(out, "a", 0.1, 5));
  loop.Start(&ownerA, Steps(out, "x", 0.1, 5));
  loop.Start(&ownerB, Steps(out, "b", 0.1, 5));
  int callsA = 0, callsB = 0;
  loop.Delay(0.5, [&] { ++callsA; }, &ownerA);
  loop.Delay(0.5, [&] { ++callsB; }, &ownerB);
  loop.Advance(0.15);
  EXPECT_EQ(loop.RunningCount(&ownerA), 2);
  loop.StopAll(&ownerA);
  EXPECT_FALSE(loop.IsRunning(a1));
  EXPECT_EQ(loop.RunningCount(&ownerA), 0);
  EXPECT_EQ(loop.RunningCount(&ownerB), 1);
  loop.CancelAll(&ownerA);
  loop.Advance(1.0);
  EXPECT_EQ(std::count(out.begin(), out.end(), "b-end"), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), "a2"), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), "x-end"), 0);
  EXPECT_EQ(callsA, 0);
  EXPECT_EQ(callsB, 1);
  EXPECT_EQ(loop.RunningCount(&ownerB), 0);  // finished sequences are gone
}

namespace {
Sequence StopsItself(MainLoop& loop, Journal& out, const void* owner, const void* sibling) {
  out.push_back("one");
  co_await Wait(0.1);
  loop.StopAll(owner);  // also the sibling, which is due at the same moment
  (void)sibling;
  out.push_back("rest of this step");
  co_await Wait(0.1);
  out.push_back("never");
}
}  // namespace

TEST(MainLoop, ASequenceThatStopsItsOwnerEndsAtItsNextWait) {
  MainLoop loop;
  Journal out;
  int owner = 0;
  const uint64_t id = loop.Start(&owner, StopsItself(loop, out, &owner, nullptr));
  loop.Start(&owner, Waits(out, "sibling", {0.1}));
  EXPECT_NE(id, 0u);
  loop.Advance(1.0);
  EXPECT_EQ(out, (Journal{"one", "rest of this step"}));
  EXPECT_FALSE(loop.IsRunning(id));
  EXPECT_EQ(loop.RunningCount(&owner), 0);
  EXPECT_FALSE(loop.HasEvents());
  // A sequence with no wait ends inside Start.
  EXPECT_EQ(loop.Start(&owner, Waits(out, "instant", {})), 0u);
  EXPECT_EQ(out.back(), "instant");
}

namespace {
// "c0", "c1"...: appended, not "c" + to_string (GCC 12 warns of an overlapping copy there in Release).
std::string CrowdName(int i) {
  std::string name = "c";
  name += std::to_string(i);
  return name;
}

// While it runs, starts many sequences and calls and stops one started before it, so that the
// loop's records grow and move under it; then it waits once more.
Sequence Crowds(MainLoop& loop, Journal& out, const void* crowd, uint64_t victim, int& finished) {
  co_await Wait(0.1);
  for (int i = 0; i < 64; ++i) {
    loop.Start(crowd, Waits(out, CrowdName(i), {0.05 * (i % 3)}));
    loop.Delay(0.01 * (i % 5), [&finished] { ++finished; }, crowd);
  }
  loop.Stop(victim);
  out.push_back("crowded");
  co_await Wait(0.1);
  out.push_back("crowd-end");
}
}  // namespace

TEST(MainLoop, RecordsMadeAndRemovedWhileASequenceRunsLeaveItsOwnRecordRight) {
  MainLoop loop;
  Journal out;
  int owner = 0, crowd = 0, victimOwner = 0, finished = 0;
  const uint64_t victim = loop.Start(&victimOwner, Steps(out, "v", 0.1, 5));
  const uint64_t id = loop.Start(&owner, Crowds(loop, out, &crowd, victim, finished));
  loop.Advance(0.1);
  EXPECT_TRUE(loop.IsRunning(id));
  EXPECT_FALSE(loop.IsRunning(victim));
  EXPECT_EQ(std::count(out.begin(), out.end(), "crowded"), 1);
  loop.Advance(1.0);
  EXPECT_EQ(std::count(out.begin(), out.end(), "crowd-end"), 1);
  EXPECT_FALSE(loop.IsRunning(id));
  EXPECT_EQ(loop.RunningCount(&owner), 0);
  EXPECT_EQ(loop.RunningCount(&crowd), 0);
  EXPECT_EQ(finished, 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(std::count(out.begin(), out.end(), CrowdName(i)), 1) << i;
  EXPECT_EQ(std::count(out.begin(), out.end(), "v1"), 1);  // due just before the crowd, at 0.1 s
  EXPECT_EQ(std::count(out.begin(), out.end(), "v2"), 0);  // stopped before it
  EXPECT_FALSE(loop.HasEvents());
}

TEST(MainLoop, CancelledCallNeverRuns) {
  MainLoop loop;
  int ran = 0;
  const uint64_t id = loop.Delay(1.0, [&] { ++ran; });
  const uint64_t other = loop.Delay(2.0, [&] { ran += 10; });
  loop.Delay(0.5, [&] { EXPECT_TRUE(loop.Cancel(id)); });  // cancelled from another call
  EXPECT_TRUE(loop.IsPending(id));
  loop.Advance(3.0);
  EXPECT_EQ(ran, 10);
  EXPECT_FALSE(loop.IsPending(other));
  EXPECT_FALSE(loop.Cancel(id));
}

// What waits on the loop, as watchdogs read it: a cancelled call leaves the queue only when its time
// comes; sequences and calls are counted by owner, a stopped sequence no more.
TEST(MainLoop, PendingWorkCountsCancelledEntriesUntilTheyComeUpAndTheBusiestOwner) {
  MainLoop loop;
  Journal out;
  int a = 0, b = 0;
  const uint64_t call = loop.Delay(5.0, [] {}, &a);
  loop.Delay(1.0, [] {}, &b);
  loop.Delay(1.0, [] {}, &b);
  loop.Start(&a, Steps(out, "x", 1.0, 3));
  const uint64_t second = loop.Start(&a, Steps(out, "y", 1.0, 3));
  loop.Start(&b, Steps(out, "z", 1.0, 3));
  MainLoop::Load l = loop.Pending();
  EXPECT_EQ(l.calls, 3u);
  EXPECT_EQ(l.mostCallsOfOneOwner, 2u);
  EXPECT_EQ(l.sequences, 3u);
  EXPECT_EQ(l.mostSequencesOfOneOwner, 2u);
  EXPECT_EQ(l.queued, 6u);

  loop.Cancel(call);
  loop.Stop(second);
  l = loop.Pending();
  EXPECT_EQ(l.calls, 2u);
  EXPECT_EQ(l.sequences, 2u);
  EXPECT_EQ(l.mostSequencesOfOneOwner, 1u);
  EXPECT_EQ(l.queued, 6u) << "cancelled entries stay queued until their time";
  loop.Advance(10.0);
  l = loop.Pending();
  EXPECT_EQ(l.queued, 0u);
  EXPECT_EQ(l.calls + l.sequences + l.tweens + l.posted, 0u);
}

TEST(MainLoop, PostedWorkFromAnotherThreadRunsOnTheLoop) {
  MainLoop loop;
  std::thread::id ranOn;
  std::thread worker([&] { loop.Post([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  loop.Advance(0);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Eases, CurvesAtSomeFractions) {
  for (double t : {0.1, 0.25, 0.3, 0.5, 0.7, 0.75, 0.9, 0.95}) {
    EXPECT_NEAR(Spring(static_cast<float>(t)), SpringRef(t), 1e-5) << t;
    EXPECT_NEAR(Evaluate(Ease::Spring, static_cast<float>(t)), SpringRef(t), 1e-5) << t;
    EXPECT_NEAR(OutBounce(static_cast<float>(t)), OutBounceRef(t), 1e-5) << t;
    EXPECT_NEAR(Evaluate(Ease::OutBounce, static_cast<float>(t)), OutBounceRef(t), 1e-5) << t;
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, static_cast<float>(t)), static_cast<float>(t));
  }
  EXPECT_NEAR(OutBounce(0.5f), 0.765625, 1e-6);
  EXPECT_NEAR(OutBounce(1 / 2.75f), 1.0, 1e-6);  // first touch of the floor
  EXPECT_GT(Spring(0.6f), 1.08f);                  // the spring overshoots its target
  EXPECT_LT(Spring(0.8f), 0.98f);                  // and swings back below it
  for (Ease e : {Ease::Linear, Ease::OutBounce, Ease::Spring}) {
    EXPECT_EQ(Evaluate(e, 0), 0);
    EXPECT_EQ(Evaluate(e, 1), 1);
    EXPECT_EQ(Evaluate(e, 1.5f), 1);
  }
}

TEST(Tweens, EndValuesCompletionAndSideBySideTweensOfOneNode) {
  MainLoop loop;
  Node node("BG");
  node.localPosition = {1, 2, 3};
  node.localScale = {0, 0, 0};
  int scaled = 0, slid = 0;
  loop.TweenTo(&node, TweenKind::Scale, {1, 1, 1}, 0.4, Ease::Spring, [&] { ++scaled; });
  loop.TweenTo(&node, TweenKind::LocalX, {-145, 0, 0}, 0.3, Ease::OutBounce, [&] { ++slid; });
  EXPECT_EQ(loop.ActiveTweens(), 2);
  EXPECT_TRUE(loop.Animating());
  loop.Advance(0.3);
  EXPECT_EQ(node.localPosition, (Vector3{-145, 2, 3}));  // only x moves
  EXPECT_EQ(slid, 1);
  EXPECT_EQ(scaled, 0);
  loop.Advance(0.2);
  EXPECT_EQ(node.localScale, (Vector3{1, 1, 1}));
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(loop.ActiveTweens(), 0);

  bool done = false;
  loop.TweenTo(&node, TweenKind::LocalPosition, {4, 5, 0}, 0, Ease::Linear, [&] { done = true; });
  EXPECT_TRUE(loop.RunNextEvent());
  EXPECT_TRUE(done);
  EXPECT_EQ(node.localPosition, (Vector3{4, 5, 0}));
}

TEST(Tweens, IntermediateValuesUnderFrames) {
  MainLoop loop;
  Node token("Token_0"), bg("BG");
  bg.localScale = {0, 0, 0};
  loop.TweenTo(&token, TweenKind::LocalPosition, {1, -2, 0}, 1.0, Ease::Linear);
  loop.TweenTo(&bg, TweenKind::Scale, {1, 1, 1}, 0.4, Ease::Spring);
  loop.Frame(0.1);
  EXPECT_NEAR(token.localPosition.x, 0.1f, 1e-5f);
  EXPECT_NEAR(bg.localScale.x, SpringRef(0.25), 1e-5);
  loop.Frame(0.2);
  EXPECT_NEAR(token.localPosition.x, 0.3f, 1e-5f);
  EXPECT_NEAR(token.localPosition.y, -0.6f, 1e-5f);
  EXPECT_NEAR(bg.localScale.y, SpringRef(0.75), 1e-5);
  loop.Frame(0.2);
  EXPECT_EQ(bg.localScale, (Vector3{1, 1, 1}));
  loop.Frame(0.6);
  EXPECT_EQ(token.localPosition, (Vector3{1, -2, 0}));
}

TEST(Tweens, HandlersSeeTheValueOfTheMomentTheyRunAt) {
  // A call due in the middle of a tween reads the node as it stands at that moment, on the
  // virtual clock as under frames.
  for (bool frames : {false, true}) {
    MainLoop loop;
    Node token("Token_0");
    float seen = -1;
    loop.TweenTo(&token, TweenKind::LocalX, {2, 0, 0}, 1.0, Ease::Linear);
    loop.Delay(0.25, [&] { seen = token.localPosition.x; });
    if (frames) {
      for (int i = 0; i < 10; ++i) loop.Frame(0.1);
    } else {
      loop.Advance(0.5);
      EXPECT_NEAR(token.localPosition.x, 1.0f, 1e-5f);
    }
    EXPECT_NEAR(seen, 0.5f, 1e-5f) << (frames ? "frames" : "virtual");
  }
}

namespace {
class Ticker : public ComponentOf<Ticker> {
 public:
  int* updates = nullptr;
  Ticker() { wantsUpdate = true; }
  void Update(double) override { ++*updates; }
};
}  // namespace

TEST(VirtualClock, JumpsBetweenEventsWithoutSteppingFrames) {
  Platform platform;
  Scene scene(platform);
  int updates = 0;
  Node* n = scene.Root()->AddChild("Ticking");
  n->AddComponent<Ticker>()->updates = &updates;
  scene.Start();
  int owner = 0;
  Journal out;
  platform.loop.Start(&owner, Steps(out, "s", 0.15, 20));
  platform.loop.TweenTo(n, TweenKind::LocalPosition, {-2.295f, 0, 0}, 0.5, Ease::OutBounce);
  platform.loop.Advance(1.0);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(n->localPosition, (Vector3{-2.295f, 0, 0}));  // passed its end: end value exactly
  while (platform.loop.RunNextEvent()) {
  }
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(out.back(), "s-end");
  platform.loop.Frame(1.0 / 30);
  EXPECT_EQ(updates, 1);
}
