// Seedable random source (xoshiro256**) with our own bounded draw, so the same seed gives the same
// match on every standard library. Tests force the next integers it returns.
#pragma once
#include <cstdint>
#include <deque>

// The generator itself is the rules core's (std only), so that the core and the platform draw the
// same numbers from one implementation; this is the one header of core/ the platform includes.
#include "core/Random.h"
#include "platform/Math.h"

namespace tav {

class Random {
 public:
  explicit Random(uint64_t seed = 0x7a5f0c11u) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform integer in [minInclusive, maxExclusive); a forced value is returned first when queued.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1]
  // Random colour with hue, saturation and brightness drawn uniformly from the given ranges.
  Color ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax);

  // The next integer draws return these values, in order, before random draws resume.
  void Force(std::initializer_list<int> values) { forced_.insert(forced_.end(), values); }
  void ClearForced() { forced_.clear(); }
  size_t ForcedLeft() const { return forced_.size(); }

  uint64_t Next() { return generator_.Next(); }
  // A seed for another generator, taken from this source's state without drawing from it: what
  // this source gives next stays the same, and the same state always gives the same seed.
  uint64_t SeedAside() const;

  // The generator's whole state, so that a saved match rolls on as it would have (forced values
  // are a test's, and stay out of it).
  const core::Random& State() const { return generator_; }
  void SetState(const core::Random& state) { generator_ = state; }

 private:
  core::Random generator_;
  std::deque<int> forced_;
};

}  // namespace tav
