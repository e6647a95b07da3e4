#include "engine/cycle.h"

#include "base/angles.h"
#include "base/decimal.h"
#include "base/simd.h"
#include "engine/coupling.h"
#include "engine/errors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace lobewright {

namespace {

// Junction values that agree within this are continuous; samples this close to a junction
// belong to the segment on the left.
constexpr double kContinuityTolerance = 1e-8;
constexpr double kPlacementTolerance = 1e-8;
constexpr double kMaxCombinations = 250000;

// i·step for every sample i, the index counted in doubles (exact below 2^53), a vector at a time.
LOBEWRIGHT_VECTOR_CLONES
void stepAngles(double step, std::span<double> theta) {
  simd::Vd index;
  for (std::size_t lane = 0; lane < simd::kLanes; ++lane) index[lane] = static_cast<double>(lane);
  simd::forEachLanes(theta.size(), [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
    simd::storeAt(&theta[i], index * step, lanes);
    index += simd::kLanes;
  });
}

// The sample angles of a cycle `total` degrees long: a step of 1/resolution from 0, and the end
// of the cycle last even when the last step is shorter. Raises EngineError past kMaxSamples.
std::vector<double> sampleAngles(double total, double resolution) {
  const double step = 1 / resolution;
  const double steps = std::floor(total / step + kPlacementTolerance);
  // steps + 1 samples, and one more when the last step is short.
  if (!(steps + 2 <= static_cast<double>(kMaxSamples))) {
    throw EngineError("tooManySamples", {{"limit", std::to_string(kMaxSamples)}});
  }
  const std::size_t n = steps > 0 ? static_cast<std::size_t>(steps) : 0;
  const bool endsOnStep =
      std::fabs(round8(static_cast<double>(n) * step) - total) <= kPlacementTolerance;
  std::vector<double> theta(endsOnStep ? n + 1 : n + 2);
  stepAngles(step, std::span(theta).first(n + 1));
  round8InPlace(std::span(theta).first(n + 1));
  theta.back() = round8(total);
  return theta;
}

// The local angles in radians of `count` samples at `theta` degrees on a segment starting at
// segmentStart° and `span`° long, clamped into the segment.
LOBEWRIGHT_VECTOR_CLONES
void localRadians(const double* theta, std::size_t count, double segmentStart, double span,
                  double* locals) {
  const simd::Vd start = simd::splat<simd::Vd>(0), end = simd::splat<simd::Vd>(span);
  simd::forEachLanes(count, [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
    // std::min(span, std::max(0.0, θ − start)), NaN included.
    const simd::Vd local =
        simd::min(end, simd::max(start, simd::loadAt(theta + i, lanes) - segmentStart));
    simd::storeAt(locals + i, local * kRadiansPerDegree, lanes);
  });
}

// Samples [first, end) of the Solution, which lie on one segment starting at segmentStart°.
// Returns whether every value is finite.
bool sampleSegment(const SegmentEvaluation& segment, double span, double segmentStart,
                   std::size_t first, std::size_t end, Solution& solution) {
  if (segment.definition.isDwell()) {
    // Every sample of a dwell is equal (V, A and J stay 0).
    const double held = round8(segment.start + segment.length - segment.localStart);
    std::fill(solution.S.begin() + static_cast<std::ptrdiff_t>(first),
              solution.S.begin() + static_cast<std::ptrdiff_t>(end), held);
    return std::isfinite(held);
  }
  // In blocks, so that the local angles stay on the stack: the law writes its values straight
  // into the columns, which are then placed on the segment's start and rounded.
  constexpr std::size_t kBlock = 256;
  std::array<double, kBlock> locals;  // radians
  const double beta = toRadians(span);
  for (std::size_t i = first; i < end; i += kBlock) {
    const std::size_t count = std::min(kBlock, end - i);
    localRadians(&solution.theta[i], count, segmentStart, span, locals.data());
    segment.definition.evaluateMany(
        segment.length, beta, std::span(locals.data(), count),
        {&solution.S[i], &solution.V[i], &solution.A[i], &solution.J[i]});
  }
  for (std::size_t i = first; i < end; ++i) {
    solution.S[i] = segment.start + solution.S[i] - segment.localStart;
  }
  bool finite = true;
  for (std::vector<double>* column : {&solution.S, &solution.V, &solution.A, &solution.J}) {
    finite &= round8InPlace(std::span(*column).subspan(first, end - first));
  }
  return finite;
}

}  // namespace

