// Whether dice look fair: Pearson's statistic of the faces rolled against a fair die, and how often
// a fair die would give one as large or larger. The simulator's summary and the statistics screen
// both judge the dice with these.
#pragma once
#include <array>
#include <cstdint>

namespace core {

// The chi-square statistic of how often each face 1..6 came up against a sixth each (0 for no dice).
double ChiSquareFair(const std::array<int64_t, 6>& faces);
// The upper tail of the chi-square distribution with 5 degrees of freedom: the chance that a fair
// die shows a statistic of at least x.
double ChiSquareTail5(double x);

}  // namespace core
