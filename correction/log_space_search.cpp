#include "correction/log_space_search.h"

#include "correction/junctions.h"
#include "correction/tolerances.h"
#include "engine/cycle.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace lobewright {

namespace {

constexpr double kSmallestMagnitude = 1e-9;  // mm; a zero change still has a logarithm
constexpr double kFixedWidth = 1e-13;
constexpr double kInitialDamping = 1e-8;
constexpr double kSmallestDamping = 1e-12;
constexpr double kLargestDamping = 1e12;
constexpr double kDampingDecrease = 0.35;
constexpr double kDampingIncrease = 25;
constexpr double kSingularDampingIncrease = 100;
constexpr int kIterations = 260;
constexpr int kHalvings = 18;  // step lengths 1 … 2^−17
constexpr double kLargestStep = 2;
constexpr double kConverged = 2e-11;
constexpr double kAccepted = 1e-9;
constexpr double kLeastDecrease = 1e-16;
constexpr std::size_t kMostCandidates = 80;
constexpr int kPolishSteps = 6;
constexpr double kRoundingLevel = 1e-15;
constexpr double kRandomBlends[] = {0.35, 0.7, 1};
constexpr double kLadderPercents[] = {0,   10,  25,  50,   75,   100,  150,
                                      200, 300, 500, 1000, 2500, 5000, 10000};
constexpr double kLadderFractions[] = {0, 0.1, 0.25, 0.5, 0.75, 1};
constexpr int kFewestRungStarts = 6;
constexpr int kMostRungStarts = 18;

bool contains(std::span<const std::size_t> list, std::size_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

double clamp(double value, double low, double high) {
  return std::min(std::max(value, low), high);
}

double largestMagnitude(std::span<const double> values) {
  double largest = 0;
  for (double v : values) largest = std::max(largest, std::fabs(v));
  return largest;
}

double squaredSum(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v * v;
  return sum;
}

// The first index of the smallest and of the largest value.
std::pair<std::size_t, std::size_t> extremeIndexes(std::span<const double> values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // minmax_element returns the last largest; the rise runs to the first one.
  const auto firstHigh = std::find(values.begin(), values.end(), *high);
  return {static_cast<std::size_t>(low - values.begin()),
          static_cast<std::size_t>(firstHigh - values.begin())};
}

// Solves the symmetric positive system in place by elimination with partial pivoting; false
// when a pivot vanishes.
bool solveInPlace(std::vector<std::vector<double>>& m, std::vector<double>& rhs) {
  const std::size_t size = rhs.size();
  for (std::size_t col = 0; col < size; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < size; ++row) {
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    }
    if (!(std::fabs(m[pivot][col]) > 0) || !std::isfinite(m[pivot][col])) return false;
    std::swap(m[pivot], m[col]);
    std::swap(rhs[pivot], rhs[col]);
    for (std::size_t row = col + 1; row < size; ++row) {
      const double factor = m[row][col] / m[col][col];
      if (factor == 0) continue;
      for (std::size_t c = col; c < size; ++c) m[row][c] -= factor * m[col][c];
      rhs[row] -= factor * rhs[col];
    }
  }
  for (std::size_t col = size; col-- > 0;) {
    double value = rhs[col];
    for (std::size_t c = col + 1; c < size; ++c) value -= m[col][c] * rhs[c];
    rhs[col] = value / m[col][col];
    if (!std::isfinite(rhs[col])) return false;
  }
  return true;
}

// One damped least-squares step from x: the new variables and residuals when they lower the sum
// of squares by more than leastDecrease; none when no step length does (or the system is
// singular, in which case `singular` is set).
struct StepResult {
  std::vector<double> x, r;
};
std::optional<StepResult> dampedStep(const LogSpaceProblem& problem, const std::vector<double>& x,
                                     const std::vector<double>& r, double damping,
                                     double leastDecrease, bool& singular, SearchWork& work) {
  singular = false;
  const double residuals = static_cast<double>(r.size());
  const double columns = static_cast<double>(problem.movable.size());
  // The normal matrix, its elimination and the step back through the Jacobian.
  if (!work.spend(residuals * residuals * (columns + residuals / 3) + residuals * columns)) {
    return std::nullopt;
  }
  const std::vector<std::vector<double>> jacobian = logSpaceJacobian(problem, x);
  const std::size_t rows = r.size();
  std::vector<std::vector<double>> normal(rows, std::vector<double>(rows, 0.0));
  for (std::size_t a = 0; a < rows; ++a) {
    for (std::size_t b = a; b < rows; ++b) {
      double dot = 0;
      for (std::size_t c = 0; c < problem.movable.size(); ++c)
        dot += jacobian[a][c] * jacobian[b][c];
      normal[a][b] = normal[b][a] = dot;
    }
    normal[a][a] += damping;
  }
  std::vector<double> z(rows);
  for (std::size_t a = 0; a < rows; ++a) z[a] = -r[a];
  if (!solveInPlace(normal, z)) {
    singular = true;
    return std::nullopt;
  }
  std::vector<double> step(problem.movable.size(), 0.0);
  for (std::size_t c = 0; c < step.size(); ++c) {
    for (std::size_t a = 0; a < rows; ++a) step[c] += jacobian[a][c] * z[a];
  }
  const double longest = largestMagnitude(step);
  if (longest > kLargestStep) {
    for (double& s : step) s *= kLargestStep / longest;
  }
  const double current = squaredSum(r);
  double length = 1;
  for (int halving = 0; halving < kHalvings; ++halving, length /= 2) {
    std::vector<double> trial = x;
    for (std::size_t c = 0; c < step.size(); ++c) {
      const std::size_t v = problem.movable[c];
      trial[v] = clamp(x[v] + length * step[c], problem.lower[v], problem.upper[v]);
    }
    std::vector<double> trialResiduals = logSpaceResiduals(problem, trial);
    if (squaredSum(trialResiduals) < current - leastDecrease)
      return StepResult{std::move(trial), std::move(trialResiduals)};
  }
  return std::nullopt;
}

// Converged in the logarithms is not yet continuous in millimetres: a relative residual of 1e-9
// on a steep law over a short span still leaves a derivative jump far above what the junction
// diagnosis accepts, and the last span absorbs the total-angle residual. A few more full steps
// take the residuals to rounding level; they stop as soon as one no longer helps.
void polish(const LogSpaceProblem& problem, std::vector<double>& x, std::vector<double>& r,
            SearchWork& work) {
  for (int i = 0; i < kPolishSteps && largestMagnitude(r) > kRoundingLevel; ++i) {
    bool singular = false;
    std::optional<StepResult> next = dampedStep(problem, x, r, kSmallestDamping, 0, singular, work);
    if (!next || !(squaredSum(next->r) < squaredSum(r))) return;
    x = std::move(next->x);
    r = std::move(next->r);
  }
}

// Damped least squares from a start; the converged variables, or none (also when the work runs
// out on the way).
std::optional<std::vector<double>> descend(const LogSpaceProblem& problem, std::vector<double> x,
                                           SearchWork& work) {
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = clamp(x[i], problem.lower[i], problem.upper[i]);
  std::vector<double> r = logSpaceResiduals(problem, x);
  double damping = kInitialDamping;
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    if (largestMagnitude(r) <= kConverged) break;
    if (problem.movable.empty() || r.empty()) break;
    bool singular = false;
    std::optional<StepResult> next =
        dampedStep(problem, x, r, damping, kLeastDecrease, singular, work);
    if (work.exhausted()) return std::nullopt;
    if (singular) {
      damping *= kSingularDampingIncrease;
      continue;
    }
    if (next) {
      x = std::move(next->x);
      r = std::move(next->r);
      damping = std::max(kSmallestDamping, kDampingDecrease * damping);
    } else {
      damping *= kDampingIncrease;
      if (damping > kLargestDamping) break;
    }
  }
  if (largestMagnitude(r) > kAccepted) return std::nullopt;
  if (!problem.movable.empty()) polish(problem, x, r, work);
  if (work.exhausted()) return std::nullopt;
  return x;
}

