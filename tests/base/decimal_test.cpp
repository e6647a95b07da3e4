#include "base/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {
namespace {

TEST(EcmaNumberText, WritesNumbersAsAJavaScriptEngineDoes) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {2, "2"},
      {-2, "-2"},
      {0.1, "0.1"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {0.000001, "0.000001"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {123.456, "123.456"},
      {1.0 / 3, "0.3333333333333333"},
      {-1e-10, "-1e-10"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {19.35092066, "19.35092066"},
  };
  for (const auto& c : cases) EXPECT_EQ(ecmaNumberText(c.value), c.text) << c.text;
}

// Whatever the magnitude: the text reads back as the same double, and holds exactly the
// library's shortest scientific digits (leading and padding zeros aside).
TEST(EcmaNumberText, HoldsTheShortestDigitsThatReadBackExactly) {
  std::mt19937_64 random(7);
  const auto significant = [](std::string_view text) {
    std::string digits;
    for (const char c : text.substr(0, text.find('e'))) {
      if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
  };
  for (int i = 0; i < 200000; ++i) {
    const double magnitude =
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 220) - 170);
    const double value = i % 2 ? magnitude : -std::round(magnitude * 1e8) / 1e8;
    if (value == 0) continue;
    const std::string text = ecmaNumberText(value);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(back, value) << text;
    char scientific[40];
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                   std::chars_format::scientific)
                         .ptr;
    ASSERT_EQ(significant(text), significant(std::string_view(scientific, end))) << text;
    const bool positional = std::fabs(value) >= 1e-6 && std::fabs(value) < 1e21;
    ASSERT_EQ(text.find('e') == std::string::npos, positional) << text;
  }
}

TEST(FixedDecimalText, RoundsTheShortestDigitsHalfAwayFromZero) {
  const struct {
    double value;
    int maxDecimals, minDecimals;
    const char* text;
  } cases[] = {
      {1.005, 2, 0, "1.01"},    // the shortest digits are 1.005: a tie, rounded up
      {-1.005, 2, 0, "-1.01"},  // ties go away from zero on both sides
      {0.125, 2, 0, "0.13"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {6.28, 6, 0, "6.28"},
      {6.283185307179586, 6, 0, "6.283185"},
      {1234.5, 6, 0, "1234.5"},
      {1e21, 2, 0, "1000000000000000000000"},
      {9.999, 2, 0, "10"},
      {0.5, 0, 0, "1"},
      {1.2, 6, 3, "1.200"},
      {-0.0000001, 6, 0, "0"},  // rounds to zero: no minus sign
      {-0.0, 2, 0, "0"},
      {1e-7, 12, 0, "0.0000001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedDecimalText(c.value, c.maxDecimals, c.minDecimals, '.'), c.text) << c.text;
  }
  EXPECT_EQ(fixedDecimalText(6.28, 6, 0, ','), "6,28");
  EXPECT_EQ(fixedDecimalText(std::nan(""), 6, 0, '.'), "");
  EXPECT_EQ(fixedDecimalText(std::numeric_limits<double>::infinity(), 6, 0, '.'), "");
}

TEST(Round8, RoundsToEightDecimalsWithTiesAwayFromZero) {
  const struct {
    double value, rounded;
  } cases[] = {
      {19.350920659999999, 19.35092066},
      {0.123456785, 0.12345679},  // decimal tie, away from zero
      {-0.123456785, -0.12345679},
      {1.000000005, 1.00000001},
      {0.1234567849, 0.12345678},
      {357.575757575757, 357.57575758},
      {1e-9, 0},
      {123456789.123456789, 123456789.12345679},
      {1e20, 1e20},
  };
  for (const auto& c : cases) EXPECT_EQ(round8(c.value), c.rounded) << c.value;
  EXPECT_FALSE(std::signbit(round8(-1e-10)));  // no negative zero in stored values
  EXPECT_TRUE(std::isnan(round8(std::nan(""))));
}

// The near-ties that round8 decides without text, against the digits themselves: the doubles
// around every kind of decimal tie n + 0.5 at 9 places, from the smallest to the largest n the
// exact path takes, both signs.
TEST(Round8, NearTiesRoundAsTheirDigitsDo) {
  std::mt19937_64 random(5);
  std::vector<double> ns = {0, 1, 9, 99999999, 100000000, 123456789, 0x1p40 - 1};
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + i % 12;  // integers of every length below 2^40
    ns.push_back(std::floor(std::ldexp(std::generate_canonical<double, 53>(random), 3 * digits)));
  }
  for (const double n : ns) {
    if (n >= 0x1p40) continue;
    double value = (n + 0.5) / 1e8;
    for (int step = 0; step < 8; ++step) value = std::nextafter(value, 0.0);
    for (int step = 0; step <= 16; ++step, value = std::nextafter(value, HUGE_VAL)) {
      for (const double candidate : {value, -value}) {
        const double expected = detail::roundThroughDigits(candidate, 8);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(detail::roundNearTie(candidate)),
                  std::bit_cast<std::uint64_t>(expected))
            << std::setprecision(17) << candidate;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(round8(candidate)),
                  std::bit_cast<std::uint64_t>(expected))
            << std::setprecision(17) << candidate;
      }
    }
  }
}

TEST(Round8, InPlaceGivesRound8OfEveryValue) {
  // Random values of every scale, with near-ties, zeros, huge and non-finite values put among
  // them, and lengths that leave a partial group of lanes at the end.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(mantissa(random), exponent(random)));
  const double special[] = {
      0.123456785, -0.123456785, 1.000000005, -0.0,
      0.0,         1e20,         -3e15,       std::numeric_limits<double>::denorm_min(),
      2.5e-9,      -2.5e-9};
  for (std::size_t i = 0; i < std::size(special); ++i) values[i * 997 + 3] = special[i];
  for (const std::size_t length : {values.size(), std::size_t{7}, std::size_t{3}, std::size_t{0}}) {
    std::vector<double> rounded(values.begin(), values.begin() + static_cast<long>(length));
    EXPECT_TRUE(round8InPlace(rounded));
    for (std::size_t i = 0; i < length; ++i) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(rounded[i]),
                std::bit_cast<std::uint64_t>(round8(values[i])))
          << values[i];
    }
  }
  // A bad value in the short tail and in a full group of vectors.
  for (const std::size_t at : {std::size_t{5}, std::size_t{20}}) {
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
      std::vector<double> withBad(values.begin(), values.begin() + 37);
      withBad[at] = bad;
      EXPECT_FALSE(round8InPlace(withBad));
      for (std::size_t i = 0; i < withBad.size(); ++i) {
        if (i == at) continue;
        EXPECT_EQ(withBad[i], round8(values[i]));  // the others are still rounded
      }
      EXPECT_EQ(std::isnan(withBad[at]), std::isnan(bad));
    }
  }
}

}  // namespace
}  // namespace lobewright
