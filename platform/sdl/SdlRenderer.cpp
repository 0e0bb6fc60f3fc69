// The scene renderer on SDL2, its texts drawn with SDL_ttf (loaded when first needed).
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/Presentation.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/TextLibrary.h"
#include "platform/TextLayout.h"

namespace tav::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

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

Placed ToPlaced(const Placement& p) {
  return {p.cx, p.cy, p.w, p.h, static_cast<double>(p.turnDegrees), p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE};
}

Placed PlaceFor(const Affine& screen, Vector2 size, const Letterbox& box) { return ToPlaced(tav::Place(screen, size, box)); }

constexpr auto ReleaseTex = [](auto& t) { SDL_DestroyTexture(t.tex); };

// An opaque fill needs no blending (which costs as much as a picture's copy, per pixel).
void FillOpaque(SDL_Renderer* r, const SDL_Rect& rect) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(r, &rect);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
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
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  if (SDL_Window* window = SDL_RenderGetWindow(r_)) {
    SDL_RendererInfo info{};
    bool takes = SDL_GetRendererInfo(r_, &info) == 0;
    bool listed = false;
    for (Uint32 i = 0; takes && i < info.num_texture_formats; ++i)
      listed = listed || info.texture_formats[i] == SDL_PIXELFORMAT_RGB888;
    sameLayoutOpaque_ = listed && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888;
    software_ = takes && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
}

SdlRenderer::~SdlRenderer() {
  pictures_.ReleaseAll(ReleaseTex);
  texts_.ReleaseAll(ReleaseTex);
  // A font was opened only through the loaded library.
  if (const TextLibrary* ttf = TtfLoaded() ? Ttf() : nullptr) {
    for (auto& [k, f] : fonts_)
      if (f.font) ttf->CloseFont(f.font);
    for (auto& [k, f] : fallbacks_)
      if (f.font) ttf->CloseFont(f.font);
    for (auto& [k, f] : coverage_)
      if (f) ttf->CloseFont(f);
  }
  for (auto& [path, m] : mapped_)
    if (m.data) ::munmap(m.data, m.size);
  if (staticLayer_) SDL_DestroyTexture(staticLayer_);
  ReleaseBackdrop();
}

Letterbox SdlRenderer::ComputeLetterbox(const Scene& scene) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return FitReference(w, h, scene.shapes);
}

float SdlRenderer::PaintedFraction(const std::string& name) const {
  return assets_.resolution ? std::clamp(assets_.resolution(name), 0.05f, 1.f) : 1.f;
}

// A soft picture small enough to keep whole (the menu's background in a window of the usual size)
// is kept at the size it is drawn: drawing it is then a plain copy, where stretching it up from its
// fraction took more than everything else in the first frame. Larger ones stay at their fraction.
void SdlRenderer::KeptSize(const std::string& name, int& w, int& h) const {
  const float k = PaintedFraction(name);
  if (k >= 1 || static_cast<int64_t>(w) * h <= kSoftKeptWhole) return;
  w = std::max(1, static_cast<int>(std::lround(w * k)));
  h = std::max(1, static_cast<int>(std::lround(h * k)));
}

bool SdlRenderer::PaintKept(const std::string& name, int w, int h, std::vector<uint8_t>& rgba) const {
  if (!assets_.paint) return false;
  const float k = PaintedFraction(name);
  if (k >= 1 || static_cast<int64_t>(w) * h > kSoftKeptWhole) return assets_.paint(name, w, h, rgba);
  // Painted at its fraction and stretched up once, as the renderer would stretch it each frame.
  const int pw = std::max(1, static_cast<int>(std::lround(w * k)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * k)));
  std::vector<uint8_t> small;
  if (!assets_.paint(name, pw, ph, small) || small.size() != static_cast<size_t>(pw) * ph * 4) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(small.data(), pw, ph, 32, pw * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return ok;
}

namespace {
// Straight-alpha RGBA bytes in the renderer's own 32-bit layout (alpha, red, green, blue), which its
// blitters take on their fast paths; true when no pixel is see-through. Whole pixels at a time (red
// and blue change places), a loop the compiler turns into vector code.
bool ToRendererLayout(const std::vector<uint8_t>& rgba, std::vector<uint32_t>& out) {
  const size_t n = rgba.size() / 4;
  out.resize(n);
  uint32_t all = ~0u;
  for (size_t i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, &rgba[i * 4], 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);  // now A B G R, high to low
    all &= v;
    out[i] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
  }
  return (all >> 24) == 0xff;
}
}  // namespace

