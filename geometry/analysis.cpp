#include "geometry/analysis.h"

#include "base/trig.h"
#include "geometry/profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lobewright {

namespace {

// Curvature denominators within this of zero mean a straight pitch curve (mm²), and radii within
// it of their bound are accepted (mm).
constexpr double kTolerance = 1e-6;

// Radius of curvature of the pitch curve at a sample with r = y0 + S and u = V − s·e:
// (r² + u²)^(3/2) / (r² + u·(2V − s·e) − r·A), ±infinity where the denominator is within the
// tolerance of zero (a straight stretch).
double curvatureRadius(double r, double u, double velocity, double acceleration, int s,
                       double eccentricity) {
  const double d = r * r + u * (2 * velocity - s * eccentricity) - r * acceleration;
  if (std::fabs(d) <= kTolerance) {
    return d < 0 ? -std::numeric_limits<double>::infinity()
                 : std::numeric_limits<double>::infinity();
  }
  const double squared = r * r + u * u;
  return squared * std::sqrt(squared) / d;
}

}  // namespace

double effectiveVelocity(double velocity, double eccentricity, RotationDirection direction) {
  return velocity - directionSign(direction) * eccentricity;
}

double signedPressureAngle(double velocity, double displacement, double initialDistance,
                           double eccentricity, RotationDirection direction) {
  return directionSign(direction) * atan2Fast(effectiveVelocity(velocity, eccentricity, direction),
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
  return curvatureRadius(initialDistance + displacement, velocity - s * eccentricity, velocity,
                         acceleration, s, eccentricity);
}

PitchCurvature pitchCurvature(const Solution& solution, double initialDistance, double eccentricity,
                              RotationDirection direction) {
  const int s = directionSign(direction);
  PitchCurvature curvature{std::vector<double>(solution.S.size()),
                           std::numeric_limits<double>::quiet_NaN()};
  for (std::size_t i = 0; i < solution.S.size(); ++i) {
    const double radius =
        curvatureRadius(initialDistance + solution.S[i], solution.V[i] - s * eccentricity,
                        solution.V[i], solution.A[i], s, eccentricity);
    curvature.radii[i] = radius;
    // Convex where the denominator exceeds the tolerance: a finite radius of positive sign
    // (a zero-length pitch vector gives +0 there and −0 where concave).
    if (std::isfinite(radius) && !std::signbit(radius) && !(radius >= curvature.minimumConvex)) {
      curvature.minimumConvex = radius;
    }
  }
  return curvature;
}

double minimumPitchCurvatureRadius(const Solution& solution, double pitchRadius,
                                   double eccentricity, RotationDirection direction) {
  if (pitchRadius < std::fabs(eccentricity) - kTolerance) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double initialDistance =
      std::sqrt(std::max(0.0, pitchRadius * pitchRadius - eccentricity * eccentricity));
  return pitchCurvature(solution, initialDistance, eccentricity, direction).minimumConvex;
}

}  // namespace lobewright
