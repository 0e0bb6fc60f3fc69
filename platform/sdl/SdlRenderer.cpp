// The scene renderer on SDL2 and SDL_ttf.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/Presentation.h"
#include "platform/sdl/FontFile.h"
#include "platform/TextLayout.h"

namespace tav::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

constexpr size_t kPictureBudget = 48u << 20;

bool IsStaticLayer(const DrawItem& it) {
  auto* s = dynamic_cast<const Sprite*>(it.component);
  return s && (s->layer == "Background" || s->layer == "Board");
}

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
  for (auto& [k, f] : fallbacks_)
    if (f) TTF_CloseFont(f);
  for (auto& [k, f] : coverage_)
    if (f) TTF_CloseFont(f);
  if (staticLayer_) SDL_DestroyTexture(staticLayer_);
}

Letterbox SdlRenderer::ComputeLetterbox(const Scene& scene) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return FitReference(w, h, scene.shapes);
}

namespace {
std::string PictureKey(const std::string& name, int w, int h) {
  return name + '@' + std::to_string(w) + 'x' + std::to_string(h);
}
}  // namespace

float SdlRenderer::PaintedFraction(const std::string& name) const {
  return assets_.resolution ? std::clamp(assets_.resolution(name), 0.05f, 1.f) : 1.f;
}

SDL_Texture* SdlRenderer::AddPicture(const std::string& key, const std::string& name, int w, int h,
                                     const std::vector<uint8_t>& rgba, bool soft) {
  if (rgba.size() != static_cast<size_t>(w) * h * 4) return nullptr;
  if (auto old = pictures_.find(key); old != pictures_.end()) {
    pictureBytes_ -= static_cast<size_t>(old->second.w) * old->second.h * 4;
    SDL_DestroyTexture(old->second.tex);
    pictures_.erase(old);
    std::erase(picturesByName_[name], key);
  }
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  pictures_[key] = {t, w, h, frames_, soft};
  pictureBytes_ += static_cast<size_t>(w) * h * 4;
  picturesByName_[name].push_back(key);
  return t;
}

// The pictures a frame will ask for that are not made yet are painted side by side on a few
// threads before drawing starts (the first frame needs a dozen at once). Only sprites and inputs
// whose size holds still are painted ahead; a picture that is growing goes the usual way. For the
// very first frame a window shows they are painted at half the size, a quarter of the work, and
// the frame after it paints them sharp: the window shows the menu sooner and a moment later at
// full quality. Frames rendered for reading back (screenshots) are sharp from the first.
void SdlRenderer::PaintAhead(const std::vector<DrawItem>& list, bool halfSizeFirst) {
  if (!assets_.paint) return;
  struct Job {
    std::string key, name;
    int w, h;
    std::vector<uint8_t> rgba;
    bool ok = false;
  };
  std::vector<Job> jobs;
  auto want = [&](const std::string& name, Vector2 size, const DrawItem& it, const void* who) {
    const Placed p = Place(it.screen, size, box_);
    if (p.w < 0.5f || p.h < 0.5f) return;
    const int w = std::clamp(static_cast<int>(std::lround(p.w)), 1, 4096);
    const int h = std::clamp(static_cast<int>(std::lround(p.h)), 1, 4096);
    auto last = lastSize_.find(who);
    if (last != lastSize_.end() && last->second != std::pair<int, int>{w, h}) return;
    std::string key = PictureKey(name, w, h);
    if (auto have = pictures_.find(key); have != pictures_.end() && !have->second.soft) return;
    for (const Job& j : jobs)
      if (j.key == key) return;
    jobs.push_back({std::move(key), name, w, h, {}, false});
  };
  for (const DrawItem& it : list) {
    if (auto* s = dynamic_cast<const Sprite*>(it.component)) {
      if (!s->picture.empty() && s->color.a * it.opacity > 0.002f) want(s->picture, s->size, it, s);
    } else if (auto* in = dynamic_cast<const TextInput*>(it.component)) {
      want("input_field", in->size, it, in);
    }
  }
  const bool soft = halfSizeFirst && firstFrame_;
  firstFrame_ = false;
  if (jobs.empty() || (jobs.size() < 2 && !soft)) return;
  // A few threads: more only wait on each other for memory and on a busy machine for a core. This
  // thread makes the frame's texts meanwhile (SDL_ttf and the renderer stay on this thread), then
  // helps with the pictures left.
  const size_t threads = std::min<size_t>({jobs.size() + 1, std::max(2u, std::thread::hardware_concurrency()), 5});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      Job& j = jobs[i];
      const float k = PaintedFraction(j.name) * (soft ? 0.5f : 1.f);
      j.w = std::max(1, static_cast<int>(std::lround(j.w * k)));
      j.h = std::max(1, static_cast<int>(std::lround(j.h * k)));
      j.ok = assets_.paint(j.name, j.w, j.h, j.rgba);
    }
  };
  std::vector<std::thread> pool;
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
  for (const DrawItem& it : list) {
    if (auto* l = dynamic_cast<const TextLabel*>(it.component)) {
      const int align = l->align == TextAlign::Left ? 0 : (l->align == TextAlign::Right ? 2 : 1);
      TextFor(l->text, it.screen, l->size, l->fontSize, l->bold, l->wrap, align, 0);
    } else if (auto* in = dynamic_cast<const TextInput*>(it.component)) {
      TextFor(in->text, it.screen, in->size, in->fontSize, false, false, text::IsRightToLeft(in->text) ? 2 : 0, 10.f);
    }
  }
  work();
  for (std::thread& t : pool) t.join();
  for (const Job& j : jobs)
    if (j.ok) AddPicture(j.key, j.name, j.w, j.h, j.rgba, soft);
  jobs.clear();
