// The saved-match form: every turn's start of whole matches written and read back the same; a save
// cut at any length, changed in any byte, or damaged in a table of ways is refused whole (nothing of
// it is handed out); a newer version and other files are told apart.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Driver.h"
#include "core/SavedMatch.h"

namespace {

// Supplies the dice to PlayFrom from its own seeded generator, so that the same seed replays the
// same match.
struct Dice {
  std::mt19937_64 random;
  int Die() { return static_cast<int>(random() % 6) + 1; }
};
// Stands in for the person at the board. The remainder keeps the token choice in 0 to n - 1, so n
// must not be 0.
struct Person {
  std::mt19937_64 random;
  int ChooseToken(int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); }
  int ChooseDie() { return static_cast<int>(random() % 2); }
};

// Wraps a match in the surroundings a save carries. The board turn and the side colours are
// derived from the one colour, as the reader refuses a save where they disagree: colour 1 goes
// with a turn of -90.
core::SavedMatch SaveOf(const core::Match& m, bool cpu, int colour, uint64_t seed) {
  core::SavedMatch s;
  s.match = m;
  s.againstComputer = cpu;
  s.colour = static_cast<int8_t>(colour);
  s.boardTurn = -90 * colour;
  for (int i = 0; i < m.sideCount; ++i) {
    // Side 1's name has a letter outside ASCII, a space and a backslash, so each round trip also
    // exercises the escaping of names.
    s.names[static_cast<size_t>(i)] = i == 1 ? "Zoë R\\x" : "Player " + std::to_string(i + 1);
    s.colours[static_cast<size_t>(i)] = core::SideColour(m.sideCount, colour, i);
  }
  s.dice = core::Random(seed);
  return s;
}

// Every point of a whole match where a side is readied to roll, as a save.
std::vector<core::SavedMatch> TurnStarts(int sides, bool cpu, uint64_t seed) {
  // The match's own generator, the dice and the person get separate seeds, all derived from the
  // one given, so every run yields the same list of saves.
  core::Match m = core::LayOut(sides, cpu);
  for (int i = 1; i < sides; ++i) m.SetLevel(i, static_cast<core::Level>(i % 3));
  m.random.Seed(seed * 3 + 1);
  core::Events ev;
  Dice dice{std::mt19937_64(seed)};
  Person person{std::mt19937_64(seed + 99)};
  std::vector<core::SavedMatch> out;
  core::Next next = core::Next::TurnStep;
  for (;;) {
    // The callback always answers true, so PlayFrom hands control back at each point where it may
    // stop. Any outcome other than Stopped ends the collecting.
    const core::Outcome o = core::PlayFrom(m, ev, next, dice, person, core::NoSink{}, [](const core::Match&) { return true; });
    if (o != core::Outcome::Stopped) break;
    // The stop comes before the next side is settled. This call settles it, and its answer is both
    // the test for saving and the place where PlayFrom resumes.
    next = core::WinnerDisaid(m, ev);
    ev.clear();
    if (next == core::Next::ComputerRoll || next == core::Next::PersonRoll)
      out.push_back(SaveOf(m, cpu, static_cast<int>(seed % 4), seed * 11 + out.size()));
  }
  return out;
}

// Recomputes the check value over everything before the last check line. Without it an edited save
// would be refused for its check value and never reach the rule that the edit is meant to break.
std::string Reseal(std::string text) {
  const size_t last = text.rfind("check ");
  text.resize(last);
  const uint64_t check = core::SaveChecksum(text);
  // Sixteen hex digits and the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(check));
  return text + "check " + hex + "\n";
}

// Changes the first occurrence only. A missing pattern fails the test, since the unchanged text
// would otherwise be tried as if it were damaged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A sentinel that a refused read must leave as it was.
core::SavedMatch Sentinel() {
  core::SavedMatch s;
  s.names[0] = "untouched";
  return s;
}

