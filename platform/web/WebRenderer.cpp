// The scene renderer of the browser. Commands are nine floats each: the operation, then
//   1 image:  bitmap, opacity, centre x, centre y, width, height, clockwise turn (radians), mirror
//   2 rect:   red, green, blue, opacity, left, top, width, height (colour 0..1)
//   3 clip:   -, -, -, -, left, top, width, height        4 unclip
//   0 clear:  the whole canvas black
// in canvas pixels. The page keeps the bitmaps; this side decides when one is made or let go.
#include "platform/web/WebRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/Presentation.h"
#include "platform/web/WebCalls.h"

namespace tav::web {

namespace {

constexpr size_t kPictureBudget = 48u << 20;
constexpr float kPi = 3.14159265358979f;

int Byte(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

bool White(const Color& c) { return Byte(c.r) == 255 && Byte(c.g) == 255 && Byte(c.b) == 255; }

// A sprite's place in canvas pixels: centre, size, clockwise turn on screen, mirror.
struct Placed {
  float cx, cy, w, h, angle;
  bool flip;
};

Placed ToPlaced(const Placement& p) { return {p.cx, p.cy, p.w, p.h, p.turnDegrees * kPi / 180.f, p.mirrored}; }

Placed PlaceFor(const Affine& screen, Vector2 size, const Letterbox& box) { return ToPlaced(tav::Place(screen, size, box)); }

constexpr auto ReleaseBitmap = [](auto& b) { tavw_bitmap_free(b.id); };

}  // namespace

const WebRenderer::Bitmap* WebRenderer::Picture(const std::string& name, int w, int h, Color tint, const void* who,
                                                bool& standIn) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  std::string key = PictureKey(name, w, h);
  const bool tinted = !White(tint);
  if (tinted) key += '#' + std::to_string(Byte(tint.r) << 16 | Byte(tint.g) << 8 | Byte(tint.b));
  if (const Bitmap* have = pictures_.Ask(key, name, w, h, who, frames_, standIn)) return have;
  const double t0 = emscripten_get_now();
  const bool painted = assets_.paint && assets_.paint(name, w, h, rgba_) && rgba_.size() == static_cast<size_t>(w) * h * 4;
  paintMs_ += emscripten_get_now() - t0;
  if (!painted) return nullptr;
  if (tinted) {
    // A canvas cannot tint a bitmap as it draws it, so the colour goes into the pixels.
    const float k[3] = {std::clamp(tint.r, 0.f, 1.f), std::clamp(tint.g, 0.f, 1.f), std::clamp(tint.b, 0.f, 1.f)};
    for (size_t i = 0; i < rgba_.size(); i += 4)
      for (int c = 0; c < 3; ++c) rgba_[i + c] = static_cast<uint8_t>(rgba_[i + c] * k[c] + 0.5f);
  }
  Bitmap b{nextId_++, w, h, 0, frames_};
  tavw_bitmap_new(b.id, rgba_.data(), w, h);
  if (rgba_.capacity() > (8u << 20)) std::vector<uint8_t>().swap(rgba_);  // a full-screen picture's pixels go back
  return &pictures_.Put(key, name, b, ReleaseBitmap);
}

const WebRenderer::Bitmap* WebRenderer::Text(const std::string& text, int px, bool bold, int wrapWidth, int align,
                                             Color color, bool outline) {
  const int rgb = Byte(color.r) << 16 | Byte(color.g) << 8 | Byte(color.b);
  const std::string key =
      TextKey(text, px, bold, wrapWidth, align) + ':' + std::to_string(rgb) + (outline ? "o" : "");
  if (const Bitmap* have = texts_.Use(key, frames_)) return have;
  int out[3] = {0, 0, 0};
  Bitmap b{nextId_++, 0, 0, 0, frames_};
  tavw_text_new(b.id, text.c_str(), px, bold ? 1 : 0, wrapWidth, align, Byte(color.r), Byte(color.g), Byte(color.b),
                outline ? 1 : 0, out);
  b.w = out[0];
  b.h = out[1];
  b.margin = out[2];
  if (b.w <= 0 || b.h <= 0) {
    tavw_bitmap_free(b.id);
    return nullptr;
  }
  return &texts_.Put(key, std::string(), b, ReleaseBitmap);
}

void WebRenderer::Image(const Bitmap& b, float alpha, float cx, float cy, float w, float h, float angle, bool flip) {
  commands_.insert(commands_.end(), {1.f, static_cast<float>(b.id), alpha, cx, cy, w, h, angle, flip ? 1.f : 0.f});
}

void WebRenderer::Rect(Color c, float x, float y, float w, float h) {
  commands_.insert(commands_.end(), {2.f, c.r, c.g, c.b, c.a, x, y, w, h});
}

void WebRenderer::DrawSprite(const DrawItem& it, DrawFrame& frame) {
  auto* s = static_cast<const Sprite*>(it.component);
  const float alpha = s->color.a * it.opacity;
  if (s->picture.empty() || alpha <= 0.002f) return;
  const Placed p = PlaceFor(it.screen, s->size, box_);
  if (p.w < 0.5f || p.h < 0.5f) return;
  const Bitmap* b = Picture(s->picture, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)),
                            s->color, s, frame.standIn);
  if (b) Image(*b, std::min(alpha, 1.f), p.cx, p.cy, p.w, p.h, p.angle, p.flip);
}

