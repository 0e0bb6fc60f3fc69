// Windows of every shape through the SDL front end: the window keeps a minimum size, a landscape
// window shows its screen with no bars and a portrait one letterboxed, the pixels drawn lie where
// the scene says, clicks through the real event queue reach what is drawn there (a menu button, a
// die), and a resize lays the screen out anew. Also: each value written on an offered token has a
// box that holds its text at full size, so the renderer never has to shrink it.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>

#include "app/art/Painter.h"
#include "app/desktop/DesktopApp.h"
#include "platform/Presentation.h"
#include "platform/sdl/FontFile.h"
#include "rules/GamePlayManager.h"
#include "rules/MatchFixture.h"
#include "setup/ComputerMode.h"
#include "shell/UiManager.h"

namespace {

DesktopOptions Window(int w, int h) {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.window.width = w;
  o.window.height = h;
  o.audio = false;
  o.terminalLog = false;
  return o;
}

void Click(DesktopApp& app, const tav::Node* n) {
  ASSERT_NE(n, nullptr);
  const tav::Vector2 w = app.Front().ReferenceToWindow(app.Scene().ScreenCentre(n));
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(std::lround(w.x));
  e.button.y = static_cast<int>(std::lround(w.y));
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  ASSERT_TRUE(app.Front().PumpEvents());
}

// The colour drawn at a point of the scene's screen.
tav::Color PixelAt(DesktopApp& app, tav::Vector2 ref) {
  app.Front().RenderOnly();
  app.Front().RenderOnly();
  int w = 0, h = 0;
  const std::vector<uint8_t> px = app.Front().ReadPixels(w, h);
  const tav::ScreenFit f = app.Front().Fit();
  const int x = static_cast<int>(f.offsetX + ref.x * f.scale), y = static_cast<int>(f.offsetY + ref.y * f.scale);
  if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
  const uint8_t* q = &px[(static_cast<size_t>(y) * w + x) * 4];
  return {q[0] / 255.f, q[1] / 255.f, q[2] / 255.f, 1};
}

float Distance(tav::Color a, tav::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace

TEST(WindowShapes, ClicksReachWhatIsDrawnAtEveryWindowSize) {
  struct Case {
    int w, h;
    bool landscape;
  };
  for (const Case& c : {Case{480, 854, false}, Case{360, 640, false}, Case{960, 854, false}, Case{1280, 700, true},
                        Case{1024, 768, true}, Case{1920, 1080, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    DesktopApp app(Window(c.w, c.h));
    ASSERT_TRUE(app.Ok()) << app.Error();
    int w = 0, h = 0;
    SDL_GetWindowSize(app.Front().Window(), &w, &h);
    if (w != c.w || h != c.h) GTEST_SKIP() << "this video driver keeps its own window size";
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(app.Front().Window(), &minW, &minH);
    EXPECT_EQ(minW, 360);
    EXPECT_EQ(minH, 640);

    const tav::Vector2 screen = app.Scene().ScreenSize();
    EXPECT_EQ(screen.x > screen.y, c.landscape);
    const tav::Vector2 topLeft = app.Front().WindowToReference(0, 0);
    const tav::Vector2 bottomRight = app.Front().WindowToReference(static_cast<float>(w), static_cast<float>(h));
    if (c.landscape) {
      // No bars: the window's corners are the screen's.
      EXPECT_NEAR(topLeft.x, 0, 0.5f);
      EXPECT_NEAR(topLeft.y, 0, 0.5f);
      EXPECT_NEAR(bottomRight.x, screen.x, 0.5f);
      EXPECT_NEAR(bottomRight.y, screen.y, 0.5f);
    } else {
      EXPECT_EQ(screen, (tav::Vector2{480, 854})) << "portrait keeps the reference screen";
    }

    // A click on the menu's button opens its screen; the board, then a click on the dice rolls.
    Click(app, UiManager::instance->main_Menu->FindChild("Computer_Button"));
    app.Settle(1.0);
    ASSERT_TRUE(ComputerMode::instince->compureSelection->ActiveInHierarchy());
    Click(app, ComputerMode::instince->compureSelection->Find("BG/Four_Button"));
    Click(app, ComputerMode::instince->compureSelection->Find("BG/Start_Button"));
    app.Settle(0.5);
    ASSERT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
    const tav::Scene& scene = app.Scene();
    const tav::Affine board = scene.ScreenTransform(scene.Find("Game_Play/Board_Parent"));
    // The nest's coloured frame of seat 0 (colour 0) is drawn where the scene puts it.
    EXPECT_LT(Distance(PixelAt(app, board.Apply(-2.45f, -1.1f)), art::SideColour(0)), 0.25f);
    tav::Node* dices = GamePlayManager::instance->playPlayerOnBoard[0]->FindChild("Dices");
    ASSERT_TRUE(dices->GetComponent<tav::TapArea>()->enabled);
    Click(app, dices->FindChild("Dice_2"));
    EXPECT_FALSE(dices->GetComponent<tav::TapArea>()->enabled) << "the click on a die rolled";
  }
}

TEST(WindowShapes, AResizedWindowIsLaidOutAnewBeforeItsNextFrameAndTap) {
  DesktopApp app(Window(480, 854));
  ASSERT_TRUE(app.Ok()) << app.Error();
  SDL_SetWindowSize(app.Front().Window(), 1600, 900);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.Front().Window(), &w, &h);
  if (w != 1600) GTEST_SKIP() << "this video driver keeps the window size";
  ASSERT_TRUE(OpenComputerMatch(app, 4, 0));
  EXPECT_EQ(app.Scene().ScreenSize(), (tav::Vector2{480, 854})) << "nothing drawn or tapped since";
  // A tap on the window's corner, where the back button is drawn in the new shape.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  const tav::ScreenFit fit = app.Front().Fit();
  e.button.x = static_cast<int>(48 * fit.scale);
  e.button.y = static_cast<int>(39 * fit.scale);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  app.Front().PumpEvents();
  EXPECT_GT(app.Scene().ScreenSize().x, app.Scene().ScreenSize().y);
  app.Settle(0.5);
  EXPECT_TRUE(UiManager::instance->askForConfirmation->ActiveInHierarchy()) << "the leave confirmation opened";
}

// A window resized to many sizes (the monkey drags it about) opens fonts and makes texts and
// pictures for each; the renderer keeps a bounded number of them, the least recently drawn going
// first, and draws the same as before once the window is back at its first size.
TEST(WindowShapes, ManySizesLeaveTheRenderersCachesBoundedAndDrawTheSame) {
  DesktopApp app(Window(480, 854));
  ASSERT_TRUE(app.Ok()) << app.Error();
  using R = tav::sdl::SdlRenderer;
  const R& r = app.Front().Painter();
  auto frame = [&](int w, int h) {
    SDL_SetWindowSize(app.Front().Window(), w, h);
    app.Front().PumpEvents();
    app.Front().RenderOnly();
    int pw = 0, ph = 0;
    return app.Front().ReadPixels(pw, ph);
  };
  ASSERT_TRUE(app.TapButton(UiManager::instance->main_Menu, {"rules"}));
  app.Settle(1.0);
  const std::vector<uint8_t> first = frame(480, 854);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.Front().Window(), &w, &h);
  frame(900, 700);
  SDL_GetWindowSize(app.Front().Window(), &w, &h);
  if (w != 900) GTEST_SKIP() << "this video driver keeps the window size";
  uint32_t x = 12345;
  size_t fonts = 0, texts = 0, textBytes = 0, pictureBytes = 0;
  for (int i = 0; i < 80; ++i) {
    x = x * 1103515245u + 12345u;
    const int fw = 360 + static_cast<int>((x >> 8) % 1240);
    x = x * 1103515245u + 12345u;
    frame(fw, 640 + static_cast<int>((x >> 8) % 960));
    fonts = std::max(fonts, r.FontsOpen());
    texts = std::max(texts, r.TextsKept());
    textBytes = std::max(textBytes, r.TextBytes());
    pictureBytes = std::max(pictureBytes, r.PictureBytes());
  }
  EXPECT_LE(fonts, 2u) << "the face's regular and bold, each set to the size a text asks for";
  EXPECT_LE(texts, R::kTextsKept);
  EXPECT_LE(textBytes, R::kTextBudget);
  EXPECT_LE(pictureBytes, R::kPictureBudget);
  EXPECT_GT(texts, R::kTextsKept / 4) << "the sizes seen made texts enough to fill the cache";
  EXPECT_EQ(frame(480, 854), first) << "the frame at the first size is drawn as it was";
}

TEST(OfferedValues, EachLabelsBoxHoldsItsTextAtFullSize) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  // The bold face the renderer writes the values in, found as the renderer finds it.
  tav::sdl::FontQuery q;
  q.bold = true;
  q.fallbackFile = "DejaVuSans-Bold.ttf";
  const tav::sdl::FontFile face = tav::sdl::FindFontFile(q);
  ASSERT_FALSE(face.path.empty());
  TTF_Font* font = TTF_OpenFont(face.path.c_str(), 100);
  ASSERT_NE(font, nullptr);
  Match m;
  m.Start(2);
  m.PlaceSide(0, {20, 30, 40, 50});
  const std::vector<std::vector<int32_t>> values = {{3, 1}, {6, 5}, {20}, {10}, {4}};
  for (int t = 0; t < 4; ++t) m.gm->SetDiceValueTextOnToken(0, t, values[static_cast<size_t>(t)]);
  for (const auto& v : values) {
    m.gm->SetDiceValueTextOnToken(0, 3, v);
    m.game.Frame();
    const tav::TextLabel* label = m.Tok(0, 3)->DiceText;
    int tw = 0, th = 0;
    ASSERT_EQ(TTF_SizeUTF8(font, label->text.c_str(), &tw, &th), 0);
    // At 100 pixels per font unit; the box is in the label's own units.
    EXPECT_GE(label->size.x * 100 / label->fontSize, static_cast<float>(tw)) << label->text;
    EXPECT_GE(label->size.y * 100 / label->fontSize, static_cast<float>(th)) << label->text;
  }
  TTF_CloseFont(font);
}

#endif  // TAV_HAVE_SDL
