// The statistics: what seeded matches played through the scene leave in the counters and the
// settings store (whole matches against the simulator's recorder, and forced dice for the exact
// figures), the dice's fairness in words for known counts, and the screen: its figures, the reset
// and its confirmation, the back key and the counters kept across a restart.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "ShellFixture.h"
#include "app/sim/Simulator.h"
#include "shell/StackManager.h"
#include "shell/StatisticsManager.h"
#include "tests/rules/MatchFixture.h"

namespace {

using Mode = PlayerModeSelection;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Text(ShellGame& g, const std::string& path) {
  tav::Node* n = g.Ui("Statistics_Panel/BG/" + path);
  return n ? n->GetComponent<tav::TextLabel>()->text : "(no " + path + ")";
}

}  // namespace

TEST(Statistics, SeededMatchesThroughTheSceneCountWhatTheRecorderSaw) {
  Simulator sim(11);
  std::string cpuTrace;
  int64_t captures = 0, wins = 0;
  sim.TraceInto(&cpuTrace);
  for (int k = 1; k <= 4; ++k) {
    MatchOutcome out;
    ASSERT_TRUE(sim.PlayMatch(2, Mode::cpu, out, MatchSeed(11, k))) << sim.error();
    captures += out.captures;
    wins += out.order.front() == 0;
  }
  sim.TraceInto(nullptr);
  for (int k = 1; k <= 2; ++k) {
    MatchOutcome out;
    ASSERT_TRUE(sim.PlayMatch(3, Mode::local, out, MatchSeed(12, k))) << sim.error();
    captures += out.captures;
  }
  const StatisticsManager& s = *StatisticsManager::instance;
  EXPECT_EQ(s.Played(Mode::cpu, 2), 4);
  EXPECT_EQ(s.Won(Mode::cpu, 2), wins);
  EXPECT_EQ(s.Played(Mode::local, 3), 2);
  EXPECT_EQ(s.Won(Mode::local, 3), 0);
  for (int sides : {3, 4}) EXPECT_EQ(s.Played(Mode::cpu, sides), 0);
  EXPECT_EQ(s.Played(Mode::local, 2), 0);
  EXPECT_GT(captures, 0);
  EXPECT_EQ(s.Captures(), captures);
  EXPECT_EQ(s.Faces(), sim.recorder().faces);
  // Against the computer the person plays side 0: its tokens captured, and the captures it made.
  EXPECT_EQ(s.PersonSentHome(), static_cast<int64_t>(Occurrences(cpuTrace, "\"victim\":0,")));
  EXPECT_EQ(s.SentHomeByPerson(), static_cast<int64_t>(Occurrences(cpuTrace, "{\"ev\":\"capture\",\"side\":0,")));
  EXPECT_GT(s.PersonSentHome() + s.SentHomeByPerson(), 0);

  // Everything is in the store already: each match's end wrote it.
  const tav::SettingsStore& store = sim.game().platform->Settings();
  EXPECT_EQ(store.GetInt("stats_played_cpu_2"), 4);
  EXPECT_EQ(store.GetInt("stats_played_local_3"), 2);
  EXPECT_EQ(store.GetInt("stats_captures"), captures);
  for (int f = 1; f <= 6; ++f)
    EXPECT_EQ(store.GetInt("stats_dice_" + std::to_string(f)), sim.recorder().faces[static_cast<size_t>(f - 1)]) << f;
}

