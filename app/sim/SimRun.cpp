// The simulate command's run: the matches on the chosen engine (the core engine spread over
// threads, each match on a seed of its own), each finishing order and the summary.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <type_traits>

#include "app/sim/Simulator.h"
#include "core/Board.h"
#include "services/OpenAddress.h"

// Plays the requested matches, writes their traces and finishing orders in match order, and ends
// with the summary. RunSimulation picks the path: RunOn plays one engine match after match,
// RunCoreOnThreads shares blocks of matches among several. Both take each seed from MatchSeed by
// match number, so it does not depend on which thread plays the match. Both stop at the first
// failed match, returning 1 without a summary. Each engine keeps its own SimTotals, which the
// threaded path merges at the end.
void SimTotals::Add(const MatchOutcome& m, int32_t sides) {
  ++matches;
  rolls += m.rolls;
  moves += m.moves;
  exits += m.exits;
  captures += m.captures;
  walls += m.walls;
  penalties += m.penalties;
  squares += m.squares;
  // The front of the order is the winner's turn index, which SeatOfTurn maps to a seat. A match
  // with an empty order still counts in matches but gives no seat a win.
  if (!m.order.empty()) ++winsBySeat[static_cast<size_t>(core::SeatOfTurn(sides, m.order.front()))];
}

// Also sums the faces, which Add leaves alone. Takes no lock, so neither object may still be in
// use by a playing thread.
void SimTotals::Merge(const SimTotals& o) {
  matches += o.matches;
  rolls += o.rolls;
  moves += o.moves;
  exits += o.exits;
  captures += o.captures;
  walls += o.walls;
  penalties += o.penalties;
  squares += o.squares;
  for (size_t s = 0; s < 4; ++s) winsBySeat[s] += o.winsBySeat[s];
  for (size_t f = 0; f < 6; ++f) faces[f] += o.faces[f];
}

// Indexed by side. Against the computer, two sides give "You" and "Computer"; four give "You",
// "Computer 1", "Computer 2" and "Computer 3".
std::vector<std::string> SideNames(int32_t sides, PlayerModeSelection mode) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < sides; ++i) {
    if (mode == PlayerModeSelection::local)
      names.push_back("Player " + std::to_string(i + 1));
    else if (i == 0)
      names.push_back("You");
    else
      names.push_back(sides == 2 ? "Computer" : "Computer " + std::to_string(i));
  }
  return names;
}

// Match 1 keeps the run's seed, so running a single match with the seed returned for match 7
// starts from that same seed. The multiplications by odd numbers and the xor-shifts can all be
// undone, so different match numbers of a run never share a seed.
uint64_t MatchSeed(uint64_t runSeed, int64_t match) {
  if (match <= 1) return runSeed;
  uint64_t z = static_cast<uint64_t>(match - 1) * 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return runSeed ^ z ^ (z >> 31);
}

const char* SeatPlayerName(SeatPlayer p) {
  switch (p) {
    case SeatPlayer::person: return "person";
    case SeatPlayer::easy: return "easy";
    case SeatPlayer::normal: return "normal";
    case SeatPlayer::hard: return "hard";
  }
  return "?";
}

// Yields quoted names joined by commas, without brackets: hard and normal give "hard","normal",
// and an empty list gives an empty string.
std::string TraceLevels(const std::vector<SeatPlayer>& levels) {
  std::string text;
  for (SeatPlayer p : levels) {
    if (!text.empty()) text += ',';
    text += std::string("\"") + SeatPlayerName(p) + '"';
  }
  return text;
}

// On success out holds one level per side, in turn order; on failure out is empty and why holds
// the message.
bool ParseLevels(const std::string& text, int32_t sides, std::vector<SeatPlayer>& out, std::string& why) {
  out.clear();
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    // Empty words are kept and then refused below, so "hard,,easy" and a trailing comma both fail.
    // After a trailing comma from equals the text's length, which substr accepts and answers with
    // an empty string.
    const std::string word = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    SeatPlayer p;
    if (word == "easy")
      p = SeatPlayer::easy;
    else if (word == "normal")
      p = SeatPlayer::normal;
    else if (word == "hard")
      p = SeatPlayer::hard;
    else if (word == "person")
      p = SeatPlayer::person;
    else {
      const std::string shown = LogSafe(word, 120);  // what was typed, made safe to print
      why = "--levels takes easy, normal, hard or person for each seat, not '" + shown + "'";
      out.clear();
      return false;
    }
    out.push_back(p);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (static_cast<int32_t>(out.size()) != sides) {
    why = "--levels needs one level for each of the " + std::to_string(sides) + " seats in play, not " +
          std::to_string(out.size());
    out.clear();
    return false;
  }
  return true;
}