SDL_Texture* SdlRenderer::AddPicture(const std::string& key, const std::string& name, const PicturePixels& px,
                                     bool soft) {
  if (!px.data || px.w <= 0 || px.h <= 0) return nullptr;
  // An opaque picture takes the window's own layout where that is the same bytes without alpha:
  // the software renderer then stretches it straight into the window, where a picture of another
  // layout is stretched into a window-sized buffer first and converted from there. A picture with
  // no see-through pixel is copied without blending.
  const uint32_t format = px.opaque && sameLayoutOpaque_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* t = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STATIC, px.w, px.h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px.data, px.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  pictures_.Put(key, name, {t, px.w, px.h, frames_, soft, px.opaque}, ReleaseTex);
  return t;
}

bool SdlRenderer::TakeKept(const std::string& name, int w, int h, PicturePixels& px) const {
  KeptSize(name, w, h);
  if (!assets_.kept || !assets_.kept(name, w, h, px.kept)) return false;
  px.data = px.kept.Data();
  px.w = w;
  px.h = h;
  px.opaque = px.kept.opaque;
  return true;
}

bool SdlRenderer::MakePicture(const std::string& name, int w, int h, bool soft, bool lookKept,
                              PicturePixels& px) const {
  if (!soft && lookKept && TakeKept(name, w, h, px)) return true;
  KeptSize(name, w, h);
  if (soft) {
    w = std::max(1, static_cast<int>(std::lround(w * 0.5f)));
    h = std::max(1, static_cast<int>(std::lround(h * 0.5f)));
  }
  std::vector<uint8_t> rgba;
  if (!PaintKept(name, w, h, rgba) || rgba.size() != static_cast<size_t>(w) * h * 4) return false;
  px.opaque = ToRendererLayout(rgba, px.own);
  px.data = reinterpret_cast<const uint8_t*>(px.own.data());
  px.w = w;
  px.h = h;
  if (!soft && assets_.keep) assets_.keep(name, w, h, px.data, px.opaque);
  return true;
}

// The pictures a frame will ask for that are not made yet are painted side by side on a few
// threads before drawing starts (the first frame needs a dozen at once); those kept from an earlier
// run are only read, on this thread. Only sprites and inputs whose size holds still are painted
// ahead; a picture that is growing goes the usual way. For the very first frame a window shows,
// pictures not kept are painted at half the size, a quarter of the work, and the frame after it
// paints them sharp: the window shows the menu sooner and a moment later at full quality. Frames
// rendered for reading back (screenshots) are sharp from the first.
void SdlRenderer::PaintAhead(const std::vector<DrawItem>& list, bool halfSizeFirst, const DrawItem* drawnDirect) {
  if (!assets_.paint) return;
  struct Job {
    std::string key, name;
    int w, h;
    PicturePixels px;
    bool ok = false;
  };
  std::vector<Job> jobs;
  auto want = [&](const std::string& name, Vector2 size, const DrawItem& it, const void* who) {
    const Placed p = PlaceFor(it.screen, size, box_);
    if (p.w < 0.5f || p.h < 0.5f) return;
    const int w = std::clamp(static_cast<int>(std::lround(p.w)), 1, 4096);
    const int h = std::clamp(static_cast<int>(std::lround(p.h)), 1, 4096);
    if (!pictures_.SizeHolds(who, w, h)) return;
    std::string key = PictureKey(name, w, h);
    if (const Tex* have = pictures_.Peek(key); have && !have->soft) return;
    for (const Job& j : jobs)
      if (j.key == key) return;
    jobs.push_back({std::move(key), name, w, h, {}, false});
  };
  for (const DrawItem& it : list) {
    if (&it == drawnDirect) continue;
    if (auto* s = dynamic_cast<const Sprite*>(it.component)) {
      if (!s->picture.empty() && s->color.a * it.opacity > 0.002f) want(s->picture, s->size, it, s);
    } else if (auto* in = dynamic_cast<const TextInput*>(it.component)) {
      want("input_field", in->size, it, in);
    }
  }
  const bool soft = halfSizeFirst && firstFrame_;
  firstFrame_ = false;
  if (jobs.empty()) return;
  // Kept ones first: a mapping of a file each, no work for another thread.
  size_t toPaint = 0;
  for (Job& j : jobs) {
    j.ok = TakeKept(j.name, j.w, j.h, j.px);
    if (!j.ok) ++toPaint;
  }
  if (toPaint < 2 && !soft) {
    // One to paint (or none) is made as the frame asks for it.
    for (const Job& j : jobs)
      if (j.ok) AddPicture(j.key, j.name, j.px, false);
    return;
  }
  // A few threads: more only wait on each other for memory and on a busy machine for a core. This
  // thread makes the frame's texts meanwhile (SDL_ttf and the renderer stay on this thread), then
  // helps with the pictures left.
  const size_t threads = std::min<size_t>({toPaint + 1, std::max(2u, std::thread::hardware_concurrency()), 5});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      Job& j = jobs[i];
      if (!j.ok) j.ok = MakePicture(j.name, j.w, j.h, soft, /*lookKept=*/false, j.px);
    }
  };
  std::vector<std::thread> pool;
  for (size_t i = 1; toPaint > 0 && i < threads; ++i) pool.emplace_back(work);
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
    if (j.ok) AddPicture(j.key, j.name, j.px, soft && j.px.kept.Data() == nullptr);
  jobs.clear();
