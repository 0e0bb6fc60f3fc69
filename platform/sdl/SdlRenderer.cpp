// The scene renderer on SDL2 and SDL_ttf.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Presentation.h"

namespace tav::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

constexpr size_t kPictureBudget = 48u << 20;

bool IsStaticLayer(const DrawItem& it) {
  auto* s = dynamic_cast<const Sprite*>(it.component);
  return s && (s->layer == "Background" || s->layer == "Board");
}

// A sprite's place in output pixels: centre, size, clockwise angle on screen, mirror.
struct Placed {
  float cx, cy, w, h;
  double angle;
  SDL_RendererFlip flip;
};

Placed Place(const Affine& screen, Vector2 size, const Letterbox& box) {
  const Vector2 c = screen.Apply(0, 0);
  const float det = screen.a * screen.d - screen.b * screen.c;
  return {box.offsetX + c.x * box.scale,
          box.offsetY + c.y * box.scale,
          size.x * screen.ScaleX() * box.scale,
          size.y * screen.ScaleY() * box.scale,
          static_cast<double>(screen.TurnDegrees()),
          det > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE};
}

void CopyPlaced(SDL_Renderer* r, SDL_Texture* t, const Placed& p) {
  const SDL_FRect dst{p.cx - p.w / 2, p.cy - p.h / 2, p.w, p.h};
  if (std::fabs(p.angle) < 0.01 && p.flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(r, t, nullptr, &dst);
  else
    SDL_RenderCopyExF(r, t, nullptr, &dst, p.angle, nullptr, p.flip);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RenderAssets assets) : r_(renderer), assets_(std::move(assets)) {
  if (!TTF_WasInit() && TTF_Init() != 0) fontOk_ = false;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : pictures_) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (staticLayer_) SDL_DestroyTexture(staticLayer_);
}

Letterbox SdlRenderer::ComputeLetterbox() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return FitReference(w, h);
}

SDL_Texture* SdlRenderer::Picture(const std::string& name, int w, int h, const void* who, bool& standIn) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  const std::string key = name + '@' + std::to_string(w) + 'x' + std::to_string(h);
  auto it = pictures_.find(key);
  auto& last = lastSize_[who];
  const bool resizing = last.first != 0 && (last.first != w || last.second != h);
  last = {w, h};
  if (it != pictures_.end()) {
    it->second.used = frames_;
    return it->second.tex;
  }
  // While a large picture changes size every frame (a panel growing), scale one we have rather
  // than paint each in-between size.
  if (resizing && w * h > 160 * 160) {
    auto& keys = picturesByName_[name];
    Tex* best = nullptr;
    for (auto& k : keys) {
      auto f = pictures_.find(k);
      if (f != pictures_.end() && (!best || f->second.w * f->second.h > best->w * best->h)) best = &f->second;
    }
    if (best) {
      standIn = true;
      best->used = frames_;
      return best->tex;
    }
  }
  std::vector<uint8_t> rgba;
  if (!assets_.paint || !assets_.paint(name, w, h, rgba) || rgba.size() != static_cast<size_t>(w) * h * 4) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  pictures_[key] = {t, w, h, frames_};
  pictureBytes_ += static_cast<size_t>(w) * h * 4;
  picturesByName_[name].push_back(key);
  return t;
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
  px = std::clamp(px, 6, 160);
  const int key = px * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string path = assets_.fontDir + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  TTF_Font* f = fontOk_ ? TTF_OpenFont(path.c_str(), px) : nullptr;
  if (!f && fontOk_) {
    std::fprintf(stderr, "tavolani: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    fontOk_ = false;
  }
  fonts_[key] = f;
  return f;
}

SdlRenderer::Tex* SdlRenderer::TextTexture(const std::string& text, int px, bool bold, int wrapWidth, int align) {
  std::string key = text;
  key += '\x1f' + std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + ':' + std::to_string(align);
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.used = frames_;
    return &it->second;
  }
  TTF_Font* font = Font(px, bold);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (wrapWidth > 0) {
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                             : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  } else {
    s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  Tex tex{t, s->w, s->h, frames_};
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = tex);
}

