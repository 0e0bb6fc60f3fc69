// The rules operations on a match: the turn cycle, move generation, move execution with captures,
// bonuses and walls, and the queries they share. Each follows the order of state changes and log
// lines of the rules engine step for step, so that a match played here is the match the scene plays.
#include "core/Rules.h"

#include <algorithm>
#include <array>

#include "core/Scan.h"

namespace core {

namespace {

void Clear(Token& t) {
  t.tokenLocalIndex = -1;
  t.tokenGlobalIndex = -1;
}

// Whether a token of a side other than the mover stands on global square g: every side looked at,
// without a branch.
bool OtherOnSquare(const Match& m, int32_t mover, int32_t g) {
  uint64_t on = 0;
  for (int32_t o = 0; o < 4; ++o) on |= ((o != mover) & (o < m.sideCount)) ? scan::OnSquare(m.sides[o], g) : 0;
  return on != 0;
}

bool BothDiceMakeFive(const Match& m) {
  const auto& d = m.diceStoreInList;
  return !d.Holds(5) && d.size() == 2 && d[0] + d[1] == 5;
}

// Where each seat's path passes each global square (-1: never), so no division in the hot loops.
constexpr std::array<std::array<int8_t, kSquares>, 4> MakeLocalOf() {
  std::array<std::array<int8_t, kSquares>, 4> t{};
  for (auto& row : t) row.fill(-1);
  for (size_t seat = 0; seat < 4; ++seat)
    for (size_t l = 0; l < 72; ++l) t[seat][static_cast<size_t>(kSeatPaths[seat][l])] = static_cast<int8_t>(l);
  return t;
}
constexpr std::array<std::array<int8_t, kSquares>, 4> kLocalOf = MakeLocalOf();

// The safe squares by local index, the same on every seat's path: each circuit starts on a multiple
// of 17, the safe squares repeat every 17, and no home-lane square is safe.
constexpr uint64_t MakeSafeLocal() {
  uint64_t bits = 0;
  for (int32_t l = 0; l < 64; ++l)
    if (IsSafeSquare(kSeatPaths[0][static_cast<size_t>(l)])) bits |= 1ull << l;
  return bits;
}
inline constexpr uint64_t kSafeLocal = MakeSafeLocal();
static_assert([] {
  for (size_t seat = 0; seat < 4; ++seat)
    for (int32_t l = 0; l < 72; ++l)
      if (IsSafeSquare(kSeatPaths[seat][static_cast<size_t>(l)]) != (l < 64 && ((kSafeLocal >> l) & 1)))
        return false;
  return true;
}());

// What move generation asks again and again about the side to move: the same answers as
// IsWallPresent, IsOppnetPlayerInSafePosition and IsSamePostionTwoToken, with the walls on the
// mover's path worked out once, as a set of local indices.
struct MoverView {
  const Match& m;
  const Side& me;
  const SeatPath& path;
  uint64_t walls = 0;     // bit l: a wall stands at local index l of the mover's path (0..63)
  bool laneWall = false;  // a listed wall lies on the mover's home lane (only a list that is wrong)
  int32_t at[4];          // the mover's tokens' local indices

