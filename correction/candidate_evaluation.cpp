#include "base/angles.h"
#include "base/trig.h"
#include "correction/correction_run.h"
#include "correction/tolerances.h"
#include "engine/catalogue.h"
#include "engine/coupling.h"
#include "engine/custom_curve.h"
#include "engine/errors.h"
#include "geometry/profile.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lobewright {

namespace {

// Samples per degree of every candidate's solve.
constexpr double kEvaluationResolution = 4;

std::vector<double> spansOf(std::span<const Point> points) {
  std::vector<double> spans;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    spans.push_back(points[k + 1].x - points[k].x);
  return spans;
}

std::vector<double> changesOf(std::span<const Point> points) {
  std::vector<double> changes;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    changes.push_back(points[k + 1].y - points[k].y);
  return changes;
}

std::size_t countDifference(std::size_t a, std::size_t b) {
  return a > b ? a - b : b - a;
}

double largestMagnitude(const std::vector<double>& values) {
  double largest = 0;
  for (const double value : values) largest = std::max(largest, std::fabs(value));
  return largest;
}

struct MotionPeaks {
  double velocity = 0, acceleration = 0, jerk = 0;
};

// Each library law's peaks between the samples too: a law over a span far shorter than the
// sample step would otherwise hide its whole motion and look like the gentlest of candidates.
MotionPeaks lawPeaks(const ClosedCycle& cycle,
                     std::span<const CustomCurveDefinition> customCurves) {
  constexpr int kPositions = 64;
  std::vector<double> spans;
  for (std::size_t k = 0; k + 1 < cycle.points.size(); ++k)
    spans.push_back(cycle.points[k + 1].x - cycle.points[k].x);
  const std::vector<SegmentEvaluation> segments =
      evaluateSegments(cycle.curves, spans, cycle.points, customCurves);
  MotionPeaks peaks;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const SegmentEvaluation& segment = segments[k];
    if (catalogueIndex(cycle.curves[k]) < 0 || segment.definition.isDwell()) continue;
    const double beta = toRadians(spans[k]);
    for (int m = 0; m <= kPositions; ++m) {
      const Svaj value = segment.definition.evaluate(segment.length, beta, beta * m / kPositions);
      if (std::isfinite(value.v)) peaks.velocity = std::max(peaks.velocity, std::fabs(value.v));
      if (std::isfinite(value.a))
        peaks.acceleration = std::max(peaks.acceleration, std::fabs(value.a));
      if (std::isfinite(value.j)) peaks.jerk = std::max(peaks.jerk, std::fabs(value.j));
    }
  }
  return peaks;
}

// The largest pressure angle, degrees, over the samples for a roller centre at eccentricity e
// on pitch radius rp; +∞ when the eccentricity does not fit inside the pitch circle.
class PressureAngleScan {
 public:
  PressureAngleScan(const Solution& samples, double pitchRadius, RotationDirection direction)
      : samples_(samples),
        pitchRadius_(pitchRadius),
        sign_(directionSign(direction)),
        y_(samples.S.size()),
        x_(samples.S.size()),
        angles_(samples.S.size()) {}

  double operator()(double eccentricity) {
    if (std::fabs(eccentricity) > pitchRadius_) return std::numeric_limits<double>::infinity();
    const double distance =
        std::sqrt(std::max(0.0, pitchRadius_ * pitchRadius_ - eccentricity * eccentricity));
    for (std::size_t i = 0; i < y_.size(); ++i) {
      y_[i] = samples_.V[i] - sign_ * eccentricity;
      x_[i] = distance + samples_.S[i];
    }
    atan2Fast(y_, x_, angles_);
    return largestMagnitude(angles_) * 180 / std::numbers::pi;
  }

 private:
  const Solution& samples_;
  double pitchRadius_;
  int sign_;
  std::vector<double> y_, x_, angles_;
};

// A measure that could not be taken ranks after every measured one.
double rankingValue(double value) {
  return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

// One ordering of the solutions: ascending by a primary and then a secondary measure, equal
// ones keeping their order.
template <class Primary, class Secondary>
std::vector<std::size_t> ordering(std::span<const EvaluatedSolution> solutions, Primary primary,
                                  Secondary secondary) {
  std::vector<std::size_t> order(solutions.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const CorrectionMetrics& ma = solutions[a].metrics;
    const CorrectionMetrics& mb = solutions[b].metrics;
    const double pa = rankingValue(primary(ma)), pb = rankingValue(primary(mb));
    if (pa != pb) return pa < pb;
    return rankingValue(secondary(ma)) < rankingValue(secondary(mb));
  });
  return order;
}

}  // namespace

