// The thresholds every part of the correction engine shares, so that a junction the diagnosis
// calls continuous is continuous for the solvers too.
#pragma once

#include <algorithm>
#include <cmath>

namespace lobewright {

// A unit boundary value this small has no sign and imposes nothing.
inline constexpr double kSignZero = 1e-10;
// Junction values, spans and changes agree within this, relative above 1.
inline constexpr double kTolerance = 1e-7;

inline bool nearEqual(double a, double b, double tolerance = kTolerance) {
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

}  // namespace lobewright
