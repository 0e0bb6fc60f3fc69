// Fast looks at a side's four tokens: which of them stand on a global square, or at a local path
// index, found for all four at once from the eight bytes that hold them. Used by the operations'
// inner loops; the answers are those of a plain loop over the tokens in id order.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/Match.h"

namespace core::scan {

static_assert(sizeof(Side::tokens) == 8, "four tokens of two bytes");

// The tokens whose byte at offset `lane` (0: local index, 1: global square) equals v, as a mask
// with bit 16t set for token t.
inline uint64_t Match4(const Side& s, int32_t v, int lane) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t x;
    std::memcpy(&x, s.tokens, 8);
    const uint64_t pattern = static_cast<uint64_t>(static_cast<uint8_t>(v)) * (0x0001000100010001ull << (8 * lane));
    const uint64_t y = x ^ pattern;
    // High bit of each byte of y that is zero, exactly (no borrow between bytes).
    constexpr uint64_t k7f = 0x7f7f7f7f7f7f7f7full;
    const uint64_t zero = ~(((y & k7f) + k7f) | y | k7f);
    return (zero >> (7 + 8 * lane)) & 0x0001000100010001ull;
  } else {
    uint64_t m = 0;
    for (int t = 0; t < 4; ++t) {
      const int8_t b = lane ? s.tokens[t].tokenGlobalIndex : s.tokens[t].tokenLocalIndex;
      m |= static_cast<uint64_t>(b == static_cast<int8_t>(v)) << (16 * t);
    }
    return m;
  }
}

inline uint64_t OnSquare(const Side& s, int32_t g) { return Match4(s, g, 1); }
// The same from the four squares read one by one, for a side whose token record has just been
// written: a wide read across that write would have to wait for it to land.
inline uint64_t OnSquareJustMoved(const Side& s, int32_t g) {
  uint64_t m = 0;
  for (int t = 0; t < 4; ++t) m |= static_cast<uint64_t>(s.tokens[t].tokenGlobalIndex == static_cast<int8_t>(g)) << (16 * t);
  return m;
}
inline uint64_t AtLocal(const Side& s, int32_t l) { return Match4(s, l, 0); }
// How many tokens a mask holds (the four 16-bit lanes summed by one multiply), and the first.
inline int Count(uint64_t mask) { return static_cast<int>((mask * 0x0001000100010001ull) >> 48); }
inline int First(uint64_t mask) { return std::countr_zero(mask) >> 4; }

}  // namespace core::scan
