// Lengths are stored in millimetres; a project's measurement unit changes only how they are shown
// and exported.
#pragma once

#include "model/project.h"

namespace lobewright {

inline constexpr double kMillimetresPerInch = 25.4;

// Shown or exported number = stored millimetres × scale (1 for mm, 1/25.4 for inches).
constexpr double lengthDisplayScale(MeasurementUnit unit) {
  return unit == MeasurementUnit::mm ? 1.0 : 1.0 / kMillimetresPerInch;
}

}  // namespace lobewright
