// Shared helpers of the service tests: a headless game configured before it starts, and waiting
// for what a worker thread posts back to the main loop (bounded, never a measure of speed).
#pragma once
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "services/PluginWrapper.h"
#include "services/RemoteConfigManager.h"
#include "shell/UiManager.h"

struct GameSetup {
  std::string remoteConfigUrl;
  bool online = false;
  std::string cachedAddress;  // put in the settings before start
  double fetchTimeoutSeconds = 10.0;
  std::string settingsPath;
  std::function<void(HeadlessGame&)> beforeStart;

  GameSetup(std::string url = {}, bool isOnline = false, std::string cached = {}, double timeout = 10.0)
      : remoteConfigUrl(std::move(url)), online(isOnline), cachedAddress(std::move(cached)),
        fetchTimeoutSeconds(timeout) {}
};

inline std::unique_ptr<HeadlessGame> MakeGame(const GameSetup& s) {
  HeadlessOptions o;
  o.start = false;
  o.settingsPath = s.settingsPath;
  auto g = std::make_unique<HeadlessGame>(o);
  if (s.remoteConfigUrl.empty()) unsetenv("TAVOLANI_REMOTE_CONFIG_URL");  // "none" means none here
  g->platform->remoteConfigUrl = s.remoteConfigUrl;
  g->AppServices().reachability =
      s.online ? tav::NetworkReachability::ReachableViaLocalAreaNetwork : tav::NetworkReachability::NotReachable;
  if (!s.cachedAddress.empty())
    g->platform->Settings().SetString(RemoteConfigManager::PREF_ONLINE_GAME_URL, s.cachedAddress);
  g->Find("Managers")->GetComponent<RemoteConfigManager>()->fetchTimeoutSeconds = s.fetchTimeoutSeconds;
  if (s.beforeStart) s.beforeStart(*g);
  g->app->Start();
  // The interface manager's connectivity subscription (idempotent).
  if (UiManager::instance) UiManager::instance->InitiallizeInternetStatusChanged();
  return g;
}

// Runs what the workers post until the predicate holds or 10 s have passed.
inline bool WaitFor(HeadlessGame& g, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g.Loop().WaitForPosted(0.05);
  }
  return true;
}

inline bool WaitForLine(HeadlessGame& g, const std::string& line) {
  return WaitFor(g, [&] { return g.log.Contains(line); });
}

inline bool ActiveAt(tav::Node* root, const char* path) {
  tav::Node* n = root ? root->Find(path) : nullptr;
  return n && n->ActiveInHierarchy();
}
