// The selection screens: counts, name rows and their inputs, the computer's level, and what the start
// buttons hand over.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ShellFixture.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"

namespace {
tav::TextInput* Input(ShellGame& g, const std::string& row) {
  return g.Ui("Local_Selection/BG/InPutFild/" + row + "/InputField")->GetComponent<tav::TextInput>();
}
std::string Placeholder(ShellGame& g, const std::string& row) { return Input(g, row)->Placeholder()->text; }
}  // namespace

TEST(Selection, ComputerFourThenTwoSidesStartsATwoSideMatch) {
  ShellGame g;
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Four_Button");
  EXPECT_EQ(Placeholder(g, "TWO"), "Computer 1");
  EXPECT_EQ(Placeholder(g, "FOUR"), "Computer 3");
  g.TapUi("Computer_Selection/BG/Two_Button");
  EXPECT_EQ(Placeholder(g, "ONE"), "You");
  EXPECT_EQ(Placeholder(g, "THREE"), "Computer");
  g.TapUi("Computer_Selection/BG/Start_Button");
  EXPECT_EQ(BoardSetUP::playerSize, 2);
  EXPECT_TRUE(g.MatchShown());
  EXPECT_FALSE(g.UiShown("Computer_Selection"));
  EXPECT_FALSE(g.UiShown("Main_Menu"));
  EXPECT_FLOAT_EQ(g.Ui("Computer_Selection/BG")->localScale.x, 0.f);  // grown again at the next opening
}

TEST(Selection, StartBeforeAnyCountButtonIsATwoSideMatchOnBothScreens) {
  ShellGame g;
  g.StartLocalMatch();
  EXPECT_EQ(BoardSetUP::playerSize, 2);
  g.TapMatch("Game_Play_Canvas/Back_Button");
  g.TapUi("Leave_Panel/BG/Yes_Button");
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Four_Button");
  g.Back();
  g.StartComputerMatch();  // reopening reset the four sides
  EXPECT_EQ(BoardSetUP::playerSize, 2);
}

// Each count lays out marks, rows, typing and placeholders; with two people rows TWO and THREE swap.
TEST(Selection, PassAndPlayCountsLayOutTheNameRows) {
  struct Case {
    const char* button;
    const char* mark;
    bool inUse[4];
    const char* names[4];
    float twoY, threeY;
    int sides;
  };
  const Case cases[] = {
      {"Three_Button", "HighLighter_2", {true, true, true, false}, {"Player 1", "Player 2", "Player 3", "Player 4"}, 80, 0, 3},
      {"Two_Button", "HighLighter_1", {true, false, true, false}, {"Player 1", "Player 3", "Player 2", "Player 4"}, 0, 80, 2},
      {"Four_Button", "HighLighter_3", {true, true, true, true}, {"Player 1", "Player 2", "Player 3", "Player 4"}, 80, 0, 4},
  };
  const char* rows[4] = {"ONE", "TWO", "THREE", "FOUR"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ShellGame g;
    g.TapUi("Main_Menu/Local_Button");
    g.TapUi(std::string("Local_Selection/BG/") + c.button);
    for (const char* m : {"HighLighter_1", "HighLighter_2", "HighLighter_3"})
      EXPECT_EQ(g.UiShown(std::string("Local_Selection/BG/") + m), std::string(m) == c.mark) << m;
    for (int i = 0; i < 4; ++i) {
      const std::string row = std::string("Local_Selection/BG/InPutFild/") + rows[i];
      EXPECT_TRUE(g.UiShown(row));
      EXPECT_EQ(g.UiShown(row + "/Select_Image"), c.inUse[i]) << rows[i];
      EXPECT_EQ(Input(g, rows[i])->interactable, c.inUse[i]) << rows[i];
      EXPECT_EQ(Placeholder(g, rows[i]), c.names[i]) << rows[i];
    }
    EXPECT_FLOAT_EQ(g.Ui("Local_Selection/BG/InPutFild/TWO")->localPosition.y, c.twoY);
    EXPECT_FLOAT_EQ(g.Ui("Local_Selection/BG/InPutFild/THREE")->localPosition.y, c.threeY);
    g.TapUi("Local_Selection/BG/Start_Button");
    EXPECT_EQ(BoardSetUP::playerSize, c.sides);
  }
}