// The computer's level changes how it moves, not what is counted: at every level, seeded matches
// against it in two and four sides count as the recorder and the trace saw them.
TEST(Statistics, MatchesAtEveryComputerLevelCountWhatTheRecorderSaw) {
  for (SeatPlayer level : {SeatPlayer::easy, SeatPlayer::normal, SeatPlayer::hard}) {
    SCOPED_TRACE(SeatPlayerName(level));
    Simulator sim(21);
    std::string trace;
    sim.TraceInto(&trace);
    std::map<int32_t, int64_t> wins;
    int64_t captures = 0;
    for (int32_t sides : {2, 4}) {
      std::vector<SeatPlayer> seats(static_cast<size_t>(sides), level);
      seats[0] = SeatPlayer::person;
      sim.SetLevels(seats);
      for (int k = 1; k <= 2; ++k) {
        MatchOutcome out;
        ASSERT_TRUE(sim.PlayMatch(sides, Mode::cpu, out, MatchSeed(21, sides * 10 + k))) << sim.error();
        captures += out.captures;
        wins[sides] += out.order.front() == 0;
      }
    }
    sim.TraceInto(nullptr);
    const StatisticsManager& s = *StatisticsManager::instance;
    for (int32_t sides : {2, 4}) {
      EXPECT_EQ(s.Played(Mode::cpu, sides), 2) << sides;
      EXPECT_EQ(s.Won(Mode::cpu, sides), wins[sides]) << sides;
    }
    EXPECT_EQ(s.Played(Mode::cpu, 3), 0);
    EXPECT_GT(Occurrences(trace, SeatPlayerName(level)), 0u) << "the trace names the level";
    EXPECT_EQ(s.Captures(), captures);
    EXPECT_EQ(s.Faces(), sim.recorder().faces);
    EXPECT_EQ(s.PersonSentHome(), static_cast<int64_t>(Occurrences(trace, "\"victim\":0,")));
    EXPECT_EQ(s.SentHomeByPerson(), static_cast<int64_t>(Occurrences(trace, "{\"ev\":\"capture\",\"side\":0,")));
    const tav::SettingsStore& store = sim.game().platform->Settings();
    EXPECT_EQ(store.GetInt("stats_played_cpu_2"), 2);
    EXPECT_EQ(store.GetInt("stats_played_cpu_4"), 2);
    EXPECT_EQ(store.GetInt("stats_captures"), captures);
  }
}

TEST(Statistics, ForcedDiceGiveTheExactFigures) {
  Match m;
  const StatisticsManager& s = *StatisticsManager::instance;
  const tav::SettingsStore& store = m.game.platform->Settings();

  // The person captures on square 60; then the computer captures the person's token on 61.
  m.Start(2, Mode::cpu);
  m.PlaceSide(0, {58, 71, 71, 71});
  m.PlaceSide(1, {26, 25, 71, 71});  // seat 2: squares 60 and 59
  ASSERT_TRUE(m.Roll(2, 1));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.TapDieButton(0));
  m.game.Advance(0.3);
  ASSERT_EQ(m.Local(1, 0), -1);
  EXPECT_EQ(s.SentHomeByPerson(), 1);
  EXPECT_EQ(store.GetInt("stats_sent_home_by_person"), 0) << "kept until a person's turn starts";
  m.game.platform->random.Force({2, 4});  // the computer's roll
  while (GamePlayManager::TURN_INDEX != 1) ASSERT_TRUE(m.game.Loop().RunNextEvent());
  m.Settle();
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
  ASSERT_TRUE(m.Traced(R"({"ev":"capture","side":1,"victim":0,"token":0,"square":61})"));
  EXPECT_EQ(s.Captures(), 2);
  EXPECT_EQ(s.PersonSentHome(), 1);
  EXPECT_EQ(s.SentHomeByPerson(), 1);
  EXPECT_EQ(s.Faces(), (std::array<int64_t, 6>{1, 2, 0, 1, 0, 0}));
  // The person's turn has started: all of it is in the store.
  EXPECT_EQ(store.GetInt("stats_captures"), 2);
  EXPECT_EQ(store.GetInt("stats_person_sent_home"), 1);
  EXPECT_EQ(store.GetInt("stats_sent_home_by_person"), 1);
  EXPECT_EQ(store.GetInt("stats_dice_2"), 2);
  EXPECT_EQ(s.Played(Mode::cpu, 2), 0) << "a match counts once it ends";

  // Left unfinished, then a match the person wins, and one in pass and play.
  m.gm->GameReset();
  m.Start(2, Mode::cpu);
  m.PlaceSide(0, {71, 71, 71, 69});
  ASSERT_TRUE(m.Roll(2, 3));
  m.game.Advance(1.2 + 0.3 + 0.5);
  ASSERT_TRUE(m.rec.ended);
  EXPECT_EQ(s.Played(Mode::cpu, 2), 1);
  EXPECT_EQ(s.Won(Mode::cpu, 2), 1);
  EXPECT_EQ(store.GetInt("stats_won_cpu_2"), 1) << "the end writes at once";
  m.gm->GameReset();
  m.Start(2, Mode::local);
  m.PlaceSide(1, {71, 71, 71, 69});
  ASSERT_TRUE(m.Roll(1, 2));  // side 0: all in the nest, the turn passes
  m.Settle();
  ASSERT_TRUE(m.Roll(2, 4));
  m.game.Advance(1.2 + 0.3 + 0.5);
  ASSERT_TRUE(m.rec.ended);
  EXPECT_EQ(s.Played(Mode::local, 2), 1);
  EXPECT_EQ(s.Won(Mode::local, 2), 0);
  EXPECT_EQ(s.Played(Mode::cpu, 2), 1);
  EXPECT_EQ(s.Captures(), 2);
  EXPECT_EQ(s.Faces(), (std::array<int64_t, 6>{2, 5, 1, 2, 0, 0}));
}

