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
#include <type_traits>

// Only GCC on x86-64 makes the copies; elsewhere the baseline build serves.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define LOBEWRIGHT_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
// `Result name Params`, which runs `pass<Lanes> Args` in a copy per processor chosen at start-up:
// eight lanes (one register) where AVX-512 is present, four elsewhere. Each copy is compiled for
// its processor from the start, so that its comparisons stay that processor's vector instructions.
// The copies are reached through a plain function: GCC binds calls from other files to the
// baseline copy.
#define LOBEWRIGHT_PASS_PER_PROCESSOR(Result, name, Params, Args, pass)   \
  namespace {                                                             \
  __attribute__((target("arch=x86-64-v4"))) Result name##OnLanes Params { \
    return pass<::lobewright::simd::Wd> Args;                             \
  }                                                                       \
  __attribute__((target("avx2"))) Result name##OnLanes Params {           \
    return pass<::lobewright::simd::Vd> Args;                             \
  }                                                                       \
  __attribute__((target("default"))) Result name##OnLanes Params {        \
    return pass<::lobewright::simd::Vd> Args;                             \
  }                                                                       \
  }                                                                       \
  Result name Params {                                                    \
    return name##OnLanes Args;                                            \
  }
#else
#define LOBEWRIGHT_VECTOR_CLONES
#define LOBEWRIGHT_PASS_PER_PROCESSOR(Result, name, Params, Args, pass) \
  Result name Params {                                                  \
    return pass<::lobewright::simd::Vd> Args;                           \
  }
#endif

