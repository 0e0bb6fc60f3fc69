// Every picture of the game, painted for the pixel size it is shown at. Shapes are laid out in
// fractions of the picture (or in board units for the board), so one description serves all sizes.
#include <array>
#include <cmath>
#include <string>

#include "app/art/PictureNames.h"
#include "app/art/Raster.h"
#include "board/GlobalPositions.h"

namespace art {

using tav::Color;

namespace {

constexpr float kPi = 3.14159265358979f;

const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.78f, 0.18f, 1};
const Color kCream{0.99f, 0.96f, 0.89f, 1};
const Color kNavy{0.11f, 0.15f, 0.30f, 1};

// Takes the colour as 0xRRGGBB: 0x5A3A00 gives 90/255, 58/255 and 0, so about 0.35, 0.23, 0.
// Higher bits are masked off, so opacity comes from a alone and never from hex.
Color Rgb(int hex, float a = 1) {
  return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, a};
}

// With y growing downwards, as in pixels, a positive angle turns clockwise on screen: {1, 0}
// turned by kPi / 2 becomes {0, 1}, which points down. To draw a shape turned by some angle,
// callers turn the sample point by the negative angle instead.
P2 Rot(P2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A shape in fractions of the picture's smaller side, centred on the picture's centre.
struct Frame {
  // Holds a reference, so a Frame must not outlive its raster. In At, y grows downwards: -0.5 is
  // the top edge of a square picture. In an oblong picture the longer side reaches beyond
  // -0.5..0.5.
  Raster& r;
  float cx, cy, s;
  explicit Frame(Raster& rr) : r(rr), cx(rr.W() / 2.f), cy(rr.H() / 2.f), s(rr.S()) {}
  P2 At(float fx, float fy) const { return {cx + fx * s, cy + fy * s}; }
};

// Testing the shape at p.y - offset moves it down by offset: with offset 5, the pixel at y 105
// asks about y 100. Call it before filling the shape itself, as later fills lie on top of earlier
// ones.
void Shadowed(Raster& r, const Sdf& shape, float offset, float blur, float alpha) {
  r.Fill([&](P2 p) { return shape({p.x, p.y - offset}); }, Color{0, 0, 0, alpha}, blur);
}

// ---- tokens ----
// A token of radius R centred at ctr; the token pictures fill their frame with one.
void DrawToken(Raster& r, P2 ctr, float R, Color c) {
  // PaintToken passes R = 0.42 of the side, which makes s the whole side. A token in a rules scene
  // with R = 0.11 of the side gets s of about 0.26 of it, so shadow, groove and shine shrink along
  // with the body.
  const float s = R / 0.42f;  // the frame a token picture would have
  Shadowed(r, [&](P2 p) { return SdCircle(p, ctr, R); }, 0.05f * s, 0.06f * s, 0.45f);
  r.Fill([&](P2 p) { return SdCircle(p, ctr, R); }, Darker(c, 0.45f));
  r.Fill([&](P2 p) { return SdCircle(p, ctr, R * 0.9f); },
         [&](P2 p) {
           // Light falls from the upper left. The middle of the disc gets 0.5, its top (y = -0.9
           // R, x = 0) gets 0.05 and is nearly the lightest, and the lower right reaches about 1,
           // where the clamp stops it from overshooting.
           const float t = std::clamp(((p.y - ctr.y) + (p.x - ctr.x) * 0.5f) / (2 * R) + 0.5f, 0.f, 1.f);
           return Mix(Lighter(c, 0.25f), Darker(c, 0.2f), t);
         });
  // Taking the absolute distance to an outline and subtracting w turns a filled shape into a
  // stroke of half width w, so this groove is 0.07 * s wide. The same step draws the rings and
  // frames further down.
  r.Fill([&](P2 p) { return std::fabs(SdCircle(p, ctr, R * 0.58f)) - 0.035f * s; }, Darker(c, 0.3f));
  r.Fill([&](P2 p) { return SdCircle(p, ctr, R * 0.54f); },
         [&](P2 p) { return Mix(Lighter(c, 0.35f), c, std::clamp((p.y - ctr.y) / R + 0.5f, 0.f, 1.f)); });
  r.Fill([&](P2 p) { return SdCircle(p, {ctr.x - 0.14f * s, ctr.y - 0.16f * s}, R * 0.2f); }, Color{1, 1, 1, 0.55f},
         0.05f * s);
}

void PaintToken(Raster& r, Color c) {
  Frame f(r);
  DrawToken(r, f.At(0, 0), 0.42f * f.s, c);
}

void PaintRing(Raster& r) {
  Frame f(r);
  const P2 ctr = f.At(0, 0);
  const float R = 0.43f * f.s, t = 0.05f * f.s;
  // A bright ring broken into arcs, on a soft glow, so that an offered token and its spin stand out
  // on any square.
  r.Fill([&](P2 p) { return std::fabs(SdCircle(p, ctr, R)) - t; }, Color{1, 0.9f, 0.3f, 0.55f}, 0.08f * f.s);
  // Intersects the ring with six 60 degree sectors. Adding 2 * kPi first keeps the fmod input
  // positive, since atan2 can be negative and fmod keeps the sign. After that a runs from -30 to
  // 30 degrees, and the arc is kept while |a| is under 0.38 * 60 = 22.8, which leaves gaps of 14.4
  // degrees. Multiplying by the distance from the centre turns the angle into pixels, so it can be
  // compared with ring.
  auto arcs = [&](P2 p) {
    const float ring = std::fabs(SdCircle(p, ctr, R)) - t;
    const float ang = std::atan2(p.y - ctr.y, p.x - ctr.x);
    const float seg = 2 * kPi / 6;
    const float a = std::fmod(ang + 2 * kPi, seg) - seg / 2;
    const float gap = (std::fabs(a) - seg * 0.38f) * Len(p - ctr);
    return std::max(ring, gap);
  };
  // The same arcs grown by 0.02 of the side make a dark rim, ends included. It has to be filled
  // before the bright arcs, which would otherwise be covered.
  r.Fill([&](P2 p) { return arcs(p) - 0.02f * f.s; }, Rgb(0x5A3A00));
  r.Fill(arcs, [&](P2 p) { return Mix(Rgb(0xFFF6C8), kGold, std::clamp((p.y - ctr.y) / (2 * R) + 0.5f, 0.f, 1.f)); });
}

void PaintPlus(Raster& r) {
  Frame f(r);
  const P2 ctr = f.At(0, 0);
  const float arm = 0.26f * f.s, th = 0.09f * f.s;
  // The union (min) of a lying and a standing bar, each 0.52 of the side long and 0.18 thick.
  // Because plus is a distance, the next fill can grow it by 0.05 for a dark outline.
  auto plus = [&](P2 p) {
    return std::min(SdRoundBox(p, ctr, {arm, th}, th * 0.5f), SdRoundBox(p, ctr, {th, arm}, th * 0.5f));
  };
  r.Fill([&](P2 p) { return plus(p) - 0.05f * f.s; }, Color{0, 0, 0, 0.45f});
  r.Fill(plus, kWhite);
}

// ---- dice ----
void Pips(Raster& r, P2 ctr, float half, float turn, int value, Color pip) {
  // Pip places in steps from the die's centre, x to the right and y down, row value - 1 holding
  // the pips of that value. The lookup has no range check, so value must be 1..6.
  static const std::array<std::vector<std::pair<int, int>>, 6> kPips = {{
      {{0, 0}},
      {{-1, -1}, {1, 1}},
      {{-1, -1}, {0, 0}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
  }};
  // With half = 40 the pips sit 20 pixels from the middle on both axes and have a radius of 7.6,
  // so they end at 0.69 of the half side, clear of the rounded edge.
  const float step = half * 0.5f, pr = half * 0.19f;
  for (auto [i, j] : kPips[static_cast<size_t>(value - 1)]) {
    // The pip's place turns with the die, but its shading below follows the picture's own
    // vertical, so the light keeps coming from above however the die lies.
    const P2 c = ctr + Rot({i * step, j * step}, turn);
    r.Fill([&](P2 p) { return SdCircle(p, c, pr); },
           [&](P2 p) { return Mix(Lighter(pip, 0.25f), pip, std::clamp((p.y - c.y) / pr + 0.5f, 0.f, 1.f)); });
  }
}

// Layers go from back to front: shadow, a wide soft white halo if blur is set, the grey body, a
// lighter face inset by 0.03 of the side so that the grey stays as an edge, then the pips. A still
// face uses turn 0 and scale 1, and a rolling frame varies both.
void PaintDie(Raster& r, int value, float turn, float scale, bool blur) {
  Frame f(r);
  const P2 ctr = f.At(0, 0);
  const float half = 0.4f * f.s * scale;
  // Turns the sample point back by turn around the die's centre and then tests an upright square
  // at the origin, which draws the square turned forward by the same angle. Pips gets the same
  // ctr, half and turn and so stays lined up with it.
  auto body = [&](P2 p) {
    const P2 q = Rot(p - ctr, -turn);
    return SdRoundBox({q.x, q.y}, {0, 0}, {half, half}, half * 0.28f);
  };
  Shadowed(r, body, 0.04f * f.s, 0.05f * f.s, 0.4f);
  if (blur) r.Fill(body, Color{1, 1, 1, 0.35f}, 0.12f * f.s);
  r.Fill(body, Rgb(0xB9BCC6));
  r.Fill([&](P2 p) { return body(p) + 0.03f * f.s; },
         [&](P2 p) { return Mix(kWhite, Rgb(0xE4E6EE), std::clamp((p.y - ctr.y) / (2 * half) + 0.5f, 0.f, 1.f)); });
  Pips(r, ctr, half, turn, value, Rgb(0x1E2233));
}

void PaintRollFrame(Raster& r, int i) {
  // Neighbouring entries differ, the last and the first included, so stepping through the frames
  // in a loop changes the face at each step.
  static const int kFaces[8] = {3, 6, 2, 5, 1, 4, 6, 2};
  // Frames are 37 degrees apart, starting at 12: frame 0 lies at 12 degrees, frame 1 at 49.
  const float turn = (i * 37.f + 12.f) * kPi / 180.f;
  // A square turned by an angle needs |cos| + |sin| times its width, so fit shrinks a die that
  // stands on its corner. With the wobble of 0.92, 0.97 or 1.02 that follows the index, frame 0
  // (12 degrees) gets a scale of about 0.97 and frame 1 (49 degrees) about 0.86.
  const float fit = 1.f / (std::fabs(std::cos(turn)) + std::fabs(std::sin(turn)));
  PaintDie(r, kFaces[i % 8], turn, std::max(fit * 1.25f, 0.78f) * (0.92f + 0.05f * (i % 3)), true);
  // Motion streaks.
  Frame f(r);
  for (int k = 0; k < 3; ++k) {
    // Three streaks start 2.1 radians, about 120 degrees, apart and turn with the die. Each spans
    // 8 * 0.07 = 0.56 radians, about 32 degrees, at 0.47 of the side, close to the picture's edge.
    const float a0 = turn + kPi * 0.6f + k * 2.1f;
    std::vector<P2> arc;
    for (int s = 0; s <= 8; ++s) {
      const float a = a0 + s * 0.07f;
      arc.push_back(f.At(0.47f * std::cos(a), 0.47f * std::sin(a)));
    }
    r.Fill([&](P2 p) { return SdPolyline(p, arc) - 0.012f * f.s; }, Color{1, 1, 1, 0.55f});
  }
}

// ---- board ----
struct BoardFrame {
  // Converts between board units (origin in the middle, y up) and pixels (origin top left, y
  // down). At 570 x 570 ppu is 100: board (0, 0) is pixel (285, 285) and (-2.85, 2.85) is (0, 0).
  // Positions use width and height separately, but PaintBoard scales sizes by ppu, so by the width
  // alone.
  Raster& r;
  float ppu;
  explicit BoardFrame(Raster& rr) : r(rr), ppu(rr.W() / (2 * kBoardHalf)) {}
  P2 ToPx(float x, float y) const { return {(x + kBoardHalf) * ppu, (kBoardHalf - y) * r.H() / (2 * kBoardHalf)}; }
  P2 ToUnits(P2 p) const { return {p.x / ppu - kBoardHalf, kBoardHalf - p.y * (2 * kBoardHalf) / r.H()}; }
};

// The arm a square lies on: 0 left, 1 bottom, 2 right, 3 top (the seat whose start and home lane
// lie there).
int ArmOf(tav::Vector2 c) {
  // The larger coordinate decides: (-2, 0.5) lies on arm 0. Points exactly on a diagonal count as
  // left or right, because the comparison includes equality.
  if (std::fabs(c.x) >= std::fabs(c.y)) return c.x < 0 ? 0 : 2;
  return c.y < 0 ? 1 : 3;
}

// Positive outside the wedge of an arm (where its tiles may reach), in board units.
float OutsideWedge(int arm, tav::Vector2 p) {
  // The wedges are bounded by the board's two diagonals. For arm 0, (-1, 0.5) gives -0.5 and is
  // inside, while (-0.5, 0.8) gives 0.3 and is outside. The value grows by the square root of 2
  // per unit of true distance, which is why PaintBoard multiplies it by 0.7071.
  switch (arm) {
    case 0: return std::fabs(p.y) - (-p.x);
    case 1: return std::fabs(p.x) - (-p.y);
    case 2: return std::fabs(p.y) - p.x;
    default: return std::fabs(p.x) - p.y;
  }
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. The default turn of
// -90 degrees points the first tip up, since y grows downwards. The fill is limited to the star's
// box plus 2 pixels, so that the edge is not cut off.
void Star(Raster& r, P2 c, float outer, float inner, Color col, float turn = -kPi / 2) {
  std::vector<P2> v;
  for (int i = 0; i < 10; ++i) {
    const float a = turn + i * kPi / 5;
    const float rad = i % 2 == 0 ? outer : inner;
    v.push_back({c.x + rad * std::cos(a), c.y + rad * std::sin(a)});
  }
  r.FillBox([&](P2 p) { return SdPolygon(p, v); }, col, c.x - outer - 2, c.y - outer - 2, c.x + outer + 2,
            c.y + outer + 2);
}

void PaintBoard(Raster& r) {
  BoardFrame b(r);
  const float u = b.ppu;
  // In board units, the cross has arms of half width kArm that end kEnd from the middle. They
  // match the squares below: three squares of 0.54 side by side make 1.62, twice kArm, and seven
  // of 0.27 in a row cover the 1.89 between kArm and kEnd. Change them together with the square
  // sizes.
  const float kArm = 0.81f, kEnd = 2.7f;
  const P2 mid = b.ToPx(0, 0);
  // Table top and frame.
  r.Fill([&](P2 p) { return SdRoundBox(p, mid, {kBoardHalf * u - 1, kBoardHalf * u - 1}, 0.18f * u); },
         [&](P2 p) {
           const float t = p.y / r.H();
           return Mix(Rgb(0x8A5A35), Rgb(0x6E4528), t);
         });
  r.Fill([&](P2 p) { return SdRoundBox(p, mid, {(kEnd + 0.06f) * u, (kEnd + 0.06f) * u}, 0.14f * u); },
         Rgb(0xF6EEDC));
  // Nests in the corners, seat k's colour at seat k's corner.
  const tav::Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int k = 0; k < 4; ++k) {
    const Color c = SideColour(k);
    // Centres the nest in the corner field between the arms, at 1.755 units on both axes. Its half
    // size is 0.945 less a margin of 0.05. With y up, corner 0 is at the bottom left.
    const float cxu = corners[k].x * (kArm + kEnd) / 2, cyu = corners[k].y * (kArm + kEnd) / 2;
    const P2 c0 = b.ToPx(cxu, cyu);
    const float half = (kEnd - kArm) / 2 * u - 0.05f * u;
    r.Fill([&](P2 p) { return SdRoundBox(p, c0, {half, half}, 0.16f * u); },
           [&](P2 p) { return Mix(Lighter(c, 0.1f), Darker(c, 0.12f), std::clamp((p.y - c0.y) / (2 * half) + 0.5f, 0.f, 1.f)); });
    r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, c0, {half - 0.09f * u, half - 0.09f * u}, 0.1f * u)) - 0.015f * u; },
           Color{1, 1, 1, 0.6f});
    r.Fill([&](P2 p) { return SdCircle(p, c0, 0.72f * u); }, Lighter(c, 0.72f));
    r.Fill([&](P2 p) { return std::fabs(SdCircle(p, c0, 0.72f * u)) - 0.02f * u; }, Darker(c, 0.15f));
    // The small discs take their places from the position table, so changing the table moves them
    // too. The table is in board units, hence the conversion.
    for (const tav::Vector2& spot : GlobalPositions::playerNestPosition[static_cast<size_t>(k)]) {
      const P2 s = b.ToPx(spot.x, spot.y);
      r.Fill([&](P2 p) { return SdCircle(p, s, 0.22f * u); }, Lighter(c, 0.35f));
      r.Fill([&](P2 p) { return std::fabs(SdCircle(p, s, 0.22f * u)) - 0.018f * u; }, Darker(c, 0.25f));
    }
  }
  // The cross: a dark bed that shows between the tiles as grid lines.
  const Color bed = Rgb(0x4A4F5E);
  // The union of an upright and a lying bar. It must come after the nests and before triangles and
  // squares, because the grid lines are simply the parts of this bed that the later shapes leave
  // bare.
  r.Fill([&](P2 p) {
    return std::min(SdRoundBox(p, mid, {kArm * u, kEnd * u}, 0.02f * u), SdRoundBox(p, mid, {kEnd * u, kArm * u}, 0.02f * u));
  }, bed);
  // Centre: four triangles towards the home lanes.
  for (int arm = 0; arm < 4; ++arm) {
    // For arm 0 the two outer corners lie at 135 and 225 degrees. With a radius of 0.80 times the
    // square root of 2 they land on (-0.8, 0.8) and (-0.8, -0.8), so the four triangles together
    // make a square of half size 0.8, just inside the arms' 0.81.
    const float ang = kPi + arm * kPi / 2;  // left, bottom, right, top (y up)
    std::vector<P2> tri;
    tri.push_back(b.ToPx(0, 0));
    for (float s : {-1.f, 1.f}) {
      const float a = ang + s * kPi / 4;
      tri.push_back(b.ToPx(0.80f * std::sqrt(2.f) * std::cos(a), 0.80f * std::sqrt(2.f) * std::sin(a)));
    }
    const Color c = SideColour(arm);
    // Adding to the distance shrinks the triangle, so a thin line of the bed shows between
    // neighbours.
    r.Fill([&](P2 p) { return SdPolygon(p, tri) + 0.006f * u; },
           [&](P2 p) { return Mix(Darker(c, 0.1f), Lighter(c, 0.2f), std::clamp(Len(p - mid) / (0.8f * u), 0.f, 1.f)); });
  }
  // Squares.
  const auto& pos = GlobalPositions::globalPositionsList;
  const float gap = 0.012f;
  // Indices 0..67 are the squares outside the home lanes, with the seats' start squares at 0, 17,
  // 34 and 51. From 68 on come four home lanes of 8 squares each, seat after seat.
  for (int g = 0; g < 100; ++g) {
    const tav::Vector2 c = pos[static_cast<size_t>(g)];
    const bool column = GlobalPositions::isRowOrColumn[static_cast<size_t>(g)] == 1;
    // Half sizes: a column square is 0.54 wide and 0.27 high, a row square the other way round.
    // Taking gap off each side leaves the bed visible between squares.
    const float hw = (column ? 0.27f : 0.135f) - gap, hh = (column ? 0.135f : 0.27f) - gap;
    const int arm = ArmOf(c);
    Color fill = Rgb(0xFFFDF7);
    bool start = false, safe = GlobalPositions::IsSafe(g);
    int seat = -1;
    // The lane test must come before the test for start squares: 68 and 85 are multiples of 17
    // too, but belong to the lanes of seats 0 and 2. Within a lane the first seven squares are
    // lightened, and the last one (75, 83, 91 or 99) has the full colour.
    if (g >= 68) {
      seat = (g - 68) / 8;
      fill = Lighter(SideColour(seat), g == 75 || g == 83 || g == 91 || g == 99 ? 0.0f : 0.35f);
    } else if (g % 17 == 0) {
      seat = g / 17;
      start = true;
      fill = SideColour(seat);
    } else if (safe) {
      fill = Rgb(0xDCDFE8);
    }
    const P2 cp = b.ToPx(c.x, c.y);
    // Cuts the square's box with its arm's wedge, so a square that would reach over a diagonal
    // ends there in a slanted edge. The added gap pulls that edge in, which keeps a grid line
    // between two arms as well.
    auto tile = [&](P2 p) {
      const float box = SdRoundBox(p, cp, {hw * u, hh * u}, 0.03f * u);
      const tav::Vector2 pu{b.ToUnits(p).x, b.ToUnits(p).y};
      return std::max(box, OutsideWedge(arm, pu) * u * 0.7071f + gap * u);
    };
    // The fill is limited to 0.3 units around the centre, just beyond the longest half size of
    // 0.27, so that 100 squares do not each scan the whole board. A larger square would be cut off
    // unless this grows with it.
    const float ext = 0.3f * u;
    r.Fill(tile, [&](P2 p) { return Mix(Lighter(fill, 0.12f), fill, std::clamp((p.y - cp.y) / (2 * ext) + 0.5f, 0.f, 1.f)); },
           1.f, cp.x - ext, cp.y - ext, cp.x + ext, cp.y + ext);
    // A start square gets the white star even if it also counts as safe. Other safe squares get
    // the grey ring with a smaller star.
    if (start) {
      Star(r, cp, 0.12f * u, 0.05f * u, kWhite);
    } else if (safe) {
      r.FillBox([&](P2 p) { return std::fabs(SdCircle(p, cp, 0.085f * u)) - 0.018f * u; }, Rgb(0x6B7184),
                cp.x - ext, cp.y - ext, cp.x + ext, cp.y + ext);
      Star(r, cp, 0.06f * u, 0.025f * u, Rgb(0x6B7184));
    }
  }
  // A small medallion in the very middle.
  r.Fill([&](P2 p) { return SdCircle(p, mid, 0.13f * u); }, Rgb(0xF6EEDC));
  Star(r, mid, 0.1f * u, 0.045f * u, kGold);
}

