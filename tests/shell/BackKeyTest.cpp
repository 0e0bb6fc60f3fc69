// The back key by what is on screen, and the navigation around it: clicks, panels, resets.
#include <functional>

#include "ShellFixture.h"
#include "platform/Ease.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/StackManager.h"

TEST(BackKey, MainMenuAloneAsksToQuitWithTwoClicksAndASecondPressClosesWithOne) {
  ShellGame g;
  g.Back();
  EXPECT_EQ(g.Clicks(), 2);
  EXPECT_TRUE(g.UiShown("Quit_Panel"));
  g.Advance(0.5);
  EXPECT_FLOAT_EQ(g.Ui("Quit_Panel/BG")->localScale.x, 1.f);
  g.Back();
  EXPECT_EQ(g.Clicks(), 3);
  EXPECT_FALSE(g.UiShown("Quit_Panel"));
  EXPECT_FLOAT_EQ(g.Ui("Quit_Panel/BG")->localScale.x, 0.f);
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  // The quit confirmation's own buttons.
  g.Back();
  g.Advance(0.5);
  g.TapUi("Quit_Panel/BG/Yes_Button");
  EXPECT_TRUE(g.AppServices().quitRequested);
}

TEST(BackKey, MainMenuWithRulesPanelClosesItWithOneClick) {
  ShellGame g;
  g.TapUi("Main_Menu/Rules_Button");
  ASSERT_TRUE(g.UiShown("Rules_Panel"));
  // Scrolled down, then reopened: the text opens at its top.
  g.Ui("Rules_Panel/BG/Scroll View/Viewport/Content")->localPosition = {0, 240, 0};
  const int before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before + 1);
  EXPECT_FALSE(g.UiShown("Rules_Panel"));
  EXPECT_FALSE(g.UiShown("Quit_Panel"));
  g.TapUi("Main_Menu/Rules_Button");
  EXPECT_FLOAT_EQ(g.Ui("Rules_Panel/BG/Scroll View/Viewport/Content")->localPosition.y, 0.f);
  g.TapUi("Rules_Panel/BG/Close_Button");
  EXPECT_FALSE(g.UiShown("Rules_Panel"));
}

TEST(BackKey, MainMenuWithSettingsPanelHidesItAtOnceAndBringsTheMenuButtonsBack) {
  ShellGame g;
  g.TapUi("Main_Menu/Setting");
  ASSERT_TRUE(g.UiShown("Setting_Panel"));
  EXPECT_FALSE(g.UiShown("Main_Menu/RatUs"));
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Vibration")->localPosition.x, -120.f);
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Music")->localPosition.x, 0.f);
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Fast_Moves")->localPosition.x, 120.f);
  const int before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before + 1);
  EXPECT_FALSE(g.UiShown("Setting_Panel"));
  for (const char* b : {"RatUs", "Share", "Setting"}) EXPECT_TRUE(g.UiShown(std::string("Main_Menu/") + b));
  g.Advance(0.25);
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Fast_Moves")->localPosition.x, 0.f);
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Vibration")->localPosition.x, 0.f);
  // Its body keeps its scale: the panel opens again as it did the first time.
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/BG")->localScale.x, 1.f);

  // A second press within the panel's 0.2 s close opens the quit confirmation, which stays up.
  g.TapUi("Main_Menu/Setting");
  g.Back();
  g.Back();
  ASSERT_TRUE(g.UiShown("Quit_Panel"));
  g.Advance(0.5);
  EXPECT_TRUE(g.UiShown("Quit_Panel"));
  EXPECT_FLOAT_EQ(g.Ui("Quit_Panel/BG")->localScale.x, 1.f);
}

