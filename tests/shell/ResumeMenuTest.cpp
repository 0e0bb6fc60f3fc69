// Resuming from the main menu, as a person meets it: a match left through its confirmation is
// offered on the menu (who plays, whose turn) and goes on in a new app exactly where its turn began;
// starting a new match replaces the save; whatever lies in the save's place and cannot be resumed
// is kept aside whole with one error line and the menu offers nothing; the window's quit path writes
// the save first. And "Play again" on the winner board, and the Fast moves switch.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/SavedMatch.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"
#include "setup/BoardSetUP.h"
#include "shell/MatchResume.h"
#include "shell/MatchSaveFile.h"
#include "shell/StatisticsManager.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

HeadlessOptions On(const std::string& settings) {
  HeadlessOptions o;
  o.settingsPath = settings;
  return o;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }

core::SavedMatch ReadSave(const std::string& path) {
  core::SavedMatch s;
  const core::SaveReadResult r = core::ReadSavedMatch(Read(path), s);
  EXPECT_EQ(r.status, core::SaveRead::Ok) << r.why;
  return s;
}

std::string Detail(ShellGame& g) {
  auto* l = g.Ui("Main_Menu/Resume_Button/Detail")->GetComponent<tav::TextLabel>();
  return l ? l->text : std::string();
}

// The error lines of the run, one to a line.
// The error lines of the run about saved matches, one to a line.
std::string Errors(const ShellGame& g) {
  std::string out;
  for (const tav::LogLine& l : g.log.Lines())
    if (l.level == tav::LogLevel::Error && (l.text.rfind("Saved match", 0) == 0 || l.text.rfind("The match", 0) == 0))
      out += l.text + "\n";
  return out;
}
int ErrorCount(const ShellGame& g) {
  const std::string e = Errors(g);
  return static_cast<int>(std::count(e.begin(), e.end(), '\n'));
}

tav::Node* Dices(int side) { return GamePlayManager::instance->playPlayerOnBoard[static_cast<size_t>(side)]->Child(1); }

// Puts token t of side i at a local path index, as if it had moved there.
void Place(int i, int t, int local) {
  GamePlayManager* gm = GamePlayManager::instance;
  TokenController* tc = gm->Token(i, t);
  PlayerController* pc = gm->Side(i);
  tc->tokenLocalIndex = local;
  tc->tokenGlobalIndex = local < 0 ? -1 : pc->myGlobalPath[static_cast<size_t>(local)];
  const tav::Vector2 p = local < 0 ? pc->playerTokenNestPosition[static_cast<size_t>(t)]
                                   : GlobalPositions::globalPositionsList[static_cast<size_t>(tc->tokenGlobalIndex)];
  pc->playerTokenList[static_cast<size_t>(t)]->localPosition = {p.x, p.y, 0};
}

// A person's roll with forced dice, and everything that follows until a person must act again.
void Roll(ShellGame& g, int a, int b) {
  g.platform->random.Force({a, b});
  ASSERT_TRUE(g.Tap(Dices(GamePlayManager::TURN_INDEX)));
  g.Advance(20);
}
}  // namespace

