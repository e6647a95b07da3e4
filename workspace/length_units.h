// Lengths as the windows show them: stored in millimetres, shown in the project's unit.
#pragma once

#include "i18n/dictionary.h"
#include "model/project.h"
#include "model/units.h"

#include <string>
#include <string_view>

namespace lobewright {

// lengthDisplayScale (model/units.h) gives the shown number of a stored length.

// "mm"; inches are "pol" in Portuguese and "in" in English.
std::string_view lengthUnitLabel(MeasurementUnit unit, Language language);
// The text with every whole word "mm" replaced by the label ("Raio (mm)" → "Raio (pol)";
// "mm/rad" → "in/rad"; "mmHg" stays).
std::string withLengthUnit(std::string_view text, std::string_view label);

}  // namespace lobewright