void SdlRenderer::DrawSprite(const DrawItem& it, bool& standIn) {
  auto* s = static_cast<const Sprite*>(it.component);
  const float alpha = s->color.a * it.opacity;
  if (s->picture.empty() || alpha <= 0.002f) return;
  const Placed p = Place(it.screen, s->size, box_);
  if (p.w < 0.5f || p.h < 0.5f) return;
  SDL_Texture* t = Picture(s->picture, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), s, standIn);
  if (!t) return;
  SDL_SetTextureColorMod(t, Byte(s->color.r), Byte(s->color.g), Byte(s->color.b));
  SDL_SetTextureAlphaMod(t, Byte(alpha));
  CopyPlaced(r_, t, p);
}

void SdlRenderer::DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold,
                           bool wrap, int align, Color color, float padLeft, bool outline) {
  if (text.empty() || color.a <= 0.002f) return;
  const float sy = screen.ScaleY() * box_.scale, sx = screen.ScaleX() * box_.scale;
  const int px = static_cast<int>(std::lround(fontSize * sy));
  if (px < 3) return;
  const float rectW = size.x * sx - 2 * padLeft * sx, rectH = size.y * sy;
  const int wrapW = wrap ? std::max(8, static_cast<int>(rectW)) : 0;
  Tex* t = TextTexture(text, px, bold, wrapW, align);
  if (!t || !t->tex) return;
  // Text wider than its box is shrunk to fit rather than cut off.
  float k = 1.f;
  if (!wrap && t->w > rectW && rectW > 0) k = rectW / static_cast<float>(t->w);
  if (wrap && t->h > rectH && rectH > 0) k = std::max(0.5f, rectH / static_cast<float>(t->h));
  const float w = t->w * k, h = t->h * k;
  float dx = 0;  // offset of the text's centre from the box's centre, in output pixels, unturned
  if (align == 0) dx = -rectW / 2 + w / 2;
  if (align == 2) dx = rectW / 2 - w / 2;
  const Placed base = Place(screen, {0, 0}, box_);
  const double rad = base.angle * 3.14159265358979 / 180.0;
  const float cx = base.cx + static_cast<float>(dx * std::cos(rad)), cy = base.cy + static_cast<float>(dx * std::sin(rad));
  if (outline) {
    // A dark rim keeps light text readable on any picture below it.
    SDL_SetTextureColorMod(t->tex, 20, 20, 28);
    SDL_SetTextureAlphaMod(t->tex, Byte(color.a * 0.85f));
    const float o = std::max(1.f, px / 14.f);
    for (int k = 0; k < 8; ++k) {
      const double a = k * 3.14159265358979 / 4;
      CopyPlaced(r_, t->tex, {cx + static_cast<float>(o * std::cos(a)), cy + static_cast<float>(o * std::sin(a)), w, h, base.angle, base.flip});
    }
  }
  SDL_SetTextureColorMod(t->tex, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(t->tex, Byte(color.a));
  CopyPlaced(r_, t->tex, {cx, cy, w, h, base.angle, base.flip});
}

void SdlRenderer::DrawLabel(const DrawItem& it) {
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

void SdlRenderer::DrawInput(const DrawItem& it, const Scene& scene, const FrameInfo& info, bool& standIn) {
  auto* in = static_cast<const TextInput*>(it.component);
  const Placed p = Place(it.screen, in->size, box_);
  if (p.w < 1 || p.h < 1) return;
  if (SDL_Texture* t = Picture("input_field", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), in, standIn)) {
    const float k = in->interactable ? 1.f : 0.75f;
    SDL_SetTextureColorMod(t, Byte(k), Byte(k), Byte(k));
    SDL_SetTextureAlphaMod(t, Byte(it.opacity));
    CopyPlaced(r_, t, p);
  }
  Color c = in->textColor;
  c.a *= it.opacity;
  const float pad = 10.f;
  DrawText(in->text, it.screen, in->size, in->fontSize, false, false, 0, c, pad, false);
  if (scene.FocusedInput() == in && info.caretOn) {
    // The caret after the text, or at the left edge of an empty input.
    float textW = 0;
    const float sy = it.screen.ScaleY() * box_.scale, sx = it.screen.ScaleX() * box_.scale;
    if (!in->text.empty()) {
      if (TTF_Font* f = Font(static_cast<int>(std::lround(in->fontSize * sy)), false)) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, in->text.c_str(), &w, &h);
        textW = std::min(static_cast<float>(w), p.w - 2 * pad * sx);
      }
    }
    const float x = p.cx - p.w / 2 + pad * sx + textW + 1, ch = in->fontSize * sy * 1.1f;
    SDL_SetRenderDrawColor(r_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const SDL_FRect caret{x, p.cy - ch / 2, std::max(1.5f, 2 * box_.scale), ch};
    SDL_RenderFillRectF(r_, &caret);
  }
}

