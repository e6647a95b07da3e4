// The batch trigonometry on the vector layer's lanes, for the loops that fuse it with their own
// arithmetic. Each lane gets exactly the scalar function's result (base/trig.h), on every
// processor.
//
// The scalar functions leave rare arguments (huge angles; zeros, infinities and NaN for atan2) to
// the C library. The plain lane forms check their lanes and take such a vector lane by lane. The
// forms with a `rare` argument leave those lanes wrong and count them in `rare`, a sum of masks
// (see setLanes), for a loop that checks once at its end (withLaneTrig below).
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

// sinCosDegrees of every lane below kLargestReducedDegrees in magnitude.
template <class V>
[[gnu::always_inline]] inline SinCosLanes<V> reducedSinCosDegrees(V angle) {
  const V shifted = angle * (1.0 / 90) + detail::kRounder;
  const V quarters = shifted - detail::kRounder;
  return turnByQuarters(shifted, (angle - quarters * 90) * kRadiansPerDegree);
}

// sinCosDegrees of every lane.
template <class V>
[[gnu::always_inline]] inline SinCosLanes<V> sinCosDegrees(V angle) {
  if (!all(less(abs(angle), detail::kLargestReducedDegrees))) {
    return sinCosLaneByLane(angle,
                            [](double degrees) { return lobewright::sinCosDegrees(degrees); });
  }
  return reducedSinCosDegrees(angle);
}

template <class V>
[[gnu::always_inline]] inline SinCosLanes<V> sinCosDegrees(V angle, MaskOf<V>& rare) {
  rare += ~less(abs(angle), detail::kLargestReducedDegrees);
  return reducedSinCosDegrees(angle);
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

// |x| < |y| (steep), and t = min(|x|, |y|)/max(|x|, |y|): at most 1, or NaN for two zeros, two
// infinities or a NaN, the C library's cases. (One infinity gives t = 0, and the series below the
// library's 0, ±π/2 or π.)
template <class V>
struct Atan2Ratio {
  MaskOf<V> steep;
  V t;
};

template <class V>
[[gnu::always_inline]] inline Atan2Ratio<V> atan2Ratio(V y, V x) {
  const V ay = abs(y), ax = abs(x);
  const MaskOf<V> steep = less(ax, ay);
  return {steep, select(steep, ax, ay) / select(steep, ay, ax)};
}

// atan2Fast of the lanes whose ratio is a number.
template <class V>
[[gnu::always_inline]] inline V reducedAtan2(V y, V x, Atan2Ratio<V> ratio) {
  const V t = ratio.t;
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
  angle = select(ratio.steep, std::numbers::pi / 2 - angle, angle);
  angle = select(less(x, 0.0), std::numbers::pi - angle, angle);
  return fromBits(bits(angle) | (bits(y) & kSignBit));
}

// atan2Fast of every lane.
template <class V>
[[gnu::always_inline]] inline V atan2Fast(V y, V x) {
  const Atan2Ratio<V> ratio = atan2Ratio(y, x);
  if (!all(lessEqual(ratio.t, 1.0))) {
    V angle;
    for (std::size_t lane = 0; lane < laneCount<V>; ++lane)
      angle[lane] = lobewright::atan2Fast(y[lane], x[lane]);
    return angle;
  }
  return reducedAtan2(y, x, ratio);
}

template <class V>
[[gnu::always_inline]] inline V atan2Fast(V y, V x, MaskOf<V>& rare) {
  const Atan2Ratio<V> ratio = atan2Ratio(y, x);
  rare += ~lessEqual(ratio.t, 1.0);
  return reducedAtan2(y, x, ratio);
}

// The lane trigonometry of a loop that counts its rare lanes and leaves them wrong.
template <class V>
struct CountingTrig {
  MaskOf<V> rare{};
  [[gnu::always_inline]] SinCosLanes<V> sinCosDegrees(V angle) {
    return simd::sinCosDegrees(angle, rare);
  }
  [[gnu::always_inline]] V atan2Fast(V y, V x) { return simd::atan2Fast(y, x, rare); }
};

// The lane trigonometry of a loop that takes its rare lanes lane by lane.
template <class V>
struct CheckedTrig {
  [[gnu::always_inline]] SinCosLanes<V> sinCosDegrees(V angle) {
    return simd::sinCosDegrees(angle);
  }
  [[gnu::always_inline]] V atan2Fast(V y, V x) { return simd::atan2Fast(y, x); }
};

// pass(trig) on CountingTrig, and again on CheckedTrig when that met a rare lane: the loop that
// almost always runs has no library calls, whose clobbered registers would force its values onto
// the stack. `pass` must give the same result when run twice, overwriting what it writes.
template <class V, class Pass>
[[gnu::always_inline]] inline auto withLaneTrig(Pass pass) {
  CountingTrig<V> counting;
  auto result = pass(counting);
  if (setLanes(counting.rare) == 0) return result;
  CheckedTrig<V> checked;
  return pass(checked);
}

}  // namespace lobewright::simd
