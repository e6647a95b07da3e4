// Custom curves: laws defined by conditions (displacement, velocity, acceleration or jerk at
// chosen places of a segment), solved as a general polynomial or a B-spline for one span.
#pragma once

#include "engine/law.h"
#include "model/project.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lobewright {

// A custom curve that cannot be built. Its text is its code: conditions, singular, degree,
// knots, overconstrained, underconstrained or residual.
class CustomCurveError : public std::runtime_error {
 public:
  explicit CustomCurveError(const std::string& code) : std::runtime_error(code) {}
  std::string code() const { return what(); }
};

inline constexpr std::size_t kMinConditions = 2;
inline constexpr std::size_t kMaxConditions = 20;
inline constexpr int kMaxPolynomialDegree = 19;

// Order of a derivative: s 0, v 1, a 2, j 3.
inline int derivativeOrder(Derivative d) {
  return static_cast<int>(d);
}

// Checks the conditions and returns them merged (same place and derivative within 12 decimals)
// and sorted by position, then derivative order. Every returned value is a finite number.
std::vector<CurveCondition> validateConditions(const std::vector<CurveCondition>& conditions);

// Coefficients c₀ … cₙ of p(x) = Σ cᵢ xⁱ, x = θ/β, meeting the conditions; the minimum-norm
// ones when there are more coefficients than conditions.
std::vector<double> solveGeneralPolynomial(const std::vector<CurveCondition>& conditions,
                                           double beta, std::optional<int> degree);
// The same for conditions that validateConditions returned already.
std::vector<double> solveValidatedPolynomial(const std::vector<CurveCondition>& valid, double beta,
                                             std::optional<int> degree);

struct BuiltCustomCurve {
  CurveFamily family = CurveFamily::generalPolynomial;
  int degree = 0;
  std::vector<double> coefficients;   // general polynomial, lowest power first
  std::vector<double> controlPoints;  // B-spline, mm
  std::vector<double> knots;          // B-spline, the whole clamped knot vector
  Law definition;
  double maximumConditionResidual = 0;
};

// Builds the curve for a span β in radians and checks that it meets every condition within 1e-7
// (relative to the larger of 1 and the value). Raises CustomCurveError.
BuiltCustomCurve buildCustomCurve(const CustomCurveDefinition& definition, double beta);

// "custom-<family>-<milliseconds since 1970>-<7 random base-36 characters>".
std::string generateCustomCurveId(CurveFamily family);

// The default curve offered for a segment from y0 to y1: displacement at both ends, velocity and
// acceleration zero at both ends (and jerk under vaj).
CustomCurveDefinition newCustomCurve(CurveFamily family, double y0, double y1, MatchMode mode,
                                     std::string id);

}  // namespace lobewright
