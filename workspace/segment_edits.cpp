/*
 * Implements the segment table's edits as functions that take a Segments value by copy and return
 * the edited copy, handing it back unchanged when an index is out of range. Angle edits rebuild or
 * set the points' x values. Displacement edits rebuild or set y values, then pass through
 * afterDisplacementEdit, which resynchronises custom curve displacements and reconciles the laws.
 * Curve and count edits end in tidyCustomCurves, which drops custom curves no segment selects.
 * cycleLine classifies the angle sequence, and cycleLineText turns that classification into the
 * localised line under the table.
 */
#include "workspace/segment_edits.h"

#include "base/decimal.h"
#include "correction/segment_helpers.h"
#include "engine/coupling.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "i18n/number_text.h"
#include "workspace/cycle_rules.h"
#include "workspace/length_units.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobewright {

namespace {

// A closing step smaller than this (mm) is no step: the same bound the solver's continuity check
// uses, so the line and the discontinuity warning agree.
constexpr double kClosingStepTolerance = 1e-8;

// Maps NaN and ±infinity to 0 so a bad typed value cannot spread into the points; finite values
// pass through unchanged.
double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0;
}

// True when the code is the id of one of the segments' custom curves rather than a library law.
bool isCustom(const Segments& segments, const std::string& code) {
  return std::any_of(segments.customCurves.begin(), segments.customCurves.end(),
                     [&](const CustomCurveDefinition& c) { return c.id == code; });
}

// Custom curves no segment uses are dropped; the others follow the points.
Segments tidyCustomCurves(Segments segments) {
  // A curve is kept if any segment's selection holds its id, however many segments share it.
  std::erase_if(segments.customCurves, [&](const CustomCurveDefinition& curve) {
    return std::find(segments.selectedCurves.begin(), segments.selectedCurves.end(), curve.id) ==
           segments.selectedCurves.end();
  });
  // Runs after the erase, so only the kept curves are resynchronised with the current point
  // displacements.
  segments.customCurves = synchronizeCustomCurveDisplacements(
      segments.points, segments.selectedCurves, segments.customCurves);
  return segments;
}

// After the displacements moved: custom curves follow them, laws are reconciled.
Segments afterDisplacementEdit(Segments segments, const EditRules& rules) {
  // Synchronising first means reconciledCurves reads the custom curves as they now stand.
  segments.customCurves = synchronizeCustomCurveDisplacements(
      segments.points, segments.selectedCurves, segments.customCurves);
  segments.selectedCurves = reconciledCurves(segments, rules);
  return segments;
}

}  // namespace

// An empty or single-point list still reports one segment, matching the count field's minimum;
// e.g. 4 points give 3, and 1 point gives 1.
std::size_t segmentCount(const std::vector<Point>& points) {
  return points.size() > 1 ? points.size() - 1 : 1;
}

std::vector<std::string> reconciledCurves(const Segments& segments, const EditRules& rules) {
  // When unrestricted, or with no point to take a start displacement from, the selection is
  // returned as it is.
  if (!rules.restrictPossibleCurves || segments.points.empty()) return segments.selectedCurves;
  std::vector<std::string> blanked = segments.selectedCurves;
  // Custom codes are blanked so that reconcileCurves judges only library laws; they are restored
  // by index below.
  for (std::string& code : blanked) {
    if (isCustom(segments, code)) code.clear();
  }
  const std::vector<Point>& points = segments.points;
  std::vector<double> ends;
  // ends holds each segment's end displacement, and the first segment's start is passed separately
  // as points.front().y; e.g. points at y 0, 5, 5 give ends {5, 5}.
  for (std::size_t k = 1; k < points.size(); ++k) ends.push_back(points[k].y);
  const bool closes = closesByDwell(points, kWorkspaceClosingThreshold);
  std::vector<std::string> curves =
      reconcileCurves(blanked, ends.size(), points.front().y, ends, closes,
                      {rules.curveMatchMode, rules.settings.considerImpulsiveEvents});
  // Puts each custom selection back at its index, overriding whatever the reconciler chose there;
  // both sizes bound k in case the lists differ in length.
  for (std::size_t k = 0; k < curves.size() && k < segments.selectedCurves.size(); ++k) {
    if (isCustom(segments, segments.selectedCurves[k])) curves[k] = segments.selectedCurves[k];
  }
  // Switched-off laws are cleared only after reconciliation and the custom restore.
  return withoutDisabledCurves(std::move(curves), rules.settings);
}

