// The dice's fairness test (see Fairness.h).
#include "core/Fairness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {

double ChiSquareFair(const std::array<int64_t, 6>& faces) {
  int64_t n = 0;
  for (int64_t c : faces) n += c;
  if (n == 0) return 0;
  const double e = static_cast<double>(n) / 6.0;
  double x = 0;
  for (int64_t c : faces) x += (static_cast<double>(c) - e) * (static_cast<double>(c) - e) / e;
  return x;
}

// In closed form for an odd number of degrees: Q = erfc(sqrt(x/2)) + sqrt(2x/pi) e^(-x/2) (1 + x/3).
double ChiSquareTail5(double x) {
  if (x <= 0) return 1.0;
  const double q = std::erfc(std::sqrt(x / 2.0)) +
                   std::sqrt(2.0 * x / std::numbers::pi) * std::exp(-x / 2.0) * (1.0 + x / 3.0);
  return std::min(1.0, std::max(0.0, q));
}

}  // namespace core
