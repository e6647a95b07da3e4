// Decimal views of doubles: the shortest text that reads back as the same double, and rounding
// to a number of decimal places on its digits (ties away from zero), so that a
// value the user sees as 1.005 rounds to 1.01 as a person would expect.
#pragma once

#include <cmath>
#include <span>
#include <string>

namespace lobewright {

// Number::toString of ECMAScript for finite values: "0.1", "1e-7", "2", "1e+21", -0 as "0".
std::string ecmaNumberText(double value);
// The same text appended to `text`, without a string of its own.
void appendEcmaNumber(std::string& text, double value);

// Fixed-point text with at most maxDecimals and at least minDecimals fraction digits, rounded
// half away from zero on the shortest digits, without grouping, with the given decimal point.
// A result that rounds to zero carries no minus sign. Non-finite values give "".
std::string fixedDecimalText(double value, int maxDecimals, int minDecimals, char decimalPoint);

// Positions the workspace derives by adding or subtracting typed values are kept to 9 decimals,
// so that 0.1 + 0.2 is stored as 0.3.
inline double round9(double value) {
  return std::round(value * 1e9) / 1e9;
}

namespace detail {
// The double nearest to the value rounded on its shortest digits: exact for ties and huge
// values, but slow.
double roundThroughDigits(double value, int decimals);
// roundThroughDigits(value, 8) for |value| below 2^40 / 1e8 (about 10995), by exact arithmetic.
double roundNearTie(double value);
}  // namespace detail

// Stored values of a solved cycle are rounded to 8 decimal places, ties away from zero on the
// shortest digits; -0 becomes 0 and non-finite values pass through. This runs for every sample,
// so the common case stays inline: when value·1e8 is clearly away from a half, rounding the
// product gives the same integer as rounding the exact decimal digits. The product's error is
// below |scaled|·2^-53 and the shortest digits lie within half an ulp of the value, so a margin
// of 8 ulps (plus an absolute 1e-6) leaves only true near-ties to the digits. "+ 0.0" turns -0
// into 0.
inline double round8(double value) {
  constexpr double kScale = 1e8;
  // Adding and subtracting 1.5·2^52 rounds any |x| < 2^51 to an integer, without conversions.
  constexpr double kRounder = 6755399441055744.0;
  const double scaled = value * kScale;
  if (std::fabs(scaled) < 2e15) {
    const double rounded = (scaled + kRounder) - kRounder;
    const double distanceToHalf = 0.5 - std::fabs(scaled - rounded);
    if (distanceToHalf > 1e-6 + std::fabs(scaled) * 1.8e-15) return rounded / kScale + 0.0;
    if (std::fabs(scaled) < 0x1p40) return detail::roundNearTie(value);
  }
  return detail::roundThroughDigits(value, 8);
}

// round8 of every value, in place, several values at a time; the same results as round8 one
// by one. Returns whether every value is finite.
bool round8InPlace(std::span<double> values);

}  // namespace lobewright