  explicit MoverView(const Match& match)
      : m(match), me(match.sides[match.TURN_INDEX]), path(kSeatPaths[static_cast<size_t>(me.seat)]) {
    const auto& local = kLocalOf[static_cast<size_t>(me.seat)];
    for (int8_t w : m.wallPositionList) {
      const int32_t l = w >= 0 && w < kSquares ? local[static_cast<size_t>(w)] : -1;
      if (l >= 64) laneWall = true;
      if (l >= 0 && l < 64) walls |= 1ull << l;
    }
    for (int t = 0; t < 4; ++t) at[t] = me.tokens[t].tokenLocalIndex;
  }
  // A wall at start+1 .. end.
  bool WallPresent(int32_t startPos, int32_t endPos) const {
    if (walls == 0) return laneWall && IsWallPresent(m, startPos, endPos);  // most often no wall at all
    if (laneWall) return IsWallPresent(m, startPos, endPos);
    const int32_t from = std::max(startPos + 1, 0), to = std::min(endPos, 63);
    return to >= from && (walls & (~0ull << from) & (~0ull >> (63 - to))) != 0;
  }
  bool OppnetInSafe(int32_t position, Events& ev) const {
    if (position < 0 || position > 63 || ((kSafeLocal >> position) & 1) == 0) return false;
    const int32_t g = path[static_cast<size_t>(position)];
    if (!OtherOnSquare(m, m.TURN_INDEX, g)) return false;
    ev.Log(EventCode::LogSafeOccupied, g, g);
    return true;
  }
  bool TwoOwn(int32_t localIndex, Events& ev) const {
    if (localIndex > 70 ||
        (at[0] == localIndex) + (at[1] == localIndex) + (at[2] == localIndex) + (at[3] == localIndex) != 2)
      return false;
    ev.Log(EventCode::LogTwoOnSquare);
    return true;
  }
  // A token at local index s may move by v: it stays on its path, crosses no wall, and lands neither
  // on a safe square another side holds nor beside two of its own.
  bool Lands(int32_t s, int32_t v, Events& ev) const {
    const int32_t e = s + v;
    return e <= LAST_TOKEN_HOME_POSITION && !WallPresent(s, e) && !OppnetInSafe(e, ev) && !TwoOwn(e, ev);
  }
};

int32_t WallToBreak(Match& m, Events& ev, const MoverView& view) {
  const auto& d = m.diceStoreInList;
  if (d.size() != 2 || d[0] != d[1]) return -1;
  const int32_t value = d[0];
  const Side& s = m.sides[m.TURN_INDEX];
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t at = s.tokens[i].tokenLocalIndex;
    for (int32_t j = 0; j < 4; ++j) {
      if (j == i || s.tokens[j].tokenLocalIndex != at || at == -1) continue;
      if (at <= 63 && at + value <= LAST_TOKEN_HOME_POSITION && !view.WallPresent(at, at + value) &&
          !view.OppnetInSafe(at + value, ev)) {
        m.last_wall_broken_token_pos = static_cast<int8_t>(at);
        ev.Log(EventCode::LogReturnLocalIndex, i);
        return i;
      }
    }
  }
  return -1;
}

}  // namespace

Match LayOut(int32_t sides, bool againstComputer) {
  Match m;
  m.sideCount = static_cast<int8_t>(std::clamp(sides, 2, 4));
  for (int32_t i = 0; i < m.sideCount; ++i) {
    m.sides[i].seat = static_cast<int8_t>(SeatOfTurn(m.sideCount, i));
    m.sides[i].cpu = againstComputer && i != 0;
  }
  return m;
}

// --- Turn cycle ---------------------------------------------------------------------------------

bool findWinnerPlayer(Match& m, Events& ev) {
  int32_t count = 0;
  for (int32_t i = 0; i < m.sideCount; ++i) count += m.sides[i].isWin;
  if (count == m.sideCount - 1) {
    ev.Log(EventCode::LogGameOverFound);
    m.gameOver = true;
  }
  return m.gameOver;
}

Next TurnManager(Match& m, Events& ev) {
  if (m.sideCount == 0) return Next::TurnCheck;
  findWinnerPlayer(m, ev);
  if (!m.isTurnRepet) {
    m.diceStoreInList.clear();
    m.last_wall_broken_token_pos = -1;
    m.turnCounter = 0;
    if (m.TURN_INDEX == m.sideCount - 1) {
      m.TURN_INDEX = 0;
    } else {
      if (!m.gameOver) ++m.TURN_INDEX;
      ev.Log(EventCode::LogTurnChange);  // not on the wrap back to index 0
    }
  }
  if (m.TURN_INDEX < 0 || m.TURN_INDEX >= m.sideCount) m.TURN_INDEX = 0;
  ev.Push(EventCode::Turn, m.TURN_INDEX);
  return Next::TurnCheck;
}