Segments withDisplacementChange(Segments segments, std::size_t segment, double change,
                                const EditRules& rules) {
  std::vector<Point>& points = segments.points;
  // The segment needs an end point, so an index past the last segment, or a list of 0 or 1 points,
  // returns the segments unchanged.
  if (segment + 1 >= points.size()) return segments;
  std::vector<double> changes;
  // The changes are taken from the current points, so editing one segment keeps every other
  // segment's ΔL.
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    changes.push_back(points[k + 1].y - points[k].y);
  changes[segment] = finiteOrZero(change);
  std::vector<double> positions{0};
  for (const double d : changes) positions.push_back(positions.back() + d);
  // Shifting by the lowest position keeps every displacement non-negative; e.g. y 0, 5, 8 with
  // segment 0 set to −3 gives changes {−3, 3}, positions {0, −3, 0}, lowest −3, so y becomes 3, 0,
  // 3.
  const double lowest = *std::min_element(positions.begin(), positions.end());
  for (std::size_t k = 0; k < points.size(); ++k) points[k].y = round9(positions[k] - lowest);
  return afterDisplacementEdit(std::move(segments), rules);
}

Segments withDisplacement(Segments segments, std::size_t point, double displacement,
                          const EditRules& rules) {
  if (point >= segments.points.size()) return segments;
  // Only this point moves, so both segments that touch it change their ΔL; negative input is
  // floored at 0.
  segments.points[point].y = round9(std::max(0.0, finiteOrZero(displacement)));
  return afterDisplacementEdit(std::move(segments), rules);
}

Segments withSpan(Segments segments, std::size_t segment, double span) {
  std::vector<Point>& points = segments.points;
  if (segment + 1 >= points.size()) return segments;
  std::vector<double> spans;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    spans.push_back(points[k + 1].x - points[k].x);
  // The magnitude is stored, so a typed −30 becomes a 30° span.
  spans[segment] = std::fabs(finiteOrZero(span));
  double angle = 0;
  // The angles are rebuilt from 0, so the first point is forced to 0° and every later point shifts
  // by the span's difference; e.g. x 0, 90, 180 with segment 0 set to 60 gives 0, 60, 150.
  points[0].x = 0;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    angle += spans[k];
    points[k + 1].x = round9(angle);
  }
  return segments;
}

Segments withAngle(Segments segments, std::size_t point, double angle) {
  if (point >= segments.points.size()) return segments;
  // Unlike withSpan, no other point moves; a point placed before its predecessor is left for
  // cycleLine to report as reversed.
  segments.points[point].x = round9(std::clamp(finiteOrZero(angle), 0.0, 360.0));
  return segments;
}

Segments withSegmentCount(Segments segments, std::size_t count, const EditRules& rules) {
  // A count of 0 is treated as 1; resizeSegments decides which points and laws are kept or added,
  // and tidyCustomCurves then drops custom curves whose segments are gone.
  ResizedSegments resized =
      resizeSegments(segments.points, segments.selectedCurves, std::max<std::size_t>(1, count),
                     {rules.curveMatchMode, rules.settings.considerImpulsiveEvents});
  segments.points = std::move(resized.points);
  segments.selectedCurves = std::move(resized.selectedCurves);
  return tidyCustomCurves(std::move(segments));
}

Segments withLibraryCurve(Segments segments, std::size_t segment, std::string code) {
  // Only the index is checked; a custom curve this replaces is dropped unless another segment
  // still selects it.
  if (segment >= segments.selectedCurves.size()) return segments;
  segments.selectedCurves[segment] = std::move(code);
  return tidyCustomCurves(std::move(segments));
}

Segments withNewCustomCurve(Segments segments, std::size_t segment, CurveFamily family,
                            std::string id, MatchMode mode) {
  // The new curve is built from both end displacements, so the segment needs an end point as well
  // as a law slot.
  if (segment >= segments.selectedCurves.size() || segment + 1 >= segments.points.size()) {
    return segments;
  }
  // The curve is added before its id is selected, so tidyCustomCurves keeps it and drops this
  // segment's previous custom curve if nothing else uses it.
  segments.customCurves.push_back(
      newCustomCurve(family, segments.points[segment].y, segments.points[segment + 1].y, mode, id));
  segments.selectedCurves[segment] = std::move(id);
  return tidyCustomCurves(std::move(segments));
}