// ---- interface ----
void PaintPanel(Raster& r, Color top, Color bottom, Color border) {
  const float s = r.S();
  const P2 c{r.W() / 2.f, r.H() / 2.f};
  // The margin leaves room for the shadow. Margin and corner radius grow with the smaller side,
  // but the radius stops at 28 pixels: a side of 200 gives 6 and 18, a side of 1000 gives 30 and
  // 28. The border is 3 pixels wide at any size.
  const float pad = std::max(2.f, 0.03f * s);
  const P2 half{r.W() / 2.f - pad, r.H() / 2.f - pad};
  const float rad = std::min(0.09f * s, 28.f);
  Shadowed(r, [&](P2 p) { return SdRoundBox(p, c, half, rad); }, pad * 0.5f, pad, 0.4f);
  r.Fill([&](P2 p) { return SdRoundBox(p, c, half, rad); }, border);
  r.Fill([&](P2 p) { return SdRoundBox(p, c, {half.x - 3, half.y - 3}, rad - 2); },
         [&](P2 p) { return Mix(top, bottom, p.y / r.H()); });
}

void PaintButton(Raster& r, Color base, bool round) {
  const float s = r.S();
  const P2 c{r.W() / 2.f, r.H() / 2.f};
  const float pad = std::max(1.5f, 0.05f * s);
  // A round button takes both half sizes from the smaller side and uses that as the radius too, so
  // it stays a circle in an oblong picture. Otherwise the button fills the picture: 200 x 60 gives
  // a margin of 3, half sizes 97 and 27 and a radius of 25.2.
  const P2 half{round ? s / 2 - pad : r.W() / 2.f - pad, round ? s / 2 - pad : r.H() / 2.f - pad};
  const float rad = round ? half.x : std::min(half.y, 0.42f * s);
  auto body = [&](P2 p) { return SdRoundBox(p, c, half, rad); };
  Shadowed(r, body, pad * 0.6f, pad, 0.35f);
  r.Fill(body, Darker(base, 0.35f));
  // The lighter face is moved up by 0.06 of the side and made lower by 0.03 at top and bottom, so
  // 0.09 of the dark body shows below as a raised edge. At the top it passes the body by 0.03,
  // which the margin of at least 0.05 has room for.
  r.Fill([&](P2 p) { return SdRoundBox({p.x, p.y + 0.06f * s}, c, {half.x, half.y - 0.03f * s}, rad); },
         [&](P2 p) { return Mix(Lighter(base, 0.28f), base, std::clamp((p.y - c.y) / (2 * half.y) + 0.5f, 0.f, 1.f)); });
  r.Fill([&](P2 p) { return SdRoundBox(p, {c.x, c.y - half.y * 0.45f}, {half.x - rad * 0.5f - 2, half.y * 0.28f}, half.y * 0.28f); },
         Color{1, 1, 1, 0.18f}, 2.f);
}