// The fractional part of a scaled sine: a fixed pseudo-random number in [0, 1) per start and
// variable, so that repeated runs try the same starts.
double pseudoRandom(int start, std::size_t variable) {
  const double value =
      std::sin((start + 1) * 12.9898 + static_cast<double>(variable + 1) * 78.233) * 43758.5453;
  return value - std::floor(value);
}

std::vector<std::vector<double>> starts(const LogSpaceProblem& problem, int randomStarts) {
  std::vector<std::vector<double>> list{problem.initial};
  // Without a movable variable every start is the same point.
  if (problem.movable.empty()) return list;
  std::vector<double> middle = problem.initial;
  for (std::size_t v : problem.movable) middle[v] = (problem.lower[v] + problem.upper[v]) / 2;
  list.push_back(std::move(middle));
  for (int g = 0; g < randomStarts; ++g) {
    const double blend = kRandomBlends[g % 3];
    std::vector<double> start = problem.initial;
    for (std::size_t c = 0; c < problem.movable.size(); ++c) {
      const std::size_t v = problem.movable[c];
      const double drawn =
          problem.lower[v] + pseudoRandom(g, c) * (problem.upper[v] - problem.lower[v]);
      start[v] = problem.initial[v] * (1 - blend) + drawn * blend;
    }
    list.push_back(std::move(start));
  }
  return list;
}

