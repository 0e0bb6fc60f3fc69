// Benchmarks of whole seeded matches, four sides against the computer, no log: on the rules core
// alone (as a playout: no events; and as the simulator plays it: events into the recorder) and on the
// whole app on the virtual clock. Matches per second and the time per square a token steps.
#include <benchmark/benchmark.h>

#include "app/sim/SimDice.h"
#include "app/sim/Simulator.h"
#include "core/Driver.h"
#include "platform/Random.h"

namespace {

template <class Sim>
void WholeMatches(benchmark::State& state, Sim& sim) {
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
  if (events) state.counters["events_per_match"] = benchmark::Counter(static_cast<double>(events) / n);
  if (taps) state.counters["taps_per_match"] = benchmark::Counter(static_cast<double>(taps) / n);
}

void FourSideMatchesAgainstTheComputer(benchmark::State& state) {
  Simulator sim(static_cast<uint64_t>(state.range(0)));
  WholeMatches(state, sim);
}
BENCHMARK(FourSideMatchesAgainstTheComputer)->Arg(1)->Unit(benchmark::kMicrosecond);

void FourSideMatchesOnTheCore(benchmark::State& state) {
  CoreSimulator sim(static_cast<uint64_t>(state.range(0)));
  WholeMatches(state, sim);
}
BENCHMARK(FourSideMatchesOnTheCore)->Arg(1)->Unit(benchmark::kMicrosecond);

// A playout: the core's driver with recording off, as a computer level would run thousands.
struct FirstChoice {
  int ChooseToken(int) { return 0; }
  int ChooseDie() { return 0; }
};

void FourSidePlayoutsOnTheCore(benchmark::State& state) {
  tav::Random random(static_cast<uint64_t>(state.range(0)));
  SimDice dice{random};
  FirstChoice person;
  core::Events events;
  events.record = false;
  const core::Match start = core::LayOut(4, true);
  int64_t matches = 0;
  for (auto _ : state) {
    core::Match m = start;
    const core::Outcome result = core::PlayMatch(m, events, dice, person, core::NoSink{});
    if (result != core::Outcome::Ended) {
      state.SkipWithError("a playout did not end");
      break;
    }
    benchmark::DoNotOptimize(m);
    ++matches;
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  state.counters["state_bytes"] = benchmark::Counter(static_cast<double>(sizeof(core::Match)));
}
BENCHMARK(FourSidePlayoutsOnTheCore)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
