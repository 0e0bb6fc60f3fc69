// Ease curves for tweens: fraction of the way from start to end at time fraction t in 0..1.
#pragma once

namespace tav {

enum class Ease { Linear, OutBounce, Spring };

float Evaluate(Ease ease, float t);
float OutBounce(float t);  // Penner's ease-out bounce
// Overshoots the target and settles:
// (sin(t*pi*(0.2 + 2.5*t^3)) * (1 - t)^2.2 + t) * (1 + 1.2*(1 - t)).
float Spring(float t);

}  // namespace tav