TEST(ResumeMenu, AMatchLeftThroughItsConfirmationIsOfferedAndGoesOnInANewApp) {
  TempFolder folder("resume");
  const std::string settings = folder / "settings", save = settings + ".match";
  core::SavedMatch left;
  {
    ShellGame g(On(settings));
    EXPECT_FALSE(g.UiShown("Main_Menu/Resume_Button")) << "nothing to resume on a fresh install";
    EXPECT_TRUE(g.UiShown("Main_Menu/Tagline"));
    g.TapUi("Main_Menu/Computer_Button");
    g.TapUi("Computer_Selection/BG/Four_Button");
    g.TapUi("Computer_Selection/BG/Color_3");
    g.TapUi("Computer_Selection/BG/Level_Easy");
    g.TapUi("Computer_Selection/BG/Start_Button");
    // The person brings a token out and moves it; the three computers play their turns.
    Roll(g, 5, 3);
    ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
    ASSERT_TRUE(Dices(0)->GetComponent<tav::TapArea>()->enabled) << "the person's turn has begun";
    const core::Match atTurn = GamePlayManager::instance->Snap();
    ASSERT_TRUE(fs::exists(save));
    // Leaving asks once, says the match can be resumed, and asks nothing more.
    g.TapMatch("Game_Play_Canvas/Back_Button");
    EXPECT_EQ(g.Ui("Leave_Panel/BG/Text")->GetComponent<tav::TextLabel>()->text, MatchResume::kLeaveResumable);
    g.TapUi("Leave_Panel/BG/Yes_Button");
    EXPECT_TRUE(g.UiShown("Main_Menu"));
    EXPECT_FALSE(g.MatchShown());
    EXPECT_TRUE(g.UiShown("Main_Menu/Resume_Button"));
    EXPECT_FALSE(g.UiShown("Main_Menu/Tagline"));
    EXPECT_EQ(Detail(g), "You, Computer 1, Computer 2, Computer 3 \xC2\xB7 your turn");
    left = ReadSave(save);
    core::SavedMatch now = left;
    now.match = atTurn;
    EXPECT_EQ(core::WriteSavedMatch(left), core::WriteSavedMatch(now)) << "the save is the state as the person's turn began";
    EXPECT_EQ(left.colour, 2);
    EXPECT_EQ(Errors(g), "");
  }
  ShellGame g(On(settings));
  ASSERT_TRUE(g.UiShown("Main_Menu/Resume_Button"));
  EXPECT_EQ(Detail(g), "You, Computer 1, Computer 2, Computer 3 \xC2\xB7 your turn");
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Resume_Button")));
  GamePlayManager* gm = GamePlayManager::instance;
  EXPECT_TRUE(g.MatchShown());
  EXPECT_FALSE(g.UiShown("Main_Menu"));
  EXPECT_TRUE(g.Shown(g.Match("Game_Play_Canvas/Back_Button")));
  EXPECT_TRUE(gm->Snap() == left.match);
  EXPECT_EQ(g.Manager().myMode, PlayerModeSelection::cpu);
  EXPECT_FLOAT_EQ(BoardSetUP::instance->Board->localTurn, -180.f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gm->Side(i)->playerName, left.names[static_cast<size_t>(i)]);
    EXPECT_EQ(gm->Side(i)->playerColorNumber, left.colours[static_cast<size_t>(i)]);
    for (int t = 0; t < 4; ++t) {
      // Each token stands on its square (or its nest spot) as it stood.
      const TokenController* tc = gm->Token(i, t);
      const tav::Vector3 at = gm->Side(i)->playerTokenList[static_cast<size_t>(t)]->localPosition;
      const tav::Vector2 want = tc->tokenGlobalIndex < 0
                                    ? gm->Side(i)->playerTokenNestPosition[static_cast<size_t>(t)]
                                    : GlobalPositions::globalPositionsList[static_cast<size_t>(tc->tokenGlobalIndex)];
      EXPECT_FLOAT_EQ(at.x, want.x);
      EXPECT_FLOAT_EQ(at.y, want.y);
    }
  }
  // The person's dice wait for a tap, and the roll is the one the first app would have rolled.
  EXPECT_TRUE(Dices(0)->ActiveInHierarchy());
  EXPECT_TRUE(Dices(0)->GetComponent<tav::TapArea>()->enabled);
  EXPECT_EQ(g.platform->random.State(), left.dice);
  // The computers play Easy, drawing from the match's generator where it stood.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(gm->Snap().LevelOf(i), core::Level::Easy) << "side " << i;
  EXPECT_TRUE(gm->matchRandom == left.match.random);
  // The hint works in the resumed match: a five offers the token out and a nest exit.
  tav::Node* hint = MoveHint::instance->button;
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(g.Shown(hint));
  g.platform->random.Force({5, 3});
  ASSERT_TRUE(g.Tap(Dices(0)));
  g.Advance(3);
  ASSERT_TRUE(gm->PersonChoiceOffered());
  ASSERT_TRUE(g.Shown(hint));
  ASSERT_TRUE(g.Tap(hint));
  EXPECT_TRUE(MoveHint::instance->Shown());
  EXPECT_NE(MoveHint::instance->Target(), nullptr);
  EXPECT_EQ(Errors(g), "");
}

