#include "geometry/analysis.h"

#include "geometry/profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lobewright {

namespace {

// The pressure angle every recommended pitch radius keeps.
const double kTan30 = std::tan(std::numbers::pi / 6);
// Curvature denominators within this of zero mean a straight pitch curve (mm²), and radii within
// it of their bound are accepted (mm).
constexpr double kTolerance = 1e-6;

// The curvature denominator of the pitch curve: r² + u·(2V − s·e) − r·A with r = y0 + S.
double curvatureDenominator(double r, double u, double velocity, double acceleration, int s,
                            double eccentricity) {
  return r * r + u * (2 * velocity - s * eccentricity) - r * acceleration;
}

// (r² + u²)^(3/2), without the cost of pow.
double cubedLength(double r, double u) {
  const double squared = r * r + u * u;
  return squared * std::sqrt(squared);
}

}  // namespace

double effectiveVelocity(double velocity, double eccentricity, RotationDirection direction) {
  return velocity - directionSign(direction) * eccentricity;
}

double signedPressureAngle(double velocity, double displacement, double initialDistance,
                           double eccentricity, RotationDirection direction) {
  return directionSign(direction) * std::atan2(effectiveVelocity(velocity, eccentricity, direction),
                                               initialDistance + displacement);
}

double minimumPitchRadius(const Solution& solution, double eccentricity,
                          RotationDirection direction) {
  double distance = 0;
  for (std::size_t i = 0; i < solution.S.size(); ++i) {
    const double u = effectiveVelocity(solution.V[i], eccentricity, direction);
    distance = std::max(distance, std::fabs(u) / kTan30 - solution.S[i]);
  }
  return std::sqrt(distance * distance + eccentricity * eccentricity);
}

double pitchCurvatureRadius(double displacement, double velocity, double acceleration,
                            double initialDistance, double eccentricity,
                            RotationDirection direction) {
  const int s = directionSign(direction);
  const double r = initialDistance + displacement;
  const double u = velocity - s * eccentricity;
  const double d = curvatureDenominator(r, u, velocity, acceleration, s, eccentricity);
  if (std::fabs(d) <= kTolerance) {
    return d < 0 ? -std::numeric_limits<double>::infinity()
                 : std::numeric_limits<double>::infinity();
  }
  return cubedLength(r, u) / d;
}

double minimumPitchCurvatureRadius(const Solution& solution, double pitchRadius,
                                   double eccentricity, RotationDirection direction) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (pitchRadius < std::fabs(eccentricity) - kTolerance) return kNaN;
  const int s = directionSign(direction);
  const double y =
      std::sqrt(std::max(0.0, pitchRadius * pitchRadius - eccentricity * eccentricity));
  double smallest = kNaN;
  for (std::size_t i = 0; i < solution.S.size(); ++i) {
    const double r = y + solution.S[i];
    const double u = solution.V[i] - s * eccentricity;
    const double d = curvatureDenominator(r, u, solution.V[i], solution.A[i], s, eccentricity);
    if (!(d > kTolerance)) continue;  // concave, straight or nearly so
    const double radius = cubedLength(r, u) / d;
    if (std::isnan(smallest) || radius < smallest) smallest = radius;
  }
  return smallest;
}

}  // namespace lobewright
