// Decimal views of doubles: the shortest digits that read back as the same double, and
// rounding to a number of decimal places on those digits (ties away from zero), so that a
// value the user sees as 1.005 rounds to 1.01 as a person would expect.
#pragma once

#include <string>

namespace lobewright {

// value = 0.d1d2…dk × 10^pointPosition, with d1 ≠ 0 unless the value is zero ("0", 1).
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int pointPosition = 0;
};

// Shortest round-trip digits of a finite double.
DecimalDigits shortestDigits(double value);

// Number::toString of ECMAScript for finite values: "0.1", "1e-7", "2", "1e+21", -0 as "0".
std::string ecmaNumberText(double value);

// Fixed-point text with at most maxDecimals and at least minDecimals fraction digits, rounded
// half away from zero on the shortest digits, without grouping, with the given decimal point.
// A result that rounds to zero carries no minus sign. Non-finite values give "".
std::string fixedDecimalText(double value, int maxDecimals, int minDecimals, char decimalPoint);

// The double nearest to value rounded to the given decimal places (0 to 15), ties away from zero
// on the shortest digits; -0 becomes 0, non-finite values pass through.
double roundToDecimals(double value, int decimals);

// Stored values of a solved cycle are rounded to 8 decimal places.
inline double round8(double value) { return roundToDecimals(value, 8); }

}  // namespace lobewright
