#include "export/dxf.h"

#include "model/units.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace lobewright {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Everything before the first vertex; {units} is the only variable part.
constexpr std::string_view kHeadBeforeUnits =
    "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n9\r\n$INSUNITS\r\n70\r\n";
constexpr std::string_view kHeadAfterUnits =
    "\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLWPOLYLINE\r\n100\r\nAcDbEntity\r\n"
    "8\r\n0\r\n100\r\nAcDbPolyline\r\n90\r\n";
constexpr std::string_view kClosed = "\r\n70\r\n1";
constexpr std::string_view kTail = "\r\n0\r\nENDSEC\r\n0\r\nEOF";

constexpr double kScale = 1e8;  // 8 decimals
// Below this, |value|·1e8 is a double whose integer and fraction parts are exact.
constexpr double kFastLimit = 4503599627370496.0;  // 2^52

// Appends the magnitude `units` / 1e8 with exactly 8 decimals.
void appendScaledInteger(std::string& text, std::uint64_t units) {
  char digits[24];
  const auto whole = std::to_chars(digits, digits + sizeof digits, units / 100000000u).ptr;
  text.append(digits, whole);
  text += '.';
  std::uint64_t fraction = units % 100000000u;
  char decimals[8];
  for (int i = 7; i >= 0; --i) {
    decimals[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  text.append(decimals, 8);
}

// The exact route, for magnitudes near a rounding tie or too large for the fast one. to_chars
// rounds the exact binary value correctly but breaks exact ties to even, where toFixed breaks
// them away from zero. An exact tie at 8 decimals is an odd multiple m of 2^-9: its 9-decimal
// text (m·1953125 units of 1e-9) is exact and ends in 25 or 75, so dropping the final 5 and
// adding one to the 2 or 7 before it rounds away from zero without a carry.
void appendExactly(std::string& text, double magnitude) {
  char buffer[400];  // the largest double has 309 digits
  const double ninths = std::ldexp(magnitude, 9);
  const bool tie = ninths == std::floor(ninths) && std::fmod(ninths, 2.0) == 1.0;
  auto* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                            tie ? 9 : 8)
                  .ptr;
  if (tie) {
    --end;
    ++end[-1];
  }
  text.append(buffer, end);
}

void appendNumber(std::string& text, double value) {
  if (!std::isfinite(value)) throw std::domain_error("DXF coordinates must be finite");
  // The sign comes from the value, not from its rounding: -1e-9 is "-0.00000000", -0 is not
  // below zero.
  if (value < 0) text += '-';
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kScale;
  if (scaled < kFastLimit) {
    // The product is within |scaled|·2^-53 of the exact value. When its fraction is farther than
    // that from one half, the exact value rounds to the same integer (ties are left to the exact
    // route).
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) > scaled * 0x1p-51 + 0x1p-40) {
      appendScaledInteger(text, static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u));
      return;
    }
  }
  appendExactly(text, magnitude);
}

}  // namespace

std::string dxfNumber(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

std::string camDxf(std::span<const PlanePoint> contour, MeasurementUnit unit) {
  const double scale = lengthDisplayScale(unit);
  std::string text;
  text.reserve(kHeadBeforeUnits.size() + kHeadAfterUnits.size() + kClosed.size() + kTail.size() +
               32 + contour.size() * 48);
  text += kHeadBeforeUnits;
  text += unit == MeasurementUnit::in ? "1" : "4";
  text += kHeadAfterUnits;
  // The closed flag draws the closing edge: a last point that would be written as the first
  // (a continuous cycle samples both 0° and 360°) would only add an edge of no length.
  const auto written = [scale](const PlanePoint& point) {
    return dxfNumber(point.x * scale) + ',' + dxfNumber(point.y * scale);
  };
  std::span<const PlanePoint> vertices = contour;
  if (vertices.size() > 1 && written(vertices.front()) == written(vertices.back())) {
    vertices = vertices.first(vertices.size() - 1);
  }
  text += std::to_string(vertices.size());
  text += kClosed;
  for (const PlanePoint& point : vertices) {
    text += kLineEnd;
    text += "10";
    text += kLineEnd;
    appendNumber(text, point.x * scale);
    text += kLineEnd;
    text += "20";
    text += kLineEnd;
    appendNumber(text, point.y * scale);
  }
  text += kTail;
  return text;
}

std::string dxfFileName(std::string_view exportBaseName) {
  return std::string(exportBaseName) + ".dxf";
}

}  // namespace lobewright
