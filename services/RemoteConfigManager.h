// Remote configuration and the push token: fetches the newest version, the force flag, the update
// note and the online-game address; caches the address; drives the online-game button and the
// forced-update notice. The service's dependency check and the fetch run on the remote client's
// worker thread (in a browser, as posted work of the main loop, through the platform's transport);
// the fetch's completion comes back to the main loop.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/net/PushClient.h"
#include "platform/net/RemoteConfigClient.h"

namespace tav {
struct Platform;
}

enum class DependencyStatus : int32_t {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);

class RemoteConfigManager : public tav::ComponentOf<RemoteConfigManager> {
 public:
  static RemoteConfigManager* instance;
  static std::atomic<DependencyStatus> dependencyStatus;
  static std::string PREF_ONLINE_GAME_URL;
  // Where the push token is kept in the settings store.
  static constexpr const char* PREF_PUSH_TOKEN = "push_registration_token";
  double APP_VERSION_VALUE_LOCAL = 0;
  std::string APP_VERSION_VALUE_SERVER;
  std::string APP_VERSION_NOTE_SERVER;
  std::string APP_ISFORCE_UPDATE;
  std::string ONLINE_GAME_URL;
  tav::Node* onlineGame_Button = nullptr;
  // The menu's button that opens the online panel. It is shown while an online game is known or
  // may still arrive: never when no address is configured and none is cached, where the panel
  // would wait for ever.
  tav::Node* onlinePanelButton = nullptr;

  // Bounds of the remote client, read when the component is created.
  double fetchTimeoutSeconds = 10.0;
  size_t maxResponseBytes = 64 * 1024;
  double minimumFetchIntervalSeconds = 60.0;

  RemoteConfigManager() = default;
  // A copy takes the settings, not the clients or the worker.
  RemoteConfigManager(const RemoteConfigManager& o);
  ~RemoteConfigManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;
  void OnDisabled() override;

  void CheckRemoteConfigDependency();
  void InitializedRemoteConfigSdk();
  void FetchData();
  void FetchComplete(tav::net::TaskOutcome task);
  void DisplayData();
  void OnlineButtonTrueFalse();
  void OnlineGameButton(const std::string& _url);
  void SubscribeEvent();
  void OnTokenReceived(const void* sender, const std::string& token);
  void OnMessageReceived(const void* sender, const std::string& message);

  // The endpoint in use: the platform's option, else $TAVOLANI_REMOTE_CONFIG_URL, else the build
  // default; empty when none is configured.
  const std::string& Endpoint() const { return endpoint_; }
  tav::net::RemoteConfigClient* Client() const { return client_.get(); }
  tav::net::PushClient* Push() const { return push_.get(); }

 private:
  void OnDependencyResult(DependencyStatus status);
  void ShowOnlinePanelButton();

  tav::Platform* platform_ = nullptr;  // outlives the worker, which never goes through the scene
  std::string endpoint_;
  std::unique_ptr<tav::net::RemoteConfigClient> client_;
  std::unique_ptr<tav::net::PushClient> push_;
  std::shared_ptr<bool> alive_;  // read on the main loop by posted completions
  std::atomic<bool> checkRunning_{false};
  bool fetchSettled_ = false;  // a fetch of this run has ended; no further address comes
  std::atomic<int> tokenHandler_{0}, messageHandler_{0};
};
