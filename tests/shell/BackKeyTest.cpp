// The back key by what is on screen, and the navigation around it: clicks, panels, resets.
#include "ShellFixture.h"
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
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Music")->localPosition.x, 120.f);
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Vibration")->localPosition.x, -120.f);
  const int before = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks(), before + 1);
  EXPECT_FALSE(g.UiShown("Setting_Panel"));
  for (const char* b : {"RatUs", "Share", "Setting"}) EXPECT_TRUE(g.UiShown(std::string("Main_Menu/") + b));
  g.Advance(0.25);
  EXPECT_FLOAT_EQ(g.Ui("Setting_Panel/Music")->localPosition.x, 0.f);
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
