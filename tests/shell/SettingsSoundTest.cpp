// Sound and vibration settings: first start, the two sets of toggles, muting across a restart,
// and the start-up guard that keeps one sound manager.
#include <filesystem>
#include <unistd.h>

#include "ShellFixture.h"
#include "shell/SoundsManager.h"

namespace {
// The process id and test name keep parallel runs and tests apart. Anything left in the directory
// is removed first, so a test starts without stored settings. Only the directory is made here, not
// the settings file, and the test that asks for the path removes the directory itself.
std::string TempSettingsPath() {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tav_shell_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return (dir / "settings").string();
}

// Reads the node's own active flag, not whether it is on screen, so a panel's images can be
// checked while the panel is closed. The path must exist under base, as the result of Find is used
// unchecked.
bool Image(ShellGame&, tav::Node* base, const std::string& path) { return base->Find(path)->ActiveSelf(); }
}  // namespace

TEST(Settings, FreshInstallShowsSoundOnAndVibrationOffAndOpensWithTheMenuButtonsHidden) {
  ShellGame g;
  // The fallback of -1 tells a stored 0 from an absent key: vibration is written as off at first
  // start, while sound is on with no Music key at all.
  EXPECT_EQ(g.platform->Settings().GetInt("Vibrate", -1), 0);
  EXPECT_FALSE(g.platform->Settings().HasKey("Music"));
  EXPECT_FLOAT_EQ(g.Audio().volume, 1.f);
  EXPECT_TRUE(g.Device().keepAwake);
  g.TapUi("Main_Menu/Setting");
  tav::Node* panel = g.Manager().setting_panel;
  EXPECT_EQ(panel->name, "Setting_Panel");
  EXPECT_TRUE(Image(g, panel, "Music/Button/On"));
  EXPECT_FALSE(Image(g, panel, "Music/Button/Off"));
  EXPECT_FALSE(Image(g, panel, "Vibration/Button/On"));
  EXPECT_TRUE(Image(g, panel, "Vibration/Button/Off"));
  for (const char* b : {"RatUs", "Share", "Setting"}) EXPECT_FALSE(g.UiShown(std::string("Main_Menu/") + b));

  // Closing with the cancel button: the menu buttons come back 0.2 s later, with no click.
  const int clicks = g.Clicks();
  // Tap is used instead of TapUi because TapUi would run the clock on by 0.5 s, past the moment
  // under test. The checks fall at 0.1 s and 0.25 s, on either side of the 0.2 s close.
  ASSERT_TRUE(g.Tap(g.Ui("Setting_Panel/Cancel_Setting")));
  g.Advance(0.1);
  EXPECT_FALSE(g.UiShown("Main_Menu/Setting"));
  EXPECT_TRUE(g.UiShown("Setting_Panel"));
  g.Advance(0.15);
  EXPECT_TRUE(g.UiShown("Main_Menu/Setting"));
  EXPECT_FALSE(g.UiShown("Setting_Panel"));
  EXPECT_EQ(g.Clicks(), clicks);

  // Closed by the back key and opened again before the close has finished: it stays open.
  g.TapUi("Main_Menu/Setting");
  g.Back();
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Setting")));
  // Half a second outlasts the 0.2 s close, so a close still pending from the back key would have
  // hidden the panel by now.
  g.Advance(0.5);
  EXPECT_TRUE(g.UiShown("Setting_Panel"));
  EXPECT_FALSE(g.UiShown("Main_Menu/Setting"));
}

TEST(Settings, ReopeningThePanelKeepsOneCloseHandlerPerButton) {
  ShellGame g;
  // Three rounds make a leak visible: a handler added at each opening and not taken off would
  // leave a count of 3 instead of 1.
  for (int i = 0; i < 3; ++i) {
    g.TapUi("Main_Menu/Setting");
    // TapAt returns the node that took the tap, which proves that the background closed the panel
    // and not something lying over it.
    ASSERT_EQ(g.Scene().TapAt({240, 60}), g.Ui("Setting_Panel/BG"));  // beside the card
    g.Advance(0.3);
    ASSERT_FALSE(g.UiShown("Setting_Panel"));
  }
  EXPECT_EQ(g.Ui("Setting_Panel/BG")->GetComponent<tav::Button>()->RuntimeListenerCount(), 1);
  EXPECT_EQ(g.Ui("Setting_Panel/Cancel_Setting")->GetComponent<tav::Button>()->RuntimeListenerCount(), 1);
  // Tapping the card itself does not close it.
  g.TapUi("Main_Menu/Setting");
  EXPECT_EQ(g.Scene().TapAt({240, 300}), g.Ui("Setting_Panel/Frame"));
  g.Advance(0.3);
  EXPECT_TRUE(g.UiShown("Setting_Panel"));
}

