#include "base/trig.h"

#include "base/simd.h"
#include "base/trig_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace lobewright {
namespace {

// Error in units of the double spacing at the exact value (long double is the reference).
double ulpError(double value, long double exact) {
  const double rounded = static_cast<double>(exact);
  const double spacing = std::nextafter(std::fabs(rounded), HUGE_VAL) - std::fabs(rounded);
  return static_cast<double>(std::fabs(static_cast<long double>(value) - exact)) / spacing;
}

TEST(TrigTest, SinCosDegreesStayWithinTwoUlpsOfTheExactValues) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-1000, 1000);
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    // Half the angles sit on the tenth-of-a-degree grid the cycle samples.
    const double degrees = i % 2 ? wide(random) : std::round(wide(random) * 10) / 10;
    const SinCos value = sinCosDegrees(degrees);
    const long double radians = static_cast<long double>(degrees) * kPi / 180;
    const long double s = std::sin(radians), c = std::cos(radians);
    // Near a zero of sin or cos the reference itself carries the long double's rounding of the
    // angle (1e-18 absolute), so ulps are counted only away from them.
    worst = std::max({worst, std::fabs(s) > 0.1 ? ulpError(value.sin, s) : 0.0,
                      std::fabs(c) > 0.1 ? ulpError(value.cos, c) : 0.0});
    ASSERT_NEAR(value.sin, static_cast<double>(s),
                1e-18 + 4e-16 * std::fabs(static_cast<double>(s)))
        << degrees;
    ASSERT_NEAR(value.cos, static_cast<double>(c),
                1e-18 + 4e-16 * std::fabs(static_cast<double>(c)))
        << degrees;
  }
  EXPECT_LE(worst, 2.0);
}

// The motion laws take their sines and cosines from sinCosRadians rather than the C library.
// Both are within a unit or two in the last place of the exact values, so the two differ in the
// last bits of about a quarter of the angles, never by more than two units; that is far below
// the 8-decimal rounding of the cycle's stored values.
TEST(TrigTest, SinCosRadiansStayWithinTwoUlpsOfTheExactAndOfTheLibraryValues) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> laws(-40, 40);  // 10π·u and the Newton steps
  std::uniform_real_distribution<double> unit(-1, 1);
  double worst = 0, worstFromLibrary = 0;
  const auto spacing = [](double v) {
    return std::nextafter(std::fabs(v), HUGE_VAL) - std::fabs(v);
  };
  for (int i = 0; i < 200000; ++i) {
    const double radians = i % 4 == 3 ? std::ldexp(unit(random), -(i % 50)) : laws(random);
    const SinCos value = sinCosRadians(radians);
    const long double s = std::sin(static_cast<long double>(radians));
    const long double c = std::cos(static_cast<long double>(radians));
    worst = std::max({worst, std::fabs(s) > 1e-3 ? ulpError(value.sin, s) : 0.0,
                      std::fabs(c) > 1e-3 ? ulpError(value.cos, c) : 0.0});
    ASSERT_NEAR(value.sin, static_cast<double>(s),
                5e-19 + 4e-16 * std::fabs(static_cast<double>(s)))
        << radians;
    ASSERT_NEAR(value.cos, static_cast<double>(c),
                5e-19 + 4e-16 * std::fabs(static_cast<double>(c)))
        << radians;
    const double librarySin = std::sin(radians), libraryCos = std::cos(radians);
    if (std::fabs(librarySin) > 1e-3) {
      worstFromLibrary =
          std::max(worstFromLibrary, std::fabs(value.sin - librarySin) / spacing(librarySin));
    }
    if (std::fabs(libraryCos) > 1e-3) {
      worstFromLibrary =
          std::max(worstFromLibrary, std::fabs(value.cos - libraryCos) / spacing(libraryCos));
    }
  }
  EXPECT_LE(worst, 2.0);
  EXPECT_LE(worstFromLibrary, 2.0);
  // Zero is exact, and angles beyond the reduction's range are the library's.
  EXPECT_EQ(sinCosRadians(0).sin, 0);
  EXPECT_EQ(sinCosRadians(0).cos, 1);
  EXPECT_EQ(sinCosRadians(3e6).sin, std::sin(3e6));
  EXPECT_EQ(sinCosRadians(-3e6).cos, std::cos(-3e6));
  EXPECT_TRUE(std::isnan(sinCosRadians(std::nan("")).sin));
}

TEST(TrigTest, QuarterTurnsAreExact) {
  const struct {
    double degrees, sin, cos;
  } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}};
  for (const auto& c : cases) {
    const SinCos value = sinCosDegrees(c.degrees);
    EXPECT_EQ(value.sin, c.sin) << c.degrees;
    EXPECT_EQ(value.cos, c.cos) << c.degrees;
  }
}

