// Draws the scene's draw list with an SDL renderer: sprites (picture, colour, opacity, turn, scale),
// text labels and inputs in DejaVu through SDL_ttf, loaded when a text is first drawn (a line with
// characters DejaVu lacks takes them from the first fallback font that has them, and right-to-left
// writing stands in its own order), particle effects, and a marker on the item that has keyboard
// focus. The scene's screen is fitted into the output as its shapes say (the portrait reference
// letterboxed, a landscape screen filling the window); pictures and text are made at the pixel size
// they are shown at, so high-DPI output stays sharp. The bottom board layers are drawn once into a
// texture and reused while they stay the same. Under the software renderer a start's first frame
// is shown from where an earlier start kept it, when it would draw the same.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/DrawWalk.h"
#include "platform/DrawnCache.h"
#include "platform/Letterbox.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/PictureStore.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tav::sdl {

using ParticleDot = tav::ParticleDot;

// Where pictures and particles come from; the renderer knows no picture by itself.
struct RenderAssets {
  // Paints picture `name` at w x h pixels into straight-alpha RGBA bytes; false when unknown.
  // Called from several threads at once when a frame needs several new pictures.
  std::function<bool(std::string_view name, int w, int h, std::vector<uint8_t>& rgba)> paint;
  // Pictures painted before and kept (between runs): `kept` gives one kept at exactly w x h
  // (false: none is), `keep` is handed each picture painted at full quality. Kept pictures are
  // shown sharp from the first frame. None: every picture is painted.
  // Both hold pictures in the renderer's layout (ARGB words) and say whether they are opaque.
  std::function<bool(std::string_view name, int w, int h, KeptPixels& out)> kept;
  std::function<void(std::string_view name, int w, int h, const uint8_t* argb, bool opaque)> keep;
  // Texts drawn before and kept, in the renderer's pixel layout (ARGB, rows `pitch` bytes apart),
  // by a key that names all they are drawn from; none: every text is drawn.
  std::function<bool(std::string_view key, KeptPixels& out)> keptText;
  std::function<void(std::string_view key, int w, int h, const uint8_t* argb, size_t pitch)> keepText;
  // The first frame a window of w x h showed, kept the same way (in the window's own layout).
  std::function<bool(std::string_view key, int w, int h, KeptPixels& out)> keptFrame;
  std::function<void(std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch)> keepFrame;
  // The fraction of its drawn size at which a picture is painted and kept (soft pictures, stretched
  // as they are drawn, take less memory); none: all at full size.
  std::function<float(std::string_view name)> resolution;
  // The dots of a particle effect at t seconds; aspect is the effect's height over its width.
  ParticleMaker particles;
  // The text face, looked up through fontconfig; fontDir holds its files where fontconfig has none.
  std::string fontFamily = "DejaVu Sans";
  std::string fontDir = "/usr/share/fonts/truetype/dejavu/";
  // Where the files fontconfig found are remembered between runs; empty: fontconfig is asked each run.
  std::string fontCacheFile;
  // Fonts for what DejaVu lacks, in order of preference (Debian's fonts-freefont-ttf for Indic and
  // Thai writing, fonts-wqy-microhei for Chinese, Japanese and Korean); one that is missing is
  // passed over. A face without a bold file is emboldened when bold is asked for.
  struct FallbackFace {
    std::string regular, bold;
    int index = 0;  // face in a collection (.ttc)
  };
  std::vector<FallbackFace> fallbackFonts = {
      {"/usr/share/fonts/truetype/freefont/FreeSans.ttf", "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf", 0},
      {"/usr/share/fonts/truetype/freefont/FreeSerif.ttf", "/usr/share/fonts/truetype/freefont/FreeSerifBold.ttf", 0},
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "", 0},
  };
  Color backdrop{0.06f, 0.08f, 0.14f, 1};
};

using Letterbox = tav::Letterbox;

