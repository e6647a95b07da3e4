/*
 * Derives what the workspace shows about the junctions between segments from the controller's
 * junction diagnostics: each junction's cam angle, the junctions that are not continuous, and a
 * table. Each table row holds the junction's segments, its verdict, its correction means and its
 * S, V, A and J gaps. junctionAngles is indexed like controller.junctions(), and
 * brokenJunctionAngles and junctionsTable rely on that to pair each diagnostic with its angle. The
 * table's headers are always built. Rows are added only while a solution is displayed; otherwise
 * the table carries the reason there are none.
 */
#include "workspace/junctions_view.h"

#include "workspace/curve_labels.h"
#include "workspace/length_units.h"

#include <cmath>

namespace lobewright {

namespace {

std::string_view meansKey(CorrectionMeans means) {
  switch (means) {
    case CorrectionMeans::beta:
      return "junctionByBeta";
    case CorrectionMeans::length:
      return "junctionByLength";
    case CorrectionMeans::curve:
      return "junctionByCurve";
    case CorrectionMeans::transition:
      return "junctionByTransition";
    case CorrectionMeans::conditioned:
      return "junctionByConditioned";
  }
  // Reached only for a value that no case names, as in the other two key functions.
  return "junctionByCurve";
}

// The correction window's method that applies the means, named as that window names it.
std::string_view meansMethodKey(CorrectionMeans means) {
  switch (means) {
    case CorrectionMeans::beta:
      return "correctionModeBeta";
    case CorrectionMeans::length:
      return "correctionModeLength";
    case CorrectionMeans::curve:
      return "correctionModeCurves";
    case CorrectionMeans::transition:
      return "correctionModeTransition";
    case CorrectionMeans::conditioned:
      return "correctionModeConditioned";
  }
  return "correctionModeCurves";
}

std::string_view kindKey(JunctionKind kind) {
  switch (kind) {
    case JunctionKind::continuous:
      return "junctionContinuous";
    case JunctionKind::adjustable:
      return "junctionAdjustable";
    case JunctionKind::structural:
      return "junctionStructural";
    case JunctionKind::closure:
      return "junctionClosure";
  }
  return "junctionContinuous";
}

// "2 · C5"; the closing dwell, which no typed segment holds, by its name.
std::string segmentText(const MainController& controller, std::size_t segment,
                        const std::string& code) {
  const Language language = controller.language();
  // An index at or past the last typed point's is the closing dwell: with 3 points, segments 0 and
  // 1 are typed and index 2 reads as the closing dwell.
  if (segment + 1 >= controller.points().size())
    return translate("junctionClosingDwell", {}, language);
  // Segments are shown numbered from 1, with a dash when no law is chosen.
  return std::to_string(segment + 1) + " · " +
         (code.empty() ? std::string("—")
                       : curveShortCode(code, controller.customCurves(), language));
}

}  // namespace

std::vector<double> junctionAngles(const MainController& controller) {
  const std::vector<Point>& points = controller.points();
  std::vector<double> angles;
  for (const JunctionDiagnostic& junction : controller.junctions()) {
    // A junction sits where its from-segment ends, at the next typed point. The last segment has
    // no point after it, so its end is 360.
    angles.push_back(junction.fromSegment + 1 < points.size() ? points[junction.fromSegment + 1].x
                                                              : 360.0);
  }
  return angles;
}

std::vector<double> brokenJunctionAngles(const MainController& controller) {
  const std::vector<double> angles = junctionAngles(controller);
  std::vector<double> broken;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // Every kind other than continuous counts as broken, so adjustable, structural and closure
    // junctions are all marked.
    if (controller.junctions()[i].kind != JunctionKind::continuous) broken.push_back(angles[i]);
  }
  return broken;
}

JunctionsTable junctionsTable(const MainController& controller) {
  JunctionsTable table;
  const Language language = controller.language();
  const std::string length(lengthUnitLabel(controller.settings().measurementUnit, language));
  // In Portuguese the jerk letter is P, matching the E, V, A, P letters used for the gap headers.
  const std::string criterion = controller.curveMatchMode() == MatchMode::vaj
                                    ? (language == Language::pt ? "V-A-P" : "V-A-J")
                                    : "V-A";
  const auto letters =
      language == Language::pt ? std::array{"E", "V", "A", "P"} : std::array{"S", "V", "A", "J"};
  const std::array<std::string, 4> units{length, length + "/rad", length + "/rad²",
                                         length + "/rad³"};
  table.headers = {"θ (°)", translate("junctionFromTo", {}, language),
                   translate("junctionVerdict", {{"criterion", criterion}}, language)};
  for (std::size_t q = 0; q < 4; ++q) {
    // Four gap columns follow the three fixed ones, each a Δ with its letter and the length unit
    // over the matching power of rad in brackets.
    table.headers.push_back("Δ" + std::string(letters[q]) + " (" + units[q] + ")");
  }

  if (!controller.displayedSolution()) {
    // Without a displayed solution, the table states the controller's display problem, or asks for
    // a curve when there is none.
    table.empty = controller.displayProblem() ? *controller.displayProblem()
                                              : Message{"selectCurveJunctions", {}};
    return table;
  }
  // Every gap is multiplied by the same length scale, because V, A and J are lengths per power of
  // radian and only their length part changes.
  const double scale = lengthDisplayScale(controller.settings().measurementUnit);
  const std::vector<double> angles = junctionAngles(controller);
  for (std::size_t i = 0; i < controller.junctions().size(); ++i) {
    const JunctionDiagnostic& d = controller.junctions()[i];
    JunctionRow row;
    row.angle = angles[i];
    row.from = segmentText(controller, d.fromSegment, d.fromCurve);
    row.to = segmentText(controller, d.toSegment, d.toCurve);
    row.gaps = {d.displacementGap * scale, d.velocityGap * scale, d.accelerationGap * scale,
                d.jerkGap * scale};
    row.kind = d.kind;
    row.verdict = translate(kindKey(d.kind), {}, language);
    std::string names, methods;
    // The means are joined two ways: comma-separated names after the verdict, and one
    // correction-window method per line in the tooltip under its heading.
    for (const CorrectionMeans means : d.adjustableBy) {
      names += (names.empty() ? "" : ", ") + translate(meansKey(means), {}, language);
      methods += (methods.empty() ? "" : "\n") + translate(meansMethodKey(means), {}, language);
    }
    if (!names.empty()) row.verdict += ": " + names;
    if (!methods.empty()) {
      row.verdictDetail = translate("junctionMeansTooltip", {}, language) + "\n" + methods;
    }
    table.rows.push_back(std::move(row));
  }
  // A solution without junctions gets a message rather than a table with no rows.
  if (table.rows.empty()) table.empty = Message{"junctionsNone", {}};
  return table;
}

}  // namespace lobewright
