// Literal match states for the core's tests: the sides' tokens by local path index, whose turn and
// the pending values; walls, pairs and finished sides are recorded as a match would have recorded
// them. And short written forms of what an operation answered, to compare against.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Check.h"
#include "core/Events.h"
#include "core/Match.h"
#include "core/Rules.h"

namespace coretest {

struct Position {
  int sides = 4;
  bool cpu = false;
  std::vector<std::array<int, 4>> locals{};  // per turn-order index (-1 nest); sides not given stay in their nests
  int turn = 0;
  std::vector<int> pending{};
  int lastWallBroken = -1;
  int doubles = 0;      // turnCounter
  bool repeat = false;  // isTurnRepet
};

inline core::Match Make(const Position& p) {
  core::Match m = core::LayOut(p.sides, p.cpu);
  for (int i = 0; i < m.sideCount; ++i) {
    const std::array<int, 4> l = i < static_cast<int>(p.locals.size()) ? p.locals[i] : std::array<int, 4>{-1, -1, -1, -1};
    int home = 0;
    for (int t = 0; t < 4; ++t) {
      m.Tok(i, t).tokenLocalIndex = static_cast<int8_t>(l[t]);
      m.Tok(i, t).tokenGlobalIndex = static_cast<int8_t>(l[t] < 0 ? -1 : m.Path(i)[static_cast<size_t>(l[t])]);
      home += l[t] == core::LAST_TOKEN_HOME_POSITION;
    }
    m.sides[i].isWin = home == 4;
    if (home == 4) m.winnerPlayerIndex.PushBack(i);
    // Pairs as they were formed: a wall on the circuit, a side-by-side pair in a home lane.
    for (int t = 0; t < 4; ++t) {
      const int g = m.Tok(i, t).tokenGlobalIndex;
      if (g < 0 || (g >= 68 && (g - 68) % 8 == 7)) continue;
      int same = 0, first = -1;
      for (int u = 0; u < 4; ++u)
        if (m.Tok(i, u).tokenGlobalIndex == g) {
          ++same;
          if (first < 0) first = u;
        }
      if (same == 2 && first == t) (g < 68 ? m.wallPositionList : m.NotWallToken).PushBack(g);
    }
  }
  m.TURN_INDEX = static_cast<int8_t>(p.turn);
  for (int v : p.pending) m.diceStoreInList.PushBack(v);
  m.last_wall_broken_token_pos = static_cast<int8_t>(p.lastWallBroken);
  m.turnCounter = static_cast<int8_t>(p.doubles);
  m.isTurnRepet = p.repeat;
  const std::string problem = core::CheckMatch(m);
  EXPECT_EQ(problem, "") << "the test's position itself is inconsistent";
  return m;
}

template <int N>
std::string Text(const core::SmallList<N>& l) {
  std::string s = "[";
  // Appended piece by piece: `"," + std::to_string(...)` makes GCC 12 at -O3 report a false
  // -Wrestrict inside std::string.
  for (int i = 0; i < l.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(l[i]);
  }
  return s + "]";
}

inline std::string Text(const core::MovableList& list) {
  std::string s;
  for (int i = 0; i < list.n; ++i) {
    if (i) s += ' ';
    s += std::to_string(list[i].id);
    s += ':';
    s += Text(list[i].MovebleDiceList);
  }
  return s;
}

// What PerfomeDiceOnToken answered: "exit", "passes", "auto T by V" or "choice T:[..] ...".
inline std::string Text(const core::PlayResult& r) {
  switch (r.kind) {
    case core::Play::NestExit: return "exit";
    case core::Play::TurnPasses: return "passes";
    case core::Play::Automatic: return "auto " + std::to_string(r.token) + " by " + std::to_string(r.value);
    case core::Play::Choice: return "choice " + Text(r.list);
  }
  return "?";
}

// The events that are not log lines, in their readable form, and the log lines' texts.
inline std::vector<std::string> Happened(const core::Events& ev) {
  std::vector<std::string> out;
  for (const core::Event& e : ev)
    if (!core::IsLog(e.code)) out.push_back(core::Describe(e));
  return out;
}
inline std::vector<std::string> Logs(const core::Events& ev) {
  std::vector<std::string> out;
  for (const core::Event& e : ev)
    if (core::IsLog(e.code)) out.push_back(core::LogText(e));
  return out;
}

inline core::Events WithLogs() {
  core::Events ev;
  ev.logs = true;
  return ev;
}

}  // namespace coretest
