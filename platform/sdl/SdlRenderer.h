// Draws the scene's draw list with an SDL renderer: sprites (picture, colour, opacity, turn, scale),
// text labels and inputs in DejaVu through SDL_ttf, particle effects, and a marker on the item that
// has keyboard focus. The reference screen (480 x 854) is letterboxed into the output, keeping its
// aspect; pictures and text are made at the pixel size they are shown at, so high-DPI output stays
// sharp. The bottom board layers are drawn once into a texture and reused while they stay the same.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/Math.h"
#include "platform/Scene.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tav::sdl {

struct ParticleDot {
  float x, y, radius;  // fractions of the effect's size, y up; radius of its smaller side
  Color color;
};

// Where pictures and particles come from; the renderer knows no picture by itself.
struct RenderAssets {
  // Paints picture `name` at w x h pixels into straight-alpha RGBA bytes; false when unknown.
  std::function<bool(std::string_view name, int w, int h, std::vector<uint8_t>& rgba)> paint;
  std::function<void(std::string_view kind, double t, double duration, bool loop, std::vector<ParticleDot>&)>
      particles;
  std::string fontDir = "/usr/share/fonts/truetype/dejavu/";
  Color backdrop{0.06f, 0.08f, 0.14f, 1};
};

using Letterbox = tav::Letterbox;

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, RenderAssets assets);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  struct FrameInfo {
    double now = 0;              // loop time, for particles
    const Node* keyFocus = nullptr;  // item marked for keyboard play
    bool caretOn = true;         // blink phase of the caret of the focused input
  };
  // Draws and presents one frame. True when a stand-in picture was used while something changed
  // size, so one more frame should follow to show it sharp.
  bool Draw(const Scene& scene, const FrameInfo& info);
  // Draws without presenting (screenshots read the pixels back afterwards).
  bool Render(const Scene& scene, const FrameInfo& info);

  Letterbox ComputeLetterbox() const;
  const Letterbox& LastLetterbox() const { return box_; }
  uint64_t FramesDrawn() const { return frames_.load(); }
  bool FontsLoaded() const { return fontOk_; }
  size_t PictureBytes() const { return pictureBytes_; }

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
  };
  SDL_Texture* Picture(const std::string& name, int w, int h, const void* who, bool& standIn);
  TTF_Font* Font(int px, bool bold);
  Tex* TextTexture(const std::string& text, int px, bool bold, int wrapWidth, int align);
  void DrawSprite(const DrawItem& it, bool& standIn);
  void DrawLabel(const DrawItem& it);
  void DrawInput(const DrawItem& it, const Scene& scene, const FrameInfo& info, bool& standIn);
  void DrawParticles(const DrawItem& it, const FrameInfo& info, bool& standIn);
  void DrawFocus(const DrawItem& it, bool& standIn);
  void DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold,
                bool wrap, int align, Color color, float padLeft, bool outline);
  void Evict();

  SDL_Renderer* r_;
  RenderAssets assets_;
  Letterbox box_;
  std::atomic<uint64_t> frames_{0};  // read by benchmarks from another thread
  bool fontOk_ = true;
  std::unordered_map<std::string, Tex> pictures_;
  size_t pictureBytes_ = 0;
  std::unordered_map<std::string, std::vector<std::string>> picturesByName_;
  std::unordered_map<const void*, std::pair<int, int>> lastSize_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Tex> texts_;
  SDL_Texture* staticLayer_ = nullptr;
  int staticW_ = 0, staticH_ = 0;
  std::string staticKey_;
  std::vector<ParticleDot> dots_;
};

}  // namespace tav::sdl