TEST(Selection, NameInputsTakeTwelveCharactersAndRefuseControlsAndBrokenText) {
  ShellGame g;
  g.TapUi("Main_Menu/Local_Button");
  g.TapUi("Local_Selection/BG/Three_Button");
  g.TapUi("Local_Selection/BG/Two_Button");
  // The row not in use takes no typing; a tap on it leaves no input focused.
  ASSERT_TRUE(g.Tap(g.Ui("Local_Selection/BG/InPutFild/TWO/InputField")));
  EXPECT_FALSE(g.Scene().TypeText("Bob"));
  EXPECT_EQ(Input(g, "TWO")->text, "");

  g.Type("THREE", "Zoë Åsa Ünal");  // twelve characters, fifteen bytes
  EXPECT_EQ(Input(g, "THREE")->text, "Zoë Åsa Ünal");
  EXPECT_FALSE(g.Scene().TypeText("x"));
  g.Type("ONE", "Ann\n");
  EXPECT_FALSE(g.Scene().TypeText("\x1b"));
  EXPECT_FALSE(g.Scene().TypeText("\xc3("));
  EXPECT_TRUE(g.Scene().TypeText("Ann"));
  EXPECT_EQ(Input(g, "ONE")->text, "Ann");

  // Names of a two-person match come from rows ONE and THREE.
  auto& fields = BoardSetUP::instance->playerNameListInPutFilds;
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0], Input(g, "ONE"));
  EXPECT_EQ(fields[2], Input(g, "THREE"));
  EXPECT_EQ(LocalMode::instince->size, 2);
  EXPECT_TRUE(LocalMode::instince->isCheck);
  g.TapUi("Local_Selection/BG/Start_Button");
  EXPECT_EQ(BoardSetUP::playerSize, 2);
}

TEST(Selection, BackButtonsLeaveForTheMenuAndResetTheScreen) {
  ShellGame g;
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Four_Button");
  g.TapUi("Computer_Selection/BG/Color_4");
  int clicks = g.Clicks();
  g.TapUi("Computer_Selection/BG/Back_Button");
  EXPECT_EQ(g.Clicks(), clicks + 1);
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_FALSE(g.UiShown("Computer_Selection"));
  EXPECT_FLOAT_EQ(g.Ui("Computer_Selection/BG")->localScale.x, 0.f);
  EXPECT_EQ(BoardSetUP::instance->playerTokenColorValue, 0);
  EXPECT_EQ(BoardSetUP::playerSize, 2);
  EXPECT_FALSE(ComputerMode::instince->isCheck);
  EXPECT_EQ(ComputerMode::instince->size, 4);  // kept, but unused while isCheck is false
  EXPECT_TRUE(g.Ui("Computer_Selection/BG/HighLighter_1")->ActiveSelf());
  EXPECT_TRUE(g.Ui("Computer_Selection/BG/Color_Selecter_1")->ActiveSelf());
  EXPECT_FALSE(g.Ui("Computer_Selection/BG/Color_Selecter_4")->ActiveSelf());

  g.TapUi("Main_Menu/Local_Button");
  g.TapUi("Local_Selection/BG/Four_Button");
  g.Type("FOUR", "Dee");
  clicks = g.Clicks();
  g.TapUi("Local_Selection/BG/Back_Button");
  EXPECT_EQ(g.Clicks(), clicks + 1);
  EXPECT_TRUE(g.UiShown("Main_Menu"));
  EXPECT_EQ(LocalMode::instince->size, 0);
  EXPECT_FALSE(LocalMode::instince->isCheck);
  EXPECT_EQ(BoardSetUP::instance->playerNameListInPutFilds[3]->text, "");
  EXPECT_TRUE(g.Ui("Local_Selection/BG/HighLighter_1")->ActiveSelf());
  // The back key on the bare menu now asks to quit: the screens left nothing open.
  g.Back();
  EXPECT_TRUE(g.UiShown("Quit_Panel"));
}

