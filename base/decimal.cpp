#include "base/decimal.h"

#include "base/simd.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace lobewright {

namespace {

// The longest ECMAScript number text: a sign, 17 digits, a point and an exponent, or 21 digits.
constexpr std::size_t kEcmaTextSize = 48;

// Writes ecmaNumberText(value) to `out` (kEcmaTextSize bytes) and returns its length.
std::size_t writeEcmaNumber(double value, char* out) {
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
  // From 1e-6 up the text is the shortest digits in plain positional form, which is what the
  // library's shortest fixed-point form writes, at a third less time. From 2^53 up the library
  // writes a whole number's exact digits, where the text pads the shortest ones with zeros.
  if (const double magnitude = std::fabs(value); magnitude >= 1e-6 && magnitude < 0x1p53) {
    const auto [end, ec] = std::to_chars(out, out + kEcmaTextSize, value, std::chars_format::fixed);
    if (ec != std::errc{}) throw std::logic_error("ecmaNumberText: value cannot be written");
    return static_cast<std::size_t>(end - out);
  }
  // Shortest digits from the scientific form "d.ddde±x", rearranged without allocating: files
  // and canonical texts write many numbers.
  char scientific[40];
  const auto [end, ec] = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific);
  if (ec != std::errc{}) throw std::logic_error("ecmaNumberText: value cannot be written");
  const char* p = scientific;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[24];
  int k = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  const int n = exponent + 1;  // value = 0.d1…dk × 10^n

  int m = 0;
  if (negative) out[m++] = '-';
  const auto put = [&](char c) { out[m++] = c; };
  if (k <= n && n <= 21) {
    for (int i = 0; i < k; ++i) put(digits[i]);
    for (int i = k; i < n; ++i) put('0');
  } else if (0 < n && n <= 21) {
    for (int i = 0; i < n; ++i) put(digits[i]);
    put('.');
    for (int i = n; i < k; ++i) put(digits[i]);
  } else if (-6 < n && n <= 0) {
    put('0');
    put('.');
    for (int i = 0; i < -n; ++i) put('0');
    for (int i = 0; i < k; ++i) put(digits[i]);
  } else {
    put(digits[0]);
    if (k > 1) {
      put('.');
      for (int i = 1; i < k; ++i) put(digits[i]);
    }
    put('e');
    put(n - 1 >= 0 ? '+' : '-');
    const auto [exponentEnd, exponentError] =
        std::to_chars(out + m, out + kEcmaTextSize, std::abs(n - 1));
    (void)exponentError;
    m = static_cast<int>(exponentEnd - out);
  }
  return static_cast<std::size_t>(m);
}

}  // namespace

std::string ecmaNumberText(double value) {
  char out[kEcmaTextSize];
  return std::string(out, writeEcmaNumber(value, out));
}

void appendEcmaNumber(std::string& text, double value) {
  char out[kEcmaTextSize];
  text.append(out, writeEcmaNumber(value, out));
}

namespace {

// Longest fixed-point text of a double's shortest digits (5e-324 has 323 zeros after the point),
// plus room for the requested decimals and a carry digit.
constexpr std::size_t kFixedBufferSize = 512;

// Writes |value| rounded to `decimals` fraction digits, half away from zero on the shortest
// digits, as "<integer>.<exactly decimals digits>" (no point when decimals is 0). No allocation:
// the solver rounds near-ties through here. Returns the text's length.
std::size_t roundedMagnitudeText(double value, int decimals, char* out) {
  char digits[kFixedBufferSize];
  const auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed);
  if (ec != std::errc{}) throw std::logic_error("a finite double has a fixed-point text");
  const char* point = std::find(digits, end, '.');
  const char* fraction = point == end ? end : point + 1;
  const std::size_t fractionDigits = static_cast<std::size_t>(end - fraction);
  const std::size_t keep = static_cast<std::size_t>(decimals);

  // A leading '0' takes the carry of 9.99… rounding up to 10.00…
  std::size_t n = 0;
  out[n++] = '0';
  for (const char* p = digits; p != point; ++p) out[n++] = *p;
  if (keep > 0) {
    out[n++] = '.';
    for (std::size_t i = 0; i < keep; ++i) out[n++] = i < fractionDigits ? fraction[i] : '0';
  }
  if (fractionDigits > keep && fraction[keep] >= '5') {
    for (std::size_t i = n; i-- > 0;) {
      if (out[i] == '.') continue;
      if (out[i] != '9') {
        ++out[i];
        break;
      }
      out[i] = '0';
    }
  }
  if (out[0] == '0' && n > 1 && out[1] != '.') {
    std::copy(out + 1, out + n, out);
    --n;
  }
  return n;
}

}  // namespace

std::string fixedDecimalText(double value, int maxDecimals, int minDecimals, char decimalPoint) {
  if (!std::isfinite(value)) return "";
  maxDecimals = std::clamp(maxDecimals, 0, 100);
  minDecimals = std::clamp(minDecimals, 0, maxDecimals);
  char text[kFixedBufferSize + 128];
  std::size_t n = roundedMagnitudeText(value, maxDecimals, text);
  const char* point = std::find(text, text + n, '.');
  // Trailing zeros of the fraction go, down to the minimum number of decimals.
  while (point != text + n && static_cast<int>(text + n - point - 1) > minDecimals &&
         text[n - 1] == '0') {
    --n;
  }
  if (point == text + n - 1) --n;  // no fraction left: no point either
  const bool zero = std::all_of(text, text + n, [](char c) { return c == '0' || c == '.'; });
  std::string result = std::signbit(value) && !zero ? "-" : "";
  result.append(text, n);
  std::replace(result.begin(), result.end(), '.', decimalPoint);
  return result;
}