class SdlRenderer final : private DrawTarget {
 public:
  SdlRenderer(SDL_Renderer* renderer, RenderAssets assets);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  using FrameInfo = tav::FrameInfo;
  // Draws and presents one frame. True when a stand-in picture was used while something changed
  // size, so one more frame should follow to show it sharp.
  bool Draw(const Scene& scene, const FrameInfo& info);
  // Draws without presenting (screenshots read the pixels back afterwards).
  bool Render(const Scene& scene, const FrameInfo& info);

  // How a line of text is drawn: its pieces in screen order, each with the font that draws it.
  struct TextPiece {
    std::string text;
    TTF_Font* font = nullptr;
    bool rightToLeft = false;
    const char* script = "Zyyy";
  };
  std::vector<TextPiece> LayOutLine(const std::string& text, int px, bool bold);
  // Width in pixels of a line as drawn (0 when no font is at hand).
  int LineWidth(const std::string& text, int px, bool bold);
  // Until this is called, faces are found with the font answers kept from the last run, unchecked
  // (checking looks at every file of fontconfig's set-up). Checks them; true when they changed, and
  // the texts are then drawn again. The front end calls it once a frame is on the screen.
  bool CheckFaces();

  // Where the scene's screen lies in the output, for the output's present size.
  Letterbox ComputeLetterbox(const Scene& scene) const;
  const Letterbox& LastLetterbox() const { return box_; }
  uint64_t FramesDrawn() const { return frames_.load(); }
  bool FontsLoaded() const { return fontOk_; }
  size_t PictureBytes() const { return pictures_.Bytes(); }

