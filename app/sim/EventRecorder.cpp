// The simulator's event recorder; see EventRecorder.h. The trace's forms are kept as they have always
// been: one object per line, only the kinds below, fields in this order.
#include "app/sim/EventRecorder.h"

#include <charconv>

namespace {
void AppendInt(std::string& s, int64_t v) {
  // The longest int64_t, the minimum with its sign, takes 20 characters, so to_chars always fits
  // here; it writes no terminator, hence the append up to r.ptr.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}
}  // namespace

const char* ModeName(PlayerModeSelection mode) { return mode == PlayerModeSelection::cpu ? "cpu" : "local"; }

// Resets only what belongs to one match: faces and progress run on across matches. The recorder
// keeps the pointer and counts into *out, so it must stay alive until Idle() or the next Begin().
void EventRecorder::Begin(MatchOutcome* out, int32_t match, int32_t sides, PlayerModeSelection mode) {
  out_ = out;
  finished.clear();
  ended = false;
  if (!trace) return;
  *trace += "{\"ev\":\"match\",\"match\":";
  AppendInt(*trace, match);
  *trace += ",\"sides\":";
  AppendInt(*trace, sides);
  *trace += ",\"mode\":\"";
  *trace += ModeName(mode);
  *trace += '"';
  if (!levels.empty()) {
    *trace += ",\"levels\":[";
    *trace += levels;
    *trace += ']';
  }
  *trace += "}\n";
}

// For Finish, e.side is the side that finished; for End it is how many of a to d are filled. An
// End with side 3 and a=2, b=0, c=1 gives the order {2, 0, 1} and ignores d.
void EventRecorder::Ending(const core::Event& e) {
  if (e.code == core::EventCode::Finish) {
    finished.push_back(e.side);
    return;
  }
  ended = true;
  out_->order.clear();
  for (int8_t i : {e.a, e.b, e.c, e.d})
    if (static_cast<int>(out_->order.size()) < e.side) out_->order.push_back(i);
}

// Leaves the object open: Field adds members, each with its own leading comma, and Close ends the
// line. None of them tests trace; Consume does so before calling Write.
void EventRecorder::Open(const char* ev, int32_t side) {
  *trace += "{\"ev\":\"";
  *trace += ev;
  *trace += "\",\"side\":";
  AppendInt(*trace, side);
}

void EventRecorder::Field(const char* name, int64_t v) {
  *trace += ",\"";
  *trace += name;
  *trace += "\":";
  AppendInt(*trace, v);
}

void EventRecorder::Close() { *trace += "}\n"; }

void EventRecorder::Write(const core::Event& e) {
  using core::EventCode;
  switch (e.code) {
    case EventCode::Turn:
      Open("turn", e.side);
      Close();
      return;
    case EventCode::Roll:
      Open("roll", e.side);
      *trace += ",\"dice\":[";
      AppendInt(*trace, e.a);
      *trace += ',';
      AppendInt(*trace, e.b);
      *trace += ']';
      Close();
      return;
    case EventCode::Exit:
      Open("exit", e.side);
      Field("token", e.a);
      Close();
      return;
    case EventCode::Move:
      Open("move", e.side);
      Field("token", e.a);
      Field("value", e.b);
      Field("from", e.c);
      Field("to", e.d);
      Close();
      return;
    // Here a is the victim and the token is in b, unlike the other token events, which carry it in
    // a.
    case EventCode::Capture:
      Open("capture", e.side);
      Field("victim", e.a);
      Field("token", e.b);
      Field("square", e.c);
      Close();
      return;
    case EventCode::Penalty:
      Open("penalty", e.side);
      Field("token", e.a);
      Field("from", e.b);
      Close();
      return;
    case EventCode::Finish:
      Open("finish", e.side);
      Close();
      return;
    case EventCode::End: {
      // e.side is the count again and must not exceed these four entries.
      const int8_t order[4] = {e.a, e.b, e.c, e.d};
      *trace += "{\"ev\":\"end\",\"order\":[";
      for (int k = 0; k < e.side; ++k) {
        if (k) *trace += ',';
        AppendInt(*trace, order[k]);
      }
      *trace += "]}\n";
      return;
    }
    // Consume returns early on codes it does not count, so only WallFormed gets here.
    default:
      return;  // walls are counted, not traced
  }
}