TEST(BackKey, SelectionScreenReturnsToTheMenuKeepingItsChoicesUntilReopened) {
  ShellGame g;
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Four_Button");
  g.TapUi("Computer_Selection/BG/Color_3");
  const int before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before + 1);
  EXPECT_FALSE(g.UiShown("Computer_Selection"));
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_EQ(ComputerMode::instince->size, 4);
  EXPECT_EQ(BoardSetUP::instance->playerTokenColorValue, 2);
  // Reopening resets to two sides and colour 0.
  g.TapUi("Main_Menu/Computer_Button");
  EXPECT_EQ(ComputerMode::instince->size, 2);
  EXPECT_EQ(BoardSetUP::instance->playerTokenColorValue, 0);
  EXPECT_TRUE(g.UiShown("Computer_Selection/BG/HighLighter_1"));
  EXPECT_FALSE(g.UiShown("Computer_Selection/BG/HighLighter_2"));
  EXPECT_TRUE(g.UiShown("Computer_Selection/BG/Color_Selecter_1"));
  EXPECT_FALSE(g.UiShown("Computer_Selection/BG/Color_Selecter_3"));
  g.Back();

  g.TapUi("Main_Menu/Local_Button");
  g.TapUi("Local_Selection/BG/Four_Button");
  g.Type("TWO", "Bea");
  g.Back();
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_EQ(LocalMode::instince->size, 4);
  g.TapUi("Main_Menu/Local_Button");
  EXPECT_EQ(LocalMode::instince->size, 0);
  EXPECT_EQ(BoardSetUP::instance->playerNameListInPutFilds[1]->text, "");
  EXPECT_TRUE(g.UiShown("Local_Selection/BG/HighLighter_1"));
}

TEST(BackKey, InAMatchOpensTheLeaveConfirmationAndASecondPressClosesItSilently) {
  ShellGame g;
  g.StartComputerMatch();
  ASSERT_TRUE(g.MatchShown());
  g.TapMatch("Game_Play_Canvas/SettingButton");
  ASSERT_TRUE(g.Shown(g.Manager().setting_game_play));
  int before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before + 1);  // the strip closing
  EXPECT_FALSE(g.Shown(g.Manager().setting_game_play));
  EXPECT_TRUE(g.UiShown("Leave_Panel"));
  g.Advance(0.5);
  before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before);
  EXPECT_FALSE(g.UiShown("Leave_Panel"));
  EXPECT_TRUE(g.MatchShown());
  EXPECT_FALSE(g.UiShown("Main_Menu"));
}

TEST(BackKey, LeavingAMatchReturnsToAResetMenu) {
  ShellGame g;
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Color_2");
  g.TapUi("Computer_Selection/BG/Start_Button");
  g.TapMatch("Game_Play_Canvas/Back_Button");
  ASSERT_TRUE(g.UiShown("Leave_Panel"));
  g.TapUi("Leave_Panel/BG/Yes_Button");
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.MatchShown());
  EXPECT_FALSE(g.UiShown("Leave_Panel"));
  EXPECT_EQ(BoardSetUP::instance->playerTokenColorValue, 0);
  EXPECT_EQ(LocalMode::instince->size, 0);
  // The menu is bare again: the back key asks to quit.
  g.Back();
  EXPECT_TRUE(g.UiShown("Quit_Panel"));
}

TEST(BackKey, WinnerBoardOverTheMatchOnlyClicks) {
  ShellGame g;
  g.StartLocalMatch();
  g.Manager().SetWinnerPlayer({});
  ASSERT_TRUE(g.UiShown("Winner_Panel"));
  const int before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before + 1);
  EXPECT_TRUE(g.UiShown("Winner_Panel"));
  EXPECT_TRUE(g.MatchShown());
  EXPECT_FALSE(g.UiShown("Leave_Panel"));
  EXPECT_FALSE(g.UiShown("Main_Menu"));
}

TEST(Navigation, OpeningClicksTwiceForTheComputerAndOnceForPassAndPlay) {
  ShellGame g;
  g.TapUi("Main_Menu/Computer_Button");
  EXPECT_EQ(g.Clicks(), 2);
  EXPECT_EQ(g.Manager().myMode, PlayerModeSelection::cpu);
  g.Back();
  const int before = g.Clicks();
  g.TapUi("Main_Menu/Local_Button");
  EXPECT_EQ(g.Clicks(), before + 1);
  EXPECT_EQ(g.Manager().myMode, PlayerModeSelection::local);
}

TEST(Navigation, ClosingAPanelKeepsItsEntryOnTheStack) {
  ShellGame g;
  g.TapUi("Main_Menu/Rules_Button");
  g.TapUi("Rules_Panel/BG/Close_Button");
  ASSERT_EQ(StackManager::instance->stack.size(), 1u);
  EXPECT_EQ(StackManager::instance->Peek(), g.Ui("Rules_Panel"));
  StackManager::instance->stack.clear();
  g.log.Clear();
  EXPECT_EQ(StackManager::instance->Pop(), nullptr);
  EXPECT_TRUE(g.log.Contains("Pool is empty!"));
}