TEST(Statistics, TheDiceInPlainWords) {
  const struct {
    std::array<int64_t, 6> faces;
    const char* words;
    const char* figure;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, "No dice rolled yet.", ""},
      {{1, 0, 0, 0, 0, 0}, "1 die rolled; too few yet to judge the dice (the test needs 30 or more).", ""},
      {{1, 2, 3, 4, 5, 14}, "29 dice rolled; too few yet to judge the dice (the test needs 30 or more).", ""},
      {{1049, 972, 982, 1022, 1015, 972},
       "6,012 dice rolled; a fair die would show results this uneven or more 42 % of the time.",
       "chi-square 4.97 with 5 degrees of freedom (p = 0.42)"},
      {{1000, 1000, 1000, 1000, 1000, 1000},
       "6,000 dice rolled; a fair die would show results this uneven or more 100 % of the time.",
       "chi-square 0.00 with 5 degrees of freedom (p = 1.00)"},
      {{1001, 1000, 1000, 1000, 1000, 999},
       "6,000 dice rolled; a fair die would show results this uneven or more more than 99 % of the time.",
       "chi-square 0.00 with 5 degrees of freedom (p = 1.00)"},
      {{10, 0, 0, 0, 0, 20},
       "30 dice rolled; a fair die would show results this uneven or more less than 1 % of the time.",
       "chi-square 70.00 with 5 degrees of freedom (p = 0.00)"},
      {{200, 180, 170, 190, 160, 300},
       "1,200 dice rolled; a fair die would show results this uneven or more less than 1 % of the time.",
       "chi-square 65.00 with 5 degrees of freedom (p = 0.00)"},
  };
  for (const auto& c : cases) {
    const DiceVerdict v = JudgeDice(c.faces);
    EXPECT_EQ(v.words, c.words);
    EXPECT_EQ(v.figure, c.figure);
  }
  for (const auto& [n, text] : std::vector<std::pair<int64_t, std::string>>{
           {0, "0"}, {999, "999"}, {1000, "1,000"}, {6012, "6,012"}, {1234567, "1,234,567"}, {-4500, "-4,500"}})
    EXPECT_EQ(GroupThousands(n), text);
}

