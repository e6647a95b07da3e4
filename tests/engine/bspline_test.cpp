/*
 * Checks the B-spline code behind custom curves against the mathematics it implements. Knot
 * vectors are built and validated, and basis derivatives are compared with the Cox–de Boor
 * recursion written out below. Solving control points from position and derivative conditions is
 * checked for the sizes and degrees it accepts. Built laws are compared with P345-S and P4567-S
 * and with a sum of basis values times control points; failures arrive as CustomCurveError, whose
 * code() two helpers return as text.
 */
#include "engine/bspline_curve.h"

#include "engine/custom_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace lobewright {
namespace {

constexpr double kPi = std::numbers::pi;

// Returns the code knotVector throws, or "accepted"; other exceptions pass through.
std::string knotFailure(int n, int p, std::optional<std::vector<double>> interior) {
  try {
    knotVector(n, p, interior);
  } catch (const CustomCurveError& e) {
    return e.code();
  }
  return "accepted";
}

TEST(BSplineKnots, UniformAndManualVectors) {
  // n control points of degree p need n + p + 1 knots: here 12, with p + 1 = 4 zeros and ones at
  // the ends and n − p − 1 = 4 interior knots spaced 0.2 apart.
  EXPECT_EQ(uniformKnots(8, 3), (std::vector<double>{0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1}));
  EXPECT_EQ(uniformKnots(6, 5), (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(knotVector(6, 3, std::vector<double>{0.3, 0.3}),
            (std::vector<double>{0, 0, 0, 0, 0.3, 0.3, 1, 1, 1, 1}));
  // Too few control points for the degree (n ≤ p) or degree 0 give "degree"; interior knots that
  // decrease, touch 0 or 1, miscount or include NaN give "knots".
  const struct {
    int n, p;
    std::optional<std::vector<double>> interior;
    const char* outcome;
  } cases[] = {
      {3, 3, std::nullopt, "degree"},
      {6, 0, std::nullopt, "degree"},
      {6, 3, std::vector<double>{0.5, 0.4}, "knots"},
      {6, 3, std::vector<double>{0, 0.5}, "knots"},
      {6, 3, std::vector<double>{0.5, 1}, "knots"},
      {6, 3, std::vector<double>{0.5}, "knots"},
      {6, 3, std::vector<double>{0.5, NAN}, "knots"},
      {6, 3, std::vector<double>{0.3, 0.3}, "accepted"},
  };
  for (const auto& c : cases) EXPECT_EQ(knotFailure(c.n, c.p, c.interior), c.outcome);
}

TEST(BSplineBasis, PartitionOfUnityAndTheEndOfTheCurve) {
  const std::vector<double> knots = knotVector(7, 3, std::vector<double>{0.25, 0.5, 0.5});
  // At every sample the basis values sum to 1 and their first derivatives to 0, including at a
  // knot, at the double knot 0.5 and just short of the end.
  for (const double x : {0.0, 0.1, 0.25, 0.4, 0.5, 0.77, 0.9999999999}) {
    const std::vector<double> values = basisDerivatives(7, 3, 0, x, knots);
    double sum = 0;
    for (const double v : values) sum += v;
    EXPECT_NEAR(sum, 1, 1e-12) << x;
    double slopes = 0;
    for (const double v : basisDerivatives(7, 3, 1, x, knots)) slopes += v;
    EXPECT_NEAR(slopes, 0, 1e-9) << x;
  }
  const std::vector<double> end = basisDerivatives(7, 3, 0, 1, knots);
  // At x = 1 the clamped end puts all weight on the last basis function, so the curve ends on its
  // last control point.
  for (std::size_t i = 0; i + 1 < end.size(); ++i) EXPECT_EQ(end[i], 0);
  EXPECT_EQ(end.back(), 1);
  // Beyond the degree every derivative vanishes.
  const std::vector<double> quadratic = knotVector(4, 2, std::vector<double>{0.5});
  for (const double v : basisDerivatives(4, 2, 3, 0.3, quadratic)) EXPECT_EQ(v, 0);
}

// The textbook definition of the basis: the Cox–de Boor recursion and its derivative formula,
// a term over a zero knot difference counting 0 and the end of the curve in the last span.
double recursiveBasis(int i, int q, int r, double x, int n, const std::vector<double>& t) {
  // Out-of-range indices, a negative degree or a derivative order above the degree yield 0, which
  // also ends the recursion.
  if (q < 0 || r > q || i < 0 || i >= static_cast<int>(t.size()) - 1) return 0;
  const auto k = [&](int index) { return t[static_cast<std::size_t>(index)]; };
  const double left = k(i + q) - k(i);
  const double right = k(i + q + 1) - k(i + 1);
  // A derivative of order r lowers both degree and order by one, weighting each lower-degree
  // function by q over its knot span and skipping spans of zero length.
  if (r > 0) {
    return (left == 0 ? 0 : q / left * recursiveBasis(i, q - 1, r - 1, x, n, t)) -
           (right == 0 ? 0 : q / right * recursiveBasis(i + 1, q - 1, r - 1, x, n, t));
  }
  if (q == 0) {
    // Half-open intervals would leave every function 0 at x = 1, so within 1e-10 of the end the 1
    // goes to index n − 1, the last nonempty span; 0.99999999999 counts as the end.
    if (std::fabs(x - 1) <= 1e-10) return i == n - 1 ? 1 : 0;
    return k(i) <= x && x < k(i + 1) ? 1 : 0;
  }
  return (left == 0 ? 0 : (x - k(i)) / left * recursiveBasis(i, q - 1, 0, x, n, t)) +
         (right == 0 ? 0 : (k(i + q + 1) - x) / right * recursiveBasis(i + 1, q - 1, 0, x, n, t));
}

TEST(BSplineBasis, EqualsTheCoxDeBoorRecursion) {
  // The shapes cover quintics with and without a double knot, a cubic, a degree-11 Bézier and a
  // linear spline with a double knot; samples hit knots, just past a double knot and the end.
  const struct {
    int n, p;
    std::vector<double> interior;
  } shapes[] = {{9, 5, {0.3, 0.6, 0.6}},
                {6, 5, {}},
                {7, 3, {0.25, 0.5, 0.5}},
                {12, 11, {}},
                {5, 1, {0.2, 0.2, 0.7}}};
  for (const auto& shape : shapes) {
    const std::vector<double> knots = knotVector(shape.n, shape.p, shape.interior);
    for (const double x :
         {0.0, 0.1, 0.2, 0.25, 0.3, 0.45, 0.5, 0.6, 0.6000001, 0.7, 0.83, 0.99999999999, 1.0}) {
      for (int order = 0; order <= 3; ++order) {
        const std::vector<double> fast = basisDerivatives(shape.n, shape.p, order, x, knots);
        for (int i = 0; i < shape.n; ++i) {
          const double expected = recursiveBasis(i, shape.p, order, x, shape.n, knots);
          EXPECT_NEAR(fast[static_cast<std::size_t>(i)], expected, 1e-9 * (1 + std::fabs(expected)))
              << "n " << shape.n << " p " << shape.p << " x " << x << " order " << order << " i "
              << i;
        }
      }
    }
  }
}

CurveCondition cond(double position, Derivative d, double value) {
  return {"c" + std::to_string(position) + std::string(enumText(d)), position, d, value};
}

TEST(BSplineSolve, DefaultCurvesAreThe345And4567Laws) {
  const struct {
    MatchMode mode;
    const char* law;
  } cases[] = {{MatchMode::va, "P345-S"}, {MatchMode::vaj, "P4567-S"}};
  for (const auto& c : cases) {
    // The default B-spline for a 0→10 rise over β = π must follow P345-S under va and P4567-S
    // under vaj at 25 angles, with jerk held to a looser tolerance.
    const CustomCurveDefinition curve =
        newCustomCurve(CurveFamily::bSpline, 0, 10, c.mode, "custom-b");
    const BuiltCustomCurve built = buildCustomCurve(curve, kPi);
    const LibraryCurve& law = *findLibraryCurve(c.law);
    for (int i = 0; i <= 24; ++i) {
      const double theta = i / 24.0 * kPi;
      EXPECT_NEAR(built.definition.evaluate(0, 0, theta).s, law.evaluate(10, kPi, theta).s, 1e-9);
      EXPECT_NEAR(built.definition.evaluate(0, 0, theta).j, law.evaluate(10, kPi, theta).j, 1e-7);
    }
  }
  const BuiltCustomCurve quintic =
      buildCustomCurve(newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-b"), kPi);
  // Under va the default is one quintic Bézier span of six points; three equal points at each end
  // make velocity and acceleration zero there.
  EXPECT_EQ(quintic.knots, (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
  const std::vector<double> expected = {0, 0, 0, 10, 10, 10};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(quintic.controlPoints[i], expected[i], 1e-9);
}

std::string solveFailure(std::vector<CurveCondition> conditions, int degree, std::optional<int> n) {
  try {
    solveBSpline(conditions, 1, degree, n);
  } catch (const CustomCurveError& e) {
    return e.code();
  }
  return "solved";
}

TEST(BSplineSolve, CountsAndDegreesMustFit) {
  std::vector<CurveCondition> six = {cond(0, Derivative::s, 0), cond(1, Derivative::s, 1),
                                     cond(0, Derivative::v, 0), cond(1, Derivative::v, 0),
                                     cond(0, Derivative::a, 0), cond(1, Derivative::a, 0)};
  std::vector<CurveCondition> seven = six;
  seven.push_back(cond(0.5, Derivative::s, 0.5));
  std::vector<CurveCondition> five(six.begin(), six.end() - 1);
  // Six conditions on six control points form a square system; a seventh overconstrains it and
  // five leave it underconstrained.
  EXPECT_EQ(solveFailure(six, 5, 6), "solved");
  EXPECT_EQ(solveFailure(seven, 5, 6), "overconstrained");
  EXPECT_EQ(solveFailure(five, 4, 6), "underconstrained");
  EXPECT_EQ(solveFailure(six, 5, std::nullopt), "solved");  // the count follows the conditions
  // A jerk condition cannot be met by a degree-2 spline, whose third derivative is zero.
  EXPECT_EQ(
      solveFailure(
          {cond(0, Derivative::s, 0), cond(1, Derivative::s, 1), cond(0, Derivative::j, 0)}, 2, 3),
      "degree");
  EXPECT_EQ(solveFailure(six, 12, 13), "degree");
  EXPECT_EQ(solveFailure(six, 5, 25), "degree");
  // Degree 12, 25 control points, and n = 5 at degree 5 (fewer than p + 1) are all reported as
  // "degree" as well.
  EXPECT_EQ(solveFailure(six, 5, 5), "degree");
}

// The built law's fast evaluation equals the recursion that defines the basis, on spans with a
// double knot, on the knots themselves and at the very end.
TEST(BSplineSolve, EvaluationMatchesTheBasisRecursion) {
  const double beta = 0.9;
  std::vector<CurveCondition> conditions = {
      cond(0, Derivative::s, 1),   cond(1, Derivative::s, 6),   cond(0, Derivative::v, 0),
      cond(1, Derivative::v, 0),   cond(0, Derivative::a, 0),   cond(1, Derivative::a, 0),
      cond(0.3, Derivative::s, 2), cond(0.6, Derivative::s, 5), cond(0.6, Derivative::v, 4)};
  const std::optional<std::vector<double>> interior = std::vector<double>{0.3, 0.6, 0.6};
  const BSplineSolution spline = solveBSpline(conditions, beta, 5, 9, interior);
  const auto law = makeBSplineLaw("custom-b", beta, {}, spline);
  for (const double x : {0.0, 0.1, 0.3, 0.45, 0.6, 0.6000001, 0.83, 0.99999999999, 1.0}) {
    const Svaj fast = law->atPosition(x);
    // Law derivatives are taken in angle θ = βx, so scaling v by β, a by β² and j by β³ (0.9, 0.81
    // and 0.729) gives the derivatives in x that the basis measures.
    const double byOrder[] = {fast.s, fast.v * beta, fast.a * beta * beta,
                              fast.j * beta * beta * beta};
    for (int order = 0; order <= 3; ++order) {
      const std::vector<double> basis = basisDerivatives(9, 5, order, x, spline.knots);
      double expected = 0;
      for (std::size_t i = 0; i < basis.size(); ++i) expected += basis[i] * spline.controlPoints[i];
      EXPECT_NEAR(byOrder[order], expected, 1e-9 * (1 + std::fabs(expected)))
          << "x " << x << " order " << order;
    }
  }
}

}  // namespace
}  // namespace lobewright
