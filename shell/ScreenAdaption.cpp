// Scales the board's holder once to the screen's aspect ratio against the 480 x 854 portrait
// reference: narrower screens shrink it in proportion, wider ones keep scale 1.
#include "shell/ScreenAdaption.h"

#include "platform/Platform.h"

void ScreenAdaption::OnFirstEnabled() {
  if (!parent) return;
  const tav::ScreenSize screen = GetPlatform().device->GetScreenSize();
  if (screen.width <= 0 || screen.height <= 0) return;  // no usable size: leave the board as laid out
  const float ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  float s = ratio * parent->localScale.x / 0.5620609f;
  GetPlatform().log.Info("Scale X =>", s);
  if (s > 1) s = 1;
  parent->localScale = {s, s, s};
  GetPlatform().log.Info("RATIO =>", ratio);
}
