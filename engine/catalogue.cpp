#include "engine/catalogue.h"

#include "base/trig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace lobewright {

namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------------------------
// Dwell and single laws, written directly in L, β and θ.

// u = θ/β (exactly 1 at the segment's end) and the factors L/β, L/β², L/β³ that turn
// derivatives with respect to u into derivatives per radian. One division for the three
// factors: laws run once per sample.
struct Scale {
  double u, v, a, j;
};
inline Scale scale(double L, double b, double t) {
  const double inverse = 1 / b;
  const double v = L * inverse;
  const double a = v * inverse;
  return {t / b, v, a, a * inverse};
}

Svaj dwell(double L, double, double) {
  return {L, 0, 0, 0};
}

Svaj c1(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u);
  return {L * (u - sn / kPi), v * (1 - cs), kPi * a * sn, kPi * kPi * j * cs};
}
Svaj c2(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u);
  return {L * (u + sn / kPi), v * (1 + cs), -kPi * a * sn, -kPi * kPi * j * cs};
}
Svaj c3(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u);
  return {L * (1 - u + sn / kPi), -v * (1 - cs), -kPi * a * sn, -kPi * kPi * j * cs};
}
Svaj c4(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u);
  return {L * (1 - u - sn / kPi), -v * (1 + cs), kPi * a * sn, kPi * kPi * j * cs};
}
Svaj c5(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(2 * kPi * u);
  return {L * (u - sn / (2 * kPi)), v * (1 - cs), 2 * kPi * a * sn, 4 * kPi * kPi * j * cs};
}
Svaj c6(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(2 * kPi * u);
  return {L * (1 - u + sn / (2 * kPi)), -v * (1 - cs), -2 * kPi * a * sn, -4 * kPi * kPi * j * cs};
}
Svaj h1(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u / 2);
  return {L * (1 - cs), kPi / 2 * v * sn, kPi * kPi / 4 * a * cs, -kPi * kPi * kPi / 8 * j * sn};
}
Svaj h2(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u / 2);
  return {L * sn, kPi / 2 * v * cs, -kPi * kPi / 4 * a * sn, -kPi * kPi * kPi / 8 * j * cs};
}
Svaj h3(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u / 2);
  return {L * cs, -kPi / 2 * v * sn, -kPi * kPi / 4 * a * cs, kPi * kPi * kPi / 8 * j * sn};
}
Svaj h4(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u / 2);
  return {L * (1 - sn), -kPi / 2 * v * cs, kPi * kPi / 4 * a * sn, kPi * kPi * kPi / 8 * j * cs};
}
Svaj h5(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u);
  return {L / 2 * (1 - cs), kPi / 2 * v * sn, kPi * kPi / 2 * a * cs,
          -kPi * kPi * kPi / 2 * j * sn};
}
Svaj h6(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const auto [sn, cs] = sinCosRadians(kPi * u);
  return {L / 2 * (1 + cs), -kPi / 2 * v * sn, -kPi * kPi / 2 * a * cs,
          kPi * kPi * kPi / 2 * j * sn};
}

template <std::size_t N>
constexpr double horner(const std::array<double, N>& c, double u) {
  double sum = 0;
  for (std::size_t i = N; i-- > 0;) sum = sum * u + c[i];
  return sum;
}

// The 8th-degree polynomials are evaluated from their printed derivative coefficients.
constexpr std::array<double, 9> kP1 = {0, 0, 0, 6.09755, 0, -20.7804, 26.73155, -13.60965, 2.56095};
constexpr std::array<double, 8> kP1d1 = {0, 0, 18.29265, 0, -103.902, 160.3893, -95.26755, 20.4876};
constexpr std::array<double, 7> kP1d2 = {0, 36.5853, 0, -415.608, 801.9465, -571.6053, 143.4132};
constexpr std::array<double, 6> kP1d3 = {36.5853, 0, -1246.824, 3207.786, -2858.0265, 860.4792};
constexpr std::array<double, 9> kP2 = {1, 0, -2.63415, 0, 0, 2.78055, 3.1706, -6.87795, 2.56095};
constexpr std::array<double, 8> kP2d1 = {0, -5.2683, 0, 0, 13.90275, 19.0236, -48.14565, 20.4876};
constexpr std::array<double, 7> kP2d2 = {-5.2683, 0, 0, 55.611, 95.118, -288.8739, 143.4132};
constexpr std::array<double, 6> kP2d3 = {0, 0, 166.833, 380.472, -1444.3695, 860.4792};

