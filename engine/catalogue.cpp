/*
 * Defines the 65 library motion laws and the table that finds them by code. Each law gives
 * displacement, velocity, acceleration and jerk over a segment of span β. Laws are templates on T,
 * so the scalar evaluator one and the lane batch many share one body, and LawPair holds both as
 * function pointers. The rise/return pairs are built from a unit profile on [0, 1] and a return
 * rule, and buildCatalogue checks the symmetry a mirrored return relies on. The catalogue is built
 * on the first call to catalogue(), and lookups use a code index sorted for binary search.
 */
#include "engine/catalogue.h"

#include "base/simd.h"
#include "base/trig.h"
#include "base/trig_lanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace lobewright {

namespace {

constexpr double kPi = std::numbers::pi;

// Every law is written once for T, one double or a vector of them (base/simd.h), so that a
// single evaluation and the batch of a segment's samples run exactly the same operations: the
// batch gives each sample the single evaluation's bits. A piecewise law computes every piece and
// selects one per sample; a piece's trigonometry takes its angle selected first, so that each
// sample still pays for one sine and cosine. Everything on T is always inlined, so that the
// vector copies are built for the processor their batch loop was built for.
using lobewright::sinCosRadians;
using simd::select;
using simd::sinCosRadians;
using simd::splat;
using simd::Vd;

// Displacement and its first three derivatives per radian, one per lane when T is a vector.
template <class T>
struct SvajOf {
  T s, v, a, j;
};

// Either condition: a bool for one double, a lane mask for a vector.
[[gnu::always_inline]] inline bool either(bool a, bool b) {
  return a || b;
}
// The vector overload combines lane masks bitwise: the result is set in each lane where either
// condition is set.
[[gnu::always_inline]] inline simd::Vi either(simd::Vi a, simd::Vi b) {
  return a | b;
}

// ---------------------------------------------------------------------------------------------
// Dwell and single laws, written directly in L, β and θ.

// The factors L/β, L/β², L/β³ that turn derivatives with respect to u = θ/β into derivatives
// per radian: one division for the three, once per segment.
struct Factors {
  double v, a, j;
};
// Example: L = 10 and β = 2 give v = 5, a = 2.5 and j = 1.25.
inline Factors factors(double L, double b) {
  const double inverse = 1 / b;
  const double v = L * inverse;
  const double a = v * inverse;
  return {v, a, a * inverse};
}

// The dwell holds the displacement at L with every derivative zero; its span argument is ignored.
struct Dwell {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double, Factors, T) {
    return {splat<T>(L), splat<T>(0), splat<T>(0), splat<T>(0)};
  }
};

// C1 to C6 are closed forms in u = t/β; the factors k supply the powers of 1/β for the
// derivatives.
struct C1 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u);
    // At u = 1, sin π = 0 and cos π = −1 give s = L, v = 2·L/β and a = 0.
    return {L * (u - sn / kPi), k.v * (1 - cs), kPi * k.a * sn, kPi * kPi * k.j * cs};
  }
};
struct C2 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u);
    return {L * (u + sn / kPi), k.v * (1 + cs), -kPi * k.a * sn, -kPi * kPi * k.j * cs};
  }
};
struct C3 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u);
    return {L * (1 - u + sn / kPi), -k.v * (1 - cs), -kPi * k.a * sn, -kPi * kPi * k.j * cs};
  }
};
struct C4 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u);
    return {L * (1 - u - sn / kPi), -k.v * (1 + cs), kPi * k.a * sn, kPi * kPi * k.j * cs};
  }
};
struct C5 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    // C5 and C6 use the full period 2πu, so velocity is zero at both ends: at u = 1, cos 2π = 1
    // gives v = 0.
    const auto [sn, cs] = sinCosRadians(2 * kPi * u);
    return {L * (u - sn / (2 * kPi)), k.v * (1 - cs), 2 * kPi * k.a * sn, 4 * kPi * kPi * k.j * cs};
  }
};
struct C6 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(2 * kPi * u);
    return {L * (1 - u + sn / (2 * kPi)), -k.v * (1 - cs), -2 * kPi * k.a * sn,
            -4 * kPi * kPi * k.j * cs};
  }
};
struct H1 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    // H1 to H4 use a quarter period πu/2: H1 runs from 0 at u = 0 to L at u = 1, where cos(π/2) =
    // 0.
    const auto [sn, cs] = sinCosRadians(kPi * u / 2);
    return {L * (1 - cs), kPi / 2 * k.v * sn, kPi * kPi / 4 * k.a * cs,
            -kPi * kPi * kPi / 8 * k.j * sn};
  }
};
struct H2 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u / 2);
    return {L * sn, kPi / 2 * k.v * cs, -kPi * kPi / 4 * k.a * sn, -kPi * kPi * kPi / 8 * k.j * cs};
  }
};
struct H3 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u / 2);
    return {L * cs, -kPi / 2 * k.v * sn, -kPi * kPi / 4 * k.a * cs, kPi * kPi * kPi / 8 * k.j * sn};
  }
};
struct H4 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u / 2);
    return {L * (1 - sn), -kPi / 2 * k.v * cs, kPi * kPi / 4 * k.a * sn,
            kPi * kPi * kPi / 8 * k.j * cs};
  }
};
struct H5 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    // H5 and H6 cover a half period scaled by L/2: at u = 1, H5 reaches L/2·(1 + 1) = L.
    const auto [sn, cs] = sinCosRadians(kPi * u);
    return {L / 2 * (1 - cs), kPi / 2 * k.v * sn, kPi * kPi / 2 * k.a * cs,
            -kPi * kPi * kPi / 2 * k.j * sn};
  }
};
struct H6 {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    const auto [sn, cs] = sinCosRadians(kPi * u);
    return {L / 2 * (1 + cs), -kPi / 2 * k.v * sn, -kPi * kPi / 2 * k.a * cs,
            kPi * kPi * kPi / 2 * k.j * sn};
  }
};

