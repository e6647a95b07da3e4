// What each edit of the segment table does to the motion program: spans and displacement changes
// rebuilt as running sums, values rounded as they are shown, custom curves kept in step with the
// points, and the chosen laws kept consistent with the displacements while the lists are
// restricted to possible curves.
#pragma once

#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

// The part of the project the segment table edits.
struct Segments {
  std::vector<Point> points;
  std::vector<std::string> selectedCurves;
  std::vector<CustomCurveDefinition> customCurves;
};

// What the edits depend on besides the segments.
struct EditRules {
  bool restrictPossibleCurves = true;
  MatchMode curveMatchMode = MatchMode::va;
  ProjectSettings settings;
};

// Values derived by subtraction are rounded to 9 decimals before they are stored or shown, so a
// span typed as 0.1 does not come back as 0.09999999999999432.
double round9(double value);

// max(1, points − 1).
std::size_t segmentCount(const std::vector<Point>& points);

// ΔL of segment i (a non-finite value reads 0): displacements rebuilt as running sums from 0,
// shifted so that the lowest is 0; custom curves synchronised; laws reconciled.
Segments withDisplacementChange(Segments segments, std::size_t segment, double change,
                                const EditRules& rules);
// L of one point (start of segment i is point i, its end point i + 1): max(0, value).
Segments withDisplacement(Segments segments, std::size_t point, double displacement,
                          const EditRules& rules);
// β of segment i (its magnitude; a non-finite value reads 0): every angle rebuilt from 0.
Segments withSpan(Segments segments, std::size_t segment, double span);
// θ of one point, clamped to one turn.
Segments withAngle(Segments segments, std::size_t point, double angle);
// The segment count (at least 1): points and laws resized, unused custom curves dropped.
Segments withSegmentCount(Segments segments, std::size_t count, const EditRules& rules);
// A library law for one segment; unused custom curves dropped.
Segments withLibraryCurve(Segments segments, std::size_t segment, std::string code);
// A new custom curve of the family for one segment (conditions from its end displacements and
// the match mode), selected there; `id` names it.
Segments withNewCustomCurve(Segments segments, std::size_t segment, CurveFamily family,
                            std::string id, MatchMode mode);
// The curve editor's result for one segment: its end displacement conditions move the points,
// it replaces the curve of the same id and the segment selects it.
Segments withEditedCustomCurve(Segments segments, std::size_t segment, CustomCurveDefinition curve);
// Every law cleared and every custom curve dropped.
Segments withoutCurves(Segments segments);

// The laws after the displacements changed: library laws that no longer fit are cleared (custom
// curves are kept in their segments), then switched-off laws. Nothing changes unless restricted.
std::vector<std::string> reconciledCurves(const Segments& segments, const EditRules& rules);

// The line under the table that says whether the cycle is a full turn, and what keeps it from
// being solved when its angles cannot be (a segment of 0°, or one that ends before it starts).
enum class CycleState { complete, automaticClosure, exceeds, zeroSpan, reversed };
struct CycleLine {
  CycleState state = CycleState::complete;
  double closingSpan = 0;    // degrees, for an automatic closure
  bool closingStep = false;  // the closing dwell jumps to the first point's displacement
  std::size_t segment = 0;   // zeroSpan and reversed: the first such segment, from 1
};
CycleLine cycleLine(const std::vector<Point>& points);
// The line as the window shows it ("Σ β ≠ 360° — automatic closure: …"), in the display's
// decimals and length unit.
std::string cycleLineText(const std::vector<Point>& points, const ProjectSettings& settings,
                          Language language);

}  // namespace lobewright
