#include "engine/bspline_curve.h"

#include "engine/curve_conditions.h"
#include "engine/linear_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace lobewright {

namespace {

// x this close to 1 is the end of the curve and belongs to the last span.
constexpr double kEndTolerance = 1e-10;

// Largest degree plus one: the number of basis functions that are not zero on a span.
constexpr std::size_t kMaxBasis = kMaxBSplineDegree + 1;

// Derivatives of order 0 to 3 (rows) of the p + 1 basis functions N_{span−p} … N_{span} that may
// be non-zero on a span (columns).
using SpanBasis = std::array<std::array<double, kMaxBasis>, 4>;

// The span s with t_s ≤ x < t_{s+1} among p … n − 1; x within 1e-10 of 1 is the end of the curve
// and belongs to the last span.
int findSpan(double x, int controlPoints, int degree, const std::vector<double>& knots) {
  if (std::fabs(x - 1) <= kEndTolerance) return controlPoints - 1;
  const auto first = knots.begin() + degree + 1;
  const auto last = knots.begin() + controlPoints;
  return static_cast<int>(std::upper_bound(first, last, x) - knots.begin()) - 1;
}

// The basis functions of x's span and their derivatives, by the triangular scheme of de Boor
// (Piegl and Tiller's algorithm A2.3): each value is computed once, in O(p²). It equals the
// Cox–de Boor recursion, including its convention that a term over a zero knot difference is 0
// (such terms never arise on a non-empty span).
SpanBasis spanBasis(int span, double x, int p, const std::vector<double>& knots) {
  const auto t = [&](int k) { return knots[static_cast<std::size_t>(k)]; };
  const auto at = [](auto& table, int row, int column) -> auto& {
    return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  };
  // ndu: basis functions in the upper triangle, knot differences in the lower one. The scheme
  // reads only entries it wrote, so the tables are left uninitialised (they run per sample).
  std::array<std::array<double, kMaxBasis>, kMaxBasis> ndu;
  std::array<double, kMaxBasis> left, right;
  ndu[0][0] = 1;
  for (int j = 1; j <= p; ++j) {
    left[static_cast<std::size_t>(j)] = x - t(span + 1 - j);
    right[static_cast<std::size_t>(j)] = t(span + j) - x;
    double saved = 0;
    for (int r = 0; r < j; ++r) {
      at(ndu, j, r) =
          right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
      const double temp = at(ndu, r, j - 1) / at(ndu, j, r);
      at(ndu, r, j) = saved + right[static_cast<std::size_t>(r + 1)] * temp;
      saved = left[static_cast<std::size_t>(j - r)] * temp;
    }
    at(ndu, j, j) = saved;
  }

  SpanBasis ders{};
  for (int j = 0; j <= p; ++j) at(ders, 0, j) = at(ndu, j, p);
  const int orders = std::min(3, p);
  std::array<std::array<double, kMaxBasis>, 2> a;
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    at(a, 0, 0) = 1;
    for (int k = 1; k <= orders; ++k) {
      double d = 0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        at(a, s2, 0) = at(a, s1, 0) / at(ndu, pk + 1, rk);
        d = at(a, s2, 0) * at(ndu, rk, pk);
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        at(a, s2, j) = (at(a, s1, j) - at(a, s1, j - 1)) / at(ndu, pk + 1, rk + j);
        d += at(a, s2, j) * at(ndu, rk + j, pk);
      }
      if (r <= pk) {
        at(a, s2, k) = -at(a, s1, k - 1) / at(ndu, pk + 1, r);
        d += at(a, s2, k) * at(ndu, r, pk);
      }
      at(ders, k, r) = d;
      std::swap(s1, s2);
    }
  }
  // Times p!/(p − k)! for the k-th derivative.
  double factor = p;
  for (int k = 1; k <= orders; ++k) {
    for (int j = 0; j <= p; ++j) at(ders, k, j) *= factor;
    factor *= p - k;
  }
  return ders;
}

// A solved B-spline: at each position only the p + 1 basis functions of its span are evaluated.
class BSplineLaw final : public CustomLaw {
 public:
  BSplineLaw(std::string id, double beta, EndpointSummary endpoints, const BSplineSolution& spline)
      : CustomLaw(std::move(id), beta, endpoints),
        controlPoints_(spline.controlPoints),
        knots_(spline.knots),
        degree_(spline.degree) {}

 protected:
  std::array<double, 4> derivatives(double x) const override {
    const int n = static_cast<int>(controlPoints_.size());
    const int span = findSpan(x, n, degree_, knots_);
    const SpanBasis basis = spanBasis(span, x, degree_, knots_);
    std::array<double, 4> result{};
    for (std::size_t k = 0; k < 4; ++k) {
      double sum = 0;
      for (int j = 0; j <= degree_; ++j) {
        sum += basis[k][static_cast<std::size_t>(j)] *
               controlPoints_[static_cast<std::size_t>(span - degree_ + j)];
      }
      result[k] = sum;
    }
    return result;
  }

  // A B-spline lies in the hull of its control points; its derivative is the B-spline of the
  // differenced control points pᵢ·(Pᵢ₊₁ − Pᵢ)/(tᵢ₊ₚ₊₁ − tᵢ₊₁) one degree lower.
  std::array<double, 4> derivativeBounds() const override {
    std::array<double, 4> bounds{};
    std::vector<double> points = controlPoints_;
    for (int k = 0; k <= std::min(3, degree_); ++k) {
      double largest = 0;
      for (const double p : points) {
        largest = std::isnan(p) ? std::numeric_limits<double>::infinity()
                                : std::max(largest, std::fabs(p));
      }
      bounds[static_cast<std::size_t>(k)] = largest;
      const int q = degree_ - k;  // degree of the current derivative
      std::vector<double> next;
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double span =
            knots_[i + static_cast<std::size_t>(q) + 1 + static_cast<std::size_t>(k)] -
            knots_[i + 1 + static_cast<std::size_t>(k)];
        next.push_back(span == 0 ? 0 : q * (points[i + 1] - points[i]) / span);
      }
      points = std::move(next);
    }
    return bounds;
  }

 private:
  std::vector<double> controlPoints_;
  std::vector<double> knots_;
  int degree_;
};

}  // namespace

