// Drives the desktop app to each named screen by tapping as a person would.
#include <string>

#include "app/desktop/DesktopApp.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

std::string DriveToScreen(DesktopApp& app, const std::string& screen) {
  app.Settle(0.5);
  UiManager* ui = UiManager::instance;
  if (!ui || !ui->main_Menu) return "the main menu is not built";
  if (screen == "menu") return {};
  if (screen == "settings") return app.TapButton(ui->main_Menu, {"setting"}) ? (app.Settle(1.0), "") : "no settings button";
  // Menu buttons by their node names first: "Resume" lists the players' names, which may say anything.
  if (screen == "rules") return app.TapButton(ui->main_Menu, {"rules_button", "rules", "question", "how"}) ? (app.Settle(1.0), "") : "no rules button";
  if (screen == "stats" || screen == "stats-reset") {
    // After a two-side match against the computer and one in four, so that there is something to
    // show; then the screen, and for the other its reset's confirmation over it.
    for (int sides : {2, 4}) {
      if (!OpenComputerMatch(app, sides, 0)) return "could not start a match";
      if (!PlayMatchToEnd(app)) return "the match did not end";
      app.Settle(2.0);
      if (!app.TapButton(ui->winnerPanel, {"main menu"})) return "no main menu button on the winner board";
      app.Settle(1.0);
    }
    if (!app.TapButton(ui->main_Menu, {"statistics"})) return "no statistics button";
    app.Settle(1.0);
    if (screen == "stats") return {};
    StatisticsManager* stats = StatisticsManager::instance;
    if (!stats || !app.TapButton(stats->statisticsPanel, {"reset"})) return "no reset button";
    app.Settle(1.0);
    return {};
  }
  if (screen == "computer") return app.TapButton(ui->main_Menu, {"computer_button"}) ? (app.Settle(1.0), "") : "no computer button";
  if (screen == "local") return app.TapButton(ui->main_Menu, {"local_button", "local", "friends", "pass"}) ? (app.Settle(1.0), "") : "no pass-and-play button";
  if (screen == "turn" || screen == "leave" || screen == "strip") {
    // A four-side match just opened, waiting for the first side to roll; then, for the others, the
    // leave confirmation or the settings strip opened over it.
    if (!OpenComputerMatch(app, 4, 0)) return "could not start a match";
    app.Settle(0.3);
    if (screen == "turn") return {};
    if (!app.TapButton(ui->gamePlay, {screen == "leave" ? "back_button" : "settingbutton"})) return "no such button";
    app.Settle(1.0);
    return {};
  }
  if (screen == "hint") {
    // A choice of tokens with the hint's frame on the one Hard would move.
    if (!OpenComputerMatch(app, 4, 0)) return "could not start a match";
    if (!PlayUntilChoice(app) || !MoveHint::instance) return "no choice of tokens came up";
    if (!app.TapButton(ui->gamePlay, {"hint_button"})) return "no hint button";
    app.Settle(0.3);
    return MoveHint::instance->Shown() ? "" : "the hint did not show";
  }
  if (screen == "choice") {
    // The die-choice panel: play on until the person has tokens to choose from, then tap them in
    // turn until one offers both dice.
    if (!OpenComputerMatch(app, 4, 0)) return "could not start a match";
    for (int attempt = 0; attempt < 40; ++attempt) {
      PlayUntilChoice(app);
      GamePlayManager* g = GamePlayManager::instance;
      for (int t = 0; t < 4 && g; ++t) {
        TokenController* tc = g->Token(0, t);
        tav::Node* tok = tc ? tc->node : nullptr;
        auto* tap = tok ? tok->GetComponent<tav::TapArea>() : nullptr;
        if (!tc || !tc->isEligibleToRoted || !tap || !tap->enabled) continue;
        app.Scene().Tap(tok);
        app.Settle(0.3);
        if (g->choiceDiceInMove && g->choiceDiceInMove->ActiveInHierarchy()) return {};
        break;
      }
    }
    return "no die choice came up";
  }
  if (screen == "resume") {
    // The main menu offering a match left through its confirmation (a settings file is needed, for
    // the save lies beside it).
    if (!OpenComputerMatch(app, 4, 0)) return "could not start a match";
    PlayUntilChoice(app);
    if (!app.TapButton(ui->gamePlay, {"back_button"})) return "no back button";
    app.Settle(1.0);
    if (!app.TapButton(ui->askForConfirmation, {"leave"})) return "no leave button";
    app.Settle(1.0);
    tav::Node* resume = ui->main_Menu->FindChild("Resume_Button");
    return resume && resume->ActiveInHierarchy() ? "" : "no match to resume";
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
