#include "engine/bspline_curve.h"

#include "engine/custom_curve.h"
#include "engine/linear_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lobewright {

namespace {

// x this close to 1 is the end of the curve and belongs to the last span.
constexpr double kEndTolerance = 1e-10;

class BasisRecursion {
 public:
  BasisRecursion(int controlPoints, int maxOrder, double x, const std::vector<double>& knots,
                 int degree)
      : controlPoints_(controlPoints),
        x_(x),
        knots_(knots),
        degrees_(degree + 1),
        orders_(maxOrder + 1),
        memo_(knots.size() * static_cast<std::size_t>(degrees_ * orders_)),
        known_(memo_.size(), false) {}

  // N⁽ʳ⁾ᵢ,q(x), each triple computed once.
  double value(int i, int q, int r) {
    if (q < 0 || r > q || i < 0 || i >= static_cast<int>(knots_.size()) - 1) return 0;
    const std::size_t slot =
        (static_cast<std::size_t>(i) * static_cast<std::size_t>(degrees_) + static_cast<std::size_t>(q)) *
            static_cast<std::size_t>(orders_) +
        static_cast<std::size_t>(r);
    if (known_[slot]) return memo_[slot];
    const auto t = [&](int k) { return knots_[static_cast<std::size_t>(k)]; };
    double result;
    if (r > 0) {
      const double left = t(i + q) - t(i);
      const double right = t(i + q + 1) - t(i + 1);
      result = (left == 0 ? 0 : q / left * value(i, q - 1, r - 1)) -
               (right == 0 ? 0 : q / right * value(i + 1, q - 1, r - 1));
    } else if (q == 0) {
      if (std::fabs(x_ - 1) <= kEndTolerance) {
        result = i == controlPoints_ - 1 ? 1 : 0;
      } else {
        result = t(i) <= x_ && x_ < t(i + 1) ? 1 : 0;
      }
    } else {
      const double left = t(i + q) - t(i);
      const double right = t(i + q + 1) - t(i + 1);
      result = (left == 0 ? 0 : (x_ - t(i)) / left * value(i, q - 1, 0)) +
               (right == 0 ? 0 : (t(i + q + 1) - x_) / right * value(i + 1, q - 1, 0));
    }
    known_[slot] = true;
    memo_[slot] = result;
    return result;
  }

 private:
  int controlPoints_;
  double x_;
  const std::vector<double>& knots_;
  int degrees_, orders_;
  std::vector<double> memo_;
  std::vector<bool> known_;
};

// Evaluates a solved B-spline at many positions: only the p + 1 basis functions that are not
// zero on x's span are computed, with their derivatives, by the triangular scheme of de Boor.
// It equals the recursion above (same span rule, same zero-difference convention) at a fraction
// of its cost.
class BSplineLaw final : public CustomLaw {
 public:
  BSplineLaw(std::string id, double beta, EndpointSummary endpoints, const BSplineSolution& spline)
      : CustomLaw(std::move(id), beta, endpoints),
        controlPoints_(spline.controlPoints),
        knots_(spline.knots),
        degree_(spline.degree) {}