TEST(ResumeMenu, StartingAMatchReplacesTheSaveAndAFinishedMatchLeavesNone) {
  TempFolder folder("resume");
  const std::string settings = folder / "settings", save = settings + ".match";
  ShellGame g(On(settings));
  g.StartComputerMatch();
  Roll(g, 5, 3);
  g.TapMatch("Game_Play_Canvas/Back_Button");
  g.TapUi("Leave_Panel/BG/Yes_Button");
  ASSERT_TRUE(g.UiShown("Main_Menu/Resume_Button"));
  const std::string old = Read(save);

  g.StartLocalMatch();
  const core::SavedMatch fresh = ReadSave(save);
  EXPECT_NE(Read(save), old);
  EXPECT_FALSE(fresh.againstComputer);
  for (int i = 0; i < 2; ++i)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(fresh.match.sides[i].tokens[t].tokenLocalIndex, -1);

  // Side 0 needs a one to finish: the match is decided, the winner board opens, the save goes.
  for (int t = 0; t < 3; ++t) Place(0, t, 71);
  Place(0, 3, 70);
  Roll(g, 1, 2);
  ASSERT_TRUE(g.UiShown("Winner_Panel"));
  EXPECT_FALSE(fs::exists(save));
  g.TapUi("Winner_Panel/Home_Button");
  EXPECT_FALSE(g.UiShown("Main_Menu/Resume_Button"));
  EXPECT_TRUE(g.UiShown("Main_Menu/Tagline"));
}

TEST(ResumeMenu, WhatCannotBeResumedIsKeptAsideWithOneErrorLineAndNoResume) {
  // A good save to damage.
  std::string good;
  {
    TempFolder folder("resume");
    ShellGame g(On(folder / "settings"));
    g.StartLocalMatch();
    good = Read(folder / "settings.match");
    ASSERT_FALSE(good.empty());
  }
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x04);
  std::string newer = good;
  newer.replace(0, std::string("tavolani-match 1").size(), "tavolani-match 2");
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "is damaged"},
      {"a changed byte", flipped, "is damaged"},
      {"a newer version", newer, "newer version"},
      {"another file", "hello\n", "is not a saved match"},
      {"empty", "", "is damaged"},
      {"too large", std::string(20000, 'x'), "larger than any save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("resume");
    const std::string settings = folder / "settings", save = settings + ".match";
    Write(save, c.bytes);
    ShellGame g(On(settings));
    EXPECT_FALSE(g.UiShown("Main_Menu/Resume_Button"));
    EXPECT_TRUE(g.UiShown("Main_Menu/Tagline"));
    EXPECT_EQ(ErrorCount(g), 1) << Errors(g);
    EXPECT_NE(Errors(g).find(c.says), std::string::npos) << Errors(g);
    EXPECT_NE(Errors(g).find(save + ".corrupt"), std::string::npos) << Errors(g);
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(Read(save + ".corrupt"), c.bytes) << "kept aside whole";
    // The next match is saved as ever.
    g.StartLocalMatch();
    EXPECT_EQ(ReadSave(save).match.TURN_INDEX, 0);
  }
  // A second damaged save does not replace the first one kept aside.
  TempFolder folder("resume");
  const std::string save = folder / "settings.match";
  Write(save, "first\n");
  { ShellGame g(On(folder / "settings")); }
  Write(save, "second\n");
  { ShellGame g(On(folder / "settings")); }
  EXPECT_EQ(Read(save + ".corrupt"), "first\n");
  EXPECT_EQ(Read(save + ".corrupt.1"), "second\n");
  // Something that is not a file in the save's place is left alone, and nothing is saved.
  fs::remove(save);
  fs::create_directory(save);
  ShellGame g(On(folder / "settings"));
  EXPECT_EQ(ErrorCount(g), 1) << Errors(g);
  EXPECT_NE(Errors(g).find("is not a file"), std::string::npos) << Errors(g);
  g.StartLocalMatch();
  EXPECT_TRUE(fs::is_directory(save));
  EXPECT_EQ(ErrorCount(g), 1) << Errors(g);
}

