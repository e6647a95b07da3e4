// The lane helpers below pass vectors by value; they are always inlined, so the note that such
// arguments would be passed differently with and without AVX does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "base/trig.h"

#include "base/angles.h"
#include "base/simd.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace lobewright {

namespace {

// Four lanes in the compiler's portable vector types. Without AVX the compiler splits them in
// two SSE halves; with it (see base/simd.h) they are one register.
using V4d = double __attribute__((vector_size(32)));
using V4i = std::int64_t __attribute__((vector_size(32)));
constexpr std::size_t kLanes = 4;
constexpr std::int64_t kSignBit = std::numeric_limits<std::int64_t>::min();

[[gnu::always_inline]] inline V4d load(const double* from) {
  V4d value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

[[gnu::always_inline]] inline void store(double* to, V4d value) {
  std::memcpy(to, &value, sizeof value);
}

// Reinterpreting through memcpy: std::bit_cast of vector types confuses UBSan at -O0.
[[gnu::always_inline]] inline V4i bits(V4d value) {
  V4i result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

[[gnu::always_inline]] inline V4d fromBits(V4i value) {
  V4d result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// mask lanes are all ones or all zeros, as comparisons give them.
[[gnu::always_inline]] inline V4d select(V4i mask, V4d whenSet, V4d otherwise) {
  return fromBits((bits(whenSet) & mask) | (bits(otherwise) & ~mask));
}

void checkLengths(std::size_t first, std::size_t second, std::size_t third) {
  if (second != first || third != first) {
    throw std::invalid_argument("batch trigonometry needs spans of equal length");
  }
}

}  // namespace

LOBEWRIGHT_VECTOR_CLONES
void sinCosDegrees(std::span<const double> degrees, std::span<double> sines,
                   std::span<double> cosines) {
  checkLengths(degrees.size(), sines.size(), cosines.size());
  std::size_t i = 0;
  for (; i + kLanes <= degrees.size(); i += kLanes) {
    const V4d angle = load(&degrees[i]);
    const V4i inRange =
        (angle < detail::kLargestReducedDegrees) & (angle > -detail::kLargestReducedDegrees);
    if ((inRange[0] & inRange[1] & inRange[2] & inRange[3]) == 0) {  // rare: lane by lane
      for (std::size_t lane = i; lane < i + kLanes; ++lane) {
        const SinCos value = sinCosDegrees(degrees[lane]);
        sines[lane] = value.sin;
        cosines[lane] = value.cos;
      }
      continue;
    }
    const V4d shifted = angle * (1.0 / 90) + detail::kRounder;
    const V4d quarters = shifted - detail::kRounder;
    const V4d x = (angle - quarters * 90) * kRadiansPerDegree;
    const V4d s = detail::sinKernel(x), c = detail::cosKernel(x);
    // The low bits of the shifted value are the quarter count: bit 0 swaps sine and cosine,
    // bit 1 negates both.
    const V4i count = bits(shifted);
    const V4i odd = -(count & 1);
    const V4i negate = (count & 2) << 62;
    store(&sines[i], fromBits(bits(select(odd, c, s)) ^ negate));
    store(&cosines[i], fromBits(bits(select(odd, fromBits(bits(s) ^ kSignBit), c)) ^ negate));
  }
  for (; i < degrees.size(); ++i) {
    const SinCos value = sinCosDegrees(degrees[i]);
    sines[i] = value.sin;
    cosines[i] = value.cos;
  }
}

LOBEWRIGHT_VECTOR_CLONES
void atan2Fast(std::span<const double> y, std::span<const double> x, std::span<double> angles) {
  checkLengths(y.size(), x.size(), angles.size());
  std::size_t i = 0;
  for (; i + kLanes <= y.size(); i += kLanes) {
    const V4d vy = load(&y[i]), vx = load(&x[i]);
    const V4d ay = fromBits(bits(vy) & ~kSignBit), ax = fromBits(bits(vx) & ~kSignBit);
    const V4i ordinary = (ax < HUGE_VAL) & (ay < HUGE_VAL) & ((ax != 0) | (ay != 0));
    if ((ordinary[0] & ordinary[1] & ordinary[2] & ordinary[3]) == 0) {  // rare: lane by lane
      for (std::size_t lane = i; lane < i + kLanes; ++lane)
        angles[lane] = atan2Fast(y[lane], x[lane]);
      continue;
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
    angle = select(vx < 0, std::numbers::pi - angle, angle);
    store(&angles[i], fromBits(bits(angle) | (bits(vy) & kSignBit)));
  }
  for (; i < y.size(); ++i) angles[i] = atan2Fast(y[i], x[i]);
}

}  // namespace lobewright
