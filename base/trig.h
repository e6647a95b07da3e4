// Sine, cosine and arc tangent for the motion laws and the synthesis loops, which need them once
// per sample. The C library's versions cost 20-30 ns a call; these stay within two units in the
// last place of the exact values. Their lane forms (base/trig_lanes.h) give exactly the same
// results several samples at a time, on every processor.
#pragma once

#include "base/angles.h"

#include <cmath>
#include <numbers>

namespace lobewright {

struct SinCos {
  double sin = 0, cos = 1;
};

namespace detail {

// Adding and removing 1.5·2^52 rounds to the nearest integer (ties to even) without a library
// call, for magnitudes below 2^51.
inline constexpr double kRounder = 6755399441055744.0;

// Taylor series on |x| <= π/4: the first omitted terms (x^17/17!, x^18/18!) stay below 5e-17.
// The polynomials in x² are evaluated by Estrin's scheme, whose short dependency chains let
// neighbouring samples overlap. T is double or a vector of doubles. Kernels are always inlined:
// a vector argument passed to an out-of-line copy would cross between code built for different
// processors (and calling conventions).
template <class T>
[[gnu::always_inline]] inline T sinKernel(T x) {
  const T y = x * x, y2 = y * y;
  const T low = (-1.0 / 6 + y * (1.0 / 120)) + y2 * (-1.0 / 5040 + y * (1.0 / 362880));
  const T high = (-1.0 / 39916800 + y * (1.0 / 6227020800)) + y2 * (-1.0 / 1307674368000);
  return x + x * y * (low + y2 * y2 * high);
}

template <class T>
[[gnu::always_inline]] inline T cosKernel(T x) {
  const T y = x * x, y2 = y * y;
  const T low = (1.0 / 24 + y * (-1.0 / 720)) + y2 * (1.0 / 40320 + y * (-1.0 / 3628800));
  const T high = (1.0 / 479001600 + y * (-1.0 / 87178291200)) + y2 * (1.0 / 20922789888000);
  // 1 − x²/2 first, so that its rounding is the only large one.
  return (1.0 - 0.5 * y) + y2 * (low + y2 * y2 * high);
}

// atan u for |u| <= 1/16: seven terms of the series leave an error below 1e-18.
template <class T>
[[gnu::always_inline]] inline T atanKernel(T u) {
  const T w = u * u, w2 = w * w;
  const T p = (1.0 / 3 - w * (1.0 / 5)) +
              w2 * ((1.0 / 7 - w * (1.0 / 9)) + w2 * (1.0 / 11 - w * (1.0 / 13)));
  return u - u * w * p;
}

// atan(k/8) for k = 0..8, correctly rounded.
inline constexpr double kAtanEighths[9] = {0.0,
                                           0.12435499454676144,
                                           0.24497866312686414,
                                           0.35877067027057225,
                                           0.4636476090008061,
                                           0.5585993153435624,
                                           0.6435011087932844,
                                           0.7188299996216245,
                                           0.7853981633974483};

// Angles beyond this many degrees are left to the C library (the rounding trick needs < 2^51
// quarter turns).
inline constexpr double kLargestReducedDegrees = 1e15;

// π/2 in three parts, the first two of 33 significant bits, so that a whole number of quarter
// turns below 2^20 times either is exact. Angles beyond kLargestReducedRadians are left to the
// C library.
inline constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
inline constexpr double kHalfPiMiddle = 6.07710050630396597660e-11;
inline constexpr double kHalfPiLow = 2.02226624879595063154e-21;
inline constexpr double kLargestReducedRadians = 1e6;

// The quarter turn `quarters` (its low two bits) applied to the sine s and cosine c of the rest.
inline SinCos turnByQuarters(long long quarters, double s, double c) {
  switch (quarters & 3) {
    case 0:
      return {s, c};
    case 1:
      return {c, -s};
    case 2:
      return {-s, -c};
    default:
      return {-c, s};
  }
}

}  // namespace detail

// sin and cos of an angle in degrees. Removing whole quarter turns in degrees is exact, so
// quarter turns give exact zeros and ones (sin 180° = 0, where sin π in radians is 1.2e-16).
inline SinCos sinCosDegrees(double degrees) {
  if (!(std::fabs(degrees) < detail::kLargestReducedDegrees)) {
    const double radians = toRadians(degrees);
    return {std::sin(radians), std::cos(radians)};
  }
  const double shifted = degrees * (1.0 / 90) + detail::kRounder;
  const double quarters = shifted - detail::kRounder;
  const double x = toRadians(degrees - quarters * 90);  // exact difference
  return detail::turnByQuarters(static_cast<long long>(quarters), detail::sinKernel(x),
                                detail::cosKernel(x));
}

// sin and cos of an angle in radians, for the motion laws, within two units in the last place of
// the exact values. Removing the whole quarter turns leaves an error below one unit in the last
// place of the rest: the first two products are exact, and the first difference too, since the
// angle lies within a factor 2 of the quarter turns it is reduced by.
inline SinCos sinCosRadians(double radians) {
  if (!(std::fabs(radians) < detail::kLargestReducedRadians)) {
    return {std::sin(radians), std::cos(radians)};
  }
  const double shifted = radians * (2 / std::numbers::pi) + detail::kRounder;
  const double quarters = shifted - detail::kRounder;
  const double x = ((radians - quarters * detail::kHalfPiHigh) - quarters * detail::kHalfPiMiddle) -
                   quarters * detail::kHalfPiLow;
  return detail::turnByQuarters(static_cast<long long>(quarters), detail::sinKernel(x),
                                detail::cosKernel(x));
}

// atan2(y, x) in radians, with the C library's results for zeros, infinities and NaN.
inline double atan2Fast(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax < HUGE_VAL && ay < HUGE_VAL) || (ax == 0 && ay == 0)) return std::atan2(y, x);
  const bool steep = ay > ax;
  const double t = steep ? ax / ay : ay / ax;  // in [0, 1]
  // atan t = atan(k/8) + atan u with u = (t − k/8)/(1 + t·k/8), |u| <= 1/16. t − k/8 is exact
  // because t lies within a factor 2 of k/8.
  const double k = (t * 8 + detail::kRounder) - detail::kRounder;
  const double tk = k * 0.125;
  const double u = (t - tk) / (1 + t * tk);
  double angle = detail::kAtanEighths[static_cast<int>(k)] + detail::atanKernel(u);
  if (steep) angle = std::numbers::pi / 2 - angle;
  if (x < 0) angle = std::numbers::pi - angle;
  return std::copysign(angle, y);
}

}  // namespace lobewright
