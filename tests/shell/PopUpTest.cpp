// Pop-up panels take every tap from the moment they show, while their body is still growing.
#include <functional>
#include <string>

#include "ShellFixture.h"
#include "shell/StackManager.h"

namespace {

struct PopUpCase {
  const char* name;
  std::function<void(ShellGame&)> open;  // from the main menu, up to the frame the panel shows in
  const char* panel;
  const char* below;  // a button under the panel that takes taps while the panel is closed
  std::function<bool(ShellGame&)> belowActed;  // what a tap that reached it would have done
};

bool ComputerScreenShown(ShellGame& g) { return g.UiShown("Computer_Selection"); }

}  // namespace

TEST(PopUp, ATapJustAfterItOpensDoesNothingBelowWhileTheBodyStillGrows) {
  const PopUpCase cases[] = {
      {"quit confirmation", [](ShellGame& g) { g.Back(); }, "Quit_Panel", "Main_Menu/Computer_Button",
       ComputerScreenShown},
      {"rules panel", [](ShellGame& g) { ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Rules_Button"))); }, "Rules_Panel",
       "Main_Menu/Local_Button", [](ShellGame& g) { return g.UiShown("Local_Selection"); }},
      {"statistics screen", [](ShellGame& g) { ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Statistics"))); },
       "Statistics_Panel", "Main_Menu/Computer_Button", ComputerScreenShown},
      {"leave confirmation",
       [](ShellGame& g) {
         g.StartComputerMatch();
         ASSERT_TRUE(g.Tap(g.Match("Game_Play_Canvas/Back_Button")));
       },
       "Leave_Panel", "Game_Play_Canvas/SettingButton",
       [](ShellGame& g) { return g.Shown(g.Manager().setting_game_play); }},
  };
  for (const PopUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShellGame g;
    c.open(g);
    ASSERT_TRUE(g.UiShown(c.panel));
    tav::Node* below = std::string(c.below).rfind("Game_Play_Canvas", 0) == 0 ? g.Match(c.below) : g.Ui(c.below);
    ASSERT_TRUE(g.Shown(below));
    const size_t entries = StackManager::instance->stack.size();
    const int clicks = g.Clicks();
    // One frame after opening, a few frames later, and most of the way through the spring.
    for (double after : {0.0, 1.0 / 60, 0.05, 0.15}) {
      g.Advance(after);
      g.Frame();
      const float scale = g.Ui(std::string(c.panel) + "/BG")->localScale.x;
      if (after < 0.1) {
        EXPECT_LT(scale, 0.9f) << "at " << after << " s the body should still be growing";
      }
      EXPECT_FALSE(g.Tap(below)) << "a tap " << after << " s after opening reached " << c.below;
      g.Frame();
      EXPECT_FALSE(c.belowActed(g));
      EXPECT_TRUE(g.UiShown(c.panel));
    }
    EXPECT_EQ(g.Clicks(), clicks);
    EXPECT_EQ(StackManager::instance->stack.size(), entries);
    // Grown, the body is whole, and once the panel closes the button below takes taps again.
    g.Advance(0.5);
    EXPECT_FLOAT_EQ(g.Ui(std::string(c.panel) + "/BG")->localScale.x, 1.f);
    g.Back();
    g.Advance(0.5);
    ASSERT_FALSE(g.UiShown(c.panel));
    EXPECT_TRUE(g.Tap(below));
    g.Advance(0.5);
    EXPECT_TRUE(c.belowActed(g));
  }
}
