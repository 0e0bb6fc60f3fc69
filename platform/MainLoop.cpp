// Event queue ordered by (time, serial): events due at the same moment run in the order they were
// made, which is what makes a seeded match repeat exactly.
#include "platform/MainLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/Node.h"

namespace tav {

namespace {
constexpr double kEpsilon = 1e-9;

// Due times are kept to the microsecond, so that times which are equal on paper (0.7 s + 0.1 s and
// 0.8 s) are equal here too and their events run in the order they were made.
double Quantize(double t) { return std::round(t * 1e6) / 1e6; }

enum class EventKind : uint8_t { Call, Resume, TweenEnd };

struct Event {
  double time;
  uint64_t serial;
  EventKind kind;
  uint64_t id;
};

struct Later {
  bool operator()(const Event& a, const Event& b) const {
    return a.time > b.time || (a.time == b.time && a.serial > b.serial);
  }
};

struct CallRec {
  std::function<void()> fn;
  OwnerKey owner;
};

struct SeqRec {
  Sequence::Handle handle;
  OwnerKey owner;
  bool cancelled = false;
};

// Records by id, sorted: ids only grow, so a new record goes at the end. Finding one is a short
// binary search, where a hash table would divide by its bucket count on every event. Adding or
// removing a record moves the others: hold an id, not an iterator, across anything that may.
template <class T>
class ById {
 public:
  using Entry = std::pair<uint64_t, T>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  void emplace(uint64_t id, T rec) {
    if (entries_.empty() || entries_.back().first < id)
      entries_.emplace_back(id, std::move(rec));
    else
      entries_.emplace(LowerBound(id), id, std::move(rec));
  }
  iterator find(uint64_t id) {
    auto it = LowerBound(id);
    return it != entries_.end() && it->first == id ? it : entries_.end();
  }
  const_iterator find(uint64_t id) const { return const_cast<ById*>(this)->find(id); }
  size_t count(uint64_t id) const { return find(id) != end() ? 1 : 0; }
  size_t size() const { return entries_.size(); }
  void erase(iterator it) { entries_.erase(it); }
  size_t erase(uint64_t id) {
    auto it = find(id);
    if (it == entries_.end()) return 0;
    entries_.erase(it);
    return 1;
  }
  template <class Pred>
  void EraseIf(Pred pred) {
    std::erase_if(entries_, pred);
  }

 private:
  iterator LowerBound(uint64_t id) {
    return std::lower_bound(entries_.begin(), entries_.end(), id,
                            [](const Entry& e, uint64_t key) { return e.first < key; });
  }
  std::vector<Entry> entries_;
};

struct TweenRec {
  Node* node;
  TweenKind kind;
  Vector3 from, to;
  double start, duration;
  Ease ease;
  std::function<void()> done;
};
}  // namespace

struct MainLoop::Impl {
  std::priority_queue<Event, std::vector<Event>, Later> queue;
  ById<CallRec> calls;
  ById<SeqRec> seqs;
  // Running tweens in the order they were made (ids only grow), so they update in that order.
  std::vector<std::pair<uint64_t, TweenRec>> tweens;
  std::vector<uint64_t> running;  // sequences being resumed, innermost last
  uint64_t nextId = 1;
  uint64_t nextSerial = 1;

  std::mutex postMutex;
  std::condition_variable postCv;
  std::vector<std::function<void()>> posted;
  std::function<void()> wakeHook;  // guarded by postMutex
  std::atomic<bool> anyPosted{false};  // lets the loop skip the lock when nothing was posted

