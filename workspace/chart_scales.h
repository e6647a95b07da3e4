// The numbers every chart axis is drawn with: round steps, their tick values, the angle axis's
// step and markers at the segment boundaries. Plain functions, so each rule is tested as a table.
#pragma once

#include <span>
#include <utility>
#include <vector>

namespace lobewright {

// The step that splits `range` into about `parts` parts: 1, 2, 5 or 10 times a power of ten, the
// first not below the raw step. A range that is not positive gives 1.
double chartStep(double range, int parts = 4);

// Multiples of the step within [low, high] (widened by a hair so the ends count), at most 100,
// each rounded to 14 significant digits.
std::vector<double> tickValues(double low, double high, double step);

// The ticks of a value axis over [low, high]: chartStep's step for `parts` parts, made finer
// (5 → 2 → 1 → 0.5 …) until at least three of its multiples lie within the range, so a chart
// never shows a lone "0"; and the decimals that write every one of those multiples apart.
struct AxisTicks {
  double step = 1;
  std::vector<double> values;
  int decimals = 0;
};
AxisTicks axisTicks(double low, double high, int parts = 4);

// The fewest decimals (at most 15) that write every multiple of `step` exactly: 0 for 10, 1 for
// 0.5, 2 for 0.25; 0 for a step that is not positive.
int stepDecimals(double step);

// The angle axis's step for a visible width and the settings' step.
double angleTickStep(double width, double settingStep);

// The range that holds every finite value and 0, ending on whole steps.
std::pair<double, double> niceRange(std::span<const double> values);

// The range of the finite values widened by `margin` of each end's magnitude; an end that is
// exactly 0 stays at 0, and no values (or only zeros) give -1 to 1.
std::pair<double, double> widenedRange(std::span<const double> values, double margin = 0.05);

// Pixels a y axis needs for its tick labels: the widest magnitude of the range times `scale`,
// written with `decimals` (0 to 10) decimals, at about 7 px a character, within 58 to 132.
int axisWidth(double low, double high, double scale, int decimals);

// The angle axis's tick label: "°" after the value, one decimal when the step is below 1.
int angleTickDecimals(double step);

// A visible window onto an axis.
struct AxisWindow {
  double low = 0, high = 1;
  double width() const { return high - low; }
  friend bool operator==(const AxisWindow&, const AxisWindow&) = default;
};

// One wheel step over `window` with the pointer at `pointer` (a value on the axis): narrowing
// scales the width by 0.82, widening by 1/0.82, within `minimumWidth` and the bounds' span. The
// value under the pointer keeps its relative place; a width within 1e-6 of the span restores the
// bounds.
AxisWindow wheelZoom(AxisWindow window, double pointer, bool narrow, AxisWindow bounds,
                     double minimumWidth);

// The window moved by `shift`, keeping its width and pushed back inside the bounds.
AxisWindow panWindow(AxisWindow window, double shift, AxisWindow bounds);

// The zoom that every chart of the results panel shares: the angle range in degrees and the
// vertical viewport as fractions of each chart's data range.
struct ChartZoom {
  AxisWindow x{0, 360};
  AxisWindow y{0, 1};
  bool zoomed() const { return x.width() < 360 || y.width() < 1; }
  friend bool operator==(const ChartZoom&, const ChartZoom&) = default;
};

inline constexpr AxisWindow kAngleBounds{0, 360};
inline constexpr AxisWindow kViewportBounds{0, 1};
inline constexpr double kMinimumAngleWidth = 1;
inline constexpr double kMinimumViewportWidth = 1.0 / 360;

// One wheel step on a chart with the pointer at angle `x` and at fraction `y` of its data range.
ChartZoom wheelZoomCharts(ChartZoom zoom, double x, double y, bool narrow);
// A drag of the charts by `dx` degrees and `dy` fractions; nothing moves at full view.
ChartZoom panCharts(ChartZoom zoom, double dx, double dy);

// The part of [low, high] that the viewport shows.
std::pair<double, double> viewportRange(double low, double high, AxisWindow viewport);

// The series' value at each boundary angle, by linear interpolation between the samples around
// it; an angle within 1e-6 of a sample takes that sample, one outside the samples gives none.
std::vector<std::pair<double, double>> boundaryMarkers(std::span<const double> xs,
                                                       std::span<const double> values,
                                                       std::span<const double> boundaries);

}  // namespace lobewright
