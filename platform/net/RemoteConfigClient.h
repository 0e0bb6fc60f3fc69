// A small remote-configuration client: a JSON object of keys and values fetched over HTTP(S) from
// one endpoint, defaults for keys the server leaves out, fetched values that take effect only when
// activated, and throttling of fetches that come too often. Its asynchronous operations run in
// order on one worker thread of its own and call their completions there; Stop() (also run by the
// destructor) aborts a transfer in flight and joins the worker. Where there are no threads (a
// browser) the operations run in the same order as posted work of the main loop, and transfers go
// through the platform's asynchronous transport.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/net/HttpGet.h"

namespace tav::net {

enum class ServiceDependency {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };
enum class TaskOutcome { Completed, Faulted, Cancelled };

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  std::chrono::system_clock::time_point throttledEndTime{};
  std::string lastError;  // what went wrong with the last fetch, for the log
};

struct RemoteConfigOptions {
  std::string endpoint;
  HttpLimits limits;
  double minimumFetchIntervalSeconds = 60.0;
  // Both set: no worker thread; operations run on this loop and fetch through this transport.
  MainLoop* loop = nullptr;
  std::shared_ptr<HttpTransport> transport;
};

class RemoteConfigClient {
 public:
  explicit RemoteConfigClient(RemoteConfigOptions options);
  ~RemoteConfigClient();
  RemoteConfigClient(const RemoteConfigClient&) = delete;
  RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

  // Available with an http or https endpoint; missing with none; invalid with another address.
  void CheckDependencies(std::function<void(ServiceDependency)> done);
  // Nothing here can be repaired (the endpoint is a setting); completes at once.
  void FixDependencies(std::function<void()> done);
  void SetDebugLogging(bool on) { debugLogging_ = on; }
  bool DebugLogging() const { return debugLogging_; }
  // Defaults of keys, in the order given; later calls replace earlier ones.
  void SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults,
                   std::function<void()> done = {});
  // Fetches unless values fetched less than maxCacheAgeSeconds ago are at hand; done runs on the
  // worker with the outcome of the fetch task.
  void Fetch(double maxCacheAgeSeconds, std::function<void(TaskOutcome)> done);
  // Makes the last fetched values the ones in force; false when there were none to activate.
  bool Activate();

  FetchInfo Info() const;
  // The value in force, else the default, else the empty text.
  std::string GetString(const std::string& key) const;
  int NetworkFetches() const { return networkFetches_.load(); }

  void Stop();

  // Reads a JSON object whose values are texts, numbers or booleans (numbers and booleans as their
  // JSON text). Anything else (not JSON, not an object, nested values, null) is refused.
  static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& body);

 private:
  // A task calls finished once it is over; tasks on the worker finish before they return.
  using Task = std::function<void(std::function<void()> finished)>;
  void Enqueue(Task task);
  void Run();
  void RunNextOnLoop();
  bool OnLoop() const { return options_.loop && options_.transport; }
  void DoFetch(double maxCacheAgeSeconds, const std::function<void(TaskOutcome)>& done,
               const std::function<void()>& finished);
  void FinishFetch(const HttpResult& r, const std::function<void(TaskOutcome)>& done);

  const RemoteConfigOptions options_;
  std::atomic<bool> debugLogging_{false};
  std::atomic<bool> cancel_{false};
  std::atomic<int> networkFetches_{0};

  mutable std::mutex mutex_;  // guards everything below
  std::condition_variable cv_;
  std::deque<Task> queue_;
  bool stopping_ = false;
  std::thread worker_;
  bool loopBusy_ = false;              // on the loop: a task is posted or under way
  uint64_t transfer_ = 0;              // on the loop: the transfer in flight
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // read by posted work
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool haveFetched_ = false;
  FetchInfo info_;
  std::optional<std::chrono::steady_clock::time_point> lastNetworkFetch_, lastSuccess_;
};

}  // namespace tav::net
