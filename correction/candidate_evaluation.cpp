/*
 * Evaluates correction candidates and ranks them. evaluateCandidate checks a candidate's shape,
 * couples its custom curves, closes and solves its cycle, and rejects it unless every segment and
 * junction is continuous. It then builds one sample list: the solve's grid merged with each
 * segment's own end samples, plus interior samples for short segments. The eccentricity search,
 * the motion peaks and the cam figures are all taken from that list, and the change measures are
 * taken last from the raw points. rankCandidates orders the results by objective, and the
 * remaining functions map enums to dictionary keys.
 */
#include "base/angles.h"
#include "base/trig.h"
#include "correction/correction_run.h"
#include "correction/tolerances.h"
#include "engine/coupling.h"
#include "engine/custom_curve.h"
#include "engine/errors.h"
#include "geometry/profile.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lobewright {

namespace {

// Samples per degree of every candidate's solve.
constexpr double kEvaluationResolution = 4;

// The k-th span is the x distance from point k to point k+1, so n points give n−1 spans and zero
// or one point gives none; for x of 0, 90 and 180 the spans are 90 and 90.
std::vector<double> spansOf(std::span<const Point> points) {
  std::vector<double> spans;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    spans.push_back(points[k + 1].x - points[k].x);
  return spans;
}

// Signed y differences between neighbouring points, the same shape as spansOf; for y of 0, 8 and 0
// the changes are 8 and −8.
std::vector<double> changesOf(std::span<const Point> points) {
  std::vector<double> changes;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    changes.push_back(points[k + 1].y - points[k].y);
  return changes;
}

// Takes the absolute difference without subtracting the larger from the smaller, which would wrap
// around on unsigned sizes.
std::size_t countDifference(std::size_t a, std::size_t b) {
  return a > b ? a - b : b - a;
}

// Returns 0 for an empty vector. A NaN value never replaces the running largest, because std::max
// keeps its first argument when the comparison is false.
double largestMagnitude(const std::vector<double>& values) {
  double largest = 0;
  for (const double value : values) largest = std::max(largest, std::fabs(value));
  return largest;
}

// A segment the solve's step leaves fewer samples inside than this is also sampled at this many
// evenly spaced positions of its own; a cycle of many short segments gets fewer positions per
// segment, so that no candidate adds more than kExtraSamples, but never fewer than
// kFewestSegmentSamples.
constexpr std::size_t kSegmentSamples = 64;
constexpr std::size_t kFewestSegmentSamples = 8;
constexpr std::size_t kExtraSamples = 16384;

// The samples the measures are taken from: the solve's, and every segment's own two ends, and
// positions inside it when the solve's step leaves it too few. A law over a span far shorter
// than the step would otherwise hide its whole motion (a near-vertical drop looking like the
// gentlest of candidates) and every figure would be the samples' rather than the design's.
Solution measuredSamplesOf(const Solution& grid, std::span<const double> spans,
                           std::span<const SegmentEvaluation> segments) {
  // For 10 segments, 16384/10 = 1638 is clamped down to 64. For 1000 segments it gives 16. For
  // 4000 segments, 4 is raised to 8. With no segments, the max with 1 avoids dividing by zero.
  const std::size_t positions =
      std::clamp(kExtraSamples / std::max<std::size_t>(1, segments.size()), kFewestSegmentSamples,
                 kSegmentSamples);
  // Every add pushes all five channels at the same index, so theta, S, V, A and J stay parallel
  // and ascend together.
  Solution measured;
  // A shift turns a segment-local angle, which starts at 0, into a cycle angle. Grid samples
  // already carry cycle angles and are added with shift 0.
  const auto add = [&](const Solution& from, std::size_t i, double shift) {
    measured.theta.push_back(from.theta[i] + shift);
    measured.S.push_back(from.S[i]);
    measured.V.push_back(from.V[i]);
    measured.A.push_back(from.A[i]);
    measured.J.push_back(from.J[i]);
  };
  // The cycle angle where segment k starts, found by adding up the spans before it.
  double start = 0;
  std::size_t next = 0;  // the first grid sample not yet taken
  std::vector<double> own;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const double span = spans[k], end = start + span;
    while (next < grid.theta.size() && grid.theta[next] <= start) ++next;
    // After this scan, inside is one past the last grid sample strictly inside (start, end), and
    // inside − next counts them.
    std::size_t inside = next;
    while (inside < grid.theta.size() && grid.theta[inside] < end) ++inside;
    // The segment's own local positions always start at 0 and end at the span.
    own.assign(1, 0.0);
    // Example: a 2° span at 4 samples per degree leaves about 7 grid samples inside. That is below
    // 64, so 63 more positions at 2·m/64 are added.
    if (inside - next < positions) {
      for (std::size_t m = 1; m < positions; ++m) {
        own.push_back(span * static_cast<double>(m) / static_cast<double>(positions));
      }
    }
    own.push_back(span);
    // Solves this one segment alone at its own positions by passing one-element spans of its span
    // and its evaluation.
    const Solution ends = sampleCycleAt(std::span(&span, 1), segments.subspan(k, 1), own);
    // Both lists ascend: merged, the segment's own samples first where they meet.
    std::size_t o = 0;
    while (o < ends.theta.size() || next < inside) {
      // An own sample is taken when the grid samples inside are used up or when its cycle angle is
      // at or before the next grid angle; on a tie the own sample comes first.
      if (next == inside || (o < ends.theta.size() && start + ends.theta[o] <= grid.theta[next])) {
        add(ends, o++, start);
      } else {
        add(grid, next++, 0);
      }
    }
    // The next segment starts where this one ends.
    start = end;
  }
  return measured;
}

