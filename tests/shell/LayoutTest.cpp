// Every button of each screen lies on the screen and takes a tap at its centre (nothing of the
// same screen covers it).
#include <functional>

#include "ShellFixture.h"

namespace {
void ExpectButtonsReachable(ShellGame& g, tav::Node* root) {
  EXPECT_TRUE(root->ActiveInHierarchy()) << root->Path() << " is not on screen";
  std::function<void(tav::Node*)> walk = [&](tav::Node* n) {
    if (!n->ActiveSelf()) return;
    auto* b = n->GetComponent<tav::Button>();
    auto* in = n->GetComponent<tav::TextInput>();
    if ((b && b->interactable) || in) {
      const tav::Vector2 c = g.Scene().ScreenCentre(n);
      EXPECT_TRUE(c.x > 0 && c.x < 480 && c.y > 0 && c.y < 854) << n->Path();
      EXPECT_EQ(g.Scene().HitTest(c), n) << n->Path() << " is covered";
    }
    for (auto& ch : n->Children()) walk(ch.get());
  };
  walk(root);
}
}  // namespace

TEST(Layout, EveryButtonOfEachScreenTakesItsTaps) {
  ShellGame g;
  ExpectButtonsReachable(g, g.Ui("Main_Menu"));
  g.TapUi("Main_Menu/Computer_Button");
  ExpectButtonsReachable(g, g.Ui("Computer_Selection"));
  g.Back();
  g.TapUi("Main_Menu/Local_Button");
  g.TapUi("Local_Selection/BG/Four_Button");
  ExpectButtonsReachable(g, g.Ui("Local_Selection"));
  g.Back();
  g.TapUi("Main_Menu/Rules_Button");
  ExpectButtonsReachable(g, g.Ui("Rules_Panel"));
  g.Back();
  g.TapUi("Main_Menu/Setting");
  ExpectButtonsReachable(g, g.Ui("Setting_Panel/Music"));
  ExpectButtonsReachable(g, g.Ui("Setting_Panel/Vibration"));
  ExpectButtonsReachable(g, g.Ui("Setting_Panel/Cancel_Setting"));
  g.Back();
  g.Back();
  g.Advance(0.5);
  ExpectButtonsReachable(g, g.Ui("Quit_Panel"));
  g.Back();
  g.StartLocalMatch();
  g.TapMatch("Game_Play_Canvas/SettingButton");
  ExpectButtonsReachable(g, g.Manager().setting_game_play);
  ExpectButtonsReachable(g, g.Match("Game_Play_Canvas/Back_Button"));
  g.TapMatch("Game_Play_Canvas/Back_Button");
  ExpectButtonsReachable(g, g.Ui("Leave_Panel"));
  g.Back();
  g.Manager().SetWinnerPlayer({});
  ExpectButtonsReachable(g, g.Ui("Winner_Panel"));
}
