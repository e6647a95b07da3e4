/*
 * Each segment's law is evaluated at both ends of its span, and each segment's end is compared
 * with the next segment's start to classify the junction between them. evaluateJunctions first
 * lets closeCycle close the cycle, which may add a closing dwell segment. It then couples any
 * custom curves and records each segment's boundary displacement, velocity, acceleration and jerk.
 * diagnoseJunctions walks those records cyclically and gives each junction a kind, which fixes the
 * list of correction means offered for it.
 */
#include "correction/junctions.h"
#include "correction/tolerances.h"

#include "base/angles.h"
#include "engine/coupling.h"
#include "engine/cycle.h"
#include "engine/law.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lobewright {

namespace {

// Junction values agree when their difference is within this, relative above 1.
constexpr double kNearZero = 1e-7;

// Adjustable junctions may be corrected by any of these five means, beta included; structural ones
// exclude beta and length, and closure ones exclude beta.
constexpr CorrectionMeans kAdjustableMeans[] = {CorrectionMeans::beta, CorrectionMeans::length,
                                                CorrectionMeans::curve, CorrectionMeans::transition,
                                                CorrectionMeans::conditioned};
constexpr CorrectionMeans kStructuralMeans[] = {CorrectionMeans::curve, CorrectionMeans::transition,
                                                CorrectionMeans::conditioned};
constexpr CorrectionMeans kClosureMeans[] = {CorrectionMeans::length, CorrectionMeans::curve,
                                             CorrectionMeans::transition,
                                             CorrectionMeans::conditioned};

// A continuous junction needs nothing, so it gets an empty span.
std::span<const CorrectionMeans> meansFor(JunctionKind kind) {
  switch (kind) {
    case JunctionKind::adjustable:
      return kAdjustableMeans;
    case JunctionKind::structural:
      return kStructuralMeans;
    case JunctionKind::closure:
      return kClosureMeans;
    case JunctionKind::continuous:
      break;
  }
  return {};
}

// NaN is never near zero.
bool nearZero(double x) {
  // For example, 5e-8 passes and 1e-6 fails.
  return std::fabs(x) <= kNearZero * std::max(1.0, std::fabs(x));
}

}  // namespace

// Values within kSignZero count as zero. For example, 0.5 against -0.5 mismatches, 0.5 against 0
// mismatches, and two near-zero values match.
bool signsMismatch(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return true;
  const bool aZero = std::fabs(a) <= kSignZero;
  const bool bZero = std::fabs(b) <= kSignZero;
  if (aZero != bZero) return true;
  return !aZero && (a > 0) != (b > 0);
}

EvaluatedConfiguration evaluateJunctions(std::span<const Point> points,
                                         std::span<const std::string> curves,
                                         std::span<const CustomCurveDefinition> customCurves,
                                         MatchMode mode) {
  // One curve per segment, so that a closing dwell lands on the segment after the last point.
  const std::size_t segments = points.empty() ? 0 : points.size() - 1;
  // Extra codes are dropped and missing ones are padded with empty strings, so closeCycle always
  // gets exactly one code per segment.
  const auto given = curves.first(std::min(segments, curves.size()));
  std::vector<std::string> own(given.begin(), given.end());
  own.resize(segments);
  // When closeCycle reports that it closed the cycle, hasGhost marks the added last segment; the
  // loop below relies on there being one more point than curves.
  ClosedCycle closed = closeCycle(points, own, kCorrectionClosingThreshold);

  EvaluatedConfiguration config;
  config.points = std::move(closed.points);
  config.curves = std::move(closed.curves);
  config.hasGhost = closed.closed;
  const std::size_t m = config.curves.size();
  config.betas.resize(m);
  for (std::size_t k = 0; k < m; ++k) config.betas[k] = config.points[k + 1].x - config.points[k].x;
  // Coupling only changes custom curves; without any there is nothing to couple.
  if (!customCurves.empty()) {
    config.customCurves = coupleCustomCurves(config.points, config.curves, customCurves, mode);
  }

  config.evaluated.reserve(m);
  for (std::size_t k = 0; k < m; ++k) {
    const double y0 = config.points[k].y;
    const double y1 = config.points[k + 1].y;
    const std::string& code = config.curves[k];
    const double beta = toRadians(config.betas[k]);
    const std::optional<Law> law =
        code == kDwellCode ? std::nullopt : resolveSegmentCurve(k, code, beta, config.customCurves);
    if (!law) {
      // A dwell, or no law at all: the follower rests at the second point.
      config.evaluated.push_back({y1, y1, 0, 0, 0, 0, 0, 0});
      continue;
    }
    const double length = std::fabs(y1 - y0);
    // The rise is given as a magnitude, and the end displacement is y0 plus the law's own change
    // over the span. For example, y0 = 0 with s running from 0 to 10 gives an end of 10.
    const Svaj first = law->evaluate(length, beta, 0);
    const Svaj last = law->evaluate(length, beta, beta);
    config.evaluated.push_back(
        {y0, y0 + last.s - first.s, first.v, last.v, first.a, last.a, first.j, last.j});
  }
  return config;
}

std::vector<JunctionDiagnostic> diagnoseJunctions(
    std::span<const Point> points, std::span<const std::string> curves, MatchMode mode,
    std::span<const CustomCurveDefinition> customCurves) {
  const EvaluatedConfiguration config = evaluateJunctions(points, curves, customCurves, mode);
  const std::size_t m = config.evaluated.size();
  std::vector<JunctionDiagnostic> diagnostics;
  diagnostics.reserve(m);
  for (std::size_t k = 0; k < m; ++k) {
    // The last segment's junction wraps around to segment 0.
    const std::size_t next = (k + 1) % m;
    const BoundaryRecord& left = config.evaluated[k];
    const BoundaryRecord& right = config.evaluated[next];
    JunctionDiagnostic d;
    d.index = k;
    d.fromSegment = k;
    d.toSegment = next;
    d.fromCurve = config.curves[k];
    d.toCurve = config.curves[next];
    // Each gap is the left segment's end minus the right segment's start.
    d.displacementGap = left.end - right.start;
    d.velocityGap = left.endV - right.startV;
    d.accelerationGap = left.endA - right.startA;
    d.jerkGap = left.endJ - right.startJ;

    const bool vaj = mode == MatchMode::vaj;
    const bool continuous = nearZero(d.displacementGap) && nearZero(d.velocityGap) &&
                            nearZero(d.accelerationGap) && (!vaj || nearZero(d.jerkGap));
    const bool mismatch = signsMismatch(left.endV, right.startV) ||
                          signsMismatch(left.endA, right.startA) ||
                          (vaj && signsMismatch(left.endJ, right.startJ));
    // The last two junctions lead into and out of the closing dwell.
    const bool atClosure = config.hasGhost && k + 2 >= m && !nearZero(d.displacementGap);
    // The checks run in precedence order. Magnitudes that differ with matching signs are
    // adjustable (endV 2 against startV 1.5); a sign change is structural (2 against -1).
    if (continuous) {
      d.kind = JunctionKind::continuous;
    } else if (atClosure) {
      d.kind = JunctionKind::closure;
    } else if (mismatch || !nearZero(d.displacementGap)) {
      d.kind = JunctionKind::structural;
    } else {
      d.kind = JunctionKind::adjustable;
    }
    d.adjustableBy = meansFor(d.kind);
    diagnostics.push_back(std::move(d));
  }
  return diagnostics;
}

}  // namespace lobewright