void SdlRenderer::DrawParticles(const DrawItem& it, const FrameInfo& info, bool& standIn) {
  auto* e = static_cast<const ParticleEffect*>(it.component);
  if (!e->IsPlaying() || !assets_.particles) return;
  dots_.clear();
  assets_.particles(e->kind, info.now - e->StartedAt(), e->duration, e->loop, dots_);
  const float side = std::min(e->size.x * it.screen.ScaleX(), e->size.y * it.screen.ScaleY()) * box_.scale;
  for (const ParticleDot& d : dots_) {
    const Vector2 c = it.screen.Apply(d.x * e->size.x, d.y * e->size.y);
    const float rad = std::max(1.5f, d.radius * side * 1.2f);
    const int px = std::clamp(static_cast<int>(std::lround(rad * 2 / 8)) * 8, 8, 64);
    SDL_Texture* t = Picture("spark", px, px, nullptr, standIn);
    if (!t) continue;
    SDL_SetTextureColorMod(t, Byte(d.color.r), Byte(d.color.g), Byte(d.color.b));
    SDL_SetTextureAlphaMod(t, Byte(d.color.a * it.opacity));
    const SDL_FRect dst{box_.offsetX + c.x * box_.scale - rad, box_.offsetY + c.y * box_.scale - rad, 2 * rad, 2 * rad};
    SDL_RenderCopyF(r_, t, nullptr, &dst);
  }
}

void SdlRenderer::DrawFocus(const DrawItem& it, bool& standIn) {
  Vector2 size{0, 0};
  if (auto* b = dynamic_cast<const Button*>(it.component)) size = b->size;
  if (auto* t = dynamic_cast<const TapArea*>(it.component)) size = t->size;
  Placed p = Place(it.screen, size, box_);
  p.w += 18 * box_.scale;
  p.h += 18 * box_.scale;
  if (SDL_Texture* t = Picture("focus_frame", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), &it, standIn)) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    CopyPlaced(r_, t, p);
  }
}

