/*
 * Turns a custom curve's conditions into a law for one span. buildCustomCurve validates the
 * conditions and reduces them to an endpoint summary. It then solves them either as polynomial
 * coefficients (through solveValidatedPolynomial) or as a B-spline. It wraps the result in a law,
 * samples that law back at every condition and refuses the curve if any residual is too large or
 * the law is unbounded. PolynomialLaw precomputes the coefficients of p and its first three
 * derivatives so each evaluation is a Horner pass per order. generateCustomCurveId and
 * newCustomCurve produce fresh ids and the default condition set offered for a segment.
 */
#include "engine/custom_curve.h"

#include "engine/bspline_curve.h"
#include "engine/linear_system.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace lobewright {

namespace {

// An end condition this close to 0 summarises as "0" (the tolerance under which conditions merge).
constexpr double kZeroValueTolerance = 1e-10;
// A built curve may miss a condition by this much, relative to max(1, |value|).
constexpr double kAcceptedResidual = 1e-7;

// i·(i − 1)·…·(i − k + 1): the factor the k-th derivative puts in front of xⁱ⁻ᵏ.
double fallingFactorial(int i, int k) {
  // Example: i = 5, k = 2 gives 5·4 = 20; k = 0 leaves the product at 1. Callers start i at k, so
  // no factor reaches zero.
  double product = 1;
  for (int f = 0; f < k; ++f) product *= i - f;
  return product;
}

class PolynomialLaw final : public CustomLaw {
 public:
  PolynomialLaw(std::string id, double beta, EndpointSummary endpoints,
                const std::vector<double>& coefficients)
      : CustomLaw(std::move(id), beta, endpoints) {
    // derived_[k][j] is the coefficient of xʲ in the k-th derivative,
    // c_{j+k}·fallingFactorial(j+k, k). Example: c = [c₀, c₁, c₂, c₃] gives derived_[2] = [2c₂,
    // 6c₃]. With fewer than k+1 coefficients the list stays empty and that derivative evaluates to
    // 0.
    for (int k = 0; k < 4; ++k) {
      std::vector<double>& d = derived_[static_cast<std::size_t>(k)];
      for (std::size_t i = static_cast<std::size_t>(k); i < coefficients.size(); ++i) {
        d.push_back(coefficients[i] * fallingFactorial(static_cast<int>(i), k));
      }
    }
  }

 protected:
  // Values with respect to x, the fraction of the span, not the cam angle.
  std::array<double, 4> derivatives(double x) const override {
    std::array<double, 4> result{};
    for (std::size_t k = 0; k < 4; ++k) {
      double sum = 0;
      const std::vector<double>& d = derived_[k];
      // Horner from the highest power down. Example: d = [1, 2, 3] at x = 0.5 runs 3 → 3·0.5+2 =
      // 3.5 → 3.5·0.5+1 = 2.75.
      for (std::size_t i = d.size(); i-- > 0;) sum = sum * x + d[i];
      result[k] = sum;
    }
    return result;
  }

 private:
  // On [0, 1], |Σ dᵢ xⁱ| ≤ Σ |dᵢ|.
  std::array<double, 4> derivativeBounds() const override {
    // A coefficient that is infinite or NaN makes its bound infinite or NaN as well, so such a law
    // cannot pass as bounded on a finite sum.
    std::array<double, 4> bounds{};
    for (std::size_t k = 0; k < 4; ++k) {
      for (const double d : derived_[k]) bounds[k] += std::fabs(d);
    }
    return bounds;
  }

 private:
  // Index k holds derivative order k, matching derivativeOrder.
  std::array<std::vector<double>, 4> derived_;  // coefficients of p, p′, p″, p‴
};

// Matches position with exact equality, so it relies on the validated list keeping one condition
// per place and derivative. It dereferences the value, which validateConditions guarantees is
// present; no matching condition reads as "0".
std::string_view summarySymbol(const std::vector<CurveCondition>& conditions, double position,
                               Derivative derivative, std::string_view positive,
                               std::string_view negative) {
  for (const CurveCondition& c : conditions) {
    if (c.position == position && c.derivative == derivative) {
      // Example: an end velocity of 5e-11 summarises as "0", not "V".
      if (std::fabs(*c.value) <= kZeroValueTolerance) return "0";
      return *c.value > 0 ? positive : negative;
    }
  }
  return "0";
}

// Order: displacement at 0 and 1, velocity at 0 and 1, acceleration at 0 and 1; jerk conditions
// never enter the summary.
EndpointSummary summaryOf(const std::vector<CurveCondition>& conditions) {
  return {summarySymbol(conditions, 0, Derivative::s, "L", "-L"),
          summarySymbol(conditions, 1, Derivative::s, "L", "-L"),
          summarySymbol(conditions, 0, Derivative::v, "V", "-V"),
          summarySymbol(conditions, 1, Derivative::v, "V", "-V"),
          summarySymbol(conditions, 0, Derivative::a, "A", "-A"),
          summarySymbol(conditions, 1, Derivative::a, "A", "-A")};
}

}  // namespace

