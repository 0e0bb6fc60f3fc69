// Headless app harness.
#include "app/HeadlessGame.h"

// Sets up a platform without a display and builds the app on it, after which taps and lookups go
// to the scene and frames to the platform's loop.
HeadlessGame::HeadlessGame(const HeadlessOptions& options) {
  tav::PlatformOptions po;
  po.settingsPath = options.settingsPath;
  po.seed = options.seed;
  // The platform gets a pointer to the log member, so log is declared before it and outlives it.
  po.logSink = options.captureLog ? &log : nullptr;
  platform = std::make_unique<tav::Platform>(po);
  platform->HeadlessDeviceOrNull()->screen = options.screen;
  app = std::make_unique<GameApp>(*platform);
  // A device of that many pixels shows the screen its shape gives, as a window would.
  if (options.screen.width > 0 && options.screen.height > 0)
    app->GetScene().SetScreenSize(app->GetScene().shapes.Fit(options.screen.width, options.screen.height).size);
  if (options.start) app->Start();
}

HeadlessGame::~HeadlessGame() {
  // GameApp keeps a reference to the platform, so it has to go first.
  app.reset();
  platform.reset();
}

tav::Node* HeadlessGame::Find(const std::string& path) const { return app->GetScene().Find(path); }

bool HeadlessGame::Tap(const std::string& path) { return Tap(Find(path)); }

bool HeadlessGame::Tap(const tav::Node* node) { return app->GetScene().Tap(node); }

void HeadlessGame::Back() {
  platform->input.PressBack();
  Frame();
}

void HeadlessGame::Frame(double dt) { platform->loop.Frame(dt); }