Svaj p1(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  return {L * horner(kP1, u), v * horner(kP1d1, u), a * horner(kP1d2, u), j * horner(kP1d3, u)};
}
Svaj p2(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  return {L * horner(kP2, u), v * horner(kP2d1, u), a * horner(kP2d2, u), j * horner(kP2d3, u)};
}
Svaj vcRise(double L, double b, double t) {
  return {L * (t / b), L / b, 0, 0};
}
Svaj vcFall(double L, double b, double t) {
  return {L * (1 - t / b), -(L / b), 0, 0};
}

// ---------------------------------------------------------------------------------------------
// Unit profiles of the rise/return pairs: f and its exact derivatives on u in [0, 1].

struct Unit {
  double f, f1, f2, f3;
};
using UnitProfile = Unit (*)(double u);

// Polynomial profile f = Σ cᵣ uʳ with its derivative coefficients cᵣ·r(r−1)…(r−k+1).
template <std::size_t N>
struct PolynomialProfile {
  std::array<double, N> c0{}, c1{}, c2{}, c3{};
  constexpr explicit PolynomialProfile(const std::array<double, N>& c) : c0(c) {
    for (std::size_t r = 1; r < N; ++r) c1[r - 1] = c[r] * static_cast<double>(r);
    for (std::size_t r = 2; r < N; ++r) c2[r - 2] = c[r] * static_cast<double>(r * (r - 1));
    for (std::size_t r = 3; r < N; ++r)
      c3[r - 3] = c[r] * static_cast<double>(r * (r - 1) * (r - 2));
  }
  constexpr Unit operator()(double u) const {
    return {horner(c0, u), horner(c1, u), horner(c2, u), horner(c3, u)};
  }
};

constexpr PolynomialProfile<6> k345({0, 0, 0, 10, -15, 6});
constexpr PolynomialProfile<8> k4567({0, 0, 0, 0, 35, -84, 70, -20});
constexpr PolynomialProfile<10> k9({0, 0, 0, 0, 0, 126, -420, 540, -315, 70});
constexpr PolynomialProfile<6> k5({0, 0, 0, 20.0 / 3, -25.0 / 3, 8.0 / 3});
constexpr PolynomialProfile<12> k11s({0, 0, 0, 0, 0, 336, -1890, 4740, -6615, 5320, -2310, 420});
constexpr PolynomialProfile<12> k11v({0, 0, 0, 0, 0, 490, -2968, 7820, -11235, 9170, -4004, 728});
constexpr PolynomialProfile<8> kBerzakD({0, 0, 0, 12.1, -25.5, 24.9, -14.7, 4.2});
constexpr PolynomialProfile<8> kBerzakE({0, 0, 0, 5.35, 8.2, -35.74, 32.46, -9.27});

// A polynomial profile as a plain function, so that it can drive the return-rule templates.
template <const auto& Profile>
Unit polynomial(double u) {
  return Profile(u);
}

// Pinned ends: f, f′ and f″ take fixed values outside (0, 1); f‴ always comes from the formula.
Unit pinned(Unit formula, double u, Unit atStart, Unit atEnd) {
  if (u <= 0) return {atStart.f, atStart.f1, atStart.f2, formula.f3};
  if (u >= 1) return {atEnd.f, atEnd.f1, atEnd.f2, formula.f3};
  return formula;
}

Unit berzakE(double u) {
  return pinned(kBerzakE(u), u, {0, 0, 0, 0}, {1, 0, 0, 0});
}

Unit parabolic(double u) {
  if (u < 0.5) return {2 * u * u, 4 * u, 4, 0};
  const double w = 1 - u;
  return {1 - 2 * w * w, 4 * w, -4, 0};
}

Unit doubleHarmonic(double u) {
  const auto [s1, c1] = sinCosRadians(kPi * u);
  const auto [s2, c2] = sinCosRadians(2 * kPi * u);
  return {0.5 * ((1 - c1) - 0.25 * (1 - c2)), kPi / 2 * (s1 - 0.5 * s2), kPi * kPi / 2 * (c1 - c2),
          kPi * kPi * kPi / 2 * (2 * s2 - s1)};
}

