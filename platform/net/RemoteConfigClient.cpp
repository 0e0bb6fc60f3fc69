// Remote-configuration client: one worker, a queue of tasks, values behind one mutex.
#include "platform/net/RemoteConfigClient.h"

#include <nlohmann/json.hpp>

namespace tav::net {

// Fetches a JSON object of settings and serves its values by key. Public calls queue tasks that
// run one at a time, either on a worker thread or, when OnLoop() holds, as steps posted to the
// main loop; each task calls finished when it is over, which on the loop starts the next. A fetch
// passes through DoFetch and FinishFetch into fetched_, and readers see it only after Activate
// copies it to active_. Stop ends both ways of running, and tasks queued afterwards are dropped.
RemoteConfigClient::RemoteConfigClient(RemoteConfigOptions options) : options_(std::move(options)) {}

RemoteConfigClient::~RemoteConfigClient() { Stop(); }

void RemoteConfigClient::Stop() {
  std::thread worker;
  uint64_t transfer = 0;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    // Taken out under the lock but joined after it is released: Run needs the mutex to wake up and
    // see stopping_, so joining while holding it would deadlock. A second Stop finds no worker and
    // no transfer.
    worker.swap(worker_);
    transfer = std::exchange(transfer_, 0);
    *alive_ = false;
  }
  // Aborts an HttpGet under way on the worker, so the join below need not wait for the full
  // time-out.
  cancel_ = true;
  cv_.notify_all();
  if (worker.joinable()) worker.join();
  if (transfer && options_.transport) options_.transport->Cancel(transfer);
}

void RemoteConfigClient::Enqueue(Task task) {
  std::lock_guard lock(mutex_);
  // Also keeps a new worker from being started after Stop has taken the old one. The dropped
  // task's done never runs.
  if (stopping_) return;
  queue_.push_back(std::move(task));
  if (OnLoop()) {
    // One posted chain drains the whole queue; a second post while it is busy would let two tasks
    // overlap.
    if (!loopBusy_) {
      loopBusy_ = true;
      std::weak_ptr<bool> alive = alive_;
      options_.loop->Post([this, alive] {
        if (auto a = alive.lock(); a && *a) RunNextOnLoop();
      });
    }
    return;
  }
  // The thread starts with the first task, so a client that is never used has none.
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  cv_.notify_all();
}

void RemoteConfigClient::Run() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Checked before the queue, so stopping wins over waiting tasks.
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run without the lock, since tasks lock mutex_ themselves. finished is empty here because the
    // task blocks until done and the for loop takes the next one.
    task([] {});
  }
}

// On the loop: one task at a time; the next is posted when the one under way has finished.
void RemoteConfigClient::RunNextOnLoop() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.empty()) {
      // Cleared under the same lock that found the queue empty, so a task added right afterwards
      // posts a new chain instead of being left waiting.
      loopBusy_ = false;
      return;
    }
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  std::weak_ptr<bool> alive = alive_;
  task([this, alive] {
    options_.loop->Post([this, alive] {
      if (auto a = alive.lock(); a && *a) RunNextOnLoop();
    });
  });
}

void RemoteConfigClient::CheckDependencies(std::function<void(ServiceDependency)> done) {
  Enqueue([this, done = std::move(done)](const std::function<void()>& finished) {
    ServiceDependency d = ServiceDependency::Available;
    if (options_.endpoint.empty()) d = ServiceDependency::UnavailableMissing;
    else if (!IsFetchableAddress(options_.endpoint)) d = ServiceDependency::UnavailableInvalid;
    if (done) done(d);
    finished();
  });
}

void RemoteConfigClient::FixDependencies(std::function<void()> done) {
  // Nothing is repaired; done just runs in its turn in the queue.
  Enqueue([done = std::move(done)](const std::function<void()>& finished) {
    if (done) done();
    finished();
  });
}

void RemoteConfigClient::SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults,
                                     std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    // Takes effect at once, ahead of queued tasks; only done waits its turn. Keys given earlier
    // and not named here keep their defaults.
    for (auto& [k, v] : defaults) defaults_[k] = v;
  }
  if (done)
    Enqueue([done = std::move(done)](const std::function<void()>& finished) {
      done();
      finished();
    });
}

void RemoteConfigClient::Fetch(double maxCacheAgeSeconds, std::function<void(TaskOutcome)> done) {
  Enqueue([this, maxCacheAgeSeconds, done = std::move(done)](const std::function<void()>& finished) {
    DoFetch(maxCacheAgeSeconds, done, finished);
  });
}

