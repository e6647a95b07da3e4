#include "correction/correction_solvers.h"

#include "base/angles.h"
#include "base/decimal.h"
#include "correction/junctions.h"
#include "correction/tolerances.h"
#include "engine/catalogue.h"
#include "engine/cycle.h"
#include "engine/linear_system.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>

namespace lobewright {

namespace {

// Ratio weights and solved totals agree within this, relative above 1.
constexpr double kRatioTolerance = 1e-6;
// A locked span is held this much harder than a free one when locks are relaxed.
constexpr double kRelaxedLockPenalty = 1000;
constexpr int kDistributionBisections = 120;
constexpr double kMultiplierLimit = 1e12;
constexpr double kVariantSteps[] = {-0.25, -0.12, 0.12, 0.25};

bool contains(std::span<const std::size_t> list, std::size_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::optional<double> percentOf(const CorrectionOptions& options, double ownPercent,
                                std::optional<double> overridePercent) {
  if (overridePercent) return overridePercent;
  if (options.maximumVariationEnabled) return ownPercent;
  return std::nullopt;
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
  const bool closing = closesByDwell(points, kCorrectionClosingThreshold);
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
      if (std::fabs(a) <= kSignZero && std::fabs(b) <= kSignZero) continue;
      if (signsMismatch(a, b)) return std::nullopt;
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

// A linear equality over the displacements y_0 … y_(n−1): Σ coefficients·y = value.
struct LinearRow {
  std::vector<double> coefficients;
  double value = 0;
};

LinearRow changeRow(std::size_t n, std::size_t k, double factor, double value) {
  LinearRow row{std::vector<double>(n, 0), value};
  row.coefficients[(k + 1) % n] += factor;
  row.coefficients[k] -= factor;
  return row;
}

LinearRow pinRow(std::size_t n, std::size_t k, double value) {
  LinearRow row{std::vector<double>(n, 0), value};
  row.coefficients[k] = 1;
  return row;
}

// Row echelon form by columns in order, largest pivot first; what remains of dependent rows is
// dropped. None when a dependent row asks for a non-zero value: the constraints contradict.
std::optional<std::vector<LinearRow>> echelon(std::vector<LinearRow> rows, std::size_t n) {
  std::size_t rank = 0;
  for (std::size_t col = 0; col < n && rank < rows.size(); ++col) {
    std::size_t pivot = rank;
    for (std::size_t i = rank + 1; i < rows.size(); ++i) {
      if (std::fabs(rows[i].coefficients[col]) > std::fabs(rows[pivot].coefficients[col])) {
        pivot = i;
      }
    }
    if (std::fabs(rows[pivot].coefficients[col]) <= kSignZero) continue;
    std::swap(rows[rank], rows[pivot]);
    const LinearRow& top = rows[rank];
    for (std::size_t i = rank + 1; i < rows.size(); ++i) {
      const double factor = rows[i].coefficients[col] / top.coefficients[col];
      if (std::fabs(factor) <= kSignZero) continue;
      for (std::size_t c = 0; c < n; ++c) rows[i].coefficients[c] -= factor * top.coefficients[c];
      rows[i].value -= factor * top.value;
    }
    ++rank;
  }
  for (std::size_t i = rank; i < rows.size(); ++i) {
    const bool empty = std::all_of(rows[i].coefficients.begin(), rows[i].coefficients.end(),
                                   [](double c) { return std::fabs(c) <= kSignZero; });
    if (empty && std::fabs(rows[i].value) > kTolerance) return std::nullopt;
  }
  rows.resize(rank);
  return rows;
}

// Gauss–Jordan elimination with partial pivoting on an augmented matrix (one column more than
// rows); none when a pivot is 1e-10 or less.
std::optional<std::vector<double>> gaussJordan(Matrix m) {
  const std::size_t size = m.rows;
  for (std::size_t col = 0; col < size; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < size; ++r) {
      if (std::fabs(m(r, col)) > std::fabs(m(pivot, col))) pivot = r;
    }
    if (!(std::fabs(m(pivot, col)) > kSignZero)) return std::nullopt;
    if (pivot != col) {
      for (std::size_t c = 0; c <= size; ++c) std::swap(m(pivot, c), m(col, c));
    }
    const double p = m(col, col);
    for (std::size_t c = col; c <= size; ++c) m(col, c) /= p;
    for (std::size_t r = 0; r < size; ++r) {
      const double factor = m(r, col);
      if (r == col || factor == 0) continue;
      for (std::size_t c = col; c <= size; ++c) m(r, c) -= factor * m(col, c);
    }
  }
  std::vector<double> x(size);
  for (std::size_t r = 0; r < size; ++r) x[r] = m(r, size);
  return x;
}

// The displacements closest to the original ones, in the weighted least-squares sense, that
// satisfy the rows: the stationary point of the Lagrangian.
std::optional<std::vector<double>> closestSolution(const std::vector<LinearRow>& rows,
                                                   const std::vector<double>& weights,
                                                   const std::vector<double>& original) {
  const std::size_t n = weights.size();
  const std::size_t size = n + rows.size();
  Matrix m(size, size + 1);
  for (std::size_t k = 0; k < n; ++k) {
    m(k, k) = weights[k];
    m(k, size) = weights[k] * original[k];
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < n; ++k) {
      m(n + i, k) = rows[i].coefficients[k];
      m(k, n + i) = rows[i].coefficients[k];
    }
    m(n + i, size) = rows[i].value;
  }
  auto solution = gaussJordan(std::move(m));
  if (!solution) return std::nullopt;
  solution->resize(n);
  return solution;
}

constexpr int kTransferSamples = 101;
constexpr int kPointMoveSamples = 81;
constexpr int kRootBisections = 80;
constexpr double kRootZero = 1e-12;
// Without a ΔL limit, moves reach this many times the displacements' scale.
constexpr double kUnlimitedReach = 1e4;

// Roots of f across [low, high]: samples within 1e-7 of zero, and bisections between neighbouring
// samples of opposite sign. An undefined sample breaks the chain of neighbours.
std::vector<double> sampledRoots(const std::function<std::optional<double>(double)>& f, double low,
                                 double high, int samples) {
  std::vector<double> roots;
  bool havePrevious = false;
  double previousX = 0, previousValue = 0;
  for (int i = 0; i < samples; ++i) {
    const double x = low + (high - low) * i / (samples - 1);
    const std::optional<double> value = f(x);
    if (!value || !std::isfinite(*value)) {
      havePrevious = false;
      continue;
    }
    if (std::fabs(*value) <= kTolerance) {
      roots.push_back(x);
    } else if (havePrevious && (previousValue > 0) != (*value > 0)) {
      double a = previousX, fa = previousValue, b = x;
      double middle = (a + b) / 2;
      for (int step = 0; step < kRootBisections; ++step) {
        middle = (a + b) / 2;
        const std::optional<double> fm = f(middle);
        if (!fm || !std::isfinite(*fm) || std::fabs(*fm) <= kRootZero) break;
        if ((fa > 0) != (*fm > 0)) {
          b = middle;
        } else {
          a = middle;
          fa = *fm;
        }
      }
      roots.push_back(middle);
    }
    havePrevious = true;
    previousX = x;
    previousValue = *value;
  }
  return roots;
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

namespace {

// A component's scale bounds from its members' span bounds, pinned where a member is locked (and
// the locks are not relaxed), and its unconstrained best scale. False when its locks disagree,
// drag a free member out of its bounds, or its bounds cross.
bool boundComponent(RatioComponent& c, std::span<const Point> points,
                    const CorrectionOptions& options, bool relaxLocks) {
  c.lowerScale = 0;
  c.upperScale = std::numeric_limits<double>::infinity();
  std::optional<double> pinned;
  // The scale range the members that are free to move allow; locked spans stay as they are,
  // inside their own bounds or not.
  double freeLower = 0, freeUpper = std::numeric_limits<double>::infinity();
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
      if (pinned && !nearEqual(*pinned, implied, kRatioTolerance)) return false;
      if (!pinned) pinned = implied;
    } else {
      freeLower = std::max(freeLower, bounds.lower / w);
      freeUpper = std::min(freeUpper, bounds.upper / w);
    }
  }
  if (pinned) {
    // A lock must not drag a free member below the minimum span or beyond the limits.
    const double slack = kTolerance * std::max(1.0, *pinned);
    if (*pinned < freeLower - slack || *pinned > freeUpper + slack) return false;
    c.lowerScale = c.upperScale = *pinned;
    c.locked = true;
  }
  const ScaleSums sums = scaleSums(c);
  c.scale = sums.linear / sums.quadratic;
  return !(c.lowerScale > c.upperScale + kTolerance);
}

// Each component's scale so that the spans add up to `target`: the Lagrange multiplier λ of the
// fixed total lowers every free scale by λ·W/2 before its bounds clamp it, so the total falls as
// λ grows, and λ is found by bisection. None when the bounds cannot reach the total.
std::optional<std::vector<double>> distributeTotalAngle(
    const std::vector<RatioComponent>& components, double target) {
  std::vector<double> weightSums;
  std::vector<ScaleSums> sums;
  double lowest = 0, highest = 0;
  for (const RatioComponent& c : components) {
    weightSums.push_back(weightSum(c));
    sums.push_back(scaleSums(c));
    lowest += c.lowerScale * weightSums.back();
    highest += c.upperScale * weightSums.back();
  }
  if (lowest - kTolerance > target || target > highest + kTolerance) return std::nullopt;
  auto scalesAt = [&](double lambda, std::vector<double>* scales) {
    double total = 0;
    for (std::size_t c = 0; c < components.size(); ++c) {
      const RatioComponent& component = components[c];
      double scale = component.lowerScale;
      if (!component.locked) {
        scale = (sums[c].linear - lambda * weightSums[c] / 2) / sums[c].quadratic;
        // Not std::clamp: the bounds may cross by the feasibility tolerance.
        scale = std::min(std::max(scale, component.lowerScale), component.upperScale);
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
  std::vector<double> scales(components.size());
  const double total = scalesAt((low + high) / 2, &scales);
  if (!nearEqual(total, target, kRatioTolerance)) return std::nullopt;
  return scales;
}

}  // namespace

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
    if (!boundComponent(c, points, options, relaxLocks)) return std::nullopt;
  }
  const std::optional<std::vector<double>> scales =
      distributeTotalAngle(*components, result.totalAngle);
  if (!scales) return std::nullopt;

  result.betas.assign(n, 0);
  for (std::size_t c = 0; c < components->size(); ++c) {
    RatioComponent& component = (*components)[c];
    component.scale = (*scales)[c];
    for (std::size_t i = 0; i < component.indexes.size(); ++i) {
      const std::size_t k = component.indexes[i];
      // The pinned scale gives a locked span back only to rounding; a lock keeps it as typed.
      const bool held = !relaxLocks && contains(options.lockedSegments, k);
      result.betas[k] = held ? component.originalBetas[i] : component.scale * component.weights[i];
    }
  }
  result.components = std::move(*components);
  return result;
}

namespace {

// The variants of betaVariants, each built only when the visitor asks for it.
bool visitBetaVariants(const BetaSolveResult& result,
                       const std::function<bool(std::vector<double>)>& visit) {
  if (!visit(result.betas)) return false;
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
        if (!visit(std::move(spans))) return false;
      }
    }
  }
  return true;
}

}  // namespace

