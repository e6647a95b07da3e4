// The batch trigonometry on four lanes, for the loops that fuse it with their own arithmetic.
// Each lane gets exactly the scalar function's result (base/trig.h), on every processor.
#pragma once

#include "base/angles.h"
#include "base/simd.h"
#include "base/trig.h"

namespace lobewright::simd {

struct SinCosLanes {
  V4d sin, cos;
};

// sinCosDegrees of every lane.
[[gnu::always_inline]] inline SinCosLanes sinCosDegrees(V4d angle) {
  const V4i inRange =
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
  const V4d shifted = angle * (1.0 / 90) + detail::kRounder;
  const V4d quarters = shifted - detail::kRounder;
  const V4d x = (angle - quarters * 90) * kRadiansPerDegree;
  const V4d s = detail::sinKernel(x), c = detail::cosKernel(x);
  // The low bits of the shifted value are the quarter count: bit 0 swaps sine and cosine, bit 1
  // negates both.
  const V4i count = bits(shifted);
  const V4i odd = -(count & 1);
  const V4i negate = (count & 2) << 62;
  return {fromBits(bits(select(odd, c, s)) ^ negate),
          fromBits(bits(select(odd, fromBits(bits(s) ^ kSignBit), c)) ^ negate)};
}

// atan2Fast of every lane.
[[gnu::always_inline]] inline V4d atan2Fast(V4d y, V4d x) {
  const V4d ay = abs(y), ax = abs(x);
  const V4i ordinary = (ax < HUGE_VAL) & (ay < HUGE_VAL) & ((ax != 0) | (ay != 0));
  if (!all(ordinary)) {  // rare: lane by lane
    V4d angle;
    for (std::size_t lane = 0; lane < kLanes; ++lane)
      angle[lane] = lobewright::atan2Fast(y[lane], x[lane]);
    return angle;
  }
  const V4i steep = ay > ax;
  const V4d t = select(steep, ax, ay) / select(steep, ay, ax);
  const V4d shifted = t * 8 + detail::kRounder;
  const V4d k = shifted - detail::kRounder;
  const V4d tk = k * 0.125;
  const V4d u = (t - tk) / (1 + t * tk);
  const V4i index = bits(shifted) & 15;
  const V4d base = {detail::kAtanEighths[index[0]], detail::kAtanEighths[index[1]],
                    detail::kAtanEighths[index[2]], detail::kAtanEighths[index[3]]};
  V4d angle = base + detail::atanKernel(u);
  angle = select(steep, std::numbers::pi / 2 - angle, angle);
  angle = select(x < 0, std::numbers::pi - angle, angle);
  return fromBits(bits(angle) | (bits(y) & kSignBit));
}

}  // namespace lobewright::simd
