// Whole matches played headless, by either of two engines that tell the same story for the same
// seed: the core engine plays on the rules core alone; the scene engine plays the whole app on the
// virtual clock, one app reused for every match, the loop run from one due event to the next, and a
// person's part played by tapping through the scene. One simulated person decides for both, one
// recorder gathers what happens, and --check looks at the match after every step.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/sim/EventRecorder.h"
#include "app/sim/SimPerson.h"
#include "core/Events.h"
#include "core/Fairness.h"
#include "core/Random.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "shell/PlayerModeSelection.h"

enum class SimEngine { core, scene };

// Who plays a seat under --levels: the simulated person, or the computer at a level.
enum class SeatPlayer : uint8_t { person, easy, normal, hard };
const char* SeatPlayerName(SeatPlayer p);
// The match line's "levels" of the trace: the names in quotes, comma-separated.
std::string TraceLevels(const std::vector<SeatPlayer>& levels);
// "hard,normal,normal,normal": one entry per side in play, in seat order; false on anything else.
bool ParseLevels(const std::string& text, int32_t sides, std::vector<SeatPlayer>& out, std::string& why);

struct SimOptions {
  int32_t matches = 1;
  int32_t sides = 4;
  PlayerModeSelection mode = PlayerModeSelection::cpu;
  uint64_t seed = 1;
  bool check = false;
  std::ostream* trace = nullptr;  // null: no trace, and nothing is formatted for it
  SimEngine engine = SimEngine::core;
  int32_t jobs = 1;  // threads for the core engine; the scene engine plays on one
  std::vector<SeatPlayer> levels;  // per side in play; empty: the mode says who plays (as always)
};

struct SimTotals {
  int32_t matches = 0;
  int64_t rolls = 0, moves = 0, exits = 0, captures = 0, walls = 0, penalties = 0, squares = 0;
  std::array<int64_t, 4> winsBySeat{};
  std::array<int64_t, 6> faces{};  // how often each die face 1..6 was rolled
  void Add(const MatchOutcome& m, int32_t sides);
  void Merge(const SimTotals& o);
};

// The dice's fairness figures of the summary, as the statistics screen computes them.
using core::ChiSquareFair;
using core::ChiSquareTail5;

// The sides' names as the selection screens give them for this many sides and this mode.
std::vector<std::string> SideNames(int32_t sides, PlayerModeSelection mode);

// The seed of match k (1-based) of a run: match 1 plays on the run's seed itself, every other match on
// one of its own, so that matches can be played in any order, on any thread, with the same result.
uint64_t MatchSeed(uint64_t runSeed, int64_t match);

class TokenController;

// The scene engine. Under --levels it names who plays each side before it lays a match out: the
// computer at a level (the rules engine's computerSides and the setup's levels) or the person.
class Simulator {
 public:
  // A settings file (empty: in memory) gives the app a saved match beside it to resume.
  explicit Simulator(uint64_t seed, bool check = false, std::ostream* trace = nullptr,
                     const std::string& settingsPath = {});
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Plays one whole match and leaves the app ready for the next. False on a stuck match or a failed
  // check, with the reason in error(). Given a seed for the match, the dice and the person draw
  // from it; else they go on from the previous match.
  bool PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out);
  bool PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out, uint64_t matchSeed);
  // Plays on the match the main menu offers to resume, from a tap on its "Resume" (false when there
  // is none), as PlayMatch plays a new one.
  bool ResumeMatch(MatchOutcome& out);
  // Before each step of a match: true leaves the match where it is, as closing the window would
  // (PlayMatch and ResumeMatch return true, interrupted() says so).
  std::function<bool()> interrupt;
  bool interrupted() const { return interrupted_; }
  SimPerson& person() { return person_; }
  const std::string& error() const { return error_; }
  const SimTotals& totals() const { return totals_; }
  // Who plays each side from the next match on (empty: the mode decides), as CoreSimulator.
  void SetLevels(std::vector<SeatPlayer> levels);
  HeadlessGame& game() { return *game_; }
  EventRecorder& recorder() { return rec_; }
  // The trace of the matches so far, when tracing into a string (see RunSimulation).
  void TraceInto(std::string* text) { rec_.trace = text; }

 private:
  void LayOut(int32_t sides, PlayerModeSelection mode);
  void LookAtBoard();
  bool PlayOn(int32_t sides, PlayerModeSelection mode, MatchOutcome& out);
  bool PersonActs(bool& acted);
  bool TokenNear(const tav::Node* target) const;
  bool Check(PlayerModeSelection mode);
  void Leave();
  bool Fail(std::string why);
  void FlushTrace();

  // What a person looks at, found when a match is laid out (the nodes live for the match).
  struct SideSeen {
    const tav::Node* dices = nullptr;
    const tav::TapArea* diceTap = nullptr;
    std::vector<TokenController*> tokens;
    std::vector<const tav::TapArea*> tokenTaps;
  };

  std::unique_ptr<HeadlessGame> game_;
  std::vector<SideSeen> seen_;
  const tav::Node* panel_ = nullptr;
  const tav::Node* dieOne_ = nullptr;
  const tav::Node* dieTwo_ = nullptr;
  EventRecorder rec_;
  SimPerson person_;
  std::vector<SeatPlayer> levels_;
  bool check_ = false;
  std::ostream* trace_ = nullptr;
  std::string traceText_;
  int32_t matchNo_ = 0;
  int dudTaps_ = 0;  // taps in a row that changed nothing
  bool interrupted_ = false;
  SimTotals totals_;
  std::string error_;
};

// The core engine: the same matches on the rules core alone (PlayMatch as above).
class CoreSimulator {
 public:
  explicit CoreSimulator(uint64_t seed, bool check = false);
  bool PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out);
  bool PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out, uint64_t matchSeed);
  const std::string& error() const { return error_; }
  const SimTotals& totals() const { return totals_; }
  EventRecorder& recorder() { return rec_; }
  void TraceInto(std::string* text) { rec_.trace = text; }
  void SetMatchNumber(int32_t n) { matchNo_ = n - 1; }
  // Who plays each side from the next match on (empty: the mode decides).
  void SetLevels(std::vector<SeatPlayer> levels);
  // The rules' log lines of the matches, as the scene writes them (null: none are made).
  void KeepLogLines(std::vector<std::string>* into) {
    logLines_ = into;
    events_.logs = into != nullptr;
  }

 private:
  tav::Random dice_;  // also seeds each match's own generator, as the app's lay-out does
  SimPerson person_;
  std::vector<SeatPlayer> levels_;
  EventRecorder rec_;
  core::Events events_;
  std::vector<std::string>* logLines_ = nullptr;
  bool check_ = false;
  int32_t matchNo_ = 0;
  SimTotals totals_;
  std::string error_;
};

// The simulate command's work: plays the matches, prints each finishing order and the summary to out.
// Returns the process exit status (0, or 1 after a stuck match or a failed check).
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);
