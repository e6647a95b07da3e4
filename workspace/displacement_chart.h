// What the workspace's displacement chart shows: the solved displacement in the chosen motion
// reference, or the typed points while nothing is solved, with markers at the segment
// boundaries and axes in the display unit.
#pragma once

#include "workspace/main_controller.h"

#include <optional>
#include <utility>
#include <vector>

namespace lobewright {

struct DisplacementChartData {
  std::vector<double> xs, ys;  // degrees; display unit
  bool solved = false;         // a solution (a smooth curve), else the typed points
  std::vector<std::pair<double, double>> markers;
  // The junctions that are not continuous, drawn in the warning colour, and the junction
  // selected in the junction table.
  std::vector<std::pair<double, double>> brokenJunctions;
  std::optional<std::pair<double, double>> selectedJunction;
  double xLow = 0, xHigh = 360, xStep = 30;
  double yLow = 0, yHigh = 1, yStep = 0.2;
};

// `selectedJunction` indexes the controller's junctions; one it does not have marks nothing.
DisplacementChartData displacementChartData(
    const MainController& controller, std::optional<std::size_t> selectedJunction = std::nullopt);

// The cam angles where segments meet, in degrees: every typed point, and 360 when the cycle is
// closed by the solver's dwell.
std::vector<double> boundaryAngles(const MainController& controller);

}  // namespace lobewright
