// B-spline custom curves: the displacement as a clamped B-spline in x = θ/β whose control
// points are solved from one condition per control point.
#pragma once

#include "engine/curve_conditions.h"
#include "engine/law.h"
#include "model/project.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

inline constexpr int kDefaultBSplineDegree = 5;
inline constexpr int kMinBSplineDegree = 1;
inline constexpr int kMaxBSplineDegree = 11;
inline constexpr int kMinControlPoints = kMinBSplineDegree + 1;
inline constexpr int kMaxControlPoints = 24;
// Knots a project may give by hand; the builders take whatever n − p − 1 asks for.
inline constexpr std::size_t kMaxInteriorKnots = 20;

// Clamped knot vector with evenly spaced interior knots: p + 1 zeros, n − p − 1 interior knots,
// p + 1 ones. Raises CustomCurveError("degree") for p < 1 or n < p + 1.
std::vector<double> uniformKnots(int controlPoints, int degree);

// The uniform vector, or the given interior knots between p + 1 zeros and p + 1 ones; the list
// must hold n − p − 1 finite values strictly inside (0, 1), never decreasing ("knots").
std::vector<double> knotVector(int controlPoints, int degree,
                               const std::optional<std::vector<double>>& interior);

// The derivative of the given order of every basis function N_i,p at x (clamped to [0, 1]): the
// Cox–de Boor recursion with a term over a zero knot difference counting 0, where x within 1e-10
// of 1 belongs to the last span. Orders 0 to 3 (s to j); those above the degree give zeros.
std::vector<double> basisDerivatives(int controlPoints, int degree, int order, double x,
                                     const std::vector<double>& knots);

struct BSplineSolution {
  std::vector<double> controlPoints;
  std::vector<double> knots;
  int degree = 0;
};

// Control points meeting the conditions; the system must be square (one condition per control
// point). Raises CustomCurveError: conditions, degree, knots, overconstrained, underconstrained,
// singular.
BSplineSolution solveBSpline(const std::vector<CurveCondition>& conditions, double beta,
                             int degree = kDefaultBSplineDegree,
                             std::optional<int> controlPoints = std::nullopt,
                             const std::optional<std::vector<double>>& interior = std::nullopt);

// The same for conditions that validateConditions returned already.
BSplineSolution solveValidatedBSpline(const std::vector<CurveCondition>& valid, double beta,
                                      int degree, std::optional<int> controlPoints,
                                      const std::optional<std::vector<double>>& interior);

// The law of a solved B-spline for the span β.
std::shared_ptr<const CustomLaw> makeBSplineLaw(std::string id, double beta,
                                                EndpointSummary endpoints,
                                                const BSplineSolution& spline);

}  // namespace lobewright