std::optional<RollerParameters> rollerParametersOf(const Project& project) {
  const CamData& cam = project.cam;
  if (cam.follower != FollowerType::roller) return std::nullopt;
  RollerParameters roller;
  roller.rollerRadius = readLocaleNumber(cam.rollerRadius);
  roller.primitiveRadius = readLocaleNumber(cam.rollerPrimitiveRadius);
  if (!roller.primitiveRadius && cam.rollerBaseRadius && roller.rollerRadius) {
    if (const auto base = readLocaleNumber(*cam.rollerBaseRadius)) {
      roller.primitiveRadius = *base + *roller.rollerRadius;
    }
  }
  roller.eccentricity = readLocaleNumber(cam.rollerEccentricity).value_or(0);
  roller.rotationDirection = project.settings.rotationDirection;
  return roller;
}

CorrectionMetrics changeMetrics(std::span<const Point> points, std::span<const std::string> curves,
                                std::span<const Point> candidatePoints,
                                std::span<const std::string> candidateCurves,
                                std::optional<double> eccentricity,
                                std::optional<double> newEccentricity) {
  CorrectionMetrics metrics;
  const std::size_t extra = countDifference(candidateCurves.size(), curves.size());
  double score = static_cast<double>(extra);
  metrics.changedBetas = extra;
  metrics.changedLengths = extra;

  const std::vector<double> spans = spansOf(points), newSpans = spansOf(candidatePoints);
  for (std::size_t k = 0; k < std::min(spans.size(), newSpans.size()); ++k) {
    const double difference = newSpans[k] - spans[k];
    if (std::fabs(difference) <= kTolerance) continue;
    ++metrics.changedBetas;
    score += std::pow(difference / std::max(1.0, spans[k]), 2);
  }

  const std::vector<double> changes = changesOf(points), newChanges = changesOf(candidatePoints);
  const double scale = std::max(1.0, largestMagnitude(changes));
  for (std::size_t k = 0; k < std::min(changes.size(), newChanges.size()); ++k) {
    const double difference = newChanges[k] - changes[k];
    if (std::fabs(difference) <= kTolerance) continue;
    ++metrics.changedLengths;
    score += std::pow(difference / scale, 2);
  }

  for (std::size_t k = 0; k < std::min(curves.size(), candidateCurves.size()); ++k) {
    if (curves[k] != candidateCurves[k]) ++metrics.changedCurves;
  }
  if (curves.size() > candidateCurves.size()) {
    metrics.changedCurves += curves.size() - candidateCurves.size();
  }
  score += 0.25 * static_cast<double>(metrics.changedCurves);

  metrics.changedEccentricity =
      eccentricity && newEccentricity && !nearEqual(*eccentricity, *newEccentricity);
  if (metrics.changedEccentricity) {
    score +=
        std::pow((*newEccentricity - *eccentricity) / std::max(1.0, std::fabs(*eccentricity)), 2);
  }
  metrics.changeScore = std::sqrt(score);
  return metrics;
}

double searchEccentricity(const Solution& samples, const RollerParameters& roller) {
  const std::optional<double> pitch = roller.primitiveRadius;
  if (!pitch || !std::isfinite(*pitch) || !(*pitch > 0)) return roller.eccentricity;
  PressureAngleScan angleAt(samples, *pitch, roller.rotationDirection);
  const double bound = *pitch * (1 - 1e-9);
  double best = std::clamp(roller.eccentricity, -bound, bound);
  double bestAngle = angleAt(best);
  const auto tryValue = [&](double eccentricity) {
    const double angle = angleAt(eccentricity);
    if (angle < bestAngle) {
      best = eccentricity;
      bestAngle = angle;
    }
  };
  tryValue(0);
  double low = -bound, high = bound;
  for (int pass = 0; pass < 4; ++pass) {
    const int steps = pass == 0 ? 100 : 40;
    const double step = (high - low) / steps;
    for (int i = 0; i <= steps; ++i) tryValue(low + step * i);
    low = std::max(-bound, best - step);
    high = std::min(bound, best + step);
  }
  return best;
}