#ifdef __GLIBC__
  // The painting threads leave freed buffers in their own heaps; give those pages back.
  malloc_trim(0);
#endif
}

SDL_Texture* SdlRenderer::Picture(const std::string& name, int w, int h, const void* who, bool& standIn) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  const std::string key = PictureKey(name, w, h);
  auto it = pictures_.find(key);
  auto& last = lastSize_[who];
  const bool resizing = last.first != 0 && (last.first != w || last.second != h);
  last = {w, h};
  if (it != pictures_.end()) {
    it->second.used = frames_;
    standIn = standIn || it->second.soft;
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
  const float k = PaintedFraction(name);
  const int pw = std::max(1, static_cast<int>(std::lround(w * k))), ph = std::max(1, static_cast<int>(std::lround(h * k)));
  if (!assets_.paint || !assets_.paint(name, pw, ph, rgba)) return nullptr;
  return AddPicture(key, name, pw, ph, rgba);
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
  px = std::clamp(px, 6, 160);
  const int key = px * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::string& path = fontPath_[bold ? 1 : 0];
  if (path.empty() && fontOk_) {
    FontQuery q;
    q.family = assets_.fontFamily;
    q.bold = bold;
    q.fallbackDir = assets_.fontDir;
    q.fallbackFile = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const FontFile found = FindFontFile(q);
    path = found.path;
    if (path.empty()) {
      std::fprintf(stderr, "tavolani: no font found for %s (fontconfig, nor in %s)\n", q.family.c_str(),
                   q.fallbackDir.c_str());
      fontOk_ = false;
    } else if (found.source == "fontconfig substitute") {
      std::fprintf(stderr, "tavolani: %s is not installed; text is shown in %s\n", q.family.c_str(), path.c_str());
    }
  }
  TTF_Font* f = fontOk_ ? TTF_OpenFont(path.c_str(), px) : nullptr;
  if (!f && fontOk_) {
    std::fprintf(stderr, "tavolani: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    fontOk_ = false;
  }
  fonts_[key] = f;
  return f;
}

TTF_Font* SdlRenderer::Fallback(size_t face, int px, bool bold) {
  if (!fontOk_ || face >= assets_.fallbackFonts.size()) return nullptr;
  px = std::clamp(px, 6, 160);
  const auto key = std::make_tuple(face, px, bold);
  if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second;
  const RenderAssets::FallbackFace& file = assets_.fallbackFonts[face];
  const bool ownBold = bold && !file.bold.empty();
  TTF_Font* f = TTF_OpenFontIndex((ownBold ? file.bold : file.regular).c_str(), px, file.index);
  if (f && bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fallbacks_[key] = f;
  return f;
}

bool SdlRenderer::FallbackHas(size_t face, uint32_t c) {
  auto it = coverage_.find(face);
  if (it == coverage_.end()) {
    const RenderAssets::FallbackFace* file = face < assets_.fallbackFonts.size() ? &assets_.fallbackFonts[face] : nullptr;
    it = coverage_.emplace(face, fontOk_ && file ? TTF_OpenFontIndex(file->regular.c_str(), 16, file->index) : nullptr).first;
  }
  return it->second && TTF_GlyphIsProvided32(it->second, c) != 0;
}

std::vector<SdlRenderer::TextPiece> SdlRenderer::LayOutLine(const std::string& text, int px, bool bold) {
  std::vector<TextPiece> out;
  TTF_Font* primary = Font(px, bold);
  if (!primary) return out;
  const int faces = 1 + static_cast<int>(assets_.fallbackFonts.size());
  const auto has = [&](int f, char32_t c) {
    return f == 0 ? TTF_GlyphIsProvided32(primary, c) != 0 : FallbackHas(static_cast<size_t>(f - 1), c);
  };
  for (text::Run& run : text::LayoutLine(text, faces, has)) {
    TTF_Font* f = run.font == 0 ? primary : Fallback(static_cast<size_t>(run.font - 1), px, bold);
    out.push_back({std::move(run.text), f ? f : primary, run.rightToLeft, run.script});
  }
  return out;
}

int SdlRenderer::LineWidth(const std::string& text, int px, bool bold) {
  if (text.empty()) return 0;
  Tex* t = TextTexture(text, px, bold, 0, 0);
  return t ? t->w : 0;
}

namespace {
// One piece of a line, white on transparent, shaped in its own direction and script.
SDL_Surface* RenderPiece(TTF_Font* font, const std::string& text, bool rightToLeft, const char* script) {
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, script);
  return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
}
}  // namespace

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
    // Paragraphs of the interface: shaped in the script of their first letter.
    const char* script = "Zyyy";
    for (char32_t c : text::Decode(text))
      if (const char* sc = text::ScriptOf(c); sc[0] != 'Z') {
        script = sc;
        break;
      }
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                             : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  } else {
    const std::vector<TextPiece> pieces = LayOutLine(text, px, bold);
    if (pieces.size() == 1) {
      s = RenderPiece(pieces[0].font, pieces[0].text, pieces[0].rightToLeft, pieces[0].script);
    } else if (!pieces.empty()) {
      // Pieces side by side on a common baseline.
      std::vector<SDL_Surface*> parts;
      int width = 0, ascent = 0, descent = 0;
      for (const TextPiece& p : pieces) {
        SDL_Surface* part = RenderPiece(p.font, p.text, p.rightToLeft, p.script);
        parts.push_back(part);
        if (!part) continue;
        width += part->w;
        ascent = std::max(ascent, TTF_FontAscent(p.font));
        descent = std::max(descent, part->h - TTF_FontAscent(p.font));
      }
      s = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, ascent + descent), 32, SDL_PIXELFORMAT_ARGB8888)
                    : nullptr;
      int x = 0;
      for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        if (s) {
          SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
          SDL_Rect at{x, ascent - TTF_FontAscent(pieces[i].font), parts[i]->w, parts[i]->h};
          SDL_BlitSurface(parts[i], nullptr, s, &at);
        }
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
      }
    }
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

