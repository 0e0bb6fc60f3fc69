// The project's one random generator: xoshiro256** seeded through splitmix64, with a bounded draw by
// rejection, so that the same seed gives the same numbers on every standard library. Plain data, so
// that a match can carry one and a playout copy it. The platform's random source draws from it too.
#pragma once
#include <cstdint>

namespace core {

struct Random {
  uint64_t s[4] = {};

  // splitmix64: one step of the sequence that spreads a seed over the generator's state.
  static constexpr uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  constexpr Random() { Seed(0x7a5f0c11u); }
  constexpr explicit Random(uint64_t seed) { Seed(seed); }

  constexpr void Seed(uint64_t seed) {
    for (uint64_t& v : s) v = SplitMix(seed);
  }

  constexpr uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }

  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  constexpr int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the top sliver of the 64-bit range so every value is equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
  }

  bool operator==(const Random&) const = default;

 private:
  static constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
};

}  // namespace core
