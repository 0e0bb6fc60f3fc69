// The computer's move choice: given the movable list, one entry by fixed priorities (capture, wall,
// leaving an opponent's start square, most advanced), moved by its first value. Every test returns a
// position in the movable list, not a token id; -1 when it finds nothing.
#include "core/Rules.h"
#include "core/Scan.h"

namespace core {

namespace {
void Say(Events* log, EventCode code, int32_t a = 0) {
  if (log) log->Log(code, a);
}

// The choice without log lines: the same answers, from a table of what stands on each square filled
// once. A square's byte is its slot (0..99 the board, 255 the nest, the rest never asked about).
ComputerPick QuietChoice(const Match& m, int32_t side, const MovableList& list) {
  enum : uint8_t { kOther = 1, kWall = 2, kEntry = 4 };
  constexpr size_t kNest = 255;
  uint8_t on[256] = {};
  const auto slot = [](int32_t g) { return static_cast<size_t>(static_cast<uint8_t>(g)); };
  // Every side's tokens, the mover's (and those of seats out of play) into the nest's slot: no
  // branch, and two tokens on one square store the same; the walls add to it.
  for (int32_t o = 0; o < 4; ++o) {
    const bool other = (o != side) & (o < m.sideCount);
    for (const Token& t : m.sides[o].tokens) on[other ? slot(t.tokenGlobalIndex) : kNest] = kOther;
  }
  for (int8_t w : m.wallPositionList) on[slot(w)] |= kWall;
  int32_t at[4], local[4];  // the entries' squares and local indices
  for (int p = 0; p < list.n; ++p) {
    const Token& t = m.Tok(side, list[p].id);
    at[p] = t.tokenGlobalIndex;
    local[p] = t.tokenLocalIndex;
    on[slot(at[p])] |= kEntry;
  }

  // A capture first (another side's token on the running sum, neither safe nor walled), then a wall
  // with a partner that is itself in the list: one pass over the sums, which never pass 70.
  int32_t kill = -1, wall = -1;
  for (int p = 0; p < list.n && kill == -1; ++p) {
    int32_t sum = at[p];
    for (int8_t d : list[p].MovebleDiceList) {
      sum += d;
      if (sum > 70) continue;
      const uint8_t here = on[slot(sum)];
      if ((here & (kOther | kWall)) == kOther && !detail::kSafeTable[slot(sum)]) {
        kill = p;
        break;
      }
      if (wall == -1 && (here & kEntry)) wall = p;
    }
  }
  int32_t c = kill != -1 ? kill : wall;
  if (c == -1) {  // leaving an opponent's start square
    int32_t a = -1;
    for (int32_t o = 0; o < m.sideCount && a == -1; ++o) {
      if (o == side) continue;
      const int32_t start = m.Path(o)[0];
      for (int q = 0; q < list.n; ++q)
        if (at[q] == start) {
          a = q;
          break;
        }
    }
    if (a != -1)
      for (int p = 0; p < list.n; ++p)
        if (p == a ||
            (!IsSafeSquare(local[p]) && !(on[slot(at[p])] & kWall) && local[p] != -1 && local[p] <= 62)) {
          c = p;
          break;
        }
  }
  if (c == -1) {  // the most advanced
    c = 0;
    for (int p = 1; p < list.n; ++p)
      if (local[p] > local[c]) c = p;
  }
  return {static_cast<int8_t>(c), static_cast<int8_t>(list[c].MovebleDiceList.front())};
}
}  // namespace

int32_t CheckMovebleDiceToKillOpponentToken(const Match& m, Events* log, int32_t side, int32_t square,
                                            int32_t value) {
  for (int32_t o = 0; o < m.sideCount; ++o)
    if (o != side && scan::OnSquare(m.sides[o], square)) {
      Say(log, EventCode::LogMovebleDice, value);
      return value;
    }
  return -1;
}

int32_t OpponentTokenKillOrNot(const Match& m, Events* log, int32_t side, const MovableList& list) {
  for (int p = 0; p < list.n; ++p) {
    // A running total of the plain square number: the second value is tried where both values
    // together would lead, and the sum neither wraps at 67 nor turns into the home lane.
    int32_t sum = m.Tok(side, list[p].id).tokenGlobalIndex;
    for (int8_t d : list[p].MovebleDiceList) {
      sum += d;
      if (CheckMovebleDiceToKillOpponentToken(m, log, side, sum, d) != -1 && !IsSafeSquare(sum) && sum <= 70 &&
          !m.wallPositionList.Holds(sum)) {
        Say(log, EventCode::LogSingleDiceKill);
        return p;
      }
    }
  }
  return -1;
}

int32_t ComputerCreateWall(const Match& m, Events* log, int32_t side, const MovableList& list) {
  for (int p = 0; p < list.n; ++p) {
    int32_t sum = m.Tok(side, list[p].id).tokenGlobalIndex;
    for (int8_t d : list[p].MovebleDiceList) {
      sum += d;
      // Only tokens that are themselves in the movable list count as partners.
      for (int q = 0; q < list.n; ++q)
        if (sum <= 70 && sum == m.Tok(side, list[q].id).tokenGlobalIndex) {
          Say(log, EventCode::LogWall);
          return p;
        }
    }
  }
  return -1;
}

int32_t OppStartLocalPosFind(const Match& m, Events* log, int32_t side, const MovableList& list) {
  for (int32_t o = 0; o < m.sideCount; ++o) {
    if (o == side) continue;
    const int32_t start = m.Path(o)[0];
    for (int q = 0; q < list.n; ++q)
      if (m.Tok(side, list[q].id).tokenGlobalIndex == start) {
        Say(log, EventCode::LogOppStart);
        return q;
      }
  }
  return -1;
}

int32_t TokenSafePositon(const Match& m, Events* log, int32_t side, const MovableList& list) {
  // Asked again before each entry, as the rules engine does; the board does not change in between,
  // so it is worked out once and only its log line is repeated.
  const int32_t found = OppStartLocalPosFind(m, nullptr, side, list);
  for (int p = 0; p < list.n; ++p) {
    const Token& t = m.Tok(side, list[p].id);
    const int32_t a = found;
    if (a != -1) Say(log, EventCode::LogOppStart);
    if (p == a) return a;
    // The path index is tested against the safe squares: every side's circuit starts on a multiple
    // of 17 and the safe squares repeat every 17, so it gives the same answer as the square.
    const bool exposed = !IsSafeSquare(t.tokenLocalIndex) && !m.wallPositionList.Holds(t.tokenGlobalIndex) &&
                         t.tokenLocalIndex != -1 && t.tokenLocalIndex <= 62;
    if (a != -1 && exposed) {
      Say(log, EventCode::LogNotSafeToken, t.tokenGlobalIndex);
      return p;
    }
  }
  return -1;
}

int32_t GetAdvanceToken(const Match& m, Events* log, int32_t side, const MovableList& list) {
  int32_t best = 0;
  int32_t bestLocal = list.n ? m.Tok(side, list[0].id).tokenLocalIndex : -1;
  for (int p = 0; p < list.n; ++p) {
    const int32_t l = m.Tok(side, list[p].id).tokenLocalIndex;
    if (l > bestLocal) {  // strictly: a tie keeps the earlier entry
      best = p;
      bestLocal = l;
    }
  }
  Say(log, EventCode::LogAdvanceToken);
  return best;
}

ComputerPick ComputerChoice(const Match& m, Events& ev, int32_t side, const MovableList& list) {
  ComputerPick pick;
  if (list.n == 0) return pick;
  if (!ev.logs || !ev.record) return QuietChoice(m, side, list);
  // All four are asked every time: each writes its own log lines.
  Events* log = &ev;
  const int32_t K = OpponentTokenKillOrNot(m, log, side, list);
  const int32_t W = ComputerCreateWall(m, log, side, list);
  const int32_t S = TokenSafePositon(m, log, side, list);
  const int32_t A = GetAdvanceToken(m, log, side, list);
  int32_t c = A;
  if (K != -1) {
    c = K;
    Say(log, EventCode::LogChoseKill, c);
  } else if (W != -1) {
    c = W;
    Say(log, EventCode::LogChoseWall, c);
  } else if (S != -1) {
    c = S;
    Say(log, EventCode::LogChoseNotSafe, c);
  } else {
    Say(log, EventCode::LogChoseAdvance, c);
  }
  pick.entry = static_cast<int8_t>(c);
  // Always the entry's first value, even when the test that chose it looked further along.
  pick.value = static_cast<int8_t>(list[c].MovebleDiceList.front());
  return pick;
}

}  // namespace core
