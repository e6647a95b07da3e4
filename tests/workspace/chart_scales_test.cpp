/*
 * Checks the chart axis arithmetic: step choice, tick lists, rounded and padded ranges, label
 * widths, wheel zoom and panning of axis windows, and markers interpolated on sampled curves. Each
 * helper takes plain numbers or small value types and returns new ones. ChartZoom is passed in and
 * returned, so a sequence of wheel or pan steps chains each result into the next call.
 */
#include "workspace/chart_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lobewright {
namespace {

// chartStep rounds range ÷ parts up to 1, 2 or 5 times a power of ten. For example 100 ÷ 4 = 25
// becomes 50, 7 ÷ 4 = 1.75 becomes 2, and 360 ÷ 6 = 60 becomes 100. A zero, negative or NaN range
// gives 1.
TEST(ChartScales, Steps) {
  const struct {
    double range;
    int parts;
    double step;
  } cases[] = {{100, 4, 50}, {40, 4, 10},   {0.3, 4, 0.1}, {7, 4, 2},        {0, 4, 1},
               {-5, 4, 1},   {360, 6, 100}, {25, 4, 10},   {1e-9, 4, 5e-10}, {std::nan(""), 4, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(chartStep(c.range, c.parts), c.step) << c.range;
  }
  // The angle setting is kept only where it fits the width. 90 over 360 becomes 60, 30 over a
  // width of 10 becomes 2, and a setting of 0 gives 0.1.
  const struct {
    double width, setting, step;
  } angles[] = {{360, 30, 30},  {360, 90, 60}, {10, 30, 2},
                {0.3, 30, 0.1}, {360, 0, 0.1}, {1000, 500, 90}};
  for (const auto& c : angles) {
    EXPECT_DOUBLE_EQ(angleTickStep(c.width, c.setting), c.step) << c.width << " " << c.setting;
  }
}

TEST(ChartScales, TicksAndRanges) {
  // Both ends are included when they fall on the step.
  EXPECT_EQ(tickValues(0, 1, 0.2), (std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1}));
  // Ticks start at the first multiple of the step inside the range, so -25 with a step of 10
  // starts at -20.
  EXPECT_EQ(tickValues(-25, 25, 10), (std::vector<double>{-20, -10, 0, 10, 20}));
  // A billion unit steps are cut to 100 ticks.
  EXPECT_EQ(tickValues(0, 1e9, 1).size(), 100u);
  // A reversed range gives no ticks.
  EXPECT_TRUE(tickValues(1, 0, 1).empty());

  const double inf = std::numeric_limits<double>::infinity();
  // Empty, non-finite or all-zero values give [-1, 1]. Otherwise the ends round out to a step and
  // take in zero, so 25 becomes 30 and a lone 40 gives [0, 40].
  const struct {
    std::vector<double> values;
    double low, high;
  } ranges[] = {{{}, -1, 1},       {{inf, std::nan("")}, -1, 1},
                {{0, 0}, -1, 1},   {{0, 25, 12}, 0, 30},
                {{-3, 7}, -5, 10}, {{40}, 0, 40}};
  for (const auto& c : ranges) {
    const auto [low, high] = niceRange(c.values);
    EXPECT_DOUBLE_EQ(low, c.low);
    EXPECT_DOUBLE_EQ(high, c.high);
  }
}

// A range a step of chartStep would cover with one tick (±4.5 takes 5, leaving only 0) gets
// finer steps until three ticks show, in millimetres and in the small numbers of inches alike.
TEST(ChartScales, EveryAxisShowsAtLeastThreeTicks) {
  // axisTicks returns the tick values and the decimals needed to print them.
  const struct {
    double low, high;
    std::vector<double> values;
    int decimals;
  } cases[] = {
      {-4.5, 4.5, {-4, -2, 0, 2, 4}, 0},
      {-0.045, 0.045, {-0.04, -0.02, 0, 0.02, 0.04}, 2},
      {-4.5e-7, 4.5e-7, {-4e-7, -2e-7, 0, 2e-7, 4e-7}, 7},
      {0, 30, {0, 10, 20, 30}, 0},      // already enough: the step stays
      {23.75, 26.25, {24, 25, 26}, 0},  // a dwell's flat line
      {0.52, 0.58, {0.52, 0.54, 0.56, 0.58}, 2},
      {-1, 1, {-1, -0.5, 0, 0.5, 1}, 1},
      {-0.9, 0.45, {-0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4}, 1},
  };
  for (const auto& c : cases) {
    const AxisTicks ticks = axisTicks(c.low, c.high);
    ASSERT_EQ(ticks.values.size(), c.values.size()) << c.low << " " << c.high;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_NEAR(ticks.values[i], c.values[i], 1e-12 * std::fabs(c.high)) << c.low;
    }
    EXPECT_EQ(ticks.decimals, c.decimals) << c.low << " " << c.high;
  }
  // Whatever the range, three ticks at least, all inside it.
  for (double low = -7.3; low < 0; low += 0.61) {
    for (const double scale : {1.0, 1 / 25.4, 1e-4, 1e5}) {
      const AxisTicks ticks = axisTicks(low * scale, -low * 0.37 * scale);
      EXPECT_GE(ticks.values.size(), 3u) << low << " " << scale;
      EXPECT_GE(ticks.values.front(), low * scale * (1 + 1e-9));
      EXPECT_LE(ticks.values.back(), -low * 0.37 * scale * (1 + 1e-9));
    }
  }
  // stepDecimals counts the digits a step needs, so 0.25 needs 2 and 2e-3 needs 3. Zero and
  // negative steps need none.
  const struct {
    double step;
    int decimals;
  } decimals[] = {{10, 0}, {1, 0}, {0.5, 1}, {0.25, 2}, {2e-3, 3}, {1e-12, 12}, {0, 0}, {-1, 0}};
  for (const auto& c : decimals) EXPECT_EQ(stepDecimals(c.step), c.decimals) << c.step;
}

