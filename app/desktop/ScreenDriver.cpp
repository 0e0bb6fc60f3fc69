// Drives the desktop app to each named screen by tapping as a person would.
#include <string>

#include "app/desktop/DesktopApp.h"
#include "rules/GamePlayManager.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/UiManager.h"

std::string DriveToScreen(DesktopApp& app, const std::string& screen) {
  app.Settle(0.5);
  UiManager* ui = UiManager::instance;
  if (!ui || !ui->main_Menu) return "the main menu is not built";
  if (screen == "menu") return {};
  if (screen == "settings") return app.TapButton(ui->main_Menu, {"setting"}) ? (app.Settle(1.0), "") : "no settings button";
  if (screen == "rules") return app.TapButton(ui->main_Menu, {"rules", "question", "how"}) ? (app.Settle(1.0), "") : "no rules button";
  if (screen == "computer") return app.TapButton(ui->main_Menu, {"computer"}) ? (app.Settle(1.0), "") : "no computer button";
  if (screen == "local") return app.TapButton(ui->main_Menu, {"local", "friends", "pass"}) ? (app.Settle(1.0), "") : "no pass-and-play button";
  if (screen == "turn") {
    // A four-side match just opened, waiting for the first side to roll.
    if (!OpenComputerMatch(app, 4, 0)) return "could not start a match";
    app.Settle(0.3);
    return {};
  }
  if (screen == "match" || screen == "winner") {
    if (!OpenComputerMatch(app, screen == "match" ? 4 : 2, 0)) return "could not start a match";
    if (screen == "match") {
      // A match under way: play on until the person has tokens on the board to choose from.
      PlayUntilChoice(app);
      app.Settle(0.05);
      return {};
    }
    if (!PlayMatchToEnd(app)) return "the match did not end";
    app.Settle(2.0);
    return {};
  }
  return "unknown screen '" + screen + "'";
}
