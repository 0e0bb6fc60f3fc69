// Closing the window in the middle of a match: the window loop ends on the close, and the match is
// on disk before the program goes, as the save of its turn's start (here it was removed behind the
// game's back after that turn began, so only the quit path can have written it).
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
#include "support/TempFolder.h"

TEST(QuitSave, ClosingTheWindowMidMatchWritesTheMatchFirst) {
  TempFolder folder("quit");
  const std::string settings = folder / "settings", save = settings + ".match";
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  o.settingsPath = settings;
  DesktopApp app(o);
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

#endif
