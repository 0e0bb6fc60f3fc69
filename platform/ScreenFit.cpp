// Fitting the scene's screen into a window of some pixel size.
#include "platform/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace tav {

ScreenFit ScreenShapes::Fit(int outW, int outH) const {
  ScreenFit f;
  const float w = static_cast<float>(std::max(outW, 0)), h = static_cast<float>(std::max(outH, 0));
  if (landscape.x > 0 && landscape.y > 0 && h > 0 && w >= landscapeFrom * h) {
    const float byWidth = w / landscape.x, byHeight = h / landscape.y;
    f.scale = std::min(byWidth, byHeight);
    // One side is the minimum's exactly; the other follows the window's shape.
    f.size = byHeight <= byWidth ? Vector2{w / f.scale, landscape.y} : Vector2{landscape.x, h / f.scale};
    return f;
  }
  f.size = portrait;
  f.scale = std::min(w / portrait.x, h / portrait.y);
  f.offsetX = std::floor((w - portrait.x * f.scale) / 2);
  f.offsetY = std::floor((h - portrait.y * f.scale) / 2);
  return f;
}

}  // namespace tav
