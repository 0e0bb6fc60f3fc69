// A whole app with no display, for tests and the simulator: headless services, a captured log,
// settings in memory (or in a given file), and helpers to act as a person would.
#pragma once
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/Platform.h"

struct HeadlessOptions {
  std::string settingsPath;  // empty: in memory
  uint64_t seed = 1;
  bool captureLog = true;    // false: no sink at all (simulator, benchmarks)
  bool start = true;
  tav::ScreenSize screen{};  // the device's screen in pixels; its shape shapes the scene's screen
};

class HeadlessGame {
 public:
  explicit HeadlessGame(const HeadlessOptions& options = {});
  ~HeadlessGame();

  tav::CaptureSink log;
  std::unique_ptr<tav::Platform> platform;
  std::unique_ptr<GameApp> app;

  tav::Scene& Scene() { return app->GetScene(); }
  SceneContext& Ctx() { return app->Context(); }
  tav::MainLoop& Loop() { return platform->loop; }
  tav::HeadlessAudio& Audio() { return *platform->HeadlessAudioOrNull(); }
  tav::HeadlessDevice& Device() { return *platform->HeadlessDeviceOrNull(); }
  tav::HeadlessApp& AppServices() { return *platform->HeadlessAppOrNull(); }

  tav::Node* Find(const std::string& path) const;  // from the scene root
  bool Tap(const std::string& path);                // as a person: topmost item at the node's centre
  bool Tap(const tav::Node* node);
  void Back();                                      // the platform back key, then one frame
  void Frame(double dt = 1.0 / 60.0);
  void Advance(double seconds) { platform->loop.Advance(seconds); }
};