// The largest pressure angle, degrees, over the samples for a roller centre at eccentricity e
// on pitch radius rp; +∞ when the eccentricity does not fit inside the pitch circle.
//
// The angle at a sample is atan2(V − σe, d + S), with d = √(rp² − e²) > 0 inside the circle.
// With no S below 0 its size is that of the slope from the point (−d, σe), left of every sample,
// to the sample's (S, V). The steepest rising slope ends on a vertex of the upper convex hull of
// the samples, the steepest falling one on the lower hull; along a hull the slopes from a point
// on its left rise and then fall (fall and then rise), so each is found by bisection. The scan,
// run a few hundred times per search, then costs a few dozen slopes instead of a pass over
// thousands of samples. Samples with S below 0 are scanned whole.
class PressureAngleScan {
 public:
  using Sample = std::pair<double, double>;  // (S, V)

  // The hulls are used only when there is at least one sample and every sample has a finite,
  // non-negative S and a finite V. Otherwise every sample is kept for a full scan in each call.
  PressureAngleScan(const Solution& samples, double pitchRadius, RotationDirection direction)
      : pitchRadius_(pitchRadius), sign_(directionSign(direction)) {
    std::vector<Sample> points;
    points.reserve(samples.S.size());
    for (std::size_t i = 0; i < samples.S.size(); ++i) {
      points.emplace_back(samples.S[i], samples.V[i]);
    }
    hulls_ = !points.empty() && std::all_of(points.begin(), points.end(), [](const Sample& p) {
      return p.first >= 0 && std::isfinite(p.first) && std::isfinite(p.second);
    });
    if (!hulls_) {
      all_ = std::move(points);
      return;
    }
    // Monotone chain needs the points in ascending S (ascending V within equal S). Exact
    // duplicates are dropped after the sort.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Andrew's monotone chain, in ascending S.
    const auto turn = [](const Sample& a, const Sample& b, const Sample& c) {
      return (b.first - a.first) * (c.second - a.second) -
             (b.second - a.second) * (c.first - a.first);
    };
    for (const Sample& point : points) {
      // The upper chain pops on a left turn or a collinear point and keeps only right turns. The
      // lower chain below does the mirror image, so neither chain holds a collinear middle vertex.
      while (upper_.size() >= 2 && turn(upper_[upper_.size() - 2], upper_.back(), point) >= 0) {
        upper_.pop_back();
      }
      upper_.push_back(point);
      while (lower_.size() >= 2 && turn(lower_[lower_.size() - 2], lower_.back(), point) <= 0) {
        lower_.pop_back();
      }
      lower_.push_back(point);
    }
  }