Unit cubic1(double u) {
  if (u < 0.5) return {4 * u * u * u, 12 * u * u, 24 * u, 24};
  const double w = 1 - u;
  return {1 - 4 * w * w * w, 12 * w * w, -24 * w, 24};
}

Unit cubic2(double u) {
  return {3 * u * u - 2 * u * u * u, 6 * u - 6 * u * u, 6 - 12 * u, -12};
}

Unit cubic3(double u) {
  const double u2 = u * u, u3 = u2 * u;
  if (u < 0.25) return {16.0 / 3 * u3, 16 * u2, 32 * u, 32};
  if (u < 0.75)
    return {1.0 / 6 - 2 * u + 8 * u2 - 16.0 / 3 * u3, -2 + 16 * u - 16 * u2, 16 - 32 * u, -32};
  return {-13.0 / 3 + 16 * u - 16 * u2 + 16.0 / 3 * u3, 16 - 32 * u + 16 * u2, -32 + 32 * u, 32};
}

Unit poly34(double u) {
  const double u2 = u * u, u3 = u2 * u, u4 = u3 * u;
  if (u < 0.5) return {8 * u3 - 8 * u4, 24 * u2 - 32 * u3, 48 * u - 96 * u2, 48 - 192 * u};
  return {1 - 8 * u + 24 * u2 - 24 * u3 + 8 * u4, -8 + 48 * u - 72 * u2 + 32 * u3,
          48 - 144 * u + 96 * u2, -144 + 192 * u};
}

// A profile built from its first half h on [0, 1/2]; the second half is point-symmetric.
template <UnitProfile Half>
Unit halfExtended(double u) {
  if (u <= 0.5) return Half(u);
  const Unit h = Half(1 - u);
  return {1 - h.f, h.f1, -h.f2, h.f3};
}

Unit trapezoidHalf(double u) {
  const double u2 = u * u, u3 = u2 * u;
  if (u < 0.125) return {64.0 / 9 * u3, 64.0 / 3 * u2, 128.0 / 3 * u, 128.0 / 3};
  if (u < 0.375) return {1.0 / 72 - u / 3 + 8.0 / 3 * u2, -1.0 / 3 + 16.0 / 3 * u, 16.0 / 3, 0};
  return {7.0 / 18 - 10.0 / 3 * u + 32.0 / 3 * u2 - 64.0 / 9 * u3,
          -10.0 / 3 + 64.0 / 3 * u - 64.0 / 3 * u2, 64.0 / 3 - 128.0 / 3 * u, -128.0 / 3};
}

Unit modifiedTrapezoidHalf(double u) {
  constexpr double c = kPi + 2;
  if (u < 0.125) {
    const auto [sn, cs] = sinCosRadians(4 * kPi * u);
    return {(2 * u - sn / (2 * kPi)) / c, (2 - 2 * cs) / c, 8 * kPi * sn / c,
            32 * kPi * kPi * cs / c};
  }
  if (u < 0.375) {
    return {(4 * kPi * u * u + (2 - kPi) * u + (kPi * kPi - 8) / (16 * kPi)) / c,
            (8 * kPi * u + 2 - kPi) / c, 8 * kPi / c, 0};
  }
  const auto [sn, cs] = sinCosRadians(4 * kPi * (u - 0.25));
  return {(2 * (kPi + 1) * u - sn / (2 * kPi) - kPi / 2) / c, (2 * (kPi + 1) - 2 * cs) / c,
          8 * kPi * sn / c, 32 * kPi * kPi * cs / c};
}

// Modified sine m(u): sine ramps of a quarter period at both ends, a slower sine between.
Unit modifiedSine(double u) {
  constexpr double c = 4 + kPi;
  if (u < 0.125 || u >= 0.875) {
    const auto [sn, cs] = sinCosRadians(4 * kPi * u);
    const double offset = u < 0.125 ? 0 : 4;
    return {(offset + kPi * u - sn / 4) / c, kPi * (1 - cs) / c, 4 * kPi * kPi * sn / c,
            16 * kPi * kPi * kPi * cs / c};
  }
  const double phi = kPi / 3 + 4 * kPi * u / 3;
  const auto [sn, cs] = sinCosRadians(phi);
  return {(2 + kPi * u - 9.0 / 4 * sn) / c, kPi * (1 - 3 * cs) / c, 4 * kPi * kPi * sn / c,
          16 * kPi * kPi * kPi / 3 * cs / c};
}

