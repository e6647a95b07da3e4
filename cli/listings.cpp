/*
 * Turns junction diagnostics and correction results into what diagnose and correct print, as JSON
 * values or as plain text. Every number in the text forms goes through gapText, so a NaN prints as
 * "-" everywhere. The JSON forms keep the input's order and write each enumeration through
 * enumText. The text forms append to one string: one line per junction, or one block per ranked
 * solution.
 */
#include "cli/listings.h"

#include "base/decimal.h"
#include "export/tables.h"
#include "i18n/dictionary.h"
#include "workspace/correction_policy.h"

#include <cmath>

namespace lobewright::cli {

// Example: 0.123456789 is rounded by round8 before csvNumber writes it. An infinity skips round8,
// because std::isfinite is false for it, and reaches csvNumber unchanged.
std::string gapText(double value) {
  if (std::isnan(value)) return "-";
  return csvNumber(std::isfinite(value) ? round8(value) : value);
}

// Builds one object per diagnostic, in input order. The gaps go through jsonNumber rather than
// gapText, so JSON never shows the text form's "-".
JsonValue diagnosticsJson(std::span<const JunctionDiagnostic> diagnostics) {
  JsonValue json = JsonValue::array();
  for (const JunctionDiagnostic& d : diagnostics) {
    JsonValue item = JsonValue::object();
    item["index"] = d.index;
    item["fromSegment"] = d.fromSegment;
    item["toSegment"] = d.toSegment;
    item["fromCurve"] = d.fromCurve;
    item["toCurve"] = d.toCurve;
    item["displacementGap"] = jsonNumber(d.displacementGap);
    item["velocityGap"] = jsonNumber(d.velocityGap);
    item["accelerationGap"] = jsonNumber(d.accelerationGap);
    item["jerkGap"] = jsonNumber(d.jerkGap);
    item["kind"] = std::string(enumText(d.kind));
    JsonValue means = JsonValue::array();
    // Writes the means in the order the diagnostic holds them; a diagnostic with none gets an
    // empty array.
    for (const CorrectionMeans m : d.adjustableBy) means.push_back(std::string(enumText(m)));
    item["adjustableBy"] = std::move(means);
    json.push_back(std::move(item));
  }
  return json;
}

std::string diagnosticsText(std::span<const JunctionDiagnostic> diagnostics) {
  std::string text;
  for (const JunctionDiagnostic& d : diagnostics) {
    // An empty curve code prints as "-", so every line keeps the same space-separated fields.
    const auto curve = [](const std::string& code) {
      return code.empty() ? std::string("-") : code;
    };
    text += std::to_string(d.index) + ' ' + curve(d.fromCurve) + " -> " + curve(d.toCurve) + ' ' +
            std::string(enumText(d.kind)) + " dS=" + gapText(d.displacementGap) +
            " dV=" + gapText(d.velocityGap) + " dA=" + gapText(d.accelerationGap) +
            " dJ=" + gapText(d.jerkGap) + '\n';
  }
  return text;
}

// Holds the failure's text, the diagnostics and every solution in rank order; with no solutions,
// "solutions" is an empty array.
JsonValue correctionJson(const CorrectionRunResult& result) {
  JsonValue json = JsonValue::object();
  json["failure"] = std::string(enumText(result.failure));
  json["diagnostics"] = diagnosticsJson(result.diagnostics);
  JsonValue solutions = JsonValue::array();
  for (const RankedSolution& solution : result.solutions) {
    solutions.push_back(rankedSolutionJson(solution));
  }
  json["solutions"] = std::move(solutions);
  return json;
}

std::string correctionText(const CorrectionRunResult& result, Language language) {
  std::string text;
  // Ranks print from 1. A newline goes before every block but the first, so blocks are separated
  // by one empty line and the text never ends with one.
  for (std::size_t rank = 0; rank < result.solutions.size(); ++rank) {
    const RankedSolution& s = result.solutions[rank];
    const CorrectionMetrics& m = s.metrics;
    if (rank > 0) text += '\n';
    text +=
        std::to_string(rank + 1) + ". " + translate(badgeLabelKey(s.badge), {}, language) + '\n';
    text += "id: " + s.id + '\n';
    std::string curves, points;
    // Joins the curve codes with " - " and puts no separator before the first; with no curves the
    // line is just "curves: ".
    for (const std::string& curve : s.curves) curves += (curves.empty() ? "" : " - ") + curve;
    for (const Point& point : s.points) {
      // Writes each point as x,y through gapText, with a space between points.
      points += (points.empty() ? "" : " ") + gapText(point.x) + ',' + gapText(point.y);
    }
    text += "curves: " + curves + '\n';
    text += "points: " + points + '\n';
    // This line appears only when the solution carries an eccentricity.
    if (s.rollerEccentricity) text += "eccentricity: " + gapText(*s.rollerEccentricity) + '\n';
    text += "changed: beta=" + std::to_string(m.changedBetas) +
            " length=" + std::to_string(m.changedLengths) +
            " curves=" + std::to_string(m.changedCurves) +
            " eccentricity=" + (m.changedEccentricity ? "yes" : "no") +
            " score=" + gapText(m.changeScore) + '\n';
    text += "maxV=" + gapText(m.maximumVelocity) + " maxA=" + gapText(m.maximumAcceleration) +
            " maxJ=" + gapText(m.maximumJerk) + " jerkJump=" + gapText(m.maximumJerkJump) + '\n';
    text += "minBaseRadius=" + gapText(m.minimumBaseRadius) +
            " minPitchRadius=" + gapText(m.minimumPrimitiveRadius) +
            " maxPressureAngle=" + gapText(m.maximumPressureAngle) +
            " minCurvatureRadius=" + gapText(m.minimumCurvatureRadius) + '\n';
  }
  return text;
}

}  // namespace lobewright::cli