namespace {
// A button's own press, not a tap at its place on the screen: false when there is no such button.
[[nodiscard]] bool Press(tav::Node* button) {
  auto* b = button ? button->GetComponent<tav::Button>() : nullptr;
  if (!b) return false;
  b->Click();
  return true;
}
}  // namespace

// A screen can open over the menu while a panel is still growing over it (once by a tap beside the
// panel's small body; taps no longer get through, the pop-up tests show). Closing the panel
// afterwards closes it alone, never the screen opened below it (which would leave no screen at all,
// and nothing to tap).
TEST(Navigation, APanelsCloseButtonClosesItAloneWhenAScreenOpenedBelowIt) {
  struct Case {
    const char* panel;  // opened first, by the back key or by its menu button
    const char* opens;  // a menu button pressed while the panel is still growing
    const char* shown;  // what that opens
    const char* close;  // then the panel is closed or answered
  };
  for (const Case& c :
       {Case{"Quit_Panel", "Main_Menu/Local_Button", "Local_Selection", "Quit_Panel/BG/No_Button"},
        Case{"Quit_Panel", "Main_Menu/Computer_Button", "Computer_Selection", "Quit_Panel/BG/No_Button"},
        Case{"Quit_Panel", "Main_Menu/Rules_Button", "Rules_Panel", "Quit_Panel/BG/No_Button"},
        Case{"Rules_Panel", "Main_Menu/Computer_Button", "Computer_Selection", "Rules_Panel/BG/Close_Button"},
        Case{"Statistics_Panel", "Main_Menu/Computer_Button", "Computer_Selection",
             "Statistics_Panel/BG/Close_Button"}}) {
    SCOPED_TRACE(std::string(c.panel) + " then " + c.opens);
    ShellGame g;
    if (std::string(c.panel) == "Quit_Panel")
      g.Back();
    else
      ASSERT_TRUE(g.Tap(g.Ui(std::string(c.panel) == "Rules_Panel" ? "Main_Menu/Rules_Button" : "Main_Menu/Statistics")));
    ASSERT_TRUE(g.UiShown(c.panel));
    ASSERT_FALSE(g.Tap(g.Ui(c.opens))) << "the growing panel takes the tap";
    ASSERT_TRUE(Press(g.Ui(c.opens)));
    g.Advance(0.5);
    g.TapUi(c.close);
    EXPECT_FALSE(g.UiShown(c.panel));
    EXPECT_TRUE(g.UiShown(c.shown)) << "the screen opened below stays";
    EXPECT_FALSE(g.AppServices().quitRequested);
  }
  // The back key closes one of the two at each press, the screen opened last first, and then the
  // confirmation left over the menu: nothing stays open that the back key cannot close.
  ShellGame g;
  g.Back();
  ASSERT_TRUE(Press(g.Ui("Main_Menu/Local_Button")));
  g.Advance(0.5);
  g.Back();
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.UiShown("Local_Selection"));
  EXPECT_TRUE(g.UiShown("Quit_Panel"));
  g.Back();
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.UiShown("Quit_Panel"));
}

TEST(Navigation, SettingsButtonOfTheMatchWaitsForTheSelectionScreenToFinishOpening) {
  ShellGame g;
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Local_Button")));
  g.Advance(0.3);
  EXPECT_FALSE(g.Match("Game_Play_Canvas/SettingButton")->ActiveSelf());
  g.Advance(0.2);
  EXPECT_TRUE(g.Match("Game_Play_Canvas/SettingButton")->ActiveSelf());
  EXPECT_FLOAT_EQ(g.Ui("Local_Selection/BG")->localScale.x, 1.f);
  g.TapUi("Local_Selection/BG/Start_Button");
  EXPECT_FLOAT_EQ(g.Ui("Local_Selection/BG")->localScale.x, 0.f);
  g.Manager().SetWinnerPlayer({});
  g.TapUi("Winner_Panel/Home_Button");
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.Match("Game_Play_Canvas/SettingButton")->ActiveSelf());
  EXPECT_TRUE(g.Match("Game_Play_Canvas/Back_Button")->ActiveSelf());
}