namespace {

// A share with its 95 % interval (Wilson's score interval), in per cent.
struct Share {
  double p = 0, lo = 0, hi = 0;
};
// Wilson's interval stays useful at the extremes: 0 wins of 10 gives 0 % with 0 to 27.8 %, and 5
// of 10 gives 50 % with 23.7 to 76.3 %. Without matches all three are 0, which avoids dividing by
// zero.
Share ShareOf(int64_t k, int64_t n) {
  if (n <= 0) return {};
  const double z = 1.959963984540054, nn = static_cast<double>(n), p = static_cast<double>(k) / nn;
  const double centre = (p + z * z / (2 * nn)) / (1 + z * z / nn);
  const double half = z / (1 + z * z / nn) * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn));
  return {100 * p, 100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half)};
}

// The position in order is the place, the value is the side. Order {1, 0} with names {"You",
// "Computer"} gives "match 3: 1. Computer (1), 2. You (0)" for k = 3. A side without a name shows
// as "?".
std::string OrderLine(int64_t k, const MatchOutcome& m) {
  std::string line = "match " + std::to_string(k) + ":";
  for (size_t j = 0; j < m.order.size(); ++j) {
    const int32_t i = m.order[j];
    line += j ? ", " : " ";
    line += std::to_string(j + 1) + ". ";
    line += i >= 0 && static_cast<size_t>(i) < m.names.size() ? m.names[static_cast<size_t>(i)] : "?";
    line += " (" + std::to_string(i) + ")";
  }
  return line + "\n";
}