// Evaluates Σ cᵢuⁱ from the highest coefficient down, with c[0] as the constant term. Example for
// {1, 2, 3} at u = 2: ((0·2 + 3)·2 + 2)·2 + 1 = 17.
template <std::size_t N, class T>
[[gnu::always_inline]] inline T horner(const std::array<double, N>& c, T u) {
  T sum = splat<T>(0);
  for (std::size_t i = N; i-- > 0;) sum = sum * u + c[i];
  return sum;
}

// The 8th-degree polynomials are evaluated from their printed derivative coefficients.
constexpr std::array<double, 9> kP1 = {0, 0, 0, 6.09755, 0, -20.7804, 26.73155, -13.60965, 2.56095};
// Each derivative table is the one before it with every term multiplied by its power and shifted
// down one place: 3·6.09755 = 18.29265 and 2·18.29265 = 36.5853.
constexpr std::array<double, 8> kP1d1 = {0, 0, 18.29265, 0, -103.902, 160.3893, -95.26755, 20.4876};
constexpr std::array<double, 7> kP1d2 = {0, 36.5853, 0, -415.608, 801.9465, -571.6053, 143.4132};
constexpr std::array<double, 6> kP1d3 = {36.5853, 0, -1246.824, 3207.786, -2858.0265, 860.4792};
constexpr std::array<double, 9> kP2 = {1, 0, -2.63415, 0, 0, 2.78055, 3.1706, -6.87795, 2.56095};
constexpr std::array<double, 8> kP2d1 = {0, -5.2683, 0, 0, 13.90275, 19.0236, -48.14565, 20.4876};
constexpr std::array<double, 7> kP2d2 = {-5.2683, 0, 0, 55.611, 95.118, -288.8739, 143.4132};
constexpr std::array<double, 6> kP2d3 = {0, 0, 166.833, 380.472, -1444.3695, 860.4792};

// An 8th-degree law from its tables for S and the three derivatives.
template <const auto& S, const auto& V, const auto& A, const auto& J>
struct PrintedPolynomial {
  // Unlike PolynomialProfile, the derivatives come from the given tables, not from the
  // coefficients of S.
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const T u = t / b;
    return {L * horner(S, u), k.v * horner(V, u), k.a * horner(A, u), k.j * horner(J, u)};
  }
};
using P1 = PrintedPolynomial<kP1, kP1d1, kP1d2, kP1d3>;
using P2 = PrintedPolynomial<kP2, kP2d1, kP2d2, kP2d3>;
// Constant velocity: s is linear in t, v is L/β throughout, and a and j are zero, the ends
// included.
struct VcRise {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors, T t) {
    return {L * (t / b), splat<T>(L / b), splat<T>(0), splat<T>(0)};
  }
};
struct VcFall {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors, T t) {
    return {L * (1 - t / b), splat<T>(-(L / b)), splat<T>(0), splat<T>(0)};
  }
};

// ---------------------------------------------------------------------------------------------
// Unit profiles of the rise/return pairs: f and its exact derivatives on u in [0, 1]. Each is a
// type whose at(u) gives them.

template <class T>
struct UnitOf {
  T f, f1, f2, f3;
};
using Unit = UnitOf<double>;

template <class T>
[[gnu::always_inline]] inline UnitOf<T> constant(Unit value) {
  // Copies a scalar unit value into every lane.
  return {splat<T>(value.f), splat<T>(value.f1), splat<T>(value.f2), splat<T>(value.f3)};
}

// The piece `whenSet` where the condition holds, else `otherwise`.
template <class M, class T>
[[gnu::always_inline]] inline UnitOf<T> pick(M condition, UnitOf<T> whenSet, UnitOf<T> otherwise) {
  // Both pieces are already computed and selection only chooses per lane, so every lane runs the
  // same operations.
  return {select(condition, whenSet.f, otherwise.f), select(condition, whenSet.f1, otherwise.f1),
          select(condition, whenSet.f2, otherwise.f2), select(condition, whenSet.f3, otherwise.f3)};
}