std::optional<Message> calculationProblem(std::span<const Point> points) {
  if (points.size() < 2) return Message{"addTwoPoints", {}};
  const double last = points.back().x;
  if (last > 360 + kWorkspaceClosingThreshold) return Message{"errorBetaTotal", {}};
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!(points[i].x > points[i - 1].x)) return Message{"errorPositiveBeta", {}};
  }
  // The solver takes a cycle from exactly 0° to exactly 360°; the main window closes one that
  // stops short by more than its threshold, and one closer to a full turn reaches the solver
  // as it stands.
  if (points.front().x != 0 ||
      (last != 360 && !closesByDwell(points, kWorkspaceClosingThreshold))) {
    return Message{"fullCycleRequired", {}};
  }
  return std::nullopt;
}

bool closesByDwell(std::span<const Point> points, double threshold) {
  return !points.empty() && points.back().x < 360 - threshold;
}

ClosedCycle closeCycle(std::span<const Point> points, std::span<const std::string> curves,
                       double threshold) {
  ClosedCycle result{{points.begin(), points.end()}, {curves.begin(), curves.end()}, false};
  if (closesByDwell(points, threshold)) {
    // The closing dwell holds the first point's displacement.
    result.points.push_back(
        Point{360, points.front().y, Nullable<double>(), Nullable<double>(), {}});
    result.curves.emplace_back(kDwellCode);
    result.closed = true;
  }
  return result;
}

ClosedCycle closeWorkspaceCycle(std::span<const Point> points,
                                std::span<const std::string> selectedCurves) {
  std::vector<std::string> curves;
  curves.reserve(selectedCurves.size());
  for (const std::string& curve : selectedCurves) {
    curves.push_back(curve.empty() ? std::string(kDwellCode) : curve);
  }
  return closeCycle(points, curves, kWorkspaceClosingThreshold);
}

std::vector<SegmentEvaluation> evaluateSegments(
    std::span<const std::string> curves, std::span<const double> spans,
    std::span<const Point> points, std::span<const CustomCurveDefinition> customCurves) {
  if (spans.size() < curves.size() || points.size() < curves.size() + 1) {
    throw std::invalid_argument("evaluateSegments: every curve needs a span and two points");
  }
  std::vector<SegmentEvaluation> segments;
  segments.reserve(curves.size());
  double running = points.empty() ? 0 : points.front().y;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const double beta = toRadians(spans[k]);
    const std::optional<Law> law = resolveSegmentCurve(k, curves[k], beta, customCurves);
    if (!law) throw EngineError("unknownCurve", {{"name", curves[k]}});
    const double y1 = points[k + 1].y;
    if (curves[k] == kDwellCode) {
      // A dwell sits at its second point's displacement over the whole segment.
      segments.push_back({y1, y1, 0, 0, 0, 0, 0, 0, y1, y1, *law});
    } else {
      if (!(beta > 0)) throw EngineError("orderedAngles");
      const double length = std::fabs(y1 - running);
      const Svaj first = law->evaluate(length, beta, 0);
      const Svaj last = law->evaluate(length, beta, beta);
      segments.push_back({running, running + last.s - first.s, first.v, last.v, first.a, last.a,
                          first.j, last.j, length, first.s, *law});
    }
    // Every segment starts at its own first point, whatever the previous law reached.
    running = y1;
  }
  return segments;
}

bool isCycleContinuous(std::span<const SegmentEvaluation> segments, MatchMode mode) {
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const SegmentEvaluation& left = segments[k];
    const SegmentEvaluation& right = segments[(k + 1) % segments.size()];
    if (!(std::fabs(left.end - right.start) <= kContinuityTolerance) ||
        !(std::fabs(left.endV - right.startV) <= kContinuityTolerance) ||
        !(std::fabs(left.endA - right.startA) <= kContinuityTolerance)) {
      return false;
    }
    if (mode == MatchMode::vaj && !(std::fabs(left.endJ - right.startJ) <= kContinuityTolerance)) {
      return false;
    }
  }
  return true;
}

Solution sampleCycle(std::span<const double> spans, std::span<const SegmentEvaluation> segments,
                     double resolution) {
  if (segments.empty() || spans.size() < segments.size()) {
    throw std::invalid_argument("sampleCycle: every segment needs a span");
  }
  if (!(resolution > 0) || !std::isfinite(resolution)) {
    throw std::invalid_argument("sampleCycle: the resolution must be a positive number");
  }
  double total = 0;
  for (std::size_t k = 0; k < segments.size(); ++k) total += spans[k];
  return sampleCycleAt(spans, segments, sampleAngles(total, resolution));
}