std::vector<double> solveGeneralPolynomial(const std::vector<CurveCondition>& conditions,
                                           double beta, std::optional<int> requestedDegree) {
  // The span is checked before the conditions, so a bad span is reported as span even when the
  // conditions would also fail.
  if (!std::isfinite(beta) || !(beta > 0)) {
    throw CustomCurveError("conditions", CustomCurveError::Reason::span);
  }
  return solveValidatedPolynomial(validateConditions(conditions), beta, requestedDegree);
}

std::vector<double> solveValidatedPolynomial(const std::vector<CurveCondition>& valid, double beta,
                                             std::optional<int> requestedDegree) {
  // Checked again because this entry point can be called without solveGeneralPolynomial.
  if (!std::isfinite(beta) || !(beta > 0)) {
    throw CustomCurveError("conditions", CustomCurveError::Reason::span);
  }
  const int m = static_cast<int>(valid.size());
  int highestOrder = 0;
  for (const CurveCondition& c : valid)
    highestOrder = std::max(highestOrder, derivativeOrder(c.derivative));
  // m conditions need at least m coefficients, and a condition on the k-th derivative gives an
  // all-zero row below degree k. Example: six conditions up to acceleration give max(5, 2) = 5.
  const int minimumDegree = std::max(m - 1, highestOrder);
  const int degree = requestedDegree.value_or(minimumDegree);
  // An explicit degree below that minimum or above kMaxPolynomialDegree fails with "degree" before
  // any system is built.
  if (degree < minimumDegree || degree > kMaxPolynomialDegree) throw CustomCurveError("degree");

  // One row per condition: the k-th derivative of p at x₀ equals the value times βᵏ (a per-radian
  // derivative turned into one per unit of x). 0⁰ counts as 1.
  const std::size_t unknowns = static_cast<std::size_t>(degree) + 1;
  Matrix rows(valid.size(), unknowns);
  std::vector<double> values(valid.size());
  for (std::size_t r = 0; r < valid.size(); ++r) {
    const int k = derivativeOrder(valid[r].derivative);
    // Starting at 1 makes the xᵢ = k term equal to fallingFactorial(k, k) even at position 0.
    // Example: k = 1, x₀ = 0.5, degree 3 gives the row [0, 1, 1, 0.75].
    double power = 1;  // x₀^(i − k)
    for (int i = k; i <= degree; ++i) {
      rows(r, static_cast<std::size_t>(i)) = fallingFactorial(i, k) * power;
      power *= valid[r].position;
    }
    // With x = θ/β, dᵏp/dxᵏ = βᵏ·dᵏs/dθᵏ. Example: β = 2 rad and velocity 3 mm/rad give the target
    // 6.
    values[r] = *valid[r].value * std::pow(beta, k);
  }
  // Square system: the conditions fix the coefficients uniquely or not at all, and "singular"
  // covers the second case.
  if (unknowns == valid.size()) {
    std::optional<std::vector<double>> coefficients = solveLinearSystem(rows, values);
    if (!coefficients) throw CustomCurveError("singular");
    return std::move(*coefficients);
  }

  // More coefficients than conditions: the minimum-norm coefficients, from the bordered system
  // [I Aᵀ; A 0]·[c; λ] = [0; w].
  const std::size_t size = unknowns + valid.size();
  // Minimising |c|² subject to A·c = w gives c + Aᵀλ = 0 with A·c = w, hence this symmetric square
  // matrix. Example: 6 conditions at degree 7 give 8 unknowns and a 14 × 14 system.
  Matrix bordered(size, size);
  std::vector<double> rhs(size, 0.0);
  for (std::size_t i = 0; i < unknowns; ++i) bordered(i, i) = 1;
  for (std::size_t r = 0; r < valid.size(); ++r) {
    for (std::size_t c = 0; c < unknowns; ++c) {
      bordered(c, unknowns + r) = rows(r, c);
      bordered(unknowns + r, c) = rows(r, c);
    }
    rhs[unknowns + r] = values[r];
  }
  std::optional<std::vector<double>> solution = solveLinearSystem(bordered, rhs);
  if (!solution) throw CustomCurveError("singular");
  // The trailing entries are the multipliers λ and are dropped.
  solution->resize(unknowns);
  return std::move(*solution);
}