// Polynomial profile f = Σ cᵣ uʳ with its derivative coefficients cᵣ·r(r−1)…(r−k+1).
template <std::size_t N>
struct PolynomialProfile {
  std::array<double, N> c0{}, c1{}, c2{}, c3{};
  // The derivative tables are filled at compile time: for {0, 0, 0, 10, −15, 6}, c1 becomes {0, 0,
  // 30, −60, 30, 0}.
  constexpr explicit PolynomialProfile(const std::array<double, N>& c) : c0(c) {
    for (std::size_t r = 1; r < N; ++r) c1[r - 1] = c[r] * static_cast<double>(r);
    for (std::size_t r = 2; r < N; ++r) c2[r - 2] = c[r] * static_cast<double>(r * (r - 1));
    for (std::size_t r = 3; r < N; ++r)
      c3[r - 3] = c[r] * static_cast<double>(r * (r - 1) * (r - 2));
  }
  template <class T>
  [[gnu::always_inline]] UnitOf<T> operator()(T u) const {
    return {horner(c0, u), horner(c1, u), horner(c2, u), horner(c3, u)};
  }
};

// Each coefficient list sums to 1, so f(1) = 1; for example 10 − 15 + 6 = 1.
constexpr PolynomialProfile<6> k345({0, 0, 0, 10, -15, 6});
constexpr PolynomialProfile<8> k4567({0, 0, 0, 0, 35, -84, 70, -20});
constexpr PolynomialProfile<10> k9({0, 0, 0, 0, 0, 126, -420, 540, -315, 70});
constexpr PolynomialProfile<6> k5({0, 0, 0, 20.0 / 3, -25.0 / 3, 8.0 / 3});
constexpr PolynomialProfile<12> k11s({0, 0, 0, 0, 0, 336, -1890, 4740, -6615, 5320, -2310, 420});
constexpr PolynomialProfile<12> k11v({0, 0, 0, 0, 0, 490, -2968, 7820, -11235, 9170, -4004, 728});
constexpr PolynomialProfile<8> kBerzakD({0, 0, 0, 12.1, -25.5, 24.9, -14.7, 4.2});
constexpr PolynomialProfile<8> kBerzakE({0, 0, 0, 5.35, 8.2, -35.74, 32.46, -9.27});

// A polynomial profile as a profile type, so that it can drive the return rules.
template <const auto& Profile>
struct Polynomial {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    return Profile(u);
  }
};

// Pinned ends: f, f′ and f″ take fixed values outside (0, 1); f‴ always comes from the formula.
template <class T>
[[gnu::always_inline]] inline UnitOf<T> pinned(UnitOf<T> formula, T u, Unit atStart, Unit atEnd) {
  // u ≤ 0 and u ≥ 1 take the fixed values, and the formula holds strictly between. f‴ is not held,
  // so the jerk outside (0, 1) is the formula's.
  const auto start = u <= 0, end = u >= 1;
  const auto held = [&](T value, double first, double last) LOBEWRIGHT_LANES_BODY {
    return select(start, splat<T>(first), select(end, splat<T>(last), value));
  };
  return {held(formula.f, atStart.f, atEnd.f), held(formula.f1, atStart.f1, atEnd.f1),
          held(formula.f2, atStart.f2, atEnd.f2), formula.f3};
}

// Pinning makes the values at and beyond the ends exactly 0 and 1, with zero velocity and
// acceleration, instead of the polynomial's rounded result.
struct BerzakE {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    return pinned(kBerzakE(u), u, {0, 0, 0, 0}, {1, 0, 0, 0});
  }
};

struct Parabolic {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // Both halves give 0.5 at u = 0.5 (2·0.25 and 1 − 2·0.25); the acceleration jumps from 4 to −4
    // there.
    const T w = 1 - u;
    return pick(u < 0.5, UnitOf<T>{2 * u * u, 4 * u, splat<T>(4), splat<T>(0)},
                UnitOf<T>{1 - 2 * w * w, 4 * w, splat<T>(-4), splat<T>(0)});
  }
};

struct DoubleHarmonic {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // Two sine-cosine pairs per sample, at πu and 2πu.
    const auto [s1, c1] = sinCosRadians(kPi * u);
    const auto [s2, c2] = sinCosRadians(2 * kPi * u);
    return {0.5 * ((1 - c1) - 0.25 * (1 - c2)), kPi / 2 * (s1 - 0.5 * s2),
            kPi * kPi / 2 * (c1 - c2), kPi * kPi * kPi / 2 * (2 * s2 - s1)};
  }
};

struct Cubic1 {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // At u = 0.5 both pieces give f = 0.5 and f′ = 3; the jerk is 24 on both.
    const T w = 1 - u;
    return pick(u < 0.5, UnitOf<T>{4 * u * u * u, 12 * u * u, 24 * u, splat<T>(24)},
                UnitOf<T>{1 - 4 * w * w * w, 12 * w * w, -24 * w, splat<T>(24)});
  }
};

struct Cubic2 {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // A single cubic with f(0) = 0 and f(1) = 1, and f′ zero at both ends.
    return {3 * u * u - 2 * u * u * u, 6 * u - 6 * u * u, 6 - 12 * u, splat<T>(-12)};
  }
};

