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
#include <vector>

#include "platform/DrawWalk.h"
#include "platform/DrawnCache.h"
#include "platform/Letterbox.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace tav::web {

using ParticleDot = tav::ParticleDot;

// Where pictures and particles come from; the renderer knows no picture by itself.
struct RenderAssets {
  // Paints picture `name` at w x h pixels into straight-alpha RGBA bytes; false when unknown.
  std::function<bool(std::string_view name, int w, int h, std::vector<uint8_t>& rgba)> paint;
  // The dots of a particle effect at t seconds; aspect is the effect's height over its width.
  ParticleMaker particles;
  Color backdrop{0.06f, 0.08f, 0.14f, 1};
};

class WebRenderer final : private DrawTarget {
 public:
  explicit WebRenderer(RenderAssets assets) : assets_(std::move(assets)) {}

  using FrameInfo = tav::FrameInfo;
  // Draws one frame into a canvas of outW x outH pixels. True when a stand-in picture was used while
  // something changed size, so one more frame should follow to show it sharp.
  bool Draw(const Scene& scene, const FrameInfo& info, int outW, int outH);

  const Letterbox& LastLetterbox() const { return box_; }
  uint64_t FramesDrawn() const { return frames_; }
  size_t PictureBytes() const { return pictures_.Bytes(); }
  size_t Bitmaps() const { return pictures_.Size() + texts_.Size(); }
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
  void DrawSprite(const DrawItem& it, DrawFrame& frame) override;
  void DrawInput(const DrawItem& it, DrawFrame& frame) override;
  void DrawParticles(const DrawItem& it, DrawFrame& frame) override;
  void DrawFocus(const DrawItem& it, Vector2 size, DrawFrame& frame) override;
  void DrawText(const std::string& text, const Affine& screen, Vector2 size, float fontSize, bool bold, bool wrap,
                int align, Color color, float padLeft, bool outline) override;
  void Evict();

  RenderAssets assets_;
  Letterbox box_;
  uint64_t frames_ = 0;
  int nextId_ = 1;
  std::vector<float> commands_;
  size_t commandsLast_ = 0;
  double paintMs_ = 0;
  DrawnCache<Bitmap> pictures_;
  DrawnCache<Bitmap> texts_;
  std::vector<ParticleDot> dots_;
  std::vector<uint8_t> rgba_;
};

}  // namespace tav::web
