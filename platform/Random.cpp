// The platform's random source: forced values first, else the core's generator; floats from its top 24 bits.
#include "platform/Random.h"

namespace tav {

void Random::Seed(uint64_t seed) {
  generator_.Seed(seed);
  forced_.clear();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (!forced_.empty()) {
    const int v = forced_.front();
    forced_.pop_front();
    return v;
  }
  return generator_.Range(minInclusive, maxExclusive);
}

uint64_t Random::SeedAside() const {
  core::Random copy = generator_;
  // Through splitmix once more, with a constant of its own, so that the seed is no number this
  // source gives.
  uint64_t x = copy.Next() ^ 0x5851f42d4c957f2dull;
  return core::Random::SplitMix(x);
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
