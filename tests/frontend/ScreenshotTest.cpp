// Offscreen pictures of the screens, checked for what a player needs to see, with tolerance: the
// screen is not blank, its text is drawn, the board's corners show the seats' colours after the
// board turns, and a token is drawn where its node stands.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/art/Painter.h"
#include "app/desktop/DesktopApp.h"
#include "board/GlobalPositions.h"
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

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShots,
                         ::testing::Values("menu", "computer", "local", "settings", "rules", "hint", "stats",
                                           "stats-reset"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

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

INSTANTIATE_TEST_SUITE_P(Colours, MatchColours, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Colour" + std::to_string(info.param); });

// A match under way: the squares of each side's last moves are drawn marked, wherever no token
// stands over them.
TEST(MatchScreen, TheLastMovesShowOnTheirSquares) {
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, "match"), "");
  tav::Scene& scene = app.Scene();
  tav::Node* trail = scene.Find("Game_Play/Board_Parent/Move_Trail");
  ASSERT_NE(trail, nullptr);
  const Frame marked = Grab(app.Front());
  trail->SetActive(false);
  ++scene.changeCounter;
  const Frame bare = Grab(app.Front());
  const float tokenRadius = 0.3f * scene.pixelsPerUnit;
  int checked = 0;
  for (int side = 0; side < 4; ++side) {
    const tav::Node* holder = trail->FindChild("Side_" + std::to_string(side));
    for (int i = 0; holder && i < holder->ChildCount(); ++i) {
      const tav::Node* mark = holder->Child(i);
      if (mark->GetComponent<tav::Sprite>()->color.a <= 0) continue;
      const tav::Vector2 p = scene.ScreenCentre(mark);
      bool covered = false;
      for (int seat = 1; seat <= 4; ++seat)
        for (int t = 0; t < 4; ++t)
          if (const tav::Node* tok = scene.Find("Game_Play/Board_Parent/Player_" + std::to_string(seat) + "_Tokens/Token_" +
                                                std::to_string(t))) {
            const tav::Vector2 c = scene.ScreenCentre(tok);
            covered = covered || std::hypot(c.x - p.x, c.y - p.y) < tokenRadius;
          }
      if (covered) continue;
      EXPECT_GT(Distance(marked.At(p.x, p.y), bare.At(p.x, p.y)), 0.02f) << "side " << side << " mark " << i;
      ++checked;
    }
  }
  EXPECT_GE(checked, 4);
}

// The winner board opens over the finished match: every side's name stays readable on its plate
// beside the board's card.
TEST(WinnerScreen, EverySidesNameIsDrawnOnItsPlate) {
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, "winner"), "");
  const tav::Node* panel = app.Scene().Find("UI_Canvas/Winner_Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->ActiveInHierarchy());
  const Frame full = Grab(app.Front());

  std::vector<tav::Node*> names;
  for (int seat = 0; seat < 4; ++seat) {
    tav::Node* text = app.Scene().Find("Game_Play/Board_Parent/Player_" + std::to_string(seat + 1) + "/Profile/Text");
    ASSERT_NE(text, nullptr);
    if (!text->ActiveInHierarchy()) continue;
    ASSERT_FALSE(text->GetComponent<tav::TextLabel>()->text.empty()) << "seat " << seat;
    names.push_back(text);
  }
  ASSERT_EQ(names.size(), 2u) << "a match of two sides";
  for (tav::Node* n : names) n->GetComponent<tav::TextLabel>()->text.clear();
  ++app.Scene().changeCounter;
  const Frame bare = Grab(app.Front());

  for (tav::Node* n : names) {
    // The label's box in reference pixels; the name's glyphs are what differs once it is cleared.
    const tav::Vector2 size = n->GetComponent<tav::TextLabel>()->size;
    const tav::Affine t = app.Scene().ScreenTransform(n);
    const tav::Vector2 a = t.Apply(-size.x / 2, -size.y / 2), b = t.Apply(size.x / 2, size.y / 2);
    int glyphPixels = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x)
        glyphPixels += Distance(full.At(x + 0.5f, y + 0.5f), bare.At(x + 0.5f, y + 0.5f)) > 0.2f;
    EXPECT_GT(glyphPixels, 30) << "no name drawn on the plate of " << n->Parent()->Parent()->name;
  }
}

// At the end of a match played to its end, nothing of the match is drawn above the board's dimming
// layer: every token left in view shows dimmed.
TEST(WinnerScreen, TheMatchStaysUnderTheDimmingLayer) {
  int checked = 0;
  for (int sides : {2, 4}) {
    SCOPED_TRACE(std::to_string(sides) + " sides");
    DesktopApp app(OffscreenOptions());
    ASSERT_TRUE(app.Ok()) << app.Error();
    ASSERT_TRUE(OpenComputerMatch(app, sides, 0));
    ASSERT_TRUE(PlayMatchToEnd(app));
    app.Settle(1.0);
    const tav::Scene& scene = app.Scene();
    const tav::Node* shade = scene.Find("UI_Canvas/Winner_Panel/Shade");
    const tav::Node* match = scene.Find("Game_Play");
    ASSERT_TRUE(shade && shade->ActiveInHierarchy());
    bool above = false;
    for (const tav::DrawItem& it : scene.DrawList()) {
      if (it.node == shade) above = true;
      if (!above) continue;
      for (const tav::Node* n = it.node; n; n = n->Parent())
        EXPECT_NE(n, match) << it.node->name << " of the match is drawn above the dimming layer";
    }
    ASSERT_TRUE(above);

    // The celebration aside, a token shows at most at half its colour's brightness. The last
    // tokens stand near the goal behind the card; one is put back on its nest spot, in view.
    scene.Find("UI_Canvas/Winner_Panel/Fire_Partical/Roket")->GetComponent<tav::ParticleEffect>()->Stop();
    if (tav::Node* back = scene.Find("Game_Play/Board_Parent/Player_1_Tokens/Token_3")) {
      const tav::Vector2 spot = GlobalPositions::playerNestPosition[0][3];
      back->localPosition = {spot.x, spot.y, 0};
    }
    ++app.Scene().changeCounter;
    const Frame f = Grab(app.Front());
    const tav::Node* card = scene.Find("UI_Canvas/Winner_Panel/Frame");
    const tav::Vector2 cardSize = card->GetComponent<tav::Sprite>()->size, cardAt = scene.ScreenCentre(card);
    auto luma = [](tav::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (int seat = 0; seat < 4; ++seat) {
      for (int t = 0; t < 4; ++t) {
        const tav::Node* token = scene.Find("Game_Play/Board_Parent/Player_" + std::to_string(seat + 1) + "_Tokens/Token_" +
                                            std::to_string(t));
        if (!token || !token->ActiveInHierarchy()) continue;
        const tav::Vector2 p = scene.ScreenCentre(token);
        if (std::fabs(p.x - cardAt.x) < cardSize.x / 2 + 12 && std::fabs(p.y - cardAt.y) < cardSize.y / 2 + 12) continue;
        ++checked;
        EXPECT_LT(luma(f.At(p.x + 3, p.y + 3)), 0.5f * luma(art::SideColour(seat)) + 0.02f)
            << "token " << t << " of seat " << seat;
      }
    }
  }
  EXPECT_GT(checked, 0) << "no token outside the card to look at";
}

#endif  // TAV_HAVE_SDL
