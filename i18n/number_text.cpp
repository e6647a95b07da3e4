#include "i18n/number_text.h"

#include "base/decimal.h"

#include <charconv>
#include <cmath>

namespace lobewright {

namespace {

// Length in bytes of a white-space character starting at text[i], or 0. Besides ASCII white
// space this knows the Unicode spaces that pasted numbers carry (no-break and thin spaces).
std::size_t whiteSpaceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
  };
  const unsigned c = byte(i);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c == 0xC2 && (byte(i + 1) == 0xA0 || byte(i + 1) == 0x85)) return 2;  // U+00A0, U+0085
  if (c == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) return 3;    // U+1680
  if (c == 0xE2 && byte(i + 1) == 0x80) {
    const unsigned d = byte(i + 2);
    if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;  // U+2000..
  }
  if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;  // U+3000
  if (c == 0xEF && byte(i + 1) == 0xBB && byte(i + 2) == 0xBF) return 3;  // U+FEFF
  return 0;
}

// A plain decimal literal: optional sign, digits with at most one point (at least one digit),
// optional exponent. The whole text must be the literal.
bool isDecimalLiteral(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<double> readLocaleNumber(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t space = whiteSpaceLength(text, i);
    if (space > 0) {
      i += space;
    } else {
      compact += text[i++];
    }
  }
  if (compact.empty()) return std::nullopt;
  if (compact.find(',') != std::string::npos) {
    std::string normalised;
    bool decimalSeen = false;
    for (const char c : compact) {
      if (c == '.') continue;
      if (c == ',' && !decimalSeen) {
        normalised += '.';
        decimalSeen = true;
      } else {
        normalised += c;
      }
    }
    compact = std::move(normalised);
  }
  if (!isDecimalLiteral(compact)) return std::nullopt;
  const char* first = compact.data() + (compact.front() == '+' ? 1 : 0);
  double value = 0;
  const auto [end, ec] = std::from_chars(first, compact.data() + compact.size(), value);
  if (ec != std::errc{} || end != compact.data() + compact.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string formatLocaleNumber(double value, Language language, int maxDecimals, int minDecimals) {
  return fixedDecimalText(value, maxDecimals, minDecimals, language == Language::pt ? ',' : '.');
}

}  // namespace lobewright