// Icons: white glyphs in a unit frame (-0.5..0.5), for buttons to carry.
using Glyph = std::function<float(P2)>;  // distance in frame units

void PaintGlyph(Raster& r, const Glyph& g) {
  Frame f(r);
  // The point is divided by the side to reach the glyph's units, and the distance is multiplied by
  // it to come back to pixels. Without the second step the outline widths and softness, which are
  // in pixels, would not fit the distance.
  auto px = [&](P2 p) { return g({(p.x - f.cx) / f.s, (p.y - f.cy) / f.s}) * f.s; };
  r.Fill([&](P2 p) { return px(p) - 0.03f * f.s; }, Color{0, 0, 0, 0.25f}, 0.04f * f.s);
  r.Fill(px, kWhite);
}

float Line(P2 p, P2 a, P2 b, float w) { return SdSegment(p, a, b) - w; }

// One tooth is described, on the right, and the sample point is turned in steps of 45 degrees to
// test it eight times. The final max with the negated circle cuts the hole out of the middle.
float GearGlyph(P2 p) {
  float d = SdCircle(p, {0, 0}, 0.27f);
  for (int i = 0; i < 8; ++i) {
    const P2 q = Rot(p, -i * kPi / 4);
    d = std::min(d, SdRoundBox(q, {0.33f, 0}, {0.09f, 0.065f}, 0.02f));
  }
  return std::max(d, -SdCircle(p, {0, 0}, 0.12f));
}