TEST(SavedMatch, EveryTurnStartOfWholeMatchesReadsBackAsWritten) {
  int saves = 0;
  for (int sides : {2, 3, 4})
    for (bool cpu : {true, false}) {
      // That leaves five set-ups, each played with four seeds: twenty matches in all.
      if (cpu && sides == 3) continue;  // the computer plays two or four sides
      for (uint64_t seed = 1; seed <= 4; ++seed)
        for (const core::SavedMatch& s : TurnStarts(sides, cpu, seed)) {
          ASSERT_EQ(core::CheckSavedMatch(s), "") << sides << " sides, seed " << seed;
          const std::string text = core::WriteSavedMatch(s);
          core::SavedMatch back;
          const core::SaveReadResult r = core::ReadSavedMatch(text, back);
          ASSERT_EQ(r.status, core::SaveRead::Ok) << r.why << "\n" << text;
          ASSERT_TRUE(back == s) << text;
          // Writing the copy again must give the same bytes, so a match has one written form.
          ASSERT_EQ(core::WriteSavedMatch(back), text);
          ++saves;
        }
    }
  // Guards against the loops passing because hardly any saves were made; twenty matches must
  // average more than fifty each.
  EXPECT_GT(saves, 1000);
}

TEST(SavedMatch, ASaveCutAtAnyLengthOrChangedInAnyByteIsRefusedWhole) {
  const std::vector<core::SavedMatch> starts = TurnStarts(4, true, 5);
  // The save at index 40 is used below, well into a match, so the list must be longer than that.
  ASSERT_GT(starts.size(), 40u);
  const std::string text = core::WriteSavedMatch(starts[40]);
  // Runs from the empty text to the one that lacks only its last byte; the full length is left out
  // because it is valid.
  for (size_t len = 0; len < text.size(); ++len) {
    core::SavedMatch out = Sentinel();
    const core::SaveReadResult r = core::ReadSavedMatch(text.substr(0, len), out);
    ASSERT_NE(r.status, core::SaveRead::Ok) << "cut at " << len;
    ASSERT_FALSE(r.why.empty());
    ASSERT_TRUE(out == Sentinel()) << "cut at " << len;
  }
  for (size_t at = 0; at < text.size(); ++at)
    for (unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string changed = text;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      core::SavedMatch out = Sentinel();
      ASSERT_NE(core::ReadSavedMatch(changed, out).status, core::SaveRead::Ok) << "byte " << at << " ^ " << int(flip);
      ASSERT_TRUE(out == Sentinel());
    }
}

