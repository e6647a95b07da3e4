#include "correction/correction_solvers.h"

#include "base/decimal.h"
#include "engine/catalogue.h"
#include "engine/cycle.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace lobewright {

namespace {

// A unit boundary value this small has no sign and imposes nothing.
constexpr double kSignZero = 1e-10;
// Spans, scales and totals agree within this, relative above 1.
constexpr double kTolerance = 1e-7;
// Ratio weights and solved totals agree within this, relative above 1.
constexpr double kRatioTolerance = 1e-6;
// A locked span is held this much harder than a free one when locks are relaxed.
constexpr double kRelaxedLockPenalty = 1000;
constexpr int kDistributionBisections = 120;
constexpr double kMultiplierLimit = 1e12;
constexpr double kVariantSteps[] = {-0.25, -0.12, 0.12, 0.25};

bool nearEqual(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool contains(std::span<const std::size_t> list, std::size_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::optional<double> percentOf(const CorrectionOptions& options, double ownPercent,
                                std::optional<double> overridePercent) {
  if (overridePercent) return overridePercent;
  if (options.maximumVariationEnabled) return ownPercent;
  return std::nullopt;
}

bool closesAutomatically(std::span<const Point> points) {
  return points.back().x < 360 - kCorrectionClosingThreshold;
}

// Points and curves a solver can work on: one curve per segment and finite coordinates.
bool wellFormed(std::span<const Point> points, std::span<const std::string> curves) {
  if (curves.empty() || points.size() != curves.size() + 1) return false;
  return std::all_of(points.begin(), points.end(),
                     [](const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// An edge of the ratio graph: span of `to` = ratio · span of `from`.
struct RatioEdge {
  std::size_t to;
  double ratio;
};

// The junction ratios, one list of edges per segment, followed both ways; none when a junction
// admits no positive spans.
std::optional<std::vector<std::vector<RatioEdge>>> ratioGraph(std::span<const Point> points,
                                                              std::span<const std::string> curves,
                                                              MatchMode mode) {
  const std::size_t n = curves.size();
  const bool closing = closesAutomatically(points);
  const int orders = matchedOrders(mode);
  std::vector<double> lengths(n);
  for (std::size_t k = 0; k < n; ++k) lengths[k] = std::fabs(points[(k + 1) % n].y - points[k].y);
  std::vector<UnitBoundaryValues> units;
  units.reserve(n);
  for (const std::string& code : curves) units.push_back(unitBoundaryValues(code));

  std::vector<std::vector<RatioEdge>> graph(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t next = (k + 1) % n;
    for (int q = 1; q <= orders; ++q) {
      const double a = units[k].end[q - 1] * lengths[k];
      const double b = units[next].start[q - 1] * lengths[next];
      if (closing && k + 1 == n) {
        // The last segment meets the closing dwell, and the dwell the first segment: both sides
        // must be at rest, whatever the spans.
        if (std::fabs(a) > kSignZero || std::fabs(b) > kSignZero) return std::nullopt;
        continue;
      }
      const bool aZero = std::fabs(a) <= kSignZero;
      const bool bZero = std::fabs(b) <= kSignZero;
      if (aZero && bZero) continue;
      if (aZero != bZero || (a > 0) != (b > 0)) return std::nullopt;
      const double ratio = std::pow(b / a, 1.0 / q);
      if (!std::isfinite(ratio) || ratio <= 0) return std::nullopt;
      graph[k].push_back({next, ratio});
      graph[next].push_back({k, 1 / ratio});
    }
  }
  return graph;
}

// Breadth first from the lowest unvisited segment; weights are spans relative to the first
// member. None when two paths give a segment different weights.
std::optional<std::vector<RatioComponent>> ratioComponents(
    const std::vector<std::vector<RatioEdge>>& graph) {
  const std::size_t n = graph.size();
  std::vector<std::optional<double>> weight(n);
  std::vector<RatioComponent> components;
  for (std::size_t first = 0; first < n; ++first) {
    if (weight[first]) continue;
    RatioComponent component;
    weight[first] = 1.0;
    std::deque<std::size_t> queue{first};
    while (!queue.empty()) {
      const std::size_t u = queue.front();
      queue.pop_front();
      component.indexes.push_back(u);
      component.weights.push_back(*weight[u]);
      for (const RatioEdge& edge : graph[u]) {
        const double reached = *weight[u] * edge.ratio;
        if (weight[edge.to]) {
          if (!nearEqual(*weight[edge.to], reached, kRatioTolerance)) return std::nullopt;
          continue;
        }
        weight[edge.to] = reached;
        queue.push_back(edge.to);
      }
    }
    components.push_back(std::move(component));
  }
  return components;
}

double weightSum(const RatioComponent& c) {
  double sum = 0;
  for (double w : c.weights) sum += w;
  return sum;
}

// The two sums of the least-squares scale: Σ p·w/β̂ and Σ p·w²/β̂².
struct ScaleSums {
  double linear = 0, quadratic = 0;
};

ScaleSums scaleSums(const RatioComponent& c) {
  ScaleSums sums;
  for (std::size_t i = 0; i < c.indexes.size(); ++i) {
    const double beta = std::max(kTolerance, c.originalBetas[i]);
    const double w = c.weights[i];
    sums.linear += c.penalties[i] * w / beta;
    sums.quadratic += c.penalties[i] * w * w / (beta * beta);
  }
  return sums;
}

}  // namespace

std::string candidateKey(const CorrectionCandidate& candidate) {
  std::string key;
  for (std::size_t i = 0; i < candidate.curves.size(); ++i) {
    if (i > 0) key += '|';
    key += candidate.curves[i];
  }
  key += "::";
  for (std::size_t i = 0; i < candidate.points.size(); ++i) {
    if (i > 0) key += '|';
    key += fixedDecimalText(candidate.points[i].x, 5, 5, '.');
    key += ',';
    key += fixedDecimalText(candidate.points[i].y, 5, 5, '.');
  }
  key += "::e=";
  key += candidate.rollerEccentricity ? fixedDecimalText(*candidate.rollerEccentricity, 6, 6, '.')
                                      : std::string("unchanged");
  return key;
}

int curveDirection(std::string_view code) {
  const LibraryCurve* curve = findLibraryCurve(code);
  if (!curve) return 0;
  const double change = curve->s(1, 1, 1) - curve->s(1, 1, 0);
  if (std::fabs(change) <= kSignZero) return 0;
  return change > 0 ? 1 : -1;
}

UnitBoundaryValues unitBoundaryValues(std::string_view code) {
  UnitBoundaryValues values;
  const LibraryCurve* curve = findLibraryCurve(code);
  if (!curve) return values;
  const Svaj start = curve->evaluate(1, 1, 0);
  const Svaj end = curve->evaluate(1, 1, 1);
  values.start = {start.v, start.a, start.j};
  values.end = {end.v, end.a, end.j};
  return values;
}

int matchedOrders(MatchMode mode) {
  return mode == MatchMode::vaj ? 3 : 2;
}

double largestDisplacement(std::span<const Point> points) {
  double largest = 0;
  for (const Point& p : points) largest = std::max(largest, p.y);
  return largest;
}

SpanBounds spanBounds(double beta, const CorrectionOptions& options,
                      std::optional<double> overridePercent) {
  const std::optional<double> percent =
      percentOf(options, options.maximumBetaVariationPercent, overridePercent);
  if (!percent) return {options.minimumBeta, 360};
  const double reach = 360 * std::max(0.0, *percent) / 100;
  return {std::max(options.minimumBeta, beta - reach), std::min(360.0, beta + reach)};
}

std::optional<double> deltaLimit(std::span<const Point> points, const CorrectionOptions& options,
                                 std::optional<double> overridePercent) {
  const std::optional<double> percent =
      percentOf(options, options.maximumDeltaVariationPercent, overridePercent);
  if (!percent) return std::nullopt;
  return largestDisplacement(points) * std::max(0.0, *percent) / 100;
}

std::optional<BetaSolveResult> solveBetaRatios(std::span<const Point> points,
                                               std::span<const std::string> curves,
                                               const CorrectionOptions& options, bool relaxLocks) {
  if (!wellFormed(points, curves)) return std::nullopt;
  const std::size_t n = curves.size();
  const auto graph = ratioGraph(points, curves, options.curveMatchMode);
  if (!graph) return std::nullopt;
  auto components = ratioComponents(*graph);
  if (!components) return std::nullopt;

  BetaSolveResult result;
  for (std::size_t k = 0; k < n; ++k) result.totalAngle += points[k + 1].x - points[k].x;

  for (RatioComponent& c : *components) {
    c.lowerScale = 0;
    c.upperScale = std::numeric_limits<double>::infinity();
    std::optional<double> pinned;
    for (std::size_t i = 0; i < c.indexes.size(); ++i) {
      const std::size_t k = c.indexes[i];
      const double beta = points[k + 1].x - points[k].x;
      const double w = c.weights[i];
      const bool isLocked = contains(options.lockedSegments, k);
      c.originalBetas.push_back(beta);
      c.penalties.push_back(isLocked && relaxLocks ? kRelaxedLockPenalty : 1.0);
      const SpanBounds bounds = spanBounds(beta, options);
      c.lowerScale = std::max(c.lowerScale, bounds.lower / w);
      c.upperScale = std::min(c.upperScale, bounds.upper / w);
      if (isLocked && !relaxLocks) {
        const double implied = beta / w;
        if (pinned && !nearEqual(*pinned, implied, kRatioTolerance)) return std::nullopt;
        if (!pinned) pinned = implied;
      }
    }
    if (pinned) {
      c.lowerScale = c.upperScale = *pinned;
      c.locked = true;
    }
    const ScaleSums sums = scaleSums(c);
    c.scale = sums.linear / sums.quadratic;
    if (c.lowerScale > c.upperScale + kTolerance) return std::nullopt;
  }

  // Distribute the total angle: the Lagrange multiplier λ of the fixed total lowers every free
  // scale by λ·W/2 before its bounds clamp it, so the total falls as λ grows.
  const double target = result.totalAngle;
  std::vector<double> weightSums;
  std::vector<ScaleSums> sums;
  double lowest = 0, highest = 0;
  for (const RatioComponent& c : *components) {
    weightSums.push_back(weightSum(c));
    sums.push_back(scaleSums(c));
    lowest += c.lowerScale * weightSums.back();
    highest += c.upperScale * weightSums.back();
  }
  if (lowest - kTolerance > target || target > highest + kTolerance) return std::nullopt;
  auto scalesAt = [&](double lambda, std::vector<double>* scales) {
    double total = 0;
    for (std::size_t c = 0; c < components->size(); ++c) {
      const RatioComponent& component = (*components)[c];
      double scale = component.lowerScale;
      if (!component.locked) {
        scale = (sums[c].linear - lambda * weightSums[c] / 2) / sums[c].quadratic;
        scale = std::clamp(scale, component.lowerScale, component.upperScale);
      }
      if (scales) (*scales)[c] = scale;
      total += scale * weightSums[c];
    }
    return total;
  };
  double low = -1, high = 1;
  while (scalesAt(low, nullptr) < target && std::fabs(low) < kMultiplierLimit) low *= 10;
  while (scalesAt(high, nullptr) > target && std::fabs(high) < kMultiplierLimit) high *= 10;
  for (int i = 0; i < kDistributionBisections; ++i) {
    const double middle = (low + high) / 2;
    if (scalesAt(middle, nullptr) > target) {
      low = middle;
    } else {
      high = middle;
    }
  }
  std::vector<double> scales(components->size());
  const double total = scalesAt((low + high) / 2, &scales);
  if (!nearEqual(total, target, kRatioTolerance)) return std::nullopt;

  result.betas.assign(n, 0);
  for (std::size_t c = 0; c < components->size(); ++c) {
    RatioComponent& component = (*components)[c];
    component.scale = scales[c];
    for (std::size_t i = 0; i < component.indexes.size(); ++i) {
      result.betas[component.indexes[i]] = component.scale * component.weights[i];
    }
  }
  result.components = std::move(*components);
  return result;
}

std::vector<std::vector<double>> betaVariants(const BetaSolveResult& result) {
  std::vector<std::vector<double>> variants{result.betas};
  const auto& components = result.components;
  auto within = [](const RatioComponent& c, double scale) {
    return scale >= c.lowerScale && scale <= c.upperScale;
  };
  for (std::size_t a = 0; a < components.size(); ++a) {
    for (std::size_t b = a + 1; b < components.size(); ++b) {
      const RatioComponent& ca = components[a];
      const RatioComponent& cb = components[b];
      if (ca.locked || cb.locked) continue;
      for (double step : kVariantSteps) {
        const double scaleA = ca.scale * (1 + step);
        const double scaleB = cb.scale - (scaleA - ca.scale) * weightSum(ca) / weightSum(cb);
        if (!within(ca, scaleA) || !within(cb, scaleB)) continue;
        std::vector<double> spans = result.betas;
        for (std::size_t i = 0; i < ca.indexes.size(); ++i) {
          spans[ca.indexes[i]] = scaleA * ca.weights[i];
        }
        for (std::size_t i = 0; i < cb.indexes.size(); ++i) {
          spans[cb.indexes[i]] = scaleB * cb.weights[i];
        }
        variants.push_back(std::move(spans));
      }
    }
  }
  return variants;
}

std::vector<Point> rebuildAngles(std::span<const Point> points, std::span<const double> spans) {
  std::vector<Point> rebuilt(points.begin(), points.end());
  if (rebuilt.empty() || spans.size() + 1 != rebuilt.size()) return rebuilt;
  double angle = 0;
  for (std::size_t k = 0; k + 1 < rebuilt.size(); ++k) {
    rebuilt[k].x = angle;
    angle += spans[k];
  }
  rebuilt.back().y = rebuilt.front().y;
  return rebuilt;
}

std::vector<CorrectionCandidate> betaCandidates(std::span<const Point> points,
                                                std::span<const std::string> curves,
                                                const CorrectionOptions& options) {
  std::vector<CorrectionCandidate> candidates;
  const auto solved = solveBetaRatios(points, curves, options);
  if (!solved) return candidates;
  for (const std::vector<double>& spans : betaVariants(*solved)) {
    candidates.push_back({rebuildAngles(points, spans),
                          std::vector<std::string>(curves.begin(), curves.end()),
                          {},
                          std::nullopt});
  }
  return candidates;
}

}  // namespace lobewright
