// Resuming and playing again in a window: closing the window in the middle of a match ends the
// window loop with the match on disk, as the save of its turn's start (here it was removed behind
// the game's back after that turn began, so only the quit path can have written it); the menu's
// "Resume" and the winner board's "Play again" are reached with Tab and taken with Enter, and so is
// the settings' "Fast moves", whose panel the back key closes.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop/DesktopApp.h"
#include "core/SavedMatch.h"
#include "rules/GamePlayManager.h"
#include "shell/UiManager.h"
#include "support/TempFolder.h"

namespace {
DesktopOptions Window(const std::string& settings) {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  o.settingsPath = settings;
  return o;
}

void Key(DesktopApp& app, SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  ASSERT_TRUE(app.Front().PumpEvents());
  app.Platform().loop.Frame(1.0 / 60);
}

// Tab until the keyboard frame is on the node; true when it got there.
bool TabTo(DesktopApp& app, const tav::Node* target) {
  for (int i = 0; i < 40; ++i) {
    if (app.KeyFocus() == target) return true;
    Key(app, SDLK_TAB);
  }
  return false;
}
}  // namespace

TEST(ResumeWindow, ClosingTheWindowMidMatchWritesTheMatchFirst) {
  TempFolder folder("quit");
  const std::string settings = folder / "settings", save = settings + ".match";
  DesktopApp app(Window(settings));
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_TRUE(OpenComputerMatch(app, 4, 1));
  const core::Match atTurn = GamePlayManager::instance->Snap();
  ASSERT_TRUE(std::filesystem::exists(save));
  // The person rolls: the window is closed while the turn is under way.
  app.Platform().random.Force({5, 3});
  tav::Node* dices = GamePlayManager::instance->playPlayerOnBoard[0]->FindChild("Dices");
  ASSERT_TRUE(app.Scene().Tap(dices));
  app.Settle(1.3);
  ASSERT_NE(GamePlayManager::instance->Snap(), atTurn);
  std::filesystem::remove(save);

  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  app.Run();

  std::ifstream in(save, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  core::SavedMatch s;
  const core::SaveReadResult r = core::ReadSavedMatch(text.str(), s);
  ASSERT_EQ(r.status, core::SaveRead::Ok) << r.why;
  EXPECT_TRUE(s.match == atTurn) << "the turn is played again from its start";
  EXPECT_TRUE(s.againstComputer);
  EXPECT_EQ(s.colour, 1);
}

TEST(ResumeWindow, ResumeAndPlayAgainAreReachedWithTabAndTakenWithEnter) {
  TempFolder folder("keys");
  const std::string settings = folder / "settings";
  {
    DesktopApp app(Window(settings));
    ASSERT_TRUE(app.Ok()) << app.Error();
    ASSERT_TRUE(OpenComputerMatch(app, 2, 3));
    // Escape is the back key: the leave confirmation, then its Leave button by the keyboard.
    Key(app, SDLK_ESCAPE);
    app.Settle(1.0);
    ASSERT_TRUE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
    ASSERT_TRUE(TabTo(app, UiManager::instance->askForConfirmation->Find("BG/Yes_Button")));
    Key(app, SDLK_RETURN);
    app.Settle(1.0);
    ASSERT_TRUE(UiManager::instance->main_Menu->ActiveInHierarchy());
  }
  DesktopApp app(Window(settings));
  ASSERT_TRUE(app.Ok()) << app.Error();
  app.Settle(1.0);
  tav::Node* resume = UiManager::instance->main_Menu->FindChild("Resume_Button");
  ASSERT_TRUE(resume->ActiveInHierarchy());
  ASSERT_TRUE(TabTo(app, resume));
  Key(app, SDLK_RETURN);
  ASSERT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
  EXPECT_EQ(GamePlayManager::instance->playPlayerOnBoard.size(), 2u);

  ASSERT_TRUE(PlayMatchToEnd(app));
  app.Settle(1.0);
  tav::Node* again = UiManager::instance->winnerPanel->FindChild("Play_Again_Button");
  ASSERT_TRUE(TabTo(app, again));
  Key(app, SDLK_RETURN);
  EXPECT_FALSE(UiManager::instance->winnerPanel->ActiveInHierarchy());
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_EQ(GamePlayManager::instance->playPlayerOnBoard.size(), 2u);
  // A match is under way again: the back key asks whether to leave it.
  Key(app, SDLK_ESCAPE);
  EXPECT_TRUE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
}

TEST(ResumeWindow, FastMovesIsReachedWithTabAndTakenWithEnterAndTheBackKeyClosesItsPanel) {
  TempFolder folder("keys");
  DesktopApp app(Window(folder / "settings"));
  ASSERT_TRUE(app.Ok()) << app.Error();
  app.Settle(1.0);
  UiManager* ui = UiManager::instance;
  ASSERT_TRUE(TabTo(app, ui->main_Menu->FindChild("Setting")));
  Key(app, SDLK_RETURN);
  app.Settle(1.0);
  ASSERT_TRUE(ui->setting_panel->ActiveInHierarchy());
  tav::Node* fast = ui->setting_panel->FindChild("Fast_Moves");
  ASSERT_TRUE(TabTo(app, fast));
  EXPECT_FALSE(GamePlayManager::instance->fastMoves);
  Key(app, SDLK_RETURN);
  EXPECT_TRUE(GamePlayManager::instance->fastMoves);
  EXPECT_TRUE(fast->Find("Button/On")->ActiveSelf());
  EXPECT_EQ(app.Platform().Settings().GetInt("FastMoves", 0), 1);
  ASSERT_TRUE(TabTo(app, fast));
  Key(app, SDLK_RETURN);
  EXPECT_FALSE(GamePlayManager::instance->fastMoves);
  Key(app, SDLK_ESCAPE);
  app.Settle(1.0);
  EXPECT_FALSE(ui->setting_panel->ActiveInHierarchy());
  EXPECT_TRUE(ui->main_Menu->ActiveInHierarchy());
  EXPECT_EQ(app.Platform().Settings().GetInt("FastMoves", 1), 0);
}

#endif