TEST(SavedMatch, DamagedSavesAreRefusedWithTheReason) {
  // Four sides against the computer, side 1 to roll; side 0 has a wall on its start square and a
  // token on the goal, side 2 has finished.
  core::Match m = core::LayOut(4, true);
  // Sets both indices together but records nothing else, so walls and finished sides have to be
  // entered by hand below.
  auto put = [&](int side, int t, int local) {
    m.Tok(side, t).tokenLocalIndex = static_cast<int8_t>(local);
    m.Tok(side, t).tokenGlobalIndex = static_cast<int8_t>(local < 0 ? -1 : m.Path(side)[static_cast<size_t>(local)]);
  };
  put(0, 0, 0);
  put(0, 1, 0);
  put(0, 2, 71);
  m.wallPositionList.PushBack(0);
  for (int t = 0; t < 4; ++t) put(2, t, 71);
  m.sides[2].isWin = true;
  // A finished side is recorded twice, by its flag and in the finishing order, and the two must
  // agree.
  m.winnerPlayerIndex.PushBack(2);
  m.TURN_INDEX = 1;
  m.DICE_ONE = 3;
  m.DICE_TWO = 5;
  m.SetLevel(3, core::Level::Hard);
  const core::SavedMatch good = SaveOf(m, true, 1, 77);
  const std::string text = core::WriteSavedMatch(good);
  {
    // The undamaged text has to be accepted first; otherwise the rows below could be refused for a
    // fault they all share.
    core::SavedMatch out;
    ASSERT_EQ(core::ReadSavedMatch(text, out).status, core::SaveRead::Ok) << text;
  }

  struct Case {
    const char* what;
    std::string text;
    core::SaveRead status;
    const char* why;  // a part of the reason
  };
  // Most edited rows are resealed so that the check value matches and the named rule does the
  // refusing. The version rows are not, which shows that the version is judged before the check
  // value. In the row with a third token, side 0's last token goes from -1 to 0 and joins the two
  // already on square 0.
  const Case cases[] = {
      {"empty", "", core::SaveRead::Damaged, "empty"},
      {"another file", "tavolani-settings 1\ni Music 1\n", core::SaveRead::NotASave, "not a saved match"},
      {"a newer version", Replace(text, "tavolani-match 1", "tavolani-match 2"), core::SaveRead::NewerVersion, "version 2"},
      {"a version far ahead", "tavolani-match 99999999999\nwhatever\n", core::SaveRead::NewerVersion, "99999999999"},
      {"version 0", Replace(text, "tavolani-match 1", "tavolani-match 0"), core::SaveRead::Damaged, "line 1"},
      {"a changed value, unsealed", Replace(text, "turn 1\n", "turn 3\n"), core::SaveRead::Damaged, "check value"},
      {"a line out of order", Reseal(Replace(text, "mode cpu\nsides 4\n", "sides 4\nmode cpu\n")), core::SaveRead::Damaged,
       "line 2: expected 'mode'"},
      {"an unknown mode", Reseal(Replace(text, "mode cpu", "mode net")), core::SaveRead::Damaged, "mode"},
      {"the turn of a finished side", Reseal(Replace(text, "turn 1\n", "turn 2\n")), core::SaveRead::Damaged, "finished"},
      {"a wall with no tokens", Reseal(Replace(text, "walls 0\n", "walls 0 5\n")), core::SaveRead::Damaged, "wall"},
      {"a finished side left out", Reseal(Replace(text, "finished 2\n", "finished\n")), core::SaveRead::Damaged,
       "finishing order"},
      {"a third token on a wall", Reseal(Replace(text, "tokens 0 0 71 -1", "tokens 0 0 71 0")), core::SaveRead::Damaged,
       "square 0 holds 3"},
      {"a seat the setup never gives", Reseal(Replace(text, "side 1 seat 1", "side 1 seat 3")), core::SaveRead::Damaged,
       "seat"},
      {"a colour the setup never gives", Reseal(Replace(text, "side 1 seat 1 colour 2", "side 1 seat 1 colour 0")),
       core::SaveRead::Damaged, "colour"},
      {"a board turned the other way", Reseal(Replace(text, "board-turn -90", "board-turn 90")), core::SaveRead::Damaged,
       "board"},
      {"an unknown level", Reseal(Replace(text, "level hard", "level expert")), core::SaveRead::Damaged, "level"},
      {"a number with a sign", Reseal(Replace(text, "doubles 0", "doubles +0")), core::SaveRead::Damaged, "whole number"},
      {"a number with a leading zero", Reseal(Replace(text, "sides 4", "sides 04")), core::SaveRead::Damaged, "written"},
      {"three sides against the computer", Reseal(Replace(text, "sides 4", "sides 3")), core::SaveRead::Damaged, ""},
      {"a trailing space", Reseal(Replace(text, "turn 1\n", "turn 1 \n")), core::SaveRead::Damaged, "line 6"},
      {"Windows line ends", Reseal(Replace(text, "turn 1\n", "turn 1\r\n")), core::SaveRead::Damaged, "line 6"},
      {"a raw control byte in a name", Reseal(Replace(text, "Player\\s1", std::string("Play\x01r\\s1"))),
       core::SaveRead::Damaged, "name"},
      {"a name too long", Reseal(Replace(text, "Player\\s1", std::string(70, 'a'))), core::SaveRead::Damaged, "name"},
      {"a bad escape", Reseal(Replace(text, "Player\\s1", "Player\\q1")), core::SaveRead::Damaged, "name"},
      {"a dice source with no state",
       Reseal(Replace(text, text.substr(text.find("dice-source"), text.find('\n', text.find("dice-source")) -
                                                                    text.find("dice-source")),
                      "dice-source 0000000000000000 0000000000000000 0000000000000000 0000000000000000")),
       core::SaveRead::Damaged, "random source"},
      {"a line after the check", text + "more\n", core::SaveRead::Damaged, "after the last line"},
      {"no final line end", text.substr(0, text.size() - 1), core::SaveRead::Damaged, "cut short"},
      {"too large", text + std::string(core::kSavedMatchMaxBytes, 'x'), core::SaveRead::Damaged, "larger"},
  };
  for (const Case& c : cases) {
    // A fresh sentinel for each row, so that one row's result cannot hide or cause another's
    // failure.
    core::SavedMatch out = Sentinel();
    const core::SaveReadResult r = core::ReadSavedMatch(c.text, out);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.why;
    // Matching a part of the reason shows that the intended rule refused the save, not an earlier
    // one with the same status.
    EXPECT_NE(r.why.find(c.why), std::string::npos) << c.what << ": " << r.why;
    EXPECT_TRUE(out == Sentinel()) << c.what;
  }
}

}  // namespace