#ifdef __GLIBC__
  // The painting threads leave freed buffers in their own heaps; give those pages back.
  if (toPaint > 0) malloc_trim(0);
#endif
}

SDL_Texture* SdlRenderer::Picture(const std::string& name, int w, int h, const void* who, bool& standIn, bool* opaque) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  const std::string key = PictureKey(name, w, h);
  if (const Tex* have = pictures_.Ask(key, name, w, h, who, frames_, standIn)) {
    standIn = standIn || have->soft;
    if (opaque) *opaque = have->opaque;
    return have->tex;
  }
  PicturePixels px;
  if (!MakePicture(name, w, h, false, /*lookKept=*/true, px)) return nullptr;
  SDL_Texture* t = AddPicture(key, name, px, false);
  if (opaque && t) *opaque = px.opaque;
  return t;
}

std::vector<FontQuery> SdlRenderer::FaceQueries() const {
  std::vector<FontQuery> queries(2);
  for (int b = 0; b < 2; ++b) {
    queries[b].family = assets_.fontFamily;
    queries[b].bold = b == 1;
    queries[b].fallbackDir = assets_.fontDir;
    queries[b].fallbackFile = b == 1 ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  }
  return queries;
}

// Both faces at once: one reading of fontconfig's set-up (or of the cache) for the two. Until the
// first frame is shown the answers kept from the last run are taken as they are (CheckFaces).
void SdlRenderer::FindFaces() {
  if (facesFound_) return;
  facesFound_ = true;
  const std::vector<FontQuery> queries = FaceQueries();
  std::vector<FontFile> found;
  if (!facesChecked_) {
    found = KeptFontFiles(queries, assets_.fontCacheFile);
    if (found[0].path.empty() || found[1].path.empty()) found.clear();
  }
  if (found.empty()) {
    found = FindFontFiles(queries, assets_.fontCacheFile);
    facesChecked_ = true;
  }
  for (int b = 0; b < 2; ++b) {
    fontPath_[b] = found[b].path;
    substitute_[b] = found[b].source == "fontconfig substitute";
  }
}

bool SdlRenderer::CheckFaces() {
  if (facesChecked_) return false;
  facesChecked_ = true;
  if (!facesFound_) return false;
  const std::vector<FontFile> found = FindFontFiles(FaceQueries(), assets_.fontCacheFile);
  if (found[0].path == fontPath_[0] && found[1].path == fontPath_[1]) return false;
  // Fontconfig answers otherwise now: the faces are opened afresh and every text drawn again.
  if (const TextLibrary* ttf = TtfLoaded() ? Ttf() : nullptr)
    for (auto& [k, f] : fonts_)
      if (f.font) ttf->CloseFont(f.font);
  fonts_.clear();
  texts_.Clear(ReleaseTex);
  textStamp_.clear();
  fontOk_ = true;
  for (int b = 0; b < 2; ++b) {
    fontPath_[b] = found[b].path;
    substitute_[b] = found[b].source == "fontconfig substitute";
  }
  return true;
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
  px = std::clamp(px, 6, 160);
  const int key = bold ? 1 : 0;
  if (auto it = fonts_.find(key); it != fonts_.end()) return AtSize(it->second, px);
  FindFaces();
  const std::string& path = fontPath_[key];
  const TextLibrary* ttf = fontOk_ ? Ttf() : nullptr;
  if (!ttf) {
    fontOk_ = false;
  } else if (path.empty()) {
    std::fprintf(stderr, "tavolani: no font found for %s (fontconfig, nor in %s)\n", assets_.fontFamily.c_str(),
                 assets_.fontDir.c_str());
    fontOk_ = false;
  } else if (substitute_[key]) {
    std::fprintf(stderr, "tavolani: %s is not installed; text is shown in %s\n", assets_.fontFamily.c_str(),
                 path.c_str());
  }
  TTF_Font* f = fontOk_ ? OpenFontFile(path, px, 0) : nullptr;
  if (!f && fontOk_) {
    std::fprintf(stderr, "tavolani: cannot open font %s: %s\n", path.c_str(), SDL_GetError());
    fontOk_ = false;
  }
  fonts_[key] = {f, px};
  return f;
}

