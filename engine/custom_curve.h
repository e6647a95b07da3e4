// Custom curves: laws defined by conditions (displacement, velocity, acceleration or jerk at
// chosen places of a segment), solved as a general polynomial or a B-spline for one span.
#pragma once

#include "engine/curve_conditions.h"
#include "engine/law.h"
#include "model/project.h"

#include <optional>
#include <string>
#include <vector>

namespace lobewright {

inline constexpr int kMinPolynomialDegree = 1;
inline constexpr int kMaxPolynomialDegree = 19;
// Generated ids are far shorter; longer ones come only from edited files.
inline constexpr std::size_t kMaxCustomCurveIdLength = 120;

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