Next WinnerDisaid(Match& m, Events& ev) {
  m.isTurnRepet = false;
  int32_t finished = 0;
  for (int32_t i = 0; i < m.sideCount; ++i) {
    if (!m.sides[i].isWin) continue;
    if (!m.winnerPlayerIndex.Holds(i)) {
      ev.Log(EventCode::LogPlayerWin);
      ev.Push(EventCode::Listed, i);
      m.winnerPlayerIndex.PushBack(i);
    }
    ++finished;
  }
  if (finished == m.sideCount - 1) return Next::MatchOver;
  const Side& cur = m.sides[m.TURN_INDEX];
  if (cur.isWin) {
    ev.Log(EventCode::LogWinTurnCall);
    return Next::TurnStep;
  }
  return cur.cpu ? Next::ComputerRoll : Next::PersonRoll;
}

void EndMatch(Match& m, Events& ev) {
  ev.Log(EventCode::LogGameOver);
  int8_t order[4] = {-1, -1, -1, -1};
  int n = 0;
  for (int8_t i : m.winnerPlayerIndex)
    if (n < 4) order[n++] = i;
  for (int32_t i = 0; i < m.sideCount; ++i)
    if (!m.winnerPlayerIndex.Holds(i) && n < 4) order[n++] = static_cast<int8_t>(i);
  ev.Push(EventCode::End, n, order[0], order[1], order[2], order[3]);
}

void GenareteDiceValue(Match& m, Events& ev, int32_t one, int32_t two) {
  if (m.TURN_INDEX < 0 || m.TURN_INDEX >= m.sideCount) return;
  m.DICE_ONE = static_cast<int8_t>(one);
  m.DICE_TWO = static_cast<int8_t>(two);
  m.diceStoreInList.PushBack(one);
  m.diceStoreInList.PushBack(two);
  ev.Push(EventCode::Roll, m.TURN_INDEX, one, two);
}

Next FinishRoll(Match& m, Events& ev) {
  if (m.DICE_ONE == m.DICE_TWO) {
    m.isTurnRepet = true;
    ++m.turnCounter;
    ev.Log(EventCode::LogTurnAgain);
  }
  if (m.turnCounter == 3) return SkipTurnAndHigherTokenPutHome(m, ev);
  m.last_wall_broken_token_pos = -1;
  return Next::PlayValues;
}

int32_t GetHigherToken(const Match& m) {
  const Side& s = m.sides[m.TURN_INDEX];
  int32_t best = 0;
  int32_t bestLocal = s.tokens[0].tokenLocalIndex == LAST_TOKEN_HOME_POSITION ? -2 : s.tokens[0].tokenLocalIndex;
  for (int32_t t = 1; t < 4; ++t) {
    const int32_t l = s.tokens[t].tokenLocalIndex;
    if (l > bestLocal && l <= 70) {
      best = t;
      bestLocal = l;
    }
  }
  return best;
}

Next SkipTurnAndHigherTokenPutHome(Match& m, Events& ev) {
  const int32_t side = m.TURN_INDEX;
  const int32_t t = GetHigherToken(m);
  Token& tk = m.Tok(side, t);
  const int32_t g = tk.tokenGlobalIndex;
  if (m.wallPositionList.Holds(g)) {
    ev.Log(EventCode::LogPunishedWall, g);
    RemoveWallPosition(m, ev, side, g);
  } else if (m.NotWallToken.Holds(g)) {
    RemoveNotWallPosition(m, ev, side, g);
  }
  ev.Push(EventCode::Penalty, side, t, tk.tokenLocalIndex);
  Clear(tk);
  m.isTurnRepet = false;
  return Next::TurnStep;
}

// --- Move generation ----------------------------------------------------------------------------

int32_t IsWallEligibleForBroken(Match& m, Events& ev) { return WallToBreak(m, ev, MoverView(m)); }

FiveFlags IsFiveInDice(const Match& m) {
  const bool both = BothDiceMakeFive(m);
  return {m.diceStoreInList.Holds(5) || both, both};
}

