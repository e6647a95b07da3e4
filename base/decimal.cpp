#include "base/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace lobewright {

DecimalDigits shortestDigits(double value) {
  DecimalDigits result;
  result.negative = std::signbit(value);
  if (value == 0) {
    result.digits.push_back('0');
    result.pointPosition = 1;
    return result;
  }
  // Scientific form "d.ddde±x" carries the shortest digits and the exponent in one call.
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                 std::chars_format::scientific);
  if (ec != std::errc{}) throw std::logic_error("shortestDigits: value cannot be written");
  const char* p = buffer.data();
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') result.digits.push_back(*p);
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  result.pointPosition = exponent + 1;
  return result;
}

std::string ecmaNumberText(double value) {
  if (value == 0) return "0";
  const DecimalDigits d = shortestDigits(value);
  const int k = static_cast<int>(d.digits.size());
  const int n = d.pointPosition;
  std::string text = d.negative ? "-" : "";
  if (k <= n && n <= 21) {
    text += d.digits;
    text.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    text += d.digits.substr(0, static_cast<std::size_t>(n));
    text += '.';
    text += d.digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-n), '0');
    text += d.digits;
  } else {
    text += d.digits[0];
    if (k > 1) {
      text += '.';
      text += d.digits.substr(1);
    }
    text += 'e';
    text += n - 1 >= 0 ? '+' : '-';
    text += std::to_string(std::abs(n - 1));
  }
  return text;
}

namespace {

// Rounds the digits of d to `decimals` fraction digits, half away from zero. Returns the integer
// part and the fraction digits (exactly `decimals` of them) as plain digit strings.
void roundDigits(const DecimalDigits& d, int decimals, std::string& integerPart,
                 std::string& fraction) {
  // All digits written out with the decimal point after position `pointPosition`.
  std::string all;
  int point = d.pointPosition;
  if (point <= 0) {
    all.assign(static_cast<std::size_t>(1 - point), '0');
    point = 1;
  }
  all += d.digits;
  if (static_cast<int>(all.size()) < point) all.append(static_cast<std::size_t>(point) - all.size(), '0');
  const std::size_t keep = static_cast<std::size_t>(point + decimals);
  bool roundUp = false;
  if (all.size() > keep) {
    roundUp = all[keep] >= '5';
    all.resize(keep);
  } else {
    all.append(keep - all.size(), '0');
  }
  if (roundUp) {
    std::size_t i = all.size();
    while (i > 0) {
      --i;
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        break;
      }
      if (i == 0) {
        all.insert(all.begin(), '1');
        ++point;
      }
    }
  }
  integerPart = all.substr(0, static_cast<std::size_t>(point));
  fraction = all.substr(static_cast<std::size_t>(point));
  const std::size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
}

}  // namespace

std::string fixedDecimalText(double value, int maxDecimals, int minDecimals, char decimalPoint) {
  if (!std::isfinite(value)) return "";
  if (maxDecimals < 0) maxDecimals = 0;
  if (minDecimals > maxDecimals) minDecimals = maxDecimals;
  std::string integerPart, fraction;
  const DecimalDigits d = shortestDigits(value);
  roundDigits(d, maxDecimals, integerPart, fraction);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
  const bool zero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = d.negative && !zero ? "-" : "";
  text += integerPart;
  if (!fraction.empty()) {
    text += decimalPoint;
    text += fraction;
  }
  return text;
}

double roundToDecimals(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  static constexpr std::array<double, 16> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double scale = kPowers.at(static_cast<std::size_t>(decimals));
  const double scaled = value * scale;
  // Fast path: when the scaled value is clearly away from a half, rounding the product gives the
  // same integer as rounding the exact decimal digits. Near halves (and for huge values) the
  // digits decide.
  if (std::fabs(scaled) < 1e15) {
    const double fractional = std::fabs(scaled - std::trunc(scaled));
    const double margin = 1e-6 + 8 * std::fabs(scaled) * 2.220446049250313e-16;
    if (std::fabs(fractional - 0.5) > margin) {
      const double rounded = std::round(scaled) / scale;
      return rounded == 0 ? 0.0 : rounded;
    }
  }
  const std::string text = fixedDecimalText(value, decimals, 0, '.');
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result == 0 ? 0.0 : result;
}

}  // namespace lobewright
