// The bridge to the app's native plug-in: forwards toast, country, connectivity query, minimise,
// close, share text and e-mail to the plug-in object, and turns the plug-in's connectivity callback
// into the static event InternetStatusChanged.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"

// What the bridge talks to: on the desktop an object of ours; tests may supply their own.
class PluginObject {
 public:
  virtual ~PluginObject() = default;
  // Calls the instance method of that name; arguments and result as text, ints or booleans.
  virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
  virtual std::string CallString(const std::string& method) = 0;
  virtual bool CallBool(const std::string& method) = 0;
};

// A handler of the connectivity event: a target and a function taking it and the status.
// Two handlers are the same subscription when both parts are equal.
struct OnInternetStatusChanged {
  void* target = nullptr;
  void (*method)(void* target, bool status) = nullptr;
  friend bool operator==(const OnInternetStatusChanged&, const OnInternetStatusChanged&) = default;
};

// The connectivity event as callers use it: `PluginWrapper::InternetStatusChanged += handler;` and
// `-= handler;`, each a compare-and-swap of the whole handler list.
struct InternetStatusChangedEvent {
  void operator+=(OnInternetStatusChanged handler) const;
  void operator-=(OnInternetStatusChanged handler) const;
  int Count() const;
};

class PluginWrapper : public tav::ComponentOf<PluginWrapper> {
 public:
  static PluginWrapper* instance;
  static constexpr InternetStatusChangedEvent InternetStatusChanged{};
  // The handler list is replaced as a whole by compare-and-swap, so subscribing is safe anywhere.
  static void SubscribeInternetStatusChanged(OnInternetStatusChanged handler);
  static void UnsubscribeInternetStatusChanged(OnInternetStatusChanged handler);
  static int InternetStatusChangedCount();
  static void ClearInternetStatusChanged();

  void* activityContext = nullptr;
  std::shared_ptr<PluginObject> plugin;

  PluginWrapper() = default;
  // A copy makes its own plug-in object at its first run.
  PluginWrapper(const PluginWrapper& o) : ComponentOf<PluginWrapper>(o) {}
  ~PluginWrapper() override;
  void OnCreated() override;
  void OnFirstEnabled() override;

  void ShowToast(const std::string& message, int length);
  std::string GetCountry();
  bool IsInternetAvailable();
  void MinimizeApp();
  void QuiteApp();
  void ShareText(const std::string& title, const std::string& message);
  void sendEmail(const std::string& mailAddress, const std::string& subject, const std::string& body);
  void networkStatusCallback(const std::string& status);

 private:
  static void Raise(bool status);
};