struct Cubic3 {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    const T u2 = u * u, u3 = u2 * u;
    // Three pieces split at 0.25 and 0.75; at 0.25 the first two both give f = 1/12.
    return pick(u < 0.25, UnitOf<T>{16.0 / 3 * u3, 16 * u2, 32 * u, splat<T>(32)},
                pick(u < 0.75,
                     UnitOf<T>{1.0 / 6 - 2 * u + 8 * u2 - 16.0 / 3 * u3, -2 + 16 * u - 16 * u2,
                               16 - 32 * u, splat<T>(-32)},
                     UnitOf<T>{-13.0 / 3 + 16 * u - 16 * u2 + 16.0 / 3 * u3, 16 - 32 * u + 16 * u2,
                               -32 + 32 * u, splat<T>(32)}));
  }
};

struct Poly34 {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    const T u2 = u * u, u3 = u2 * u, u4 = u3 * u;
    // At u = 0.5 both pieces give f = 0.5: 1 − 0.5 and 1 − 4 + 6 − 3 + 0.5.
    return pick(u < 0.5,
                UnitOf<T>{8 * u3 - 8 * u4, 24 * u2 - 32 * u3, 48 * u - 96 * u2, 48 - 192 * u},
                UnitOf<T>{1 - 8 * u + 24 * u2 - 24 * u3 + 8 * u4, -8 + 48 * u - 72 * u2 + 32 * u3,
                          48 - 144 * u + 96 * u2, -144 + 192 * u});
  }
};

// A profile built from its first half h on [0, 1/2]; the second half is point-symmetric.
template <class Half>
struct HalfExtended {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // first includes u = 0.5, so the middle reads the half directly.
    const auto first = u <= 0.5;
    const UnitOf<T> h = Half::at(select(first, u, 1 - u));
    return {select(first, h.f, 1 - h.f), h.f1, select(first, h.f2, -h.f2), h.f3};
  }
};

struct TrapezoidHalf {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    const T u2 = u * u, u3 = u2 * u;
    // Pieces split at 0.125 and 0.375 of the half; the middle piece has constant acceleration 16/3
    // and zero jerk.
    return pick(u < 0.125,
                UnitOf<T>{64.0 / 9 * u3, 64.0 / 3 * u2, 128.0 / 3 * u, splat<T>(128.0 / 3)},
                pick(u < 0.375,
                     UnitOf<T>{1.0 / 72 - u / 3 + 8.0 / 3 * u2, -1.0 / 3 + 16.0 / 3 * u,
                               splat<T>(16.0 / 3), splat<T>(0)},
                     UnitOf<T>{7.0 / 18 - 10.0 / 3 * u + 32.0 / 3 * u2 - 64.0 / 9 * u3,
                               -10.0 / 3 + 64.0 / 3 * u - 64.0 / 3 * u2, 64.0 / 3 - 128.0 / 3 * u,
                               splat<T>(-128.0 / 3)}));
  }
};

// The pieces below share their divisor c: the piece is selected first and divided once.
template <class T>
[[gnu::always_inline]] inline UnitOf<T> divided(UnitOf<T> value, double c) {
  // Dividing after pick costs one division per term instead of one per piece.
  return {value.f / c, value.f1 / c, value.f2 / c, value.f3 / c};
}

struct ModifiedTrapezoidHalf {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // At u = 0.5 the last piece gives (π/2 + 1)/(π + 2) = 0.5, where HalfExtended joins the
    // point-symmetric half.
    constexpr double c = kPi + 2;
    const auto first = u < 0.125;
    // The ramp and last pieces share one sine: the angle is chosen first, 4πu below 0.125 and 4π(u
    // − 0.25) otherwise. The middle piece uses none.
    const auto [sn, cs] = sinCosRadians(select(first, 4 * kPi * u, 4 * kPi * (u - 0.25)));
    const UnitOf<T> ramp{2 * u - sn / (2 * kPi), 2 - 2 * cs, 8 * kPi * sn, 32 * kPi * kPi * cs};
    const UnitOf<T> middle{4 * kPi * u * u + (2 - kPi) * u + (kPi * kPi - 8) / (16 * kPi),
                           8 * kPi * u + 2 - kPi, splat<T>(8 * kPi), splat<T>(0)};
    const UnitOf<T> last{2 * (kPi + 1) * u - sn / (2 * kPi) - kPi / 2, 2 * (kPi + 1) - 2 * cs,
                         8 * kPi * sn, 32 * kPi * kPi * cs};
    return divided(pick(first, ramp, pick(u < 0.375, middle, last)), c);
  }
};

// Modified sine m(u): sine ramps of a quarter period at both ends, a slower sine between.
struct ModifiedSine {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    constexpr double c = 4 + kPi;
    // The ramps cover u < 0.125 and u ≥ 0.875 and share the angle 4πu; the middle uses φ = π/3 +
    // 4πu/3.
    const auto ramps = either(u < 0.125, u >= 0.875);
    const T phi = kPi / 3 + 4 * kPi * u / 3;
    const auto [sn, cs] = sinCosRadians(select(ramps, 4 * kPi * u, phi));
    // The end ramp is the start ramp lifted by 4: at u = 1, 4 + π − sin(4π)/4 = 4 + π, which c
    // turns into 1.
    const T offset = select(u < 0.125, splat<T>(0), splat<T>(4));
    const UnitOf<T> ramp{offset + kPi * u - sn / 4, kPi * (1 - cs), 4 * kPi * kPi * sn,
                         16 * kPi * kPi * kPi * cs};
    const UnitOf<T> middle{2 + kPi * u - 9.0 / 4 * sn, kPi * (1 - 3 * cs), 4 * kPi * kPi * sn,
                           16 * kPi * kPi * kPi / 3 * cs};
    return divided(pick(ramps, ramp, middle), c);
  }
};

