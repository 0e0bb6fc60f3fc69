// RemoteConfigManager: placeholder until its owner lands the real implementation.
#include "services/RemoteConfigManager.h"

RemoteConfigManager* RemoteConfigManager::instance = nullptr;
std::atomic<DependencyStatus> RemoteConfigManager::dependencyStatus{DependencyStatus::UnavailableOther};
std::string RemoteConfigManager::PREF_ONLINE_GAME_URL = "online_game_url_cache";
RemoteConfigManager::~RemoteConfigManager() { if (instance == this) instance = nullptr; }
void RemoteConfigManager::OnCreated() { instance = this; }
void RemoteConfigManager::OnFirstEnabled() {}
void RemoteConfigManager::OnDisabled() {}
