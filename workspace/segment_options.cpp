/*
 * Builds the ordered option list for one segment's law selector in manual selection. The segment's
 * own custom curve comes first. The library laws follow in curveDisplayOrder, filtered by fit and
 * by the disabled list, and the two custom-law markers close the list. Fit is computed once per
 * call from the points, the other segments' selections and whether the cycle closes by dwell.
 */
#include "workspace/segment_options.h"

#include "correction/segment_helpers.h"
#include "engine/catalogue.h"
#include "engine/cycle.h"
#include "workspace/cycle_rules.h"

#include <algorithm>

namespace lobewright {

std::vector<std::string> segmentCurveOptions(std::size_t segment,
                                             const SegmentChoiceContext& context) {
  // Without settings in the context, a default ProjectSettings supplies the disabled list and the
  // impulsive-events rule.
  const ProjectSettings defaults;
  const ProjectSettings& settings = context.settings ? *context.settings : defaults;
  const auto& disabled = settings.disabledCurveNames;
  const auto allowed = [&](std::string_view code) {
    return std::find(disabled.begin(), disabled.end(), code) == disabled.end();
  };
  std::vector<std::string> options;
  const CustomCurveDefinition* own = nullptr;
  if (segment < context.selectedCurves.size()) {
    const std::string& chosen = context.selectedCurves[segment];
    for (const CustomCurveDefinition& curve : context.customCurves) {
      // If several custom curves share the chosen id, the last one in the list is taken.
      if (curve.id == chosen) own = &curve;
    }
    if (own) options.push_back(own->id);
  }

  std::vector<std::string_view> fitting;
  // With no points, nothing is found to fit, so under restriction only the own curve and the
  // markers can appear.
  if (context.restrictPossibleCurves && !context.points.empty()) {
    const std::span<const Point> points = context.points;
    std::vector<double> ends;
    for (std::size_t k = 1; k < points.size(); ++k) ends.push_back(points[k].y);
    const bool closes = closesByDwell(points, kWorkspaceClosingThreshold);
    fitting = possibleCurvesForSegment(segment, ends.size(), context.selectedCurves,
                                       points.front().y, ends, closes,
                                       {context.curveMatchMode, settings.considerImpulsiveEvents});
  }
  for (const std::string_view code : curveDisplayOrder()) {
    const bool fits = !context.restrictPossibleCurves ||
                      std::find(fitting.begin(), fitting.end(), code) != fitting.end();
    if (fits && allowed(code)) options.emplace_back(code);
  }

  const std::pair<std::string_view, CurveFamily> markers[] = {
      {kCustomPolynomialOption, CurveFamily::generalPolynomial},
      {kCustomBSplineOption, CurveFamily::bSpline}};
  for (const auto& [marker, family] : markers) {
    // A segment whose own curve is of this family is not offered its marker again, while the other
    // family's marker still appears.
    if (allowed(marker) && !(own && own->family == family)) options.emplace_back(marker);
  }
  return options;
}

}  // namespace lobewright
