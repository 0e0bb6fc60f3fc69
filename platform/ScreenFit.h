// How a window's pixels show the scene's screen. A portrait window shows the 480 x 854 portrait
// reference, letterboxed. A window wide enough for landscape, when the game has a landscape screen,
// shows a screen at least that large and of the window's own shape, with no bars: as tall as the
// landscape minimum and wider, or as wide and taller.
#pragma once
#include "platform/Math.h"

namespace tav {

struct ScreenFit {
  Vector2 size{480, 854};          // the screen in reference pixels
  float scale = 1;                 // output pixels per reference pixel
  float offsetX = 0, offsetY = 0;  // where the screen's top left corner lies in the output
  bool Landscape() const { return size.x > size.y; }
};

struct ScreenShapes {
  Vector2 portrait{480, 854};
  Vector2 landscape{0, 0};     // the smallest landscape screen; 0 x 0: portrait only
  float landscapeFrom = 1.2f;  // output width over height from which the landscape screen shows
  ScreenFit Fit(int outW, int outH) const;
};

}  // namespace tav
