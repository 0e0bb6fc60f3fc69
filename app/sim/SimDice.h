// The simulator's dice: Range(1, 7) of the platform's random source, with its bounds known when
// compiled, so the same draws come without two divisions per die (the simulator never forces
// values). The engines' equality test would show at once if the two ever parted.
#pragma once
#include <cstdint>

#include "platform/Random.h"

struct SimDice {
  tav::Random& random;
  static constexpr uint64_t kLimit = UINT64_MAX - UINT64_MAX % 6;
  int Die() {
    uint64_t r;
    do r = random.Next();
    while (r >= kLimit);
    return 1 + static_cast<int>(r % 6);
  }
};