 protected:
  std::array<double, 4> derivatives(double x) const override {
    constexpr int kMaxDegree = kMaxBSplineDegree;
    const int p = degree_;
    const int n = static_cast<int>(controlPoints_.size());
    const auto t = [&](int k) { return knots_[static_cast<std::size_t>(k)]; };
    int span = n - 1;
    if (std::fabs(x - 1) > kEndTolerance) {
      // The span s with t_s ≤ x < t_{s+1}, among p … n − 1.
      const auto first = knots_.begin() + p + 1;
      const auto last = knots_.begin() + n;
      span = static_cast<int>(std::upper_bound(first, last, x) - knots_.begin()) - 1;
    }

    // ndu: basis functions (upper triangle) and knot differences (lower triangle).
    std::array<std::array<double, kMaxDegree + 1>, kMaxDegree + 1> ndu{};
    std::array<double, kMaxDegree + 1> left{}, right{};
    ndu[0][0] = 1;
    for (int j = 1; j <= p; ++j) {
      left[static_cast<std::size_t>(j)] = x - t(span + 1 - j);
      right[static_cast<std::size_t>(j)] = t(span + j) - x;
      double saved = 0;
      for (int r = 0; r < j; ++r) {
        const auto ur = static_cast<std::size_t>(r), uj = static_cast<std::size_t>(j);
        ndu[uj][ur] = right[ur + 1] + left[uj - ur];
        const double temp = ndu[ur][uj - 1] / ndu[uj][ur];
        ndu[ur][uj] = saved + right[ur + 1] * temp;
        saved = left[uj - ur] * temp;
      }
      ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(j)] = saved;
    }

    const int orders = std::min(3, p);
    std::array<std::array<double, kMaxDegree + 1>, 4> ders{};
    for (int j = 0; j <= p; ++j) {
      ders[0][static_cast<std::size_t>(j)] = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)];
    }
    std::array<std::array<double, kMaxDegree + 1>, 2> a{};
    const auto at = [](auto& table, int row, int column) -> auto& {
      return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    };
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

    std::array<double, 4> result{};
    double factor = 1;
    for (int k = 0; k <= orders; ++k) {
      double sum = 0;
      for (int j = 0; j <= p; ++j) {
        sum += at(ders, k, j) * controlPoints_[static_cast<std::size_t>(span - p + j)];
      }
      result[static_cast<std::size_t>(k)] = sum * factor;
      factor *= p - k;
    }
    return result;
  }

 private:
  std::vector<double> controlPoints_;
  std::vector<double> knots_;
  int degree_;
};

}  // namespace

std::vector<double> uniformKnots(int controlPoints, int degree) {
  if (degree < 1 || controlPoints < degree + 1) throw CustomCurveError("degree");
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
  if (degree < 1 || controlPoints < degree + 1) throw CustomCurveError("degree");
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
  x = x > 0 ? std::min(x, 1.0) : 0.0;
  BasisRecursion recursion(controlPoints, std::max(order, 0), x, knots, std::max(degree, 0));
  std::vector<double> values(static_cast<std::size_t>(std::max(controlPoints, 0)));
  for (int i = 0; i < controlPoints; ++i) {
    values[static_cast<std::size_t>(i)] = recursion.value(i, degree, order);
  }
  return values;
}

BSplineSolution solveBSpline(const std::vector<CurveCondition>& conditions, double beta,
                             int degree, std::optional<int> controlPoints,
                             const std::optional<std::vector<double>>& interior) {
  if (!std::isfinite(beta) || !(beta > 0)) throw CustomCurveError("conditions");
  const std::vector<CurveCondition> valid = validateConditions(conditions);
  const int count = static_cast<int>(valid.size());
  int highestOrder = 0;
  for (const CurveCondition& c : valid) {
    highestOrder = std::max(highestOrder, derivativeOrder(c.derivative));
  }
  const int n = controlPoints.value_or(std::max(degree + 1, count));
  if (degree < highestOrder || degree < 1 || degree > kMaxBSplineDegree || n < degree + 1 ||
      n > kMaxControlPoints) {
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
    std::copy(basis.begin(), basis.end(), rows.data.begin() + static_cast<std::ptrdiff_t>(r * rows.cols));
    values[r] = *valid[r].value * std::pow(beta, order);
  }
  solution.controlPoints = solveLinearSystem(rows, values);
  return solution;
}

std::shared_ptr<const CustomLaw> makeBSplineLaw(std::string id, double beta,
                                                EndpointSummary endpoints,
                                                const BSplineSolution& spline) {
  return std::make_shared<BSplineLaw>(std::move(id), beta, endpoints, spline);
}

}  // namespace lobewright
