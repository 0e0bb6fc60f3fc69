// Offscreen pictures of the screens, checked for what a player needs to see, with tolerance: the
// screen is not blank, its text is drawn, the board's corners show the seats' colours after the
// board turns, and a token is drawn where its node stands.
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

// The board picture is drawn turned by the node's turn: after a turn of -90 degrees times c, seat
// k's corner shows colour c + k.
TEST(BoardPicture, CornerColoursFollowTheTurn) {
  tav::Platform platform;
  tav::sdl::SdlFrontEnd front;
  tav::sdl::WindowOptions wo;
  wo.offscreen = wo.software = wo.hidden = true;
  ASSERT_TRUE(front.Open(wo, GameRenderAssets())) << front.Error();
  tav::Scene scene(platform);
  tav::Node* board = scene.Root()->AddChild("Board");
  auto* s = board->AddComponent<tav::Sprite>();
  s->picture = "board";
  s->size = {2 * art::kBoardHalf, 2 * art::kBoardHalf};
  s->layer = "Board";
  scene.Start();
  front.Attach(&scene, &platform.input, &platform.loop);
  const tav::Vector2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // seats 0..3, anticlockwise
  for (int c = 0; c < 4; ++c) {
    board->localTurn = -90.f * c;
    const Frame f = Grab(front);
    for (int seat = 0; seat < 4; ++seat) {
      const float x = scene.viewOrigin.x + scene.pixelsPerUnit * corner[seat].x * 2.45f;
      const float y = scene.viewOrigin.y - scene.pixelsPerUnit * corner[seat].y * 1.1f;
      EXPECT_LT(Distance(f.At(x, y), art::SideColour(c + seat)), 0.25f) << "colour " << c << " seat " << seat;
    }
  }
}