// FreeType reads a font through its stream a few bytes at a time, each read a seek and a read of
// the file (thousands of system calls for the first menu); from a mapping of the file it reads
// memory, and only the pages it touches become resident.
TTF_Font* SdlRenderer::OpenFontFile(const std::string& path, int px, int index) {
  const TextLibrary* ttf = Ttf();
  if (!ttf) return nullptr;
  auto it = mapped_.find(path);
  if (it == mapped_.end()) {
    MappedFile m;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
      void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) m = {at, static_cast<size_t>(st.st_size)};
    }
    if (fd >= 0) ::close(fd);
    it = mapped_.emplace(path, m).first;
  }
  if (!it->second.data) return ttf->OpenFontIndex(path.c_str(), px, index);
  SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
  return rw ? ttf->OpenFontIndexRW(rw, 1, px, index) : nullptr;
}

TTF_Font* SdlRenderer::AtSize(OpenFont& f, int px) {
  if (f.font && f.px != px && Ttf()->SetFontSize(f.font, px) == 0) f.px = px;
  return f.font;
}

TTF_Font* SdlRenderer::Fallback(size_t face, int px, bool bold) {
  if (!fontOk_ || face >= assets_.fallbackFonts.size()) return nullptr;
  px = std::clamp(px, 6, 160);
  const auto key = std::make_pair(face, bold);
  if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return AtSize(it->second, px);
  const RenderAssets::FallbackFace& file = assets_.fallbackFonts[face];
  const bool ownBold = bold && !file.bold.empty();
  TTF_Font* f = OpenFontFile(ownBold ? file.bold : file.regular, px, file.index);
  if (f && bold && !ownBold) Ttf()->SetFontStyle(f, TTF_STYLE_BOLD);
  fallbacks_[key] = {f, px};
  return f;
}

bool SdlRenderer::FallbackHas(size_t face, uint32_t c) {
  auto it = coverage_.find(face);
  if (it == coverage_.end()) {
    const RenderAssets::FallbackFace* file = face < assets_.fallbackFonts.size() ? &assets_.fallbackFonts[face] : nullptr;
    it = coverage_.emplace(face, fontOk_ && file ? OpenFontFile(file->regular, 16, file->index) : nullptr).first;
  }
  return it->second && Ttf()->GlyphIsProvided32(it->second, c) != 0;
}

const std::string& SdlRenderer::TextStamp() {
  if (!textStamp_.empty()) return textStamp_;
  FindFaces();
  std::string stamp = TextLibraryStamp();
  char buf[160];
  auto file = [&](const std::string& path, int index) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
      stamp += path + " -;";
      return;
    }
    std::snprintf(buf, sizeof buf, " %d %lld.%09ld %lld;", index, static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_size));
    stamp += path + buf;
  };
  file(fontPath_[0], 0);
  file(fontPath_[1], 0);
  for (const RenderAssets::FallbackFace& face : assets_.fallbackFonts) {
    file(face.regular, face.index);
    file(face.bold, face.index);
  }
  textStamp_ = stamp;
  return textStamp_;
}