void RemoteConfigClient::DoFetch(double maxCacheAgeSeconds, const std::function<void(TaskOutcome)>& done,
                                 const std::function<void()>& finished) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  std::optional<TaskOutcome> early;
  {
    std::lock_guard lock(mutex_);
    // Asked before the throttle, so a recent success still completes inside the minimum interval.
    // An age of 0 skips the cache.
    if (lastSuccess_ && maxCacheAgeSeconds > 0 &&
        duration<double>(now - *lastSuccess_).count() < maxCacheAgeSeconds) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::None;
      early = TaskOutcome::Completed;
    } else if (lastNetworkFetch_ &&
               duration<double>(now - *lastNetworkFetch_).count() < options_.minimumFetchIntervalSeconds) {
      // With a minimum of 60 s and the last fetch 45 s ago, wait is 15 s. The steady clock
      // measures it; the end time is given on the system clock.
      const auto wait = duration_cast<system_clock::duration>(
          duration<double>(options_.minimumFetchIntervalSeconds) - (now - *lastNetworkFetch_));
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.throttledEndTime = system_clock::now() + wait;
      info_.lastError = "throttled";
      early = TaskOutcome::Faulted;
    } else {
      // Set before the transfer starts, so failed fetches count towards the interval as well.
      lastNetworkFetch_ = now;
      info_.lastFetchStatus = LastFetchStatus::Pending;
    }
  }
  if (early) {
    if (done) done(*early);
    finished();
    return;
  }
  ++networkFetches_;
  if (OnLoop()) {
    std::weak_ptr<bool> alive = alive_;
    const uint64_t id = options_.transport->Get(
        options_.endpoint, options_.limits, [this, alive, done, finished](HttpResult r) {
          if (auto a = alive.lock(); !a || !*a) return;
          {
            std::lock_guard lock(mutex_);
            transfer_ = 0;
          }
          FinishFetch(r, done);
          finished();
        });
    std::lock_guard lock(mutex_);
    // Relies on Get running its callback only after it has returned; otherwise this would
    // overwrite the 0 stored there with a finished number.
    transfer_ = id;
    return;
  }
  FinishFetch(HttpGet(options_.endpoint, options_.limits, &cancel_), done);
  finished();
}

void RemoteConfigClient::FinishFetch(const HttpResult& r, const std::function<void(TaskOutcome)>& done) {
  using namespace std::chrono;
  // A cancelled transfer leaves the values and info_ as they were.
  if (r.error == HttpError::Cancelled) {
    if (done) done(TaskOutcome::Cancelled);
    return;
  }
  std::optional<std::map<std::string, std::string>> values;
  if (r.Ok()) values = ParseValues(r.body);
  {
    std::lock_guard lock(mutex_);
    if (values) {
      // Replaces the whole earlier set; a failed fetch leaves that set in place.
      fetched_ = std::move(*values);
      haveFetched_ = true;
      lastSuccess_ = steady_clock::now();
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::None;
      info_.lastError.clear();
    } else {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = r.Ok() ? FetchFailureReason::Invalid : FetchFailureReason::Error;
      info_.lastError = r.Ok() ? "answer is not a JSON object of texts and numbers" : r.message;
    }
  }
  // Called with the mutex released, so done may call Activate or GetString. values still tests
  // true after the move above, which empties only the map inside it.
  if (done) done(values ? TaskOutcome::Completed : TaskOutcome::Faulted);
}

bool RemoteConfigClient::Activate() {
  std::lock_guard lock(mutex_);
  // True once per successful fetch; a repeat returns false until new values arrive.
  if (!haveFetched_) return false;
  active_ = fetched_;
  haveFetched_ = false;
  return true;
}

FetchInfo RemoteConfigClient::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

std::string RemoteConfigClient::GetString(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  // A key missing from the active set falls back to its default, then to an empty string.
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

std::optional<std::map<std::string, std::string>> RemoteConfigClient::ParseValues(const std::string& body) {
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    // Strings are taken without the quotes dump would add; 5 becomes "5" and true becomes "true".
    // One null, array or nested object rejects the whole answer, while {} is a valid empty set.
    if (v.is_string()) out[it.key()] = v.get<std::string>();
    else if (v.is_number() || v.is_boolean()) out[it.key()] = v.dump();
    else return std::nullopt;
  }
  return out;
}

}  // namespace tav::net
