// The window and its loop: a resizable, high-DPI aware window (or an offscreen one) that shows the
// scene's screen as the scene's shapes fit it (portrait letterboxed, or landscape), input mapped
// onto the scene (clicks and touches as taps in reference pixels, typing into the focused
// input, Escape / the Android back key / Backspace with no focused input as the platform back key,
// while Escape with a focused input ends the typing),
// and a real-time loop that draws only when something changed or moves and otherwise sleeps in the
// event queue until the next due event.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrontEndLoop.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/MainLoop.h"
#include "platform/Services.h"
#include "platform/Scene.h"
#include "platform/ScreenFit.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace tav::sdl {

double RealSeconds();

struct WindowOptions {
  std::string title = "Tavolani";
  int width = 480, height = 854;  // window size in screen coordinates
  // Below this the window does not shrink: the smallest size at which every screen stays readable.
  int minWidth = 360, minHeight = 640;
  bool offscreen = false;         // SDL's offscreen video driver (no display needed)
  bool software = false;          // the software renderer
  bool hidden = false;
  // Off: SDL's software renderer draws into the window surface without loading OpenGL.
  bool framebufferAcceleration = false;
};

// Keys for keyboard play, handled by the app before the default mapping. Return true when taken.
using PlayKey = tav::PlayKey;

class SdlFrontEnd : public FrontEndLoop {
 public:
  SdlFrontEnd() = default;
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // Opens the window and renderer; false with a message in Error() when that is impossible.
  bool Open(const WindowOptions& options, RenderAssets assets);
  const std::string& Error() const { return error_; }
  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return sdlRenderer_; }
  SdlRenderer& Painter() { return *renderer_; }

  // What the loop works on (Attach) must be set before Pump/Run.
  std::function<bool()> quitRequested;       // the app asked to quit
  std::function<int()> frameRate;
  // After each frame is presented; false while it showed a stand-in picture (another follows).
  std::function<void(bool sharp)> presented;

  // Handles every queued event; true when any arrived.
  bool PumpEvents();
  bool HandleEvent(const SDL_Event& e);
  // Draws one frame now (and presents it).
  void DrawNow();
  // Runs until the window closes or the app quits.
  void Run();
  // Reads the current frame's pixels (after a Render) and writes them as PNG.
  bool SavePng(const std::string& path);
  // The current frame's pixels as RGBA bytes, row by row (after a Render).
  std::vector<uint8_t> ReadPixels(int& width, int& height);
  // Renders the current state without presenting, for screenshots and benchmarks.
  bool RenderOnly();

  Vector2 WindowToReference(float wx, float wy) const;
  Vector2 ReferenceToWindow(Vector2 ref) const;
  // Where the scene's screen lies in the output now; the scene learns the screen's size from it
  // (SyncScreen) before each frame and each tap.
  ScreenFit Fit() const;
  void SyncScreen();
  bool Closed() const { return closed_; }
  uint64_t FramesDrawn() const { return renderer_ ? renderer_->FramesDrawn() : 0; }
  ScreenSize ReferenceAreaPixels() const;

 private:
  Letterbox Box() const;
  FrameInfo Info() const { return FrontEndLoop::Info(RealSeconds() - realStart_); }

  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool closed_ = false;
  bool textInputOn_ = false;
  bool wantFrame_ = true;
  bool sdlInitialised_ = false;
  double realStart_ = 0;
};

}  // namespace tav::sdl