Solution sampleCycleAt(std::span<const double> spans, std::span<const SegmentEvaluation> segments,
                       std::vector<double> theta) {
  if (segments.empty() || spans.size() < segments.size()) {
    throw std::invalid_argument("sampleCycleAt: every segment needs a span");
  }
  Solution solution;
  solution.theta = std::move(theta);
  const std::size_t samples = solution.theta.size();
  solution.S.resize(samples);
  solution.V.resize(samples);
  solution.A.resize(samples);
  solution.J.resize(samples);

  // Segment by segment: a sample belongs to the first segment whose end it does not pass by more
  // than the placement tolerance, so a sample on a junction is the left segment's end.
  bool finite = true;
  std::size_t i = 0;
  double segmentStart = 0;
  for (std::size_t k = 0; k < segments.size() && i < samples; ++k) {
    const double segmentEnd = segmentStart + spans[k];
    std::size_t end = samples;
    if (k + 1 < segments.size()) {
      // The angles ascend: the first one past the end, by halving.
      end = static_cast<std::size_t>(
          std::upper_bound(solution.theta.begin() + static_cast<std::ptrdiff_t>(i),
                           solution.theta.end(), segmentEnd + kPlacementTolerance) -
          solution.theta.begin());
    }
    finite &= sampleSegment(segments[k], spans[k], segmentStart, i, end, solution);
    i = end;
    segmentStart = segmentEnd;
  }
  // Very short spans or huge displacements can push a law beyond the range of doubles; such a
  // Solution would be plainly wrong, so it is refused.
  if (!finite) throw EngineError("nonFiniteMotion");
  return solution;
}

std::vector<SegmentEvaluation> solvedSegments(std::span<const Point> points,
                                              std::span<const std::string> curves,
                                              std::span<const CustomCurveDefinition> customCurves,
                                              MatchMode mode) {
  std::vector<double> spans(curves.size());
  for (std::size_t k = 0; k < curves.size() && k + 1 < points.size(); ++k) {
    spans[k] = points[k + 1].x - points[k].x;
  }
  // Coupling only changes custom curves; without any there is nothing to couple.
  if (customCurves.empty()) return evaluateSegments(curves, spans, points, customCurves);
  const std::vector<CustomCurveDefinition> coupled =
      coupleCustomCurves(points, curves, customCurves, mode);
  return evaluateSegments(curves, spans, points, coupled);
}

std::vector<CycleResult> solveCycle(std::span<const Point> points,
                                    std::span<const std::vector<std::string>> candidates,
                                    double resolution, bool requireContinuous, MatchMode mode,
                                    std::span<const CustomCurveDefinition> customCurves) {
  if (points.size() < 2) throw EngineError("addTwoPoints");
  if (points.front().x != 0 || points.back().x != 360) throw EngineError("fullCycleRequired");
  const std::size_t segmentCount = points.size() - 1;
  if (candidates.size() != segmentCount) {
    throw std::invalid_argument("solveCycle: one candidate list per segment is needed");
  }
  double combinations = 1;
  for (const auto& list : candidates) {
    if (list.empty()) return {};
    combinations *= static_cast<double>(list.size());
  }
  if (combinations > kMaxCombinations) throw EngineError("tooManyCombinations");

  std::vector<double> spans(segmentCount);
  for (std::size_t k = 0; k < segmentCount; ++k) spans[k] = points[k + 1].x - points[k].x;

  std::vector<CycleResult> results;
  std::vector<std::size_t> choice(segmentCount, 0);
  std::vector<std::string> combination(segmentCount);
  while (true) {
    for (std::size_t k = 0; k < segmentCount; ++k) combination[k] = candidates[k][choice[k]];
    const std::vector<SegmentEvaluation> segments =
        solvedSegments(points, combination, customCurves, mode);
    const bool continuous = isCycleContinuous(segments, mode);
    if (continuous || !requireContinuous) {
      CycleResult result;
      for (std::size_t k = 0; k < segmentCount; ++k) {
        if (k > 0) result.profile += " - ";
        result.profile += combination[k];
      }
      result.curveNames = combination;
      result.plot = sampleCycle(spans, segments, resolution);
      result.isContinuous = continuous;
      results.push_back(std::move(result));
    }
    // Next combination: the last segment's candidate varies fastest.
    std::size_t k = segmentCount;
    while (k > 0) {
      --k;
      if (++choice[k] < candidates[k].size()) break;
      choice[k] = 0;
      if (k == 0) return results;
    }
  }
}

}  // namespace lobewright
