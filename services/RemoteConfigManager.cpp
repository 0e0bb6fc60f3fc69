// RemoteConfigManager: placeholder definitions until the owner of this file lands the real ones.
#include "services/RemoteConfigManager.h"

RemoteConfigManager* RemoteConfigManager::instance = nullptr;
std::atomic<DependencyStatus> RemoteConfigManager::dependencyStatus{DependencyStatus::UnavailableOther};
std::string RemoteConfigManager::PREF_ONLINE_GAME_URL = "online_game_url_cache";
const char* DependencyStatusName(DependencyStatus) { return "UnavailableOther"; }
RemoteConfigManager::~RemoteConfigManager() { if (instance == this) instance = nullptr; }
void RemoteConfigManager::OnCreated() { instance = this; }

void RemoteConfigManager::OnFirstEnabled() {}
void RemoteConfigManager::OnDisabled() {}
void RemoteConfigManager::CheckRemoteConfigDependency() {}
void RemoteConfigManager::InitializedRemoteConfigSdk() {}
void RemoteConfigManager::FetchData() {}
void RemoteConfigManager::DisplayData() {}
void RemoteConfigManager::OnlineButtonTrueFalse() {}
void RemoteConfigManager::OnlineGameButton(const std::string&) {}
void RemoteConfigManager::SubscribeEvent() {}
void RemoteConfigManager::OnTokenReceived(const void*, const std::string&) {}
void RemoteConfigManager::OnMessageReceived(const void*, const std::string&) {}