void PrintSummary(const SimOptions& options, const SimTotals& t, std::ostream& out) {
  char buf[256];
  // Without matches the averages divide by 1 and come out as 0.
  const double n = t.matches > 0 ? static_cast<double>(t.matches) : 1.0;
  out << "summary\n";
  std::snprintf(buf, sizeof buf, "  matches:            %d (%d sides, %s, seed %llu)\n", t.matches, options.sides,
                ModeName(options.mode), static_cast<unsigned long long>(options.seed));
  out << buf;
  std::snprintf(buf, sizeof buf, "  rolls per match:    %.2f\n", static_cast<double>(t.rolls) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  moves per match:    %.2f (and %.2f nest exits, %.2f squares)\n",
                static_cast<double>(t.moves) / n, static_cast<double>(t.exits) / n,
                static_cast<double>(t.squares) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  captures:           %lld (%.2f per match)\n", static_cast<long long>(t.captures),
                static_cast<double>(t.captures) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  walls formed:       %lld (%.2f per match)\n", static_cast<long long>(t.walls),
                static_cast<double>(t.walls) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  third-doubles penalties: %lld\n", static_cast<long long>(t.penalties));
  out << buf;
  out << "  wins by seat:      ";
  for (int32_t s = 0; s < 4; ++s) {
    // Two sides sit on seats 0 and 2, three on seats 0 to 2; the empty seats are left out.
    if (options.sides == 2 && s % 2 == 1) continue;
    if (options.sides == 3 && s == 3) continue;
    std::snprintf(buf, sizeof buf, " seat %d: %lld", s, static_cast<long long>(t.winsBySeat[static_cast<size_t>(s)]));
    out << buf;
  }
  out << "\n";
  if (!options.levels.empty()) {
    // Who played each seat, and each seat's share of the wins with its 95 % interval.
    out << "  levels:            ";
    for (size_t i = 0; i < options.levels.size(); ++i) {
      // Levels are listed by turn while wins are counted by seat, so the index has to go through
      // SeatOfTurn here and below.
      std::snprintf(buf, sizeof buf, " seat %d: %s", core::SeatOfTurn(options.sides, static_cast<int32_t>(i)),
                    SeatPlayerName(options.levels[i]));
      out << buf;
    }
    out << "\n  win share by seat: ";
    for (size_t i = 0; i < options.levels.size(); ++i) {
      const int32_t seat = core::SeatOfTurn(options.sides, static_cast<int32_t>(i));
      const Share sh = ShareOf(t.winsBySeat[static_cast<size_t>(seat)], t.matches);
      std::snprintf(buf, sizeof buf, " seat %d: %.1f%% (%.1f-%.1f%%)", seat, sh.p, sh.lo, sh.hi);
      out << buf;
    }
    out << "\n";
  }
  // The percentages are taken from the faces' own sum, so they add up to 100 apart from rounding.
  int64_t dice = 0;
  for (int64_t c : t.faces) dice += c;
  std::snprintf(buf, sizeof buf, "  die faces rolled:   %lld dice\n", static_cast<long long>(dice));
  out << buf;
  for (int f = 0; f < 6; ++f) {
    const int64_t c = t.faces[static_cast<size_t>(f)];
    std::snprintf(buf, sizeof buf, "    %d: %lld (%.3f%%)\n", f + 1, static_cast<long long>(c),
                  dice ? 100.0 * static_cast<double>(c) / static_cast<double>(dice) : 0.0);
    out << buf;
  }
  const double x = ChiSquareFair(t.faces);
  std::snprintf(buf, sizeof buf, "  chi-square against a fair die: %.3f (5 degrees of freedom, p = %.4f)\n", x,
                ChiSquareTail5(x));
  out << buf;
}

// The outcome of one match, kept until the matches before it are written.
struct Played {
  MatchOutcome outcome;
  std::string trace;
  std::string error;
  bool ok = false;
};

// The trace goes out even for a failed match, so it shows how far that match got; the order line
// needs a finished one.
void Write(const SimOptions& options, std::ostream& out, int64_t k, const Played& p) {
  if (options.trace) options.trace->write(p.trace.data(), static_cast<std::streamsize>(p.trace.size()));
  if (p.ok) out << OrderLine(k, p.outcome);
}

// One engine on one thread, match after match, each on its own seed.
template <class Engine>
int RunOn(Engine& sim, const SimOptions& options, std::ostream& out, std::ostream& err) {
  Played p;
  // Only the core engine is pointed at p.trace. The scene engine writes to the stream given to its
  // constructor, so here p.trace stays empty for it.
  if constexpr (std::is_same_v<Engine, CoreSimulator>) sim.TraceInto(options.trace ? &p.trace : nullptr);
  for (int64_t k = 1; k <= options.matches; ++k) {
    p.trace.clear();
    p.ok = sim.PlayMatch(options.sides, options.mode, p.outcome, MatchSeed(options.seed, k));
    Write(options, out, k, p);
    if (!p.ok) {
      if (options.trace) options.trace->flush();
      err << "tavolani simulate: match " << k << ": " << sim.error() << "\n";
      return 1;
    }
  }
  if (options.trace) options.trace->flush();
  PrintSummary(options, sim.totals(), out);
  return 0;
}

// The core engine on several threads: the matches go out in blocks, each thread takes the next
// match of the block, and the block is written in match order once all of it is played.
int RunCoreOnThreads(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const int32_t jobs = std::max(1, options.jobs);
  std::vector<std::unique_ptr<CoreSimulator>> sims;
  for (int32_t j = 0; j < jobs; ++j) {
    sims.push_back(std::make_unique<CoreSimulator>(options.seed, options.check));
    sims.back()->SetLevels(options.levels);
  }
  // A block's results stay in memory until written, so traced runs use smaller blocks: 4 jobs take
  // 64 matches at a time with a trace, 1024 without.
  const int64_t block = static_cast<int64_t>(jobs) * (options.trace ? 16 : 256);
  std::vector<Played> played(static_cast<size_t>(std::min<int64_t>(block, options.matches)));
  for (int64_t first = 1; first <= options.matches; first += block) {
    // The last block may be short: 2500 matches in blocks of 1024 start at 1, 1025 and 2049,
    // leaving 452.
    const int64_t count = std::min<int64_t>(block, options.matches - first + 1);
    std::atomic<int64_t> next{0};
    auto work = [&](CoreSimulator& sim) {
      // The atomic counter gives each index to one thread, so every slot has a single writer and
      // needs no lock. A thread that draws count or more is done.
      for (int64_t i = next++; i < count; i = next++) {
        Played& p = played[static_cast<size_t>(i)];
        p.trace.clear();
        sim.TraceInto(options.trace ? &p.trace : nullptr);
        // An engine here skips the matches other threads take, so it has to be told the number.
        sim.SetMatchNumber(static_cast<int32_t>(first + i));
        p.ok = sim.PlayMatch(options.sides, options.mode, p.outcome, MatchSeed(options.seed, first + i));
        // Copied now, because this engine may go on to another match before the block is written.
        if (!p.ok) p.error = sim.error();
      }
    };
    std::vector<std::thread> threads;
    for (int32_t j = 1; j < jobs; ++j) threads.emplace_back(work, std::ref(*sims[static_cast<size_t>(j)]));
    // The calling thread plays too, so 4 jobs start only 3 threads.
    work(*sims[0]);
    // Every thread must be done before the slots are read and before next, which they hold by
    // reference, goes out of scope.
    for (std::thread& t : threads) t.join();
    for (int64_t i = 0; i < count; ++i) {
      const Played& p = played[static_cast<size_t>(i)];
      Write(options, out, first + i, p);
      if (!p.ok) {
        if (options.trace) options.trace->flush();
        err << "tavolani simulate: match " << first + i << ": " << p.error << "\n";
        // Later matches of the block may have been played already; their results are dropped, so
        // the output ends at the failed match as it does on one thread.
        return 1;
      }
    }
  }
  if (options.trace) options.trace->flush();
  SimTotals totals;
  for (const auto& sim : sims) totals.Merge(sim->totals());
  PrintSummary(options, totals, out);
  return 0;
}

}  // namespace

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
  if (options.engine == SimEngine::scene) {
    // The scene keeps its controllers in static instances: one app, on one thread.
    Simulator sim(options.seed, options.check, options.trace);
    sim.SetLevels(options.levels);
    return RunOn(sim, options, out, err);
  }
  if (options.jobs > 1) return RunCoreOnThreads(options, out, err);
  CoreSimulator sim(options.seed, options.check);
  sim.SetLevels(options.levels);
  return RunOn(sim, options, out, err);
}
