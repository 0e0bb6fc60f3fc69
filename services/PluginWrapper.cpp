// The plug-in bridge: forwarding calls with their log lines, and the connectivity event whose
// handler list is replaced whole by compare-and-swap, so it can be changed from any thread while
// the main loop raises it from a snapshot.
#include "services/PluginWrapper.h"

#include <mutex>

#include "platform/Platform.h"
#include "services/DesktopPlugin.h"

PluginWrapper* PluginWrapper::instance = nullptr;

namespace {
using HandlerList = std::vector<OnInternetStatusChanged>;

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T>>;
#else
// A standard library without an atomic shared_ptr (the browser toolchain's libc++): the same three
// operations under a lock.
template <class T>
class AtomicShared {
 public:
  explicit AtomicShared(std::shared_ptr<T> v) : v_(std::move(v)) {}
  bool compare_exchange_strong(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    std::lock_guard lock(mutex_);
    if (v_ == expected) {
      v_ = std::move(desired);
      return true;
    }
    expected = v_;
    return false;
  }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return compare_exchange_strong(expected, std::move(desired));
  }
  void store(std::shared_ptr<T> v) {
    std::lock_guard lock(mutex_);
    v_ = std::move(v);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<T> v_;
};
#endif

AtomicShared<const HandlerList> gHandlers{std::make_shared<const HandlerList>()};

// The current list. Read with a compare-and-swap that fails (the list is never null) rather than
// load(): this standard library's load() releases its internal lock with relaxed order, which
// thread checkers rightly report against a later exchange; a failed exchange releases it in order.
std::shared_ptr<const HandlerList> Snapshot() {
  std::shared_ptr<const HandlerList> seen;
  gHandlers.compare_exchange_strong(seen, seen);
  return seen;
}

template <class Change>
void ReplaceHandlers(Change change) {
  std::shared_ptr<const HandlerList> seen = Snapshot();
  for (;;) {
    auto next = std::make_shared<HandlerList>(seen ? *seen : HandlerList{});
    change(*next);
    if (gHandlers.compare_exchange_weak(seen, std::shared_ptr<const HandlerList>(std::move(next)))) return;
  }
}
}  // namespace

void PluginWrapper::SubscribeInternetStatusChanged(OnInternetStatusChanged handler) {
  ReplaceHandlers([&](HandlerList& list) { list.push_back(handler); });
}

void PluginWrapper::UnsubscribeInternetStatusChanged(OnInternetStatusChanged handler) {
  // Removes one subscription of the handler, the latest, as removing a delegate does.
  ReplaceHandlers([&](HandlerList& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (*it == handler) {
        list.erase(std::next(it).base());
        return;
      }
  });
}

void InternetStatusChangedEvent::operator+=(OnInternetStatusChanged handler) const {
  PluginWrapper::SubscribeInternetStatusChanged(handler);
}

void InternetStatusChangedEvent::operator-=(OnInternetStatusChanged handler) const {
  PluginWrapper::UnsubscribeInternetStatusChanged(handler);
}

int InternetStatusChangedEvent::Count() const { return PluginWrapper::InternetStatusChangedCount(); }

int PluginWrapper::InternetStatusChangedCount() {
  auto list = Snapshot();
  return list ? static_cast<int>(list->size()) : 0;
}

void PluginWrapper::ClearInternetStatusChanged() { gHandlers.store(std::make_shared<const HandlerList>()); }

void PluginWrapper::Raise(bool status) {
  const auto list = Snapshot();
  if (!list) return;
  for (const auto& h : *list)
    if (h.method) h.method(h.target, status);
}

PluginWrapper::~PluginWrapper() {
  if (instance == this) instance = nullptr;
}

void PluginWrapper::OnCreated() { instance = this; }

void PluginWrapper::OnFirstEnabled() {
  // The desktop has no activity object; the platform plays its part.
  activityContext = &GetPlatform();
  if (!activityContext) return;
  if (!plugin) plugin = std::make_shared<DesktopPlugin>(*this);
  plugin->Call("init", {});
}

void PluginWrapper::ShowToast(const std::string& message, int length) {
  const std::vector<std::string> args{message, std::to_string(length)};
  GetPlatform().log.Info("SHOW TOAST =>", message);
  if (plugin) plugin->Call("showToast", args);
}

std::string PluginWrapper::GetCountry() {
  GetPlatform().log.Info("GET COUNTRY");
  return plugin ? plugin->CallString("getCountry") : std::string{};
}

bool PluginWrapper::IsInternetAvailable() {
  GetPlatform().log.Info("NET STATUS CHECK");
  return plugin ? plugin->CallBool("isInternetConnected") : false;
}

void PluginWrapper::MinimizeApp() {
  if (plugin) plugin->Call("minimizeApp", {});
}

void PluginWrapper::QuiteApp() {
  if (plugin) plugin->Call("quiteApp", {});
}

void PluginWrapper::ShareText(const std::string& title, const std::string& message) {
  GetPlatform().log.Info("Into ShareText");
  if (plugin) plugin->Call("shareTex", {title, message});
}

void PluginWrapper::sendEmail(const std::string& mailAddress, const std::string& subject, const std::string& body) {
  GetPlatform().log.Info("Into sendEmail");
  if (plugin) plugin->Call("sendEmail", {mailAddress, subject, body});
}

void PluginWrapper::networkStatusCallback(const std::string& status) {
  if (status == "true") {
    GetPlatform().log.Info("NET STATUS => Internet Connected");
    Raise(true);
  } else {
    GetPlatform().log.Info("NET STATUS => Internet Disconnected");
    Raise(false);
  }
}