// Two heads, a stem at the right edge of each (0.09 from the head's centre, its radius being 0.1)
// and a thicker slanted beam. The beam shares its ends with the stems' tops, so move them
// together.
float NoteGlyph(P2 p) {
  float d = SdCircle(p, {-0.16f, 0.22f}, 0.1f);
  d = std::min(d, SdCircle(p, {0.2f, 0.14f}, 0.1f));
  d = std::min(d, Line(p, {-0.07f, 0.22f}, {-0.07f, -0.3f}, 0.035f));
  d = std::min(d, Line(p, {0.29f, 0.14f}, {0.29f, -0.38f}, 0.035f));
  d = std::min(d, Line(p, {-0.07f, -0.3f}, {0.29f, -0.38f}, 0.06f));
  return d;
}

float PhoneGlyph(P2 p) {
  float d = std::fabs(SdRoundBox(p, {0, 0}, {0.15f, 0.28f}, 0.05f)) - 0.035f;
  d = std::min(d, SdCircle(p, {0, 0.2f}, 0.03f));
  // The same two bars on either side of the phone, the outer one shorter, drawn as waves of
  // shaking. They reach 0.37 + 0.03 = 0.40 from the middle.
  for (float s : {-1.f, 1.f}) {
    d = std::min(d, Line(p, {s * 0.27f, -0.15f}, {s * 0.27f, 0.15f}, 0.03f));
    d = std::min(d, Line(p, {s * 0.37f, -0.09f}, {s * 0.37f, 0.09f}, 0.03f));
  }
  return d;
}

float Slash(P2 p) { return Line(p, {-0.38f, -0.38f}, {0.38f, 0.38f}, 0.045f); }

float WithSlash(P2 p, float glyph) {
  // Cut a channel around the slash so it reads on top of the glyph.
  const float cut = std::max(glyph, -(Slash(p) - 0.05f));
  // The channel is 0.05 wider than the slash on both sides. The slash has to be joined after the
  // cut, or the cut would remove it as well.
  return std::min(cut, Slash(p));
}

// Gives an empty function for a name without a glyph. PaintPicture relies on that: it tests the
// result as a condition and goes on to the remaining names when it is empty. The lambdas capture
// nothing, so a returned glyph can be kept and called at any time.
Glyph GlyphFor(std::string_view name) {
  if (name == "icon_gear") return GearGlyph;
  if (name == "icon_back")
    return [](P2 p) {
      return std::min({Line(p, {-0.3f, 0}, {0.32f, 0}, 0.06f), Line(p, {-0.3f, 0}, {-0.06f, -0.24f}, 0.06f),
                       Line(p, {-0.3f, 0}, {-0.06f, 0.24f}, 0.06f)});
    };
  if (name == "icon_home")
    return [](P2 p) {
      const std::vector<P2> house = {{0, -0.36f}, {0.36f, -0.04f}, {0.26f, -0.04f}, {0.26f, 0.32f},
                                     {-0.26f, 0.32f}, {-0.26f, -0.04f}, {-0.36f, -0.04f}};
      // The door is cut out of the house. It runs from 0.07 down to 0.33, a little past the floor
      // at 0.32, so it is open at the bottom and no sliver of wall remains there.
      return std::max(SdPolygon(p, house), -SdRoundBox(p, {0, 0.2f}, {0.08f, 0.13f}, 0.02f));
    };
  if (name == "icon_close")
    return [](P2 p) {
      return std::min(Line(p, {-0.25f, -0.25f}, {0.25f, 0.25f}, 0.065f), Line(p, {-0.25f, 0.25f}, {0.25f, -0.25f}, 0.065f));
    };
  if (name == "icon_rules")
    return [](P2 p) {
      std::vector<P2> hook;
      for (int i = 0; i <= 16; ++i) {
        // The hook of the question mark, with y down: it starts at 189 degrees, on the left,
        // passes over the top at 270 and ends at 423, at the lower right. The two points after the
        // loop lead it back to the middle and down towards the dot.
        const float a = kPi * (1.05f + 1.3f * i / 16.f);
        hook.push_back({0.16f * std::cos(a), -0.16f + 0.16f * std::sin(a)});
      }
      hook.push_back({0.0f, 0.06f});
      hook.push_back({0.0f, 0.13f});
      return std::min(SdPolyline(p, hook) - 0.06f, SdCircle(p, {0, 0.3f}, 0.07f));
    };
  if (name == "icon_share")
    return [](P2 p) {
      const P2 a{0.22f, -0.25f}, b{-0.22f, 0}, c{0.22f, 0.25f};
      return std::min({SdCircle(p, a, 0.1f), SdCircle(p, b, 0.1f), SdCircle(p, c, 0.1f), Line(p, a, b, 0.035f),
                       Line(p, b, c, 0.035f)});
    };
  if (name == "icon_star")
    return [](P2 p) {
      std::vector<P2> v;
      for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float rad = i % 2 == 0 ? 0.42f : 0.18f;
        // The star is lowered by 0.04 because its top tip reaches further than its two lower ones.
        // This way it spans -0.38 to 0.38 and looks centred.
        v.push_back({rad * std::cos(a), 0.04f + rad * std::sin(a)});
      }
      return SdPolygon(p, v) + 0.01f;
    };
  if (name == "icon_music_on") return NoteGlyph;
  if (name == "icon_music_off") return [](P2 p) { return WithSlash(p, NoteGlyph(p)); };
  if (name == "icon_vibration_on") return PhoneGlyph;
  if (name == "icon_vibration_off") return [](P2 p) { return WithSlash(p, PhoneGlyph(p)); };
  if (name == "icon_stats")
    return [](P2 p) {
      // Three bars of a chart on their baseline.
      float d = Line(p, {-0.36f, 0.32f}, {0.36f, 0.32f}, 0.035f);
      // With y down, a smaller top means a taller bar. Each box runs from its top to 0.25: the
      // first, with top 0.02, is centred at 0.135 with a half height of 0.115. The bars end just
      // short of the baseline stroke, whose upper edge is at 0.285.
      const float xs[3] = {-0.21f, 0.f, 0.21f}, tops[3] = {0.02f, -0.34f, -0.14f};
      for (int i = 0; i < 3; ++i)
        d = std::min(d, SdRoundBox(p, {xs[i], (tops[i] + 0.25f) / 2}, {0.075f, (0.25f - tops[i]) / 2}, 0.02f));
      return d;
    };
  if (name == "icon_fast_on")
    return [](P2 p) {
      const std::vector<P2> a = {{-0.36f, -0.26f}, {0.02f, 0}, {-0.36f, 0.26f}};
      const std::vector<P2> b = {{0.0f, -0.26f}, {0.38f, 0}, {0.0f, 0.26f}};
      return std::min(SdPolygon(p, a), SdPolygon(p, b)) - 0.02f;
    };
  if (name == "icon_fast_off")
    return [](P2 p) { return SdPolygon(p, {{-0.18f, -0.28f}, {0.24f, 0}, {-0.18f, 0.28f}}) - 0.02f; };
  if (name == "icon_online")
    return [](P2 p) {
      float d = std::fabs(SdCircle(p, {0, 0}, 0.34f)) - 0.035f;
      // Stretching x by 2.2 before testing a circle draws an ellipse 0.34 / 2.2, about 0.155, in
      // half width: the globe's meridian. Dividing the distance by 2.2 gives the right stroke
      // width at its sides but a thicker one towards the poles.
      d = std::min(d, std::fabs(SdCircle({p.x * 2.2f, p.y}, {0, 0}, 0.34f) / 2.2f) - 0.03f);
      d = std::min(d, Line(p, {-0.34f, 0}, {0.34f, 0}, 0.03f));
      d = std::min(d, Line(p, {0, -0.34f}, {0, 0.34f}, 0.03f));
      d = std::min(d, Line(p, {-0.28f, -0.18f}, {0.28f, -0.18f}, 0.025f));
      d = std::min(d, Line(p, {-0.28f, 0.18f}, {0.28f, 0.18f}, 0.025f));
      // Trims everything to the outer edge of the rim, 0.34 + 0.035. It has to come last, because
      // the meridian's thick ends would otherwise stick out at the top and bottom.
      return std::max(d, SdCircle(p, {0, 0}, 0.375f));
    };
  return {};
}

