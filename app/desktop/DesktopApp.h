// The game on the desktop: a platform whose services are the SDL ones, the game's scene built on
// it, the window loop, and keyboard play (Space rolls, Tab / Shift+Tab move a frame through what may
// be tapped, Enter taps it; while a name is typed they move between the name fields and Escape ends
// the typing). Also the helpers that drive the app as a person would for screenshots.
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
  // On: the run's log (every line to logFile, the errors a person can act on, or with verbose every
  // line, to the terminal). Off: lines are only captured (screenshots, tests).
  bool terminalLog = true;
  std::string logFile;  // empty: none
  bool verbose = false;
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
  // The window loop, until the window closes or the person quits; then the program ends at once.
  void Run();

  // Keyboard play. Focusables: what the frame may move through, in reading order (while a choice
  // of tokens is open, only the offered tokens, the die buttons and the hint button; Enter on the
  // hint button takes the frame to the move it frames).
  std::vector<tav::Node*> Focusables() const;
  bool OnPlayKey(tav::sdl::PlayKey key);
  // The framed item. It only ever sits on something that takes a tap now: when a dialog comes over
  // it the frame moves to the dialog's first button (and back when the dialog goes, if the item
  // still takes taps); when it goes away or stops taking taps the frame hides. None while a name is
  // typed.
  const tav::Node* KeyFocus();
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
  std::unique_ptr<tav::RunLog> runLog_;
  std::unique_ptr<tav::Platform> platform_;
  tav::sdl::SdlFrontEnd front_;
  std::unique_ptr<GameApp> game_;
  tav::sdl::SdlApp* sdlApp_ = nullptr;
  tav::sdl::SdlAudio* sdlAudio_ = nullptr;
  std::unique_ptr<KeyboardPlay> keys_;
  int firstFrameFd_ = -1;
  bool firstFramed_ = false;
};

// Plays one match from the current screen to its end by tapping as a person would (the person's
// dice, an offered token and a die button as the simulator's person chooses them), on the virtual
// clock, with the simulator's check between steps. True when the winner board opened within the
// step budget (false, with an error logged, on an inconsistent match).
bool PlayMatchToEnd(DesktopApp& app, int maxSteps = 200000);
// Plays on the same way until the person is offered a choice of tokens. True when that happened.
bool PlayUntilChoice(DesktopApp& app, int maxSteps = 20000);
// Drives the app to a named screen (menu, computer, local, match, winner, settings, rules) by taps.
// Returns an empty string, or what went wrong.
std::string DriveToScreen(DesktopApp& app, const std::string& screen);
// Opens a match against the computer from the main menu, with the given sides and colour.
bool OpenComputerMatch(DesktopApp& app, int sides, int colour);
