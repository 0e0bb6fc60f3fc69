// The computer's levels: Easy's draw and Hard's playouts on copies of the match; see Levels.h.
#include "core/Levels.h"

#include <algorithm>
#include <cmath>

#include "core/Driver.h"

namespace core {

namespace {
// Printed by fit_win_model (tools/fit/FitWinModel.cpp) from 20,000 matches of each side count, the
// positions every seventh turn until a side finishes. Log-likelihood a position against knowing
// nothing: 2 sides -0.5947 (-0.6931), 3 sides -0.9539 (-1.0986), 4 sides -1.1979 (-1.3863).
constexpr double kWinModel[3][kWinFeatures] = {
    {0.2881, -0.0931, -0.1805, -0.0442, -0.0799, -0.0650, 0.0786},  // 2 sides
    {0.2789, -0.2268, -0.1452, 0.0848, -0.0883, -0.0657, 0.0735},   // 3 sides
    {0.2584, -0.1539, -0.1347, 0.1320, -0.0940, -0.0685, 0.0695},   // 4 sides
};

// The dice of a playout: a generator of its own, a face by multiply and shift (the bias, below one
// in four thousand million, does not matter to a playout, and no division is made).
struct PlayoutDice {
  Random random;
  int32_t Die() { return static_cast<int32_t>(((random.Next() >> 32) * 6) >> 32) + 1; }
};

// Nobody is asked in a playout: every side is played by the computer.
struct NoPerson {
  int ChooseToken(int) { return 0; }
  int ChooseDie() { return 0; }
};

// The state after one option: the move started, its value taken, arrived; and what comes next.
Next ApplyOption(Match& m, Events& quiet, const MovableList& list, const Option& o) {
  MoveStart(m, quiet, m.TURN_INDEX, list[o.entry].id, o.value);
  UseDiceValue(m, quiet, m.TURN_INDEX, o.value);
  return MoveArrive(m, quiet);
}

ComputerPick Pick(const Option& o) { return {o.entry, o.value}; }

}  // namespace

void WinFeatures(const Match& m, int32_t side, double* out) {
  double sum = 0, squares = 0, nest = 0, home = 0, exposed = 0, walled = 0;
  for (const Token& t : m.sides[side].tokens) {
    const int32_t l = t.tokenLocalIndex;
    const bool onWall = l >= 0 && l <= 63 && m.wallPositionList.Holds(t.tokenGlobalIndex);
    const double progress = (l + 1) / 72.0;
    sum += progress;
    squares += progress * progress;
    if (l == -1)
      nest += 1;
    else if (l >= 64)
      home += 1;
    else if (!IsSafeSquare(t.tokenGlobalIndex) && !onWall)
      exposed += 1;
    walled += onWall ? 0.5 : 0.0;
  }
  const double f[kWinFeatures] = {sum * sum, squares, nest, home, exposed, walled, m.TURN_INDEX == side ? 1.0 : 0.0};
  for (int k = 0; k < kWinFeatures; ++k) out[k] = f[k];
}

double WinChance(const Match& m, int32_t side) {
  const double* w = kWinModel[std::clamp<int32_t>(m.sideCount, 2, 4) - 2];
  double mine = 0, all = 0;
  for (int32_t s = 0; s < m.sideCount; ++s) {
    if (m.sides[s].isWin) continue;
    double f[kWinFeatures], x = 0;
    WinFeatures(m, s, f);
    for (int k = 0; k < kWinFeatures; ++k) x += w[k] * f[k];
    const double e = std::exp(x);
    all += e;
    if (s == side) mine = e;
  }
  return all > 0 ? mine / all : 0;
}

OptionList ListOptions(const MovableList& list) {
  OptionList out;
  for (int p = 0; p < list.n && p < 4; ++p)
    for (int8_t v : list[p].MovebleDiceList)
      if (out.n < 8) out.v[out.n++] = Option{static_cast<int8_t>(p), v};
  return out;
}

ComputerPick EasyChoice(Match& m, const MovableList& list) {
  const OptionList options = ListOptions(list);
  if (options.n == 0) return {};
  return Pick(options[m.random.Range(0, options.n)]);
}

ComputerPick HardChoice(const Match& m, const MovableList& list, uint64_t seed, const HardSettings& settings,
                        HardReport* report) {
  const OptionList options = ListOptions(list);
  if (report) *report = HardReport{};
  if (options.n == 0) return {};
  if (report) report->options = options.n;
  if (options.n == 1) return Pick(options[0]);

  const int32_t me = m.TURN_INDEX;
  // The sides still playing: the first of them to finish decides a playout.
  uint32_t open = 0;
  for (int32_t s = 0; s < m.sideCount; ++s)
    if (!m.sides[s].isWin) open |= 1u << s;

  // The match as the playouts see it: the computer on every side, Normal but where Easy.
  Match model = m;
  for (int32_t s = 0; s < model.sideCount; ++s) {
    if (!model.sides[s].cpu || model.LevelOf(s) == Level::Hard) model.SetLevel(s, Level::Normal);
    model.sides[s].cpu = true;
  }
  Events quiet;
  quiet.record = false;

  Match after[8];
  Next next[8];
  for (int i = 0; i < options.n; ++i) {
    after[i] = model;
    next[i] = ApplyOption(after[i], quiet, list, options[i]);
    // A move that has the side finish before every other side still playing: nothing is better.
    if (after[i].sides[me].isWin) {
      if (report) report->share[i] = 1.0;
      return Pick(options[i]);
    }
  }

  int64_t turns = 0;
  // One playout of option i on the dice of playout k: 1 when the side to move finishes first, 0 when
  // another does, else its chance as the position stands at the horizon.
  auto playout = [&](int i, int32_t k) -> double {
    Match p = after[i];
    PlayoutDice dice{Random(seed + static_cast<uint64_t>(k))};
    p.random = Random(~seed - static_cast<uint64_t>(k));  // Easy sides' draws, the same for every option
    NoPerson nobody;
    int32_t t = 0;
    bool decided = false;
    auto stop = [&](const Match& now) {
      for (int32_t s = 0; s < now.sideCount; ++s)
        if (((open >> s) & 1) && now.sides[s].isWin) return decided = true;
      return ++t > settings.horizon;
    };
    PlayFrom(p, quiet, next[i], dice, nobody, NoSink{}, stop);
    turns += t;
    if (decided) return p.sides[me].isWin ? 1.0 : 0.0;
    return WinChance(p, me);
  };

  // The options in the running, Normal's choice first so that it wins a tie.
  int alive[8];
  int nAlive = options.n;
  for (int i = 0; i < nAlive; ++i) alive[i] = i;
  {
    const ComputerPick normal = ComputerChoice(m, quiet, me, list);
    for (int a = 0; a < nAlive; ++a)
      if (options[alive[a]].entry == normal.entry && options[alive[a]].value == normal.value) {
        std::rotate(alive, alive + a, alive + a + 1);
        break;
      }
  }
  // Every option in the running has played playouts 0..played-1: the sums of their scores, and of
  // the differences between two options on the same dice, for the early end.
  double sum[8] = {};
  int32_t count[8] = {};
  double diff[8][8] = {}, diff2[8][8] = {};
  int32_t played = 0;
  // True when the leader beats every other option in the running by more than cutoff standard errors
  // of the paired difference.
  auto clearlyAhead = [&]() {
    if (settings.cutoff <= 0 || played < settings.batch) return false;
    int lead = alive[0];
    for (int a = 1; a < nAlive; ++a)
      if (sum[alive[a]] > sum[lead]) lead = alive[a];
    for (int a = 0; a < nAlive; ++a) {
      const int o = alive[a];
      if (o == lead) continue;
      const double mean = diff[lead][o] / played;
      const double var = std::max(0.0, diff2[lead][o] / played - mean * mean);
      if (mean <= 0 || mean * mean * played <= settings.cutoff * settings.cutoff * var) return false;
    }
    return true;
  };

  // Rounds: each option in the running gets its share of the round's playouts, in batches, then the
  // weaker half goes.
  int rounds = 0;
  for (int n = nAlive; n > 1; n = (n + 1) / 2) ++rounds;
  int32_t budget = std::max(settings.playouts, 2 * options.n);
  int32_t spent = 0;
  bool done = false;
  for (int r = 0; r < rounds && nAlive > 1 && !done; ++r) {
    const int32_t target = played + std::max<int32_t>(1, (budget - spent) / (nAlive * (rounds - r)));
    while (played < target && !done) {
      const int32_t end = std::min(target, played + std::max(1, settings.batch));
      for (int32_t k = played; k < end; ++k) {
        double score[8];
        for (int a = 0; a < nAlive; ++a) {
          sum[alive[a]] += score[alive[a]] = playout(alive[a], k);
          ++count[alive[a]];
        }
        for (int a = 0; a < nAlive; ++a)
          for (int b = 0; b < nAlive; ++b) {
            const double d = score[alive[a]] - score[alive[b]];
            diff[alive[a]][alive[b]] += d;
            diff2[alive[a]][alive[b]] += d * d;
          }
      }
      spent += (end - played) * nAlive;
      played = end;
      done = clearlyAhead();
    }
    // Best first by the score; ties keep the order (Normal's choice, then list order).
    std::stable_sort(alive, alive + nAlive, [&](int x, int y) { return sum[x] > sum[y]; });
    if (!done) nAlive = (nAlive + 1) / 2;
  }

  if (report) {
    for (int i = 0; i < options.n; ++i) {
      report->played[i] = count[i];
      report->share[i] = count[i] ? sum[i] / count[i] : 0.0;
    }
    report->playouts = spent;
    report->turns = turns;
  }
  return Pick(options[alive[0]]);
}

ComputerPick HardChoice(Match& m, const MovableList& list) { return HardChoice(m, list, m.random.Next()); }

ComputerPick Hint(const Match& m, const MovableList& list) {
  Random copy = m.random;
  return HardChoice(m, list, copy.Next());
}

ComputerPick ComputerChoiceAtLevel(Match& m, Events& ev, const MovableList& list) {
  switch (m.LevelOf(m.TURN_INDEX)) {
    case Level::Easy:
      return EasyChoice(m, list);
    case Level::Hard:
      return HardChoice(m, list);
    case Level::Normal:
      break;
  }
  return ComputerChoice(m, ev, m.TURN_INDEX, list);
}

}  // namespace core