  void Push(double time, EventKind kind, uint64_t id) {
    queue.push(Event{Quantize(time), nextSerial++, kind, id});
  }
  bool Live(const Event& e) const {
    switch (e.kind) {
      case EventKind::Call: return calls.count(e.id) != 0;
      case EventKind::Resume: {
        auto it = seqs.find(e.id);
        return it != seqs.end() && !it->second.cancelled;
      }
      case EventKind::TweenEnd: return const_cast<Impl*>(this)->FindTween(e.id) != tweens.end();
    }
    return false;
  }
  void PruneTop() {
    while (!queue.empty() && !Live(queue.top())) queue.pop();
  }
  std::vector<std::pair<uint64_t, TweenRec>>::iterator FindTween(uint64_t id) {
    auto it = std::lower_bound(tweens.begin(), tweens.end(), id,
                               [](const auto& item, uint64_t key) { return item.first < key; });
    return it != tweens.end() && it->first == id ? it : tweens.end();
  }
  bool IsRunningNow(uint64_t id) const {
    return std::find(running.begin(), running.end(), id) != running.end();
  }
};

void Wait::await_suspend(Sequence::Handle h) const {
  h.promise().loop->ScheduleResume(h.promise().id, seconds);
}

MainLoop::MainLoop() : impl_(std::make_unique<Impl>()) {}

MainLoop::~MainLoop() {
  std::vector<Sequence::Handle> handles;
  for (auto& [id, rec] : impl_->seqs)
    if (rec.handle) handles.push_back(rec.handle);
  for (Sequence::Handle h : handles) h.destroy();
}

uint64_t MainLoop::Delay(double seconds, std::function<void()> fn, OwnerKey owner) {
  const uint64_t id = impl_->nextId++;
  impl_->calls.emplace(id, CallRec{std::move(fn), owner});
  impl_->Push(now_ + std::max(0.0, seconds), EventKind::Call, id);
  return id;
}

bool MainLoop::Cancel(uint64_t callId) { return impl_->calls.erase(callId) != 0; }

void MainLoop::CancelAll(OwnerKey owner) {
  impl_->calls.EraseIf([&](auto& kv) { return kv.second.owner == owner; });
}

bool MainLoop::IsPending(uint64_t callId) const { return impl_->calls.count(callId) != 0; }

uint64_t MainLoop::Start(OwnerKey owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return 0;
  const uint64_t id = impl_->nextId++;
  h.promise().loop = this;
  h.promise().id = id;
  impl_->seqs.emplace(id, SeqRec{h, owner});
  impl_->running.push_back(id);
  h.resume();
  impl_->running.pop_back();
  auto it = impl_->seqs.find(id);
  if (it != impl_->seqs.end() && (it->second.cancelled || h.done())) {
    h.destroy();
    impl_->seqs.erase(id);
    return 0;
  }
  return id;
}

void MainLoop::Stop(uint64_t sequenceId) {
  auto it = impl_->seqs.find(sequenceId);
  if (it == impl_->seqs.end()) return;
  if (impl_->IsRunningNow(sequenceId)) {
    it->second.cancelled = true;  // destroyed once it has suspended
    return;
  }
  it->second.handle.destroy();
  impl_->seqs.erase(sequenceId);
}

void MainLoop::StopAll(OwnerKey owner) {
  std::vector<uint64_t> ids;
  for (auto& [id, rec] : impl_->seqs)
    if (rec.owner == owner) ids.push_back(id);
  for (uint64_t id : ids) Stop(id);
}

bool MainLoop::IsRunning(uint64_t sequenceId) const {
  auto it = impl_->seqs.find(sequenceId);
  return it != impl_->seqs.end() && !it->second.cancelled;
}

int MainLoop::RunningCount(OwnerKey owner) const {
  int n = 0;
  for (auto& [id, rec] : impl_->seqs) n += (rec.owner == owner && !rec.cancelled) ? 1 : 0;
  return n;
}

void MainLoop::ScheduleResume(uint64_t sequenceId, double seconds) {
  auto it = impl_->seqs.find(sequenceId);
  if (it == impl_->seqs.end() || it->second.cancelled) return;
  impl_->Push(now_ + std::max(0.0, seconds), EventKind::Resume, sequenceId);
}

static Vector3 ReadValue(const Node* node, TweenKind kind) {
  switch (kind) {
    case TweenKind::Scale: return node->localScale;
    default: return node->localPosition;
  }
}

static void WriteValue(Node* node, TweenKind kind, const Vector3& v) {
  switch (kind) {
    case TweenKind::Scale: node->localScale = v; break;
    case TweenKind::LocalX: node->localPosition.x = v.x; break;
    case TweenKind::LocalPosition: node->localPosition = v; break;
  }
}

uint64_t MainLoop::TweenTo(Node* node, TweenKind kind, Vector3 to, double seconds, Ease ease,
                           std::function<void()> onComplete) {
  if (!node) return 0;
  const uint64_t id = impl_->nextId++;
  impl_->tweens.emplace_back(id, TweenRec{node, kind, ReadValue(node, kind), to, now_,
                                     std::max(0.0, seconds), ease, std::move(onComplete)});
  impl_->Push(now_ + std::max(0.0, seconds), EventKind::TweenEnd, id);
  return id;
}

void MainLoop::KillTweens(const Node* node) {
  std::erase_if(impl_->tweens, [&](auto& kv) { return kv.second.node == node; });
}

int MainLoop::ActiveTweens() const { return static_cast<int>(impl_->tweens.size()); }

void MainLoop::UpdateTweens() {
  for (auto& [id, t] : impl_->tweens) {
    const float frac = t.duration > 0 ? static_cast<float>((now_ - t.start) / t.duration) : 1.f;
    const float k = Evaluate(t.ease, std::min(frac, 1.f));
    WriteValue(t.node, t.kind, Lerp(t.from, t.to, k));
  }
}

void MainLoop::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(impl_->postMutex);
    impl_->posted.push_back(std::move(fn));
    if (impl_->wakeHook) impl_->wakeHook();
    impl_->anyPosted.store(true, std::memory_order_release);
  }
  impl_->postCv.notify_all();
}

void MainLoop::SetWakeHook(std::function<void()> hook) {
  std::lock_guard lock(impl_->postMutex);
  impl_->wakeHook = std::move(hook);
}