void PaintCrown(Raster& r) {
  Frame f(r);
  const std::vector<P2> crown = {f.At(-0.4f, 0.28f), f.At(-0.42f, -0.2f), f.At(-0.2f, 0.02f), f.At(0, -0.32f),
                                 f.At(0.2f, 0.02f),  f.At(0.42f, -0.2f),  f.At(0.4f, 0.28f)};
  Shadowed(r, [&](P2 p) { return SdPolygon(p, crown); }, 0.03f * f.s, 0.04f * f.s, 0.4f);
  r.Fill([&](P2 p) { return SdPolygon(p, crown); }, Rgb(0xB07A10));
  r.Fill([&](P2 p) { return SdPolygon(p, crown) + 0.03f * f.s; },
         [&](P2 p) { return Mix(Rgb(0xFFE58A), kGold, std::clamp((p.y - f.cy) / (0.6f * f.s) + 0.5f, 0.f, 1.f)); });
  // A ball on each of the three tips, 0.02 above the corner it caps. The middle tip is higher and
  // needs its own height; comparing with 0 is exact here because x comes straight from the list.
  for (float x : {-0.42f, 0.f, 0.42f})
    r.Fill([&](P2 p) { return SdCircle(p, f.At(x, x == 0 ? -0.34f : -0.22f), 0.06f * f.s); }, Rgb(0xFFE58A));
  r.Fill([&](P2 p) { return SdCircle(p, f.At(0, 0.14f), 0.07f * f.s); }, Rgb(0xE53935));
}

void PaintArrow(Raster& r) {
  // Points to the right (+x); a builder turns the node to aim it. A white rim round a dark edge
  // keeps the gold body clear on the dark screen and on the light board alike.
  const float w = static_cast<float>(r.W()), h = static_cast<float>(r.H());
  const float m = 0.12f * std::min(w, h);
  const std::vector<P2> v = {{m, h * 0.36f},       {w * 0.5f, h * 0.36f}, {w * 0.5f, m},
                             {w - m, h * 0.5f},    {w * 0.5f, h - m},     {w * 0.5f, h * 0.64f},
                             {m, h * 0.64f}};
  auto shape = [&](P2 p) { return SdPolygon(p, v); };
  Shadowed(r, [&](P2 p) { return shape(p) - m * 0.7f; }, m * 0.3f, m * 0.5f, 0.45f);
  r.Fill([&](P2 p) { return shape(p) - m * 0.7f; }, kWhite);
  r.Fill([&](P2 p) { return shape(p) - m * 0.25f; }, Rgb(0x5A3A00));
  r.Fill([&](P2 p) { return shape(p) + m * 0.15f; },
         [&](P2 p) { return Mix(Rgb(0xFFF3B0), Rgb(0xFFB300), std::clamp(p.y / h, 0.f, 1.f)); });
}

void PaintSwatch(Raster& r, Color c) {
  Frame f(r);
  const P2 ctr = f.At(0, 0);
  Shadowed(r, [&](P2 p) { return SdCircle(p, ctr, 0.42f * f.s); }, 0.03f * f.s, 0.05f * f.s, 0.4f);
  r.Fill([&](P2 p) { return SdCircle(p, ctr, 0.42f * f.s); }, kWhite);
  // The colour's radius of 0.35 inside the white disc of 0.42 leaves a white ring, which keeps the
  // swatch clear of a background of similar colour.
  r.Fill([&](P2 p) { return SdCircle(p, ctr, 0.35f * f.s); },
         [&](P2 p) { return Mix(Lighter(c, 0.25f), Darker(c, 0.15f), std::clamp((p.y - ctr.y) / (0.7f * f.s) + 0.5f, 0.f, 1.f)); });
}

void PaintSelectMark(Raster& r) {
  Frame f(r);
  const P2 ctr = f.At(0, 0);
  r.Fill([&](P2 p) { return SdCircle(p, ctr, 0.44f * f.s); }, kWhite);
  r.Fill([&](P2 p) { return SdCircle(p, ctr, 0.38f * f.s); }, Rgb(0x2E9E4F));
  const std::vector<P2> tick = {f.At(-0.2f, 0.0f), f.At(-0.05f, 0.16f), f.At(0.22f, -0.16f)};
  r.Fill([&](P2 p) { return SdPolyline(p, tick) - 0.06f * f.s; }, kWhite);
}

void PaintFrameRing(Raster& r, Color c, float thickness) {
  const P2 ctr{r.W() / 2.f, r.H() / 2.f};
  // The thickness is a fraction of the smaller side, at least 2 pixels. The stroke's middle line
  // lies t inside the picture's edge and the firm ring is t wide, which leaves room on the outside
  // for the soft, wider glow painted first.
  const float t = std::max(2.f, thickness * r.S());
  const P2 half{r.W() / 2.f - t, r.H() / 2.f - t};
  const float rad = std::min(0.18f * r.S(), 24.f);
  r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, ctr, half, rad)) - t * 0.9f; }, WithAlpha(c, 0.35f), t);
  r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, ctr, half, rad)) - t * 0.5f; }, c);
}

void PaintLogo(Raster& r) {
  Frame f(r);
  // A die among four tokens in the four colours.
  for (int k = 0; k < 4; ++k) {
    // Negating the sine turns the usual angles into y-down pixels: colour 0 sits at the upper
    // left, then 1 lower left, 2 lower right and 3 upper right. The die comes after the tokens
    // because it overlaps their inner edges.
    const float a = kPi * 0.75f + k * kPi / 2;
    const P2 c = f.At(0.3f * std::cos(a), -0.3f * std::sin(a));
    const float rad = 0.15f * f.s;
    const Color col = SideColour(k);
    Shadowed(r, [&](P2 p) { return SdCircle(p, c, rad); }, 0.02f * f.s, 0.03f * f.s, 0.4f);
    r.Fill([&](P2 p) { return SdCircle(p, c, rad); }, Darker(col, 0.35f));
    r.Fill([&](P2 p) { return SdCircle(p, c, rad * 0.86f); }, col);
    r.Fill([&](P2 p) { return SdCircle(p, c, rad * 0.5f); }, Lighter(col, 0.3f));
  }
  const P2 ctr = f.At(0, 0);
  const float half = 0.17f * f.s, turn = 0.25f;
  auto body = [&](P2 p) {
    const P2 q = Rot(p - ctr, -turn);
    return SdRoundBox(q, {0, 0}, {half, half}, half * 0.28f);
  };
  Shadowed(r, body, 0.03f * f.s, 0.04f * f.s, 0.45f);
  r.Fill(body, kWhite);
  Pips(r, ctr, half, turn, 5, Rgb(0x1E2233));
}

