// What every front end's loop shares: what it works on (the scene, its input, the main loop), the
// app's hooks into it, the frame's drawing information, and the step that runs the clock on and
// tells whether a frame is to be drawn. The window or page, its events and its waiting are the
// front end's own.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/DrawWalk.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/MainLoop.h"
#include "platform/Scene.h"

namespace tav {

class FrontEndLoop {
 public:
  // What the loop works on. Must be set before it runs.
  void Attach(Scene* scene, Input* input, MainLoop* loop) {
    scene_ = scene;
    input_ = input;
    loop_ = loop;
  }
  std::function<bool(PlayKey)> onPlayKey;
  std::function<bool()> extraAnimating;   // the app's own reasons to keep drawing
  std::function<const Node*()> keyFocus;  // item marked for keyboard play

 protected:
  FrontEndLoop() = default;
  ~FrontEndLoop() = default;

  // Something moves: the loop's animations or the app's own.
  bool Animating() const;
  // The frame's drawing information; `blinkSeconds` is the time the caret's blink runs on.
  FrameInfo Info(double blinkSeconds) const;
  // Runs the loop dt seconds on; true when a frame is to be drawn now: something changed (`dirty`,
  // the scene), moves (`moving`), a timed step came due, or an input's caret blinks.
  bool Advance(double dt, bool dirty, bool moving);

  Scene* scene_ = nullptr;
  Input* input_ = nullptr;
  MainLoop* loop_ = nullptr;
  uint64_t drawnCounter_ = ~0ull;  // the scene's change counter when last drawn
};

}  // namespace tav