  double operator()(double eccentricity) const {
    // An infinite angle can never beat a finite best, so the search never settles on an
    // eccentricity outside the pitch circle.
    if (std::fabs(eccentricity) > pitchRadius_) return std::numeric_limits<double>::infinity();
    // The max with 0 stops a slightly negative difference at |e| = rp, left by rounding, from
    // reaching sqrt.
    const double distance =
        std::sqrt(std::max(0.0, pitchRadius_ * pitchRadius_ - eccentricity * eccentricity));
    const double offset = sign_ * eccentricity;
    double largest = 0;
    const auto measure = [&](const Sample& p) {
      // Example: rp 40 and e 0 give d 40. A sample with S 10 and V 25 gives about atan2(25, 50) ≈
      // 26.6°.
      largest = std::max(largest, std::fabs(atan2Fast(p.second - offset, distance + p.first)));
    };
    if (!hulls_) {
      for (const Sample& p : all_) measure(p);
    } else {
      const auto slope = [&](const Sample& p) {
        return (p.second - offset) / (distance + p.first);
      };
      // The steepest rising slope lies on the upper chain and the steepest falling one on the
      // lower, found by maximising −slope. measure takes the absolute angle of both and keeps the
      // larger.
      measure(upper_[turningPoint(upper_, [&](const Sample& p) { return slope(p); })]);
      measure(lower_[turningPoint(lower_, [&](const Sample& p) { return -slope(p); })]);
    }
    return toDegrees(largest);
  }