// Peak of m′: the speed at which the first half of the modified sine ends.
constexpr double kModifiedSinePeak = 4 * kPi / (4 + kPi);

Unit modifiedSineFirstHalf(double u) {
  const Unit m = modifiedSine(u / 2);
  return pinned({2 * m.f, m.f1, m.f2 / 2, m.f3 / 4}, u, {0, 0, 0, 0}, {1, kModifiedSinePeak, 0, 0});
}

Unit modifiedSineSecondHalf(double u) {
  const Unit m = modifiedSine((1 + u) / 2);
  return pinned({2 * m.f - 1, m.f1, m.f2 / 2, m.f3 / 4}, u, {0, kModifiedSinePeak, 0, 0},
                {1, 0, 0, 0});
}

// Modified cycloid: the cycloid in a distorted time x with x + R·sin(2πx)/(2π) = u, solved by
// a fixed number of Newton steps so that every evaluation costs the same.
Unit modifiedCycloid(double u) {
  constexpr double R = 0.5;
  double x;
  if (u <= 0) {
    x = 0;
  } else if (u >= 1) {
    x = 1;
  } else {
    x = u;
    for (int step = 0; step < 10; ++step) {
      const auto [sn, cs] = sinCosRadians(2 * kPi * x);
      x = x - (x + R * sn / (2 * kPi) - u) / (1 + R * cs);
    }
    x = std::clamp(x, 0.0, 1.0);
  }
  const auto [sn, cs] = sinCosRadians(2 * kPi * x);
  const double d = 1 + R * cs;
  return {x - sn / (2 * kPi), (1 - cs) / d, 2 * kPi * (1 + R) * sn / (d * d * d),
          4 * kPi * kPi * (1 + R) * (cs * d + 3 * R * sn * sn) / (d * d * d * d * d)};
}

Unit gutman(double u) {
  const auto [s2, c2] = sinCosRadians(2 * kPi * u);
  const auto [s6, c6] = sinCosRadians(6 * kPi * u);
  return {u - 15 / (32 * kPi) * s2 - s6 / (96 * kPi), 1 - 15.0 / 16 * c2 - c6 / 16,
          kPi / 8 * (15 * s2 + 3 * s6), kPi * kPi / 4 * (15 * c2 + 9 * c6)};
}

Unit freudenstein13(double u) {
  const auto [s2, c2] = sinCosRadians(2 * kPi * u);
  const auto [s6, c6] = sinCosRadians(6 * kPi * u);
  return {u - (27.0 / 28 * s2 + s6 / 84) / (2 * kPi), 1 - 27.0 / 28 * c2 - c6 / 28,
          2 * kPi * (27.0 / 28 * s2 + 3.0 / 28 * s6),
          4 * kPi * kPi * (27.0 / 28 * c2 + 9.0 / 28 * c6)};
}

Unit freudenstein135(double u) {
  constexpr double k = 1125.0 / 1192;
  const auto [s2, c2] = sinCosRadians(2 * kPi * u);
  const auto [s6, c6] = sinCosRadians(6 * kPi * u);
  const auto [s10, c10] = sinCosRadians(10 * kPi * u);
  return {u - k / (2 * kPi) * (s2 + s6 / 54 + s10 / 1250), 1 - k * (c2 + c6 / 18 + c10 / 250),
          2 * kPi * k * (s2 + s6 / 6 + s10 / 50), 4 * kPi * kPi * k * (c2 + c6 / 2 + c10 / 10)};
}

