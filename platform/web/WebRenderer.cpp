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

// What could take a tap in place of the item under it: a button, a tap area, an input, a picture
// that swallows taps.
bool TakesTaps(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const TapArea*>(c)) return t->enabled;
  if (dynamic_cast<const TextInput*>(c)) return true;
  if (auto* s = dynamic_cast<const Sprite*>(c)) return s->blocksTaps;
  return false;
}

bool UnderNode(const Node* n, const Node* ancestor) {
  for (; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

Placed Place(const Affine& screen, Vector2 size, const Letterbox& box) {
  const Vector2 c = screen.Apply(0, 0);
  const float det = screen.a * screen.d - screen.b * screen.c;
  return {box.offsetX + c.x * box.scale,
          box.offsetY + c.y * box.scale,
          size.x * screen.ScaleX() * box.scale,
          size.y * screen.ScaleY() * box.scale,
          screen.TurnDegrees() * kPi / 180.f,
          det > 0};
}

}  // namespace

const WebRenderer::Bitmap* WebRenderer::Picture(const std::string& name, int w, int h, Color tint, const void* who,
                                                bool& standIn) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  std::string key = name + '@' + std::to_string(w) + 'x' + std::to_string(h);
  const bool tinted = !White(tint);
  if (tinted) key += '#' + std::to_string(Byte(tint.r) << 16 | Byte(tint.g) << 8 | Byte(tint.b));
  auto it = pictures_.find(key);
  auto& last = lastSize_[who];
  const bool resizing = last.first != 0 && (last.first != w || last.second != h);
  last = {w, h};
  if (it != pictures_.end()) {
    it->second.used = frames_;
    return &it->second;
  }
  // While a large picture changes size every frame (a panel growing), scale one we have rather
  // than paint each in-between size.
  if (resizing && w * h > 160 * 160) {
    Bitmap* best = nullptr;
    for (auto& k : picturesByName_[name]) {
      auto f = pictures_.find(k);
      if (f != pictures_.end() && (!best || f->second.w * f->second.h > best->w * best->h)) best = &f->second;
    }
    if (best) {
      standIn = true;
      best->used = frames_;
      return best;
    }
  }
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
  pictureBytes_ += static_cast<size_t>(w) * h * 4;
  picturesByName_[name].push_back(key);
  return &(pictures_[key] = b);
}

const WebRenderer::Bitmap* WebRenderer::Text(const std::string& text, int px, bool bold, int wrapWidth, int align,
                                             Color color, bool outline) {
  const int rgb = Byte(color.r) << 16 | Byte(color.g) << 8 | Byte(color.b);
  std::string key = text;
  key += '\x1f' + std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + ':' +
         std::to_string(align) + ':' + std::to_string(rgb) + (outline ? "o" : "");
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.used = frames_;
    return &it->second;
  }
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
  return &(texts_[key] = b);
}

void WebRenderer::Image(const Bitmap& b, float alpha, float cx, float cy, float w, float h, float angle, bool flip) {
  commands_.insert(commands_.end(), {1.f, static_cast<float>(b.id), alpha, cx, cy, w, h, angle, flip ? 1.f : 0.f});
}

void WebRenderer::Rect(Color c, float x, float y, float w, float h) {
  commands_.insert(commands_.end(), {2.f, c.r, c.g, c.b, c.a, x, y, w, h});
}

void WebRenderer::DrawSprite(const DrawItem& it, bool& standIn) {
  auto* s = static_cast<const Sprite*>(it.component);
  const float alpha = s->color.a * it.opacity;
  if (s->picture.empty() || alpha <= 0.002f) return;
  const Placed p = Place(it.screen, s->size, box_);
  if (p.w < 0.5f || p.h < 0.5f) return;
  const Bitmap* b = Picture(s->picture, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)),
                            s->color, s, standIn);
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
  // Text wider than its box is shrunk to fit rather than cut off.
  float k = 1.f;
  if (!wrap && tw > rectW && rectW > 0) k = rectW / tw;
  if (wrap && th > rectH && rectH > 0) k = std::max(0.5f, rectH / th);
  const float w = tw * k;
  float dx = 0;  // offset of the text's centre from the box's centre, in canvas pixels, unturned
  if (align == 0) dx = -rectW / 2 + w / 2;
  if (align == 2) dx = rectW / 2 - w / 2;
  const Placed base = Place(screen, {0, 0}, box_);
  const float cx = base.cx + dx * std::cos(base.angle), cy = base.cy + dx * std::sin(base.angle);
  Image(*t, std::min(color.a, 1.f), cx, cy, t->w * k, t->h * k, base.angle, base.flip);
}

