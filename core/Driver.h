// Plays a whole match on the core alone: the turn cycle's operations called in the order the
// controllers call them, with the waits left out. Dice come from a source, a person's choices from a
// chooser, and after every operation a sink sees the match and the events it produced. This is the
// inner loop of the simulator and of playouts: no allocation once the event buffer has grown, and
// with recording off no events at all.
//
//   dice.Die()              -> 1..6, called twice per roll (first die, then second)
//   person.ChooseToken(n)   -> 0..n-1, an entry of the movable list offered to a person (n >= 2)
//   person.ChooseDie()      -> 0 or 1, the first or second value of the token chosen
//   person.Choose(m, list)  -> a ComputerPick, instead of the two above when the person has it: a
//                              person who decides from the board (one following hints, a recorder)
//   sink(match, events)     -> false stops the match; called after every operation that reported
//                              something (with recording off, never)
//   stop(match)             -> true stops the match at the start of a turn (PlayFrom only)
//
// The computer plays its sides at their levels (ComputerChoiceAtLevel).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Check.h"
#include "core/Levels.h"
#include "core/Rules.h"

namespace core {

enum class Outcome : uint8_t { Ended, Stopped, TooLong };

struct NoSink {
  bool operator()(const Match&, const Events&) const { return true; }
};
struct NoStop {
  bool operator()(const Match&) const { return false; }
};

// Plays on from a point of the turn cycle (what an operation said comes next), until the match ends,
// the sink says no, or stop holds when a turn begins (Outcome::Stopped).
template <class Dice, class Person, class Sink, class Stop>
Outcome PlayFrom(Match& m, Events& ev, Next next, Dice& dice, Person& person, Sink&& sink, Stop&& stop,
                 int64_t maxOperations = 1 << 22) {
  auto stepDone = [&]() -> bool {
#ifdef TAV_CORE_CHECKS
    // Sanitizer builds check the whole state after every operation of a recorded match; playouts
    // (recording off) play the same operations thousands of times a decision and go unchecked.
    if (const std::string problem = ev.record ? CheckMatch(m) : std::string(); !problem.empty()) {
      std::fprintf(stderr, "core: inconsistent match: %s\n", problem.c_str());
      std::abort();
    }
#endif
    if (ev.empty()) return true;  // nothing happened that a sink could see
    const bool go = sink(static_cast<const Match&>(m), static_cast<const Events&>(ev));
    ev.clear();
    return go;
  };
  // A move once its token and value are known: start, take the value, arrive.
  bool stopped = false;
  auto move = [&](int32_t token, int32_t value) -> Next {
    MoveStart(m, ev, m.TURN_INDEX, token, value);
    UseDiceValue(m, ev, m.TURN_INDEX, value);
    stopped = !stepDone();
    return MoveArrive(m, ev);
  };

  for (int64_t ops = 0; ops < maxOperations; ++ops) {
    switch (next) {
      case Next::TurnCheck:
        next = WinnerDisaid(m, ev);
        break;
      case Next::TurnStep:
        next = TurnManager(m, ev);
        if (stop(static_cast<const Match&>(m))) {
          stepDone();  // the sink sees the turn begin
          return Outcome::Stopped;
        }
        break;
      case Next::MatchOver:
        EndMatch(m, ev);
        return stepDone() ? Outcome::Ended : Outcome::Stopped;
      case Next::ComputerRoll:
      case Next::PersonRoll: {
        const int32_t one = dice.Die();
        const int32_t two = dice.Die();
        GenareteDiceValue(m, ev, one, two);
        if (!stepDone()) return Outcome::Stopped;
        next = FinishRoll(m, ev);
        break;
      }
      case Next::PlayValues: {
        const PlayResult r = PerfomeDiceOnToken(m, ev);
        switch (r.kind) {
          case Play::NestExit:
            if (!stepDone()) return Outcome::Stopped;
            next = NestExitDone(m);
            continue;
          case Play::TurnPasses:
            next = Next::TurnStep;
            break;
          case Play::Automatic:
            if (!stepDone()) return Outcome::Stopped;
            next = move(r.token, r.value);
            break;
          case Play::Choice: {
            const MovableList& list = r.list;
            if (m.sides[m.TURN_INDEX].cpu) {
              const ComputerPick pick = ComputerChoiceAtLevel(m, ev, list);
              if (!stepDone()) return Outcome::Stopped;
              next = move(list[pick.entry].id, pick.value);
              break;
            }
            if (!stepDone()) return Outcome::Stopped;
            // A person who looks at the board decides in one go (a hint follower, a recorder).
            if constexpr (requires { person.Choose(static_cast<const Match&>(m), list); }) {
              const ComputerPick pick = person.Choose(static_cast<const Match&>(m), list);
              next = move(list[pick.entry].id, pick.value);
            } else {
              // A single entry here always has two values and its die choice opens at once.
              const MovebleToken& entry = list.n == 1 ? list[0] : list[person.ChooseToken(list.n)];
              const auto& values = entry.MovebleDiceList;
              const int32_t value = values.size() >= 2 ? values[person.ChooseDie()] : values.front();
              next = move(entry.id, value);
            }
            break;
          }
        }
        break;
      }
    }
    if (stopped || !stepDone()) return Outcome::Stopped;
  }
  return Outcome::TooLong;
}

// A whole match from its lay-out: the setup starts the turn cycle with a turn step.
template <class Dice, class Person, class Sink>
Outcome PlayMatch(Match& m, Events& ev, Dice& dice, Person& person, Sink&& sink, int64_t maxOperations = 1 << 22) {
  return PlayFrom(m, ev, Next::TurnStep, dice, person, sink, NoStop{}, maxOperations);
}

}  // namespace core
