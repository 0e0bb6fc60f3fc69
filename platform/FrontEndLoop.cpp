// The loop step that every front end shares.
#include "platform/FrontEndLoop.h"

#include <cmath>

namespace tav {

bool FrontEndLoop::Animating() const {
  if (loop_ && loop_->Animating()) return true;
  return extraAnimating && extraAnimating();
}

FrameInfo FrontEndLoop::Info(double blinkSeconds) const {
  FrameInfo info;
  info.now = loop_ ? loop_->Now() : 0;
  info.keyFocus = keyFocus ? keyFocus() : nullptr;
  // Lit for the first half of each second: 3.2 shows the caret, 3.7 hides it.
  info.caretOn = std::fmod(blinkSeconds, 1.0) < 0.5;
  return info;
}

bool FrontEndLoop::Advance(double dt, bool dirty, bool moving) {
  // Worked out before Frame, which runs the loop on and may leave a later step as the next one.
  const bool due = loop_->NextEventTime() <= loop_->Now() + dt;
  loop_->Frame(dt);
  if (scene_->FocusedInput()) dirty = true;  // the caret blinks
  // Compared after Frame, so that scene changes made during it count too.
  if (!dirty && !due && !moving && scene_->changeCounter == drawnCounter_) return false;
  drawnCounter_ = scene_->changeCounter;
  return true;
}

}  // namespace tav