void PaintMenuBackground(Raster& r) {
  const float w = static_cast<float>(r.W()), h = static_cast<float>(r.H());
  // A distance of -1e6 is deep inside the shape at any point, so this colours the whole picture.
  r.Fill([](P2) { return -1e6f; }, [&](P2 p) {
    const float t = p.y / h;
    Color c = Mix(Rgb(0x1B2A5C), Rgb(0x0E5560), t);
    return c;
  });
  // Faint diamonds, like tiles seen from afar.
  const float step = std::max(24.f, w / 8.f);
  r.Fill(
      [&](P2 p) {
        const float su = p.x + p.y, sv = p.x - p.y;
        // Along the two diagonals, u and v repeat from -step/2 to step/2, and a thin line is drawn
        // where either is near 0. It uses floor and not fmod because sv is negative wherever y
        // exceeds x, and the pattern would break there. At a width of 1200 step is 150, so the
        // lines are about 106 pixels apart.
        const float u = su - step * std::floor(su / step) - step / 2;
        const float v = sv - step * std::floor(sv / step) - step / 2;
        return std::min(std::fabs(u), std::fabs(v)) - 0.3f;
      },
      Color{1, 1, 1, 0.045f});
  r.Fill([&](P2 p) { return SdCircle(p, {w * 0.5f, h * 0.28f}, w * 0.55f); }, Color{1, 1, 1, 0.06f}, w * 0.3f);
}

// ---- How to Play: small scenes of the board, in its own colours ----
const Color kTile = Rgb(0xFFFDF7), kSafeTile = Rgb(0xDCDFE8), kSafeMark = Rgb(0x6B7184), kBed = Rgb(0x4A4F5E);

// A square of the board: half sizes in pixels, on a dark bed that shows round it as grid lines.
void DrawTile(Raster& r, P2 c, P2 half, Color fill) {
  const float rad = 0.12f * std::min(half.x, half.y);
  r.Fill([&](P2 p) { return SdRoundBox(p, c, {half.x + 1.5f, half.y + 1.5f}, rad + 1); }, kBed);
  r.Fill([&](P2 p) { return SdRoundBox(p, c, half, rad); },
         [&](P2 p) { return Mix(Lighter(fill, 0.12f), fill, std::clamp((p.y - c.y) / (2 * half.y) + 0.5f, 0.f, 1.f)); });
}

void SafeMark(Raster& r, P2 c, float size) {
  // The proportions follow the mark PaintBoard puts on safe squares (ring 0.085, stroke 0.018,
  // star 0.06 and 0.025), so change both together if the pupil is to recognise the board's mark.
  r.Fill([&](P2 p) { return std::fabs(SdCircle(p, c, size)) - 0.2f * size; }, kSafeMark);
  Star(r, c, 0.7f * size, 0.3f * size, kSafeMark);
}

// An arrow along a polyline, its head at the last point.
void DrawArrow(Raster& r, const std::vector<P2>& line, float width, Color col) {
  // Needs at least two points, since the last two give the head its direction. The lower limit on
  // len avoids dividing by zero if they coincide.
  const P2 tip = line.back(), from = line[line.size() - 2];
  const P2 d = tip - from;
  const float len = std::max(Len(d), 1e-3f);
  const P2 u{d.x / len, d.y / len}, n{-u.y, u.x};
  const float head = width * 3.2f;
  std::vector<P2> body(line.begin(), line.end());
  // The shaft stops short of the tip so that its round end hides inside the head. With a width of
  // 10 the head is 32 long and the shaft ends 25.6 before the tip, where the head is about 15 to
  // either side and the shaft only 5.
  body.back() = tip - u * (head * 0.8f);
  const std::vector<P2> tri = {tip, tip - u * head + n * (head * 0.6f), tip - u * head - n * (head * 0.6f)};
  r.Fill([&](P2 p) { return std::min(SdPolyline(p, body) - width * 0.5f, SdPolygon(p, tri)) - 1.2f; }, Color{0, 0, 0, 0.35f});
  r.Fill([&](P2 p) { return std::min(SdPolyline(p, body) - width * 0.5f, SdPolygon(p, tri)); }, col);
}

// A wall: two tokens of one side on one square, framed, and a token of another side held back.
void PaintRulesWall(Raster& r) {
  Frame f(r);
  const P2 half{0.15f * f.s, 0.21f * f.s};
  for (int i = -1; i <= 1; ++i) DrawTile(r, f.At(i * 0.32f, 0.05f), half, kTile);
  const P2 mid = f.At(0, 0.05f);
  // The frame uses the colours and the stroke factors 0.75 and 0.45 of the "wall_highlight"
  // picture, so that the player meets the same mark in the rules and in the match. Keep the two
  // alike.
  const float t = 0.035f * f.s;
  r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, mid, {half.x + t, half.y + t}, t)) - t * 0.75f; }, Color{0.25f, 0.1f, 0, 0.85f});
  r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, mid, {half.x + t, half.y + t}, t)) - t * 0.45f; }, Rgb(0xFF8F00));
  DrawToken(r, f.At(0, -0.06f), 0.11f * f.s, SideColour(0));
  DrawToken(r, f.At(0, 0.16f), 0.11f * f.s, SideColour(0));
  DrawToken(r, f.At(-0.32f, 0.05f), 0.12f * f.s, SideColour(1));
  // The way on is barred.
  const P2 bar = f.At(-0.16f, -0.3f);
  r.Fill([&](P2 p) { return SdCircle(p, bar, 0.1f * f.s); }, Rgb(0xD8432F));
  r.Fill([&](P2 p) { return SdRoundBox(p, bar, {0.065f * f.s, 0.018f * f.s}, 0.01f * f.s); }, kWhite);
}

// A safe square: the star mark, a token standing on it unharmed beside an opponent.
void PaintRulesSafe(Raster& r) {
  Frame f(r);
  DrawTile(r, f.At(0, 0), {0.36f * f.s, 0.27f * f.s}, kSafeTile);
  SafeMark(r, f.At(-0.17f, 0), 0.1f * f.s);
  DrawToken(r, f.At(0.15f, -0.02f), 0.14f * f.s, SideColour(3));
  // A shield over the token.
  const std::vector<P2> shield = {f.At(0.28f, -0.36f), f.At(0.42f, -0.31f), f.At(0.41f, -0.16f), f.At(0.33f, -0.07f),
                                  f.At(0.25f, -0.16f), f.At(0.24f, -0.31f)};
  r.Fill([&](P2 p) { return SdPolygon(p, shield) - 0.012f * f.s; }, Rgb(0x1E2233));
  r.Fill([&](P2 p) { return SdPolygon(p, shield); }, Rgb(0x2E9E4F));
  DrawToken(r, f.At(0.0f, 0.36f), 0.1f * f.s, SideColour(2));
}

// A capture: a token lands on a lone opponent, which flies back to its nest.
void PaintRulesCapture(Raster& r) {
  Frame f(r);
  const P2 half{0.17f * f.s, 0.15f * f.s};
  DrawTile(r, f.At(-0.22f, 0.22f), half, kTile);
  DrawTile(r, f.At(0.16f, 0.22f), half, kTile);
  // The nest it goes back to, in its colour.
  const P2 nest = f.At(0.3f, -0.3f);
  r.Fill([&](P2 p) { return SdCircle(p, nest, 0.15f * f.s); }, Lighter(SideColour(1), 0.55f));
  r.Fill([&](P2 p) { return std::fabs(SdCircle(p, nest, 0.15f * f.s)) - 0.015f * f.s; }, Darker(SideColour(1), 0.1f));
  DrawArrow(r, {f.At(0.1f, 0.08f), f.At(0.1f, -0.14f), f.At(0.2f, -0.26f)}, 0.045f * f.s, Rgb(0x1E6FE0));
  DrawToken(r, f.At(-0.05f, -0.05f), 0.1f * f.s, SideColour(1));
  // The order of drawing matters: this arrow crosses over the captured token, and the capturing
  // token comes last and covers the arrow's tip, so that it seems to have just landed.
  DrawArrow(r, {f.At(-0.3f, 0.1f), f.At(-0.22f, -0.04f), f.At(-0.1f, -0.08f), f.At(0.04f, 0.02f), f.At(0.1f, 0.12f)},
            0.04f * f.s, kGold);
  DrawToken(r, f.At(0.16f, 0.22f), 0.13f * f.s, SideColour(0));
}