std::optional<EvaluatedSolution> evaluateCandidate(std::span<const Point> points,
                                                   std::span<const std::string> curves,
                                                   const CorrectionCandidate& candidate,
                                                   const std::optional<RollerParameters>& roller,
                                                   bool adjustEccentricity, MatchMode matchMode) {
  if (candidate.points.empty() || candidate.curves.size() + 1 != candidate.points.size()) {
    return std::nullopt;
  }
  for (const std::string& curve : candidate.curves) {
    if (curve.empty()) return std::nullopt;
  }
  // A follower below its lowest position is no motion a project can hold.
  for (const Point& point : candidate.points) {
    if (!(point.y >= 0)) return std::nullopt;
  }

  EvaluatedSolution evaluated;
  MotionPeaks peaks;
  evaluated.points = candidate.points;
  evaluated.curves = candidate.curves;
  try {
    evaluated.customCurves = synchronizeCustomCurveDisplacements(candidate.points, candidate.curves,
                                                                 candidate.customCurves);
    const ClosedCycle cycle =
        closeCycle(candidate.points, candidate.curves, kCorrectionClosingThreshold);
    std::vector<std::vector<std::string>> choices;
    for (const std::string& curve : cycle.curves) choices.push_back({curve});
    std::vector<CycleResult> results = solveCycle(cycle.points, choices, kEvaluationResolution,
                                                  false, matchMode, evaluated.customCurves);
    if (results.empty() || !results.front().isContinuous) return std::nullopt;
    evaluated.solution = std::move(results.front());
    peaks = lawPeaks(cycle, evaluated.customCurves);
    evaluated.diagnostics =
        diagnoseJunctions(candidate.points, candidate.curves, matchMode, evaluated.customCurves);
  } catch (const EngineError&) {
    return std::nullopt;
  } catch (const CustomCurveError&) {
    return std::nullopt;
  }
  for (const JunctionDiagnostic& junction : evaluated.diagnostics) {
    if (junction.kind != JunctionKind::continuous) return std::nullopt;
  }

  const Solution& samples = evaluated.solution.plot;
  if (roller) {
    evaluated.rollerEccentricity = adjustEccentricity ? searchEccentricity(samples, *roller)
                                   : candidate.rollerEccentricity ? *candidate.rollerEccentricity
                                                                  : roller->eccentricity;
  }

  CorrectionMetrics metrics;
  try {
    metrics.minimumBaseRadius = flatFollowerProfile(samples, std::nullopt).minimumBaseRadius;
    const Profile recommended =
        roller ? rollerFollowerProfile(samples, std::nullopt, roller->rollerRadius,
                                       evaluated.rollerEccentricity, roller->rotationDirection)
               : rollerFollowerProfile(samples, std::nullopt, std::nullopt, 0.0,
                                       RotationDirection::clockwise);
    const Profile judged =
        roller && roller->primitiveRadius
            ? rollerFollowerProfile(samples, roller->primitiveRadius, roller->rollerRadius,
                                    evaluated.rollerEccentricity, roller->rotationDirection)
            : recommended;
    const double none = std::numeric_limits<double>::quiet_NaN();
    metrics.minimumPrimitiveRadius = recommended.minimumPrimitiveRadius.value_or(none);
    metrics.maximumPressureAngle = judged.maximumPressureAngle.value_or(none);
    metrics.minimumCurvatureRadius = judged.minimumCurvatureRadius.value_or(none);
  } catch (const EngineError&) {
    return std::nullopt;
  }

  const CorrectionMetrics changes = changeMetrics(
      points, curves, candidate.points, candidate.curves,
      roller ? std::optional(roller->eccentricity) : std::nullopt, evaluated.rollerEccentricity);
  metrics.changeScore = changes.changeScore;
  metrics.changedBetas = changes.changedBetas;
  metrics.changedLengths = changes.changedLengths;
  metrics.changedCurves = changes.changedCurves;
  metrics.changedEccentricity = changes.changedEccentricity;
  metrics.maximumVelocity = std::max(largestMagnitude(samples.V), peaks.velocity);
  metrics.maximumAcceleration = std::max(largestMagnitude(samples.A), peaks.acceleration);
  metrics.maximumJerk = std::max(largestMagnitude(samples.J), peaks.jerk);
  for (const JunctionDiagnostic& junction : evaluated.diagnostics) {
    metrics.maximumJerkJump = std::max(metrics.maximumJerkJump, std::fabs(junction.jerkGap));
  }
  evaluated.metrics = metrics;
  return evaluated;
}