// Each end moves outward by the margin times its own magnitude, so zero stays put. For example [5,
// 10] at 0.05 becomes [4.75, 10.5], and NaNs are skipped.
TEST(ChartScales, WidenedRanges) {
  const double nan = std::nan("");
  const struct {
    std::vector<double> values;
    double margin, low, high;
  } cases[] = {{{}, 0.05, -1, 1},           {{0, 0, nan}, 0.05, -1, 1},
               {{0, 10}, 0.05, 0, 10.5},    {{-10, nan, 20}, 0.05, -10.5, 21},
               {{5, 10}, 0.05, 4.75, 10.5}, {{-2, -1}, 0.1, -2.2, -0.9}};
  for (const auto& c : cases) {
    const auto [low, high] = widenedRange(c.values, c.margin);
    EXPECT_DOUBLE_EQ(low, c.low) << c.values.size();
    EXPECT_DOUBLE_EQ(high, c.high) << c.values.size();
  }
}

// The width follows the widest label at the given scale and decimals, held between 58 and 132. A
// scale of 1/25.4 turns 254 into 10.
TEST(ChartScales, AxisWidths) {
  const struct {
    double low, high, scale;
    int decimals, width;
  } cases[] = {
      {-0.5, 0.5, 1, 2, 67},  // "-0.50": the sign, one digit, the point, two decimals
      {0, 12.34, 1, 2, 74},        {-1234.5, 10, 1, 0, 67}, {0, 0.1, 1, 0, 58},  // never below 58
      {0, 99999, 1, 10, 132},                                                    // never above 132
      {0, 254, 1 / 25.4, 2, 74},  // inches: 10 has two digits
      {0, 5, 1, -3, 58},          // decimals below 0 count as 0 ...
      {0, 5, 1, 12, 123},         // ... and above 10 as 10
      {0, std::nan(""), 1, 0, 58},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(axisWidth(c.low, c.high, c.scale, c.decimals), c.width)
        << c.low << " " << c.high << " " << c.decimals;
  }
  // A half-degree step needs one decimal and a whole degree needs none.
  EXPECT_EQ(angleTickDecimals(0.5), 1);
  EXPECT_EQ(angleTickDecimals(1), 0);
}