bool IsWallInPossition(const Match& m, int32_t square) { return m.wallPositionList.Holds(square); }

bool IsAllTokenOutOfNest(const Match& m, int32_t side) {
  for (const Token& t : m.sides[side].tokens)
    if (t.tokenLocalIndex == -1) return false;
  return true;
}

int32_t GetTokenAtNest(const Match& m, int32_t side) {
  for (int32_t t = 0; t < 4; ++t)
    if (m.Tok(side, t).tokenLocalIndex == -1) return t;
  return 0;
}

bool IsWallPresent(const Match& m, int32_t startPos, int32_t endPos) {
  const auto& walls = m.wallPositionList;
  if (walls.empty()) return false;
  // Where the path passes each wall, against the stretch: the same answer as walking the stretch.
  const int32_t lo = std::max(startPos + 1, 0), hi = std::min(endPos, LAST_TOKEN_HOME_POSITION);
  const auto& local = kLocalOf[static_cast<size_t>(m.sides[m.TURN_INDEX].seat)];
  for (int8_t w : walls) {
    const int32_t l = w >= 0 && w < kSquares ? local[static_cast<size_t>(w)] : -1;
    if (l >= lo && l <= hi) return true;
  }
  return false;
}

bool IsOppnetPlayerInSafePosition(const Match& m, int32_t position, Events* log) {
  if (position < 0 || position > LAST_TOKEN_HOME_POSITION) return false;
  const int32_t g = m.Path(m.TURN_INDEX)[static_cast<size_t>(position)];
  if (!IsSafeSquare(g) || !OtherOnSquare(m, m.TURN_INDEX, g)) return false;
  if (log) log->Log(EventCode::LogSafeOccupied, g, g);
  return true;
}

bool IsSamePostionTwoToken(const Match& m, int32_t localIndex, Events* log) {
  if (localIndex > 70 || scan::Count(scan::AtLocal(m.sides[m.TURN_INDEX], localIndex)) != 2) return false;
  if (log) log->Log(EventCode::LogTwoOnSquare);
  return true;
}

int32_t GetTokenCountInSideNest(const Match& m, int32_t side) {
  int32_t n = 0;
  for (const Token& t : m.sides[side].tokens) n += t.tokenLocalIndex == -1;
  return n;
}

int32_t GetTokenCountOutOfNest(const Match& m, int32_t side) { return 4 - GetTokenCountInSideNest(m, side); }

int32_t GetTokenIdOutOfNest(const Match& m, int32_t side) {
  for (int32_t t = 0; t < 4; ++t)
    if (m.Tok(side, t).tokenLocalIndex != -1) return t;
  return 0;
}

