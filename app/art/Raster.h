// A small vector painter on a float RGBA raster: shapes given by signed distance (in pixels,
// negative inside) are filled with one-pixel antialiasing and composited over what is there.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/art/Painter.h"

namespace art {

struct P2 {
  float x = 0, y = 0;
};
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator*(P2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(P2 a) { return std::sqrt(Dot(a, a)); }

// Signed distances, all in pixels.
float SdCircle(P2 p, P2 c, float r);
float SdRoundBox(P2 p, P2 c, P2 half, float radius);
float SdSegment(P2 p, P2 a, P2 b);  // distance to the segment (not signed)
float SdPolygon(P2 p, const std::vector<P2>& v);
float SdPolyline(P2 p, const std::vector<P2>& v);

using Sdf = std::function<float(P2)>;
using Shade = std::function<tav::Color(P2)>;

tav::Color Mix(tav::Color a, tav::Color b, float t);
tav::Color Lighter(tav::Color c, float t);  // towards white
tav::Color Darker(tav::Color c, float t);   // towards black
tav::Color WithAlpha(tav::Color c, float a);

class Raster {
 public:
  Raster(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}
  int W() const { return w_; }
  int H() const { return h_; }
  float S() const { return static_cast<float>(std::min(w_, h_)); }

  // Fills where sdf < 0 inside the box [x0,x1) x [y0,y1) (whole raster when not given). soft widens
  // the edge (shadows, glows). Distances must not change faster than the distance to the pixel
  // (true of every shape here): blocks whose centre lies far outside are skipped unseen.
  template <class D, class C>
  void Fill(const D& sdf, const C& shade, float soft = 1.f, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f,
            float y1 = 1e9f) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    constexpr int kBlock = 16;
    const float reach = kBlock * 0.7072f + 0.5f * soft + 1.f;
    for (int by = iy0; by < iy1; by += kBlock) {
      for (int bx = ix0; bx < ix1; bx += kBlock) {
        const int ex = std::min(bx + kBlock, ix1), ey = std::min(by + kBlock, iy1);
        const float dc = sdf(P2{bx + kBlock * 0.5f, by + kBlock * 0.5f});
        if (dc > reach) continue;
        if (dc < -reach) {  // wholly inside: every pixel fully covered
          for (int y = by; y < ey; ++y)
            for (int x = bx; x < ex; ++x) Blend(x, y, ColourOf(shade, P2{x + 0.5f, y + 0.5f}), 1.f);
          continue;
        }
        for (int y = by; y < ey; ++y) {
          for (int x = bx; x < ex; ++x) {
            const P2 p{x + 0.5f, y + 0.5f};
            const float cov = std::clamp(0.5f - sdf(p) / soft, 0.f, 1.f);
            if (cov <= 0.f) continue;
            Blend(x, y, ColourOf(shade, p), cov);
          }
        }
      }
    }
  }
  template <class D>
  void FillBox(const D& sdf, tav::Color c, float x0, float y0, float x1, float y1) {
    Fill(sdf, c, 1.f, x0, y0, x1, y1);
  }
  Image ToImage() const;

 private:
  static tav::Color ColourOf(const tav::Color& c, P2) { return c; }
  template <class C>
  static tav::Color ColourOf(const C& shade, P2 p) {
    return shade(p);
  }
  void Blend(int x, int y, const tav::Color& c, float cov) {
    const float a = c.a * cov;
    float* q = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    q[0] = c.r * a + q[0] * (1 - a);
    q[1] = c.g * a + q[1] * (1 - a);
    q[2] = c.b * a + q[2] * (1 - a);
    q[3] = a + q[3] * (1 - a);
  }
  int w_, h_;
  std::vector<float> px_;  // premultiplied
};

}  // namespace art