TEST(ChartScales, WheelZoomKeepsThePointerAndStaysInside) {
  const struct {
    AxisWindow window;
    double pointer;
    bool narrow;
    AxisWindow bounds;
    double minimum;
    AxisWindow result;
  } cases[] = {
      {{0, 360}, 180, true, {0, 360}, 1, {32.4, 327.6}},
      {{0, 360}, 0, true, {0, 360}, 1, {0, 295.2}},
      {{32.4, 327.6}, 180, false, {0, 360}, 1, {0, 360}},    // back to full: exactly the bounds
      {{10, 11}, 10.5, true, {0, 360}, 1, {10, 11}},         // already at the minimum width
      {{0, 100}, 100, false, {0, 360}, 1, {0, 100 / 0.82}},  // pushed back inside
      {{300, 360}, 360, false, {0, 360}, 1, {360 - 60 / 0.82, 360}},
      {{0, 1}, 0.5, true, {0, 1}, 1.0 / 360, {0.09, 0.91}},
  };
  for (const auto& c : cases) {
    const AxisWindow zoomed = wheelZoom(c.window, c.pointer, c.narrow, c.bounds, c.minimum);
    EXPECT_NEAR(zoomed.low, c.result.low, 1e-9) << c.window.low << " " << c.pointer;
    EXPECT_NEAR(zoomed.high, c.result.high, 1e-9) << c.window.low << " " << c.pointer;
  }
  // Many steps in end at the minimum width, many steps out at exactly the full view.
  ChartZoom zoom;
  for (int i = 0; i < 200; ++i) zoom = wheelZoomCharts(zoom, 90, 0.25, true);
  EXPECT_NEAR(zoom.x.width(), kMinimumAngleWidth, 1e-9);
  EXPECT_NEAR(zoom.y.width(), kMinimumViewportWidth, 1e-9);
  for (int i = 0; i < 200; ++i) zoom = wheelZoomCharts(zoom, 90, 0.25, false);
  EXPECT_EQ(zoom, ChartZoom());
}

// A pan keeps the width and stops at the bounds, so shifting [10, 20] by -15 lands on [0, 10].
TEST(ChartScales, PanningMovesOnlyAZoomedWindowAndKeepsItInside) {
  const struct {
    AxisWindow window;
    double shift;
    AxisWindow result;
  } cases[] = {{{10, 20}, 5, {15, 25}},
               {{10, 20}, -15, {0, 10}},
               {{300, 350}, 20, {310, 360}},
               {{0, 360}, 50, {0, 360}}};
  for (const auto& c : cases) {
    EXPECT_EQ(panWindow(c.window, c.shift, kAngleBounds), c.result) << c.window.low << c.shift;
  }
  // panCharts moves y only when y is zoomed. Shifting y [0.5, 0.75] by 0.5 stops at [0.75, 1].
  EXPECT_EQ(panCharts(ChartZoom(), 40, 0.2), ChartZoom());  // refused at full view
  const ChartZoom xOnly{{100, 200}, {0, 1}};
  EXPECT_EQ(panCharts(xOnly, -30, 0.2), (ChartZoom{{70, 170}, {0, 1}}));
  const ChartZoom both{{100, 200}, {0.5, 0.75}};
  EXPECT_EQ(panCharts(both, 0, 0.5), (ChartZoom{{100, 200}, {0.75, 1}}));
  // The y window is a fraction of the range: -10 + 40·0.25 = 0 and -10 + 40·0.5 = 10.
  const auto [low, high] = viewportRange(-10, 30, {0.25, 0.5});
  EXPECT_DOUBLE_EQ(low, 0);
  EXPECT_DOUBLE_EQ(high, 10);
}

// Five positions give three markers: 5 lies past the last sample and 2.5 appears twice. The rest
// come back in increasing x, and 2.5 gets 20 + 0.5·(40 − 20) = 30.
TEST(ChartScales, BoundaryMarkersInterpolateBetweenSamples) {
  const std::vector<double> xs = {0, 1, 2, 3};
  const std::vector<double> ys = {0, 10, 20, 40};
  const auto markers = boundaryMarkers(xs, ys, std::vector<double>{2.5, 1.0000001, 0, 5, 2.5});
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[0], (std::pair<double, double>{0, 0}));
  EXPECT_EQ(markers[1].second, 10);  // within 1e-6 of a sample: the sample's value
  EXPECT_DOUBLE_EQ(markers[2].second, 30);
}

}  // namespace
}  // namespace lobewright
