// A match as plain data: trivially copyable and compact, so that a playout can copy it for the price
// of a few cache lines. The fields mirror the rules engine's match state and the side and token
// records under the same names; lists keep their order (bonuses go to the front, removing takes the
// first occurrence), in fixed room sized for the most a match can hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Board.h"
#include "core/Random.h"

namespace core {

// An ordered list of small integers in fixed room. A push into a full list is refused and marks the
// list as overflowed, which the consistency check reports; a legal match never comes near the room.
template <int N>
struct SmallList {
  int8_t n = 0;
  bool overflowed = false;
  int8_t v[N] = {};

  static constexpr int Capacity() { return N; }
  int size() const { return n; }
  bool empty() const { return n == 0; }
  int32_t operator[](int i) const { return v[i]; }
  int32_t front() const { return v[0]; }
  const int8_t* begin() const { return v; }
  const int8_t* end() const { return v + n; }

  int IndexOf(int32_t x) const {
    for (int i = 0; i < n; ++i)
      if (v[i] == x) return i;
    return -1;
  }
  bool Holds(int32_t x) const { return IndexOf(x) != -1; }
  int Count(int32_t x) const {
    int c = 0;
    for (int i = 0; i < n; ++i) c += v[i] == x;
    return c;
  }
  void clear() { n = 0; }
  void PushBack(int32_t x) {
    if (n == N) {
      overflowed = true;
      return;
    }
    v[n++] = static_cast<int8_t>(x);
  }
  void PushFront(int32_t x) {
    if (n == N) {
      overflowed = true;
      return;
    }
    for (int i = n; i > 0; --i) v[i] = v[i - 1];
    v[0] = static_cast<int8_t>(x);
    ++n;
  }
  // Removes the first occurrence; false when there is none.
  bool RemoveFirst(int32_t x) {
    const int i = IndexOf(x);
    if (i < 0) return false;
    for (int k = i; k + 1 < n; ++k) v[k] = v[k + 1];
    --n;
    return true;
  }
  bool operator==(const SmallList& o) const {
    if (n != o.n || overflowed != o.overflowed) return false;
    for (int i = 0; i < n; ++i)
      if (v[i] != o.v[i]) return false;
    return true;
  }
};

// A token as its record holds it: both indices, kept together (-1/-1 in the nest, otherwise the
// square is the side's path at the local index). Both are kept so that a state snapped from the scene
// behaves exactly as the scene does; the consistency check verifies they agree.
struct Token {
  int8_t tokenLocalIndex = -1;   // -1 nest, 0..63 circuit, 64..70 home lane, 71 goal
  int8_t tokenGlobalIndex = -1;  // -1 nest, 0..99
  bool operator==(const Token&) const = default;
};

// How well the computer plays a side: Normal by its fixed priorities (the default, as it always
// played), Easy at random among the legal moves, Hard by looking ahead with playouts.
enum class Level : uint8_t { Normal, Easy, Hard };

struct Side {
  int8_t seat = 0;     // 0..3: fixes the path
  bool cpu = false;    // the computer plays this side
  bool isWin = false;  // all four tokens on the goal
  Token tokens[4];
  bool operator==(const Side&) const = default;
};

struct Match {
  Side sides[4];                         // in turn order; only the first sideCount are in play
  int8_t sideCount = 0;
  SmallList<8> wallPositionList;         // circuit squares holding a wall, of any side
  SmallList<8> NotWallToken;             // home-lane squares holding a side's pair
  SmallList<12> diceStoreInList;         // pending values: dice 1..6, bonuses 20 and 10 in front
  SmallList<4> winnerPlayerIndex;        // turn-order indices of finished sides, in finishing order
  int8_t TURN_INDEX = -1;                // -1 before the first turn
  int8_t turnCounter = 0;                // doubles in a row by the current side
  bool isTurnRepet = false;
  bool gameOver = false;
  int8_t DICE_ONE = 0;
  int8_t DICE_TWO = 0;
  int8_t last_wall_broken_token_pos = -1;
  // The token under way between the start of its move and its arrival (-1: none), and where it stops.
  int8_t transitSide = -1;
  int8_t transitToken = -1;
  int8_t transitStop = -1;
  // The computer's level on each side (when cpu), two bits a side by turn-order index: packed so
  // that the match with its generator stays within two cache lines.
  uint8_t levels = 0;
  // What the computer's levels draw from (Easy's picks, the seeds of Hard's playouts), carried with
  // the match so that a seeded match plays the same again and a saved one continues the same. The
  // rules and Normal never draw from it.
  Random random;

  int32_t SideCount() const { return sideCount; }
  const SeatPath& Path(int32_t side) const { return kSeatPaths[static_cast<size_t>(sides[side].seat)]; }
  Token& Tok(int32_t side, int32_t t) { return sides[side].tokens[t]; }
  const Token& Tok(int32_t side, int32_t t) const { return sides[side].tokens[t]; }
  bool InTransit(int32_t side, int32_t t) const { return transitSide == side && transitToken == t; }
  Level LevelOf(int32_t side) const { return static_cast<Level>((levels >> (2 * (side & 3))) & 3); }
  void SetLevel(int32_t side, Level level) {
    const int shift = 2 * (side & 3);
    levels = static_cast<uint8_t>((levels & ~(3u << shift)) | (static_cast<unsigned>(level) & 3u) << shift);
  }
  bool operator==(const Match&) const = default;
};

static_assert(std::is_trivially_copyable_v<Match>);

// A match laid out as the setup lays it out: seats by side count, the computer on every side but
// the first against the computer, every token in its nest, before the first turn.
Match LayOut(int32_t sides, bool againstComputer);

}  // namespace core
