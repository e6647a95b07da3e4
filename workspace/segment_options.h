// The laws the curve list of one segment offers in manual selection.
#pragma once

#include "model/project.h"

#include <span>
#include <string>
#include <vector>

namespace lobewright {

struct SegmentChoiceContext {
  std::span<const Point> points;
  std::span<const std::string> selectedCurves;
  std::span<const CustomCurveDefinition> customCurves;
  bool restrictPossibleCurves = true;
  MatchMode curveMatchMode = MatchMode::va;
  const ProjectSettings* settings = nullptr;  // disabled laws and the impulsive-events rule
};

// The segment's own custom curve first, then the library laws in display order (only those that
// fit the segment and its neighbours while restricted), then the custom-law markers; whatever
// the settings switch off is left out, and so is the marker of the family the segment already
// uses.
std::vector<std::string> segmentCurveOptions(std::size_t segment,
                                             const SegmentChoiceContext& context);

}  // namespace lobewright
