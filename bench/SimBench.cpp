// Benchmark of whole seeded matches on the virtual clock, four sides against the computer, no log:
// matches per second and the time per square a token steps.
#include <benchmark/benchmark.h>

#include "app/sim/Simulator.h"

namespace {

void FourSideMatchesAgainstTheComputer(benchmark::State& state) {
  Simulator sim(static_cast<uint64_t>(state.range(0)));
  int64_t matches = 0, squares = 0, events = 0, taps = 0;
  for (auto _ : state) {
    MatchOutcome m;
    if (!sim.PlayMatch(4, PlayerModeSelection::cpu, m)) {
      state.SkipWithError(sim.error().c_str());
      break;
    }
    ++matches;
    squares += m.squares;
    events += m.events;
    taps += m.taps;
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  state.counters["s_per_square"] =
      benchmark::Counter(static_cast<double>(squares), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double n = matches ? static_cast<double>(matches) : 1.0;
  state.counters["squares_per_match"] = benchmark::Counter(static_cast<double>(squares) / n);
  state.counters["events_per_match"] = benchmark::Counter(static_cast<double>(events) / n);
  state.counters["taps_per_match"] = benchmark::Counter(static_cast<double>(taps) / n);
}
BENCHMARK(FourSideMatchesAgainstTheComputer)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