std::vector<RankedSolution> rankCandidates(std::span<const EvaluatedSolution> solutions,
                                           CorrectionObjective objective, bool rollerFollower) {
  if (solutions.empty()) return {};
  const auto changeScore = [](const CorrectionMetrics& m) { return m.changeScore; };
  const auto acceleration = [](const CorrectionMetrics& m) { return m.maximumAcceleration; };
  const auto orderBy = [&](CorrectionObjective by) {
    switch (by) {
      case CorrectionObjective::acceleration:
        return ordering(solutions, acceleration, changeScore);
      case CorrectionObjective::jerk:
        return ordering(
            solutions, [](const CorrectionMetrics& m) { return m.maximumJerk; }, changeScore);
      case CorrectionObjective::compact:
        return ordering(
            solutions, [](const CorrectionMetrics& m) { return m.minimumPrimitiveRadius; },
            changeScore);
      case CorrectionObjective::pressure:
        return ordering(
            solutions, [](const CorrectionMetrics& m) { return m.maximumPressureAngle; },
            changeScore);
      case CorrectionObjective::change:
      case CorrectionObjective::all:
        break;
    }
    return ordering(solutions, changeScore, acceleration);
  };
  const auto badgeOf = [](CorrectionObjective by) {
    switch (by) {
      case CorrectionObjective::acceleration:
        return CorrectionBadge::acceleration;
      case CorrectionObjective::jerk:
        return CorrectionBadge::jerk;
      case CorrectionObjective::compact:
        return CorrectionBadge::compact;
      case CorrectionObjective::pressure:
        return CorrectionBadge::pressure;
      case CorrectionObjective::change:
      case CorrectionObjective::all:
        break;
    }
    return CorrectionBadge::recommended;
  };

  std::vector<std::pair<std::size_t, CorrectionBadge>> picks;
  if (objective == CorrectionObjective::all) {
    std::vector<CorrectionObjective> shown = {
        CorrectionObjective::acceleration, CorrectionObjective::jerk, CorrectionObjective::compact};
    if (rollerFollower) shown.push_back(CorrectionObjective::pressure);
    shown.push_back(CorrectionObjective::change);
    for (const CorrectionObjective by : shown) picks.emplace_back(orderBy(by).front(), badgeOf(by));
  } else {
    const std::vector<std::size_t> order = orderBy(objective);
    for (std::size_t i = 0; i < std::min<std::size_t>(4, order.size()); ++i) {
      picks.emplace_back(order[i], badgeOf(objective));
    }
  }

  std::vector<RankedSolution> ranked;
  for (std::size_t position = 0; position < picks.size(); ++position) {
    const auto& [index, badge] = picks[position];
    const EvaluatedSolution& solution = solutions[index];
    const CorrectionCandidate key{solution.points, solution.curves, solution.customCurves,
                                  solution.rollerEccentricity};
    ranked.push_back(RankedSolution{solution,
                                    "correction-" + std::string(enumText(objective)) + '-' +
                                        std::to_string(position) + '-' + candidateKey(key),
                                    badge});
  }
  return ranked;
}

std::string_view objectiveLabelKey(CorrectionObjective objective) {
  switch (objective) {
    case CorrectionObjective::acceleration:
      return "correctionAcceleration";
    case CorrectionObjective::jerk:
      return "correctionJerk";
    case CorrectionObjective::compact:
      return "correctionCompact";
    case CorrectionObjective::change:
      return "correctionRecommended";
    case CorrectionObjective::pressure:
      return "correctionPressureAngle";
    case CorrectionObjective::all:
      break;
  }
  return "correctionAllObjectives";
}

std::string_view badgeLabelKey(CorrectionBadge badge) {
  switch (badge) {
    case CorrectionBadge::acceleration:
      return "correctionAcceleration";
    case CorrectionBadge::jerk:
      return "correctionJerk";
    case CorrectionBadge::compact:
      return "correctionCompact";
    case CorrectionBadge::pressure:
      return "correctionPressureAngle";
    case CorrectionBadge::recommended:
      break;
  }
  return "correctionRecommended";
}

std::string_view correctionFailureKey(CorrectionFailure failure, MatchMode matchMode) {
  switch (failure) {
    case CorrectionFailure::structural:
      return "correctionStructuralFailure";
    case CorrectionFailure::limits:
      return "correctionLimitsFailure";
    case CorrectionFailure::noCandidate:
      return matchMode == MatchMode::vaj ? "correctionCandidateFailureVaj"
                                         : "correctionCandidateFailure";
    case CorrectionFailure::none:
      break;
  }
  return {};
}

}  // namespace lobewright