// Peak of m′: the speed at which the first half of the modified sine ends.
constexpr double kModifiedSinePeak = 4 * kPi / (4 + kPi);

struct ModifiedSineFirstHalf {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // Runs the modified sine over its first half at double speed: f = 2m(u/2), and by the chain
    // rule f′ = m′, f″ = m″/2, f‴ = m‴/4. At u = 1, m(0.5) = 0.5 gives f = 1, and φ = π gives m′ =
    // π(1 + 3)/(4 + π), which is kModifiedSinePeak.
    const UnitOf<T> m = ModifiedSine::at<T>(u / 2);
    return pinned<T>({2 * m.f, m.f1, m.f2 / 2, m.f3 / 4}, u, {0, 0, 0, 0},
                     {1, kModifiedSinePeak, 0, 0});
  }
};

struct ModifiedSineSecondHalf {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // Doubling and subtracting 1 takes the second half from 2·0.5 − 1 = 0 at u = 0 to 2·1 − 1 = 1
    // at u = 1.
    const UnitOf<T> m = ModifiedSine::at<T>((1 + u) / 2);
    return pinned<T>({2 * m.f - 1, m.f1, m.f2 / 2, m.f3 / 4}, u, {0, kModifiedSinePeak, 0, 0},
                     {1, 0, 0, 0});
  }
};

// Modified cycloid: the cycloid in a distorted time x with x + R·sin(2πx)/(2π) = u, solved by
// a fixed number of Newton steps so that every evaluation costs the same.
struct ModifiedCycloid {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    constexpr double R = 0.5;
    T x = u;
    // Ten Newton steps on g(x) = x + R·sin(2πx)/(2π) − u. Its slope 1 + R·cos(2πx) stays at least
    // 0.5 for R = 0.5, so no step divides by zero.
    for (int step = 0; step < 10; ++step) {
      const auto [sn, cs] = sinCosRadians(2 * kPi * x);
      x = x - (x + R * sn / (2 * kPi) - u) / (1 + R * cs);
    }
    // std::clamp to [0, 1]; the ends themselves are exact.
    x = select(x < 0, splat<T>(0), select(1 < x, splat<T>(1), x));
    // Lanes at or past the ends take x exactly 0 or 1, whatever Newton left.
    x = select(u <= 0, splat<T>(0), select(u >= 1, splat<T>(1), x));
    const auto [sn, cs] = sinCosRadians(2 * kPi * x);
    const T d = 1 + R * cs;
    // With dx/du = 1/d, f = x − sin(2πx)/(2π) gives f′ = (1 − cos)/d, and the higher derivatives
    // differentiate that again through x.
    return {x - sn / (2 * kPi), (1 - cs) / d, 2 * kPi * (1 + R) * sn / (d * d * d),
            4 * kPi * kPi * (1 + R) * (cs * d + 3 * R * sn * sn) / (d * d * d * d * d)};
  }
};

struct Gutman {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    const auto [s2, c2] = sinCosRadians(2 * kPi * u);
    const auto [s6, c6] = sinCosRadians(6 * kPi * u);
    // At u = 0 the velocity is 1 − 15/16 − 1/16 = 0.
    return {u - 15 / (32 * kPi) * s2 - s6 / (96 * kPi), 1 - 15.0 / 16 * c2 - c6 / 16,
            kPi / 8 * (15 * s2 + 3 * s6), kPi * kPi / 4 * (15 * c2 + 9 * c6)};
  }
};

struct Freudenstein13 {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    const auto [s2, c2] = sinCosRadians(2 * kPi * u);
    const auto [s6, c6] = sinCosRadians(6 * kPi * u);
    // At u = 0 the velocity is 1 − 27/28 − 1/28 = 0.
    return {u - (27.0 / 28 * s2 + s6 / 84) / (2 * kPi), 1 - 27.0 / 28 * c2 - c6 / 28,
            2 * kPi * (27.0 / 28 * s2 + 3.0 / 28 * s6),
            4 * kPi * kPi * (27.0 / 28 * c2 + 9.0 / 28 * c6)};
  }
};

struct Freudenstein135 {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    constexpr double k = 1125.0 / 1192;
    const auto [s2, c2] = sinCosRadians(2 * kPi * u);
    const auto [s6, c6] = sinCosRadians(6 * kPi * u);
    const auto [s10, c10] = sinCosRadians(10 * kPi * u);
    // At u = 0 the velocity is 1 − k·(1 + 1/18 + 1/250) = 1 − k·1192/1125 = 0.
    return {u - k / (2 * kPi) * (s2 + s6 / 54 + s10 / 1250), 1 - k * (c2 + c6 / 18 + c10 / 250),
            2 * kPi * k * (s2 + s6 / 6 + s10 / 50), 4 * kPi * kPi * k * (c2 + c6 / 2 + c10 / 10)};
  }
};