BuiltCustomCurve buildCustomCurve(const CustomCurveDefinition& definition, double beta) {
  // Every later step works on the merged, sorted list, so duplicates cannot be counted twice
  // against the degree.
  const std::vector<CurveCondition> valid = validateConditions(definition.conditions);
  const EndpointSummary endpoints = summaryOf(valid);
  int degree = 0;
  std::vector<double> coefficients;
  BSplineSolution spline;
  std::shared_ptr<const CustomLaw> law;
  if (definition.family == CurveFamily::generalPolynomial) {
    const bool conditionDriven = definition.polynomialMode == PolynomialMode::conditionDriven;
    // In automatic mode a stored degree is ignored and the minimum degree is used.
    coefficients =
        solveValidatedPolynomial(valid, beta, conditionDriven ? definition.degree : std::nullopt);
    // This is the requested degree, or the minimum one in automatic mode.
    degree = static_cast<int>(coefficients.size()) - 1;
    law = std::make_shared<PolynomialLaw>(definition.id, beta, endpoints, coefficients);
  } else {
    const bool manual = definition.bSplineKnotMode == KnotMode::manual;
    // Non-manual knot modes pass no interior knots, and an unset degree falls back to
    // kDefaultBSplineDegree.
    spline = solveValidatedBSpline(valid, beta, definition.degree.value_or(kDefaultBSplineDegree),
                                   definition.controlPointCount,
                                   manual ? definition.bSplineInteriorKnots : std::nullopt);
    degree = spline.degree;
    law = makeBSplineLaw(definition.id, beta, endpoints, spline);
  }

  double worst = 0;
  for (const CurveCondition& c : valid) {
    const Svaj value = law->atPosition(c.position);
    const std::array<double, 4> byOrder = {value.s, value.v, value.a, value.j};
    const double w = *c.value;
    // Relative to max(1, |w|). Example: w = 200 met as 200.00001 gives 5e-8 and passes; w = 0.5 is
    // compared absolutely.
    const double residual =
        std::fabs(byOrder[static_cast<std::size_t>(derivativeOrder(c.derivative))] - w) /
        std::max(1.0, std::fabs(w));
    // A NaN residual must fail too, so it may not be swallowed by max.
    worst = std::isnan(residual) ? residual : std::max(worst, residual);
    // Once NaN the curve is already refused, so the remaining conditions need not be checked.
    if (std::isnan(worst)) break;
  }
  if (!std::isfinite(worst) || worst > kAcceptedResidual) throw CustomCurveError("residual");
  // A curve that meets its conditions but overflows between them (huge values over a short span)
  // cannot be sampled either.
  if (!law->isBounded()) throw CustomCurveError("residual");
  // Only one family's data is filled: the polynomial leaves the spline's points and knots empty,
  // and the B-spline leaves the coefficients empty.
  return {definition.family,
          degree,
          std::move(coefficients),
          std::move(spline.controlPoints),
          std::move(spline.knots),
          Law(std::move(law)),
          worst};
}

std::string generateCustomCurveId(CurveFamily family) {
  // The pick range 0–35 covers the 36 characters and never reaches the terminating null.
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Seeded once per thread. Two ids made in the same millisecond differ only by their seven random
  // characters.
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 35);
  std::string id =
      "custom-" + std::string(enumText(family)) + "-" + std::to_string(now.count()) + "-";
  for (int i = 0; i < 7; ++i) id += kDigits[pick(random)];
  return id;
}

CustomCurveDefinition newCustomCurve(CurveFamily family, double y0, double y1, MatchMode mode,
                                     std::string id) {
  CustomCurveDefinition curve;
  curve.id = std::move(id);
  curve.family = family;
  // Condition ids are built from curve.id, so the id must be assigned before the first add; the
  // default ids end in "-s0", "-v1" and similar.
  const auto add = [&](const char* suffix, double position, Derivative derivative, double value) {
    curve.conditions.push_back({curve.id + suffix, position, derivative, value});
  };
  add("-s0", 0, Derivative::s, y0);
  add("-s1", 1, Derivative::s, y1);
  add("-v0", 0, Derivative::v, 0);
  add("-v1", 1, Derivative::v, 0);
  add("-a0", 0, Derivative::a, 0);
  add("-a1", 1, Derivative::a, 0);
  // Six conditions in ordinary mode, eight under vaj.
  if (mode == MatchMode::vaj) {
    add("-j0", 0, Derivative::j, 0);
    add("-j1", 1, Derivative::j, 0);
  }
  if (family == CurveFamily::generalPolynomial) {
    // Leaves degree unset, so buildCustomCurve solves at the minimum degree: 6 conditions give
    // degree 5, and 8 give degree 7.
    curve.polynomialMode = PolynomialMode::automatic;
  } else {
    const int count = static_cast<int>(curve.conditions.size());
    // One control point per condition at degree count − 1. Example: 6 conditions give degree 5
    // with 6 control points.
    curve.degree = count - 1;
    curve.controlPointCount = count;
    curve.bSplineKnotMode = KnotMode::uniform;
    curve.bSplineInteriorKnots = std::vector<double>{};
  }
  return curve;
}

}  // namespace lobewright