TEST(ResumeMenu, ASaveCutAtEveryLengthIsKeptAsideWholeAndNothingOfItIsUsed) {
  std::string good;
  {
    TempFolder folder("resume");
    ShellGame g(On(folder / "settings"));
    g.StartComputerMatch();
    Roll(g, 5, 3);
    good = Read(folder / "settings.match");
  }
  TempFolder folder("resume");
  const std::string save = folder / "settings.match";
  for (size_t len = 0; len <= good.size(); ++len) {
    fs::remove(save);
    fs::remove(save + ".corrupt");
    Write(save, good.substr(0, len));
    tav::CaptureSink sink;
    tav::Log log;
    log.SetSink(&sink);
    MatchSaveFile file(save, &log);
    const std::optional<core::SavedMatch> found = file.Load();
    if (len == good.size()) {
      ASSERT_TRUE(found.has_value());
      EXPECT_TRUE(sink.Lines().empty());
      EXPECT_EQ(Read(save), good);
      continue;
    }
    ASSERT_FALSE(found.has_value()) << "cut at " << len;
    ASSERT_EQ(sink.Lines().size(), 1u) << "cut at " << len;
    EXPECT_EQ(sink.Lines()[0].level, tav::LogLevel::Error);
    EXPECT_FALSE(fs::exists(save));
    ASSERT_EQ(Read(save + ".corrupt"), good.substr(0, len)) << "cut at " << len;
  }
}

TEST(ResumeMenu, ASaveThatCannotBeWrittenIsSaidOnceAndNeitherPromisedNorOffered) {
  TempFolder folder("resume");
  const std::string settings = folder / "settings";
  fs::create_directory(settings + ".match.lock");  // no lock can be had on the save
  ShellGame g(On(settings));
  g.StartLocalMatch();
  Roll(g, 1, 2);
  Roll(g, 3, 4);
  Roll(g, 1, 2);
  EXPECT_EQ(ErrorCount(g), 1) << Errors(g);
  EXPECT_NE(Errors(g).find("The match could not be saved"), std::string::npos) << Errors(g);
  g.TapMatch("Game_Play_Canvas/Back_Button");
  EXPECT_EQ(g.Ui("Leave_Panel/BG/Text")->GetComponent<tav::TextLabel>()->text, MatchResume::kLeaveFinal);
  g.TapUi("Leave_Panel/BG/Yes_Button");
  EXPECT_FALSE(g.UiShown("Main_Menu/Resume_Button"));
  EXPECT_FALSE(fs::exists(settings + ".match"));
}

TEST(ResumeMenu, PlayAgainStartsTheSameMatchAfresh) {
  TempFolder folder("resume");
  const std::string settings = folder / "settings";
  ShellGame g(On(settings));
  g.TapUi("Main_Menu/Local_Button");
  g.TapUi("Local_Selection/BG/Three_Button");
  g.Type("ONE", "Ann");
  g.Type("TWO", "Bob");
  g.Type("THREE", "Cy");
  g.TapUi("Local_Selection/BG/Start_Button");
  GamePlayManager* gm = GamePlayManager::instance;
  const float board = BoardSetUP::instance->Board->localTurn;
  // Sides 0 and 2 finish; side 1 is left.
  for (int t = 0; t < 4; ++t) Place(2, t, 71);
  gm->Side(2)->isWin = true;
  for (int t = 0; t < 3; ++t) Place(0, t, 71);
  Place(0, 3, 70);
  Roll(g, 1, 2);
  ASSERT_TRUE(g.UiShown("Winner_Panel"));
  EXPECT_TRUE(g.UiShown("Winner_Panel/Play_Again_Button"));
  EXPECT_TRUE(g.UiShown("Winner_Panel/Home_Button"));

  const int clicks = g.Clicks();
  g.TapUi("Winner_Panel/Play_Again_Button");
  EXPECT_EQ(g.Clicks(), clicks + 1);
  EXPECT_FALSE(g.UiShown("Winner_Panel"));
  EXPECT_TRUE(g.MatchShown());
  EXPECT_FALSE(g.UiShown("Main_Menu"));
  EXPECT_TRUE(g.Shown(g.Match("Game_Play_Canvas/Back_Button")));
  ASSERT_EQ(gm->playPlayerOnBoard.size(), 3u);
  EXPECT_EQ(g.Manager().myMode, PlayerModeSelection::local);
  EXPECT_FLOAT_EQ(BoardSetUP::instance->Board->localTurn, board);
  const char* names[] = {"Ann", "Bob", "Cy"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gm->Side(i)->playerName, names[i]);
    EXPECT_FALSE(gm->Side(i)->isWin);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(gm->Token(i, t)->tokenLocalIndex, -1);
  }
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_TRUE(gm->winnerPlayerIndex.empty());
  EXPECT_TRUE(Dices(0)->GetComponent<tav::TapArea>()->enabled);
  // The new match is the one saved, and it plays on.
  EXPECT_EQ(ReadSave(settings + ".match").names[1], "Bob");
  Roll(g, 5, 3);
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
  EXPECT_EQ(gm->Token(0, 0)->tokenLocalIndex, 3);
}

