// Coupling of custom curves to their neighbours before a solve: the displacement conditions
// follow the points, and boundary velocity, acceleration (and jerk under vaj) follow the laws
// on either side of each junction.
#pragma once

#include "model/project.h"

#include <span>
#include <string>
#include <vector>

namespace lobewright {

// The custom curves with the displacement conditions at both ends of each used curve set from
// the points of the (last) segment that uses it; everything else copied unchanged. The workspace
// applies this alone after an edit moves the points.
std::vector<CustomCurveDefinition> synchronizeCustomCurveDisplacements(
    std::span<const Point> points, std::span<const std::string> curves,
    std::span<const CustomCurveDefinition> customCurves);

// A new list of custom curves, coupled for this configuration of points and curves (the input
// is not changed; nothing of it goes back into the project).
std::vector<CustomCurveDefinition> coupleCustomCurves(
    std::span<const Point> points, std::span<const std::string> curves,
    std::span<const CustomCurveDefinition> customCurves, MatchMode mode);

}  // namespace lobewright