// The restart is played by two games on one settings path: the first is destroyed at the end of
// its block, before the second is built from the same file.
TEST(Settings, MutingInTheMatchStripMutesEverythingAndSurvivesARestart) {
  const std::string path = TempSettingsPath();
  {
    HeadlessOptions o;
    o.settingsPath = path;
    ShellGame g(o);
    g.StartLocalMatch();
    g.TapMatch("Game_Play_Canvas/SettingButton");
    tav::Node* strip = g.Manager().setting_game_play;
    ASSERT_TRUE(strip->ActiveSelf());
    EXPECT_FLOAT_EQ(strip->FindChild("Music")->localPosition.x, -145.f);
    ASSERT_TRUE(g.Tap(strip->FindChild("Music")));
    EXPECT_TRUE(g.log.Contains("Music"));
    EXPECT_TRUE(g.log.Contains("Music if"));
    EXPECT_FLOAT_EQ(g.Audio().volume, 0.f);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(g.platform->Settings().GetInt("Music", 1), 0);
    EXPECT_TRUE(Image(g, strip, "Music/Button/Off"));
    EXPECT_TRUE(Image(g, g.Manager().setting_panel, "Music/Button/Off"));
    // Every later sound plays at volume 0: the strip's close click, the rocket of the winner board.
    g.TapMatch("Game_Play_Canvas/Setting_Game_Play/Cencel");
    // Called directly with an empty list, this opens the winner board without a match being played
    // to its end.
    g.Manager().SetWinnerPlayer({});
    auto& played = g.Audio().played;
    // Muted clips are still recorded, with volume 0, so the test looks at volumes and not for
    // missing entries. The size is asserted first because size() - 2 would wrap around on a
    // shorter list.
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played.back().clip, "button_click");  // the strip closing as the board opens
    EXPECT_FLOAT_EQ(played.back().volume, 0.f);
    EXPECT_FLOAT_EQ(played[played.size() - 2].volume, 0.f);
    g.TapUi("Winner_Panel/Home_Button");
    g.TapUi("Main_Menu/Setting");
    EXPECT_TRUE(Image(g, g.Manager().setting_panel, "Music/Button/Off"));
    EXPECT_FALSE(Image(g, g.Manager().setting_panel, "Music/Button/On"));
  }
  HeadlessOptions o;
  o.settingsPath = path;
  ShellGame again(o);
  // Checked before any tap, so the volume can only come from the stored setting applied at
  // start-up.
  EXPECT_FLOAT_EQ(again.Audio().volume, 0.f);
  again.TapUi("Main_Menu/Rules_Button");
  ASSERT_FALSE(again.Audio().played.empty());
  EXPECT_FLOAT_EQ(again.Audio().played.back().volume, 0.f);
  // Switching it back on from the main menu's panel.
  again.TapUi("Rules_Panel/BG/Close_Button");
  again.TapUi("Main_Menu/Setting");
  ASSERT_TRUE(again.Tap(again.Ui("Setting_Panel/Music")));
  EXPECT_TRUE(again.log.Contains("Music else"));
  EXPECT_FLOAT_EQ(again.Audio().volume, 1.f);
  EXPECT_EQ(again.platform->Settings().GetInt("Music", 0), 1);
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(Settings, VibrationToggleDecidesFromThePanelAndKeepsBothSetsEqual) {
  ShellGame g;
  g.StartComputerMatch();
  g.TapMatch("Game_Play_Canvas/SettingButton");
  tav::Node* strip = g.Manager().setting_game_play;
  // The tap goes to the match strip alone, yet the images of both sets must follow it.
  ASSERT_TRUE(g.Tap(strip->FindChild("Vibration")));
  EXPECT_EQ(g.platform->Settings().GetInt("Vibrate", 0), 1);
  for (tav::Node* base : {strip, g.Manager().setting_panel}) {
    EXPECT_TRUE(Image(g, base, "Vibration/Button/On"));
    EXPECT_FALSE(Image(g, base, "Vibration/Button/Off"));
  }
  ASSERT_TRUE(g.Tap(strip->FindChild("Vibration")));
  EXPECT_EQ(g.platform->Settings().GetInt("Vibrate", 1), 0);
  EXPECT_TRUE(Image(g, g.Manager().setting_panel, "Vibration/Button/Off"));
}