double detail::roundThroughDigits(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  char text[kFixedBufferSize + 128];
  const std::size_t n = roundedMagnitudeText(value, decimals, text);
  double magnitude = 0;
  std::from_chars(text, text + n, magnitude);
  return (std::signbit(value) ? -magnitude : magnitude) + 0.0;
}

// Below 2^40 / 1e8 an ulp of the value is under 2e-12, so its rounding interval (the decimals that
// read back as it) holds at most one decimal T of 9 places. The shortest digits are that T when it
// lies there, and otherwise lie on the value's side of every such decimal. With n the integer part
// of value·1e8, the tie n + 0.5 decides: digits equal to it round away from zero, and otherwise the
// exact product says on which side they lie. n or n + 1 over 1e8, correctly rounded, is then the
// double nearest to the rounded decimal, as reading its text gives.
double detail::roundNearTie(double value) {
  const double magnitude = std::fabs(value);
  // magnitude·1e8 exactly, as sum + error: 1e8 has 19 significant bits, so the products of the
  // magnitude's upper 26 bits and lower 27 bits by it are exact (Veltkamp's split).
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double spread = magnitude * kSplitter;
  const double upper = spread - (spread - magnitude);
  const double upperProduct = upper * 1e8, lowerProduct = (magnitude - upper) * 1e8;
  const double sum = upperProduct + lowerProduct;
  const double error = lowerProduct - (sum - upperProduct);  // the upper product dominates
  double n = std::floor(sum);
  if (n == sum && error < 0) n -= 1;
  const double tie = n + 0.5;
  const bool up = magnitude == tie / 1e8 || sum > tie || (sum == tie && error > 0);
  return std::copysign((up ? n + 1 : n) / 1e8, value) + 0.0;
}

namespace {

// round8's common case on a vector of values: the rounded values, and the lanes where the common
// case holds.
template <class Lanes>
struct RoundedLanes {
  Lanes values;
  simd::MaskOf<Lanes> common;
};

template <class Lanes>
[[gnu::always_inline]] inline RoundedLanes<Lanes> roundedLanes(Lanes values) {
  constexpr double kScale = 1e8;
  constexpr double kRounder = 6755399441055744.0;
  const Lanes scaled = values * kScale;
  const Lanes nearest = (scaled + kRounder) - kRounder;
  const Lanes distanceToHalf = 0.5 - simd::abs(scaled - nearest);
  // One comparison: from |scaled| >= 2e15 on the margin exceeds 3.6, more than any distance to a
  // half, so round8's bound on |scaled| holds by itself (and NaN fails both).
  return {nearest / kScale + 0.0, simd::less(1e-6 + simd::abs(scaled) * 1.8e-15, distanceToHalf)};
}

template <class Lanes>
[[gnu::always_inline]] inline bool round8InPlaceLanes(std::span<double> values) {
  // Four vectors at a time, checked together; a value that is a near-tie, huge or not finite goes
  // through round8 alone.
  constexpr std::size_t kLanes = simd::laneCount<Lanes>, kVectors = 4, kGroup = kVectors * kLanes;
  bool finite = true;
  const auto alone = [&finite](double& value) {
    value = round8(value);
    finite &= std::isfinite(value);
  };
  std::size_t i = 0;
  for (; i + kGroup <= values.size(); i += kGroup) {
    RoundedLanes<Lanes> rounded[kVectors];
    for (std::size_t k = 0; k < kVectors; ++k) {
      rounded[k] = roundedLanes(simd::load<Lanes>(&values[i + k * kLanes]));
    }
    if (simd::setLanes(rounded[0].common + rounded[1].common + rounded[2].common +
                       rounded[3].common) == static_cast<std::int64_t>(kGroup)) {
      for (std::size_t k = 0; k < kVectors; ++k) {
        simd::store(&values[i + k * kLanes], rounded[k].values);
      }
      continue;
    }
    for (std::size_t k = 0; k < kVectors; ++k) {
      double* at = &values[i + k * kLanes];
      simd::store(at, simd::select(rounded[k].common, rounded[k].values, simd::load<Lanes>(at)));
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        if (!rounded[k].common[lane]) alone(at[lane]);
      }
    }
  }
  // The rest a vector at a time, the last one padded with its last value.
  for (; i < values.size(); i += kLanes) {
    const std::size_t lanes = std::min(kLanes, values.size() - i);
    const RoundedLanes<Lanes> rounded = roundedLanes(simd::loadAt<Lanes>(&values[i], lanes));
    if (simd::all(rounded.common)) {
      simd::storeAt(&values[i], rounded.values, lanes);
      continue;
    }
    for (std::size_t k = i; k < i + lanes; ++k) alone(values[k]);
  }
  return finite;
}

}  // namespace

LOBEWRIGHT_PASS_PER_PROCESSOR(bool, round8InPlace, (std::span<double> values), (values),
                              round8InPlaceLanes)

}  // namespace lobewright
