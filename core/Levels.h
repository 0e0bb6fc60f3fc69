// The computer's levels: Normal (its fixed priorities), Easy (any legal move, at random) and Hard
// (the move that wins most often in short playouts on the core). One function
// gives the computer's choice for the side to move at its level; another what Hard would play for
// any side, as a hint, without touching the match.
#pragma once
#include <cstdint>

#include "core/Events.h"
#include "core/Match.h"
#include "core/Rules.h"

namespace core {

// Every move the side to move may make: each entry of the movable list with each of its values, in
// list order. At most four entries of two values.
struct Option {
  int8_t entry = 0;  // position in the movable list
  int8_t value = 0;
};
struct OptionList {
  int8_t n = 0;
  Option v[8];
  int size() const { return n; }
  const Option& operator[](int i) const { return v[i]; }
};
OptionList ListOptions(const MovableList& list);

// The computer's choice for the side to move (TURN_INDEX) at that side's level. Normal is
// ComputerChoice with its log lines; Easy and Hard write none and draw from the match's generator.
ComputerPick ComputerChoiceAtLevel(Match& m, Events& ev, const MovableList& list);

// Easy: one of the options, every option equally likely (one draw from the match's generator).
ComputerPick EasyChoice(Match& m, const MovableList& list);

// How Hard looks ahead. Each option is played out on copies of the match, every option on the same
// dice (playout k of each option rolls the same numbers), for a few turns: a playout in which one of
// the sides still playing finishes scores 1 if it is the side to move, else 0; one that reaches its
// horizon scores the side's chance by the win model below. The option with the best mean is taken.
// The playouts are spent in rounds, the weaker half of the options dropped after each round, and the
// search ends early once one option is ahead of every other by several standard errors of their
// difference on the same dice. In the playouts every side is played by the computer at Normal,
// except Easy sides, which stay Easy. The work is bounded by the playouts and the horizon, never by
// a clock, so that the same seed gives the same choice on any machine.
struct HardSettings {
  int32_t playouts = 1024;  // playouts of the whole search, at most
  int32_t horizon = 16;     // turns a playout plays after the current one before it is scored
  int32_t batch = 16;      // playouts of each option between two looks at the early end
  double cutoff = 3;       // the early end: the leader ahead of every other by this many standard errors
};
// Hard's win model, what it scores a playout with at its horizon: the chance of each side still
// playing to finish first, from where the tokens stand (a conditional logit over the sides, fitted
// on matches between Normal computers by tools/fit/FitWinModel.cpp). A side is described by its
// tokens' progress along the path (each as a fraction of it: the square of their sum and the sum of
// their squares; the fit weighs the first more, so the chance grows with every step), how many
// stand in the nest, in the home lane or on the goal (out of reach), exposed (on the circuit off the
// safe squares and out of a wall), in walls (counted by the wall), and whether it is to move.
inline constexpr int kWinFeatures = 7;
void WinFeatures(const Match& m, int32_t side, double* out);
double WinChance(const Match& m, int32_t side);

// What a search did, for tests and benchmarks.
struct HardReport {
  int32_t options = 0;
  int32_t playouts = 0;     // played, over all options
  int64_t turns = 0;        // turns played in all playouts
  double share[8] = {};     // per option: its mean score, a chance to finish first (0 if not played)
  int32_t played[8] = {};   // per option: its playouts
};

// Hard's choice for the side to move, its playouts seeded from seed; the match is not changed.
ComputerPick HardChoice(const Match& m, const MovableList& list, uint64_t seed, const HardSettings& settings = {},
                        HardReport* report = nullptr);
// Hard at its level: one draw from the match's generator seeds the playouts.
ComputerPick HardChoice(Match& m, const MovableList& list);

// What Hard would play here for the side to move, whoever plays it: its playouts are seeded from a
// copy of the match's generator, so asking changes nothing in the match and gives the same answer
// each time.
ComputerPick Hint(const Match& m, const MovableList& list);

}  // namespace core