TEST(Settings, TheVibrationSwitchShowsOnlyWhereTheDeviceCanVibrate) {
  for (const bool canVibrate : {true, false}) {
    SCOPED_TRACE(canVibrate ? "a device that vibrates" : "a device that cannot vibrate");
    ShellGame g;
    // The device is changed after start-up and before the panel opens, so the layout has to follow
    // the device's state at opening.
    g.Device().canVibrate = canVibrate;
    EXPECT_EQ(g.platform->Settings().GetInt("Vibrate", -1), 0) << "the first-start default stays";

    g.TapUi("Main_Menu/Setting");
    tav::Node* panel = g.Manager().setting_panel;
    EXPECT_EQ(g.Shown(panel->FindChild("Vibration")), canVibrate);
    // With vibration present, sound stands at 0 and fast moves at 120; without it, the two sit
    // evenly about the centre at -75 and 75.
    EXPECT_FLOAT_EQ(panel->FindChild("Music")->localPosition.x, canVibrate ? 0.f : -75.f)
        << "sound and fast moves share the row without it";
    EXPECT_FLOAT_EQ(panel->FindChild("Fast_Moves")->localPosition.x, canVibrate ? 120.f : 75.f);
    // On the vibration switch's outer half, clear of the sound switch: a hidden switch takes no tap.
    const tav::Vector2 c = g.Scene().ScreenCentre(panel);
    // The point is 170 left of the panel's centre. Without vibration the sound switch is centred
    // at -75, so the tap lands 95 to its left, and the stored 0 must stay.
    g.Scene().TapAt({c.x - 170, c.y + 10});
    EXPECT_EQ(g.platform->Settings().GetInt("Vibrate", -1), canVibrate ? 1 : 0);
    // The panel has to be closed, and its delay run out, before the main menu is used to start a
    // match.
    g.Back();
    g.Advance(0.5);

    g.StartComputerMatch();
    g.TapMatch("Game_Play_Canvas/SettingButton");
    tav::Node* strip = g.Manager().setting_game_play;
    EXPECT_EQ(g.Shown(strip->FindChild("Vibration")), canVibrate);
    EXPECT_FLOAT_EQ(strip->FindChild("Music")->localPosition.x, canVibrate ? -145.f : -90.f);
    // The sound switch still works from where it stands.
    ASSERT_TRUE(g.Tap(strip->FindChild("Music")));
    EXPECT_EQ(g.platform->Settings().GetInt("Music", 1), 0);
  }
}

TEST(SoundManager, StartUpGuardMakesOneLiveSoundManagerAndBackStackWhenTheSceneHasNone) {
  HeadlessOptions o;
  // Holding back the start lets the test take both managers out of the scene first, so the guard
  // in Start has something to replace.
  o.start = false;
  ShellGame g(o);
  g.Scene().Destroy(g.Ctx().soundManager);
  g.Scene().Destroy(g.Ctx().stackManager);
  g.Scene().CollectGarbage();
  g.app->Start();
  for (const char* tag : {"sound", "stack"}) {
    int live = 0;
    for (tav::Node* n : g.Scene().FindAllWithTag(tag))
      if (n->ActiveInHierarchy()) ++live;
    EXPECT_EQ(live, 1) << tag;
  }
  ASSERT_NE(SoundsManager::instance, nullptr);
  g.TapUi("Main_Menu/Local_Button");
  EXPECT_EQ(g.Clicks(), 1);
  // The new back stack holds the screen just opened and takes the back key.
  g.Back();
  EXPECT_EQ(g.Clicks(), 2);
  EXPECT_FALSE(g.UiShown("Local_Selection"));
  EXPECT_TRUE(g.UiShown("Main_Menu"));
}

TEST(SoundManager, StopSoundCutsPlaybackAndLaterClipsPlay) {
  ShellGame g;
  g.StartLocalMatch();
  g.Manager().SetWinnerPlayer({});
  EXPECT_EQ(g.Played("winner_rocket"), 1);
  EXPECT_TRUE(g.Manager().firePartical->FindChild("Roket")->GetComponent<tav::ParticleEffect>()->IsPlaying());
  g.TapUi("Winner_Panel/Home_Button");
  // A count of exactly 1 also shows that neither starting the match nor opening the winner board
  // stopped the audio.
  EXPECT_EQ(g.Audio().stops, 1);
  EXPECT_FALSE(g.Manager().firePartical->FindChild("Roket")->GetComponent<tav::ParticleEffect>()->IsPlaying());
  EXPECT_FALSE(g.Manager().firePartical->ActiveSelf());
  // The count is taken after the stop and the Home click, so the one click added below must come
  // from a clip played after playback was cut.
  const int clicks = g.Clicks();
  g.TapUi("Main_Menu/Local_Button");
  EXPECT_EQ(g.Clicks(), clicks + 1);
}