struct Weber {
  template <class T>
  [[gnu::always_inline]] static UnitOf<T> at(T u) {
    // q = (1 − p)/3 makes the velocity 1 − p − 3q = 0 at u = 0; the ends are pinned as well.
    constexpr double p = 0.935454, q = (1 - p) / 3;
    const auto [s2, c2] = sinCosRadians(2 * kPi * u);
    const auto [s6, c6] = sinCosRadians(6 * kPi * u);
    const UnitOf<T> formula{u - (p * s2 + q * s6) / (2 * kPi), 1 - p * c2 - 3 * q * c6,
                            2 * kPi * (p * s2 + 9 * q * s6),
                            4 * kPi * kPi * (p * c2 + 27 * q * c6)};
    return pinned(formula, u, {0, 0, 0, 0}, {1, 0, 0, 0});
  }
};

// ---------------------------------------------------------------------------------------------
// Return rules.

template <class P>
struct Rise {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    // Scales the unit profile: the displacement by L and its derivatives by L/β, L/β² and L/β³.
    const UnitOf<T> p = P::at(t / b);
    return {L * p.f, k.v * p.f1, k.a * p.f2, k.j * p.f3};
  }
};

// The rise turned upside down.
template <class P>
struct MirroredReturn {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    const UnitOf<T> p = P::at(t / b);
    // Velocity, acceleration and jerk all change sign, and s runs from L down to 0.
    return {L * (1 - p.f), -k.v * p.f1, -k.a * p.f2, -k.j * p.f3};
  }
};

// The rise run backwards in time.
template <class P>
struct ReversedReturn {
  template <class T>
  [[gnu::always_inline]] static SvajOf<T> at(double L, double b, Factors k, T t) {
    // Evaluating at 1 − u flips the sign of the odd derivatives only.
    const UnitOf<T> p = P::at(1 - t / b);
    return {L * p.f, -k.v * p.f1, k.a * p.f2, -k.j * p.f3};
  }
};

template <class Law>
Svaj one(double L, double b, double t) {
  // factors is recomputed on each single call; the batch computes it once per segment.
  const SvajOf<double> value = Law::at(L, b, factors(L, b), t);
  return {value.s, value.v, value.a, value.j};
}

// The batch: the law on four samples at a time, written straight into the columns.
template <class Law>
LOBEWRIGHT_VECTOR_CLONES void many(double L, double b, std::span<const double> thetas,
                                   SvajColumns out) {
  const Factors k = factors(L, b);
  const double* t = thetas.data();
  // Each call gets a start index i and a lane count, so a tail shorter than a full vector loads
  // and stores only those lanes. The out columns need at least thetas.size() entries.
  simd::forEachLanes(thetas.size(), [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
    const SvajOf<Vd> value = Law::at(L, b, k, simd::loadAt(t + i, lanes));
    simd::storeAt(out.s + i, value.s, lanes);
    simd::storeAt(out.v + i, value.v, lanes);
    simd::storeAt(out.a + i, value.a, lanes);
    simd::storeAt(out.j + i, value.j, lanes);
  });
}

// A law with its batch form.
struct LawPair {
  LawFunction one;
  LawBatchFunction many;
};
template <class Law>
constexpr LawPair law() {
  // Both pointers are instantiations for the same Law, so the single and batch forms run the same
  // body.
  return {&lobewright::one<Law>, &lobewright::many<Law>};
}

template <class P>
Unit unitAt(double u) {
  // A scalar entry point to the profile, used by the symmetry check.
  return P::at(u);
}

// ---------------------------------------------------------------------------------------------
// The table.

enum class ReturnRule { mirrored, reversed, mirroredDeclared };

// One row of the pair table: the two codes, the scalar profile, the return rule, both evaluators
// and the rise's symbolic end values.
struct Pair {
  std::string_view rise, fall;
  Unit (*profile)(double u);
  ReturnRule rule;
  LawPair riseLaw, returnLaw;
  std::string_view a0, a1, v0, v1;  // symbolic boundary of the rise
};

template <class P, ReturnRule Rule>
constexpr Pair makePair(std::string_view riseCode, std::string_view fallCode,
                        std::string_view a0 = "0", std::string_view a1 = "0",
                        std::string_view v0 = "0", std::string_view v1 = "0") {
  // mirroredDeclared takes the mirrored law, like mirrored; only the symmetry check tells them
  // apart.
  constexpr LawPair riseLaw = law<Rise<P>>();
  constexpr LawPair returnLaw =
      Rule == ReturnRule::reversed ? law<ReversedReturn<P>>() : law<MirroredReturn<P>>();
  return {riseCode, fallCode, &unitAt<P>, Rule, riseLaw, returnLaw, a0, a1, v0, v1};
}

constexpr ReturnRule kMirrored = ReturnRule::mirrored;
constexpr ReturnRule kReversed = ReturnRule::reversed;

