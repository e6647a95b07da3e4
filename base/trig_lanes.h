// The batch trigonometry on the vector layer's lanes, for the loops that fuse it with their own
// arithmetic. Each lane gets exactly the scalar function's result (base/trig.h), on every
// processor.
#pragma once

#include "base/angles.h"
#include "base/simd.h"
#include "base/trig.h"

namespace lobewright::simd {

template <class V = Vd>
struct SinCosLanes {
  V sin, cos;
};

// The sine and cosine of a reduced angle x turned by the quarter count held in the low bits of
// `shifted` (x + 1.5·2^52 of the quarter turns): bit 0 swaps sine and cosine, bit 1 negates both.
template <class V>
[[gnu::always_inline]] inline SinCosLanes<V> turnByQuarters(V shifted, V x) {
  const V s = detail::sinKernel(x), c = detail::cosKernel(x);
  const MaskOf<V> count = bits(shifted);
  const MaskOf<V> odd = -(count & 1);
  const MaskOf<V> negate = (count & 2) << 62;
  return {fromBits(bits(select(odd, c, s)) ^ negate),
          fromBits(bits(select(odd, fromBits(bits(s) ^ kSignBit), c)) ^ negate)};
}

// `scalar` (sinCosDegrees or sinCosRadians) lane by lane, for the rare angles the reduction below
// does not cover.
template <class V, class Scalar>
[[gnu::always_inline]] inline SinCosLanes<V> sinCosLaneByLane(V angle, Scalar scalar) {
  SinCosLanes<V> result;
  for (std::size_t lane = 0; lane < laneCount<V>; ++lane) {
    const SinCos value = scalar(angle[lane]);
    result.sin[lane] = value.sin;
    result.cos[lane] = value.cos;
  }
  return result;
}

// sinCosDegrees of every lane.
template <class V>
[[gnu::always_inline]] inline SinCosLanes<V> sinCosDegrees(V angle) {
  if (!all(less(abs(angle), detail::kLargestReducedDegrees))) {
    return sinCosLaneByLane(angle,
                            [](double degrees) { return lobewright::sinCosDegrees(degrees); });
  }
  const V shifted = angle * (1.0 / 90) + detail::kRounder;
  const V quarters = shifted - detail::kRounder;
  return turnByQuarters(shifted, (angle - quarters * 90) * kRadiansPerDegree);
}

// sinCosRadians of every lane.
template <class V>
[[gnu::always_inline]] inline SinCosLanes<V> sinCosRadians(V angle) {
  if (!all(less(abs(angle), detail::kLargestReducedRadians))) {
    return sinCosLaneByLane(angle,
                            [](double radians) { return lobewright::sinCosRadians(radians); });
  }
  const V shifted = angle * (2 / std::numbers::pi) + detail::kRounder;
  const V quarters = shifted - detail::kRounder;
  const V x = ((angle - quarters * detail::kHalfPiHigh) - quarters * detail::kHalfPiMiddle) -
              quarters * detail::kHalfPiLow;
  return turnByQuarters(shifted, x);
}

// atan2Fast of every lane.
template <class V>
[[gnu::always_inline]] inline V atan2Fast(V y, V x) {
  const V ay = abs(y), ax = abs(x);
  const MaskOf<V> steep = less(ax, ay);
  const V t = select(steep, ax, ay) / select(steep, ay, ax);
  // t is NaN for two zeros, two infinities or a NaN: the C library's cases, rare, lane by lane.
  // (One infinity gives t = 0 and the series below gives the library's 0, ±π/2 or π.)
  if (!all(lessEqual(t, 1.0))) {
    V angle;
    for (std::size_t lane = 0; lane < laneCount<V>; ++lane)
      angle[lane] = lobewright::atan2Fast(y[lane], x[lane]);
    return angle;
  }
  const V shifted = t * 8 + detail::kRounder;
  const V k = shifted - detail::kRounder;
  const V tk = k * 0.125;
  const V u = (t - tk) / (1 + t * tk);
  const MaskOf<V> index = bits(shifted) & 15;
  V base;
  for (std::size_t lane = 0; lane < laneCount<V>; ++lane) {
    base[lane] = detail::kAtanEighths[index[lane]];
  }
  V angle = base + detail::atanKernel(u);
  angle = select(steep, std::numbers::pi / 2 - angle, angle);
  angle = select(less(x, 0.0), std::numbers::pi - angle, angle);
  return fromBits(bits(angle) | (bits(y) & kSignBit));
}

}  // namespace lobewright::simd
