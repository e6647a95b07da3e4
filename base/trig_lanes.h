// The batch trigonometry on the vector layer's lanes, for the loops that fuse it with their own
// arithmetic. Each lane gets exactly the scalar function's result (base/trig.h), on every
// processor.
#pragma once

#include "base/angles.h"
#include "base/simd.h"
#include "base/trig.h"

namespace lobewright::simd {

struct SinCosLanes {
  Vd sin, cos;
};

// The sine and cosine of a reduced angle x turned by the quarter count held in the low bits of
// `shifted` (x + 1.5·2^52 of the quarter turns): bit 0 swaps sine and cosine, bit 1 negates both.
[[gnu::always_inline]] inline SinCosLanes turnByQuarters(Vd shifted, Vd x) {
  const Vd s = detail::sinKernel(x), c = detail::cosKernel(x);
  const Vi count = bits(shifted);
  const Vi odd = -(count & 1);
  const Vi negate = (count & 2) << 62;
  return {fromBits(bits(select(odd, c, s)) ^ negate),
          fromBits(bits(select(odd, fromBits(bits(s) ^ kSignBit), c)) ^ negate)};
}

// sinCosDegrees of every lane.
[[gnu::always_inline]] inline SinCosLanes sinCosDegrees(Vd angle) {
  const Vi inRange =
      (angle < detail::kLargestReducedDegrees) & (angle > -detail::kLargestReducedDegrees);
  if (!all(inRange)) {  // rare: lane by lane
    SinCosLanes result;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      const SinCos value = lobewright::sinCosDegrees(angle[lane]);
      result.sin[lane] = value.sin;
      result.cos[lane] = value.cos;
    }
    return result;
  }
  const Vd shifted = angle * (1.0 / 90) + detail::kRounder;
  const Vd quarters = shifted - detail::kRounder;
  return turnByQuarters(shifted, (angle - quarters * 90) * kRadiansPerDegree);
}

// sinCosRadians of every lane.
[[gnu::always_inline]] inline SinCosLanes sinCosRadians(Vd angle) {
  if (!all(abs(angle) < detail::kLargestReducedRadians)) {  // rare: lane by lane
    SinCosLanes result;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      const SinCos value = lobewright::sinCosRadians(angle[lane]);
      result.sin[lane] = value.sin;
      result.cos[lane] = value.cos;
    }
    return result;
  }
  const Vd shifted = angle * (2 / std::numbers::pi) + detail::kRounder;
  const Vd quarters = shifted - detail::kRounder;
  const Vd x = ((angle - quarters * detail::kHalfPiHigh) - quarters * detail::kHalfPiMiddle) -
               quarters * detail::kHalfPiLow;
  return turnByQuarters(shifted, x);
}

// atan2Fast of every lane.
[[gnu::always_inline]] inline Vd atan2Fast(Vd y, Vd x) {
  const Vd ay = abs(y), ax = abs(x);
  const Vi ordinary = (ax < HUGE_VAL) & (ay < HUGE_VAL) & ((ax != 0) | (ay != 0));
  if (!all(ordinary)) {  // rare: lane by lane
    Vd angle;
    for (std::size_t lane = 0; lane < kLanes; ++lane)
      angle[lane] = lobewright::atan2Fast(y[lane], x[lane]);
    return angle;
  }
  const Vi steep = ay > ax;
  const Vd t = select(steep, ax, ay) / select(steep, ay, ax);
  const Vd shifted = t * 8 + detail::kRounder;
  const Vd k = shifted - detail::kRounder;
  const Vd tk = k * 0.125;
  const Vd u = (t - tk) / (1 + t * tk);
  const Vi index = bits(shifted) & 15;
  Vd base;
  for (std::size_t lane = 0; lane < kLanes; ++lane) base[lane] = detail::kAtanEighths[index[lane]];
  Vd angle = base + detail::atanKernel(u);
  angle = select(steep, std::numbers::pi / 2 - angle, angle);
  angle = select(x < 0, std::numbers::pi - angle, angle);
  return fromBits(bits(angle) | (bits(y) & kSignBit));
}

}  // namespace lobewright::simd
