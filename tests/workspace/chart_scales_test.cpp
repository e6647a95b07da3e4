#include "workspace/chart_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lobewright {
namespace {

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
  const struct {
    double width, setting, step;
  } angles[] = {{360, 30, 30},  {360, 90, 60}, {10, 30, 2},
                {0.3, 30, 0.1}, {360, 0, 0.1}, {1000, 500, 90}};
  for (const auto& c : angles) {
    EXPECT_DOUBLE_EQ(angleTickStep(c.width, c.setting), c.step) << c.width << " " << c.setting;
  }
}

TEST(ChartScales, TicksAndRanges) {
  EXPECT_EQ(tickValues(0, 1, 0.2), (std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1}));
  EXPECT_EQ(tickValues(-25, 25, 10), (std::vector<double>{-20, -10, 0, 10, 20}));
  EXPECT_EQ(tickValues(0, 1e9, 1).size(), 100u);
  EXPECT_TRUE(tickValues(1, 0, 1).empty());

  const double inf = std::numeric_limits<double>::infinity();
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