// The home lane: squares of the side's colour running to the goal in the middle of the board.
void PaintRulesLane(Raster& r) {
  Frame f(r);
  const Color c = SideColour(2);
  // The goal: the side's triangle of the centre.
  const std::vector<P2> goal = {f.At(-0.36f, -0.28f), f.At(0.36f, -0.28f), f.At(0, -0.46f)};
  r.Fill([&](P2 p) { return SdPolygon(p, goal) - 0.02f * f.s; }, kBed);
  r.Fill([&](P2 p) { return SdPolygon(p, goal); }, [&](P2 p) { return Mix(Darker(c, 0.1f), Lighter(c, 0.2f), std::clamp((p.y - f.cy) / f.s + 0.5f, 0.f, 1.f)); });
  Star(r, f.At(0, -0.35f), 0.06f * f.s, 0.027f * f.s, kWhite);
  // The squares are 0.17 apart and 0.15 high, the last one centred at 0.35, which is where the
  // token stands. The arrow beside them runs up towards the goal.
  for (int i = 0; i < 4; ++i) DrawTile(r, f.At(0, -0.16f + i * 0.17f), {0.13f * f.s, 0.075f * f.s}, Lighter(c, 0.35f));
  DrawToken(r, f.At(0, 0.35f), 0.11f * f.s, c);
  DrawArrow(r, {f.At(0.27f, 0.36f), f.At(0.27f, -0.22f)}, 0.045f * f.s, Rgb(0x1E2233));
}

void PaintMissing(Raster& r) {
  r.Fill([](P2) { return -1e6f; }, [](P2 p) {
    // The checks are 8 pixels wide whatever the picture's size: pixel (9, 3) is in column 1, row
    // 0, so the sum is odd and it is magenta.
    const bool odd = (static_cast<int>(p.x / 8) + static_cast<int>(p.y / 8)) % 2 != 0;
    return odd ? Color{1, 0, 1, 1} : Color{0.2f, 0, 0.2f, 1};
  });
}

}  // namespace

Color SideColour(int colour) {
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again: -1 gives 3 (green), and 4 gives 0 (red).
  switch (((colour % 4) + 4) % 4) {
    case 0: return Rgb(0xE53935);  // red
    case 1: return Rgb(0x1E6FE0);  // blue
    case 2: return Rgb(0xFBC02D);  // yellow
    default: return Rgb(0x2E9E4F);  // green
  }
}

// A name accepted here also needs its own branch in PaintPicture, or it is painted as the magenta
// check.
bool IsKnownPicture(std::string_view name) {
  if (name == "spark" || name == "input_field" || name == "focus_frame") return true;
  for (auto n : kPictureNames)
    if (n == name) return true;
  return false;
}

namespace {
// Bilinear resampling, for soft pictures painted at a lower resolution: each source row is
// stretched once, then each output row is a blend of two stretched rows.
Image Resample(const Image& src, int w, int h) {
  Image out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint16_t> wide(static_cast<size_t>(src.height) * rowBytes);  // stretched rows, 8.8 fixed point
  const size_t stride = static_cast<size_t>(src.width) * 4;
  for (int x = 0; x < w; ++x) {
    // Maps pixel centre to pixel centre. Stretching 100 to 300, x = 2 falls on 0.33, so it takes
    // 171/256 of the first pixel and 85/256 of the second. x = 0 would fall on -0.33 and is
    // clamped to the edge pixel.
    const float fx = std::clamp((x + 0.5f) * src.width / w - 0.5f, 0.f, src.width - 1.f);
    const size_t a = static_cast<size_t>(fx) * 4, b = static_cast<size_t>(std::min(static_cast<int>(fx) + 1, src.width - 1)) * 4;
    const int tx = static_cast<int>((fx - static_cast<int>(fx)) * 256);
    for (int y = 0; y < src.height; ++y) {
      const uint8_t* row = &src.rgba[static_cast<size_t>(y) * stride];
      uint16_t* o = &wide[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 4];
      // The two weights add up to 256, so the largest value is 255 * 256 = 65280, which still fits
      // 16 bits.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint16_t>(row[a + k] * (256 - tx) + row[b + k] * tx);
    }
  }
  for (int y = 0; y < h; ++y) {
    const float fy = std::clamp((y + 0.5f) * src.height / h - 0.5f, 0.f, src.height - 1.f);
    const uint16_t* r0 = &wide[static_cast<size_t>(fy) * rowBytes];
    const uint16_t* r1 = &wide[static_cast<size_t>(std::min(static_cast<int>(fy) + 1, src.height - 1)) * rowBytes];
    const uint32_t ty = static_cast<uint32_t>((fy - static_cast<int>(fy)) * 256);
    uint8_t* o = &out.rgba[static_cast<size_t>(y) * rowBytes];
    // The weights again add up to 256, and 32768 rounds to the nearest value. Full white gives
    // 65280 * 256 + 32768, which fits 32 bits and shifts back to exactly 255. Colour and alpha are
    // blended separately, which suits an opaque picture such as the menu background; with varying
    // alpha, the colour of transparent pixels would mix in.
    for (size_t i = 0; i < rowBytes; ++i) o[i] = static_cast<uint8_t>((r0[i] * (256 - ty) + r1[i] * ty + 32768) >> 16);
  }
  return out;
}
}  // namespace

float PictureResolution(std::string_view name) { return name == "menu_background" ? 1.f / 3 : 1.f; }