  // What the caches hold. Each face is opened once and set to the size each text asks for, so a
  // window resized again and again opens no font per size. Texts and pictures are bounded and give
  // up their least recently drawn entries first (at the end of a frame, never one drawn in it); the
  // limits hold unless a single frame needs more.
  static constexpr size_t kTextsKept = 300;         // text textures
  static constexpr size_t kTextBudget = 12u << 20;  // their pixels, in bytes
  static constexpr size_t kPicturesKept = 300;
  static constexpr size_t kPictureBudget = 40u << 20;
  static constexpr int64_t kSoftKeptWhole = 512 * 1024;  // pixels (2 MB) of a soft picture kept at its drawn size
  size_t FontsOpen() const { return fonts_.size() + fallbacks_.size(); }
  size_t TextsKept() const { return texts_.Size(); }
  size_t TextBytes() const { return texts_.Bytes(); }
  size_t PicturesKept() const { return pictures_.Size(); }

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
    bool soft = false;  // painted at half the size for the first frame; painted again at full size
    bool opaque = false;  // no see-through pixel: copied without blending
  };
  SDL_Texture* Picture(const std::string& name, int w, int h, const void* who, bool& standIn, bool* opaque = nullptr);
  // A picture's pixels in the renderer's layout: painted here or mapped from where it was kept.
  struct PicturePixels {
    const uint8_t* data = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
    KeptPixels kept;
    std::vector<uint32_t> own;
  };
  SDL_Texture* AddPicture(const std::string& key, const std::string& name, const PicturePixels& px, bool soft);
  // Picture `name` drawn at w x h as kept from before; false when it is not.
  bool TakeKept(const std::string& name, int w, int h, PicturePixels& px) const;
  // Picture `name` drawn at w x h: kept from before (unless looked for already), or painted (at
  // half that size when soft).
  bool MakePicture(const std::string& name, int w, int h, bool soft, bool lookKept, PicturePixels& px) const;
  bool RenderFrame(const Scene& scene, const FrameInfo& info, bool presenting);
  void PaintAhead(const std::vector<DrawItem>& list, bool halfSizeFirst, const DrawItem* drawnDirect);
  // The menus' background copied straight into the window (see DirectBackdrop).
  struct Backdrop {
    std::string key;
    KeptPixels pixels;
    SDL_Surface* surface = nullptr;  // over the pixels
    int x = 0, y = 0;
  };
  Backdrop backdrop_;
  bool DirectBackdrop(const DrawItem& it);
  void DrawBackdrop();
  // The surface the software renderer draws into, and a copy onto it ahead of the queued drawing.
  SDL_Surface* WindowSurface() const;
  bool CopyIntoWindow(SDL_Surface* from, int x, int y);
  void ReleaseBackdrop();
  float PaintedFraction(const std::string& name) const;
  // The size a picture drawn at w x h is painted and kept at, and its painting at that size.
  void KeptSize(const std::string& name, int& w, int& h) const;
  bool PaintKept(const std::string& name, int w, int h, std::vector<uint8_t>& rgba) const;
  // The face at the size; valid until the next call for that face at another size.
  TTF_Font* Font(int px, bool bold);
  // The two faces' files, found once (through fontconfig's answers kept between runs).
  void FindFaces();
  std::vector<FontQuery> FaceQueries() const;
  TTF_Font* Fallback(size_t face, int px, bool bold);  // null when the file is missing
  bool FallbackHas(size_t face, uint32_t c);
  Tex* TextTexture(const std::string& text, int px, bool bold, int wrapWidth, int align);
  // What a text's pixels come from besides the text: the libraries that shape and draw it and the
  // font files (their places, sizes and times).
  const std::string& TextStamp();
  // The texture of a text in a box as DrawText shows it; null when there is nothing to show.
  Tex* TextFor(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold, bool wrap,
               int align, float padLeft);
  void DrawSprite(const DrawItem& it, DrawFrame& frame) override;
  void DrawInput(const DrawItem& it, DrawFrame& frame) override;
  void DrawParticles(const DrawItem& it, DrawFrame& frame) override;
  void DrawFocus(const DrawItem& it, Vector2 size, DrawFrame& frame) override;
  void DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold, bool wrap,
                int align, Color color, float padLeft, bool outline) override;
  void Evict();

  SDL_Renderer* r_;
  RenderAssets assets_;
  Letterbox box_;
  std::atomic<uint64_t> frames_{0};  // read by benchmarks from another thread
  bool fontOk_ = true;
  bool firstFrame_ = true;
  bool sameLayoutOpaque_ = false;  // opaque pictures in the window's layout (see AddPicture)
  bool software_ = false;          // SDL's software renderer
  // The first frame, kept for the next start and shown from where it was kept (see ShowKeptFrame).
  bool frameToKeep_ = true;
  std::string FrameKey(const Scene& scene, const FrameInfo& info);
  bool ShowKeptFrame(const std::string& key);
  void KeepFrame(const std::string& key);
  uint32_t FrameFormat() const;  // of kept frames: the window's own
  // Whether the item is an opaque picture, ready, that leaves no pixel of the area uncovered.
  bool CoversOpaque(const DrawItem& it, const SDL_Rect& area);
  DrawnCache<Tex> pictures_;
  struct OpenFont {
    TTF_Font* font = nullptr;  // null: it could not be opened
    int px = 0;                // the size it is set to
  };
  // The face set to a size (a face's tables and shaping data are made once, not for each size).
  TTF_Font* AtSize(OpenFont& f, int px);
  // A face of a font file, read from a mapping of the file kept while the renderer lives.
  TTF_Font* OpenFontFile(const std::string& path, int px, int index);
  struct MappedFile {
    void* data = nullptr;
    size_t size = 0;
  };
  std::map<std::string, MappedFile> mapped_;
  std::map<int, OpenFont> fonts_;  // regular (0) and bold (1)
  std::string fontPath_[2];  // regular and bold, found on first use
  bool substitute_[2] = {};  // fontconfig offered another family's face
  bool facesFound_ = false;
  bool facesChecked_ = false;  // the faces' files were found with fontconfig's set-up checked
  std::map<std::pair<size_t, bool>, OpenFont> fallbacks_;
  std::map<size_t, TTF_Font*> coverage_;  // one size of each fallback face, to ask what it has
  DrawnCache<Tex> texts_;
  std::string textStamp_;
  SDL_Texture* staticLayer_ = nullptr;
  int staticW_ = 0, staticH_ = 0;
  std::string staticKey_;
  std::vector<ParticleDot> dots_;
};

}  // namespace tav::sdl