TEST(ResumeMenu, PlayAgainAgainstTheComputerKeepsTheColourTheSidesAndTheLevel) {
  ShellGame g;
  g.TapUi("Main_Menu/Computer_Button");
  g.TapUi("Computer_Selection/BG/Four_Button");
  g.TapUi("Computer_Selection/BG/Color_4");
  g.TapUi("Computer_Selection/BG/Level_Hard");
  g.TapUi("Computer_Selection/BG/Start_Button");
  GamePlayManager* gm = GamePlayManager::instance;
  std::vector<int> colours;
  for (int i = 0; i < 4; ++i) colours.push_back(gm->Side(i)->playerColorNumber);
  for (int side : {1, 2})
    for (int t = 0; t < 4; ++t) Place(side, t, 71);
  gm->Side(1)->isWin = gm->Side(2)->isWin = true;
  for (int t = 0; t < 3; ++t) Place(0, t, 71);
  Place(0, 3, 70);
  Roll(g, 1, 2);
  ASSERT_TRUE(g.UiShown("Winner_Panel"));
  g.TapUi("Winner_Panel/Play_Again_Button");
  ASSERT_EQ(gm->playPlayerOnBoard.size(), 4u);
  EXPECT_EQ(g.Manager().myMode, PlayerModeSelection::cpu);
  EXPECT_FLOAT_EQ(BoardSetUP::instance->Board->localTurn, -270.f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gm->Side(i)->playerColorNumber, colours[static_cast<size_t>(i)]);
  EXPECT_EQ(gm->Side(3)->playerName, "Computer 3");
  const core::Match again = gm->Snap();
  EXPECT_EQ(again.LevelOf(0), core::Level::Normal) << "the person's side";
  for (int i = 1; i < 4; ++i) EXPECT_EQ(again.LevelOf(i), core::Level::Hard) << "side " << i;
  // The computers roll by themselves again.
  Roll(g, 1, 2);
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_GT(g.log.Count("TURN CHEANG"), 4);
}

TEST(ResumeMenu, AResumedMatchCountsOnceInTheStatisticsWhenItEnds) {
  TempFolder folder("resume");
  const std::string settings = folder / "settings";
  {
    ShellGame g(On(settings));
    g.TapUi("Main_Menu/Computer_Button");
    g.TapUi("Computer_Selection/BG/Start_Button");
    Roll(g, 5, 3);
    ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
    g.TapMatch("Game_Play_Canvas/Back_Button");
    g.TapUi("Leave_Panel/BG/Yes_Button");
    ASSERT_TRUE(g.UiShown("Main_Menu/Resume_Button"));
    EXPECT_EQ(StatisticsManager::instance->Played(PlayerModeSelection::cpu, 2), 0) << "a match left is not played";
  }
  ShellGame g(On(settings));
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Resume_Button")));
  GamePlayManager* gm = GamePlayManager::instance;
  for (int t = 0; t < 3; ++t) Place(0, t, 71);
  Place(0, 3, 70);
  Roll(g, 1, 2);
  ASSERT_TRUE(g.UiShown("Winner_Panel"));
  EXPECT_TRUE(gm->winnerPlayerIndex.size() >= 1u);
  EXPECT_EQ(StatisticsManager::instance->Played(PlayerModeSelection::cpu, 2), 1);
  EXPECT_EQ(StatisticsManager::instance->Won(PlayerModeSelection::cpu, 2), 1);
  g.TapUi("Winner_Panel/Home_Button");
  EXPECT_EQ(StatisticsManager::instance->Played(PlayerModeSelection::cpu, 2), 1);
  EXPECT_FALSE(g.UiShown("Main_Menu/Resume_Button"));
  // And in the app after it, which reads the counts back.
  ShellGame later(On(settings));
  EXPECT_EQ(StatisticsManager::instance->Played(PlayerModeSelection::cpu, 2), 1);
  EXPECT_FALSE(later.UiShown("Main_Menu/Resume_Button"));
}