namespace lobewright::simd {

// Lanes in the compiler's portable vector types. Comparisons give lanes of all ones (true) or all
// zeros. Four lanes are one register with AVX and two halves on the baseline processor: the motion
// laws' width, where eight made the piece choice slower. Eight are one AVX-512 register, the
// width of the passes built with LOBEWRIGHT_PASS_PER_PROCESSOR there. Two rules keep eight lanes
// from falling back to one lane at a time in GCC 12, which types a comparison's mask by the
// processor of the function that holds the comparison, not of the one it is inlined into:
// - eight-lane code runs only in the AVX-512 copy of such a pass (not in a target_clones copy);
// - a mask is one comparison: two joined with & or | fall back, added they do not (setLanes), and
//   a condition on a range becomes one comparison of bits (nonNegativeBelow).
template <std::size_t N>
struct LaneTypes;
template <>
struct LaneTypes<4> {
  using D = double __attribute__((vector_size(4 * sizeof(double))));
  using I = std::int64_t __attribute__((vector_size(4 * sizeof(double))));
  using U = std::uint64_t __attribute__((vector_size(4 * sizeof(double))));
};
template <>
struct LaneTypes<8> {
  using D = double __attribute__((vector_size(8 * sizeof(double))));
  using I = std::int64_t __attribute__((vector_size(8 * sizeof(double))));
  using U = std::uint64_t __attribute__((vector_size(8 * sizeof(double))));
};

inline constexpr std::size_t kLanes = 4;
using Vd = LaneTypes<kLanes>::D;
using Vi = LaneTypes<kLanes>::I;
inline constexpr std::size_t kWideLanes = 8;
using Wd = LaneTypes<kWideLanes>::D;
using Wi = LaneTypes<kWideLanes>::I;
inline constexpr std::int64_t kSignBit = std::numeric_limits<std::int64_t>::min();

// The number of lanes of a vector of doubles, and its mask type.
template <class V>
inline constexpr std::size_t laneCount = sizeof(V) / sizeof(double);
template <class V>
using MaskOf = typename LaneTypes<laneCount<V>>::I;
template <class V>
concept Lanes = !std::is_arithmetic_v<V>;

// `value` in every lane of T (double or lanes), -0 and NaN included.
template <class T>
[[gnu::always_inline]] inline T splat(double value) {
  if constexpr (sizeof(T) == sizeof(double)) {
    return value;
  } else {
    T lanes;
    for (std::size_t lane = 0; lane < laneCount<T>; ++lane) lanes[lane] = value;
    return lanes;
  }
}

template <class V = Vd>
[[gnu::always_inline]] inline V load(const double* from) {
  V value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <Lanes V>
[[gnu::always_inline]] inline void store(double* to, V value) {
  std::memcpy(to, &value, sizeof value);
}

// The first `count` (1 to all lanes) values from `from`, the last of them repeated in the lanes
// beyond: a loop's remainder runs through the same lanes as the rest, and a repeated sample changes
// no largest or smallest value.
template <class V = Vd>
[[gnu::always_inline]] inline V loadFirst(const double* from, std::size_t count) {
  V value;
  for (std::size_t lane = 0; lane < laneCount<V>; ++lane) {
    value[lane] = from[std::min(lane, count - 1)];
  }
  return value;
}

template <Lanes V>
[[gnu::always_inline]] inline void storeFirst(double* to, V value, std::size_t count) {
  for (std::size_t lane = 0; lane < count; ++lane) to[lane] = value[lane];
}

// `lanes` (1 to all) values from `from`; a constant full count after inlining leaves a plain load.
template <class V = Vd>
[[gnu::always_inline]] inline V loadAt(const double* from, std::size_t lanes) {
  return lanes == laneCount<V> ? load<V>(from) : loadFirst<V>(from, lanes);
}

template <Lanes V>
[[gnu::always_inline]] inline void storeAt(double* to, V value, std::size_t lanes) {
  if (lanes == laneCount<V>) {
    store(to, value);
  } else {
    storeFirst(to, value, lanes);
  }
}

// Lanes (x, y) stored as `lanes` points x0 y0 x1 y1 … of an array of two-double structs.
template <Lanes V>
[[gnu::always_inline]] inline void storePairsAt(double* to, V x, V y, std::size_t lanes) {
  constexpr std::size_t n = laneCount<V>;
  V low, high;  // x0 y0 x1 y1 … from the first half of the lanes, the rest from the second
  if constexpr (n == 4) {
    low = __builtin_shufflevector(x, y, 0, 4, 1, 5);
    high = __builtin_shufflevector(x, y, 2, 6, 3, 7);
  } else {
    static_assert(n == 8, "the interleaving is written for four or eight lanes");
    low = __builtin_shufflevector(x, y, 0, 8, 1, 9, 2, 10, 3, 11);
    high = __builtin_shufflevector(x, y, 4, 12, 5, 13, 6, 14, 7, 15);
  }
  storeAt(to, low, std::min(2 * lanes, n));
  if (2 * lanes > n) storeAt(to + n, high, 2 * lanes - n);
}

// Marks a lambda that a marked function runs on its lanes: inlined, it is built for the same
// processor as its caller.
#define LOBEWRIGHT_LANES_BODY __attribute__((always_inline))

// body(i, lanes) for the samples i, i + 1, … i + lanes − 1 of `count`, N at a time: lanes is the
// constant N in every call but a last shorter one, so that the full steps compile to plain vector
// loads and stores. The body is a LOBEWRIGHT_LANES_BODY lambda.
template <std::size_t N = kLanes, class Body>
[[gnu::always_inline]] inline void forEachLanes(std::size_t count, Body body) {
  std::size_t i = 0;
  for (; i + N <= count; i += N) body(i, N);
  if (i < count) body(i, count - i);
}

// Reinterpreting through memcpy: std::bit_cast of vector types confuses UBSan at -O0.
template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> bits(V value) {
  MaskOf<V> result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

template <class I>
[[gnu::always_inline]] inline typename LaneTypes<laneCount<I>>::D fromBits(I value) {
  typename LaneTypes<laneCount<I>>::D result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> less(V a, V b) {
  return a < b;
}

template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> lessEqual(V a, V b) {
  return a <= b;
}

template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> less(V a, double b) {
  return less(a, splat<V>(b));
}
template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> less(double a, V b) {
  return less(splat<V>(a), b);
}
template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> lessEqual(V a, double b) {
  return lessEqual(a, splat<V>(b));
}

template <Lanes V>
[[gnu::always_inline]] inline V select(MaskOf<V> mask, V whenSet, V otherwise) {
  return fromBits((bits(whenSet) & mask) | (bits(otherwise) & ~mask));
}

template <Lanes V>
[[gnu::always_inline]] inline V abs(V value) {
  return fromBits(bits(value) & ~kSignBit);
}

// std::max(a, b) lane by lane, NaN included: b only where a < b.
template <Lanes V>
[[gnu::always_inline]] inline V max(V a, V b) {
  return select(less(a, b), b, a);
}

// std::min(a, b) lane by lane, NaN included: b only where b < a.
template <Lanes V>
[[gnu::always_inline]] inline V min(V a, V b) {
  return select(less(b, a), b, a);
}

// std::sqrt in every lane. The build does not ask square roots to set errno, so this compiles to
// the processor's vector root.
template <Lanes V>
[[gnu::always_inline]] inline V sqrt(V value) {
  V root;
  for (std::size_t lane = 0; lane < laneCount<V>; ++lane) root[lane] = __builtin_sqrt(value[lane]);
  return root;
}

// The same helpers for one value, so that a formula written once as a template serves the
// lanes and the scalar remainder alike.
[[gnu::always_inline]] inline bool less(double a, double b) {
  return a < b;
}
[[gnu::always_inline]] inline bool lessEqual(double a, double b) {
  return a <= b;
}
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

// Where +0 <= value < bound, for a bound from +0 to +infinity: never for NaN, -0 or a negative
// value. One comparison of the bits as unsigned integers, which order as the values do from +0 to
// +infinity and put NaN and every negative value above them.
template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> nonNegativeBelow(V value, V bound) {
  using Unsigned = typename LaneTypes<laneCount<V>>::U;
  Unsigned valueBits, boundBits;
  std::memcpy(&valueBits, &value, sizeof value);
  std::memcpy(&boundBits, &bound, sizeof bound);
  return valueBits < boundBits;
}

// The lanes of `mask` joined by `join` (&, | or +), halving the vector at each step.
template <class I, class Join>
[[gnu::always_inline]] inline std::int64_t joinedLanes(I mask, Join join) {
  if constexpr (laneCount<I> == 8) {
    return joinedLanes(join(__builtin_shufflevector(mask, mask, 0, 1, 2, 3),
                            __builtin_shufflevector(mask, mask, 4, 5, 6, 7)),
                       join);
  } else if constexpr (laneCount<I> == 4) {
    return joinedLanes(
        join(__builtin_shufflevector(mask, mask, 0, 1), __builtin_shufflevector(mask, mask, 2, 3)),
        join);
  } else {
    static_assert(laneCount<I> == 2, "masks of two, four or eight lanes");
    return join(mask[0], mask[1]);
  }
}

template <class I>
[[gnu::always_inline]] inline bool all(I mask) {
  return joinedLanes(mask, [](auto a, auto b) LOBEWRIGHT_LANES_BODY { return a & b; }) != 0;
}

template <class I>
[[gnu::always_inline]] inline bool any(I mask) {
  return joinedLanes(mask, [](auto a, auto b) LOBEWRIGHT_LANES_BODY { return a | b; }) != 0;
}

// The number of lanes set in `masks`, a mask or a sum of masks (each set lane adds −1).
template <class I>
[[gnu::always_inline]] inline std::int64_t setLanes(I masks) {
  return -joinedLanes(masks, [](auto a, auto b) LOBEWRIGHT_LANES_BODY { return a + b; });
}

// Lane k of `mask` as bit k, for its first `lanes` lanes.
template <class I>
[[gnu::always_inline]] inline std::uint64_t laneBits(I mask, std::size_t lanes) {
  std::uint64_t bits = 0;
  for (std::size_t lane = 0; lane < lanes; ++lane) {
    bits |= static_cast<std::uint64_t>(mask[lane] & 1) << lane;
  }
  return bits;
}

// The largest lane, NaN passed over as std::max does.
template <Lanes V>
[[gnu::always_inline]] inline double largest(V value) {
  double result = value[0];
  for (std::size_t lane = 1; lane < laneCount<V>; ++lane) result = std::max(result, value[lane]);
  return result;
}

// The smallest lane, NaN passed over as std::min does.
template <Lanes V>
[[gnu::always_inline]] inline double smallest(V value) {
  double result = value[0];
  for (std::size_t lane = 1; lane < laneCount<V>; ++lane) result = std::min(result, value[lane]);
  return result;
}

}  // namespace lobewright::simd