std::vector<std::vector<double>> betaVariants(const BetaSolveResult& result, std::size_t limit) {
  std::vector<std::vector<double>> variants;
  if (limit == 0) return variants;
  visitBetaVariants(result, [&](std::vector<double> spans) {
    variants.push_back(std::move(spans));
    return variants.size() < limit;
  });
  return variants;
}

std::vector<Point> rebuildAngles(std::span<const Point> points, std::span<const double> spans) {
  std::vector<Point> rebuilt(points.begin(), points.end());
  if (rebuilt.empty() || spans.size() + 1 != rebuilt.size()) return rebuilt;
  const std::size_t n = spans.size();
  double angle = 0;
  for (std::size_t k = 0; k < n; ++k) {
    rebuilt[k].x = angle;
    angle += spans[k];
  }
  // Running sums land a rounding error away from a typed angle even when every span before it
  // is the typed one; such a point, from either end of the cycle, keeps its angle as typed.
  const auto typedSpan = [&](std::size_t k) { return spans[k] == points[k + 1].x - points[k].x; };
  std::size_t first = 1;
  if (points.front().x == 0) {
    for (; first < n && typedSpan(first - 1); ++first) rebuilt[first].x = points[first].x;
  }
  for (std::size_t k = n; k-- > first && typedSpan(k);) rebuilt[k].x = points[k].x;
  rebuilt.back().y = rebuilt.front().y;
  return rebuilt;
}