SdlRenderer::Tex* SdlRenderer::TextFor(const std::string& text, const Affine& screen, Vector2 size, float fontSize,
                                       bool bold, bool wrap, int align, float padLeft) {
  if (text.empty()) return nullptr;
  const float sy = screen.ScaleY() * box_.scale, sx = screen.ScaleX() * box_.scale;
  const int px = static_cast<int>(std::lround(fontSize * sy));
  if (px < 3) return nullptr;
  const float rectW = size.x * sx - 2 * padLeft * sx;
  return TextTexture(text, px, bold, wrap ? std::max(8, static_cast<int>(rectW)) : 0, align);
}

void SdlRenderer::DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold,
                           bool wrap, int align, Color color, float padLeft, bool outline) {
  if (text.empty() || color.a <= 0.002f) return;
  const float sy = screen.ScaleY() * box_.scale, sx = screen.ScaleX() * box_.scale;
  const int px = static_cast<int>(std::lround(fontSize * sy));
  const float rectW = size.x * sx - 2 * padLeft * sx, rectH = size.y * sy;
  Tex* t = TextFor(text, screen, size, fontSize, bold, wrap, align, padLeft);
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
  // A name written right to left starts at the field's right edge, and the caret stands at its
  // left end, where the next letter goes.
  const bool rtl = text::IsRightToLeft(in->text);
  DrawText(in->text, it.screen, in->size, in->fontSize, false, false, rtl ? 2 : 0, c, pad, false);
  if (scene.FocusedInput() == in && info.caretOn) {
    // The caret after the text, or at the edge of an empty input.
    float textW = 0;
    const float sy = it.screen.ScaleY() * box_.scale, sx = it.screen.ScaleX() * box_.scale;
    if (!in->text.empty())
      textW = std::min(static_cast<float>(LineWidth(in->text, static_cast<int>(std::lround(in->fontSize * sy)), false)),
                       p.w - 2 * pad * sx);
    const float x = rtl ? p.cx + p.w / 2 - pad * sx - textW - 2 : p.cx - p.w / 2 + pad * sx + textW + 1;
    const float ch = in->fontSize * sy * 1.1f;
    SDL_SetRenderDrawColor(r_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const SDL_FRect caret{x, p.cy - ch / 2, std::max(1.5f, 2 * box_.scale), ch};
    SDL_RenderFillRectF(r_, &caret);
  }
}

void SdlRenderer::DrawParticles(const DrawItem& it, const FrameInfo& info, bool& standIn) {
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
  if (auto* in = dynamic_cast<const TextInput*>(it.component)) size = in->size;
  Placed p = Place(it.screen, size, box_);
  p.w += 18 * box_.scale;
  p.h += 18 * box_.scale;
  if (SDL_Texture* t = Picture("focus_frame", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), &it, standIn)) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    CopyPlaced(r_, t, p);
  }
}

