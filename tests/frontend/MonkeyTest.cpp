// The monkey: a short stream plays matches through every kind of input and passes every check; a
// fault put into the match is found at the event it was put in, with the events before it, and the
// same seed replays it; a match that can no longer move on is reported stuck; work piling up on the
// loop is found; its right taps close the Statistics screen, and it follows a match laid out within
// the event that left the one before.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/Monkey.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "services/ServiceNodes.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

namespace {

// How the report begins an event's line: "#N ". Appended, not "#" + to_string (GCC 12 warns of an
// overlapping copy there in Release builds).
std::string EventMark(int64_t n) {
  std::string mark = "#";
  mark += std::to_string(n);
  mark += ' ';
  return mark;
}

bool MatchLaidOut() { return GamePlayManager::instance && !GamePlayManager::instance->playPlayerOnBoard.empty(); }

TEST(Monkey, AShortStreamPlaysMatchesThroughEveryKindOfInputAndPassesEveryCheck) {
  MonkeyOptions o;
  o.seed = 11;
  o.events = 2000;
  const MonkeyResult r = PlayMonkey(o);
  const MonkeyFigures& f = r.figures;
  ASSERT_FALSE(r.failed) << "event " << r.failedAt << ": " << r.failure;
  EXPECT_EQ(f.events, 2000);
  EXPECT_GE(f.matchesStarted, 2);
  EXPECT_GT(f.cpuMatches, 0);
  EXPECT_GT(f.localMatches, 0);
  EXPECT_GT(f.rolls, 50);
  EXPECT_GT(f.moves, 50);
  for (int64_t n : {f.taps, f.tapsOnTargets, f.keys, f.texts, f.toggles, f.navigations, f.resizes, f.networkChanges,
                    f.framesDrawn, f.waits, f.helps})
    EXPECT_GT(n, 0);
  EXPECT_GT(f.textBytes, 10000) << "very long strings among the typing";
  // Keyboard play is driven too: Tabs frame something and Enter taps it.
  EXPECT_GT(f.keyFramed, 0);
  EXPECT_GT(f.keyTaps, 0);
  EXPECT_GT(f.gameSeconds, 500);
}

// With its settings in a file, a match left through its confirmation is offered on the menu and
// resumed, and a finished one played again: every check still holds.
TEST(Monkey, WithASettingsFileMatchesAreResumedAndPlayedAgainAndPassEveryCheck) {
  std::string dir = (std::filesystem::temp_directory_path() / "tav-monkey-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  MonkeyOptions o;
  o.seed = 19;
  o.events = 2500;
  o.settingsPath = dir + "/settings";
  const MonkeyResult r = PlayMonkey(o);
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(r.failed) << "event " << r.failedAt << ": " << r.failure;
  EXPECT_GT(r.figures.resumed, 0);
  EXPECT_GT(r.figures.playedAgain, 0);
}

// A token in its nest gets a square on the board after the first event past 300 with a match in play.
TEST(Monkey, AFaultPutInIsFoundAtItsEventWithTheEventsBeforeItAndTheSameSeedReplaysIt) {
  int64_t putIn = 0;
  MonkeyOptions o;
  o.seed = 5;
  o.events = 4000;
  o.tail = 12;
  o.afterEvent = [&putIn](int64_t event, DesktopApp&) {
    if (putIn || event < 300 || !MatchLaidOut()) return;
    for (int32_t t = 0; t < 4; ++t)
      if (TokenController* tc = GamePlayManager::instance->Token(0, t); tc && tc->tokenLocalIndex == -1) {
        tc->tokenGlobalIndex = 42;
        putIn = event;
        return;
      }
  };
  const MonkeyResult r = PlayMonkey(o);
  ASSERT_GT(putIn, 0);
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(r.failedAt, putIn);
  EXPECT_NE(r.failure.find("has square 42"), std::string::npos) << r.failure;
  ASSERT_EQ(r.lastEvents.size(), 12u);
  EXPECT_EQ(r.lastEvents.back().rfind(EventMark(putIn), 0), 0u) << r.lastEvents.back();
  EXPECT_EQ(r.lastEvents.front().rfind(EventMark(putIn - 11), 0), 0u) << r.lastEvents.front();
  std::ostringstream report;
  WriteMonkeyReport(o, r, report);
  EXPECT_NE(report.str().find("replay: tavolani monkey --seed 5 --events " + std::to_string(putIn)), std::string::npos)
      << report.str();

  // The seed and the event number replay it; the events before it pass.
  const int64_t at = putIn;
  putIn = 0;
  o.events = at;
  const MonkeyResult again = PlayMonkey(o);
  EXPECT_TRUE(again.failed);
  EXPECT_EQ(again.failedAt, at);
  EXPECT_EQ(again.failure, r.failure);
  EXPECT_EQ(again.lastEvents, r.lastEvents);
  putIn = 0;
  o.events = at - 1;
  const MonkeyResult before = PlayMonkey(o);
  EXPECT_FALSE(before.failed) << before.failure;
  EXPECT_EQ(before.figures.events, at - 1);
}

TEST(Monkey, TheSameSeedGivesTheSameStreamAndAnotherSeedAnother) {
  MonkeyOptions o;
  o.seed = 3;
  o.events = 500;
  const MonkeyResult a = PlayMonkey(o), b = PlayMonkey(o);
  o.seed = 4;
  const MonkeyResult c = PlayMonkey(o);
  ASSERT_FALSE(a.failed || b.failed || c.failed);
  EXPECT_EQ(a.figures.digest, b.figures.digest);
  EXPECT_EQ(a.lastEvents, b.lastEvents);
  EXPECT_EQ(a.figures.gameSeconds, b.figures.gameSeconds);
  EXPECT_NE(a.figures.digest, c.figures.digest);
}

// From the first event past 200 with a match in play, the turn cycle is lost and nothing takes taps
// any more: the monkey's right taps cannot move the match on.
TEST(Monkey, AMatchThatCannotMoveOnIsReportedStuck) {
  int64_t frozen = 0;
  double frozenAt = 0;
  MonkeyOptions o;
  o.seed = 9;
  o.events = 4000;
  o.afterEvent = [&](int64_t event, DesktopApp& app) {
    if (!frozen && (event < 200 || !MatchLaidOut())) return;
    if (!frozen) {
      frozen = event;
      frozenAt = app.Platform().loop.Now();
    }
    GamePlayManager* gm = GamePlayManager::instance;
    if (!gm) return;
    app.Platform().loop.StopAll(gm);
    app.Platform().loop.CancelAll(gm);
    for (const tav::DrawItem& it : app.Scene().DrawList()) {
      if (auto* b = dynamic_cast<tav::Button*>(it.component)) b->interactable = false;
      if (auto* t = dynamic_cast<tav::TapArea*>(it.component)) t->enabled = false;
    }
  };
  const MonkeyResult r = PlayMonkey(o);
  ASSERT_GT(frozen, 0);
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(r.failure.rfind("stuck: the match does not move on", 0), 0u) << r.failure;
  EXPECT_GT(r.failedAt, frozen);
  // Within the time a match may stand still, and the time the right taps are given.
  EXPECT_LT(r.figures.gameSeconds - frozenAt, 60.0 + 120.0 + 15.0);
  EXPECT_NE(r.lastEvents.back().find("rescue: "), std::string::npos) << r.lastEvents.back();
}

// From the first event past 300 with the menu up and no match, the Statistics screen and its reset's
// confirmation are opened by their buttons again whenever they are closed, until the game has stood
// still long enough for the monkey to make the right taps itself: those close the confirmation and
// the screen, and a match starts (it tapped the menu behind them and reported itself stuck).
TEST(Monkey, ItsRightTapsCloseTheStatisticsScreenAndItsConfirmation) {
  std::ostringstream events;
  int64_t putIn = 0;
  bool rescueOverConfirmation = false, rescueSeen = false, up = false;
  MonkeyOptions o;
  o.seed = 7;
  o.events = 3000;
  o.everyEvent = &events;
  o.afterEvent = [&](int64_t event, DesktopApp& app) {
    StatisticsManager* stats = StatisticsManager::instance;
    UiManager* ui = UiManager::instance;
    if (rescueSeen || !stats || !ui) return;
    const std::string lines = events.str();
    const size_t last = lines.rfind(EventMark(event));
    if (putIn && last != std::string::npos && lines.find("rescue: ", last) != std::string::npos) {
      rescueSeen = true;
      rescueOverConfirmation = up;  // as the event before left it
      return;
    }
    up = false;
    if ((!putIn && event < 300) || MatchLaidOut() || !ui->main_Menu->ActiveSelf()) return;
    if (app.Scene().Find(kInterstitialPanelPath)->ActiveInHierarchy()) return;
    if (!stats->statisticsPanel->ActiveSelf()) {
      app.Scene().Tap(ui->main_Menu->FindChild("Statistics"));
      app.Platform().loop.Advance(0.5);
    }
    if (stats->statisticsPanel->ActiveSelf() && !stats->resetPanel->ActiveSelf()) {
      app.Scene().Tap(stats->statisticsPanel->Find("BG/Reset_Button"));
      app.Platform().loop.Advance(0.5);
    }
    up = stats->resetPanel->ActiveSelf() && stats->statisticsPanel->ActiveSelf();
    if (up && !putIn) putIn = event;
  };
  const MonkeyResult r = PlayMonkey(o);
  ASSERT_GT(putIn, 0);
  ASSERT_TRUE(rescueOverConfirmation) << "the right taps began with the confirmation up";
  EXPECT_FALSE(r.failed) << "event " << r.failedAt << ": " << r.failure;
  EXPECT_GT(r.figures.rescues, 0);
  EXPECT_NE(events.str().find("Statistics_Reset_Panel/BG/No_Button"), std::string::npos);
}

// At the first event past 300 with a match in play, that match is left and the next one started
// within the same event, by the buttons a person taps: the monkey follows the new match as one.
TEST(Monkey, AMatchLeftAndTheNextStartedWithinOneEventIsFollowedAsANewMatch) {
  int64_t putIn = 0, laidOut = 0;
  MonkeyOptions o;
  o.seed = 5;
  o.afterEvent = [&](int64_t event, DesktopApp& app) {
    UiManager* ui = UiManager::instance;
    GamePlayManager* gm = GamePlayManager::instance;
    if (putIn || event < 300 || !MatchLaidOut() || !ui || !gm) return;
    if (ui->askForConfirmation->ActiveSelf() || ui->winnerPanel->ActiveSelf()) return;
    tav::Scene& scene = app.Scene();
    auto tap = [&](tav::Node* n) {
      if (tav::Node* ad = scene.Find(kInterstitialPanelPath); ad && ad->ActiveInHierarchy()) scene.Tap(ad->Find("BG/Close"));
      const bool reached = scene.Tap(n);
      app.Platform().loop.Advance(0.5);
      return reached;
    };
    const int64_t before = gm->matchesLaidOut;
    if (!tap(ui->gamePlay->Find("Game_Play_Canvas/Back_Button"))) return;
    if (!tap(ui->askForConfirmation->Find("BG/Yes_Button"))) return;
    if (!tap(ui->main_Menu->FindChild("Local_Button"))) return;
    if (!tap(ui->main_Menu->Parent()->Find("Local_Selection/BG/Start_Button"))) return;
    if (gm->matchesLaidOut != before + 1 || !MatchLaidOut()) return;
    putIn = event;
    laidOut = gm->matchesLaidOut;
  };
  o.events = 4000;
  const MonkeyResult all = PlayMonkey(o);
  ASSERT_FALSE(all.failed) << "event " << all.failedAt << ": " << all.failure;
  ASSERT_GT(putIn, 0);
  // Up to the event before, and up to it: one match more started, one more left.
  const int64_t at = putIn;
  putIn = 0;
  o.events = at - 1;
  const MonkeyResult before = PlayMonkey(o);
  putIn = 0;
  o.events = at;
  const MonkeyResult after = PlayMonkey(o);
  ASSERT_EQ(putIn, at);
  EXPECT_EQ(after.figures.matchesStarted, before.figures.matchesStarted + 1);
  EXPECT_EQ(after.figures.matchesLeft, before.figures.matchesLeft + 1);
  if (after.figures.restarts == 0) {
    EXPECT_EQ(after.figures.matchesStarted, laidOut);
  }
}

// From event 100 on, every event leaves one more delayed call behind.
TEST(Monkey, WorkPilingUpOnTheLoopIsFound) {
  static int owner;
  MonkeyOptions o;
  o.seed = 2;
  o.events = 1000;
  o.afterEvent = [](int64_t event, DesktopApp& app) {
    if (event >= 100)
      app.Platform().loop.Delay(
          1000.0, [] {}, &owner);
  };
  const MonkeyResult r = PlayMonkey(o);
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(r.failure.rfind("work piles up on the loop", 0), 0u) << r.failure;
  EXPECT_EQ(r.failedAt, 100 + 64) << "one owner may hold 64 delayed calls";
}

}  // namespace

#endif  // TAV_HAVE_SDL