bool continuousWhenSolved(const CorrectionCandidate& candidate, MatchMode mode) {
  try {
    for (const JunctionDiagnostic& d :
         diagnoseJunctions(candidate.points, candidate.curves, mode)) {
      if (d.kind != JunctionKind::continuous) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Adds a candidate under its key, a repeated key replacing the earlier one in its place.
void collect(std::vector<std::pair<std::string, CorrectionCandidate>>& found,
             CorrectionCandidate candidate) {
  std::string key = candidateKey(candidate);
  const auto same = std::find_if(found.begin(), found.end(),
                                 [&](const auto& entry) { return entry.first == key; });
  if (same != found.end()) {
    same->second = std::move(candidate);
  } else {
    found.emplace_back(std::move(key), std::move(candidate));
  }
}

std::vector<CorrectionCandidate> candidatesOf(
    std::vector<std::pair<std::string, CorrectionCandidate>> found) {
  std::vector<CorrectionCandidate> candidates;
  candidates.reserve(found.size());
  for (auto& entry : found) candidates.push_back(std::move(entry.second));
  return candidates;
}

}  // namespace

namespace {

// Each segment's span and change as log-space variables with their bounds: what the options let
// vary (not locked, within the limits) spans its range, the rest is fixed at its own value. False
// for a span that is not positive, a dwell that changes or a law that runs against its change.
bool boundSegments(LogSpaceProblem& problem, std::span<const Point> points,
                   std::span<const std::string> curves, const CorrectionOptions& options,
                   bool varySpans, bool varyChanges, std::optional<double> spanPercent,
                   std::optional<double> limit) {
  const std::size_t n = problem.segments;
  for (std::size_t k = 0; k < n; ++k) {
    const double beta = points[k + 1].x - points[k].x;
    if (!std::isfinite(beta) || beta <= 0) return false;
    problem.totalSpan += beta;
    double low = beta, high = beta;
    if (varySpans && !contains(options.lockedSegments, k)) {
      const SpanBounds bounds = spanBounds(beta, options, spanPercent);
      if (bounds.lower > bounds.upper + kTolerance) return false;
      low = bounds.lower;
      high = std::max(bounds.lower, bounds.upper);
    }
    problem.lower[k] = std::log(std::max(1e-12, low));
    problem.upper[k] = std::log(std::max(1e-12, high));
    problem.uncorrected[k] = std::log(std::max(1e-12, beta));

    const std::size_t c = n + k;
    const int direction = curveDirection(curves[k]);
    problem.directions[k] = direction;
    const double change = points[k + 1].y - points[k].y;
    if (direction == 0) {
      if (std::fabs(change) > kTolerance) return false;
      continue;  // fixed at log 1; the direction 0 keeps it out of every sum
    }
    if (std::fabs(change) > kSignZero && direction * change < 0) return false;
    const double magnitude = std::max(kSmallestMagnitude, std::fabs(change));
    double lowChange = magnitude, highChange = magnitude;
    if (varyChanges && !contains(options.lockedLengths, k)) {
      if (limit) {
        lowChange = std::max(kSmallestMagnitude, magnitude - *limit);
        highChange = magnitude + *limit;
      } else {
        lowChange = kSmallestMagnitude;
        highChange = magnitude + problem.closureScale * 1e9;
      }
    }
    problem.lower[c] = std::log(lowChange);
    problem.upper[c] = std::log(highChange);
    problem.uncorrected[c] = std::log(magnitude);
  }
  return true;
}

// Variables whose range is too narrow to search are fixed at their lower bound; every start is
// the uncorrected value brought within its bounds.
void fixNarrowVariables(LogSpaceProblem& problem) {
  const std::size_t n = problem.segments;
  for (std::size_t v = 0; v < 2 * n; ++v) {
    if (problem.upper[v] - problem.lower[v] > kFixedWidth)
      problem.movable.push_back(v);
    else
      problem.upper[v] = problem.lower[v];
    problem.initial[v] = clamp(problem.uncorrected[v], problem.lower[v], problem.upper[v]);
  }
}

// One term per matched derivative at each junction the laws must meet at, the closing dwell's
// excepted, whose neighbours must be at rest. False when two laws cannot meet there.
bool addJunctionTerms(LogSpaceProblem& problem, std::span<const Point> points,
                      std::span<const std::string> curves, const CorrectionOptions& options) {
  const std::size_t n = problem.segments;
  const int orders = matchedOrders(options.curveMatchMode);
  const bool closing = closesByDwell(points, kCorrectionClosingThreshold);
  const std::size_t junctions = closing ? n - 1 : n;
  for (std::size_t k = 0; k < junctions; ++k) {
    const std::size_t next = (k + 1) % n;
    const UnitBoundaryValues left = unitBoundaryValues(curves[k]);
    const UnitBoundaryValues right = unitBoundaryValues(curves[next]);
    for (int q = 1; q <= orders; ++q) {
      const double e = left.end[q - 1], s = right.start[q - 1];
      const bool eZero = std::fabs(e) <= kSignZero, sZero = std::fabs(s) <= kSignZero;
      if (eZero && sZero) continue;
      if (eZero || sZero || (e > 0) != (s > 0)) return false;
      problem.junctions.push_back({k, next, q, std::log(std::fabs(e)) - std::log(std::fabs(s))});
    }
  }
  if (closing) {
    // The closing dwell starts and ends at rest: the laws on either side must too.
    const UnitBoundaryValues last = unitBoundaryValues(curves[n - 1]);
    const UnitBoundaryValues first = unitBoundaryValues(curves[0]);
    for (int q = 1; q <= orders; ++q) {
      if (std::fabs(last.end[q - 1]) > kSignZero || std::fabs(first.start[q - 1]) > kSignZero)
        return false;
    }
  }

  return true;
}

}  // namespace

std::optional<LogSpaceProblem> logSpaceProblem(std::span<const Point> points,
                                               std::span<const std::string> curves,
                                               const CorrectionOptions& options, bool varySpans,
                                               bool varyChanges, std::optional<double> spanPercent,
                                               std::optional<double> deltaPercent) {
  const std::size_t n = curves.size();
  if (n == 0 || points.size() != n + 1) return std::nullopt;
  for (const Point& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  }
  LogSpaceProblem problem;
  problem.segments = n;
  problem.uncorrected.assign(2 * n, 0.0);
  problem.initial.assign(2 * n, 0.0);
  problem.lower.assign(2 * n, 0.0);
  problem.upper.assign(2 * n, 0.0);
  problem.directions.assign(n, 0);

  std::vector<double> displacements(n);
  double largestY = 0, largestChange = 0;
  for (std::size_t k = 0; k < n; ++k) {
    displacements[k] = points[k].y;
    largestY = std::max(largestY, std::fabs(points[k].y));
    largestChange = std::max(largestChange, std::fabs(points[k + 1].y - points[k].y));
  }
  problem.closureScale = std::max({1.0, largestY, largestChange});
  const std::optional<double> limit = deltaLimit(points, options, deltaPercent);

  if (!boundSegments(problem, points, curves, options, varySpans, varyChanges, spanPercent,
                     limit)) {
    return std::nullopt;
  }
  fixNarrowVariables(problem);
  if (!addJunctionTerms(problem, points, curves, options)) return std::nullopt;

  const auto [lowest, highest] = extremeIndexes(displacements);
  problem.riseSize = displacements[highest] - displacements[lowest];
  problem.keepsRise = varyChanges && problem.riseSize > kTolerance;
  problem.inRise.assign(n, false);
  if (problem.keepsRise) {
    for (std::size_t k = lowest; k != highest; k = (k + 1) % n) problem.inRise[k] = true;
  }
  return problem;
}

std::vector<double> logSpaceResiduals(const LogSpaceProblem& problem, std::span<const double> x) {
  const std::size_t n = problem.segments;
  std::vector<double> r;
  r.reserve(problem.junctions.size() + 3);
  for (const auto& term : problem.junctions) {
    r.push_back(term.logRatio + x[n + term.from] - term.order * x[term.from] - x[n + term.to] +
                term.order * x[term.to]);
  }
  double spans = 0, closure = 0, rise = 0;
  for (std::size_t k = 0; k < n; ++k) {
    spans += std::exp(x[k]);
    const double signedChange = problem.directions[k] * std::exp(x[n + k]);
    closure += signedChange;
    if (problem.keepsRise && problem.inRise[k]) rise += signedChange;
  }
  r.push_back(spans / problem.totalSpan - 1);
  r.push_back(closure / problem.closureScale);
  if (problem.keepsRise) r.push_back(rise / problem.riseSize - 1);
  return r;
}

std::vector<std::vector<double>> logSpaceJacobian(const LogSpaceProblem& problem,
                                                  std::span<const double> x) {
  const std::size_t n = problem.segments;
  // Derivative of every residual by every variable, then the movable columns picked out.
  std::vector<std::vector<double>> full;
  for (const auto& term : problem.junctions) {
    std::vector<double> row(2 * n, 0.0);
    row[n + term.from] += 1;
    row[term.from] -= term.order;
    row[n + term.to] -= 1;
    row[term.to] += term.order;
    full.push_back(std::move(row));
  }
  std::vector<double> spans(2 * n, 0.0), closure(2 * n, 0.0), rise(2 * n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    spans[k] = std::exp(x[k]) / problem.totalSpan;
    const double signedChange = problem.directions[k] * std::exp(x[n + k]);
    closure[n + k] = signedChange / problem.closureScale;
    if (problem.keepsRise && problem.inRise[k]) rise[n + k] = signedChange / problem.riseSize;
  }
  full.push_back(std::move(spans));
  full.push_back(std::move(closure));
  if (problem.keepsRise) full.push_back(std::move(rise));

  std::vector<std::vector<double>> jacobian;
  jacobian.reserve(full.size());
  for (const auto& row : full) {
    std::vector<double> picked;
    picked.reserve(problem.movable.size());
    for (std::size_t v : problem.movable) picked.push_back(row[v]);
    jacobian.push_back(std::move(picked));
  }
  return jacobian;
}

std::vector<CorrectionCandidate> searchLogSpace(
    std::span<const Point> points, std::span<const std::string> curves,
    const CorrectionOptions& options, int randomStarts, bool varySpans, bool varyChanges,
    std::optional<double> spanPercent, std::optional<double> deltaPercent, SearchWork* work) {
  SearchWork own(kSearchWork);
  SearchWork& spent = work ? *work : own;
  const std::optional<LogSpaceProblem> problem =
      logSpaceProblem(points, curves, options, varySpans, varyChanges, spanPercent, deltaPercent);
  if (!problem) return {};
  const std::size_t n = problem->segments;
  std::vector<double> displacements(n);
  for (std::size_t k = 0; k < n; ++k) displacements[k] = points[k].y;
  const auto [lowest, highest] = extremeIndexes(displacements);
  // Changes that vary keep the lowest point where it was, and the highest too while the rise
  // keeps its size; otherwise the first point stays.
  std::vector<std::size_t> anchors{varyChanges ? lowest : 0};
  if (problem->keepsRise) anchors.push_back(highest);

  std::vector<std::pair<std::string, CorrectionCandidate>> found;
  for (const std::vector<double>& start : starts(*problem, std::max(0, randomStarts))) {
    if (spent.exhausted()) break;
    const std::optional<std::vector<double>> solved = descend(*problem, start, spent);
    if (!solved) continue;
    // A variable left at the user's value stands for it exactly, which its exponential does not.
    const auto typed = [&](std::size_t v) { return (*solved)[v] == problem->uncorrected[v]; };
    std::vector<double> spans(n);
    std::vector<bool> keptChanges(n);
    std::vector<double> running(n + 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
      spans[k] = typed(k) ? points[k + 1].x - points[k].x : std::exp((*solved)[k]);
      // A dwell moves nothing: it keeps its ends' typed difference only when that is none, so
      // that a nearly flat dwell does not carry its tiny step into the rest of the cycle.
      keptChanges[k] =
          typed(n + k) && (problem->directions[k] != 0 || points[k + 1].y == points[k].y);
      const double change = keptChanges[k] ? points[k + 1].y - points[k].y
                                           : problem->directions[k] * std::exp((*solved)[n + k]);
      running[k + 1] = running[k] + change;
    }
    const double offset = varyChanges ? displacements[lowest] - running[lowest] : points.front().y;
    const std::vector<bool> kept = keptDisplacements(points, keptChanges, anchors);
    std::vector<Point> moved(points.begin(), points.end());
    for (std::size_t k = 0; k < n; ++k) {
      if (kept[k]) continue;
      // A point the running sums bring back to the bottom lands a rounding error below it.
      const double y = running[k] + offset;
      moved[k].y = y < 0 && y > -kTolerance ? 0.0 : y;
    }
    moved.back().y = moved.front().y;
    CorrectionCandidate candidate{rebuildAngles(moved, spans),
                                  std::vector<std::string>(curves.begin(), curves.end()),
                                  {},
                                  std::nullopt};
    // At the extremes of the bounds (a span near the minimum under a large change) rounding in
    // the laws alone can leave a jump the diagnosis sees; such a point is no solution.
    if (!continuousWhenSolved(candidate, options.curveMatchMode)) continue;
    collect(found, std::move(candidate));
    if (found.size() >= kMostCandidates) break;
  }
  return candidatesOf(std::move(found));
}

std::vector<CorrectionCandidate> searchWithLimitLadder(std::span<const Point> points,
                                                       std::span<const std::string> curves,
                                                       const CorrectionOptions& options,
                                                       int startBudget, bool varySpans,
                                                       bool varyChanges, SearchWork* work) {
  SearchWork own(kSearchWork);
  SearchWork& spent = work ? *work : own;
  using Rung = std::pair<std::optional<double>, std::optional<double>>;
  std::vector<Rung> rungs;
  const auto addRung = [&](Rung rung) {
    if (std::find(rungs.begin(), rungs.end(), rung) == rungs.end()) rungs.push_back(rung);
  };
  if (options.maximumVariationEnabled) {
    const double spanPercent = std::max(0.0, options.maximumBetaVariationPercent);
    const double deltaPercent = std::max(0.0, options.maximumDeltaVariationPercent);
    for (double f : kLadderFractions) addRung({spanPercent * f, deltaPercent * f});
  } else {
    for (double m : kLadderPercents) addRung({std::min(100.0, m), m});
    addRung({std::nullopt, std::nullopt});
  }
  const double perRung =
      std::ceil(startBudget / std::max(1.0, static_cast<double>(rungs.size()) / 2));
  const int rungStarts =
      std::max(kFewestRungStarts, std::min(kMostRungStarts, static_cast<int>(perRung)));

  std::vector<std::pair<std::string, CorrectionCandidate>> found;
  for (const auto& [spanPercent, deltaPercent] : rungs) {
    if (spent.exhausted()) break;
    for (CorrectionCandidate& candidate :
         searchLogSpace(points, curves, options, rungStarts, varySpans, varyChanges, spanPercent,
                        deltaPercent, &spent))
      collect(found, std::move(candidate));
  }
  return candidatesOf(std::move(found));
}

}  // namespace lobewright
