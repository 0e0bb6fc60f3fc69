// Ease curves.
#include "platform/Ease.h"

#include <cmath>

namespace tav {

float OutBounce(float t) {
  const float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    // Centres the parabola on this bounce: it dips to 0.75 at t = 1.5 / 2.75 and is back at 1 at 2
    // / 2.75, where the next piece takes over.
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

float Spring(float t) {
  const float pi = 3.14159265358979f;
  return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f) + t) *
         (1.f + 1.2f * (1.f - t));
}

float Evaluate(Ease ease, float t) {
  // Pins both ends and keeps a negative base out of Spring's pow, which would give NaN.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::OutBounce: return OutBounce(t);
    case Ease::Spring: return Spring(t);
    default: return t;
  }
}

}  // namespace tav
