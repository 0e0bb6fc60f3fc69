// What every renderer does the same way whatever it draws with: the walk over the scene's draw list
// (which item carries the keyboard frame, when the frame is drawn, which drawing operation each item
// takes), where an item lies in output pixels, how a label and a text in its box are shown, and
// where an effect's sparks are. A renderer offers its drawing operations as a DrawTarget.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/Math.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

namespace tav {

struct ParticleDot {
  float x, y, radius;  // fractions of the effect's size, y up; radius of its smaller side
  Color color;
};

// The dots of a particle effect at t seconds; aspect is the effect's height over its width.
using ParticleMaker =
    std::function<void(std::string_view kind, double t, double duration, bool loop, float aspect, std::vector<ParticleDot>&)>;

// What a frame is drawn with besides the scene.
struct FrameInfo {
  double now = 0;                  // loop time, for particles
  const Node* keyFocus = nullptr;  // item marked for keyboard play
  bool caretOn = true;             // blink phase of the caret of the focused input
};

// A frame being drawn: what the drawing operations read, and whether one showed a stand-in picture
// while something changed size (so one more frame should follow to show it sharp).
struct DrawFrame {
  const Scene& scene;
  const FrameInfo& info;
  bool standIn = false;
};

// A renderer's drawing operations: sprites, text in a box (`align` 0 left, 1 centred, 2 right;
// `padLeft` reference pixels kept free at either side; `outline` a dark rim), inputs, particle
// effects, and the keyboard frame around an item whose size (in its own units) is `size`.
class DrawTarget {
 public:
  virtual void DrawSprite(const DrawItem& it, DrawFrame& frame) = 0;
  virtual void DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold,
                        bool wrap, int align, Color color, float padLeft, bool outline) = 0;
  virtual void DrawInput(const DrawItem& it, DrawFrame& frame) = 0;
  virtual void DrawParticles(const DrawItem& it, DrawFrame& frame) = 0;
  virtual void DrawFocus(const DrawItem& it, Vector2 size, DrawFrame& frame) = 0;

 protected:
  ~DrawTarget() = default;
};

// Draws list[first..] through the target. The keyboard frame lies over its item and what decorates
// it, but under anything drawn later that takes taps there (a dialog's shade, a panel over it), so
// it never shows over a dialog.
void WalkDrawList(const std::vector<DrawItem>& list, size_t first, DrawTarget& target, DrawFrame& frame);

// Where an item lies in output pixels: centre, size, clockwise turn on screen in degrees, and
// whether it is mirrored.
struct Placement {
  float cx, cy, w, h;
  float turnDegrees;
  bool mirrored;
};

inline Placement Place(const Affine& screen, Vector2 size, const Letterbox& box) {
  const Vector2 c = screen.Apply(0, 0);
  const float det = screen.a * screen.d - screen.b * screen.c;
  return {box.offsetX + c.x * box.scale,
          box.offsetY + c.y * box.scale,
          size.x * screen.ScaleX() * box.scale,
          size.y * screen.ScaleY() * box.scale,
          screen.TurnDegrees(),
          det > 0};
}

// The keyboard frame around an item of `size`: a little larger than the item.
inline Placement FocusPlace(const DrawItem& it, Vector2 size, const Letterbox& box) {
  Placement p = Place(it.screen, size, box);
  p.w += 18 * box.scale;
  p.h += 18 * box.scale;
  return p;
}

// 0 left, 1 centred, 2 right.
inline int AlignIndex(TextAlign align) { return align == TextAlign::Left ? 0 : (align == TextAlign::Right ? 2 : 1); }

// A line of text drawn at w x h pixels, set in a box rectW x rectH wide as the renderers show it:
// text wider than its box is shrunk to fit (scale) rather than cut off; dx is the offset of its
// centre from the box's centre along the line, in output pixels.
struct TextFit {
  float scale = 1.f;
  float w = 0, h = 0;  // as drawn
  float dx = 0;
};
inline TextFit FitText(float w, float h, float rectW, float rectH, bool wrap, int align) {
  TextFit f;
  if (!wrap && w > rectW && rectW > 0) f.scale = rectW / w;
  if (wrap && h > rectH && rectH > 0) f.scale = std::max(0.5f, rectH / h);
  f.w = w * f.scale;
  f.h = h * f.scale;
  if (align == 0) f.dx = -rectW / 2 + f.w / 2;
  if (align == 2) f.dx = rectW / 2 - f.w / 2;
  return f;
}

// The sparks of a playing particle effect in this frame, each handed to `spark` with its dot, its
// centre and radius in output pixels, and the size of spark picture it is drawn from.
template <typename Spark>
void ForEachSpark(const DrawItem& it, double now, const ParticleMaker& particles, const Letterbox& box,
                  std::vector<ParticleDot>& dots, Spark&& spark) {
  auto* e = static_cast<const ParticleEffect*>(it.component);
  if (!e->IsPlaying() || !particles) return;
  dots.clear();
  const float sw = e->size.x * it.screen.ScaleX(), sh = e->size.y * it.screen.ScaleY();
  particles(e->kind, now - e->StartedAt(), e->duration, e->loop, sw > 0 ? sh / sw : 1.f, dots);
  const float side = std::min(sw, sh) * box.scale;
  for (const ParticleDot& d : dots) {
    const Vector2 c = it.screen.Apply(d.x * e->size.x, d.y * e->size.y);
    const float rad = std::max(1.5f, d.radius * side * 1.2f);
    const int px = std::clamp(static_cast<int>(std::lround(rad * 2 / 8)) * 8, 8, 64);
    spark(d, box.offsetX + c.x * box.scale, box.offsetY + c.y * box.scale, rad, px);
  }
}

}  // namespace tav
