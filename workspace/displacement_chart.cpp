/*
 * Builds the displacement chart's data from the controller. With a displayed solution, it plots
 * the solved displacement, converted to follower motion when that reference is chosen, with
 * markers where boundaries and junctions fall on it. Otherwise it plots the typed points, each its
 * own marker. Either way lengths are scaled to inches when that unit is set, and the y axis is
 * sized from the finite values only.
 */
#include "workspace/displacement_chart.h"

#include "engine/cycle.h"
#include "geometry/follower_motion.h"
#include "workspace/chart_scales.h"
#include "workspace/junctions_view.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

std::vector<double> boundaryAngles(const MainController& controller) {
  const std::vector<Point>& points = controller.points();
  std::vector<double> boundaries;
  for (const Point& point : points) boundaries.push_back(point.x);
  // Only a cycle closed by the solver's dwell adds 360 as a boundary besides the typed points.
  if (closesByDwell(points, kWorkspaceClosingThreshold)) {
    boundaries.push_back(360);
  }
  return boundaries;
}

DisplacementChartData displacementChartData(const MainController& controller,
                                            std::optional<std::size_t> selectedJunction) {
  DisplacementChartData chart;
  const ProjectSettings& settings = controller.settings();
  // In inches 25.4 mm displays as 1; millimetres are left as they are.
  const double scale = settings.measurementUnit == MeasurementUnit::in ? 1 / 25.4 : 1.0;
  const std::vector<Point>& points = controller.points();
  const std::vector<double> boundaries = boundaryAngles(controller);

  if (const auto& solution = controller.displayedSolution()) {
    const Solution shown = controller.motionReference() == MotionReference::follower
                               ? followerMotion(*solution, controller.camModel().angularVelocity())
                               : *solution;
    chart.solved = true;
    chart.xs = shown.theta;
    for (const double s : shown.S) chart.ys.push_back(s * scale);
    chart.markers = boundaryMarkers(chart.xs, chart.ys, boundaries);
    chart.brokenJunctions = boundaryMarkers(chart.xs, chart.ys, brokenJunctionAngles(controller));
    const std::vector<double> angles = junctionAngles(controller);
    // A junction index the controller does not have, or one that boundaryMarkers places nowhere,
    // leaves selectedJunction empty.
    if (selectedJunction && *selectedJunction < angles.size()) {
      // A one-element span over the selected junction's angle reuses the same marker placement as
      // the boundaries.
      const auto marked =
          boundaryMarkers(chart.xs, chart.ys, std::span(&angles[*selectedJunction], 1));
      if (!marked.empty()) chart.selectedJunction = marked.front();
    }
  } else {
    for (const Point& point : points) {
      chart.xs.push_back(point.x);
      chart.ys.push_back(point.y * scale);
    }
    for (std::size_t i = 0; i < chart.xs.size(); ++i) {
      chart.markers.emplace_back(chart.xs[i], chart.ys[i]);
    }
  }

  // The x axis runs to at least 360 and goes further only when the last typed point lies beyond
  // it.
  chart.xHigh = std::max(360.0, points.empty() ? 0.0 : points.back().x);
  // A step under 0.1° is raised to 0.1 so the axis never gets an excessive number of ticks.
  chart.xStep = std::max(0.1, settings.xStep);
  double low = 0, high = 0;
  bool any = false;
  for (const double y : chart.ys) {
    // Non-finite samples are skipped so that they cannot stretch the axis.
    if (!std::isfinite(y)) continue;
    low = any ? std::min(low, y) : y;
    high = any ? std::max(high, y) : y;
    any = true;
  }
  // With no finite value, or every value at zero, the axis falls back to the range 0 to 1.
  if (!any || (low == 0 && high == 0)) {
    chart.yLow = 0;
    chart.yHigh = 1;
  } else {
    // The padding is a tenth of the larger of the range and the top's magnitude. Values from 10 to
    // 12 pad by 1.2, giving 8.8 to 13.2. A flat 2 pads by 0.2, giving 1.8 to 2.2, so a constant
    // nonzero curve never gets a zero-height axis.
    const double pad = 0.1 * std::max(high - low, std::fabs(high));
    chart.yLow = low - pad;
    chart.yHigh = high + pad;
  }
  chart.yStep = axisTicks(chart.yLow, chart.yHigh).step;
  return chart;
}

}  // namespace lobewright
