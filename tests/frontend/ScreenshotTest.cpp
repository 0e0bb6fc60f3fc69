// Offscreen pictures of the screens, checked for what a player needs to see, with tolerance: the
// screen is not blank, its text is drawn, the board's corners show the seats' colours after the
// board turns, and a token is drawn where its node stands.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/art/Painter.h"
#include "app/desktop/DesktopApp.h"
#include "platform/Presentation.h"

namespace {

DesktopOptions OffscreenOptions() {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  return o;
}

struct Frame {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  tav::Color At(float x, float y) const {  // reference pixels
    const int ix = static_cast<int>(x * w / tav::Scene::kReferenceWidth);
    const int iy = static_cast<int>(y * h / tav::Scene::kReferenceHeight);
    const uint8_t* q = &px[(static_cast<size_t>(iy) * w + ix) * 4];
    return {q[0] / 255.f, q[1] / 255.f, q[2] / 255.f, 1};
  }
};

Frame Grab(tav::sdl::SdlFrontEnd& front) {
  Frame f;
  front.RenderOnly();
  front.RenderOnly();
  f.px = front.ReadPixels(f.w, f.h);
  return f;
}

float Distance(tav::Color a, tav::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Share of pixels taken by the most common colour (coarsely binned), and the number of bins used.
std::pair<double, int> ColourSpread(const Frame& f) {
  std::map<int, int> bins;
  for (size_t i = 0; i < f.px.size(); i += 4) ++bins[(f.px[i] >> 4) << 8 | (f.px[i + 1] >> 4) << 4 | (f.px[i + 2] >> 4)];
  int top = 0;
  for (auto& [k, n] : bins) top = std::max(top, n);
  return {static_cast<double>(top) / (f.px.size() / 4), static_cast<int>(bins.size())};
}

void ClearTexts(tav::Node* n) {
  if (auto* l = n->GetComponent<tav::TextLabel>()) l->text.clear();
  if (auto* in = n->GetComponent<tav::TextInput>()) in->text.clear();
  for (auto& c : n->Children()) ClearTexts(c.get());
}

}  // namespace

class ScreenShots : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenShots, ScreenIsDrawnWithItsText) {
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, GetParam()), "");
  const Frame full = Grab(app.Front());
  ASSERT_EQ(full.w, 480);
  ASSERT_EQ(full.h, 854);
  const auto [topShare, bins] = ColourSpread(full);
  EXPECT_LT(topShare, 0.6) << "one colour covers most of the screen";
  EXPECT_GT(bins, 40) << "too few colours for a drawn screen";

  ClearTexts(app.Scene().Root());
  ++app.Scene().changeCounter;
  const Frame bare = Grab(app.Front());
  size_t differing = 0;
  for (size_t i = 0; i < full.px.size(); i += 4)
    differing += (std::abs(full.px[i] - bare.px[i]) + std::abs(full.px[i + 1] - bare.px[i + 1]) +
                  std::abs(full.px[i + 2] - bare.px[i + 2])) > 60;
  EXPECT_GT(differing, full.px.size() / 4 / 200) << "no text to be seen";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShots, ::testing::Values("menu", "computer", "local", "settings", "rules"));

// A match in colour c: the board is turned so that seat k's corner shows colour c + k, and each
// side's first token is drawn on its nest spot in the side's colour.
class MatchColours : public ::testing::TestWithParam<int> {};

TEST_P(MatchColours, CornersAndTokensShowTheSeatsColours) {
  const int c = GetParam();
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_TRUE(OpenComputerMatch(app, 4, c));
  const Frame f = Grab(app.Front());
  const tav::Scene& scene = app.Scene();
  const tav::Vector2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // seats 0..3, anticlockwise
  const tav::Node* board = scene.Find("Game_Play/Board_Parent/Board");
  ASSERT_NE(board, nullptr);
  const tav::Affine toScreen = scene.ScreenTransform(board->Parent());
  for (int seat = 0; seat < 4; ++seat) {
    // A point of the nest's coloured frame, away from its light centre and its token spots.
    const tav::Vector2 p = toScreen.Apply(corner[seat].x * 2.45f, corner[seat].y * 1.1f);
    EXPECT_LT(Distance(f.At(p.x, p.y), art::SideColour(c + seat)), 0.25f) << "corner of seat " << seat;
    const tav::Node* token = scene.Find("Game_Play/Board_Parent/Player_" + std::to_string(seat + 1) + "_Tokens/Token_0");
    ASSERT_NE(token, nullptr);
    const tav::Vector2 t = scene.ScreenCentre(token);
    EXPECT_LT(Distance(f.At(t.x + 3, t.y + 3), art::SideColour(c + seat)), 0.3f) << "token of seat " << seat;
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, MatchColours, ::testing::Values(0, 1, 2, 3));

#endif  // TAV_HAVE_SDL
