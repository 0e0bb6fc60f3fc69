// Whole matches played headless on the virtual clock: one app reused for every match, the loop run
// from one due event to the next, and a person's part played by tapping through the scene with a
// seeded random policy of its own. Gathers what the rules engine reports, optionally writes it as a
// trace (one JSON object per line) and checks the match after every step.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "shell/PlayerModeSelection.h"

struct SimOptions {
  int32_t matches = 1;
  int32_t sides = 4;
  PlayerModeSelection mode = PlayerModeSelection::cpu;
  uint64_t seed = 1;
  bool check = false;
  std::ostream* trace = nullptr;  // null: no trace, and nothing is formatted for it
};

struct MatchOutcome {
  std::vector<int32_t> order;     // turn-order indices, first finisher first, last the side left
  std::vector<std::string> names; // the sides' names, by turn-order index
  int64_t rolls = 0, moves = 0, exits = 0, captures = 0, walls = 0, penalties = 0, squares = 0;
  int64_t events = 0, taps = 0;  // loop events run and taps made
};

struct SimTotals {
  int32_t matches = 0;
  int64_t rolls = 0, moves = 0, exits = 0, captures = 0, walls = 0, penalties = 0, squares = 0;
  std::array<int64_t, 4> winsBySeat{};
  std::array<int64_t, 6> faces{};  // how often each die face 1..6 was rolled
};

// Pearson's statistic of the faces against a fair die, and its upper tail with 5 degrees of freedom.
double ChiSquareFair(const std::array<int64_t, 6>& faces);
double ChiSquareTail5(double x);

class TokenController;

class Simulator {
 public:
  explicit Simulator(uint64_t seed, bool check = false, std::ostream* trace = nullptr);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Plays one whole match and leaves the app ready for the next. False on a stuck match or a failed
  // check, with the reason in error().
  bool PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out);
  const std::string& error() const { return error_; }
  const SimTotals& totals() const { return totals_; }
  HeadlessGame& game() { return *game_; }

 private:
  struct Recorder;
  void LayOut(int32_t sides, PlayerModeSelection mode);
  bool PersonActs(PlayerModeSelection mode, bool& acted);
  bool Check(PlayerModeSelection mode);
  void Leave();
  bool Fail(std::string why);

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
  std::unique_ptr<Recorder> rec_;
  tav::Random policy_;
  bool check_ = false;
  std::ostream* trace_ = nullptr;
  int32_t matchNo_ = 0;
  int dudTaps_ = 0;  // taps in a row that changed nothing
  SimTotals totals_;
  std::string error_;
};

// The simulate command's work: plays the matches, prints each finishing order and the summary to out.
// Returns the process exit status (0, or 1 after a stuck match or a failed check).
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);