TEST(Statistics, TheScreenShowsTheFiguresAndTheResetAsksFirst) {
  ShellGame g;
  tav::SettingsStore& store = g.platform->Settings();
  store.Change({{"stats_played_cpu_4", 7}, {"stats_won_cpu_4", 2}, {"stats_played_local_3", 1234},
                {"stats_captures", 40}, {"stats_person_sent_home", 9}, {"stats_sent_home_by_person", 11},
                {"stats_dice_1", 1049}, {"stats_dice_2", 972}, {"stats_dice_3", 982}, {"stats_dice_4", 1022},
                {"stats_dice_5", 1015}, {"stats_dice_6", 972}});
  store.SetInt("Music", 0);

  int clicks = g.Clicks();
  g.TapUi("Main_Menu/Statistics");
  EXPECT_EQ(g.Clicks() - clicks, 1);
  ASSERT_TRUE(g.UiShown("Statistics_Panel"));
  EXPECT_FLOAT_EQ(g.Ui("Statistics_Panel/BG")->localScale.x, 1.f);
  EXPECT_EQ(Text(g, "Matches/Computer_4/Played"), "7");
  EXPECT_EQ(Text(g, "Matches/Computer_4/Won"), "2");
  EXPECT_EQ(Text(g, "Matches/Computer_2/Played"), "0");
  EXPECT_EQ(Text(g, "Matches/Local_3/Played"), "1,234");
  EXPECT_EQ(Text(g, "Matches/Local_3/Won"), "-");
  EXPECT_EQ(Text(g, "Captures/All/Value"), "40");
  EXPECT_EQ(Text(g, "Captures/Lost/Value"), "9");
  EXPECT_EQ(Text(g, "Captures/Sent/Value"), "11");
  EXPECT_EQ(Text(g, "Dice/Chart/Count_1"), "1,049");
  EXPECT_EQ(Text(g, "Dice/Words"),
            "6,012 dice rolled; a fair die would show results this uneven or more 42 % of the time.");
  EXPECT_EQ(Text(g, "Dice/Legend/Text"), "a fair die: 1,002 each");
  // The tallest bar reaches the top, the others and the expected line to scale.
  tav::Node* chart = g.Ui("Statistics_Panel/BG/Dice/Chart");
  auto barHeight = [&](int f) { return chart->FindChild("Bar_" + std::to_string(f))->GetComponent<tav::Sprite>()->size.y; };
  EXPECT_FLOAT_EQ(barHeight(1), StatisticsManager::kChartHeight);
  EXPECT_FLOAT_EQ(barHeight(2), StatisticsManager::kChartHeight * 972 / 1049);
  EXPECT_FLOAT_EQ(chart->FindChild("Expected")->localPosition.y, StatisticsManager::kChartHeight * 1002 / 1049);

  // "Keep" changes nothing.
  g.TapUi("Statistics_Panel/BG/Reset_Button");
  ASSERT_TRUE(g.UiShown("Statistics_Reset_Panel"));
  g.TapUi("Statistics_Reset_Panel/BG/No_Button");
  EXPECT_FALSE(g.UiShown("Statistics_Reset_Panel"));
  EXPECT_TRUE(g.UiShown("Statistics_Panel"));
  EXPECT_EQ(store.GetInt("stats_captures"), 40);
  EXPECT_FALSE(g.log.Contains("Statistics reset"));

  // "Reset" takes every counter away, and nothing else.
  g.TapUi("Statistics_Panel/BG/Reset_Button");
  clicks = g.Clicks();
  g.TapUi("Statistics_Reset_Panel/BG/Yes_Button");
  EXPECT_EQ(g.Clicks() - clicks, 1);
  EXPECT_FALSE(g.UiShown("Statistics_Reset_Panel"));
  EXPECT_TRUE(g.UiShown("Statistics_Panel"));
  EXPECT_TRUE(g.log.Contains("Statistics reset"));
  for (const char* key : {"stats_played_cpu_4", "stats_won_cpu_4", "stats_played_local_3", "stats_captures",
                          "stats_person_sent_home", "stats_sent_home_by_person", "stats_dice_1", "stats_dice_6"})
    EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(Text(g, "Matches/Computer_4/Played"), "0");
  EXPECT_EQ(Text(g, "Captures/All/Value"), "0");
  EXPECT_EQ(Text(g, "Dice/Words"), "No dice rolled yet.");
  EXPECT_EQ(Text(g, "Dice/Figure"), "");
  EXPECT_FALSE(chart->FindChild("Bar_1")->ActiveSelf());
  EXPECT_FALSE(chart->FindChild("Expected")->ActiveSelf());

  g.TapUi("Statistics_Panel/BG/Close_Button");
  EXPECT_FALSE(g.UiShown("Statistics_Panel"));
  EXPECT_TRUE(g.UiShown("Main_Menu"));
}

