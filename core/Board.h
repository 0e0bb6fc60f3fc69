// The board's fixed tables as the rules see them: each seat's path of 72 entries (local path index
// to global square), the safe squares, the goal. The one copy: board/GlobalPositions takes its paths
// and safe squares from here and adds the drawing positions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr int32_t LAST_TOKEN_HOME_POSITION = 71;  // local path index of the goal
inline constexpr int32_t kCircuitSquares = 68;             // global 0..67; 68..99 are home lanes
inline constexpr int32_t kSquares = 100;

using SeatPath = std::array<int32_t, 72>;

// Seat k runs (17k + i) mod 68 for i = 0..63, then its home lane 68 + 8k .. 68 + 8k + 7.
constexpr SeatPath MakeSeatPath(int k) {
  SeatPath path{};
  for (int i = 0; i < 64; ++i) path[static_cast<size_t>(i)] = (17 * k + i) % 68;
  for (int j = 0; j < 8; ++j) path[static_cast<size_t>(64 + j)] = 68 + 8 * k + j;
  return path;
}

inline constexpr std::array<SeatPath, 4> kSeatPaths = {MakeSeatPath(0), MakeSeatPath(1), MakeSeatPath(2),
                                                       MakeSeatPath(3)};

inline constexpr std::array<int32_t, 12> kSafeSquares = {0, 7, 12, 17, 24, 29, 34, 41, 46, 51, 58, 63};

namespace detail {
constexpr std::array<bool, kSquares> MakeSafeTable() {
  std::array<bool, kSquares> t{};
  for (int32_t g : kSafeSquares) t[static_cast<size_t>(g)] = true;
  return t;
}
inline constexpr std::array<bool, kSquares> kSafeTable = MakeSafeTable();
}  // namespace detail

// Membership in the safe list; any integer may be asked (the computer asks about plain sums).
constexpr bool IsSafeSquare(int32_t g) { return g >= 0 && g < kSquares && detail::kSafeTable[static_cast<size_t>(g)]; }

// The seat of each turn-order index as a match is laid out: two sides face each other on seats 0
// and 2, three or four take the seats in order.
constexpr int32_t SeatOfTurn(int32_t sides, int32_t turnIndex) { return sides == 2 ? 2 * turnIndex : turnIndex; }

}  // namespace core
