// The page and its loop: a canvas sized to the page at its device pixel ratio, the scene's screen
// fitted into it as on the desktop (portrait letterboxed, or landscape in a wide page), pointer and
// touch presses as taps in reference pixels, keys through the shared key table, typing through a
// text field of the page while an input has focus, and a loop driven by the browser's animation
// frames that draws only when something changed or moves, and otherwise waits for input or the next
// due event (at least once a second, so per-frame watchers keep looking).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FrontEndLoop.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Letterbox.h"
#include "platform/MainLoop.h"
#include "platform/Scene.h"
#include "platform/web/WebRenderer.h"

namespace tav::web {

class WebFrontEnd : public FrontEndLoop {
 public:
  explicit WebFrontEnd(RenderAssets assets);
  ~WebFrontEnd();
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  // The one the page's events go to.
  static WebFrontEnd* Current() { return current_; }

  std::function<void()> afterWork;        // after an event or a frame that ran something
  double speed = 1;                       // game seconds per real second

  // From the page.
  void Resize(int pixelW, int pixelH, float cssW, float cssH);
  void PointerDown(float cssX, float cssY);
  bool Key(KeyName key, bool shift);
  // The page's text field changed while an input had focus; returns what the input now holds.
  const std::string& TextChanged(const std::string& value);
  // One animation frame at `seconds` of real time. Returns the seconds until the next frame is
  // wanted: 0 for the next animation frame.
  double Frame(double seconds);
  void Wake() { dirty_ = true; }
  // Draws one frame now, whatever changed; returns the milliseconds it took (measuring).
  double DrawNow();

  Vector2 PageToReference(float cssX, float cssY) const;
  Vector2 ReferenceToPage(Vector2 ref) const;
  ScreenSize ReferenceAreaPixels() const { return tav::ReferenceAreaPixels(Box()); }
  // The scene learns its screen's size for the page's present shape (before each frame and tap).
  void SyncScreen();
  WebRenderer& Renderer() { return renderer_; }
  double LastDrawMs() const { return lastDrawMs_; }
  uint64_t FramesDrawn() const { return renderer_.FramesDrawn(); }

 private:
  Letterbox Box() const;
  void Draw(double seconds);
  void Worked();

  static WebFrontEnd* current_;
  WebRenderer renderer_;
  int pixelW_ = 480, pixelH_ = 854;
  float cssW_ = 480, cssH_ = 854;
  bool dirty_ = true;
  bool wantFrame_ = true;
  bool started_ = false;
  double last_ = 0, start_ = 0;
  const TextInput* focused_ = nullptr;
  std::string text_;
  double lastDrawMs_ = 0;
};

}  // namespace tav::web