void WebRenderer::DrawLabel(const DrawItem& it) {
  auto* l = static_cast<const TextLabel*>(it.component);
  // A placeholder shows only while its input is empty.
  if (it.node->name == "Placeholder" && it.node->Parent()) {
    if (auto* in = it.node->Parent()->GetComponent<TextInput>(); in && !in->text.empty()) return;
  }
  Color c = l->color;
  c.a *= it.opacity;
  const int align = l->align == TextAlign::Left ? 0 : (l->align == TextAlign::Right ? 2 : 1);
  // Light text in the board plane (values on tokens) gets a dark rim; interface text sits on its
  // own panels.
  bool inCanvas = false;
  for (const Node* n = it.node; n && !inCanvas; n = n->Parent()) inCanvas = n->GetComponent<Canvas>() != nullptr;
  const bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f;
  DrawText(l->text, it.screen, l->size, l->fontSize, l->bold, l->wrap, align, c, 0, !inCanvas && light);
}

void WebRenderer::DrawInput(const DrawItem& it, const Scene& scene, const FrameInfo& info, bool& standIn) {
  auto* in = static_cast<const TextInput*>(it.component);
  const Placed p = Place(it.screen, in->size, box_);
  if (p.w < 1 || p.h < 1) return;
  const float k = in->interactable ? 1.f : 0.75f;
  if (const Bitmap* b = Picture("input_field", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)),
                                {k, k, k, 1}, in, standIn))
    Image(*b, std::min(it.opacity, 1.f), p.cx, p.cy, p.w, p.h, p.angle, p.flip);
  Color c = in->textColor;
  c.a *= it.opacity;
  const float pad = 10.f;
  DrawText(in->text, it.screen, in->size, in->fontSize, false, false, 0, c, pad, false);
  if (scene.FocusedInput() == in && info.caretOn) {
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

void WebRenderer::DrawParticles(const DrawItem& it, const FrameInfo& info, bool& standIn) {
  auto* e = static_cast<const ParticleEffect*>(it.component);
  if (!e->IsPlaying() || !assets_.particles) return;
  dots_.clear();
  const float sw = e->size.x * it.screen.ScaleX(), sh = e->size.y * it.screen.ScaleY();
  assets_.particles(e->kind, info.now - e->StartedAt(), e->duration, e->loop, sw > 0 ? sh / sw : 1.f, dots_);
  const float side = std::min(sw, sh) * box_.scale;
  for (const ParticleDot& d : dots_) {
    const Vector2 c = it.screen.Apply(d.x * e->size.x, d.y * e->size.y);
    const float rad = std::max(1.5f, d.radius * side * 1.2f);
    const int px = std::clamp(static_cast<int>(std::lround(rad * 2 / 8)) * 8, 8, 64);
    // Colours in steps of 1/15 keep the number of tinted sparks small.
    auto step = [](float v) { return std::round(std::clamp(v, 0.f, 1.f) * 15.f) / 15.f; };
    const Color tint{step(d.color.r), step(d.color.g), step(d.color.b), 1};
    const Bitmap* b = Picture("spark", px, px, tint, nullptr, standIn);
    if (!b) continue;
    Image(*b, std::clamp(d.color.a * it.opacity, 0.f, 1.f), box_.offsetX + c.x * box_.scale,
          box_.offsetY + c.y * box_.scale, 2 * rad, 2 * rad, 0, false);
  }
}

void WebRenderer::DrawFocus(const DrawItem& it, bool& standIn) {
  Vector2 size{0, 0};
  if (auto* b = dynamic_cast<const Button*>(it.component)) size = b->size;
  if (auto* t = dynamic_cast<const TapArea*>(it.component)) size = t->size;
  if (auto* in = dynamic_cast<const TextInput*>(it.component)) size = in->size;
  Placed p = Place(it.screen, size, box_);
  p.w += 18 * box_.scale;
  p.h += 18 * box_.scale;
  if (const Bitmap* b = Picture("focus_frame", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)),
                                {1, 1, 1, 1}, &it, standIn))
    Image(*b, 1, p.cx, p.cy, p.w, p.h, p.angle, p.flip);
}