TEST(Navigation, BoardMessagesClearTwoSecondsAfterTheFirstOne) {
  ShellGame g;
  auto& text = g.Match("Game_Play_Canvas/DiseAdd_Text")->GetComponent<tav::TextLabel>()->text;
  g.Manager().SetTextToBoards("first");
  g.Advance(1.5);
  g.Manager().SetTextToBoards("second");
  EXPECT_EQ(text, "second");
  g.Advance(0.6);
  EXPECT_EQ(text, "");
}

// Clicks per operation, tapping through the app: a doubled or missing click shows here.
TEST(Navigation, EveryOperationPlaysItsClicks) {
  ShellGame g;
  auto back = [&] {
    g.Back();
    g.Advance(0.5);
  };
  const struct {
    const char* what;
    std::function<void()> act;
    int clicks;
  } steps[] = {
      {"versus-computer screen", [&] { g.TapUi("Main_Menu/Computer_Button"); }, 2},
      {"four sides", [&] { g.TapUi("Computer_Selection/BG/Four_Button"); }, 1},
      {"two sides", [&] { g.TapUi("Computer_Selection/BG/Two_Button"); }, 1},
      {"colour", [&] { g.TapUi("Computer_Selection/BG/Color_2"); }, 1},
      {"start against the computer", [&] { g.TapUi("Computer_Selection/BG/Start_Button"); }, 1},
      {"match settings strip", [&] { g.TapMatch("Game_Play_Canvas/SettingButton"); }, 1},
      {"strip sound", [&] { g.TapMatch("Game_Play_Canvas/Setting_Game_Play/Music"); }, 1},
      {"strip vibration", [&] { g.TapMatch("Game_Play_Canvas/Setting_Game_Play/Vibration"); }, 1},
      {"strip close", [&] { g.TapMatch("Game_Play_Canvas/Setting_Game_Play/Cencel"); }, 1},
      {"leave confirmation", [&] { g.TapMatch("Game_Play_Canvas/Back_Button"); }, 1},
      {"keep playing", [&] { g.TapUi("Leave_Panel/BG/No_Button"); }, 1},
      {"leave confirmation again", [&] { g.TapMatch("Game_Play_Canvas/Back_Button"); }, 1},
      {"leave", [&] { g.TapUi("Leave_Panel/BG/Yes_Button"); }, 1},
      {"pass-and-play screen", [&] { g.TapUi("Main_Menu/Local_Button"); }, 1},
      {"three people", [&] { g.TapUi("Local_Selection/BG/Three_Button"); }, 1},
      {"four people", [&] { g.TapUi("Local_Selection/BG/Four_Button"); }, 1},
      {"two people", [&] { g.TapUi("Local_Selection/BG/Two_Button"); }, 1},
      {"start pass-and-play", [&] { g.TapUi("Local_Selection/BG/Start_Button"); }, 1},
      {"winner board", [&] { g.Manager().SetWinnerPlayer({0}); }, 1},
      {"home", [&] { g.TapUi("Winner_Panel/Home_Button"); }, 1},
      {"rules", [&] { g.TapUi("Main_Menu/Rules_Button"); }, 1},
      {"rules close", [&] { g.TapUi("Rules_Panel/BG/Close_Button"); }, 1},
      {"settings panel", [&] { g.TapUi("Main_Menu/Setting"); }, 1},
      {"panel sound", [&] { g.TapUi("Setting_Panel/Music"); }, 1},
      {"panel vibration", [&] { g.TapUi("Setting_Panel/Vibration"); }, 1},
      {"panel close", [&] { g.TapUi("Setting_Panel/Cancel_Setting"); }, 0},
      {"back key: quit confirmation", back, 2},
      {"stay", [&] { g.TapUi("Quit_Panel/BG/No_Button"); }, 1},
      {"versus-computer screen again", [&] { g.TapUi("Main_Menu/Computer_Button"); }, 2},
      {"its back button", [&] { g.TapUi("Computer_Selection/BG/Back_Button"); }, 1},
      {"pass-and-play screen again", [&] { g.TapUi("Main_Menu/Local_Button"); }, 1},
      {"its back button", [&] { g.TapUi("Local_Selection/BG/Back_Button"); }, 1},
      {"back key: quit confirmation again", back, 2},
      {"quit", [&] { g.TapUi("Quit_Panel/BG/Yes_Button"); }, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    const int before = g.Clicks();
    s.act();
    EXPECT_EQ(g.Clicks() - before, s.clicks);
  }
  EXPECT_TRUE(g.AppServices().quitRequested);
}

// Bodies grow with the spring ease in 0.4 s; the toggles slide with the out-bounce ease, 0.3 s out
// and (on the menu's panel) 0.2 s back. Each case is looked at half-way and at its end.
TEST(Navigation, PanelsAndTogglesMoveWithTheirEasesAndDurations) {
  ShellGame g;
  using tav::Ease;
  auto tap = [&](tav::Node* n) { ASSERT_TRUE(g.Tap(n)); };
  auto scale = [&](const char* path) { return [&g, path] { return g.Ui(path)->localScale.x; }; };
  auto x = [](tav::Node* n) { return [n] { return n->localPosition.x; }; };
  tav::Node* panelFast = g.Ui("Setting_Panel/Fast_Moves");
  tav::Node* stripMusic = g.Manager().setting_game_play->FindChild("Music");
  tav::Node* stripVibration = g.Manager().setting_game_play->FindChild("Vibration");
  const struct {
    const char* what;
    std::function<void()> act;
    std::function<float()> value;
    Ease ease;
    double half;
    float from, to;
  } cases[] = {
      {"versus-computer screen", [&] { tap(g.Ui("Main_Menu/Computer_Button")); },
       scale("Computer_Selection/BG"), Ease::Spring, 0.2, 0, 1},
      {"pass-and-play screen", [&] { g.Back(); tap(g.Ui("Main_Menu/Local_Button")); },
       scale("Local_Selection/BG"), Ease::Spring, 0.2, 0, 1},
      {"rules panel", [&] { g.Back(); tap(g.Ui("Main_Menu/Rules_Button")); }, scale("Rules_Panel/BG"),
       Ease::Spring, 0.2, 0, 1},
      {"quit confirmation", [&] { g.Back(); g.Back(); }, scale("Quit_Panel/BG"), Ease::Spring, 0.2, 0, 1},
      {"settings panel opening", [&] { g.Back(); tap(g.Ui("Main_Menu/Setting")); }, x(panelFast), Ease::OutBounce,
       0.15, 0, 120},
      {"settings panel closing", [&] { tap(g.Ui("Setting_Panel/Cancel_Setting")); }, x(panelFast), Ease::OutBounce,
       0.1, 120, 0},
      {"strip opening: sound", [&] { g.StartLocalMatch(); tap(g.Match("Game_Play_Canvas/SettingButton")); },
       x(stripMusic), Ease::OutBounce, 0.15, -40, -145},
      {"strip closing", [&] { tap(g.Match("Game_Play_Canvas/Setting_Game_Play/Cencel")); }, x(stripMusic),
       Ease::OutBounce, 0.15, -145, -40},
      {"strip opening: vibration", [&] { tap(g.Match("Game_Play_Canvas/SettingButton")); }, x(stripVibration),
       Ease::OutBounce, 0.15, -40, -90},
      {"leave confirmation", [&] { tap(g.Match("Game_Play_Canvas/Back_Button")); }, scale("Leave_Panel/BG"),
       Ease::Spring, 0.2, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    g.Advance(c.half);
    EXPECT_NEAR(c.value(), c.from + (c.to - c.from) * tav::Evaluate(c.ease, 0.5f), 1e-3);
    g.Advance(c.half);
    EXPECT_NEAR(c.value(), c.to, 1e-4);
    g.Advance(0.5);
  }
  EXPECT_FLOAT_EQ(stripMusic->localPosition.y, -68.f);
}

// The same over the Statistics screen (the selection opened by a press of its button while the
// screen grows), with its reset's confirmation opened on top: the back key
// closes what is shown last at each press (the confirmation, the Statistics screen, then the
// selection), and the menu comes back only with the selection closed, never beside it.
TEST(Navigation, TheBackKeyClosesTheStatisticsConfirmationOverASelectionOpenedBelowIt) {
  ShellGame g;
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Statistics")));
  ASSERT_FALSE(g.Tap(g.Ui("Main_Menu/Computer_Button"))) << "the growing screen takes the tap";
  ASSERT_TRUE(Press(g.Ui("Main_Menu/Computer_Button")));
  g.Advance(0.5);
  ASSERT_TRUE(g.UiShown("Computer_Selection"));
  ASSERT_TRUE(g.UiShown("Statistics_Panel"));
  g.TapUi("Statistics_Panel/BG/Reset_Button");
  g.Advance(0.5);
  ASSERT_TRUE(g.UiShown("Statistics_Reset_Panel"));
  g.Back();
  EXPECT_FALSE(g.UiShown("Statistics_Reset_Panel"));
  EXPECT_TRUE(g.UiShown("Statistics_Panel"));
  EXPECT_TRUE(g.UiShown("Computer_Selection"));
  EXPECT_FALSE(g.UiShown("Main_Menu"));
  g.Back();
  EXPECT_FALSE(g.UiShown("Statistics_Panel"));
  EXPECT_TRUE(g.UiShown("Computer_Selection"));
  EXPECT_FALSE(g.UiShown("Main_Menu"));
  g.Back();
  EXPECT_FALSE(g.UiShown("Computer_Selection"));
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.AppServices().quitRequested);
}

// A match can start while a pop-up still grows over the menu: its selection screen's body is already
// grown (opened before and closed by the back key while it grew), and its buttons are pressed in the
// same frame as the pop-up opened (once by taps beside the pop-up's small body, as the monkey found
// it; the pop-up's blocker takes those now). The match takes its taps, never the pop-up left over it
// (the Statistics screen, the rules or the quit confirmation), and the back key in the match asks to
// leave it.
TEST(Navigation, AMatchStartedBesideAGrowingPopUpClosesIt) {
  struct Case {
    const char* popUp;      // opened by its menu button, or by the back key ("Quit_Panel")
    const char* opens;      // the menu button of the selection
    const char* selection;  // its screen
  };
  for (const Case& c : {Case{"Statistics_Panel", "Main_Menu/Local_Button", "Local_Selection"},
                        Case{"Statistics_Panel", "Main_Menu/Computer_Button", "Computer_Selection"},
                        Case{"Rules_Panel", "Main_Menu/Local_Button", "Local_Selection"},
                        Case{"Quit_Panel", "Main_Menu/Computer_Button", "Computer_Selection"}}) {
    SCOPED_TRACE(std::string(c.popUp) + " then " + c.selection);
    ShellGame g;
    // The selection opens and the back key closes it while it grows: its body grows on, hidden.
    ASSERT_TRUE(g.Tap(g.Ui(c.opens)));
    g.Back();
    g.Advance(0.5);
    ASSERT_TRUE(g.UiShown("Main_Menu"));
    ASSERT_FALSE(g.UiShown(c.selection));
    // In one frame: the pop-up, then the selection's button, four sides and Start pressed.
    const std::string popUp = c.popUp;
    if (popUp == "Quit_Panel")
      g.Back();
    else
      ASSERT_TRUE(g.Tap(g.Ui(popUp == "Rules_Panel" ? "Main_Menu/Rules_Button" : "Main_Menu/Statistics")));
    ASSERT_TRUE(g.UiShown(popUp));
    ASSERT_FALSE(g.Tap(g.Ui(c.opens))) << "the growing pop-up takes the tap";
    ASSERT_TRUE(Press(g.Ui(c.opens)));
    ASSERT_TRUE(Press(g.Ui(std::string(c.selection) + "/BG/Four_Button")));
    ASSERT_TRUE(Press(g.Ui(std::string(c.selection) + "/BG/Start_Button")));
    g.Advance(0.5);
    ASSERT_TRUE(g.MatchShown());
    for (const char* panel : {"Statistics_Panel", "Statistics_Reset_Panel", "Rules_Panel", "Quit_Panel"})
      EXPECT_FALSE(g.UiShown(panel)) << panel;
    // The first side's dice take the tap that rolls them.
    g.Advance(3);
    ASSERT_FALSE(GamePlayManager::instance->playPlayerOnBoard.empty());
    tav::Node* dices = GamePlayManager::instance->playPlayerOnBoard[0]->FindChild("Dices");
    ASSERT_NE(dices, nullptr);
    EXPECT_TRUE(g.Tap(dices)) << "the dice are reached";
    g.Back();
    EXPECT_TRUE(g.UiShown("Leave_Panel"));
    EXPECT_FALSE(g.AppServices().quitRequested);
  }
}