std::vector<SdlRenderer::TextPiece> SdlRenderer::LayOutLine(const std::string& text, int px, bool bold) {
  std::vector<TextPiece> out;
  TTF_Font* primary = Font(px, bold);
  if (!primary) return out;
  const int faces = 1 + static_cast<int>(assets_.fallbackFonts.size());
  const auto has = [&](int f, char32_t c) {
    return f == 0 ? Ttf()->GlyphIsProvided32(primary, c) != 0 : FallbackHas(static_cast<size_t>(f - 1), c);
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
SDL_Surface* RenderPiece(const TextLibrary& ttf, TTF_Font* font, const std::string& text, bool rightToLeft,
                         const char* script) {
  ttf.SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  ttf.SetFontScriptName(font, script);
  return ttf.RenderUTF8Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
}
}  // namespace

SdlRenderer::Tex* SdlRenderer::TextTexture(const std::string& text, int px, bool bold, int wrapWidth, int align) {
  const std::string key = TextKey(text, px, bold, wrapWidth, align);
  if (Tex* have = texts_.Use(key, frames_)) return have;
  std::string storeKey;
  if (assets_.keptText || assets_.keepText) {
    storeKey = TextStamp();
    storeKey += '\x1e';
    storeKey += key;
  }
  // One kept from before is copied into its texture from the mapping of its file: no font, no
  // text library.
  if (KeptPixels kept; assets_.keptText && assets_.keptText(storeKey, kept) && kept.Data()) {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kept.w, kept.h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, kept.Data(), kept.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return &texts_.Put(key, std::string(), Tex{t, kept.w, kept.h, frames_}, ReleaseTex);
  }
  TTF_Font* font = Font(px, bold);
  if (!font) return nullptr;
  const TextLibrary& ttf = *Ttf();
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
    ttf.SetFontDirection(font, TTF_DIRECTION_LTR);
    ttf.SetFontScriptName(font, script);
    ttf.SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                             : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    s = ttf.RenderUTF8BlendedWrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  } else {
    const std::vector<TextPiece> pieces = LayOutLine(text, px, bold);
    if (pieces.size() == 1) {
      s = RenderPiece(ttf, pieces[0].font, pieces[0].text, pieces[0].rightToLeft, pieces[0].script);
    } else if (!pieces.empty()) {
      // Pieces side by side on a common baseline.
      std::vector<SDL_Surface*> parts;
      int width = 0, ascent = 0, descent = 0;
      for (const TextPiece& p : pieces) {
        SDL_Surface* part = RenderPiece(ttf, p.font, p.text, p.rightToLeft, p.script);
        parts.push_back(part);
        if (!part) continue;
        width += part->w;
        ascent = std::max(ascent, ttf.FontAscent(p.font));
        descent = std::max(descent, part->h - ttf.FontAscent(p.font));
      }
      s = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, ascent + descent), 32, SDL_PIXELFORMAT_ARGB8888)
                    : nullptr;
      int x = 0;
      for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        if (s) {
          SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
          SDL_Rect at{x, ascent - ttf.FontAscent(pieces[i].font), parts[i]->w, parts[i]->h};
          SDL_BlitSurface(parts[i], nullptr, s, &at);
        }
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
      }
    }
  }
  if (!s) return nullptr;
  if (!storeKey.empty() && assets_.keepText && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s))
    assets_.keepText(storeKey, s->w, s->h, static_cast<const uint8_t*>(s->pixels), static_cast<size_t>(s->pitch));
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  Tex tex{t, s->w, s->h, frames_};
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return &texts_.Put(key, std::string(), tex, ReleaseTex);
}

void SdlRenderer::DrawSprite(const DrawItem& it, DrawFrame& frame) {
  auto* s = static_cast<const Sprite*>(it.component);
  const float alpha = s->color.a * it.opacity;
  if (s->picture.empty() || alpha <= 0.002f) return;
  const Placed p = PlaceFor(it.screen, s->size, box_);
  if (p.w < 0.5f || p.h < 0.5f) return;
  bool opaque = false;
  SDL_Texture* t = Picture(s->picture, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), s,
                           frame.standIn, &opaque);
  if (!t) return;
  SDL_SetTextureColorMod(t, Byte(s->color.r), Byte(s->color.g), Byte(s->color.b));
  SDL_SetTextureAlphaMod(t, Byte(alpha));
  // The copy takes its blend mode as it is queued; other users of the picture blend it.
  const bool plain = opaque && Byte(alpha) == 255;
  if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  CopyPlaced(r_, t, p);
  if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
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
  const TextFit fit = FitText(static_cast<float>(t->w), static_cast<float>(t->h), rectW, rectH, wrap, align);
  const float w = fit.w, h = fit.h, dx = fit.dx;
  const Placed base = PlaceFor(screen, {0, 0}, box_);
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

void SdlRenderer::DrawInput(const DrawItem& it, DrawFrame& frame) {
  auto* in = static_cast<const TextInput*>(it.component);
  const Placed p = PlaceFor(it.screen, in->size, box_);
  if (p.w < 1 || p.h < 1) return;
  if (SDL_Texture* t = Picture("input_field", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), in,
                               frame.standIn)) {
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
  if (frame.scene.FocusedInput() == in && frame.info.caretOn) {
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

void SdlRenderer::DrawParticles(const DrawItem& it, DrawFrame& frame) {
  ForEachSpark(it, frame.info.now, assets_.particles, box_, dots_,
               [&](const ParticleDot& d, float cx, float cy, float rad, int px) {
                 SDL_Texture* t = Picture("spark", px, px, nullptr, frame.standIn);
                 if (!t) return;
                 SDL_SetTextureColorMod(t, Byte(d.color.r), Byte(d.color.g), Byte(d.color.b));
                 SDL_SetTextureAlphaMod(t, Byte(d.color.a * it.opacity));
                 const SDL_FRect dst{cx - rad, cy - rad, 2 * rad, 2 * rad};
                 SDL_RenderCopyF(r_, t, nullptr, &dst);
               });
}

void SdlRenderer::DrawFocus(const DrawItem& it, Vector2 size, DrawFrame& frame) {
  const Placed p = ToPlaced(FocusPlace(it, size, box_));
  if (SDL_Texture* t = Picture("focus_frame", static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)), &it,
                               frame.standIn)) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    CopyPlaced(r_, t, p);
  }
}