bool WebRenderer::Draw(const Scene& scene, const FrameInfo& info, int outW, int outH) {
  ++frames_;
  box_ = FitReference(std::max(outW, 1), std::max(outH, 1), scene.shapes);
  bool standIn = false;
  const std::vector<DrawItem> list = scene.DrawList();
  commands_.clear();
  commands_.insert(commands_.end(), {0.f, 0, 0, 0, 0, 0, 0, 0, 0});
  const float clipW = std::round(box_.screen.x * box_.scale), clipH = std::round(box_.screen.y * box_.scale);
  commands_.insert(commands_.end(), {3.f, 0, 0, 0, 0, box_.offsetX, box_.offsetY, clipW, clipH});
  Rect(assets_.backdrop, box_.offsetX, box_.offsetY, clipW, clipH);
  // The keyboard frame lies over its item and what decorates it, but under anything drawn later
  // that takes taps there (a dialog's shade, a panel over it), so it never shows over a dialog.
  const DrawItem* focusItem = nullptr;
  bool focusDrawn = false;
  for (const DrawItem& it : list) {
    Component* c = it.component;
    if (focusItem && !focusDrawn && TakesTaps(c) && !UnderNode(it.node, info.keyFocus)) {
      DrawFocus(*focusItem, standIn);
      focusDrawn = true;
    }
    if (!focusItem && info.keyFocus && it.node == info.keyFocus &&
        (dynamic_cast<Button*>(c) || dynamic_cast<TapArea*>(c) || dynamic_cast<TextInput*>(c)))
      focusItem = &it;
    if (dynamic_cast<Sprite*>(c))
      DrawSprite(it, standIn);
    else if (dynamic_cast<TextLabel*>(c))
      DrawLabel(it);
    else if (dynamic_cast<TextInput*>(c))
      DrawInput(it, scene, info, standIn);
    else if (dynamic_cast<ParticleEffect*>(c))
      DrawParticles(it, info, standIn);
  }
  if (focusItem && !focusDrawn) DrawFocus(*focusItem, standIn);
  commands_.insert(commands_.end(), {4.f, 0, 0, 0, 0, 0, 0, 0, 0});
  commandsLast_ = commands_.size() / 9;
  tavw_draw(commands_.data(), static_cast<int>(commandsLast_));
  Evict();
  return standIn;
}

void WebRenderer::Evict() {
  // Keep what was used lately; let go of texts and pictures not drawn for a while.
  const uint64_t horizon = 240;
  if (texts_.size() > 300) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frames_ - it->second.used > horizon) {
        tavw_bitmap_free(it->second.id);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Pictures: at most 400 of them and 48 MB of pixels; the least recently drawn go first, never one
  // drawn in this frame.
  if (pictures_.size() > 400 || pictureBytes_ > kPictureBudget) {
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [k, b] : pictures_)
      if (b.used != frames_) byAge.emplace_back(b.used, k);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [used, k] : byAge) {
      if (pictures_.size() <= 300 && pictureBytes_ <= kPictureBudget * 2 / 3) break;
      auto it = pictures_.find(k);
      pictureBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
      tavw_bitmap_free(it->second.id);
      pictures_.erase(it);
    }
    for (auto& [name, keys] : picturesByName_)
      std::erase_if(keys, [&](const std::string& k) { return pictures_.count(k) == 0; });
  }
  if (lastSize_.size() > 2000) lastSize_.clear();
}

}  // namespace tav::web
