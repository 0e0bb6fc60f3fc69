// The one event recorder: it consumes the rules core's events (the core engine hands them over as
// they come; in the scene the controllers hand over the events they play, through the rules engine's
// event sink) and keeps the counts, the finishing order and, when asked, the trace as JSON lines.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Events.h"
#include "shell/PlayerModeSelection.h"

struct MatchOutcome {
  std::vector<int32_t> order;     // turn-order indices, first finisher first, last the side left
  std::vector<std::string> names; // the sides' names, by turn-order index
  int64_t rolls = 0, moves = 0, exits = 0, captures = 0, walls = 0, penalties = 0, squares = 0;
  int64_t events = 0, taps = 0;  // loop events run and taps made (scene engine)
};

class EventRecorder {
 public:
  std::string* trace = nullptr;  // null: no trace, and nothing is formatted for it
  std::vector<int32_t> finished;  // sides in the order they finished
  std::array<int64_t, 6> faces{};  // every die face rolled, over all matches
  uint64_t progress = 0;           // events seen, over all matches
  bool ended = false;
  // Who plays each side, as the match line's "levels" (names in quotes, comma-separated); empty:
  // the mode says, and the match line has no such field.
  std::string levels;

  void Begin(MatchOutcome* out, int32_t match, int32_t sides, PlayerModeSelection mode);
  void Idle() { out_ = &idle_; }
  // Counts what the statistics need, and writes the trace line when there is a trace. Inlined into
  // the loop below: the core engine hands over some fifteen hundred events a match.
  [[gnu::always_inline]] void Consume(const core::Event& e) {
    using core::EventCode;
    MatchOutcome& out = *out_;
    switch (e.code) {
      case EventCode::Turn: break;
      case EventCode::Roll:
        ++out.rolls;
        if (e.a >= 1 && e.a <= 6) ++faces[static_cast<size_t>(e.a - 1)];
        if (e.b >= 1 && e.b <= 6) ++faces[static_cast<size_t>(e.b - 1)];
        break;
      case EventCode::Exit: ++out.exits; break;
      case EventCode::Move:
        ++out.moves;
        out.squares += e.d - e.c;
        break;
      case EventCode::Capture: ++out.captures; break;
      case EventCode::Penalty: ++out.penalties; break;
      case EventCode::WallFormed: ++out.walls; break;
      case EventCode::Finish:
      case EventCode::End: Ending(e); break;
      default: return;  // the rest shows on the board, not in the statistics
    }
    ++progress;
    if (trace) Write(e);
  }
  // The events of one operation of the core, in order.
  void ConsumeAll(const core::Events& events) {
    for (const core::Event& e : events) Consume(e);
  }

 private:
  // Out of line, like the trace's lines, so that the counting loop needs few registers.
  void Ending(const core::Event& e);
  void Write(const core::Event& e);
  void Open(const char* ev, int32_t side);
  void Field(const char* name, int64_t v);
  void Close();

  MatchOutcome idle_;  // counts what happens outside a match (nobody reads them)
  MatchOutcome* out_ = &idle_;
};

const char* ModeName(PlayerModeSelection mode);
