// The letterbox maths shared by the desktop and the browser.
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace tav {

Letterbox FitReference(int outW, int outH, const ScreenShapes& shapes) {
  Letterbox b;
  b.outW = outW;
  b.outH = outH;
  const ScreenFit fit = shapes.Fit(outW, outH);
  b.scale = fit.scale;
  b.offsetX = fit.offsetX;
  b.offsetY = fit.offsetY;
  b.screen = fit.size;
  return b;
}

Vector2 WindowToReference(const Letterbox& b, float wx, float wy, float windowW, float windowH) {
  // Goes to output pixels first, then undoes offset and scale: with outW 1080, windowW 540,
  // offsetX 60 and scale 2, wx 270 gives ox 540 and x 240. The floor of 1 avoids dividing by a
  // zero window size.
  const float ox = wx * static_cast<float>(b.outW) / std::max(windowW, 1.f);
  const float oy = wy * static_cast<float>(b.outH) / std::max(windowH, 1.f);
  return {(ox - b.offsetX) / b.scale, (oy - b.offsetY) / b.scale};
}

Vector2 ReferenceToWindow(const Letterbox& b, Vector2 ref, float windowW, float windowH) {
  // The same steps backwards: x 240 gives ox 540, then 270 in the window.
  const float ox = b.offsetX + ref.x * b.scale, oy = b.offsetY + ref.y * b.scale;
  return {ox * windowW / static_cast<float>(std::max(b.outW, 1)), oy * windowH / static_cast<float>(std::max(b.outH, 1))};
}

bool OnReferenceScreen(Vector2 ref, Vector2 screen) {
  if (!std::isfinite(ref.x) || !std::isfinite(ref.y)) return false;
  // The edges belong to the screen: x = 480 passes at width 480.
  return ref.x >= 0 && ref.y >= 0 && ref.x <= screen.x && ref.y <= screen.y;
}

ScreenSize ReferenceAreaPixels(const Letterbox& b) {
  // Rounded, not cut: 480 * 1.333 is 639.84 and gives 640.
  return {static_cast<int>(std::lround(b.screen.x * b.scale)), static_cast<int>(std::lround(b.screen.y * b.scale))};
}

}  // namespace tav