Gen GetMovebleTokenList(Match& m, Events& ev, MovableList& out) {
  out.n = 0;
  const int32_t side = m.TURN_INDEX;
  auto& pending = m.diceStoreInList;

  const MoverView view(m);
  if (pending.size() == 2 && pending[0] == pending[1]) {  // doubles alone: a wall may have to break
    const int32_t breaker = WallToBreak(m, ev, view);
    if (breaker != -1) {
      out.n = 1;
      out.entries[0].id = static_cast<int8_t>(breaker);
      out.entries[0].MovebleDiceList.clear();
      out.entries[0].MovebleDiceList.PushBack(pending.front());
      return Gen::Moves;
    }
  }

  // One look at the pending values: a five (alone, or the two dice together) and any bonus. The
  // list mostly holds one or two, read directly.
  const int np = pending.size();
  const int32_t d0 = pending.v[0], d1 = pending.v[1];
  bool five = (np > 0 && d0 == 5) || (np > 1 && d1 == 5);
  bool bonusPending = (np > 0 && (d0 == 20 || d0 == 10)) || (np > 1 && (d1 == 20 || d1 == 10));
  for (int i = 2; i < np; ++i) {
    five |= pending[i] == 5;
    bonusPending |= pending[i] == 20 || pending[i] == 10;
  }
  const bool bothDice = !five && np == 2 && d0 + d1 == 5;
  if ((five || bothDice) && !IsWallInPossition(m, m.Path(side)[0]) && !IsAllTokenOutOfNest(m, side)) {
    MoveOutTokenFromNest(m, ev, side, GetTokenAtNest(m, side));
    if (BothDiceMakeFive(m)) {
      ev.Log(EventCode::LogBothDiceFive);
      pending.clear();
    } else {
      ev.Log(EventCode::LogRemoveFive);
      pending.RemoveFirst(5);
      ev.Push(EventCode::ValueUsed, side, 5);
    }
    return Gen::NestExit;
  }

  // Every token out of its nest with every pending value (only the newest bonus while one is pending).
  // The values and tokens are read once: the entries written below are bytes, and a byte may alias
  // the match, which would make every read after a write go back to memory.
  const int n = bonusPending ? std::min(1, pending.size()) : std::min(2, pending.size());
  const int32_t value0 = n > 0 ? pending[0] : 0, value1 = n > 1 ? pending[1] : 0;
  const int32_t* at = view.at;
  int32_t barred = m.last_wall_broken_token_pos;
  int entries = 0;
  for (int t = 0; t < 4; ++t) {
    const int32_t s = at[t];
    if (s == -1) continue;
    // The two values in turn, each with its log lines; the token of the wall broken this turn
    // gives up its first usable value.
    bool use0 = n > 0 && view.Lands(s, value0, ev);
    if (use0 && barred == s) {
      ev.Log(EventCode::LogLastWallBroken, barred);
      barred = -1;
      m.last_wall_broken_token_pos = -1;
      use0 = false;
    }
    bool use1 = n > 1 && view.Lands(s, value1, ev);
    if (use1 && barred == s) {
      ev.Log(EventCode::LogLastWallBroken, barred);
      barred = -1;
      m.last_wall_broken_token_pos = -1;
      use1 = false;
    }
    if (!use0 && !use1) continue;
    // Without repeats: a roll brings two dice, so a token never has more than two values.
    const bool both = use0 && use1 && value0 != value1;
    MovebleToken& entry = out.entries[entries++];
    entry.id = static_cast<int8_t>(t);
    entry.MovebleDiceList.n = static_cast<int8_t>(both ? 2 : 1);
    entry.MovebleDiceList.overflowed = false;
    entry.MovebleDiceList.v[0] = static_cast<int8_t>(use0 ? value0 : value1);
    entry.MovebleDiceList.v[1] = static_cast<int8_t>(both ? value1 : 0);
  }
  out.n = static_cast<int8_t>(entries);
  if (out.n > 0) return Gen::Moves;

  if (bonusPending) {
    pending.RemoveFirst(20);
    pending.RemoveFirst(10);
    return Gen::Absent;
  }
  ev.Log(EventCode::LogDiceListCount, pending.size());
  pending.clear();
  return Gen::TurnPasses;
}

PlayResult PerfomeDiceOnToken(Match& m, Events& ev) {
  PlayResult r;
  // Each absent answer has dropped one unusable bonus, so asking again comes to an end.
  Gen g = GetMovebleTokenList(m, ev, r.list);
  while (g == Gen::Absent) g = GetMovebleTokenList(m, ev, r.list);
  if (g == Gen::NestExit) {
    r.kind = Play::NestExit;
    return r;
  }
  if (g == Gen::TurnPasses) {
    r.kind = Play::TurnPasses;
    return r;
  }
  const MovableList& list = r.list;
  bool automatic;
  if (list.n == 1) {
    automatic = list[0].MovebleDiceList.size() < 2;
    if (automatic) ev.Log(EventCode::LogSingleValue);
  } else {
    const int32_t first = m.Tok(m.TURN_INDEX, list[0].id).tokenLocalIndex;
    automatic = true;
    for (int i = 1; i < list.n; ++i)
      if (m.Tok(m.TURN_INDEX, list[i].id).tokenLocalIndex != first) automatic = false;
    if (automatic) ev.Log(EventCode::LogAllSameSquare);
  }
  if (!automatic) {
    r.kind = Play::Choice;
    return r;
  }
  r.kind = Play::Automatic;
  r.token = list[0].id;
  r.value = static_cast<int8_t>(list[0].MovebleDiceList.front());
  return r;
}

