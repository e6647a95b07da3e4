/*
 * Computes the numbers the chart axes are drawn with: round steps and their ticks, value ranges,
 * label widths, and the zoom and pan windows that the results charts share. axisTicks chains
 * chartStep, tickValues and stepDecimals, and niceRange reuses chartStep so that its ends fall on
 * whole steps. wheelZoom hands its window to panWindow, which keeps it inside the bounds;
 * wheelZoomCharts and panCharts apply both to the angle axis in degrees and to the viewport as a
 * fraction. boundaryMarkers expects `xs` in ascending order, since it searches them with
 * lower_bound.
 */
#include "workspace/chart_scales.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lobewright {

namespace {

// The smallest and largest finite values; +inf and -inf when there are none.
std::pair<double, double> finiteBounds(std::span<const double> values) {
  // Starting at +inf and -inf lets the first finite value replace both ends; with no finite value
  // the ends stay crossed, and callers detect this by testing `low` with isfinite.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  return {low, high};
}

// Rounds to 14 significant digits so that a product such as 3 * 0.1 = 0.30000000000000004 comes
// out as 0.3: log10 ≈ -0.52 floors to -1, magnitude is 1e14, and the rounding gives 0.3. Zero and
// non-finite values return unchanged, because log10 would be -inf for them.
double significant14(double value) {
  if (value == 0 || !std::isfinite(value)) return value;
  const double magnitude = std::pow(10, 13 - std::floor(std::log10(std::fabs(value))));
  return std::round(value * magnitude) / magnitude;
}

}  // namespace

// Example: range 7 with 4 parts gives raw 1.75, power 1 and mantissa 1.75, so the first factor not
// below it is 2 and the step is 2. A raw step of 7 passes 5, so it gives 10.
double chartStep(double range, int parts) {
  if (!std::isfinite(range) || !(range > 0) || parts <= 0) return 1;
  const double raw = range / parts;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  const double mantissa = raw / power;
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor >= mantissa) return factor * power;
  }
  return 10 * power;
}

std::vector<double> tickValues(double low, double high, double step) {
  std::vector<double> ticks;
  if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high) || high < low) return ticks;
  // The margin scales with the step, so an end lying a rounding error beyond a multiple still
  // counts as a tick.
  const double margin = std::fabs(step) * 1e-10;
  // k starts at the first multiple not below low. The cap of 100 stops the loop when the step is
  // tiny against the range.
  for (double k = std::ceil((low - margin) / step); ticks.size() < 100; ++k) {
    const double value = k * step;
    if (value > high + margin) break;
    // Adding 0.0 turns -0.0 into +0.0, so a tick at zero is never written as "-0".
    ticks.push_back(significant14(value) + 0.0);
  }
  return ticks;
}

AxisTicks axisTicks(double low, double high, int parts) {
  AxisTicks ticks;
  ticks.step = chartStep(high - low, parts);
  ticks.values = tickValues(low, high, ticks.step);
  // Each finer step is at most half the last, so a positive range holds three within a few
  // rounds; the bound only guards ranges too narrow for doubles.
  for (int round = 0; ticks.values.size() < 3 && high > low && round < 60; ++round) {
    const double power = std::pow(10, std::floor(std::log10(ticks.step)));
    const double mantissa = ticks.step / power;
    // A mantissa above 4.5 marks a step of 5, and 5 × 0.4 = 2. Example: low 1 and high 9.04 give
    // raw 2.01 and step 5, which has the single tick 5; step 2 then gives 2, 4, 6, 8.
    ticks.step *= mantissa > 4.5 ? 0.4 : 0.5;  // 5 → 2, 2 → 1, 1 → 0.5
    ticks.values = tickValues(low, high, ticks.step);
  }
  // The decimals are taken from the final, possibly finer, step.
  ticks.decimals = stepDecimals(ticks.step);
  return ticks;
}

int stepDecimals(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 0;
  for (int decimals = 0; decimals < 15; ++decimals) {
    const double scaled = step * std::pow(10, decimals);
    // The tolerance is relative to the scaled value so that representation error does not demand
    // extra decimals. Example 0.25: 0.25 and 2.5 fail and 25 passes, which gives 2.
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled) return decimals;
  }
  return 15;
}

// Aims at about six ticks over the visible width (at least 0.1°) and takes the first listed
// candidate that reaches it; the settings' step then caps the result. Width 360 asks for 60, so a
// setting of 30 gives 30; width 20 asks for 3.33, so the result is 5.
double angleTickStep(double width, double settingStep) {
  const double wanted = std::max(0.1, width / 6);
  double step = 90;
  for (const double candidate :
       {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0, 60.0, 90.0}) {
    if (candidate >= wanted) {
      step = candidate;
      break;
    }
  }
  return std::min(std::max(0.1, settingStep), step);
}

