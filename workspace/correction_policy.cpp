/*
 * Implements the correction policy that the window, the main window and the command line share. It
 * clamps display decimals into the smallest span a correction may produce, and it keeps the
 * pressure objective for roller followers. It turns a ranked solution into a candidate, and then
 * into a copy of the project with that candidate in place. It also writes the two candidate
 * records. Both records go through writeCandidateMembers, and the listing also adds the badge and
 * every metric.
 */
#include "workspace/correction_policy.h"

#include "i18n/number_text.h"
#include "project/project_text.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

// 10^-8 degrees is already far below anything a cam is made to.
constexpr int kMaximumBetaDecimals = 8;
constexpr int kFallbackBetaDecimals = 2;
// Digits after the point of a stored eccentricity: a nanometre, well past any drawing.
constexpr int kEccentricityDecimals = 9;

// The members both records share, in their order: the id, the badge when listed, the points, the
// laws, the custom curves and the eccentricity. The main window takes the points as the project
// holds them (with their conditions); a listing gives their coordinates.
void writeCandidateMembers(JsonTextWriter& w, const RankedSolution& solution, bool listing) {
  w.key("id");
  w.value(solution.id);
  if (listing) {
    w.key("badge");
    w.value(enumText(solution.badge));
  }
  w.key("points");
  w.beginArray();
  for (const Point& point : solution.points) {
    // The listing writes bare coordinates, and the record for the main window writes each point as
    // the project holds it.
    if (!listing) {
      writeJson(w, point);
      continue;
    }
    w.beginObject();
    w.key("x");
    w.value(point.x);
    w.key("y");
    w.value(point.y);
    w.endObject();
  }
  w.endArray();
  w.key("curves");
  w.beginArray();
  for (const std::string& code : solution.curves) w.value(code);
  w.endArray();
  w.key("customCurves");
  w.beginArray();
  for (const CustomCurveDefinition& curve : solution.customCurves) writeJson(w, curve);
  w.endArray();
  // The key appears only when the solution carries an eccentricity, so the record for a solution
  // without one has no such member.
  if (solution.rollerEccentricity) {
    w.key("rollerEccentricity");
    w.value(*solution.rollerEccentricity);
  }
}

void writeMetrics(JsonTextWriter& w, const CorrectionMetrics& m) {
  w.beginObject();
  const auto number = [&](std::string_view key, double value) {
    w.key(key);
    w.value(value);
  };
  const auto count = [&](std::string_view key, std::size_t value) {
    w.key(key);
    w.value(static_cast<int>(value));
  };
  number("changeScore", m.changeScore);
  count("changedBetas", m.changedBetas);
  count("changedLengths", m.changedLengths);
  count("changedCurves", m.changedCurves);
  w.key("changedEccentricity");
  w.value(m.changedEccentricity);
  number("maximumVelocity", m.maximumVelocity);
  number("maximumAcceleration", m.maximumAcceleration);
  number("maximumJerk", m.maximumJerk);
  number("maximumJerkJump", m.maximumJerkJump);
  number("minimumBaseRadius", m.minimumBaseRadius);
  number("minimumPrimitiveRadius", m.minimumPrimitiveRadius);
  number("maximumPressureAngle", m.maximumPressureAngle);
  number("minimumCurvatureRadius", m.minimumCurvatureRadius);
  w.endObject();
}

}  // namespace

// Worked examples: places 3.7 truncates to 3 and gives 0.001, places 12 clamps to 8 and gives
// 1e-8, places -1 clamps to 0 and gives 1, and NaN falls back to 2 and gives 0.01.
double minimumBetaForDecimals(double places) {
  const int decimals =
      std::isfinite(places)
          ? static_cast<int>(std::clamp(std::trunc(places), 0.0, double(kMaximumBetaDecimals)))
          : kFallbackBetaDecimals;
  return std::pow(10.0, -decimals);
}

bool objectiveNeedsRoller(CorrectionObjective objective) {
  return objective == CorrectionObjective::pressure;
}

CorrectionCandidate candidateOf(const RankedSolution& solution) {
  return CorrectionCandidate{solution.points, solution.curves, solution.customCurves,
                             solution.rollerEccentricity};
}

std::optional<std::string> appliedEccentricityText(std::optional<double> eccentricity) {
  if (!eccentricity || !std::isfinite(*eccentricity)) return std::nullopt;
  // The number is formatted for English whatever the window's language, so the stored text always
  // uses a decimal point.
  return formatLocaleNumber(*eccentricity, Language::en, kEccentricityDecimals);
}

Project withCandidateApplied(Project project, const CorrectionCandidate& candidate) {
  project.points = candidate.points;
  project.selectedCurves = candidate.curves;
  project.customCurves = candidate.customCurves;
  // When the text is absent, the eccentricity the project already had stays in the copy that is
  // returned.
  if (auto text = appliedEccentricityText(candidate.rollerEccentricity)) {
    project.cam.rollerEccentricity = std::move(*text);
  }
  return project;
}

std::string correctionCandidateJson(const RankedSolution& solution) {
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  writeCandidateMembers(w, solution, false);
  w.endObject();
  return w.take();
}

JsonValue rankedSolutionJson(const RankedSolution& solution) {
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  writeCandidateMembers(w, solution, true);
  w.key("metrics");
  writeMetrics(w, solution.metrics);
  w.endObject();
  // The writer only produces text, so the listing's record is parsed back into a JsonValue for the
  // command line to embed.
  return JsonValue::parse(w.take());
}

}  // namespace lobewright
