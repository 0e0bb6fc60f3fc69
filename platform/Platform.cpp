// A platform with headless services; the desktop swaps in its own after construction.
#include "platform/Platform.h"

namespace tav {

Platform::Platform(const PlatformOptions& options)
    : random(options.seed), remoteConfigUrl(options.remoteConfigUrl) {
  log.SetSink(options.logSink);
  log.SetUserSink(options.userLogSink);
  settingsStore = std::make_unique<SettingsStore>(options.settingsPath, &log);
  device = std::make_unique<HeadlessDevice>();
  app = std::make_unique<HeadlessApp>();
  audio = std::make_unique<HeadlessAudio>();
}

}  // namespace tav
