// The raster painter's distance functions and compositing.
#include "app/art/Raster.h"

namespace art {

float SdCircle(P2 p, P2 c, float r) { return Len(p - c) - r; }

// Works on the box shrunk by radius, then takes radius off the distance, which rounds the corners.
// With half (10, 10), radius 2 and p 13 to the right of c, q is (5, -8) and the result is 5 + 0 -
// 2 = 3.
float SdRoundBox(P2 p, P2 c, P2 half, float radius) {
  const float qx = std::fabs(p.x - c.x) - half.x + radius;
  const float qy = std::fabs(p.y - c.y) - half.y + radius;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float SdSegment(P2 p, P2 a, P2 b) {
  const P2 pa = p - a, ba = b - a;
  const float l2 = Dot(ba, ba);
  // The clamp makes points beyond either end measure to that end; a segment of no length measures
  // to a.
  const float h = l2 > 0 ? std::clamp(Dot(pa, ba) / l2, 0.f, 1.f) : 0.f;
  return Len(pa - ba * h);
}

// Needs at least one point, as v[0] is read at once. d holds the squared distance to the nearest
// edge until the return, which saves a root per edge.
float SdPolygon(P2 p, const std::vector<P2>& v) {
  const size_t n = v.size();
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const P2 e = v[j] - v[i];
    const P2 w = p - v[i];
    const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
    const P2 b = w - e * h;
    d = std::min(d, Dot(b, b));
    // Counts the edges crossed to the right of p; each flips the sign, so an odd count means
    // inside, whichever way the points run. Pairing >= with < keeps a vertex level with p from
    // being counted twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float SdPolyline(P2 p, const std::vector<P2>& v) {
  // With fewer than two points this stays the result, far outside for a fill.
  float d = 1e9f;
  for (size_t i = 1; i < v.size(); ++i) d = std::min(d, SdSegment(p, v[i - 1], v[i]));
  return d;
}

tav::Color Mix(tav::Color a, tav::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// White takes c's own alpha, so the mix leaves the opacity unchanged.
tav::Color Lighter(tav::Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
tav::Color Darker(tav::Color c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
tav::Color WithAlpha(tav::Color c, float a) { return {c.r, c.g, c.b, a}; }

Image Raster::ToImage() const {
  Image img;
  img.width = w_;
  img.height = h_;
  img.rgba.resize(static_cast<size_t>(w_) * h_ * 4);
  for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
    const float a = px_[i * 4 + 3];
    for (int k = 0; k < 3; ++k) {
      // Undoes the premultiplication: red stored as 0.25 at alpha 0.5 becomes 0.5, written as 128.
      // Zero alpha gives black instead of a division by zero.
      const float v = a > 0 ? px_[i * 4 + static_cast<size_t>(k)] / a : 0.f;
      img.rgba[i * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    }
    img.rgba[i * 4 + 3] = static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
  }
  return img;
}

tav::Color Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* q = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {q[0] / 255.f, q[1] / 255.f, q[2] / 255.f, q[3] / 255.f};
}

}  // namespace art