// A name field takes twelve characters; one more typed is refused, and a hint under the field says
// why for a moment (in any script: the limit counts characters, not bytes).
TEST(Selection, ALetterOverTheLimitIsRefusedWithAHint) {
  ShellGame g;
  g.TapUi("Main_Menu/Local_Button");
  tav::Node* hint = g.Ui("Local_Selection/BG/InPutFild/ONE/Limit_Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(g.Shown(hint));
  for (const std::string twelve : {"Maximilianus", "さくらさくらさくらさくら"}) {
    SCOPED_TRACE(twelve);
    Input(g, "ONE")->SetText("");
    g.Type("ONE", twelve);
    EXPECT_EQ(Input(g, "ONE")->text, twelve);
    EXPECT_FALSE(g.Shown(hint)) << "twelve characters fit";
    EXPECT_FALSE(g.Scene().TypeText("x"));
    EXPECT_EQ(Input(g, "ONE")->text, twelve) << "the 13th is refused";
    EXPECT_TRUE(g.Shown(hint));
    EXPECT_NE(hint->GetComponent<tav::TextLabel>()->text.find("12"), std::string::npos);
    g.Advance(2.0);
    EXPECT_TRUE(g.Shown(hint)) << "long enough to be read";
    g.Advance(1.0);
    EXPECT_FALSE(g.Shown(hint));
  }
  // Only the field that refused shows it; leaving the screen hides it at once.
  g.Type("THREE", "ThirteenChars");
  EXPECT_TRUE(g.UiShown("Local_Selection/BG/InPutFild/THREE/Limit_Hint"));
  EXPECT_FALSE(g.Shown(hint));
  g.Back();
  g.TapUi("Main_Menu/Local_Button");
  EXPECT_FALSE(g.UiShown("Local_Selection/BG/InPutFild/THREE/Limit_Hint"));
}

// The computer's level: marked on the screen with what it does, kept in the settings file across
// runs of the app, and handed to the computer's sides (never the person's) when the match starts.
TEST(Selection, TheComputerLevelIsRememberedAcrossRunsAndPlaysTheComputerSides) {
  const auto dir = std::filesystem::temp_directory_path() / ("tav_level_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "settings").string();
  auto marked = [](ShellGame& g) {
    std::string which;
    for (int k = 1; k <= 3; ++k)
      if (g.UiShown("Computer_Selection/BG/Level_HighLighter_" + std::to_string(k))) which += std::to_string(k);
    return which;  // 1 Easy, 2 Normal, 3 Hard
  };
  auto text = [](ShellGame& g) {
    return g.Ui("Computer_Selection/BG/Level_Text")->GetComponent<tav::TextLabel>()->text;
  };
  HeadlessOptions o;
  o.settingsPath = path;
  {
    ShellGame g(o);
    const int before = g.Clicks();
    g.TapUi("Main_Menu/Computer_Button");
    EXPECT_EQ(g.Clicks() - before, 2);  // the opening's two clicks, none for the level shown
    EXPECT_EQ(marked(g), "2");
    EXPECT_EQ(text(g), ComputerMode::LevelText(core::Level::Normal));
    g.TapUi("Computer_Selection/BG/Level_Easy");
    EXPECT_EQ(marked(g), "1");
    g.TapUi("Computer_Selection/BG/Level_Hard");
    EXPECT_EQ(g.Clicks() - before, 4);
    EXPECT_EQ(marked(g), "3");
    EXPECT_EQ(text(g), ComputerMode::LevelText(core::Level::Hard));
    EXPECT_NE(text(g), ComputerMode::LevelText(core::Level::Easy));
    g.Back();  // the back key leaves the screen; the level stays chosen
  }
  {
    std::ifstream file(path);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("ComputerLevel 2"), std::string::npos) << saved;
  }
  {
    ShellGame g(o);
    g.TapUi("Main_Menu/Computer_Button");
    EXPECT_EQ(marked(g), "3");
    g.TapUi("Computer_Selection/BG/Four_Button");
    g.TapUi("Computer_Selection/BG/Start_Button");
    GamePlayManager* gm = GamePlayManager::instance;
    const core::Match m = gm->Snap();
    EXPECT_FALSE(m.sides[0].cpu);
    EXPECT_EQ(m.LevelOf(0), core::Level::Normal);
    for (int i = 1; i < 4; ++i) {
      EXPECT_TRUE(m.sides[i].cpu) << i;
      EXPECT_EQ(m.LevelOf(i), core::Level::Hard) << i;
    }
    // A pass-and-play match has no computer, and so no levels.
    g.TapMatch("Game_Play_Canvas/Back_Button");
    g.TapUi("Leave_Panel/BG/Yes_Button");
    g.StartLocalMatch();
    const core::Match local = gm->Snap();
    for (int i = 0; i < local.sideCount; ++i) EXPECT_EQ(local.LevelOf(i), core::Level::Normal) << i;
    // A stored value that is no level reads as Normal.
    g.platform->Settings().SetInt(ComputerMode::kLevelKey, 7);
    g.TapMatch("Game_Play_Canvas/Back_Button");
    g.TapUi("Leave_Panel/BG/Yes_Button");
    g.TapUi("Main_Menu/Computer_Button");
    EXPECT_EQ(marked(g), "2");
  }
  std::filesystem::remove_all(dir);
}