Image PaintPicture(std::string_view name, int width, int height, bool smoothUp) {
  // At least one pixel each way, so the sizes can be divided by, and at most 4096, so the product
  // below fits an int.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  // The background has nothing sharp in it: painted at a third of the size and smoothed up.
  const float soft = PictureResolution(name);
  // A soft picture of 1920 x 1080 is painted at 640 x 360 and stretched. At 14400 pixels or fewer
  // it is painted directly. The inner call passes false for smoothUp, which ends the recursion
  // after one step.
  if (smoothUp && soft < 1 && width * height > 120 * 120)
    return Resample(PaintPicture(name, std::max(1, static_cast<int>(width * soft)),
                                 std::max(1, static_cast<int>(height * soft)), false),
                    width, height);
  Raster r(width, height);
  // Accepts exactly one digit after the prefix: "token_2" gives 2, while "token_ring" and
  // "token_12" give -1. The branches then check their own ranges, 1..6 for dice faces and from 0
  // for the others, and a number outside them ends at PaintMissing.
  auto indexAfter = [&](std::string_view prefix) -> int {
    if (name.substr(0, prefix.size()) != prefix || name.size() != prefix.size() + 1) return -1;
    const char c = name.back();
    return c >= '0' && c <= '9' ? c - '0' : -1;
  };
  int k;
  if (name == "board") {
    PaintBoard(r);
  } else if ((k = indexAfter("token_")) >= 0 && k < 4) {
    PaintToken(r, SideColour(k));
  } else if (name == "token_ring") {
    PaintRing(r);
  } else if (name == "token_plus") {
    PaintPlus(r);
  } else if ((k = indexAfter("dice_face_")) >= 1 && k <= 6) {
    PaintDie(r, k, 0.f, 1.f, false);
  } else if ((k = indexAfter("dice_roll_")) >= 0 && k < 8) {
    PaintRollFrame(r, k);
  } else if ((k = indexAfter("dice_bg_")) >= 0 && k < 4) {
    const Color c = SideColour(k);
    PaintPanel(r, Lighter(c, 0.15f), Darker(c, 0.15f), Lighter(c, 0.6f));
  } else if (name == "wall_highlight") {
    // A bold orange frame with a dark edge: it shows on white and coloured squares alike, around
    // the two tokens that stand on it.
    const P2 c{r.W() / 2.f, r.H() / 2.f};
    // The frame's middle line lies t inside the edge. With a smaller side of 50 t is 6, the dark
    // stroke 9 pixels wide and the orange one on top 5.4, which leaves the dark showing on both
    // sides.
    const float t = std::max(2.f, 0.12f * r.S());
    const P2 half{r.W() / 2.f - t, r.H() / 2.f - t};
    r.Fill([&](P2 p) { return SdRoundBox(p, c, half, t); }, Color{1, 0.6f, 0.0f, 0.3f});
    r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, c, half, t)) - t * 0.75f; }, Color{0.25f, 0.1f, 0, 0.85f});
    r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, c, half, t)) - t * 0.45f; }, Rgb(0xFF8F00));
  } else if (name == "trail_mark") {
    // White, for the sprite's colour to tint: a soft fill inside a firmer rounded edge.
    const P2 c{r.W() / 2.f, r.H() / 2.f};
    const float t = std::max(1.5f, 0.1f * r.S());
    const P2 half{r.W() / 2.f - t, r.H() / 2.f - t};
    r.Fill([&](P2 p) { return SdRoundBox(p, c, half, 2 * t); }, Color{1, 1, 1, 0.45f});
    r.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, c, half, 2 * t)) - t * 0.5f; }, kWhite);
  } else if (name == "tile_row" || name == "tile_column" || name == "box") {
    const P2 c{r.W() / 2.f, r.H() / 2.f};
    const float t = std::max(1.f, 0.05f * r.S());
    const Color edge = name == "box" ? Rgb(0x9AA0B0) : Rgb(0x3E7BD6);
    r.Fill([&](P2 p) { return SdRoundBox(p, c, {r.W() / 2.f - 0.5f, r.H() / 2.f - 0.5f}, 2 * t); }, edge);
    r.Fill([&](P2 p) { return SdRoundBox(p, c, {r.W() / 2.f - t - 0.5f, r.H() / 2.f - t - 0.5f}, t); }, kWhite);
  } else if (name == "turn_arrow") {
    PaintArrow(r);
  } else if (name == "win_badge") {
    PaintCrown(r);
  } else if (name == "profile") {
    PaintPanel(r, Color{0.16f, 0.2f, 0.34f, 0.92f}, Color{0.1f, 0.12f, 0.22f, 0.92f}, Color{1, 1, 1, 0.55f});
  } else if (name == "panel") {
    PaintPanel(r, kCream, Rgb(0xF1E6CC), Rgb(0xC89B5A));
  } else if (name == "panel_dark") {
    PaintPanel(r, Rgb(0x24305E), kNavy, Rgb(0x7D8BC4));
  } else if (name == "shade") {
    r.Fill([](P2) { return -1e6f; }, Color{0, 0, 0.04f, 0.6f});
  } else if (name == "button") {
    PaintButton(r, Rgb(0x3F51B5), false);
  } else if (name == "button_green") {
    PaintButton(r, Rgb(0x2E9E4F), false);
  } else if (name == "button_red") {
    PaintButton(r, Rgb(0xD8432F), false);
  } else if (name == "button_round") {
    PaintButton(r, Rgb(0xF08A24), true);
  } else if (Glyph g = GlyphFor(name)) {
    PaintGlyph(r, g);
  } else if ((k = indexAfter("swatch_")) >= 0 && k < 4) {
    PaintSwatch(r, SideColour(k));
  } else if (name == "select_mark") {
    PaintSelectMark(r);
  } else if (name == "focus_frame") {
    // The keyboard focus: a white frame with a dark edge, unlike the gold marks of a chosen item.
    const P2 ctr{r.W() / 2.f, r.H() / 2.f};
    const float t = std::max(3.f, 0.08f * r.S());
    const float rad = std::min(0.2f * r.S(), 26.f);
    auto frame = [&](P2 p) { return std::fabs(SdRoundBox(p, ctr, {r.W() / 2.f - t, r.H() / 2.f - t}, rad)); };
    r.Fill([&](P2 p) { return frame(p) - t * 0.8f; }, Color{0.02f, 0.02f, 0.08f, 0.7f}, t * 0.6f);
    r.Fill([&](P2 p) { return frame(p) - t * 0.42f; }, Color{0.6f, 0.96f, 1.f, 1});
  } else if (name == "highlight_frame") {
    PaintFrameRing(r, kGold, 0.06f);
  } else if (name == "logo") {
    PaintLogo(r);
  } else if (name == "menu_background") {
    PaintMenuBackground(r);
  } else if (name == "place_circle") {
    Frame f(r);
    r.Fill([&](P2 p) { return SdCircle(p, f.At(0, 0), 0.46f * f.s); }, Rgb(0xB07A10));
    r.Fill([&](P2 p) { return SdCircle(p, f.At(0, 0), 0.40f * f.s); },
           [&](P2 p) { return Mix(Rgb(0xFFE58A), kGold, std::clamp(p.y / r.H(), 0.f, 1.f)); });
  } else if (name == "rules_wall") {
    PaintRulesWall(r);
  } else if (name == "rules_safe") {
    PaintRulesSafe(r);
  } else if (name == "rules_capture") {
    PaintRulesCapture(r);
  } else if (name == "rules_lane") {
    PaintRulesLane(r);
  } else if (name == "name_plate") {
    const P2 c{r.W() / 2.f, r.H() / 2.f};
    const P2 half{r.W() / 2.f - 2, r.H() / 2.f - 2};
    // A radius equal to the half height makes the ends half circles.
    r.Fill([&](P2 p) { return SdRoundBox(p, c, half, half.y); }, Rgb(0xC89B5A));
    r.Fill([&](P2 p) { return SdRoundBox(p, c, {half.x - 3, half.y - 3}, half.y - 3); },
           [&](P2 p) { return Mix(kWhite, kCream, p.y / r.H()); });
  } else if (name == "chart_bar") {
    const P2 c{r.W() / 2.f, r.H() / 2.f};
    // The radius never exceeds half of either side, so a very low bar stays a valid shape: one 4
    // pixels high gets a radius of 2.
    const float rad = std::min({r.W() / 2.f, r.H() / 2.f, 6.f});
    r.Fill([&](P2 p) { return SdRoundBox(p, c, {r.W() / 2.f, r.H() / 2.f}, rad); },
           [&](P2 p) { return Mix(Rgb(0x5C6BC0), Rgb(0x303F9F), std::clamp(p.x / r.W(), 0.f, 1.f)); });
  } else if (name == "chart_line") {
    // Dashes of a fixed length in pixels, whatever the width.
    const float h = r.H() / 2.f, dash = std::max(4.f, 3.f * static_cast<float>(r.H()));
    r.Fill([&](P2 p) {
      // The pattern repeats every 2 * dash pixels, and the first half is painted. At a height of 4
      // dash is 12, so pixels 0 to 12 are line and 12 to 24 are gap. The line takes the middle 60%
      // of the height.
      const float along = std::fmod(p.x, 2 * dash) - dash / 2;
      return std::max(std::fabs(p.y - h) - h * 0.6f, std::fabs(along) - dash / 2);
    }, Rgb(0xD8432F));
  } else if (name == "input_field") {
    const P2 c{r.W() / 2.f, r.H() / 2.f};
    const P2 half{r.W() / 2.f - 1, r.H() / 2.f - 1};
    const float rad = std::min(half.y, 10.f);
    r.Fill([&](P2 p) { return SdRoundBox(p, c, half, rad); }, Rgb(0x9AA0B0));
    r.Fill([&](P2 p) { return SdRoundBox(p, c, {half.x - 2, half.y - 2}, rad - 1); }, kWhite);
  } else if (name == "spark") {
    Frame f(r);
    // A wide, soft glow first and a small firm core over it, so the dot fades outwards but keeps a
    // bright middle.
    r.Fill([&](P2 p) { return SdCircle(p, f.At(0, 0), 0.2f * f.s); }, kWhite, 0.35f * f.s);
    r.Fill([&](P2 p) { return SdCircle(p, f.At(0, 0), 0.12f * f.s); }, kWhite);
  } else {
    PaintMissing(r);
  }
  return r.ToImage();
}

Image PaintAppIcon(int size) {
  size = std::clamp(size, 1, 4096);
  Raster r(size, size);
  const float s = static_cast<float>(size);
  // A rounded tile in the menu's colours, with a little room around it as desktop icons have; the
  // smallest sizes give every pixel to the picture.
  const bool small = size < 48;
  const P2 ctr{s / 2, s / 2};
  // At 256 pixels the half size is 117.8, which leaves about 10 pixels around the tile for the
  // shadow. At 32 the tile fills the picture, which is why the shadow is left out below 48.
  const float half = s * (small ? 0.5f : 0.46f), radius = s * 0.2f;
  auto tile = [&](P2 p) { return SdRoundBox(p, ctr, {half, half}, radius); };
  if (!small) Shadowed(r, tile, 0.012f * s, 0.03f * s, 0.35f);
  r.Fill(tile, [&](P2 p) { return Mix(Rgb(0x24397A), Rgb(0x0E5560), std::clamp(p.y / s, 0.f, 1.f)); });
  r.Fill([&](P2 p) { return std::fabs(tile(p)) - std::max(0.5f, 0.008f * s); }, Color{1, 1, 1, 0.25f});
  // The title picture, painted on its own at the inner size and laid onto the tile.
  const int inner = std::max(1, static_cast<int>(std::lround(s * (small ? 0.96f : 0.84f))));
  Raster logo(inner, inner);
  PaintLogo(logo);
  const Image art = logo.ToImage();
  const int offset = (size - inner) / 2;
  // The tile is wider than the title picture, so At is also asked for places outside it: at size
  // 256, pixel 12 asks for -8. Filling through tile keeps the picture within the rounded corners.
  r.Fill(tile, [&](P2 p) { return art.At(static_cast<int>(p.x) - offset, static_cast<int>(p.y) - offset); });
  return r.ToImage();
}

}  // namespace art