bool SdlRenderer::Render(const Scene& scene, const FrameInfo& info) {
  CheckFaces();  // frames read back (screenshots) are drawn with checked answers from the first
  return RenderFrame(scene, info, false);
}

bool SdlRenderer::RenderFrame(const Scene& scene, const FrameInfo& info, bool presenting) {
  ++frames_;
  box_ = ComputeLetterbox(scene);
  DrawFrame frame{scene, info};
  const std::vector<DrawItem> list = scene.DrawList();
  const bool direct = !list.empty() && !IsStaticLayer(list[0]) && DirectBackdrop(list[0]);
  if (!direct) ReleaseBackdrop();
  PaintAhead(list, presenting, direct ? &list[0] : nullptr);

  const SDL_Rect clip{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
                      static_cast<int>(std::lround(box_.screen.x * box_.scale)),
                      static_cast<int>(std::lround(box_.screen.y * box_.scale))};
  const SDL_Rect whole{0, 0, box_.outW, box_.outH};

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
    FillOpaque(r_, clip);
    DrawFrame layer{scene, info};
    for (size_t i = 0; i < first; ++i) DrawSprite(list[i], layer);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderTarget(r_, nullptr);
    SDL_SetTextureBlendMode(staticLayer_, SDL_BLENDMODE_NONE);
    staticKey_ = layer.standIn ? std::string() : key;
    frame.standIn = frame.standIn || layer.standIn;
  }
  // Filling the window first is wasted where an opaque picture covers it all the same (the layer
  // texture of the board, the menu's background): each fill is a pass over every pixel.
  if (direct) {
    DrawBackdrop();  // the bottom item, not a layer's (first is 0)
  } else if (staticLayer_) {
    SDL_RenderCopy(r_, staticLayer_, nullptr, nullptr);
  } else {
    const bool covered = first < list.size() && CoversOpaque(list[first], clip);
    if (!covered || !CoversOpaque(list[first], whole)) {
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      SDL_RenderClear(r_);
    }
    if (!covered) {
      SDL_SetRenderDrawColor(r_, Byte(bd.r), Byte(bd.g), Byte(bd.b), 255);
      FillOpaque(r_, clip);
    }
  }
  SDL_RenderSetClipRect(r_, &clip);
  if (!staticLayer_)
    for (size_t i = 0; i < first; ++i) DrawSprite(list[i], frame);
  WalkDrawList(list, direct ? 1 : first, *this, frame);
  SDL_RenderSetClipRect(r_, nullptr);
  Evict();
  return frame.standIn;
}

// The bottom picture of a menu, opaque and covering the whole window at its own size, is copied
// into the window from the mapping of the file it was kept in, with no texture: the texture's
// buffer, cleared and filled, was the largest part of the first frame's work. Only with the
// software renderer drawing into the window: the copy is made before the frame's queued drawing
// runs (the queue is empty then), so the rest of the frame lies above it as it would.
bool SdlRenderer::DirectBackdrop(const DrawItem& it) {
  auto* s = dynamic_cast<const Sprite*>(it.component);
  if (!software_ || !assets_.kept || !s || s->picture.empty() || Byte(s->color.a * it.opacity) != 255 ||
      Byte(s->color.r) != 255 || Byte(s->color.g) != 255 || Byte(s->color.b) != 255 || SDL_GetRenderTarget(r_))
    return false;
  const Placed p = PlaceFor(it.screen, s->size, box_);
  if (std::fabs(p.angle) >= 0.01 || p.flip != SDL_FLIP_NONE) return false;
  const int w = static_cast<int>(std::lround(p.w)), h = static_cast<int>(std::lround(p.h));
  int kw = w, kh = h;
  KeptSize(s->picture, kw, kh);
  const int x = static_cast<int>(std::lround(p.cx - p.w / 2)), y = static_cast<int>(std::lround(p.cy - p.h / 2));
  if (kw != w || kh != h || x > 0 || y > 0 || x + w < box_.outW || y + h < box_.outH) return false;
  const std::string key = PictureKey(s->picture, w, h);
  if (backdrop_.key != key) {
    ReleaseBackdrop();
    KeptPixels px;
    if (!assets_.kept(s->picture, w, h, px) || !px.opaque) return false;
    backdrop_.surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.Data()), w, h, 32, w * 4,
                                                           sameLayoutOpaque_ ? SDL_PIXELFORMAT_RGB888
                                                                             : SDL_PIXELFORMAT_ARGB8888);
    if (!backdrop_.surface) return false;
    SDL_SetSurfaceBlendMode(backdrop_.surface, SDL_BLENDMODE_NONE);
    backdrop_.pixels = std::move(px);
    backdrop_.key = key;
  }
  backdrop_.x = x;
  backdrop_.y = y;
  return true;
}