bool MainLoop::RunPosted() {
  if (!impl_->anyPosted.load(std::memory_order_acquire)) return false;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(impl_->postMutex);
    work.swap(impl_->posted);
    impl_->anyPosted.store(false, std::memory_order_relaxed);
  }
  for (auto& fn : work) {
    fn();
    Settle();
  }
  return !work.empty();
}

bool MainLoop::WaitForPosted(double maxSeconds) {
  {
    std::unique_lock lock(impl_->postMutex);
    impl_->postCv.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                           [&] { return !impl_->posted.empty(); });
  }
  return RunPosted();
}

bool MainLoop::RunEventsUntil(double target, uint64_t serialLimit) {
  bool ran = false;
  for (;;) {
    impl_->PruneTop();
    if (impl_->queue.empty()) break;
    const Event e = impl_->queue.top();
    if (e.time > target + kEpsilon || e.serial >= serialLimit) break;
    impl_->queue.pop();
    RunEvent(e.time, static_cast<int>(e.kind), e.id);
    ran = true;
  }
  return ran;
}

// One event taken off the queue: the clock moves to its time, running tweens are brought to that
// moment (handlers see them as they stand, on either clock), it runs, and the loop settles.
void MainLoop::RunEvent(double time, int kind, uint64_t id) {
  now_ = std::max(now_, time);
  if (!impl_->tweens.empty()) UpdateTweens();
  switch (static_cast<EventKind>(kind)) {
    case EventKind::Call: {
      auto it = impl_->calls.find(id);
      auto fn = std::move(it->second.fn);
      impl_->calls.erase(it);
      fn();
      break;
    }
    case EventKind::Resume: {
      // A sequence stopped while it runs is only marked, so its record outlives the resume; it is
      // looked up again after it, as the records may have moved meanwhile.
      // Not const: the browser build's library declares resume and destroy non-const.
      Sequence::Handle h = impl_->seqs.find(id)->second.handle;
      impl_->running.push_back(id);
      h.resume();
      impl_->running.pop_back();
      auto it = impl_->seqs.find(id);
      if (it->second.cancelled || h.done()) {
        h.destroy();
        impl_->seqs.erase(id);
      }
      break;
    }
    case EventKind::TweenEnd: {
      auto it = impl_->FindTween(id);
      WriteValue(it->second.node, it->second.kind, it->second.to);
      auto done = std::move(it->second.done);
      impl_->tweens.erase(it);
      if (done) done();
      break;
    }
  }
  Settle();
}

void MainLoop::Advance(double seconds) {
  RunPosted();
  const double target = now_ + std::max(0.0, seconds);
  RunEventsUntil(target, std::numeric_limits<uint64_t>::max());
  now_ = std::max(now_, target);
  if (!impl_->tweens.empty()) UpdateTweens();
  Settle();  // also frees what was destroyed outside any event (a tap, a test's own call)
}

bool MainLoop::RunNextEvent() {
  RunPosted();
  impl_->PruneTop();
  if (impl_->queue.empty()) return false;
  // Only this event: whatever it makes comes later in the queue's order.
  const Event e = impl_->queue.top();
  impl_->queue.pop();
  RunEvent(e.time, static_cast<int>(e.kind), e.id);
  return true;
}

bool MainLoop::HasEvents() const {
  impl_->PruneTop();
  return !impl_->queue.empty();
}

double MainLoop::NextEventTime() const {
  impl_->PruneTop();
  return impl_->queue.empty() ? std::numeric_limits<double>::infinity() : impl_->queue.top().time;
}

MainLoop::Load MainLoop::Pending() const {
  Load l;
  l.queued = impl_->queue.size();
  l.calls = impl_->calls.size();
  l.tweens = impl_->tweens.size();
  {
    std::lock_guard lock(impl_->postMutex);
    l.posted = impl_->posted.size();
  }
  std::unordered_map<OwnerKey, size_t> byOwner;
  for (auto& [id, rec] : impl_->seqs) {
    if (rec.cancelled) continue;
    ++l.sequences;
    l.mostSequencesOfOneOwner = std::max(l.mostSequencesOfOneOwner, ++byOwner[rec.owner]);
  }
  byOwner.clear();
  for (auto& [id, rec] : impl_->calls) l.mostCallsOfOneOwner = std::max(l.mostCallsOfOneOwner, ++byOwner[rec.owner]);
  return l;
}

void MainLoop::Frame(double dt) {
  RunPosted();
  const double target = now_ + std::max(0.0, dt);
  // Events made during this frame for "now" wait for the next frame, so a sequence that waits 0 s
  // in a loop cannot hold a frame for ever.
  RunEventsUntil(target, impl_->nextSerial);
  now_ = std::max(now_, target);
  UpdateTweens();
  if (frameHook_) frameHook_(dt);
  Settle();
}

void MainLoop::Settle() {
  if (settleHook_) settleHook_();
}

}  // namespace tav