TEST(Statistics, TheBackKeyClosesTheConfirmationThenTheScreenThenAsksToQuit) {
  ShellGame g;
  g.TapUi("Main_Menu/Statistics");
  g.TapUi("Statistics_Panel/BG/Reset_Button");
  ASSERT_TRUE(g.UiShown("Statistics_Reset_Panel"));
  int clicks = g.Clicks();
  g.Back();
  EXPECT_EQ(g.Clicks() - clicks, 1);
  EXPECT_FALSE(g.UiShown("Statistics_Reset_Panel"));
  EXPECT_TRUE(g.UiShown("Statistics_Panel"));
  EXPECT_FALSE(g.UiShown("Quit_Panel"));
  g.Back();
  EXPECT_FALSE(g.UiShown("Statistics_Panel"));
  EXPECT_FLOAT_EQ(g.Ui("Statistics_Panel/BG")->localScale.x, 0.f);
  EXPECT_FALSE(g.UiShown("Quit_Panel"));
  EXPECT_TRUE(StackManager::instance->stack.empty()) << "both came off the back stack";
  g.Back();
  EXPECT_TRUE(g.UiShown("Quit_Panel"));
  g.Back();
  // Opened again, the screen grows from nothing as it did the first time.
  g.TapUi("Main_Menu/Statistics");
  EXPECT_TRUE(g.UiShown("Statistics_Panel"));
  EXPECT_FLOAT_EQ(g.Ui("Statistics_Panel/BG")->localScale.x, 1.f);
  // The settings panel hides the menu's small buttons, this one with them.
  g.Back();
  g.TapUi("Main_Menu/Setting");
  EXPECT_FALSE(g.UiShown("Main_Menu/Statistics"));
  g.Back();
  EXPECT_TRUE(g.UiShown("Main_Menu/Statistics"));
}

// Written at the start of each turn and when the app closes, into the settings file beside the
// keys that were there; the dice of a turn under way when the app closes count when the resumed
// match rolls them again.
TEST(Statistics, TheCountersOutliveTheApp) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tav-stats-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  HeadlessOptions o;
  o.settingsPath = (dir / "settings").string();
  {
    ShellGame g(o);
    g.platform->Settings().SetInt("Vibrate", 1);
    g.StartLocalMatch();
    auto roll = [&](int side, int a, int b) {
      ASSERT_EQ(GamePlayManager::TURN_INDEX, side);
      g.platform->random.Force({a, b});
      ASSERT_TRUE(g.Tap(GamePlayManager::instance->playPlayerOnBoard[static_cast<size_t>(side)]->FindChild("Dices")));
    };
    roll(0, 1, 2);  // every token in its nest and no five: the turn passes
    g.Advance(3);
    roll(1, 3, 4);
    g.Advance(3);
    EXPECT_EQ(tav::SettingsStore(o.settingsPath).GetInt("stats_dice_4"), 1) << "the turn's start wrote it";
    roll(0, 1, 6);
    EXPECT_EQ(tav::SettingsStore(o.settingsPath).GetInt("stats_dice_6"), 0);
  }
  ShellGame again(o);
  EXPECT_EQ(StatisticsManager::instance->Faces(), (std::array<int64_t, 6>{1, 1, 1, 1, 0, 0}));
  ASSERT_TRUE(again.Tap(again.Ui("Main_Menu/Resume_Button")));
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 0);
  again.platform->random.Force({1, 6});
  ASSERT_TRUE(again.Tap(GamePlayManager::instance->playPlayerOnBoard[0]->FindChild("Dices")));
  EXPECT_EQ(StatisticsManager::instance->Faces(), (std::array<int64_t, 6>{2, 1, 1, 1, 0, 1}));
  EXPECT_EQ(again.platform->Settings().GetInt("Vibrate"), 1);
  std::filesystem::remove_all(dir);
}
