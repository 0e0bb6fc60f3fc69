// Where the scene's screen sits in an output of any size, as its shapes say (ScreenFit.h): the
// portrait reference (480 x 854) scaled to fit whole, centred on whole output pixels, bars around it;
// or, in a window wide enough when the game has one, a landscape screen of the window's own shape
// with no bars. Every front end draws through it and maps pointer positions back through it,
// including windows whose units are not output pixels (high-DPI, CSS pixels).
#pragma once
#include "platform/Math.h"
#include "platform/ScreenFit.h"
#include "platform/Services.h"

namespace tav {

struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;  // output pixel = offset + scale * reference pixel
  int outW = 480, outH = 854;
  Vector2 screen{480, 854};  // the scene's screen in reference pixels
};

// The letterbox of an output of outW x outH pixels for a scene with these screen shapes (by
// default the portrait reference alone).
Letterbox FitReference(int outW, int outH, const ScreenShapes& shapes = {});

// A point of a window that is windowW x windowH in its own units (screen coordinates, CSS pixels)
// and shows the box's output pixels, in reference pixels; and back.
Vector2 WindowToReference(const Letterbox& box, float wx, float wy, float windowW, float windowH);
Vector2 ReferenceToWindow(const Letterbox& box, Vector2 ref, float windowW, float windowH);

// Whether a point in reference pixels lies on a screen of that size (not on a bar, not NaN from a
// window with no area).
bool OnReferenceScreen(Vector2 ref, Vector2 screen = {480, 854});

// The size of the scene's screen in output pixels, as the game is told it.
ScreenSize ReferenceAreaPixels(const Letterbox& box);

}  // namespace tav
