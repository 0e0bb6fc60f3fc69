// Remote-configuration client: one worker, a queue of tasks, values behind one mutex.
#include "platform/net/RemoteConfigClient.h"

#include <nlohmann/json.hpp>

namespace tav::net {

RemoteConfigClient::RemoteConfigClient(RemoteConfigOptions options) : options_(std::move(options)) {}

RemoteConfigClient::~RemoteConfigClient() { Stop(); }

void RemoteConfigClient::Stop() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    worker.swap(worker_);
  }
  cancel_ = true;
  cv_.notify_all();
  if (worker.joinable()) worker.join();
}

void RemoteConfigClient::Enqueue(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  queue_.push_back(std::move(task));
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  cv_.notify_all();
}

void RemoteConfigClient::Run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

void RemoteConfigClient::CheckDependencies(std::function<void(ServiceDependency)> done) {
  Enqueue([this, done = std::move(done)] {
    ServiceDependency d = ServiceDependency::Available;
    if (options_.endpoint.empty()) d = ServiceDependency::UnavailableMissing;
    else if (!IsFetchableAddress(options_.endpoint)) d = ServiceDependency::UnavailableInvalid;
    if (done) done(d);
  });
}

void RemoteConfigClient::FixDependencies(std::function<void()> done) {
  Enqueue([done = std::move(done)] {
    if (done) done();
  });
}

void RemoteConfigClient::SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults,
                                     std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    for (auto& [k, v] : defaults) defaults_[k] = v;
  }
  if (done) Enqueue(std::move(done));
}

void RemoteConfigClient::Fetch(double maxCacheAgeSeconds, std::function<void(TaskOutcome)> done) {
  Enqueue([this, maxCacheAgeSeconds, done = std::move(done)] { DoFetch(maxCacheAgeSeconds, done); });
}

void RemoteConfigClient::DoFetch(double maxCacheAgeSeconds, const std::function<void(TaskOutcome)>& done) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  std::optional<TaskOutcome> early;
  {
    std::lock_guard lock(mutex_);
    if (lastSuccess_ && maxCacheAgeSeconds > 0 &&
        duration<double>(now - *lastSuccess_).count() < maxCacheAgeSeconds) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::None;
      early = TaskOutcome::Completed;
    } else if (lastNetworkFetch_ &&
               duration<double>(now - *lastNetworkFetch_).count() < options_.minimumFetchIntervalSeconds) {
      const auto wait = duration_cast<system_clock::duration>(
          duration<double>(options_.minimumFetchIntervalSeconds) - (now - *lastNetworkFetch_));
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.throttledEndTime = system_clock::now() + wait;
      info_.lastError = "throttled";
      early = TaskOutcome::Faulted;
    } else {
      lastNetworkFetch_ = now;
      info_.lastFetchStatus = LastFetchStatus::Pending;
    }
  }
  if (early) {
    if (done) done(*early);
    return;
  }
  ++networkFetches_;
  HttpResult r = HttpGet(options_.endpoint, options_.limits, &cancel_);
  if (r.error == HttpError::Cancelled) {
    if (done) done(TaskOutcome::Cancelled);
    return;
  }
  std::optional<std::map<std::string, std::string>> values;
  if (r.Ok()) values = ParseValues(r.body);
  {
    std::lock_guard lock(mutex_);
    if (values) {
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
  if (done) done(values ? TaskOutcome::Completed : TaskOutcome::Faulted);
}

bool RemoteConfigClient::Activate() {
  std::lock_guard lock(mutex_);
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
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

std::optional<std::map<std::string, std::string>> RemoteConfigClient::ParseValues(const std::string& body) {
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    if (v.is_string()) out[it.key()] = v.get<std::string>();
    else if (v.is_number() || v.is_boolean()) out[it.key()] = v.dump();
    else return std::nullopt;
  }
  return out;
}

}  // namespace tav::net