TEST(TrigTest, Atan2StaysWithinTwoUlpsInEveryQuadrant) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-30, 30);
  double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    const double y = std::ldexp(unit(random), exponent(random));
    const double x = std::ldexp(unit(random), exponent(random));
    const long double exact = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    worst = std::max(worst, ulpError(atan2Fast(y, x), exact));
  }
  EXPECT_LE(worst, 2.0);
}

TEST(TrigTest, Atan2KeepsTheLibraryResultsForSpecialValues) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, 1e-310, -1e-310};
  for (const double y : values) {
    for (const double x : values) {
      const double expected = std::atan2(y, x), actual = atan2Fast(y, x);
      EXPECT_EQ(actual, expected) << y << ", " << x;
      EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << y << ", " << x;
    }
  }
  EXPECT_TRUE(std::isnan(atan2Fast(std::nan(""), 1.0)));
  EXPECT_TRUE(std::isnan(atan2Fast(1.0, std::nan(""))));
}

// The lane forms must give the scalar forms' results bit for bit, in full vectors, in vectors
// holding a special value and in the shorter remainder.
TEST(TrigTest, LaneFormsMatchTheScalarFormsExactly) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> wide(-720, 720);
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::vector<double> a(1003), b(1003);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = i % 3 ? wide(random) : std::round(wide(random)) / 2;
    b[i] = wide(random);
  }
  a[5] = inf;
  a[9] = std::nan("");
  a[13] = 2e15;
  b[17] = 0;
  a[17] = -0.0;
  b[21] = -inf;
  b[25] = std::nan("");
  // In radians the same values cover the motion laws' angles, and 2e15 passes the reduction's
  // limit. Both widths: the laws' four lanes and the synthesis passes' eight.
  const auto check = [&]<class V>() {
    std::vector<double> sines(a.size()), cosines(a.size()), angles(a.size());
    std::vector<double> radianSines(a.size()), radianCosines(a.size());
    simd::MaskOf<V> rareTurns{}, rareAngles{};
    simd::forEachLanes<simd::laneCount<V>>(a.size(), [&](std::size_t i,
                                                         std::size_t lanes) LOBEWRIGHT_LANES_BODY {
      const simd::SinCosLanes<V> turn = simd::sinCosDegrees(simd::loadAt<V>(&a[i], lanes));
      simd::storeAt(&sines[i], turn.sin, lanes);
      simd::storeAt(&cosines[i], turn.cos, lanes);
      const simd::SinCosLanes<V> radians = simd::sinCosRadians(simd::loadAt<V>(&a[i], lanes) / 16);
      simd::storeAt(&radianSines[i], radians.sin, lanes);
      simd::storeAt(&radianCosines[i], radians.cos, lanes);
      const V y = simd::loadAt<V>(&a[i], lanes), x = simd::loadAt<V>(&b[i], lanes);
      const V angle = simd::atan2Fast(y, x);
      simd::storeAt(&angles[i], angle, lanes);
      // The counting forms: the same lanes where they count nothing.
      const std::int64_t before = simd::setLanes(rareTurns) + simd::setLanes(rareAngles);
      const simd::SinCosLanes<V> counted =
          simd::sinCosDegrees(simd::loadAt<V>(&a[i], lanes), rareTurns);
      const V countedAngle = simd::atan2Fast(y, x, rareAngles);
      if (simd::setLanes(rareTurns) + simd::setLanes(rareAngles) == before) {
        for (std::size_t lane = 0; lane < lanes; ++lane) {
          EXPECT_EQ(std::bit_cast<std::uint64_t>(counted.sin[lane]),
                    std::bit_cast<std::uint64_t>(turn.sin[lane]));
          EXPECT_EQ(std::bit_cast<std::uint64_t>(countedAngle[lane]),
                    std::bit_cast<std::uint64_t>(angle[lane]));
        }
      }
    });
    // Rare: inf, NaN and 2e15 degrees; NaN as y or x, and two zeros, for atan2.
    EXPECT_EQ(simd::setLanes(rareTurns), 3);
    EXPECT_EQ(simd::setLanes(rareAngles), 3);
    for (std::size_t i = 0; i < a.size(); ++i) {
      const SinCos expected = sinCosDegrees(a[i]);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(sines[i]), std::bit_cast<std::uint64_t>(expected.sin))
          << a[i];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(cosines[i]),
                std::bit_cast<std::uint64_t>(expected.cos))
          << a[i];
      const SinCos inRadians = sinCosRadians(a[i] / 16);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(radianSines[i]),
                std::bit_cast<std::uint64_t>(inRadians.sin))
          << a[i] / 16;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(radianCosines[i]),
                std::bit_cast<std::uint64_t>(inRadians.cos))
          << a[i] / 16;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(angles[i]),
                std::bit_cast<std::uint64_t>(atan2Fast(a[i], b[i])))
          << a[i] << ", " << b[i];
    }
  };
  check.operator()<simd::Vd>();
  check.operator()<simd::Wd>();
}

}  // namespace
}  // namespace lobewright