bool SdlRenderer::Render(const Scene& scene, const FrameInfo& info) { return RenderFrame(scene, info, false); }

bool SdlRenderer::RenderFrame(const Scene& scene, const FrameInfo& info, bool presenting) {
  ++frames_;
  box_ = ComputeLetterbox(scene);
  bool standIn = false;
  const std::vector<DrawItem> list = scene.DrawList();
  PaintAhead(list, presenting);

  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  const SDL_Rect clip{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
                      static_cast<int>(std::lround(box_.screen.x * box_.scale)),
                      static_cast<int>(std::lround(box_.screen.y * box_.scale))};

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
  // No board below (the menus): no layer texture, a full-window buffer of its own.
  if (staticLayer_ && (first == 0 || staticW_ != box_.outW || staticH_ != box_.outH)) {
    SDL_DestroyTexture(staticLayer_);
    staticLayer_ = nullptr;
  }
  if (!staticLayer_ && first > 0) {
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

  // The keyboard frame lies over its item and what decorates it, but under anything drawn later
  // that takes taps there (a dialog's shade, a panel over it), so it never shows over a dialog.
  const DrawItem* focusItem = nullptr;
  bool focusDrawn = false;
  for (size_t i = first; i < list.size(); ++i) {
    const DrawItem& it = list[i];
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
  SDL_RenderSetClipRect(r_, nullptr);
  Evict();
  return standIn;
}

bool SdlRenderer::Draw(const Scene& scene, const FrameInfo& info) {
  const bool more = RenderFrame(scene, info, true);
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