SDL_Surface* SdlRenderer::WindowSurface() const {
  SDL_Window* window = SDL_RenderGetWindow(r_);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool SdlRenderer::CopyIntoWindow(SDL_Surface* from, int x, int y) {
  SDL_Surface* into = WindowSurface();
  if (!into || !from) return false;
  SDL_RenderFlush(r_);  // anything still queued (a frame rendered for reading back) goes first
  // The renderer sets the surface's clipping for its own drawing; it is left as it was found.
  SDL_Rect was{};
  SDL_GetClipRect(into, &was);
  SDL_SetClipRect(into, nullptr);
  SDL_Rect at{x, y, from->w, from->h};
  const bool ok = SDL_BlitSurface(from, nullptr, into, &at) == 0;
  SDL_SetClipRect(into, &was);
  return ok;
}

void SdlRenderer::DrawBackdrop() { CopyIntoWindow(backdrop_.surface, backdrop_.x, backdrop_.y); }

void SdlRenderer::ReleaseBackdrop() {
  if (backdrop_.surface) SDL_FreeSurface(backdrop_.surface);
  backdrop_.surface = nullptr;
  backdrop_.pixels = KeptPixels();
  backdrop_.key.clear();
}

// Only the software renderer's way of placing a copy is known here: it cuts the corner and the
// size of the rectangle to whole pixels.
bool SdlRenderer::CoversOpaque(const DrawItem& it, const SDL_Rect& area) {
  auto* s = dynamic_cast<const Sprite*>(it.component);
  if (!software_ || !s || s->picture.empty() || Byte(s->color.a * it.opacity) != 255) return false;
  const Placed p = PlaceFor(it.screen, s->size, box_);
  if (std::fabs(p.angle) >= 0.01 || p.flip != SDL_FLIP_NONE) return false;
  const Tex* have = pictures_.Peek(PictureKey(s->picture, std::clamp(static_cast<int>(std::lround(p.w)), 1, 4096),
                                              std::clamp(static_cast<int>(std::lround(p.h)), 1, 4096)));
  if (!have || !have->opaque) return false;
  const int x = static_cast<int>(p.cx - p.w / 2), y = static_cast<int>(p.cy - p.h / 2);
  const int w = static_cast<int>(p.w), h = static_cast<int>(p.h);
  return x <= area.x && y <= area.y && x + w >= area.x + area.w && y + h >= area.y + area.h;
}

namespace {
// Everything a frame asks the renderer to draw, call by call through the same walk over the draw
// list, in a string: two frames with the same record show the same pixels (with the same fonts and
// pictures, which the record's other parts and the store's folder name). Particles move with time:
// a frame with any is not recorded.
class FrameRecord final : public DrawTarget {
 public:
  FrameRecord(const Letterbox& box, std::string& out) : box_(box), out_(out) {}
  bool still = true;

  void DrawSprite(const DrawItem& it, DrawFrame&) override {
    auto* s = static_cast<const Sprite*>(it.component);
    Put('s');
    Put(s->picture);
    Put(s->color);
    Put(it.opacity);
    Put(Place(it.screen, s->size, box_));
  }
  void DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold, bool wrap,
                int align, Color color, float padLeft, bool outline) override {
    Put('t');
    Put(text);
    Put(screen);
    Put(size);
    Put(fontSize);
    Put(static_cast<int>(bold) | static_cast<int>(wrap) << 1 | static_cast<int>(outline) << 2 | align << 3);
    Put(color);
    Put(padLeft);
  }
  void DrawInput(const DrawItem& it, DrawFrame& frame) override {
    auto* in = static_cast<const TextInput*>(it.component);
    Put('i');
    Put(Place(it.screen, in->size, box_));
    Put(in->text);
    Put(in->textColor);
    Put(in->fontSize);
    Put(it.opacity);
    Put(static_cast<int>(in->interactable) | static_cast<int>(frame.scene.FocusedInput() == in) << 1 |
        static_cast<int>(frame.info.caretOn) << 2);
    Put(it.screen);
  }
  void DrawParticles(const DrawItem&, DrawFrame&) override { still = false; }
  void DrawFocus(const DrawItem& it, Vector2 size, DrawFrame&) override {
    Put('f');
    Put(FocusPlace(it, size, box_));
  }

 private:
  template <class T>
  void Put(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Put(const std::string& text) {
    Put(text.size());
    out_ += text;
  }
  void Put(const Placement& p) {  // field by field: the struct has padding after its flag
    for (float v : {p.cx, p.cy, p.w, p.h, p.turnDegrees}) Put(v);
    Put(static_cast<char>(p.mirrored));
  }
  const Letterbox& box_;
  std::string& out_;
};

uint64_t Fnv(const std::string& s, uint64_t h) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
}  // namespace

// The key of the frame the scene would show now, or empty when it moves by itself (particles).
std::string SdlRenderer::FrameKey(const Scene& scene, const FrameInfo& info) {
  box_ = ComputeLetterbox(scene);
  std::string record = TextStamp();
  record.append(reinterpret_cast<const char*>(&box_), sizeof box_);
  record.append(reinterpret_cast<const char*>(&assets_.backdrop), sizeof assets_.backdrop);
  FrameRecord target(box_, record);
  DrawFrame frame{scene, info};
  WalkDrawList(scene.DrawList(), 0, target, frame);
  if (!target.still) return {};
  // Two hashes of the record name it (the file holds the name itself, so no two names mix up).
  char key[80];
  std::snprintf(key, sizeof key, "first frame %016llx%016llx %dx%d",
                static_cast<unsigned long long>(Fnv(record, 1469598103934665603ull)),
                static_cast<unsigned long long>(Fnv(record, 0x9e3779b97f4a7c15ull)), box_.outW, box_.outH);
  return key;
}

// A start shows the frame a start like it showed before, copied into the window from where it was
// kept: no picture, text or blending is needed for it (those are made when the scene first
// changes). Only with the software renderer drawing into the window, for the first frames of a
// window, until one was shown or kept.
bool SdlRenderer::ShowKeptFrame(const std::string& key) {
  KeptPixels kept;
  SDL_Surface* into = WindowSurface();
  if (!into || !assets_.keptFrame(key, into->w, into->h, kept)) return false;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(kept.Data()), kept.w, kept.h, 32,
                                                         kept.w * 4, FrameFormat());
  if (!from) return false;
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  const bool ok = CopyIntoWindow(from, 0, 0);
  SDL_FreeSurface(from);
  return ok;
}

