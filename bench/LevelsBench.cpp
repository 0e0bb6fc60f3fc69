// Benchmark of the computer's Hard decision, on the positions a Hard side meets in seeded four-side
// matches against three Normal computers: the time of one decision, with its distribution over all
// of them (median, 99th percentile, maximum) and the playouts it spent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Driver.h"
#include "core/Levels.h"

namespace {

struct Decision {
  core::Match match;
  core::MovableList list;
};

// Plays side 0 as Hard would and keeps every position it decided in.
struct HardRecorder {
  std::vector<Decision>* out;
  uint64_t seed = 1;
  core::ComputerPick Choose(const core::Match& m, const core::MovableList& list) {
    out->push_back({m, list});
    return core::HardChoice(m, list, ++seed);
  }
};

struct Dice {
  core::Random random;
  int Die() { return random.Range(1, 7); }
};

const std::vector<Decision>& Positions() {
  static const std::vector<Decision> all = [] {
    std::vector<Decision> out;
    core::Events events;
    events.record = false;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      core::Match m = core::LayOut(4, true);
      m.random.Seed(seed);
      Dice dice{core::Random(seed)};
      HardRecorder person{&out};
      core::PlayMatch(m, events, dice, person, core::NoSink{});
    }
    return out;
  }();
  return all;
}

// One iteration decides in every position once; the distribution is over every decision timed.
void HardDecision(benchmark::State& state) {
  const std::vector<Decision>& positions = Positions();
  std::vector<double> micros;
  int64_t playouts = 0;
  uint64_t seed = 0x5eed;
  for (auto _ : state) {
    for (const Decision& d : positions) {
      core::HardReport report;
      const auto t0 = std::chrono::steady_clock::now();
      const core::ComputerPick pick = core::HardChoice(d.match, d.list, ++seed, {}, &report);
      const auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(pick);
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      playouts += report.playouts;
    }
  }
  if (micros.empty()) return;
  const double n = static_cast<double>(micros.size());
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * n))]; };
  state.counters["decisions"] = benchmark::Counter(n);
  state.counters["median_us"] = benchmark::Counter(at(0.5));
  state.counters["p99_us"] = benchmark::Counter(at(0.99));
  state.counters["max_us"] = benchmark::Counter(micros.back());
  state.counters["playouts"] = benchmark::Counter(static_cast<double>(playouts) / n);
}
BENCHMARK(HardDecision)->Unit(benchmark::kMillisecond);

}  // namespace
