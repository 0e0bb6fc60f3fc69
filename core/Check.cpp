// The whole-state consistency check; see Check.h.
#include "core/Check.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace core {

namespace {

template <class... A>
std::string Say(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

template <int N>
std::string ListText(const SmallList<N>& v) {
  std::string s = "[";
  // Appended piece by piece: `"," + std::to_string(...)` makes GCC 12 at -O3 report a false
  // -Wrestrict inside std::string.
  for (int i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  return s + "]";
}

}  // namespace

std::string CheckMatch(const Match& m) {
  const int32_t sides = m.sideCount;
  if (sides < 2 || sides > 4) return Say("a match of ", sides, " sides");
  if (m.TURN_INDEX < -1 || m.TURN_INDEX >= sides) return Say("TURN_INDEX ", int(m.TURN_INDEX), " outside 0..", sides - 1);
  if (m.wallPositionList.overflowed || m.NotWallToken.overflowed || m.diceStoreInList.overflowed ||
      m.winnerPlayerIndex.overflowed)
    return "a list of the match ran out of room";

  bool seatTaken[4] = {};
  for (int32_t i = 0; i < sides; ++i) {
    const int32_t seat = m.sides[i].seat;
    if (seat < 0 || seat > 3 || seatTaken[seat]) return Say("side ", i, " has seat ", seat);
    seatTaken[seat] = true;
  }
  if (m.transitSide != -1) {
    if (m.transitSide < 0 || m.transitSide >= sides || m.transitToken < 0 || m.transitToken > 3)
      return Say("the token in transit is ", int(m.transitSide), "/", int(m.transitToken));
    const int32_t l = m.Tok(m.transitSide, m.transitToken).tokenLocalIndex;
    if (l < 0 || m.transitStop < l || m.transitStop > LAST_TOKEN_HOME_POSITION)
      return Say("the token in transit at local ", l, " stops at ", int(m.transitStop));
  } else if (m.transitToken != -1) {
    return Say("a token in transit of no side");
  }

  // restCount[g][i]: tokens of side i at rest on global square g.
  std::array<std::array<int8_t, 4>, kSquares> restCount{};
  std::array<bool, 4> finished{};
  for (int32_t i = 0; i < sides; ++i) {
    const Side& s = m.sides[i];
    const SeatPath& path = kSeatPaths[static_cast<size_t>(s.seat)];
    int32_t atGoal = 0;
    for (int32_t t = 0; t < 4; ++t) {
      const int32_t l = s.tokens[t].tokenLocalIndex, g = s.tokens[t].tokenGlobalIndex;
      if (l < -1 || l > LAST_TOKEN_HOME_POSITION) return Say("side ", i, " token ", t, " at local index ", l);
      const int32_t want = l == -1 ? -1 : path[static_cast<size_t>(l)];
      if (g != want) return Say("side ", i, " token ", t, " at local ", l, " has square ", g, ", its path says ", want);
      if (m.InTransit(i, t)) continue;  // it has not arrived yet
      if (l == LAST_TOKEN_HOME_POSITION) ++atGoal;
      if (g >= 0) ++restCount[static_cast<size_t>(g)][static_cast<size_t>(i)];
    }
    if ((atGoal == 4) != s.isWin)
      return Say("side ", i, " has ", atGoal, " tokens on the goal but isWin is ", s.isWin ? "true" : "false");
    finished[static_cast<size_t>(i)] = s.isWin;
  }

  // Circuit squares: walls exactly where two tokens of one side stand, never a third token.
  for (int32_t g = 0; g < kCircuitSquares; ++g) {
    int32_t walls = 0, sidesHere = 0;
    for (int32_t i = 0; i < sides; ++i) {
      const int32_t c = restCount[static_cast<size_t>(g)][static_cast<size_t>(i)];
      if (c > 2) return Say("square ", g, " holds ", c, " tokens of side ", i);
      walls += c == 2;
      sidesHere += c > 0;
    }
    const int32_t entries = m.wallPositionList.Count(g);
    if (entries != walls)
      return Say("square ", g, " has ", walls, " wall(s) of tokens but ", entries, " entries in wallPositionList ",
                 ListText(m.wallPositionList));
    if (sidesHere > 1 && !IsSafeSquare(g)) return Say("tokens of ", sidesHere, " sides share square ", g, ", which is not safe");
  }
  for (int8_t g : m.wallPositionList)
    if (g < 0 || g >= kCircuitSquares) return Say("wallPositionList holds square ", int(g), " off the circuit");

  // Home lanes (goal squares aside): a pair is recorded once; a third own token may stand there
  // after a forced wall break, and then the square is left alone.
  for (int32_t g = kCircuitSquares; g < kSquares; ++g) {
    if ((g - kCircuitSquares) % 8 == 7) continue;  // the goal takes all four
    int32_t pairs = 0;
    bool third = false;
    for (int32_t i = 0; i < sides; ++i) {
      const int32_t c = restCount[static_cast<size_t>(g)][static_cast<size_t>(i)];
      pairs += c == 2;
      third = third || c > 2;
    }
    if (third) continue;
    const int32_t entries = m.NotWallToken.Count(g);
    if (entries != pairs)
      return Say("home-lane square ", g, " has ", pairs, " pair(s) but ", entries, " entries in NotWallToken ",
                 ListText(m.NotWallToken));
  }
  for (int8_t g : m.NotWallToken)
    if (g < kCircuitSquares || g >= kSquares) return Say("NotWallToken holds square ", int(g), " off the home lanes");

  // Pending values: dice and bonuses, and never more dice than one roll brings.
  int32_t dice = 0;
  for (int8_t v : m.diceStoreInList) {
    if (!((v >= 1 && v <= 6) || v == 10 || v == 20))
      return Say("pending dice list ", ListText(m.diceStoreInList), " holds ", int(v));
    dice += v <= 6;
  }
  if (dice > 2) return Say("pending dice list ", ListText(m.diceStoreInList), " holds ", dice, " dice");
  if (m.TURN_INDEX == -1 && !m.diceStoreInList.empty()) return "values pending before the first turn";

  // Finished sides: listed once each, in the order they finished. A side that has just finished is
  // listed by the next turn check, so one finished side may be missing from the list.
  bool listed[4] = {};
  for (int8_t i : m.winnerPlayerIndex) {
    if (i < 0 || i >= sides) return Say("winnerPlayerIndex ", ListText(m.winnerPlayerIndex), " holds side ", int(i));
    if (listed[i]) return Say("winnerPlayerIndex ", ListText(m.winnerPlayerIndex), " repeats a side");
    if (!finished[static_cast<size_t>(i)])
      return Say("winnerPlayerIndex ", ListText(m.winnerPlayerIndex), " holds side ", int(i), ", which has not finished");
    listed[i] = true;
  }
  int32_t unlisted = 0;
  for (int32_t i = 0; i < sides; ++i) unlisted += finished[static_cast<size_t>(i)] && !listed[i];
  if (unlisted > 1)
    return Say(unlisted, " finished sides are not in winnerPlayerIndex ", ListText(m.winnerPlayerIndex));

  if (m.turnCounter < 0 || m.turnCounter > 3) return Say("turnCounter is ", int(m.turnCounter));
  if (m.last_wall_broken_token_pos < -1 || m.last_wall_broken_token_pos > 63)
    return Say("last_wall_broken_token_pos is ", int(m.last_wall_broken_token_pos));
  return {};
}

}  // namespace core
