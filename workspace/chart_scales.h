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

// The angle axis's step for a visible width and the settings' step.
double angleTickStep(double width, double settingStep);

// The range that holds every finite value and 0, ending on whole steps.
std::pair<double, double> niceRange(std::span<const double> values);

// The series' value at each boundary angle, by linear interpolation between the samples around
// it; an angle within 1e-6 of a sample takes that sample, one outside the samples gives none.
std::vector<std::pair<double, double>> boundaryMarkers(std::span<const double> xs,
                                                       std::span<const double> values,
                                                       std::span<const double> boundaries);

}  // namespace lobewright
