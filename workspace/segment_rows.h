// The segment table as the panel shows it: one row per segment with its angles, displacements
// and the laws its curve list offers.
#pragma once

#include "workspace/main_controller.h"

#include <string>
#include <vector>

namespace lobewright {

struct SegmentRow {
  double startAngle = 0, endAngle = 0, span = 0;                  // degrees
  double startDisplacement = 0, endDisplacement = 0, change = 0;  // mm
  std::string curve;                 // the chosen code or custom-curve id; empty for none
  std::vector<std::string> options;  // manual selection: what the curve list offers
};

// Spans and changes are rounded to 9 decimals, as every value derived by subtraction is shown.
std::vector<SegmentRow> segmentRows(const MainController& controller);

// "C5 → W → C6": a sequence as the summary names it, by the curves' short codes.
std::string sequenceText(const CurveSequence& sequence,
                         const std::vector<CustomCurveDefinition>& customCurves, Language language);

}  // namespace lobewright