void SdlRenderer::KeepFrame(const std::string& key) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(r_, nullptr, FrameFormat(), px.data(), w * 4) == 0)
    assets_.keepFrame(key, w, h, px.data(), static_cast<size_t>(w) * 4);
}

uint32_t SdlRenderer::FrameFormat() const {
  return sameLayoutOpaque_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

bool SdlRenderer::Draw(const Scene& scene, const FrameInfo& info) {
  std::string key;
  if (frameToKeep_ && software_ && assets_.keptFrame && assets_.keepFrame && !SDL_GetRenderTarget(r_)) {
    key = FrameKey(scene, info);
    if (!key.empty() && ShowKeptFrame(key)) {
      frameToKeep_ = false;
      firstFrame_ = false;  // what follows is drawn sharp
      ++frames_;
      SDL_RenderPresent(r_);
      return false;
    }
  }
  const bool more = RenderFrame(scene, info, true);
  // The first frame a window shows at full quality is kept for the next start.
  if (!key.empty() && !more) {
    KeepFrame(key);
    frameToKeep_ = false;
  }
  if (frames_ > 4) frameToKeep_ = false;  // a start that keeps changing has no first frame to keep
  SDL_RenderPresent(r_);
  return more;
}

void SdlRenderer::Evict() {
  texts_.KeepRecent(frames_, kTextsKept, kTextBudget, kTextsKept, kTextBudget, ReleaseTex);
  // Pictures: a window resized again and again leaves a trail of sizes.
  pictures_.KeepRecent(frames_, kPicturesKept, kPictureBudget, kPicturesKept, kPictureBudget, ReleaseTex);
}

}  // namespace tav::sdl
