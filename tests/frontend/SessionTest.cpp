// A session through the real SDL event queue: mouse clicks on the main menu, the selection screen,
// the person's dice and an offered token move that token; keys roll, move the keyboard focus and
// tap; Escape is the back key.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/desktop/DesktopApp.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "setup/ComputerMode.h"
#include "shell/UiManager.h"

namespace {

struct Session : ::testing::Test {
  DesktopApp app{[] {
    DesktopOptions o;
    o.window.offscreen = o.window.software = o.window.hidden = true;
    o.audio = false;
    o.terminalLog = false;
    return o;
  }()};

  void Click(const tav::Node* n) {
    ASSERT_NE(n, nullptr);
    const tav::Vector2 w = app.Front().ReferenceToWindow(app.Scene().ScreenCentre(n));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(app.Front().PumpEvents());
  }
  void Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(app.Front().PumpEvents());
  }
  tav::Node* Dices(int side) const { return GamePlayManager::instance->playPlayerOnBoard[static_cast<size_t>(side)]->FindChild("Dices"); }
  bool MayRoll(int side) const {
    auto* t = Dices(side)->GetComponent<tav::TapArea>();
    return t && t->enabled;
  }
  TokenController* Token(int side, int id) const { return GamePlayManager::instance->Token(side, id); }
};

}  // namespace

TEST_F(Session, ClicksStartAMatchRollAndMoveAnOfferedToken) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  const tav::Node* menu = UiManager::instance->main_Menu;
  ASSERT_TRUE(menu->ActiveInHierarchy());
  const tav::Node* computer = nullptr;
  for (auto& c : menu->Children())
    if (c->GetComponent<tav::Button>() && c->Find("Text") &&
        c->Find("Text")->GetComponent<tav::TextLabel>()->text.find("Computer") != std::string::npos)
      computer = c.get();
  Click(computer);
  app.Settle(1.0);
  ASSERT_TRUE(ComputerMode::instince->compureSelection->ActiveInHierarchy());
  Click(ComputerMode::instince->compureSelection->Find("BG/Start_Button"));
  app.Settle(0.5);
  ASSERT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
  ASSERT_TRUE(MayRoll(0));

  // Double five: both rolls bring a token out; the doubles roll again, and 1 and 2 give a choice.
  app.Platform().random.Force({5, 5, 1, 2});
  Click(Dices(0));
  for (int i = 0; i < 40 && !MayRoll(0); ++i) app.Settle(0.5);
  ASSERT_TRUE(MayRoll(0)) << "the doubles should give another roll";
  EXPECT_EQ(Token(0, 0)->tokenLocalIndex, 0);
  EXPECT_EQ(Token(0, 1)->tokenLocalIndex, 0);
  Click(Dices(0));
  for (int i = 0; i < 10 && !Token(0, 1)->isEligibleToRoted; ++i) app.Settle(0.5);
  ASSERT_TRUE(Token(0, 1)->isEligibleToRoted) << "a token is offered for the value left";
  ASSERT_EQ(Token(0, 1)->diceList.size(), 1u);
  const int value = Token(0, 1)->diceList[0];
  const int before = Token(0, 1)->tokenLocalIndex;
  Click(Token(0, 1)->node);
  app.Settle(2.0);
  EXPECT_EQ(Token(0, 1)->tokenLocalIndex, before + value) << "the tapped token moved by its value";
  EXPECT_FALSE(Token(0, 1)->isEligibleToRoted);
}

TEST_F(Session, KeysRollMoveTheFocusAndTapAndEscapeIsTheBackKey) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  // Tab walks the main menu's buttons; Enter taps the marked one.
  Key(SDLK_TAB);
  const tav::Node* first = app.KeyFocus();
  ASSERT_NE(first, nullptr);
  Key(SDLK_TAB);
  EXPECT_NE(app.KeyFocus(), first);
  OpenComputerMatch(app, 2, 0);
  ASSERT_TRUE(MayRoll(0));
  app.Platform().random.Force({5, 5, 1, 2});
  Key(SDLK_SPACE);
  EXPECT_FALSE(MayRoll(0)) << "Space rolled";
  for (int i = 0; i < 40 && !MayRoll(0); ++i) app.Settle(0.5);
  Key(SDLK_SPACE);
  for (int i = 0; i < 10 && !Token(0, 1)->isEligibleToRoted; ++i) app.Settle(0.5);
  ASSERT_TRUE(Token(0, 1)->isEligibleToRoted);
  // Only the offered tokens take part while a choice is open; Enter taps the marked one.
  Key(SDLK_TAB);
  ASSERT_NE(app.KeyFocus(), nullptr);
  auto* focused = app.KeyFocus()->GetComponent<TokenController>();
  ASSERT_NE(focused, nullptr);
  ASSERT_TRUE(focused->isEligibleToRoted);
  const int before = focused->tokenLocalIndex, value = focused->diceList[0];
  Key(SDLK_RETURN);
  app.Settle(2.0);
  EXPECT_EQ(focused->tokenLocalIndex, before + value);

  // Escape in a match asks whether to leave it.
  Key(SDLK_ESCAPE);
  app.Platform().loop.Frame(1.0 / 60);
  EXPECT_TRUE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
}

#endif  // TAV_HAVE_SDL