Segments withEditedCustomCurve(Segments segments, std::size_t segment,
                               CustomCurveDefinition curve) {
  if (segment >= segments.selectedCurves.size() || segment + 1 >= segments.points.size()) {
    return segments;
  }
  // Only displacement conditions (derivative s) with a finite value move points: position 0 sets
  // the segment's start point and position 1 its end point, each floored at 0 and rounded.
  for (const CurveCondition& condition : curve.conditions) {
    if (condition.derivative != Derivative::s || !condition.value ||
        !std::isfinite(*condition.value)) {
      continue;
    }
    const double y = round9(std::max(0.0, *condition.value));
    if (condition.position == 0) segments.points[segment].y = y;
    if (condition.position == 1) segments.points[segment + 1].y = y;
  }
  // Every curve already holding this id is removed before the edited one is added, so the id
  // appears once in the list.
  std::erase_if(segments.customCurves,
                [&](const CustomCurveDefinition& c) { return c.id == curve.id; });
  segments.selectedCurves[segment] = curve.id;
  segments.customCurves.push_back(std::move(curve));
  return tidyCustomCurves(std::move(segments));
}

Segments withoutCurves(Segments segments) {
  // Selections are blanked rather than removed, so the list keeps one slot per segment.
  std::fill(segments.selectedCurves.begin(), segments.selectedCurves.end(), std::string());
  segments.customCurves.clear();
  return segments;
}

CycleLine cycleLine(const std::vector<Point>& points) {
  const double last = points.empty() ? 0 : points.back().x;
  // Passing one turn beyond the tolerance is reported before any per-segment check.
  if (last > 360 + kInterfaceAngleTolerance) return {CycleState::exceeds};
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The first offending segment is reported; i is the index of its end point, which is also its
    // number from 1, e.g. i = 2 for the second segment.
    if (points[i].x < points[i - 1].x) return {CycleState::reversed, 0, false, i};
    // Written as a negated greater-than, so equal angles, and any comparison with NaN, read as a
    // zero span.
    if (!(points[i].x > points[i - 1].x)) return {CycleState::zeroSpan, 0, false, i};
  }
  if (std::fabs(last - 360) <= kInterfaceAngleTolerance) return {CycleState::complete};
  // The closing dwell holds the first point's displacement (files and the command line rely on
  // it), so a cycle that stops elsewhere steps there when the dwell begins.
  const bool step = std::fabs(points.back().y - points.front().y) > kClosingStepTolerance;
  // E.g. a last angle of 300° gives a closing span of 60°, with a step when the last and first
  // displacements differ by more than 1e-8.
  return {CycleState::automaticClosure, round9(360 - last), step};
}

std::string cycleLineText(const std::vector<Point>& points, const ProjectSettings& settings,
                          Language language) {
  const CycleLine line = cycleLine(points);
  const double last = points.empty() ? 0 : points.back().x;
  // full is recomputed from the last angle rather than taken from line.state, so the operator
  // reads = whenever the cycle ends at 360°, even when an earlier segment is reversed or zero.
  const bool full = std::fabs(last - 360) <= kInterfaceAngleTolerance;
  const int decimals = settings.displayDecimalPlaces;
  // Displacements are multiplied by this scale for display, while angles are shown unscaled.
  const double scale = lengthDisplayScale(settings.measurementUnit);
  const auto number = [&](double value) { return formatLocaleNumber(value, language, decimals); };
  std::string text =
      translate("betaTotal", {{"operator", full ? std::string("=") : std::string("≠")}}, language);
  MessageParams params{{"unit", std::string(lengthUnitLabel(settings.measurementUnit, language))}};
  std::string note;
  switch (line.state) {
    case CycleState::complete:
      note = translate("completeCycle", {}, language);
      break;
    case CycleState::exceeds:
      note = translate("cannotExceed360", {}, language);
      break;
    case CycleState::zeroSpan:
      note = translate("cycleZeroSpan", {{"segment", std::to_string(line.segment)}}, language);
      break;
    case CycleState::reversed:
      // For this state line.segment is at least 1, so line.segment − 1 indexes a valid point.
      note = translate("cycleSegmentReversed",
                       {{"segment", std::to_string(line.segment)},
                        {"start", number(points[line.segment - 1].x)},
                        {"end", number(points[line.segment].x)}},
                       language);
      break;
    case CycleState::automaticClosure:
      // Only the closure messages receive the unit and displacement parameters; the other notes
      // get their own parameters or none.
      params.insert(params.end(), {{"span", number(line.closingSpan)},
                                   {"first", number(points.front().y * scale)},
                                   {"last", number(points.back().y * scale)},
                                   {"angle", number(last)}});
      note = translate(line.closingStep ? "automaticClosureStep" : "automaticClosure", params,
                       language);
      break;
  }
  return text + " " + note;
}

}  // namespace lobewright
