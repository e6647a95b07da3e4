// Coupling of custom curves to their neighbours before a solve: the displacement conditions
// follow the points, and boundary velocity, acceleration (and jerk under vaj) follow the laws
// on either side of each junction.
#pragma once

#include "model/project.h"

#include <span>
#include <string>
#include <vector>

namespace lobewright {

// A new list of custom curves, coupled for this configuration of points and curves (the input
// is not changed; nothing of it goes back into the project).
std::vector<CustomCurveDefinition> coupleCustomCurves(
    std::span<const Point> points, std::span<const std::string> curves,
    std::span<const CustomCurveDefinition> customCurves, MatchMode mode);

}  // namespace lobewright