TEST(ResumeMenu, TheDiceOfATurnPlayedAgainAfterAResumeAreCountedOnce) {
  // A match left part-way plays its turn again from the turn's start, with the same dice: the dice
  // rolled in the turn that was left count when they are rolled again, not twice.
  TempFolder folder("resume");
  const std::string settings = folder / "settings";
  auto rolled = [] {
    int64_t n = 0;
    for (int64_t c : StatisticsManager::instance->Faces()) n += c;
    return n;
  };
  // The person rolls and has a move to make: the turn is under way.
  auto rollOnly = [](ShellGame& g) {
    ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
    g.platform->random.Force({5, 3});
    ASSERT_TRUE(g.Tap(Dices(0)));
    g.Advance(1);
    ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
  };
  auto leave = [](ShellGame& g) {
    g.TapMatch("Game_Play_Canvas/Back_Button");
    g.TapUi("Leave_Panel/BG/Yes_Button");
    ASSERT_TRUE(g.UiShown("Main_Menu/Resume_Button"));
  };
  int64_t before = 0;
  {
    ShellGame g(On(settings));
    g.TapUi("Main_Menu/Computer_Button");
    g.TapUi("Computer_Selection/BG/Start_Button");
    before = rolled();
    rollOnly(g);
    EXPECT_EQ(rolled(), before + 2) << "shown as they are rolled";
    leave(g);
  }
  ShellGame g(On(settings));
  EXPECT_EQ(rolled(), before) << "the turn left is to be played again";
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Resume_Button")));
  rollOnly(g);
  EXPECT_EQ(rolled(), before + 2);
  // Left and resumed within one run, the same.
  leave(g);
  ASSERT_TRUE(g.Tap(g.Ui("Main_Menu/Resume_Button")));
  EXPECT_EQ(rolled(), before);
  rollOnly(g);
  EXPECT_EQ(rolled(), before + 2);
}

TEST(ResumeMenu, TheFastMovesSwitchIsOffAtFirstAndKeptAcrossARestart) {
  TempFolder folder("resume");
  const std::string settings = folder / "settings";
  {
    ShellGame g(On(settings));
    g.TapUi("Main_Menu/Setting");
    tav::Node* panel = g.Manager().setting_panel;
    EXPECT_TRUE(g.Shown(panel->FindChild("Fast_Moves")));
    EXPECT_TRUE(panel->Find("Fast_Moves/Button/Off")->ActiveSelf());
    EXPECT_FALSE(panel->Find("Fast_Moves/Button/On")->ActiveSelf());
    EXPECT_FALSE(GamePlayManager::instance->fastMoves);
    EXPECT_FALSE(g.platform->Settings().HasKey("FastMoves"));
    const int clicks = g.Clicks();
    ASSERT_TRUE(g.Tap(panel->FindChild("Fast_Moves")));
    EXPECT_EQ(g.Clicks(), clicks + 1);
    EXPECT_TRUE(panel->Find("Fast_Moves/Button/On")->ActiveSelf());
    EXPECT_EQ(g.platform->Settings().GetInt("FastMoves", 0), 1);
    EXPECT_TRUE(GamePlayManager::instance->fastMoves);
  }
  ShellGame g(On(settings));
  EXPECT_TRUE(GamePlayManager::instance->fastMoves);
  g.TapUi("Main_Menu/Setting");
  tav::Node* panel = g.Manager().setting_panel;
  EXPECT_TRUE(panel->Find("Fast_Moves/Button/On")->ActiveSelf());
  ASSERT_TRUE(g.Tap(panel->FindChild("Fast_Moves")));
  EXPECT_FALSE(GamePlayManager::instance->fastMoves);
  EXPECT_EQ(g.platform->Settings().GetInt("FastMoves", 1), 0);
}