// 24 pairs give 48 laws; with the 17 single laws added first, that is the 65 the count check
// requires.
const std::array<Pair, 24> kPairs = {
    makePair<Parabolic, kMirrored>("PAR-S", "PAR-D", "A", "-A"),
    makePair<DoubleHarmonic, kReversed>("DH-S", "DH-D", "0", "-A"),
    makePair<Cubic1, kMirrored>("CB1-S", "CB1-D"),
    makePair<Cubic2, kMirrored>("CB2-S", "CB2-D", "A", "-A"),
    makePair<Cubic3, kMirrored>("CB3-S", "CB3-D"),
    makePair<Poly34, kMirrored>("P34-S", "P34-D"),
    makePair<Polynomial<k345>, kMirrored>("P345-S", "P345-D"),
    makePair<Polynomial<k4567>, kMirrored>("P4567-S", "P4567-D"),
    makePair<Polynomial<k9>, kMirrored>("P9-S", "P9-D"),
    makePair<HalfExtended<TrapezoidHalf>, kMirrored>("TA-S", "TA-D"),
    makePair<HalfExtended<ModifiedTrapezoidHalf>, kMirrored>("MTA-S", "MTA-D"),
    makePair<ModifiedSine, kMirrored>("MSA-S", "MSA-D"),
    makePair<ModifiedSineFirstHalf, kReversed>("MSA1-S", "MSA1-D", "0", "0", "0", "V"),
    makePair<ModifiedSineSecondHalf, kReversed>("MSA2-S", "MSA2-D", "0", "0", "V", "0"),
    makePair<ModifiedCycloid, kMirrored>("MC-S", "MC-D"),
    makePair<Polynomial<k5>, kReversed>("P5DRRD-S", "P5DRRD-D", "0", "-A"),
    makePair<Polynomial<k11s>, kMirrored>("P11S-S", "P11S-D"),
    makePair<Polynomial<k11v>, kMirrored>("P11V-S", "P11V-D"),
    makePair<Polynomial<kBerzakD>, kMirrored>("P34567D-S", "P34567D-D"),
    // Not point-symmetric: its return is declared as the rise turned upside down.
    makePair<BerzakE, ReturnRule::mirroredDeclared>("P34567E-S", "P34567E-D"),
    makePair<Gutman, kMirrored>("G13-S", "G13-D"),
    makePair<Freudenstein13, kMirrored>("F13-S", "F13-D"),
    makePair<Freudenstein135, kMirrored>("F135-S", "F135-D"),
    makePair<Weber, kMirrored>("WE13-S", "WE13-D"),
};

// Only the signed symbols A and V change sign; any other symbol, such as 0 or L, comes back
// unchanged.
std::string_view negated(std::string_view symbol) {
  if (symbol == "A") return "-A";
  if (symbol == "-A") return "A";
  if (symbol == "V") return "-V";
  if (symbol == "-V") return "V";
  return symbol;
}

// A mirrored return equals the time-reversed rise only when f(u) + f(1 − u) = 1.
void checkPointSymmetry(const Pair& p) {
  // Eleven samples, both ends and the middle among them; f(u) + f(1 − u) must be within 1e-9 of 1
  // at each one.
  static constexpr double kSamples[] = {0,     0.03125, 0.125, 0.25,    0.375, 0.5,
                                        0.625, 0.75,    0.875, 0.96875, 1};
  for (const double u : kSamples) {
    if (std::fabs(p.profile(u).f + p.profile(1 - u).f - 1) > 1e-9) {
      throw std::logic_error("A curva " + std::string(p.rise) +
                             " não é simétrica e deve declarar explicitamente como o retorno é "
                             "construído.");
    }
  }
}

struct Catalogue {
  // Entries are in the order add appends them, which is neither the display order nor the sorted
  // order.
  std::array<LibraryCurve, kLibraryCurveCount> curves;
  std::array<std::pair<std::string_view, int>, kLibraryCurveCount> byCode;  // sorted by code
};

