// Everything the game gets from its platform, bundled per app: one log, one loop, one random
// source, one settings store, input, and the device, application and audio services. A new app
// gets a new Platform, so nothing leaks from one app to the next.
#pragma once
#include <memory>
#include <string>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace tav {

namespace net {
class HttpTransport;
}

struct PlatformOptions {
  std::string settingsPath;  // empty: in memory
  uint64_t seed = 0x7a5f0c11u;
  LogSink* logSink = nullptr;      // every line
  LogSink* userLogSink = nullptr;  // the errors a person can act on (the terminal)
  std::string remoteConfigUrl;  // remote configuration endpoint; empty: environment or build default
};

struct Platform {
  explicit Platform(const PlatformOptions& options = {});

  Log log;
  MainLoop loop;
  Random random;
  std::unique_ptr<SettingsStore> settingsStore;
  Input input;
  std::unique_ptr<DeviceServices> device;
  std::unique_ptr<AppServices> app;
  std::unique_ptr<AudioDevice> audio;
  std::string remoteConfigUrl;  // as given in the options
  // Set where transfers must not block (a browser): the remote configuration then fetches through
  // it on the main loop instead of on a worker thread.
  std::shared_ptr<net::HttpTransport> httpTransport;

  SettingsStore& Settings() { return *settingsStore; }
  // The headless services when they are in use (null once the desktop replaced them).
  HeadlessDevice* HeadlessDeviceOrNull() const { return dynamic_cast<HeadlessDevice*>(device.get()); }
  HeadlessApp* HeadlessAppOrNull() const { return dynamic_cast<HeadlessApp*>(app.get()); }
  HeadlessAudio* HeadlessAudioOrNull() const { return dynamic_cast<HeadlessAudio*>(audio.get()); }
};

}  // namespace tav
