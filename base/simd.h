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
// baseline processor. Comparisons give lanes of all ones (true) or all zeros.
using V4d = double __attribute__((vector_size(32)));
using V4i = std::int64_t __attribute__((vector_size(32)));
inline constexpr std::size_t kLanes = 4;
inline constexpr std::int64_t kSignBit = std::numeric_limits<std::int64_t>::min();

[[gnu::always_inline]] inline V4d load(const double* from) {
  V4d value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

[[gnu::always_inline]] inline void store(double* to, V4d value) {
  std::memcpy(to, &value, sizeof value);
}

// The first `count` (1 to 4) values from `from`, the last of them repeated in the lanes beyond:
// a loop's remainder runs through the same lanes as the rest, and a repeated sample changes no
// largest or smallest value.
[[gnu::always_inline]] inline V4d loadFirst(const double* from, std::size_t count) {
  V4d value;
  for (std::size_t lane = 0; lane < kLanes; ++lane) value[lane] = from[std::min(lane, count - 1)];
  return value;
}

[[gnu::always_inline]] inline void storeFirst(double* to, V4d value, std::size_t count) {
  for (std::size_t lane = 0; lane < count; ++lane) to[lane] = value[lane];
}

// Up to four lanes from `from` + `first` of an array of `size` values.
[[gnu::always_inline]] inline V4d loadAt(const double* from, std::size_t first, std::size_t size) {
  return first + kLanes <= size ? load(from + first) : loadFirst(from + first, size - first);
}

[[gnu::always_inline]] inline void storeAt(double* to, V4d value, std::size_t first,
                                           std::size_t size) {
  if (first + kLanes <= size) {
    store(to + first, value);
  } else {
    storeFirst(to + first, value, size - first);
  }
}

// Lanes (x, y) stored as the points x0 y0 x1 y1 … of an array of `size` two-double structs,
// from point `first` on.
[[gnu::always_inline]] inline void storePairsAt(double* to, V4d x, V4d y, std::size_t first,
                                                std::size_t size) {
  const V4d low = __builtin_shuffle(x, y, V4i{0, 4, 1, 5});
  const V4d high = __builtin_shuffle(x, y, V4i{2, 6, 3, 7});
  storeAt(to, low, 2 * first, 2 * size);
  if (first + 2 < size) storeAt(to, high, 2 * first + kLanes, 2 * size);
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

[[gnu::always_inline]] inline V4d select(V4i mask, V4d whenSet, V4d otherwise) {
  return fromBits((bits(whenSet) & mask) | (bits(otherwise) & ~mask));
}

[[gnu::always_inline]] inline V4d abs(V4d value) {
  return fromBits(bits(value) & ~kSignBit);
}

// std::max(a, b) lane by lane, NaN included: b only where a < b.
[[gnu::always_inline]] inline V4d max(V4d a, V4d b) {
  return select(a < b, b, a);
}

// std::sqrt in every lane. The build does not ask square roots to set errno, so this compiles to
// the processor's vector root.
[[gnu::always_inline]] inline V4d sqrt(V4d value) {
  V4d root;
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
[[gnu::always_inline]] inline double sqrt(double value) {
  return __builtin_sqrt(value);
}

[[gnu::always_inline]] inline V4i signBit(V4d value) {
  return bits(value) < 0;
}

[[gnu::always_inline]] inline bool all(V4i mask) {
  return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

[[gnu::always_inline]] inline bool any(V4i mask) {
  return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

[[gnu::always_inline]] inline double largest(V4d value) {
  return std::max(std::max(value[0], value[1]), std::max(value[2], value[3]));
}

}  // namespace lobewright::simd
