// Where the reference screen (480 x 854 portrait) sits in an output of any size: scaled to fit whole,
// centred on whole output pixels, bars around it. Every front end draws through it and maps pointer
// positions back through it, including windows whose units are not output pixels (high-DPI).
#pragma once
#include "platform/Math.h"
#include "platform/Services.h"

namespace tav {

struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;  // output pixel = offset + scale * reference pixel
  int outW = 480, outH = 854;
};

// The letterbox of an output of outW x outH pixels.
Letterbox FitReference(int outW, int outH);

// A point of a window that is windowW x windowH in its own units (screen coordinates, CSS pixels)
// and shows the box's output pixels, in reference pixels; and back.
Vector2 WindowToReference(const Letterbox& box, float wx, float wy, float windowW, float windowH);
Vector2 ReferenceToWindow(const Letterbox& box, Vector2 ref, float windowW, float windowH);

// Whether a point in reference pixels lies on the reference screen (not on a bar, not NaN from a
// window with no area).
bool OnReferenceScreen(Vector2 ref);

// The size of the reference screen in output pixels, as the game is told it.
ScreenSize ReferenceAreaPixels(const Letterbox& box);

}  // namespace tav
