// How a cam for a translating roller follower is judged: pressure angle, radius of curvature of
// the pitch curve, and the smallest pitch radius and convex curvature that bound the design.
#pragma once

#include "engine/cycle.h"
#include "model/project.h"

#include <numbers>

namespace lobewright {

// tan 30°, the largest pressure angle every recommended pitch radius keeps (1/√3 exactly as
// std::tan(π/6) rounds it).
inline constexpr double kTan30 = std::numbers::inv_sqrt3;

// The velocity as an eccentric follower sees it: V − s·e.
double effectiveVelocity(double velocity, double eccentricity, RotationDirection direction);

// s·atan2(V − s·e, y0 + S), radians; positive where the clockwise cam pushes with V > e.
double signedPressureAngle(double velocity, double displacement, double initialDistance,
                           double eccentricity, RotationDirection direction);

// The smallest pitch radius that keeps every pressure angle within 30°; never below |e|.
double minimumPitchRadius(const Solution& solution, double eccentricity,
                          RotationDirection direction);

// Signed radius of curvature of the pitch curve at one sample: positive where convex, ±infinity
// where the curve is straight within 1e-6.
double pitchCurvatureRadius(double displacement, double velocity, double acceleration,
                            double initialDistance, double eccentricity,
                            RotationDirection direction);

// The smallest convex radius of curvature of the pitch curve for pitch radius R, which bounds
// the roller radius; NaN when no sample is convex or R is below |e|.
double minimumPitchCurvatureRadius(const Solution& solution, double pitchRadius,
                                   double eccentricity, RotationDirection direction);

// Every sample's pitchCurvatureRadius for the roller centre at initialDistance when S = 0, with
// the smallest convex one (NaN when none is convex), in one pass. The radii are written into the
// buffer of `radii`, whose values do not matter: a recomputation then allocates nothing.
struct PitchCurvature {
  std::vector<double> radii;
  double minimumConvex = 0;
};
PitchCurvature pitchCurvature(const Solution& solution, double initialDistance, double eccentricity,
                              RotationDirection direction, std::vector<double> radii = {});

}  // namespace lobewright
