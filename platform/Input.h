// Keys the game polls once per frame: the platform back key. Set by the desktop or by tests before a
// frame, cleared at the end of it.
#pragma once

namespace tav {

class Input {
 public:
  void PressBack() { backDown_ = true; }
  bool BackKeyDown() const { return backDown_; }
  void EndFrame() { backDown_ = false; }

 private:
  bool backDown_ = false;
};

}  // namespace tav