std::vector<bool> keptDisplacements(std::span<const Point> points,
                                    const std::vector<bool>& keptChanges,
                                    std::span<const std::size_t> anchors) {
  const std::size_t n = keptChanges.size();
  std::vector<bool> kept(n + 1, false);
  if (points.size() != n + 1) return kept;
  for (std::size_t a : anchors) {
    if (a <= n) kept[a] = true;
  }
  const bool closed = points[n].y == points[0].y;
  bool spread = true;
  const auto join = [&](std::size_t a, std::size_t b) {
    if (kept[a] == kept[b]) return;
    kept[a] = kept[b] = true;
    spread = true;
  };
  while (spread) {
    spread = false;
    if (closed) join(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      if (keptChanges[k]) join(k, k + 1);
    }
  }
  return kept;
}

bool visitBetaCandidates(std::span<const Point> points, std::span<const std::string> curves,
                         const CorrectionOptions& options, const CandidateVisitor& visit) {
  const auto solved = solveBetaRatios(points, curves, options);
  if (!solved) return true;
  return visitBetaVariants(*solved, [&](std::vector<double> spans) {
    return visit({rebuildAngles(points, spans),
                  std::vector<std::string>(curves.begin(), curves.end()),
                  {},
                  std::nullopt});
  });
}

std::vector<CorrectionCandidate> betaCandidates(std::span<const Point> points,
                                                std::span<const std::string> curves,
                                                const CorrectionOptions& options,
                                                std::size_t limit) {
  std::vector<CorrectionCandidate> candidates;
  if (limit == 0) return candidates;
  visitBetaCandidates(points, curves, options, [&](CorrectionCandidate candidate) {
    candidates.push_back(std::move(candidate));
    return candidates.size() < limit;
  });
  return candidates;
}

