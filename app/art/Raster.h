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
  // the edge (shadows, glows).
  void Fill(const Sdf& sdf, const Shade& shade, float soft = 1.f, float x0 = -1e9f, float y0 = -1e9f,
            float x1 = 1e9f, float y1 = 1e9f);
  void Fill(const Sdf& sdf, tav::Color c, float soft = 1.f) {
    Fill(sdf, [c](P2) { return c; }, soft);
  }
  void FillBox(const Sdf& sdf, tav::Color c, float x0, float y0, float x1, float y1) {
    Fill(sdf, [c](P2) { return c; }, 1.f, x0, y0, x1, y1);
  }
  Image ToImage() const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied
};

}  // namespace art
