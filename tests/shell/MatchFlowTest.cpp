// The shell around a real match: names and side counts handed over, the name labels' turn, the
// board scale, vibration from the next roll, and the way back to a reset menu.
#include "ShellFixture.h"
#include "board/PlayerController.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"

namespace {
std::vector<std::string> SideNames() {
  std::vector<std::string> out;
  for (tav::Node* n : GamePlayManager::instance->playPlayerOnBoard)
    out.push_back(n->GetComponent<PlayerController>()->playerName);
  return out;
}

float NameTurn(int seat) {
  auto* pc = GamePlayManager::instance->allPlayer[static_cast<size_t>(seat)]->GetComponent<PlayerController>();
  return pc->myProfile->FindChild("Text")->localTurn;
}
}  // namespace

TEST(MatchFlow, ThreeThenTwoPeopleNameTheMatchFromRowsOneAndThree) {
  ShellGame g;
  // Opened twice: the labels end half a turn round, not a full turn back to upright.
  g.TapUi("Main_Menu/Local_Button");
  g.Back();
  g.TapUi("Main_Menu/Local_Button");
  g.TapUi("Local_Selection/BG/Three_Button");
  g.Type("TWO", "Bob");
  g.TapUi("Local_Selection/BG/Two_Button");
  g.Type("ONE", "Ann");
  g.TapUi("Local_Selection/BG/Start_Button");
  EXPECT_EQ(SideNames(), (std::vector<std::string>{"Ann", "Player 2"}));
  EXPECT_FLOAT_EQ(NameTurn(2), 180.f);
  EXPECT_FLOAT_EQ(NameTurn(3), 180.f);
}

TEST(MatchFlow, ComputerFourThenTwoSidesPlaysTwoSidesUprightWithTheComputerNames) {
  ShellGame g;
  g.TapUi("Main_Menu/Local_Button");  // labels turned for pass-and-play first
  g.Back();
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Four_Button");
  g.TapUi("Computer_Selection/BG/Two_Button");
  g.TapUi("Computer_Selection/BG/Color_3");
  g.TapUi("Computer_Selection/BG/Start_Button");
  EXPECT_EQ(SideNames(), (std::vector<std::string>{"You", "Computer"}));
  EXPECT_FLOAT_EQ(NameTurn(2), 0.f);
  EXPECT_FLOAT_EQ(BoardSetUP::instance->Board->localTurn, -180.f);
  // Leaving through the confirmation turns the board back and resets both screens.
  g.TapMatch("Game_Play_Canvas/Back_Button");
  g.TapUi("Leave_Panel/BG/Yes_Button");
  EXPECT_FLOAT_EQ(BoardSetUP::instance->Board->localTurn, 0.f);
  EXPECT_TRUE(GamePlayManager::instance->playPlayerOnBoard.empty());
  EXPECT_EQ(GamePlayManager::TURN_INDEX, -1);
  g.StartLocalMatch();  // colour 0 again for the next pass-and-play match
  EXPECT_EQ(GamePlayManager::instance->playPlayerOnBoard.front()->GetComponent<PlayerController>()->playerColorNumber, 0);
}

TEST(MatchFlow, VibrationStartsWithTheNextRollAfterSwitchingItOn) {
  ShellGame g;
  g.StartLocalMatch();
  EXPECT_EQ(g.Device().vibrations, 0);  // first start: off
  g.TapMatch("Game_Play_Canvas/SettingButton");
  ASSERT_TRUE(g.Tap(g.Manager().setting_game_play->FindChild("Vibration")));
  g.TapMatch("Game_Play_Canvas/Setting_Game_Play/Cencel");
  EXPECT_EQ(g.Device().vibrations, 0);
  // Side 0 rolls 1 and 2: nothing can leave the nest, the turn passes and the next roll is readied.
  g.platform->random.Force({1, 2});
  tav::Node* dices = GamePlayManager::instance->playPlayerOnBoard[0]->FindChild("Dices");
  ASSERT_TRUE(g.Tap(dices));
  g.Advance(3);
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
  EXPECT_EQ(g.Device().vibrations, 1);
}
