// The simulator's event recorder; see EventRecorder.h. The trace's forms are kept as they have always
// been: one object per line, only the kinds below, fields in this order.
#include "app/sim/EventRecorder.h"

#include <charconv>

namespace {
void AppendInt(std::string& s, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}
}  // namespace

const char* ModeName(PlayerModeSelection mode) { return mode == PlayerModeSelection::cpu ? "cpu" : "local"; }

void EventRecorder::Begin(MatchOutcome* out, int32_t match, int32_t sides, PlayerModeSelection mode) {
  out_ = out;
  finished.clear();
  ended = false;
  lastTo = -1;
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

void EventRecorder::Consume(const core::Event& e) {
  using core::EventCode;
  MatchOutcome& out = *out_;
  switch (e.code) {
    case EventCode::Turn:
      ++progress;
      if (!trace) return;
      Open("turn", e.side);
      Close();
      return;
    case EventCode::Roll:
      ++progress;
      ++out.rolls;
      if (e.a >= 1 && e.a <= 6) ++faces[static_cast<size_t>(e.a - 1)];
      if (e.b >= 1 && e.b <= 6) ++faces[static_cast<size_t>(e.b - 1)];
      if (!trace) return;
      Open("roll", e.side);
      *trace += ",\"dice\":[";
      AppendInt(*trace, e.a);
      *trace += ',';
      AppendInt(*trace, e.b);
      *trace += ']';
      Close();
      return;
    case EventCode::Exit:
      ++progress;
      ++out.exits;
      if (!trace) return;
      Open("exit", e.side);
      Field("token", e.a);
      Close();
      return;
    case EventCode::Move:
      ++progress;
      ++out.moves;
      out.squares += e.d - e.c;
      lastTo = e.d;
      if (!trace) return;
      Open("move", e.side);
      Field("token", e.a);
      Field("value", e.b);
      Field("from", e.c);
      Field("to", e.d);
      Close();
      return;
    case EventCode::Capture:
      ++progress;
      ++out.captures;
      if (!trace) return;
      Open("capture", e.side);
      Field("victim", e.a);
      Field("token", e.b);
      Field("square", e.c);
      Close();
      return;
    case EventCode::Penalty:
      ++progress;
      ++out.penalties;
      if (!trace) return;
      Open("penalty", e.side);
      Field("token", e.a);
      Field("from", e.b);
      Close();
      return;
    case EventCode::WallFormed:
      ++progress;
      ++out.walls;
      return;
    case EventCode::Finish:
      ++progress;
      finished.push_back(e.side);
      if (!trace) return;
      Open("finish", e.side);
      Close();
      return;
    case EventCode::End: {
      ++progress;
      ended = true;
      const int8_t order[4] = {e.a, e.b, e.c, e.d};
      out.order.assign(order, order + e.side);
      if (!trace) return;
      *trace += "{\"ev\":\"end\",\"order\":[";
      for (int k = 0; k < e.side; ++k) {
        if (k) *trace += ',';
        AppendInt(*trace, order[k]);
      }
      *trace += "]}\n";
      return;
    }
    default:
      return;  // the rest shows on the board, not in the statistics
  }
}
