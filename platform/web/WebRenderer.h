// Draws the scene's draw list on the page's 2D canvas: sprites (picture, colour, opacity, turn,
// scale), text labels and inputs in DejaVu served as a web font, particle effects, and a marker on the
// item that has keyboard focus. As on the desktop the scene's screen is fitted into the canvas's
// pixels as its shapes say (the portrait reference letterboxed, a landscape screen filling a wide
// page), and pictures and text are made at the pixel size they are shown at; each is made
// once by our painter and kept by the page as a bitmap, and a frame is one list of draw commands.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace tav::web {

struct ParticleDot {
  float x, y, radius;  // fractions of the effect's size, y up; radius of its smaller side
  Color color;
};

// Where pictures and particles come from; the renderer knows no picture by itself.
struct RenderAssets {
  // Paints picture `name` at w x h pixels into straight-alpha RGBA bytes; false when unknown.
  std::function<bool(std::string_view name, int w, int h, std::vector<uint8_t>& rgba)> paint;
  // The dots of a particle effect at t seconds; aspect is the effect's height over its width.
  std::function<void(std::string_view kind, double t, double duration, bool loop, float aspect, std::vector<ParticleDot>&)>
      particles;
  Color backdrop{0.06f, 0.08f, 0.14f, 1};
};

class WebRenderer {
 public:
  explicit WebRenderer(RenderAssets assets) : assets_(std::move(assets)) {}

  struct FrameInfo {
    double now = 0;                  // loop time, for particles
    const Node* keyFocus = nullptr;  // item marked for keyboard play
    bool caretOn = true;             // blink phase of the caret of the focused input
  };
  // Draws one frame into a canvas of outW x outH pixels. True when a stand-in picture was used while
  // something changed size, so one more frame should follow to show it sharp.
  bool Draw(const Scene& scene, const FrameInfo& info, int outW, int outH);

  const Letterbox& LastLetterbox() const { return box_; }
  uint64_t FramesDrawn() const { return frames_; }
  size_t PictureBytes() const { return pictureBytes_; }
  size_t Bitmaps() const { return pictures_.size() + texts_.size(); }
  size_t CommandsLastFrame() const { return commandsLast_; }
  double PaintMs() const { return paintMs_; }  // spent painting pictures, in all

 private:
  struct Bitmap {
    int id = 0;
    int w = 0, h = 0;
    int margin = 0;  // text: outline margin on every side, included in w and h
    uint64_t used = 0;
  };
  const Bitmap* Picture(const std::string& name, int w, int h, Color tint, const void* who, bool& standIn);
  const Bitmap* Text(const std::string& text, int px, bool bold, int wrapWidth, int align, Color color, bool outline);
  void Image(const Bitmap& b, float alpha, float cx, float cy, float w, float h, float angle, bool flip);
  void Rect(Color c, float x, float y, float w, float h);
  void DrawSprite(const DrawItem& it, bool& standIn);
  void DrawLabel(const DrawItem& it);
  void DrawInput(const DrawItem& it, const Scene& scene, const FrameInfo& info, bool& standIn);
  void DrawParticles(const DrawItem& it, const FrameInfo& info, bool& standIn);
  void DrawFocus(const DrawItem& it, bool& standIn);
  void DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold, bool wrap,
                int align, Color color, float padLeft, bool outline);
  void Evict();

  RenderAssets assets_;
  Letterbox box_;
  uint64_t frames_ = 0;
  int nextId_ = 1;
  std::vector<float> commands_;
  size_t commandsLast_ = 0;
  double paintMs_ = 0;
  std::unordered_map<std::string, Bitmap> pictures_;
  size_t pictureBytes_ = 0;
  std::unordered_map<std::string, std::vector<std::string>> picturesByName_;
  std::unordered_map<const void*, std::pair<int, int>> lastSize_;
  std::unordered_map<std::string, Bitmap> texts_;
  std::vector<ParticleDot> dots_;
  std::vector<uint8_t> rgba_;
};

}  // namespace tav::web
