// The one owner of time. Everything the user sees runs here: delayed calls, timed sequences, tweens,
// posted work from other threads, and the per-frame hook that updates the scene.
//
// Two ways to drive it:
//  - Frame(dt): real time; run everything due within dt, then the per-frame hook (the desktop).
//  - Advance(seconds) / RunNextEvent(): virtual time; jump from one due event to the next without
//    stepping frames (tests, the simulator). A tween takes its end value when the clock passes its end.
// Either way, running tweens are brought to the current moment before each event runs (and at the
// end of Advance), so handlers read the same values on both clocks. Events due at the same moment
// (to the microsecond) run in the order they were made.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

namespace tav {

class Node;
using OwnerKey = const void*;

enum class TweenKind { LocalPosition, LocalX, Scale };

class MainLoop {
 public:
  MainLoop();
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  double Now() const { return now_; }

  // Delayed calls. An owner lets all of its calls be cancelled at once.
  uint64_t Delay(double seconds, std::function<void()> fn, OwnerKey owner = nullptr);
  bool Cancel(uint64_t callId);
  void CancelAll(OwnerKey owner);
  bool IsPending(uint64_t callId) const;

  // Timed sequences. Start runs the first part at once; returns 0 when the sequence ended at once.
  uint64_t Start(OwnerKey owner, Sequence sequence);
  void StopAll(OwnerKey owner);
  void Stop(uint64_t sequenceId);
  bool IsRunning(uint64_t sequenceId) const;
  int RunningCount(OwnerKey owner) const;

  // Tweens of a node's local position, local x or local scale; several may run on one node.
  uint64_t TweenTo(Node* node, TweenKind kind, Vector3 to, double seconds, Ease ease,
                   std::function<void()> onComplete = {});
  void KillTweens(const Node* node);
  int ActiveTweens() const;

  // Work from another thread, run on the loop at its next step.
  void Post(std::function<void()> fn);
  // Called on the posting thread after each Post, so that a loop asleep elsewhere (the desktop's
  // wait for input) wakes up for the work. Once it has been cleared, no call is under way.
  void SetWakeHook(std::function<void()> hook);
  // Real-time wait (tests of threaded services): block until posted work arrives or the time runs
  // out, then run what arrived. Returns true when something ran.
  bool WaitForPosted(double maxSeconds);
  bool RunPosted();

  // Virtual clock.
  void Advance(double seconds);
  bool RunNextEvent();        // jump to the next due event and run it; false when none is due
  bool HasEvents() const;
  double NextEventTime() const;  // +inf when none

  // Real time: run what is due within dt, then the per-frame hook with dt.
  void Frame(double dt);
  void SetFrameHook(std::function<void(double)> hook) { frameHook_ = std::move(hook); }
  // Called after every event so that destroyed nodes are freed outside any handler.
  void SetSettleHook(std::function<void()> hook) { settleHook_ = std::move(hook); }
  // True while a tween runs: the desktop then keeps drawing frames.
  bool Animating() const { return ActiveTweens() > 0; }

  // Used by Wait.
  void ScheduleResume(uint64_t sequenceId, double seconds);

  // What waits on the loop, for watchdogs that look for work piling up: entries in the queue
  // (cancelled ones included until their time comes), delayed calls, sequences, tweens, posted work,
  // and the most sequences and delayed calls held by any one owner.
  struct Load {
    size_t queued = 0, calls = 0, sequences = 0, tweens = 0, posted = 0;
    size_t mostSequencesOfOneOwner = 0, mostCallsOfOneOwner = 0;
  };
  Load Pending() const;

 private:
  struct Impl;
  bool RunEventsUntil(double target, uint64_t serialLimit);
  void RunEvent(double time, int kind, uint64_t id);
  void UpdateTweens();
  void Settle();

  double now_ = 0;
  std::unique_ptr<Impl> impl_;
  std::function<void(double)> frameHook_;
  std::function<void()> settleHook_;
};

}  // namespace tav
