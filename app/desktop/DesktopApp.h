// The game on the desktop: a platform whose services are the SDL ones, the game's scene built on
// it, the window loop, and keyboard play (Space rolls, Tab / Shift+Tab move through what may be
// tapped, Enter taps it). Also the helpers that drive the app as a person would for screenshots.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/KeyboardPlay.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlServices.h"

struct DesktopOptions {
  std::string settingsPath;
  std::string remoteConfigUrl;  // empty: environment or build default
  uint64_t seed = 0x7a5f0c11u;
  tav::sdl::WindowOptions window;
  bool audio = true;
  bool terminalLog = true;
  bool start = true;
};

// The pictures, particles and font of the game for the renderer.
tav::sdl::RenderAssets GameRenderAssets();

class DesktopApp {
 public:
  explicit DesktopApp(const DesktopOptions& options);
  ~DesktopApp();

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  tav::Platform& Platform() { return *platform_; }
  GameApp& Game() { return *game_; }
  tav::Scene& Scene() { return game_->GetScene(); }
  tav::sdl::SdlFrontEnd& Front() { return front_; }
  tav::CaptureSink& Captured() { return capture_; }

  void Start();
  void Run() { front_.Run(); }

  // Keyboard play.
  std::vector<tav::Node*> Focusables() const;
  bool OnPlayKey(tav::sdl::PlayKey key);
  const tav::Node* KeyFocus() const;
  // Something moves on its own: an offered token's ring, a playing particle effect.
  bool SelfAnimating() const;

  // Settles the screen: runs due steps on the virtual clock for the given seconds of game time.
  void Settle(double seconds);
  // Taps the first interactable button under `under` whose label or name contains one of the words
  // (case-insensitive). True when one was found and tapped.
  bool TapButton(const tav::Node* under, const std::vector<std::string>& words);
  bool WriteScreenshot(const std::string& path);

 private:
  bool ok_ = false;
  std::string error_;
  tav::CaptureSink capture_;
  tav::TerminalSink terminal_;
  std::unique_ptr<tav::Platform> platform_;
  tav::sdl::SdlFrontEnd front_;
  std::unique_ptr<GameApp> game_;
  tav::sdl::SdlApp* sdlApp_ = nullptr;
  std::unique_ptr<KeyboardPlay> keys_;
};

// Plays one match from the current screen to its end by tapping as a person would (the person's
// dice, the first offered token, the first die button), on the virtual clock. True when the winner
// board opened within the step budget.
bool PlayMatchToEnd(DesktopApp& app, int maxSteps = 200000);
// Plays on the same way until the person is offered a choice of tokens. True when that happened.
bool PlayUntilChoice(DesktopApp& app, int maxSteps = 20000);
// Drives the app to a named screen (menu, computer, local, match, winner, settings, rules) by taps.
// Returns an empty string, or what went wrong.
std::string DriveToScreen(DesktopApp& app, const std::string& screen);
// Opens a match against the computer from the main menu, with the given sides and colour.
bool OpenComputerMatch(DesktopApp& app, int sides, int colour);