std::pair<double, double> niceRange(std::span<const double> values) {
  auto [low, high] = finiteBounds(values);
  if (!std::isfinite(low)) return {-1, 1};
  // Zero is always inside the range, so the axis runs through the baseline.
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  // Because the range holds 0, equal ends can only both be 0, and they widen to -1 and 1.
  if (low == high)
    return {low - std::max(1.0, 0.1 * std::fabs(low)), high + std::max(1.0, 0.1 * std::fabs(high))};
  const double step = chartStep(high - low);
  // Example: values {0.3, 7} give low 0 and high 7; the step is chartStep(7) = 2, so the range is
  // {0, 8}.
  return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

std::pair<double, double> widenedRange(std::span<const double> values, double margin) {
  const auto [low, high] = finiteBounds(values);
  if (!std::isfinite(low) || (low == 0 && high == 0)) return {-1, 1};
  // Example: low -2, high 10 and margin 0.05 give -2.1 to 10.5.
  return {low - std::fabs(low) * margin, high + std::fabs(high) * margin};
}

int axisWidth(double low, double high, double scale, int decimals) {
  decimals = std::clamp(decimals, 0, 10);
  double magnitude = std::max(std::fabs(low), std::fabs(high)) * std::fabs(scale);
  if (!std::isfinite(magnitude)) magnitude = 0;
  // Digits before the point; a huge magnitude is clamped below anyway.
  const int digits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  // The leading 1 leaves room for a sign, and the point takes one character when there are
  // decimals. Example: -12.5 to 3 with scale 1 and 2 decimals gives 6 characters, so 32 + 42 = 74
  // px.
  const int characters = 1 + digits + (decimals > 0 ? decimals + 1 : 0);
  return std::clamp(static_cast<int>(std::ceil(32 + 7.0 * characters)), 58, 132);
}

int angleTickDecimals(double step) {
  return step < 1 ? 1 : 0;
}

AxisWindow wheelZoom(AxisWindow window, double pointer, bool narrow, AxisWindow bounds,
                     double minimumWidth) {
  const double span = bounds.width();
  const double width = window.width();
  if (!(span > 0) || !(width > 0)) return bounds;
  // The lower limit is min(minimumWidth, span), so a span narrower than the minimum width still
  // yields a valid clamp.
  const double wanted =
      std::clamp(narrow ? width * 0.82 : width / 0.82, std::min(minimumWidth, span), span);
  // Snapping back to the exact bounds lets zoomed() report full view again.
  if (std::fabs(wanted - span) <= 1e-6) return bounds;
  const double place =
      std::isfinite(pointer) ? std::clamp((pointer - window.low) / width, 0.0, 1.0) : 0.5;
  // The pointer keeps its fraction of the window. Example: window 0 to 360 with the pointer at 90,
  // narrowing: the width becomes 295.2 and the place is 0.25, so the window is 16.2 to 311.4.
  const double low = pointer - place * wanted;
  return panWindow({low, low + wanted}, 0, bounds);
}

AxisWindow panWindow(AxisWindow window, double shift, AxisWindow bounds) {
  const double width = std::min(window.width(), bounds.width());
  double low = window.low + (std::isfinite(shift) ? shift : 0);
  // Example: window 300 to 360 shifted by 20 moves low to 320, which the clamp returns to 300, so
  // the window is 300 to 360.
  low = std::clamp(low, bounds.low, bounds.high - width);
  return {low, low + width};
}

ChartZoom wheelZoomCharts(ChartZoom zoom, double x, double y, bool narrow) {
  zoom.x = wheelZoom(zoom.x, x, narrow, kAngleBounds, kMinimumAngleWidth);
  zoom.y = wheelZoom(zoom.y, y, narrow, kViewportBounds, kMinimumViewportWidth);
  return zoom;
}

ChartZoom panCharts(ChartZoom zoom, double dx, double dy) {
  if (!zoom.zoomed()) return zoom;
  zoom.x = panWindow(zoom.x, dx, kAngleBounds);
  zoom.y = panWindow(zoom.y, dy, kViewportBounds);
  return zoom;
}

std::pair<double, double> viewportRange(double low, double high, AxisWindow viewport) {
  const double span = high - low;
  // Example: data -2 to 8 with viewport 0.25 to 0.75 shows 0.5 to 5.5.
  return {low + viewport.low * span, low + viewport.high * span};
}

std::vector<std::pair<double, double>> boundaryMarkers(std::span<const double> xs,
                                                       std::span<const double> values,
                                                       std::span<const double> boundaries) {
  std::vector<std::pair<double, double>> markers;
  if (xs.empty() || xs.size() != values.size()) return markers;
  // Boundaries are sorted and deduplicated, so two segments that share an angle give a single
  // marker.
  std::vector<double> angles(boundaries.begin(), boundaries.end());
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  for (const double angle : angles) {
    if (angle < xs.front() - 1e-6 || angle > xs.back() + 1e-6) continue;
    // This finds the first sample not more than 1e-6 below the angle; that sample is used when it
    // lies within the tolerance.
    const auto after = std::lower_bound(xs.begin(), xs.end(), angle - 1e-6);
    const auto i = static_cast<std::size_t>(after - xs.begin());
    if (i < xs.size() && std::fabs(xs[i] - angle) <= 1e-6) {
      markers.emplace_back(angle, values[i]);
      continue;
    }
    if (i == 0 || i >= xs.size()) continue;
    // Example: xs {0, 10, 20} with values {0, 5, 8} and boundary 15: i is 2 and t is 0.5, so the
    // marker is 6.5.
    const double t = (angle - xs[i - 1]) / (xs[i] - xs[i - 1]);
    markers.emplace_back(angle, values[i - 1] + t * (values[i] - values[i - 1]));
  }
  return markers;
}

}  // namespace lobewright