 private:
  // The index where a sequence that rises and then falls is largest.
  template <class Value>
  static std::size_t turningPoint(const std::vector<Sample>& chain, Value value) {
    // A chain is never empty here, because hulls_ requires at least one sample, so size − 1 does
    // not wrap.
    std::size_t low = 0, high = chain.size() - 1;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      // If the next value is larger, the peak lies to the right; ties move left. For values 1, 3,
      // 5, 4: middle 1 moves low to 2, middle 2 sets high to 2, and index 2 is returned.
      if (value(chain[middle + 1]) > value(chain[middle])) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  double pitchRadius_;
  int sign_;
  // upper_ and lower_ are filled only when this is true, and all_ only when it is false.
  bool hulls_ = false;
  std::vector<Sample> upper_, lower_;  // hull vertices, ascending S
  std::vector<Sample> all_;            // every sample, when the hulls cannot be used
};

// A measure that could not be taken ranks after every measured one.
double rankingValue(double value) {
  // NaN compares false with everything, which would break the strict ordering that stable_sort
  // needs. As +∞, a missing measure sorts last, and two missing ones compare equal and fall
  // through to the secondary measure.
  return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

// One ordering of the solutions: ascending by a primary and then a secondary measure, equal
// ones keeping their order.
template <class Primary, class Secondary>
std::vector<std::size_t> ordering(std::span<const EvaluatedSolution> solutions, Primary primary,
                                  Secondary secondary) {
  // Sorts indices rather than solutions. stable_sort keeps full ties in evaluation order.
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

// Returns nothing unless the follower is a roller. A typed primitive radius that reads as a number
// wins. Otherwise base plus roller radius is used when both read, for example 30 + 10 = 40.
// Otherwise it stays empty.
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
  // An eccentricity that is absent or unreadable becomes 0.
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
  // Each segment added or removed adds 1 to the score and counts as one changed beta and one
  // changed length.
  const std::size_t extra = countDifference(candidateCurves.size(), curves.size());
  double score = static_cast<double>(extra);
  metrics.changedBetas = extra;
  metrics.changedLengths = extra;

  const std::vector<double> spans = spansOf(points), newSpans = spansOf(candidatePoints);
  for (std::size_t k = 0; k < std::min(spans.size(), newSpans.size()); ++k) {
    const double difference = newSpans[k] - spans[k];
    if (std::fabs(difference) <= kTolerance) continue;
    ++metrics.changedBetas;
    // A span change is relative to the old span, but never to less than 1. For example, 90 → 99
    // adds (9/90)² = 0.01.
    score += std::pow(difference / std::max(1.0, spans[k]), 2);
  }

  const std::vector<double> changes = changesOf(points), newChanges = changesOf(candidatePoints);
  // Rise and fall changes are all scaled by the largest old change, at least 1. With a 10 mm lift,
  // a change from 10 to 11 adds (1/10)² = 0.01.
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
  // Removed segments also count as changed curves. Added ones are already counted in extra.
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
  // Example: the two changes above plus one renamed curve give 0.01 + 0.01 + 0.25 = 0.27, so
  // changeScore ≈ 0.52.
  metrics.changeScore = std::sqrt(score);
  return metrics;
}

CorrectionMetrics motionMetrics(const Solution& samples,
                                std::span<const JunctionDiagnostic> diagnostics) {
  CorrectionMetrics metrics;
  metrics.maximumVelocity = largestMagnitude(samples.V);
  metrics.maximumAcceleration = largestMagnitude(samples.A);
  metrics.maximumJerk = largestMagnitude(samples.J);
  for (const JunctionDiagnostic& junction : diagnostics) {
    // Zero when there are no diagnostics; only the size of each jerkGap counts, not its sign.
    metrics.maximumJerkJump = std::max(metrics.maximumJerkJump, std::fabs(junction.jerkGap));
  }
  return metrics;
}

void measureCam(const Solution& samples, const std::optional<RollerParameters>& roller,
                std::optional<double> eccentricity, CorrectionMetrics& metrics) {
  // The base radius comes from a flat-follower synthesis even for a roller follower.
  metrics.minimumBaseRadius = flatFollowerProfile(samples, std::nullopt).minimumBaseRadius;
  // The recommended profile is synthesised with no primitive radius given. Without a roller it
  // uses no roller radius, eccentricity 0 and clockwise rotation. minimumPrimitiveRadius always
  // comes from this profile.
  const Profile recommended =
      roller ? rollerFollowerProfile(samples, std::nullopt, roller->rollerRadius, eccentricity,
                                     roller->rotationDirection)
             : rollerFollowerProfile(samples, std::nullopt, std::nullopt, 0.0,
                                     RotationDirection::clockwise);
  // The pressure angle and the curvature radius are judged at the user's primitive radius when one
  // is known, and otherwise on the recommended profile.
  const Profile judged =
      roller && roller->primitiveRadius
          ? rollerFollowerProfile(samples, roller->primitiveRadius, roller->rollerRadius,
                                  eccentricity, roller->rotationDirection)
          : recommended;
  // Missing figures become NaN, which rankingValue places last in every ordering.
  const double none = std::numeric_limits<double>::quiet_NaN();
  metrics.minimumPrimitiveRadius = recommended.minimumPrimitiveRadius.value_or(none);
  metrics.maximumPressureAngle = judged.maximumPressureAngle.value_or(none);
  metrics.minimumCurvatureRadius = judged.minimumCurvatureRadius.value_or(none);
}

Solution measuredSamples(std::span<const Point> points, std::span<const std::string> curves,
                         std::span<const CustomCurveDefinition> customCurves, MatchMode matchMode) {
  // The same order as in evaluateCandidate: couple the custom curves, close the cycle, solve,
  // sample, then add each segment's own samples. There is no continuity check here.
  const std::vector<CustomCurveDefinition> synchronized =
      synchronizeCustomCurveDisplacements(points, curves, customCurves);
  const ClosedCycle cycle = closeCycle(points, curves, kCorrectionClosingThreshold);
  const std::vector<SegmentEvaluation> segments =
      solvedSegments(cycle.points, cycle.curves, synchronized, matchMode);
  const std::vector<double> spans = spansOf(cycle.points);
  return measuredSamplesOf(sampleCycle(spans, segments, kEvaluationResolution), spans, segments);
}

double searchEccentricity(const Solution& samples, const RollerParameters& roller) {
  const std::optional<double> pitch = roller.primitiveRadius;
  // Without a finite positive pitch radius nothing is searched, and the roller's own eccentricity
  // is returned unchanged.
  if (!pitch || !std::isfinite(*pitch) || !(*pitch > 0)) return roller.eccentricity;
  const PressureAngleScan angleAt(samples, *pitch, roller.rotationDirection);
  // Keeps |e| just inside rp so that d stays above 0; for rp 40, d ≈ 40·4.5e-5.
  const double bound = *pitch * (1 - 1e-9);
  double best = std::clamp(roller.eccentricity, -bound, bound);
  // The strict < in tryValue makes ties keep the earlier value: first the current eccentricity,
  // then 0, then the lower grid value.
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
  // With rp 40, pass 0 tries 101 values 0.8 mm apart. Each later pass tries 41 values within one
  // previous step of the best, at steps of 0.04, 0.002 and then 0.0001 mm. That makes 226 scans in
  // all, and the window is clamped at ±bound.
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
  // A valid candidate has one more point than it has curves and at least one point.
  if (candidate.points.empty() || candidate.curves.size() + 1 != candidate.points.size()) {
    return std::nullopt;
  }
  for (const std::string& curve : candidate.curves) {
    if (curve.empty()) return std::nullopt;
  }
  // A follower below its lowest position is no motion a project can hold.
  for (const Point& point : candidate.points) {
    // The negated >= test also rejects a NaN y.
    if (!(point.y >= 0)) return std::nullopt;
  }

  // Points a project could not be calculated from are no correction of it.
  if (calculationProblem(candidate.points)) return std::nullopt;

  EvaluatedSolution evaluated;
  evaluated.points = candidate.points;
  evaluated.curves = candidate.curves;
  Solution measured;
  // Any EngineError from coupling, closing, solving, sampling or diagnosing rejects the candidate
  // instead of ending the run.
  try {
    // The coupled custom curves are stored on the result, and the solve below uses those rather
    // than the candidate's own.
    evaluated.customCurves = synchronizeCustomCurveDisplacements(candidate.points, candidate.curves,
                                                                 candidate.customCurves);
    const ClosedCycle cycle =
        closeCycle(candidate.points, candidate.curves, kCorrectionClosingThreshold);
    // The laws exactly as the cycle solver builds them, custom curves coupled to their
    // neighbours: the samples and every measure come from these.
    const std::vector<SegmentEvaluation> segments =
        solvedSegments(cycle.points, cycle.curves, evaluated.customCurves, matchMode);
    if (!isCycleContinuous(segments, matchMode)) return std::nullopt;
    const std::vector<double> spans = spansOf(cycle.points);
    CycleResult& result = evaluated.solution;
    for (std::size_t k = 0; k < cycle.curves.size(); ++k) {
      // Curve names are joined as "a - b - c".
      if (k > 0) result.profile += " - ";
      result.profile += cycle.curves[k];
    }
    result.curveNames = cycle.curves;
    result.plot = sampleCycle(spans, segments, kEvaluationResolution);
    // This is set without another check because isCycleContinuous has already passed.
    result.isContinuous = true;
    measured = measuredSamplesOf(result.plot, spans, segments);
    evaluated.diagnostics =
        diagnoseJunctions(candidate.points, candidate.curves, matchMode, evaluated.customCurves);
  } catch (const EngineError&) {
    return std::nullopt;
  }
  for (const JunctionDiagnostic& junction : evaluated.diagnostics) {
    // Diagnostics are taken from the candidate's points, not the closed cycle's, and any junction
    // that is not continuous rejects it.
    if (junction.kind != JunctionKind::continuous) return std::nullopt;
  }

  const Solution& samples = measured;
  // With adjustEccentricity the search result is used; otherwise the candidate's own value, else
  // the roller's. A flat follower leaves it empty.
  if (roller) {
    evaluated.rollerEccentricity = adjustEccentricity ? searchEccentricity(samples, *roller)
                                   : candidate.rollerEccentricity ? *candidate.rollerEccentricity
                                                                  : roller->eccentricity;
  }

  CorrectionMetrics metrics = motionMetrics(samples, evaluated.diagnostics);
  try {
    measureCam(samples, roller, evaluated.rollerEccentricity, metrics);
  } catch (const EngineError&) {
    return std::nullopt;
  }

  // The user's eccentricity is the roller's own. Only the change fields are copied over, because
  // the other fields of changes keep their defaults.
  const CorrectionMetrics changes = changeMetrics(
      points, curves, candidate.points, candidate.curves,
      roller ? std::optional(roller->eccentricity) : std::nullopt, evaluated.rollerEccentricity);
  metrics.changeScore = changes.changeScore;
  metrics.changedBetas = changes.changedBetas;
  metrics.changedLengths = changes.changedLengths;
  metrics.changedCurves = changes.changedCurves;
  metrics.changedEccentricity = changes.changedEccentricity;
  evaluated.metrics = metrics;
  return evaluated;
}

std::vector<RankedSolution> rankCandidates(std::span<const EvaluatedSolution> solutions,
                                           CorrectionObjective objective, bool rollerFollower) {
  // Returning early on empty input makes the front() calls below safe.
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
        // Ascending, so the smallest recommended primitive radius, the most compact cam, ranks
        // first.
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
    // change, all and any other value order by changeScore, with acceleration breaking ties.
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
  // Under all there is one pick per shown ordering, four or five in all. The same solution can be
  // picked by several orderings and then appears more than once, with different badges.
  if (objective == CorrectionObjective::all) {
    std::vector<CorrectionObjective> shown = {
        CorrectionObjective::acceleration, CorrectionObjective::jerk, CorrectionObjective::compact};
    if (rollerFollower) shown.push_back(CorrectionObjective::pressure);
    shown.push_back(CorrectionObjective::change);
    for (const CorrectionObjective by : shown) picks.emplace_back(orderBy(by).front(), badgeOf(by));
  } else {
    const std::vector<std::size_t> order = orderBy(objective);
    // Any single objective gives at most its first 4, all under the same badge; change gets
    // recommended.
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
    // The rank position keeps repeated picks of one solution apart. The key is built from the
    // coupled custom curves stored on the solution.
    ranked.push_back(RankedSolution{solution,
                                    "correction-" + std::string(enumText(objective)) + '-' +
                                        std::to_string(position) + '-' + candidateKey(key),
                                    badge});
  }
  return ranked;
}

// all falls through the switch to its own key, and change uses the recommended label.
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

// none returns an empty view. A missing candidate under MatchMode::vaj gets its own explanation.
std::string_view correctionFailureKey(CorrectionFailure failure, MatchMode matchMode) {
  switch (failure) {
    case CorrectionFailure::structural:
      return "correctionStructuralFailure";
    case CorrectionFailure::limits:
      return "correctionLimitsFailure";
    case CorrectionFailure::noCandidate:
      return matchMode == MatchMode::vaj ? "correctionCandidateFailureVaj"
                                         : "correctionCandidateFailure";
    case CorrectionFailure::tooManySegments:
      return "correctionTransitionSegmentsFailure";
    case CorrectionFailure::none:
      break;
  }
  return {};
}

}  // namespace lobewright