Next NestExitDone(const Match& m) { return m.diceStoreInList.empty() ? Next::TurnStep : Next::PlayValues; }

// --- Move execution -----------------------------------------------------------------------------

void MoveOutTokenFromNest(Match& m, Events& ev, int32_t side, int32_t token) {
  const int32_t g = m.Path(side)[0];
  Token& tk = m.Tok(side, token);
  tk.tokenLocalIndex = 0;
  tk.tokenGlobalIndex = static_cast<int8_t>(g);
  ev.Push(EventCode::Exit, side, token);
  CheckTokenMoveOutOfNestAndKillOpponentToken(m, ev, token, side);
  WallCreation(m, ev, side, g);
}

void CheckTokenMoveOutOfNestAndKillOpponentToken(Match& m, Events& ev, int32_t token, int32_t side) {
  const int32_t g = m.Tok(side, token).tokenGlobalIndex;
  ev.Log(EventCode::LogExitCapture);
  if (!OtherOnSquare(m, side, g)) return;  // the start square is free of other sides: the common case
  auto& pending = m.diceStoreInList;
  for (int32_t o = 0; o < m.sideCount; ++o) {
    if (o == side) continue;
    for (int32_t t = 0; t < 4; ++t) {
      if (m.Tok(o, t).tokenGlobalIndex != g) continue;  // a capture clears the token: asked afresh
      if (pending.size() == 2 && pending[0] + pending[1] == 5) {
        ev.Log(EventCode::LogExitBothDice);
        pending.clear();
      } else {
        ev.Log(EventCode::LogExitNotBothDice);
      }
      KillOpponetToken(m, ev, g);
    }
  }
}

// The rare halves of the operations below, kept out of line so that their common case (nothing
// to capture, no pair) saves no registers and returns at once.
namespace {

[[gnu::noinline]] void CaptureOn(Match& m, Events& ev, int32_t square) {
  for (int32_t o = 0; o < m.sideCount; ++o) {
    if (o == m.TURN_INDEX) continue;
    for (uint64_t on = scan::OnSquare(m.sides[o], square); on; on &= on - 1) {
      const int32_t t = scan::First(on);
      Token& tk = m.Tok(o, t);
      if (tk.tokenLocalIndex == -1) continue;
      ev.Log(EventCode::LogKillToken);
      ev.Log(EventCode::LogPlayerOne, m.TURN_INDEX);
      ev.Push(EventCode::Capture, m.TURN_INDEX, o, t, square);
      Clear(tk);
      m.diceStoreInList.PushFront(20);
      break;  // at most one token of each side
    }
  }
}

// The ids of the two tokens of a mask that holds two.
int32_t FirstOf(uint64_t on) { return scan::First(on); }
int32_t SecondOf(uint64_t on) { return scan::First(on & (on - 1)); }

[[gnu::noinline]] void FormPair(Match& m, Events& ev, int32_t side, int32_t square, uint64_t on) {
  if (square < kCircuitSquares) {
    m.wallPositionList.PushBack(square);
    ev.Push(EventCode::WallFormed, side, square, FirstOf(on), SecondOf(on));
  } else {
    m.NotWallToken.PushBack(square);
    ev.Push(EventCode::PairFormed, side, square, FirstOf(on), SecondOf(on));
  }
}

[[gnu::noinline]] void DissolvePair(Match& m, Events& ev, int32_t side, int32_t square, uint64_t on, bool wall) {
  (wall ? m.wallPositionList : m.NotWallToken).RemoveFirst(square);
  ev.Push(wall ? EventCode::WallRemoved : EventCode::PairRemoved, side, square, FirstOf(on), SecondOf(on));
}

}  // namespace

void KillOpponetToken(Match& m, Events& ev, int32_t square) {
  // One look at every other side first: most arrivals capture nothing.
  if (OtherOnSquare(m, m.TURN_INDEX, square)) CaptureOn(m, ev, square);
}