void WebRenderer::DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold,
                           bool wrap, int align, Color color, float padLeft, bool outline) {
  if (text.empty() || color.a <= 0.002f) return;
  const float sy = screen.ScaleY() * box_.scale, sx = screen.ScaleX() * box_.scale;
  const int px = static_cast<int>(std::lround(fontSize * sy));
  if (px < 3) return;
  const float rectW = size.x * sx - 2 * padLeft * sx, rectH = size.y * sy;
  const int wrapW = wrap ? std::max(8, static_cast<int>(rectW)) : 0;
  const Bitmap* t = Text(text, std::min(px, 160), bold, wrapW, align, color, outline);
  if (!t) return;
  const float tw = static_cast<float>(t->w - 2 * t->margin), th = static_cast<float>(t->h - 2 * t->margin);
  // Fitted by the text itself, not the margin around it for the rim.
  const TextFit fit = FitText(tw, th, rectW, rectH, wrap, align);
  const float k = fit.scale, dx = fit.dx;
  const Placed base = PlaceFor(screen, {0, 0}, box_);
  const float cx = base.cx + dx * std::cos(base.angle), cy = base.cy + dx * std::sin(base.angle);
  Image(*t, std::min(color.a, 1.f), cx, cy, t->w * k, t->h * k, base.angle, base.flip);
}

void WebRenderer::DrawInput(const DrawItem& it, DrawFrame& frame) {
  auto* in = static_cast<const TextInput*>(it.component);
  const Placed p = PlaceFor(it.screen, in->size, box_);
  if (p.w < 1 || p.h < 1) return;
  const float k = in->interactable ? 1.f : 0.75f;
  if (const Bitmap* b = Picture("input_field", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)),
                                {k, k, k, 1}, in, frame.standIn))
    Image(*b, std::min(it.opacity, 1.f), p.cx, p.cy, p.w, p.h, p.angle, p.flip);
  Color c = in->textColor;
  c.a *= it.opacity;
  const float pad = 10.f;
  DrawText(in->text, it.screen, in->size, in->fontSize, false, false, 0, c, pad, false);
  if (frame.scene.FocusedInput() == in && frame.info.caretOn) {
    // The caret after the text, or at the left edge of an empty input.
    const float sy = it.screen.ScaleY() * box_.scale, sx = it.screen.ScaleX() * box_.scale;
    float textW = 0;
    if (!in->text.empty())
      textW = std::min(tavw_text_width(in->text.c_str(), static_cast<int>(std::lround(in->fontSize * sy)), 0),
                       p.w - 2 * pad * sx);
    const float x = p.cx - p.w / 2 + pad * sx + textW + 1, ch = in->fontSize * sy * 1.1f;
    Rect(c, x, p.cy - ch / 2, std::max(1.5f, 2 * box_.scale), ch);
  }
}

void WebRenderer::DrawParticles(const DrawItem& it, DrawFrame& frame) {
  // Colours in steps of 1/15 keep the number of tinted sparks small.
  auto step = [](float v) { return std::round(std::clamp(v, 0.f, 1.f) * 15.f) / 15.f; };
  ForEachSpark(it, frame.info.now, assets_.particles, box_, dots_,
               [&](const ParticleDot& d, float cx, float cy, float rad, int px) {
                 const Color tint{step(d.color.r), step(d.color.g), step(d.color.b), 1};
                 if (const Bitmap* b = Picture("spark", px, px, tint, nullptr, frame.standIn))
                   Image(*b, std::clamp(d.color.a * it.opacity, 0.f, 1.f), cx, cy, 2 * rad, 2 * rad, 0, false);
               });
}

void WebRenderer::DrawFocus(const DrawItem& it, Vector2 size, DrawFrame& frame) {
  const Placed p = ToPlaced(FocusPlace(it, size, box_));
  if (const Bitmap* b = Picture("focus_frame", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)),
                                {1, 1, 1, 1}, &it, frame.standIn))
    Image(*b, 1, p.cx, p.cy, p.w, p.h, p.angle, p.flip);
}

bool WebRenderer::Draw(const Scene& scene, const FrameInfo& info, int outW, int outH) {
  ++frames_;
  box_ = FitReference(std::max(outW, 1), std::max(outH, 1), scene.shapes);
  DrawFrame frame{scene, info};
  const std::vector<DrawItem> list = scene.DrawList();
  commands_.clear();
  commands_.insert(commands_.end(), {0.f, 0, 0, 0, 0, 0, 0, 0, 0});
  const float clipW = std::round(box_.screen.x * box_.scale), clipH = std::round(box_.screen.y * box_.scale);
  commands_.insert(commands_.end(), {3.f, 0, 0, 0, 0, box_.offsetX, box_.offsetY, clipW, clipH});
  Rect(assets_.backdrop, box_.offsetX, box_.offsetY, clipW, clipH);
  WalkDrawList(list, 0, *this, frame);
  commands_.insert(commands_.end(), {4.f, 0, 0, 0, 0, 0, 0, 0, 0});
  commandsLast_ = commands_.size() / 9;
  tavw_draw(commands_.data(), static_cast<int>(commandsLast_));
  Evict();
  return frame.standIn;
}

void WebRenderer::Evict() {
  // Keep what was used lately; let go of texts not drawn for a while.
  texts_.DropUnused(frames_, 240, 300, ReleaseBitmap);
  // Pictures: past 400 of them or the budget of pixels, down to 300 and two thirds of it.
  pictures_.KeepRecent(frames_, 400, kPictureBudget, 300, kPictureBudget * 2 / 3, ReleaseBitmap);
}

}  // namespace tav::web
