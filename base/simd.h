// The vector layer: the one place that says which processors the hot loops are built for and how
// they hold several samples at once. Each marked function is built once per instruction set and
// the processor's copy is chosen when the program starts; every copy gives the same bits, because
// the build never fuses a multiply and an add (-ffp-contract=off), division and square root are
// correctly rounded in every lane, and the loops keep each value's operations in the scalar order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// Only GCC on x86-64 makes the copies; elsewhere the baseline build serves.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define LOBEWRIGHT_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define LOBEWRIGHT_VECTOR_CLONES
#endif

namespace lobewright::simd {

// Four lanes in the compiler's portable vector types: one register with AVX, two halves on the
// baseline processor. (Eight lanes made the synthesis passes slower on AVX-512.) Comparisons give
// lanes of all ones (true) or all zeros.
inline constexpr std::size_t kLanes = 4;
using Vd = double __attribute__((vector_size(kLanes * sizeof(double))));
using Vi = std::int64_t __attribute__((vector_size(kLanes * sizeof(double))));
inline constexpr std::int64_t kSignBit = std::numeric_limits<std::int64_t>::min();

// `value` in every lane of T (double or Vd), -0 and NaN included.
template <class T>
[[gnu::always_inline]] inline T splat(double value) {
  if constexpr (sizeof(T) == sizeof(double)) {
    return value;
  } else {
    T lanes;
    for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = value;
    return lanes;
  }
}

[[gnu::always_inline]] inline Vd load(const double* from) {
  Vd value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

[[gnu::always_inline]] inline void store(double* to, Vd value) {
  std::memcpy(to, &value, sizeof value);
}

// The first `count` (1 to kLanes) values from `from`, the last of them repeated in the lanes
// beyond: a loop's remainder runs through the same lanes as the rest, and a repeated sample changes
// no largest or smallest value.
[[gnu::always_inline]] inline Vd loadFirst(const double* from, std::size_t count) {
  Vd value;
  for (std::size_t lane = 0; lane < kLanes; ++lane) value[lane] = from[std::min(lane, count - 1)];
  return value;
}

[[gnu::always_inline]] inline void storeFirst(double* to, Vd value, std::size_t count) {
  for (std::size_t lane = 0; lane < count; ++lane) to[lane] = value[lane];
}

// `lanes` (1 to kLanes) values from `from`; a constant kLanes after inlining leaves a plain load.
[[gnu::always_inline]] inline Vd loadAt(const double* from, std::size_t lanes) {
  return lanes == kLanes ? load(from) : loadFirst(from, lanes);
}

[[gnu::always_inline]] inline void storeAt(double* to, Vd value, std::size_t lanes) {
  if (lanes == kLanes) {
    store(to, value);
  } else {
    storeFirst(to, value, lanes);
  }
}

// Lanes (x, y) stored as `lanes` points x0 y0 x1 y1 … of an array of two-double structs.
[[gnu::always_inline]] inline void storePairsAt(double* to, Vd x, Vd y, std::size_t lanes) {
  static_assert(kLanes == 4, "the interleaving below is written for four lanes");
  // x0 y0 x1 y1 from the first half of the lanes, x2 y2 x3 y3 from the second.
  const Vd low = __builtin_shufflevector(x, y, 0, 4, 1, 5);
  const Vd high = __builtin_shufflevector(x, y, 2, 6, 3, 7);
  storeAt(to, low, std::min(2 * lanes, kLanes));
  if (2 * lanes > kLanes) storeAt(to + kLanes, high, 2 * lanes - kLanes);
}

// Marks a lambda that a marked function runs on its lanes: inlined, it is built for the same
// processor as its caller.
#define LOBEWRIGHT_LANES_BODY __attribute__((always_inline))

// body(i, lanes) for the samples i, i + 1, … i + lanes − 1 of `count`, kLanes at a time: lanes
// is the constant kLanes in every call but a last shorter one, so that the full steps compile to
// plain vector loads and stores. The body is a LOBEWRIGHT_LANES_BODY lambda.
template <class Body>
[[gnu::always_inline]] inline void forEachLanes(std::size_t count, Body body) {
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) body(i, kLanes);
  if (i < count) body(i, count - i);
}

// Reinterpreting through memcpy: std::bit_cast of vector types confuses UBSan at -O0.
[[gnu::always_inline]] inline Vi bits(Vd value) {
  Vi result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

[[gnu::always_inline]] inline Vd fromBits(Vi value) {
  Vd result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

[[gnu::always_inline]] inline Vd select(Vi mask, Vd whenSet, Vd otherwise) {
  return fromBits((bits(whenSet) & mask) | (bits(otherwise) & ~mask));
}

[[gnu::always_inline]] inline Vd abs(Vd value) {
  return fromBits(bits(value) & ~kSignBit);
}

// std::max(a, b) lane by lane, NaN included: b only where a < b.
[[gnu::always_inline]] inline Vd max(Vd a, Vd b) {
  return select(a < b, b, a);
}

// std::min(a, b) lane by lane, NaN included: b only where b < a.
[[gnu::always_inline]] inline Vd min(Vd a, Vd b) {
  return select(b < a, b, a);
}

// std::sqrt in every lane. The build does not ask square roots to set errno, so this compiles to
// the processor's vector root.
[[gnu::always_inline]] inline Vd sqrt(Vd value) {
  Vd root;
  for (std::size_t lane = 0; lane < kLanes; ++lane) root[lane] = __builtin_sqrt(value[lane]);
  return root;
}

// The same helpers for one value, so that a formula written once as a template serves the
// lanes and the scalar remainder alike.
[[gnu::always_inline]] inline double select(bool condition, double whenSet, double otherwise) {
  return condition ? whenSet : otherwise;
}
[[gnu::always_inline]] inline double abs(double value) {
  return __builtin_fabs(value);
}
[[gnu::always_inline]] inline double max(double a, double b) {
  return std::max(a, b);
}
[[gnu::always_inline]] inline double min(double a, double b) {
  return std::min(a, b);
}
[[gnu::always_inline]] inline double sqrt(double value) {
  return __builtin_sqrt(value);
}

[[gnu::always_inline]] inline Vi signBit(Vd value) {
  return bits(value) < 0;
}

[[gnu::always_inline]] inline bool all(Vi mask) {
  std::int64_t every = mask[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) every &= mask[lane];
  return every != 0;
}

[[gnu::always_inline]] inline bool any(Vi mask) {
  std::int64_t some = mask[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) some |= mask[lane];
  return some != 0;
}

// The largest lane, NaN passed over as std::max does.
[[gnu::always_inline]] inline double largest(Vd value) {
  double result = value[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) result = std::max(result, value[lane]);
  return result;
}

// The smallest lane, NaN passed over as std::min does.
[[gnu::always_inline]] inline double smallest(Vd value) {
  double result = value[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) result = std::min(result, value[lane]);
  return result;
}

}  // namespace lobewright::simd