void WallCreation(Match& m, Events& ev, int32_t side, int32_t square) {
  // Asked when a token has just arrived: its record was written a moment ago.
  const uint64_t on = scan::OnSquareJustMoved(m.sides[side], square);
  if (scan::Count(on) == 2) FormPair(m, ev, side, square, on);
}

void RemoveWallPosition(Match& m, Events& ev, int32_t side, int32_t square) {
  const uint64_t on = scan::OnSquare(m.sides[side], square);
  if (scan::Count(on) == 2) DissolvePair(m, ev, side, square, on, true);
}

void RemoveNotWallPosition(Match& m, Events& ev, int32_t side, int32_t square) {
  const uint64_t on = scan::OnSquare(m.sides[side], square);
  if (scan::Count(on) == 2) DissolvePair(m, ev, side, square, on, false);
}

void MoveStart(Match& m, Events& ev, int32_t side, int32_t token, int32_t value) {
  const Token& tk = m.Tok(side, token);
  const int32_t g0 = tk.tokenGlobalIndex;
  if (g0 < kCircuitSquares)
    RemoveWallPosition(m, ev, side, g0);
  else
    RemoveNotWallPosition(m, ev, side, g0);
  const int32_t from = tk.tokenLocalIndex;
  // Values come from move generation, which never overshoots the goal; the bound keeps the path
  // lookup in range whatever a caller hands in.
  const int32_t stop = std::min(from + value, LAST_TOKEN_HOME_POSITION);
  m.transitSide = static_cast<int8_t>(side);
  m.transitToken = static_cast<int8_t>(token);
  m.transitStop = static_cast<int8_t>(stop);
  ev.Push(EventCode::Move, side, token, value, from, stop);
}

bool MoveStep(Match& m) {
  if (m.transitSide < 0) return false;
  Token& tk = m.Tok(m.transitSide, m.transitToken);
  if (tk.tokenLocalIndex >= m.transitStop) return false;
  ++tk.tokenLocalIndex;
  tk.tokenGlobalIndex = static_cast<int8_t>(m.Path(m.transitSide)[static_cast<size_t>(tk.tokenLocalIndex)]);
  return true;
}

Next MoveArrive(Match& m, Events& ev) {
  const int32_t side = m.transitSide, token = m.transitToken;
  if (side < 0) return m.diceStoreInList.empty() ? Next::TurnStep : Next::PlayValues;
  Token& tk = m.Tok(side, token);
  const int32_t stop = m.transitStop;
  int32_t local = tk.tokenLocalIndex, g = tk.tokenGlobalIndex;  // kept at hand, not read back
  if (local < stop) {
    local = stop;
    g = m.Path(side)[static_cast<size_t>(stop)];
    tk.tokenLocalIndex = static_cast<int8_t>(local);
    tk.tokenGlobalIndex = static_cast<int8_t>(g);
  }
  m.transitSide = m.transitToken = m.transitStop = -1;

  Side& s = m.sides[side];
  if (local == LAST_TOKEN_HOME_POSITION) {
    ev.Push(EventCode::Goal, side, token);
    bool all = true;
    for (const Token& t : s.tokens) all = all && t.tokenLocalIndex == LAST_TOKEN_HOME_POSITION;
    if (all) {
      ev.Log(EventCode::LogPlayerIsWin, side);
      s.isWin = true;
      ev.Push(EventCode::Finish, side);
    } else {
      m.diceStoreInList.PushFront(10);
    }
  } else {
    KillOpponetToken(m, ev, g);
    WallCreation(m, ev, side, g);
  }
  return m.diceStoreInList.empty() || s.isWin ? Next::TurnStep : Next::PlayValues;
}

void UseDiceValue(Match& m, Events& ev, int32_t side, int32_t value) {
  m.diceStoreInList.RemoveFirst(value);
  ev.Push(EventCode::ValueUsed, side, value);
}

}  // namespace core