bool SdlRenderer::Render(const Scene& scene, const FrameInfo& info) {
  ++frames_;
  box_ = ComputeLetterbox();
  bool standIn = false;
  const std::vector<DrawItem> list = scene.DrawList();

  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  const SDL_Rect clip{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
                      static_cast<int>(std::lround(Scene::kReferenceWidth * box_.scale)),
                      static_cast<int>(std::lround(Scene::kReferenceHeight * box_.scale))};

  // The bottom board layers, drawn once into a texture while they stay the same.
  size_t first = 0;
  std::string key;
  while (first < list.size() && IsStaticLayer(list[first])) {
    const DrawItem& it = list[first];
    auto* s = static_cast<const Sprite*>(it.component);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s|%.3f %.3f %.3f %.3f %.2f %.2f|%.3f %.3f %.3f %.3f %.3f|%.3f %.3f;",
                  s->picture.c_str(), it.screen.a, it.screen.b, it.screen.c, it.screen.d, it.screen.tx, it.screen.ty,
                  s->color.r, s->color.g, s->color.b, s->color.a, it.opacity, s->size.x, s->size.y);
    key += buf;
    ++first;
  }
  key += std::to_string(box_.outW) + "x" + std::to_string(box_.outH);
  if (staticLayer_ && (staticW_ != box_.outW || staticH_ != box_.outH)) {
    SDL_DestroyTexture(staticLayer_);
    staticLayer_ = nullptr;
  }
  if (!staticLayer_) {
    staticLayer_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box_.outW, box_.outH);
    staticW_ = box_.outW;
    staticH_ = box_.outH;
    staticKey_.clear();
  }
  const Color bd = assets_.backdrop;
  if (staticLayer_ && key != staticKey_) {
    SDL_SetRenderTarget(r_, staticLayer_);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_RenderSetClipRect(r_, &clip);
    SDL_SetRenderDrawColor(r_, Byte(bd.r), Byte(bd.g), Byte(bd.b), 255);
    SDL_RenderFillRect(r_, &clip);
    bool layerStandIn = false;
    for (size_t i = 0; i < first; ++i) DrawSprite(list[i], layerStandIn);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderTarget(r_, nullptr);
    SDL_SetTextureBlendMode(staticLayer_, SDL_BLENDMODE_NONE);
    staticKey_ = layerStandIn ? std::string() : key;
    standIn = standIn || layerStandIn;
  }
  if (staticLayer_) {
    SDL_RenderCopy(r_, staticLayer_, nullptr, nullptr);
  } else {
    SDL_SetRenderDrawColor(r_, Byte(bd.r), Byte(bd.g), Byte(bd.b), 255);
    SDL_RenderFillRect(r_, &clip);
  }
  SDL_RenderSetClipRect(r_, &clip);
  if (!staticLayer_)
    for (size_t i = 0; i < first; ++i) DrawSprite(list[i], standIn);

  const DrawItem* focusItem = nullptr;
  for (size_t i = first; i < list.size(); ++i) {
    const DrawItem& it = list[i];
    Component* c = it.component;
    if (info.keyFocus && it.node == info.keyFocus && (dynamic_cast<Button*>(c) || dynamic_cast<TapArea*>(c)))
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
  if (focusItem) DrawFocus(*focusItem, standIn);
  SDL_RenderSetClipRect(r_, nullptr);
  Evict();
  return standIn;
}

bool SdlRenderer::Draw(const Scene& scene, const FrameInfo& info) {
  const bool more = Render(scene, info);
  SDL_RenderPresent(r_);
  return more;
}

void SdlRenderer::Evict() {
  // Keep what was used lately; drop pictures and texts not drawn for a while.
  const uint64_t horizon = 240;
  if (texts_.size() > 300) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frames_ - it->second.used > horizon) {
        SDL_DestroyTexture(it->second.tex);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Pictures: at most 400 of them and 48 MB of pixels (a window resized again and again leaves a
  // trail of sizes); the least recently drawn go first, never one drawn in this frame.
  if (pictures_.size() > 400 || pictureBytes_ > kPictureBudget) {
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [k, t] : pictures_)
      if (t.used != frames_) byAge.emplace_back(t.used, k);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [used, k] : byAge) {
      if (pictures_.size() <= 300 && pictureBytes_ <= kPictureBudget * 2 / 3) break;
      auto it = pictures_.find(k);
      pictureBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
      SDL_DestroyTexture(it->second.tex);
      pictures_.erase(it);
    }
    for (auto& [name, keys] : picturesByName_)
      std::erase_if(keys, [&](const std::string& k) { return pictures_.count(k) == 0; });
  }
  if (lastSize_.size() > 2000) lastSize_.clear();
}

}  // namespace tav::sdl
