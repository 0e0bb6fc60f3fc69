// Remote configuration and the push token: fetches the newest version, the force flag, the update
// note and the online-game address; caches the address; drives the online-game button and the
// forced-update notice.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/Node.h"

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
  double APP_VERSION_VALUE_LOCAL = 0;
  std::string APP_VERSION_VALUE_SERVER;
  std::string APP_VERSION_NOTE_SERVER;
  std::string APP_ISFORCE_UPDATE;
  std::string ONLINE_GAME_URL;
  tav::Node* onlineGame_Button = nullptr;

  ~RemoteConfigManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;
  void OnDisabled() override;

  void CheckRemoteConfigDependency();
  void InitializedRemoteConfigSdk();
  void FetchData();
  void DisplayData();
  void OnlineButtonTrueFalse();
  void OnlineGameButton(const std::string& _url);
  void SubscribeEvent();
  void OnTokenReceived(const void* sender, const std::string& token);
  void OnMessageReceived(const void* sender, const std::string& message);
};
