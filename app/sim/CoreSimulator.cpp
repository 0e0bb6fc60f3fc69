// The core engine: whole matches on the rules core alone, with the simulated person choosing for the
// people and the one recorder taking the core's events; see Simulator.h.
#include <algorithm>

#include "app/sim/SimDice.h"
#include "app/sim/Simulator.h"
#include "core/Check.h"
#include "core/Driver.h"

CoreSimulator::CoreSimulator(uint64_t seed, bool check) : dice_(seed), person_(seed), check_(check) {
  events_.record = true;
  events_.logs = false;  // the simulator writes no log
}

void CoreSimulator::SetLevels(std::vector<SeatPlayer> levels) {
  levels_ = std::move(levels);
  rec_.levels = TraceLevels(levels_);
}

bool CoreSimulator::PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out, uint64_t matchSeed) {
  dice_.Seed(matchSeed);
  person_.Seed(matchSeed);
  return PlayMatch(sides, mode, out);
}

// What a run asks for beyond the counts after an operation: the log lines, and the check of the whole
// match with the recorder's finishing order against the match's list. False, with the problem, when
// the check fails. Kept out of line, so that the sink the driver runs after every operation stays small.
[[gnu::noinline]] static bool Inspect(const core::Match& now, const core::Events& ev, const EventRecorder& rec,
                                      std::vector<std::string>* logLines, bool check, std::string& problem) {
  if (logLines)
    for (const core::Event& e : ev)
      if (core::IsLog(e.code)) logLines->push_back(core::LogText(e));
  if (!check) return true;
  problem = core::CheckMatch(now);
  if (problem.empty()) {
    // The recorder saw the sides finish in the order they are listed; the latest may not be yet.
    const auto& listed = now.winnerPlayerIndex;
    const auto& done = rec.finished;
    bool prefix = done.size() >= static_cast<size_t>(listed.size()) && done.size() <= static_cast<size_t>(listed.size()) + 1;
    for (int i = 0; prefix && i < listed.size(); ++i) prefix = done[static_cast<size_t>(i)] == listed[i];
    if (!prefix) problem = "winnerPlayerIndex does not follow the order in which the sides finished";
  }
  return problem.empty();
}

bool CoreSimulator::PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out) {
  out = MatchOutcome{};
  ++matchNo_;
  rec_.Begin(&out, matchNo_, sides, mode);
  const bool cpu = mode == PlayerModeSelection::cpu;
  if (cpu) person_.ChooseColour();  // the person picks a colour; it changes nothing the rules see
  core::Match m = core::LayOut(sides, cpu);
  // As the app's lay-out seeds it: from the dice's source, without drawing from it, so that the
  // dice stay the same and the scene engine's match draws the same.
  m.random.Seed(dice_.SeedAside());
  for (int32_t i = 0; i < m.sideCount && static_cast<size_t>(i) < levels_.size(); ++i) {
    const SeatPlayer p = levels_[static_cast<size_t>(i)];
    m.sides[i].cpu = p != SeatPlayer::person;
    m.SetLevel(i, p == SeatPlayer::easy   ? core::Level::Easy
                  : p == SeatPlayer::hard ? core::Level::Hard
                                          : core::Level::Normal);
  }
  events_.clear();

  std::string problem;
  int64_t seen = 0;
  // Runs after every operation: the counts inline, the rest only when asked for.
  auto sink = [&](const core::Match& now, const core::Events& ev) {
    rec_.ConsumeAll(ev);
    seen += static_cast<int64_t>(ev.size());
    return (!check_ && !logLines_) || Inspect(now, ev, rec_, logLines_, check_, problem);
  };
  SimDice dice{dice_};
  const core::Outcome result = core::PlayMatch(m, events_, dice, person_, sink);

  bool ok = result == core::Outcome::Ended;
  if (result == core::Outcome::Stopped)
    error_ = "check failed: " + problem + " (after " + std::to_string(seen) + " events)";
  else if (result == core::Outcome::TooLong)
    error_ = "stuck: the match did not end (turn " + std::to_string(m.TURN_INDEX) + ")";
  if (ok) {
    out.names = SideNames(sides, mode);
    totals_.Add(out, sides);
  }
  totals_.faces = rec_.faces;
  rec_.Idle();
  return ok;
}
