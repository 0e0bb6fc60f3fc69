// xoshiro256** seeded through splitmix64; bounded integers by rejection, floats from the top 24 bits.
#include "platform/Random.h"

namespace tav {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

static inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
  forced_.clear();
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (!forced_.empty()) {
    const int v = forced_.front();
    forced_.pop_front();
    return v;
  }
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the top sliver of the 64-bit range so every value is equally likely.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Color Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                       float valMax) {
  const float h = Range(hueMin, hueMax), s = Range(satMin, satMax), v = Range(valMin, valMax);
  return Color::FromHSV(h, s, v, 1);
}

Color Color::FromHSV(float h, float s, float v, float a) {
  h = h - static_cast<float>(static_cast<int>(h));
  if (h < 0) h += 1;
  const float x = h * 6;
  const int i = static_cast<int>(x) % 6;
  const float f = x - static_cast<float>(static_cast<int>(x));
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

}  // namespace tav