Unit weber(double u) {
  constexpr double p = 0.935454, q = (1 - p) / 3;
  const auto [s2, c2] = sinCosRadians(2 * kPi * u);
  const auto [s6, c6] = sinCosRadians(6 * kPi * u);
  const Unit formula{u - (p * s2 + q * s6) / (2 * kPi), 1 - p * c2 - 3 * q * c6,
                     2 * kPi * (p * s2 + 9 * q * s6), 4 * kPi * kPi * (p * c2 + 27 * q * c6)};
  return pinned(formula, u, {0, 0, 0, 0}, {1, 0, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Return rules.

template <UnitProfile P>
Svaj rise(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const Unit p = P(u);
  return {L * p.f, v * p.f1, a * p.f2, j * p.f3};
}

// The rise turned upside down.
template <UnitProfile P>
Svaj mirroredReturn(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const Unit p = P(u);
  return {L * (1 - p.f), -v * p.f1, -a * p.f2, -j * p.f3};
}

// The rise run backwards in time.
template <UnitProfile P>
Svaj reversedReturn(double L, double b, double t) {
  const auto [u, v, a, j] = scale(L, b, t);
  const Unit p = P(1 - u);
  return {L * p.f, -v * p.f1, a * p.f2, -j * p.f3};
}

template <LawFunction F>
void many(double L, double b, std::span<const double> thetas, Svaj* out) {
  for (std::size_t i = 0; i < thetas.size(); ++i) out[i] = F(L, b, thetas[i]);
}

// A law with its batch form.
struct LawPair {
  LawFunction one;
  LawBatchFunction many;
};
template <LawFunction F>
constexpr LawPair law() {
  return {F, &lobewright::many<F>};
}

// ---------------------------------------------------------------------------------------------
// The table.

enum class ReturnRule { mirrored, reversed, mirroredDeclared };

struct Pair {
  std::string_view rise, fall;
  UnitProfile profile;
  ReturnRule rule;
  LawPair riseLaw, returnLaw;
  std::string_view a0, a1, v0, v1;  // symbolic boundary of the rise
};

template <UnitProfile P, ReturnRule Rule>
constexpr Pair makePair(std::string_view riseCode, std::string_view fallCode,
                        std::string_view a0 = "0", std::string_view a1 = "0",
                        std::string_view v0 = "0", std::string_view v1 = "0") {
  constexpr LawPair riseLaw = law<&rise<P>>();
  constexpr LawPair returnLaw =
      Rule == ReturnRule::reversed ? law<&reversedReturn<P>>() : law<&mirroredReturn<P>>();
  return {riseCode, fallCode, P, Rule, riseLaw, returnLaw, a0, a1, v0, v1};
}

constexpr ReturnRule kMirrored = ReturnRule::mirrored;
constexpr ReturnRule kReversed = ReturnRule::reversed;

const std::array<Pair, 24> kPairs = {
    makePair<parabolic, kMirrored>("PAR-S", "PAR-D", "A", "-A"),
    makePair<doubleHarmonic, kReversed>("DH-S", "DH-D", "0", "-A"),
    makePair<cubic1, kMirrored>("CB1-S", "CB1-D"),
    makePair<cubic2, kMirrored>("CB2-S", "CB2-D", "A", "-A"),
    makePair<cubic3, kMirrored>("CB3-S", "CB3-D"),
    makePair<poly34, kMirrored>("P34-S", "P34-D"),
    makePair<polynomial<k345>, kMirrored>("P345-S", "P345-D"),
    makePair<polynomial<k4567>, kMirrored>("P4567-S", "P4567-D"),
    makePair<polynomial<k9>, kMirrored>("P9-S", "P9-D"),
    makePair<halfExtended<trapezoidHalf>, kMirrored>("TA-S", "TA-D"),
    makePair<halfExtended<modifiedTrapezoidHalf>, kMirrored>("MTA-S", "MTA-D"),
    makePair<modifiedSine, kMirrored>("MSA-S", "MSA-D"),
    makePair<modifiedSineFirstHalf, kReversed>("MSA1-S", "MSA1-D", "0", "0", "0", "V"),
    makePair<modifiedSineSecondHalf, kReversed>("MSA2-S", "MSA2-D", "0", "0", "V", "0"),
    makePair<modifiedCycloid, kMirrored>("MC-S", "MC-D"),
    makePair<polynomial<k5>, kReversed>("P5DRRD-S", "P5DRRD-D", "0", "-A"),
    makePair<polynomial<k11s>, kMirrored>("P11S-S", "P11S-D"),
    makePair<polynomial<k11v>, kMirrored>("P11V-S", "P11V-D"),
    makePair<polynomial<kBerzakD>, kMirrored>("P34567D-S", "P34567D-D"),
    // Not point-symmetric: its return is declared as the rise turned upside down.
    makePair<berzakE, ReturnRule::mirroredDeclared>("P34567E-S", "P34567E-D"),
    makePair<gutman, kMirrored>("G13-S", "G13-D"),
    makePair<freudenstein13, kMirrored>("F13-S", "F13-D"),
    makePair<freudenstein135, kMirrored>("F135-S", "F135-D"),
    makePair<weber, kMirrored>("WE13-S", "WE13-D"),
};

std::string_view negated(std::string_view symbol) {
  if (symbol == "A") return "-A";
  if (symbol == "-A") return "A";
  if (symbol == "V") return "-V";
  if (symbol == "-V") return "V";
  return symbol;
}

// A mirrored return equals the time-reversed rise only when f(u) + f(1 − u) = 1.
void checkPointSymmetry(const Pair& p) {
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
  std::array<LibraryCurve, kLibraryCurveCount> curves;
  std::array<std::pair<std::string_view, int>, kLibraryCurveCount> byCode;  // sorted by code
};

Catalogue buildCatalogue() {
  Catalogue catalogue;
  std::size_t n = 0;
  auto add = [&](std::string_view code, EndpointSummary endpoints, LawPair evaluate) {
    catalogue.curves.at(n++) = LibraryCurve{code, endpoints, evaluate.one, evaluate.many};
  };
  add(kDwellCode, {"0", "0", "0", "0", "0", "0"}, law<dwell>());
  add("C1", {"0", "L", "0", "V", "0", "0"}, law<c1>());
  add("C2", {"0", "L", "V", "0", "0", "0"}, law<c2>());
  add("C3", {"L", "0", "0", "-V", "0", "0"}, law<c3>());
  add("C4", {"L", "0", "-V", "0", "0", "0"}, law<c4>());
  add("C5", {"0", "L", "0", "0", "0", "0"}, law<c5>());
  add("C6", {"L", "0", "0", "0", "0", "0"}, law<c6>());
  add("H1", {"0", "L", "0", "V", "A", "0"}, law<h1>());
  add("H2", {"0", "L", "V", "0", "0", "-A"}, law<h2>());
  add("H3", {"L", "0", "0", "-V", "-A", "0"}, law<h3>());
  add("H4", {"L", "0", "-V", "0", "0", "A"}, law<h4>());
  add("H5", {"0", "L", "0", "0", "A", "-A"}, law<h5>());
  add("H6", {"L", "0", "0", "0", "-A", "A"}, law<h6>());
  add("P1", {"0", "L", "0", "0", "0", "-A"}, law<p1>());
  add("P2", {"L", "0", "0", "0", "-A", "0"}, law<p2>());
  add("VC-S", {"0", "L", "V", "V", "0", "0"}, law<vcRise>());
  add("VC-D", {"L", "0", "-V", "-V", "0", "0"}, law<vcFall>());
  for (const Pair& p : kPairs) {
    if (p.rule == ReturnRule::mirrored) checkPointSymmetry(p);
    add(p.rise, {"0", "L", p.v0, p.v1, p.a0, p.a1}, p.riseLaw);
    if (p.rule == ReturnRule::reversed) {
      add(p.fall, {"L", "0", negated(p.v1), negated(p.v0), p.a1, p.a0}, p.returnLaw);
    } else {
      add(p.fall, {"L", "0", "0", "0", negated(p.a0), negated(p.a1)}, p.returnLaw);
    }
  }
  if (n != kLibraryCurveCount) throw std::logic_error("the catalogue must hold 65 laws");
  for (std::size_t i = 0; i < n; ++i) {
    catalogue.byCode.at(i) = {catalogue.curves.at(i).name, static_cast<int>(i)};
  }
  std::sort(catalogue.byCode.begin(), catalogue.byCode.end());
  return catalogue;
}

const Catalogue& catalogue() {
  static const Catalogue built = buildCatalogue();
  return built;
}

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

constexpr auto kOptions = [] {
  std::array<std::string_view, 67> options{};
  for (std::size_t i = 0; i < kDisplayOrder.size(); ++i) options[i] = kDisplayOrder[i];
  options[65] = kCustomPolynomialOption;
  options[66] = kCustomBSplineOption;
  return options;
}();

}  // namespace

std::span<const LibraryCurve> libraryCurves() {
  return catalogue().curves;
}

int catalogueIndex(std::string_view code) {
  const auto& byCode = catalogue().byCode;
  const auto it =
      std::lower_bound(byCode.begin(), byCode.end(), code,
                       [](const auto& entry, std::string_view c) { return entry.first < c; });
  return it != byCode.end() && it->first == code ? it->second : -1;
}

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