std::vector<double> uniformKnots(int controlPoints, int degree) {
  if (degree < kMinBSplineDegree || controlPoints < degree + 1) throw CustomCurveError("degree");
  const int interior = controlPoints - degree - 1;
  std::vector<double> knots(static_cast<std::size_t>(controlPoints + degree + 1));
  for (int s = 0; s <= controlPoints + degree; ++s) {
    double& knot = knots[static_cast<std::size_t>(s)];
    if (s <= degree) {
      knot = 0;
    } else if (s >= controlPoints) {
      knot = 1;
    } else {
      knot = static_cast<double>(s - degree) / (interior + 1);
    }
  }
  return knots;
}

std::vector<double> knotVector(int controlPoints, int degree,
                               const std::optional<std::vector<double>>& interior) {
  if (!interior) return uniformKnots(controlPoints, degree);
  if (degree < kMinBSplineDegree || controlPoints < degree + 1) throw CustomCurveError("degree");
  const std::vector<double>& inside = *interior;
  if (static_cast<int>(inside.size()) != controlPoints - degree - 1) {
    throw CustomCurveError("knots");
  }
  for (std::size_t i = 0; i < inside.size(); ++i) {
    if (!std::isfinite(inside[i]) || !(inside[i] > 0) || !(inside[i] < 1) ||
        (i > 0 && inside[i] < inside[i - 1])) {
      throw CustomCurveError("knots");
    }
  }
  std::vector<double> knots(static_cast<std::size_t>(degree + 1), 0.0);
  knots.insert(knots.end(), inside.begin(), inside.end());
  knots.insert(knots.end(), static_cast<std::size_t>(degree + 1), 1.0);
  return knots;
}

std::vector<double> basisDerivatives(int controlPoints, int degree, int order, double x,
                                     const std::vector<double>& knots) {
  if (order < 0 || order > 3 || degree < kMinBSplineDegree || controlPoints < degree + 1 ||
      knots.size() != static_cast<std::size_t>(controlPoints + degree + 1)) {
    throw std::invalid_argument("basisDerivatives: no such basis or derivative order");
  }
  x = x > 0 ? std::min(x, 1.0) : 0.0;
  std::vector<double> values(static_cast<std::size_t>(controlPoints), 0.0);
  if (order > degree) return values;  // derivatives beyond the degree vanish
  const int span = findSpan(x, controlPoints, degree, knots);
  const SpanBasis basis = spanBasis(span, x, degree, knots);
  for (int j = 0; j <= degree; ++j) {
    values[static_cast<std::size_t>(span - degree + j)] =
        basis[static_cast<std::size_t>(order)][static_cast<std::size_t>(j)];
  }
  return values;
}

BSplineSolution solveBSpline(const std::vector<CurveCondition>& conditions, double beta, int degree,
                             std::optional<int> controlPoints,
                             const std::optional<std::vector<double>>& interior) {
  if (!std::isfinite(beta) || !(beta > 0)) {
    throw CustomCurveError("conditions", CustomCurveError::Reason::span);
  }
  return solveValidatedBSpline(validateConditions(conditions), beta, degree, controlPoints,
                               interior);
}

BSplineSolution solveValidatedBSpline(const std::vector<CurveCondition>& valid, double beta,
                                      int degree, std::optional<int> controlPoints,
                                      const std::optional<std::vector<double>>& interior) {
  if (!std::isfinite(beta) || !(beta > 0)) {
    throw CustomCurveError("conditions", CustomCurveError::Reason::span);
  }
  const int count = static_cast<int>(valid.size());
  int highestOrder = 0;
  for (const CurveCondition& c : valid) {
    highestOrder = std::max(highestOrder, derivativeOrder(c.derivative));
  }
  const int n = controlPoints.value_or(std::max(degree + 1, count));
  if (degree < highestOrder || degree < kMinBSplineDegree || degree > kMaxBSplineDegree ||
      n < degree + 1 || n > kMaxControlPoints) {
    throw CustomCurveError("degree");
  }
  if (count > n) throw CustomCurveError("overconstrained");
  if (count < n) throw CustomCurveError("underconstrained");

  BSplineSolution solution;
  solution.degree = degree;
  solution.knots = knotVector(n, degree, interior);
  Matrix rows(valid.size(), static_cast<std::size_t>(n));
  std::vector<double> values(valid.size());
  for (std::size_t r = 0; r < valid.size(); ++r) {
    const int order = derivativeOrder(valid[r].derivative);
    const std::vector<double> basis =
        basisDerivatives(n, degree, order, valid[r].position, solution.knots);
    std::copy(basis.begin(), basis.end(),
              rows.data.begin() + static_cast<std::ptrdiff_t>(r * rows.cols));
    values[r] = *valid[r].value * std::pow(beta, order);
  }
  std::optional<std::vector<double>> controlPointValues = solveLinearSystem(rows, values);
  if (!controlPointValues) throw CustomCurveError("singular");
  solution.controlPoints = std::move(*controlPointValues);
  return solution;
}

std::shared_ptr<const CustomLaw> makeBSplineLaw(std::string id, double beta,
                                                EndpointSummary endpoints,
                                                const BSplineSolution& spline) {
  return std::make_shared<BSplineLaw>(std::move(id), beta, endpoints, spline);
}

}  // namespace lobewright