Catalogue buildCatalogue() {
  Catalogue catalogue;
  std::size_t n = 0;
  // at throws std::out_of_range if more than kLibraryCurveCount laws are added, before the count
  // check below is reached.
  auto add = [&](std::string_view code, EndpointSummary endpoints, LawPair evaluate) {
    catalogue.curves.at(n++) = LibraryCurve{code, endpoints, evaluate.one, evaluate.many};
  };
  // The six symbols follow the order the rise rows fill them: start and end displacement, then v0,
  // v1, a0, a1.
  add(kDwellCode, {"0", "0", "0", "0", "0", "0"}, law<Dwell>());
  add("C1", {"0", "L", "0", "V", "0", "0"}, law<C1>());
  add("C2", {"0", "L", "V", "0", "0", "0"}, law<C2>());
  add("C3", {"L", "0", "0", "-V", "0", "0"}, law<C3>());
  add("C4", {"L", "0", "-V", "0", "0", "0"}, law<C4>());
  add("C5", {"0", "L", "0", "0", "0", "0"}, law<C5>());
  add("C6", {"L", "0", "0", "0", "0", "0"}, law<C6>());
  add("H1", {"0", "L", "0", "V", "A", "0"}, law<H1>());
  add("H2", {"0", "L", "V", "0", "0", "-A"}, law<H2>());
  add("H3", {"L", "0", "0", "-V", "-A", "0"}, law<H3>());
  add("H4", {"L", "0", "-V", "0", "0", "A"}, law<H4>());
  add("H5", {"0", "L", "0", "0", "A", "-A"}, law<H5>());
  add("H6", {"L", "0", "0", "0", "-A", "A"}, law<H6>());
  add("P1", {"0", "L", "0", "0", "0", "-A"}, law<P1>());
  add("P2", {"L", "0", "0", "0", "-A", "0"}, law<P2>());
  add("VC-S", {"0", "L", "V", "V", "0", "0"}, law<VcRise>());
  add("VC-D", {"L", "0", "-V", "-V", "0", "0"}, law<VcFall>());
  for (const Pair& p : kPairs) {
    // Only mirrored pairs are checked; reversed and declared pairs skip the check.
    if (p.rule == ReturnRule::mirrored) checkPointSymmetry(p);
    add(p.rise, {"0", "L", p.v0, p.v1, p.a0, p.a1}, p.riseLaw);
    if (p.rule == ReturnRule::reversed) {
      // Running the rise backwards swaps the ends and negates the velocity, so the start velocity
      // is negated(v1); the accelerations swap ends without a change of sign.
      add(p.fall, {"L", "0", negated(p.v1), negated(p.v0), p.a1, p.a0}, p.returnLaw);
    } else {
      // Turned upside down, the ends are L then 0, both velocities are written as 0, and the
      // accelerations change sign in place.
      add(p.fall, {"L", "0", "0", "0", negated(p.a0), negated(p.a1)}, p.returnLaw);
    }
  }
  if (n != kLibraryCurveCount) throw std::logic_error("the catalogue must hold 65 laws");
  for (std::size_t i = 0; i < n; ++i) {
    // The index pairs each name with its slot; sorting orders by name and then slot, as the binary
    // search in catalogueIndex needs.
    catalogue.byCode.at(i) = {catalogue.curves.at(i).name, static_cast<int>(i)};
  }
  std::sort(catalogue.byCode.begin(), catalogue.byCode.end());
  return catalogue;
}

const Catalogue& catalogue() {
  // Built on the first call and kept for the program's life; if building throws, the exception
  // reaches that caller, and the next call builds again.
  static const Catalogue built = buildCatalogue();
  return built;
}

// The order in which codes are listed for display, independent of the table order and of the
// sorted index.
constexpr std::array<std::string_view, 65> kDisplayOrder = {
    "W",       "C1",    "C2",     "C3",        "C4",        "C5",        "C6",
    "H1",      "H2",    "H3",     "H4",        "H5",        "H6",        "P1",
    "P2",      "VC-S",  "VC-D",   "P34567D-S", "P34567D-D", "P34567E-S", "P34567E-D",
    "CB1-S",   "CB1-D", "CB2-S",  "CB2-D",     "CB3-S",     "CB3-D",     "DH-S",
    "DH-D",    "F13-S", "F13-D",  "F135-S",    "F135-D",    "G13-S",     "G13-D",
    "MC-S",    "MC-D",  "MSA-S",  "MSA-D",     "MSA1-S",    "MSA1-D",    "MSA2-S",
    "MSA2-D",  "MTA-S", "MTA-D",  "P11S-S",    "P11S-D",    "P11V-S",    "P11V-D",
    "P34-S",   "P34-D", "P345-S", "P345-D",    "P5DRRD-S",  "P5DRRD-D",  "P4567-S",
    "P4567-D", "P9-S",  "P9-D",   "PAR-S",     "PAR-D",     "TA-S",      "TA-D",
    "WE13-S",  "WE13-D"};

// The 65 display codes followed by the two custom-curve options, at positions 65 and 66.
constexpr auto kOptions = [] {
  std::array<std::string_view, 67> options{};
  for (std::size_t i = 0; i < kDisplayOrder.size(); ++i) options[i] = kDisplayOrder[i];
  options[65] = kCustomPolynomialOption;
  options[66] = kCustomBSplineOption;
  return options;
}();

}  // namespace

std::span<const LibraryCurve> libraryCurves() {
  // Entries are in table order; an index from catalogueIndex addresses this span.
  return catalogue().curves;
}

// Binary search over the sorted index gives the code's slot in libraryCurves(), or −1 when no
// library law has that code.
int catalogueIndex(std::string_view code) {
  const auto& byCode = catalogue().byCode;
  const auto it =
      std::lower_bound(byCode.begin(), byCode.end(), code,
                       [](const auto& entry, std::string_view c) { return entry.first < c; });
  return it != byCode.end() && it->first == code ? it->second : -1;
}

// The pointer refers into the static table and stays valid for the program's life; it is nullptr
// for an unknown code.
const LibraryCurve* findLibraryCurve(std::string_view code) {
  const int index = catalogueIndex(code);
  return index < 0 ? nullptr : &catalogue().curves[static_cast<std::size_t>(index)];
}

std::span<const std::string_view> curveDisplayOrder() {
  return kDisplayOrder;
}

std::span<const std::string_view> curveOptions() {
  return kOptions;
}

}  // namespace lobewright