namespace {

// The rows every change solution meets, in this order: a dwell changes nothing, a closing dwell
// keeps the first displacement, and at each junction every matched derivative of one law meets
// the next one's. None when two laws' signs cannot meet, or a closing dwell's neighbours are not
// at rest.
std::optional<std::vector<LinearRow>> continuityRows(std::span<const double> spans,
                                                     std::span<const int> directions,
                                                     std::span<const UnitBoundaryValues> units,
                                                     int orders, bool closing) {
  const std::size_t n = spans.size();
  std::vector<LinearRow> rows;
  for (std::size_t k = 0; k < n; ++k) {
    if (directions[k] == 0) rows.push_back(changeRow(n, k, 1, 0));
  }
  if (closing) rows.push_back(pinRow(n, 0, 0));
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t next = (k + 1) % n;
    for (int q = 1; q <= orders; ++q) {
      const double e = units[k].end[q - 1];
      const double s = units[next].start[q - 1];
      if (closing && k + 1 == n) {
        // Into and out of the closing dwell both laws must be at rest, whatever the changes.
        if (std::fabs(e) > kSignZero || std::fabs(s) > kSignZero) return std::nullopt;
        continue;
      }
      if (signsMismatch(e, s)) return std::nullopt;
      if (std::fabs(e) <= kSignZero) continue;
      // A law's derivative at an end has no finite value over an empty span.
      if (!(spans[k] > 0) || !(spans[next] > 0)) return std::nullopt;
      // e·d_k·Δy_k/β_k^q = s·d_next·Δy_next/β_next^q.
      LinearRow row = changeRow(n, k, e * directions[k] / std::pow(spans[k], q), 0);
      const LinearRow right =
          changeRow(n, next, s * directions[next] / std::pow(spans[next], q), 0);
      for (std::size_t c = 0; c < n; ++c) row.coefficients[c] -= right.coefficients[c];
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// How much moving each displacement costs: relative to its own size, and no displacement near 0
// counts as smaller than a tenth of the largest (or of 1 mm).
std::vector<double> displacementWeights(const std::vector<double>& original) {
  double largestMagnitude = 0;
  for (double y : original) largestMagnitude = std::max(largestMagnitude, std::fabs(y));
  std::vector<double> weights(original.size());
  for (std::size_t k = 0; k < original.size(); ++k) {
    const double scale = std::max(std::fabs(original[k]), 0.1 * std::max(1.0, largestMagnitude));
    weights[k] = 1 / (scale * scale);
  }
  return weights;
}

// The displacements closest to `original` that meet `rows`; negative ones are pinned to 0 one at
// a time, the most negative first. None when the rows have no solution.
std::optional<std::vector<double>> closestNonNegative(std::vector<LinearRow> rows,
                                                      const std::vector<double>& weights,
                                                      const std::vector<double>& original) {
  const std::size_t n = original.size();
  std::vector<double> y;
  for (std::size_t pass = 0; pass <= n; ++pass) {
    const auto reduced = echelon(rows, n);
    if (!reduced) return std::nullopt;
    auto solution = closestSolution(*reduced, weights, original);
    if (!solution) return std::nullopt;
    y = std::move(*solution);
    for (double& value : y) {
      if (std::fabs(value) <= kTolerance) value = 0;
    }
    const auto smallest = std::min_element(y.begin(), y.end());
    if (*smallest >= -kTolerance) break;
    rows.push_back(pinRow(n, static_cast<std::size_t>(smallest - y.begin()), 0));
  }
  return y;
}

}  // namespace

std::optional<std::vector<Point>> solveLengths(std::span<const Point> points,
                                               std::span<const std::string> curves,
                                               const CorrectionOptions& options) {
  if (!wellFormed(points, curves) || curves.size() > kLargestLengthSolve) return std::nullopt;
  const std::size_t n = curves.size();
  std::vector<double> original(n), spans(n);
  std::vector<int> directions(n);
  std::vector<UnitBoundaryValues> units;
  for (std::size_t k = 0; k < n; ++k) {
    original[k] = points[k].y;
    spans[k] = toRadians(points[k + 1].x - points[k].x);
    directions[k] = curveDirection(curves[k]);
    units.push_back(unitBoundaryValues(curves[k]));
  }
  std::optional<std::vector<LinearRow>> rows =
      continuityRows(spans, directions, units, matchedOrders(options.curveMatchMode),
                     closesByDwell(points, kCorrectionClosingThreshold));
  if (!rows) return std::nullopt;
  for (std::size_t k : options.lockedLengths) {
    if (k < n) rows->push_back(changeRow(n, k, 1, points[k + 1].y - points[k].y));
  }
  // The cam keeps its stroke: the lowest and the highest displacement stay where they are.
  const auto lowest = std::min_element(original.begin(), original.end());
  const auto highest = std::max_element(original.begin(), original.end());
  const std::size_t anchors[] = {static_cast<std::size_t>(lowest - original.begin()),
                                 static_cast<std::size_t>(highest - original.begin())};
  rows->push_back(pinRow(n, anchors[0], *lowest));
  if (*highest != *lowest) rows->push_back(pinRow(n, anchors[1], *highest));

  const std::optional<std::vector<double>> solved =
      closestNonNegative(std::move(*rows), displacementWeights(original), original);
  if (!solved) return std::nullopt;
  const std::vector<double>& y = *solved;

  const std::optional<double> limit = deltaLimit(points, options);
  for (std::size_t k = 0; k < n; ++k) {
    if (!std::isfinite(y[k]) || y[k] < -kTolerance) return std::nullopt;
    const double change = y[(k + 1) % n] - y[k];
    if (limit && std::fabs(change - (points[k + 1].y - points[k].y)) > *limit + kTolerance) {
      return std::nullopt;
    }
    if (directions[k] * change < -kTolerance) return std::nullopt;
  }
  // The elimination meets its rows only to rounding. The stroke's ends are pinned to the user's
  // displacements, and locked changes and flat dwells tie others to them: those come back as
  // typed.
  std::vector<bool> keptChanges(n);
  for (std::size_t k = 0; k < n; ++k) {
    keptChanges[k] = contains(options.lockedLengths, k) ||
                     (directions[k] == 0 && points[k + 1].y == points[k].y);
  }
  const std::vector<bool> kept = keptDisplacements(points, keptChanges, anchors);
  std::vector<Point> corrected(points.begin(), points.end());
  for (std::size_t k = 0; k < n; ++k) corrected[k].y = kept[k] ? points[k].y : std::max(0.0, y[k]);
  corrected.back().y = corrected.front().y;
  return corrected;
}

std::vector<CorrectionCandidate> lengthCandidates(std::span<const Point> points,
                                                  std::span<const std::string> curves,
                                                  const CorrectionOptions& options) {
  std::vector<CorrectionCandidate> candidates;
  if (auto corrected = solveLengths(points, curves, options)) {
    candidates.push_back({std::move(*corrected),
                          std::vector<std::string>(curves.begin(), curves.end()),
                          {},
                          std::nullopt});
  }
  return candidates;
}

namespace {

// The root search behind visitLockedBetaRootSearch: moves of the displacements, each searched for
// the values where a relaxed span solve gives a locked span back as typed, and the strict solve's
// variants on every such root. Every relaxed solve handles all n segments; the work left bounds
// how many follow.
class LockedRootSearch {
 public:
  LockedRootSearch(std::span<const Point> points, std::span<const std::string> curves,
                   const CorrectionOptions& options, const CandidateVisitor& visit)
      : points_(points), curves_(curves), options_(options), visit_(visit), n_(curves.size()) {
    double largestMagnitude = 0;
    for (std::size_t k = 0; k < n_; ++k) {
      largestMagnitude = std::max(largestMagnitude, std::fabs(points[k].y));
    }
    reach_ =
        deltaLimit(points, options).value_or(kUnlimitedReach * std::max(1.0, largestMagnitude));
  }

  // Transfers of change from one free segment to another, the points rebuilt from 0. False once
  // the visitor wants no more or the work is spent.
  bool transfers() {
    std::vector<double> changes(n_);
    for (std::size_t k = 0; k < n_; ++k) changes[k] = points_[k + 1].y - points_[k].y;
    for (std::size_t a = 0; a < n_; ++a) {
      if (lengthLocked(a)) continue;
      for (std::size_t b = a + 1; b < n_; ++b) {
        if (lengthLocked(b)) continue;
        double low = -reach_, high = reach_;
        const int da = curveDirection(curves_[a]);
        const int db = curveDirection(curves_[b]);
        if (da > 0) low = std::max(low, -changes[a]);
        if (da < 0) high = std::min(high, -changes[a]);
        if (db > 0) high = std::min(high, changes[b]);
        if (db < 0) low = std::max(low, changes[b]);
        if (high - low < kTolerance) continue;
        // The points between the two segments move by δ, then all of them so that the lowest is
        // at 0; points the transfer does not reach keep their displacements exactly when that
        // second move is none, which running sums of the changes would not.
        const auto transfer = [&](double delta) {
          std::vector<Point> moved(points_.begin(), points_.end());
          for (std::size_t k = a + 1; k <= b; ++k) moved[k].y += delta;
          double lowest = moved[0].y;
          for (std::size_t k = 0; k < n_; ++k) lowest = std::min(lowest, moved[k].y);
          for (std::size_t k = 0; k < n_; ++k) moved[k].y -= lowest;
          moved.back().y = moved.front().y;
          return moved;
        };
        searchLocked(transfer, low, high, kTransferSamples);
        if (!going()) return false;
      }
    }
    return true;
  }

  // Moves of one point between two free segments; the others stay.
  void pointMoves() {
    for (std::size_t p = 0; p < n_; ++p) {
      if (lengthLocked((p + n_ - 1) % n_) || lengthLocked(p)) continue;
      const double d = points_[p].y;
      const double low = std::max(0.0, d - reach_), high = d + reach_;
      if (high - low < kTolerance) continue;
      const auto movePoint = [&](double value) {
        std::vector<Point> moved(points_.begin(), points_.end());
        moved[p].y = value;
        if (p == 0) moved.back().y = value;
        return moved;
      };
      searchLocked(movePoint, low, high, kPointMoveSamples);
      if (!going()) return;
    }
  }

  bool wanted() const { return wanted_; }

 private:
  bool lengthLocked(std::size_t k) const { return contains(options_.lockedLengths, k); }
  bool going() const { return wanted_ && work_ >= n_; }

  // Each root gives the strict solve's variants on the moved points. A move that turns a law
  // against its segment, or makes a dwell change, leaves a displacement jump no span can remove;
  // it gives nothing.
  void addCandidates(const std::vector<Point>& moved) {
    for (std::size_t k = 0; k < n_; ++k) {
      const double change = moved[k + 1].y - moved[k].y;
      if (curveDirection(curves_[k]) * change < -kTolerance) return;
      if (curves_[k] == kDwellCode && std::fabs(change) > kTolerance) return;
    }
    wanted_ = wanted_ && visitBetaCandidates(moved, curves_, options_, visit_);
  }

  void searchLocked(const std::function<std::vector<Point>(double)>& move, double low, double high,
                    int samples) {
    for (std::size_t j : options_.lockedSegments) {
      if (j >= n_) continue;
      const double span = points_[j + 1].x - points_[j].x;
      const auto f = [&](double x) -> std::optional<double> {
        if (work_ < n_) return std::nullopt;
        work_ -= n_;
        const auto relaxed = solveBetaRatios(move(x), curves_, options_, true);
        if (!relaxed) return std::nullopt;
        return relaxed->betas[j] - span;
      };
      for (double root : sampledRoots(f, low, high, samples)) {
        if (!wanted_) return;
        addCandidates(move(root));
      }
    }
  }

  std::span<const Point> points_;
  std::span<const std::string> curves_;
  const CorrectionOptions& options_;
  const CandidateVisitor& visit_;
  std::size_t n_;
  double reach_ = 0;
  std::size_t work_ = kRootSearchWork;
  bool wanted_ = true;
};

}  // namespace

bool visitLockedBetaRootSearch(std::span<const Point> points, std::span<const std::string> curves,
                               const CorrectionOptions& options, const CandidateVisitor& visit) {
  if (options.lockedSegments.empty() || !wellFormed(points, curves)) return true;
  LockedRootSearch search(points, curves, options, visit);
  if (search.transfers()) search.pointMoves();
  return search.wanted();
}

std::vector<CorrectionCandidate> lockedBetaRootSearch(std::span<const Point> points,
                                                      std::span<const std::string> curves,
                                                      const CorrectionOptions& options) {
  std::vector<CorrectionCandidate> candidates;
  visitLockedBetaRootSearch(points, curves, options, [&](CorrectionCandidate candidate) {
    candidates.push_back(std::move(candidate));
    return true;
  });
  return candidates;
}

}  // namespace lobewright
