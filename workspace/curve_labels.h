// How a curve code is named where the user picks or reads it: in a segment's list, on a
// sequence's chip and in the chip's tooltip.
#pragma once

#include "i18n/dictionary.h"
#include "model/project.h"

#include <span>
#include <string>
#include <string_view>

namespace lobewright {

// In a curve list: the markers by their family, a custom curve as "BS - " or "PO - " with its
// label (or family name), a library law by its name, without the direction while the list only
// shows laws of the segment's own direction.
std::string curveListName(std::string_view code, std::span<const CustomCurveDefinition> custom,
                          bool restricted, Language language);

// On a chip: "BS" or "PO" for custom curves and markers, else the law's abbreviation ("DW" for
// the dwell).
std::string curveShortCode(std::string_view code, std::span<const CustomCurveDefinition> custom,
                           Language language);

// A chip's tooltip: a custom curve's label (trimmed) or its family name, a law's full name.
std::string curveTooltip(std::string_view code, std::span<const CustomCurveDefinition> custom,
                         Language language);

}  // namespace lobewright
