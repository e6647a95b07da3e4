/*
 * Computes the roller-follower measures declared in the header from a Solution's S, V and A
 * columns, with the sign s from directionSign flipping the eccentricity term for counterclockwise
 * turning. One inline curvature formula serves both the single-sample pitchCurvatureRadius and the
 * lane-wise pass over all samples, so the two give the same radii. Each lane-wise pass walks the
 * columns through simd::forEachLanes, keeps a running lane vector and reduces it to one value at
 * the end. minimumPitchCurvatureRadius turns a pitch radius into the initial distance y0 before
 * running the curvature pass.
 */
#include "geometry/analysis.h"

#include "base/simd.h"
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
// tolerance of zero (a straight stretch). T is double or the lanes of base/simd.h.
template <class T>
[[gnu::always_inline]] inline T curvatureRadius(T r, T u, T velocity, T acceleration, double s,
                                                double eccentricity) {
  // With V = 0, A = 0 and e = 0 the denominator reduces to r² and the radius to r: at r = 20 it
  // gives 400·20/400 = 20, the circle a dwell traces.
  const T d = r * r + u * (2 * velocity - s * eccentricity) - r * acceleration;
  const T squared = r * r + u * u;
  // Adding the scalar to a default-built T gives infinity in every lane for the vector types and
  // plain infinity for double.
  const T infinity = T{} + std::numeric_limits<double>::infinity();
  // An exact zero denominator is not less than 0, so it yields +infinity.
  return simd::select(simd::lessEqual(simd::abs(d), kTolerance),
                      simd::select(simd::less(d, 0.0), -infinity, infinity),
                      squared * simd::sqrt(squared) / d);
}

}  // namespace

double effectiveVelocity(double velocity, double eccentricity, RotationDirection direction) {
  // For example V = 10 and e = 3 give 7 when clockwise (s = 1) and 13 when counterclockwise.
  return velocity - directionSign(direction) * eccentricity;
}

double signedPressureAngle(double velocity, double displacement, double initialDistance,
                           double eccentricity, RotationDirection direction) {
  // The effective velocity is the sideways term and y0 + S the distance along the axis; for
  // example u = 7 and y0 + S = 7 give s·π/4.
  return directionSign(direction) * atan2Fast(effectiveVelocity(velocity, eccentricity, direction),
                                              initialDistance + displacement);
}

namespace {

template <class Lanes>
[[gnu::always_inline]] inline double minimumPitchRadiusLanes(const Solution& solution,
                                                             double eccentricity,
                                                             RotationDirection direction) {
  // The angle stays within 30° when |u| ≤ tan30·(y0 + S), so each sample needs y0 ≥ |u|/tan30 − S;
  // distance keeps the largest such need.
  const double se = directionSign(direction) * eccentricity;
  const std::size_t count = solution.S.size();
  Lanes distance{};
  simd::forEachLanes<simd::laneCount<Lanes>>(
      count, [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
        const Lanes u = simd::loadAt<Lanes>(&solution.V[i], lanes) - se;
        distance =
            simd::max(distance, simd::abs(u) / kTan30 - simd::loadAt<Lanes>(&solution.S[i], lanes));
      });
  const double largest = simd::largest(distance);
  // The pitch radius reaches a roller centre y0 along the axis and e beside it. For example e = 3,
  // V = 10, S = 0, clockwise: u = 7, y0 ≈ 12.12, radius √(147 + 9) ≈ 12.49.
  return std::sqrt(largest * largest + eccentricity * eccentricity);
}

}  // namespace

LOBEWRIGHT_PASS_PER_PROCESSOR(double, minimumPitchRadius,
                              (const Solution& solution, double eccentricity,
                               RotationDirection direction),
                              (solution, eccentricity, direction), minimumPitchRadiusLanes)

double pitchCurvatureRadius(double displacement, double velocity, double acceleration,
                            double initialDistance, double eccentricity,
                            RotationDirection direction) {
  // Uses the same r and u as the lane pass, so this matches radii[i] of pitchCurvature for equal
  // inputs.
  const double s = directionSign(direction);
  return curvatureRadius(initialDistance + displacement, velocity - s * eccentricity, velocity,
                         acceleration, s, eccentricity);
}

namespace {

template <class Lanes>
[[gnu::always_inline]] inline PitchCurvature pitchCurvatureLanes(const Solution& solution,
                                                                 double initialDistance,
                                                                 double eccentricity,
                                                                 RotationDirection direction,
                                                                 std::vector<double> radii) {
  const double s = directionSign(direction);
  const std::size_t count = solution.S.size();
  // Moving the caller's buffer in and resizing it reuses its capacity; minimumConvex stays NaN
  // unless some sample is convex.
  PitchCurvature curvature{std::move(radii), std::numeric_limits<double>::quiet_NaN()};
  curvature.radii.resize(count);
  // Convex where the denominator exceeds the tolerance: a finite radius of positive sign (a
  // zero-length pitch vector gives +0 there and −0 where concave).
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Starting at +infinity, straight samples (±infinity) and concave ones (negative) never replace
  // it.
  Lanes smallest = Lanes{} + kInfinity;
  const double *S = solution.S.data(), *V = solution.V.data(), *A = solution.A.data();
  double* radiusAt = curvature.radii.data();
  simd::forEachLanes<simd::laneCount<Lanes>>(
      count, [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
        const Lanes velocity = simd::loadAt<Lanes>(V + i, lanes);
        const Lanes radius = curvatureRadius(initialDistance + simd::loadAt<Lanes>(S + i, lanes),
                                             velocity - s * eccentricity, velocity,
                                             simd::loadAt<Lanes>(A + i, lanes), s, eccentricity);
        simd::storeAt(radiusAt + i, radius, lanes);
        // smallest stays within [+0, +infinity].
        smallest = simd::select(simd::nonNegativeBelow(radius, smallest), radius, smallest);
      });
  const double least = simd::smallest(smallest);
  // A result still at infinity means no sample was convex, so the NaN is kept.
  if (least < kInfinity) curvature.minimumConvex = least;
  return curvature;
}

}  // namespace

LOBEWRIGHT_PASS_PER_PROCESSOR(
    PitchCurvature, pitchCurvature,
    (const Solution& solution, double initialDistance, double eccentricity,
     RotationDirection direction, std::vector<double> radii),
    (solution, initialDistance, eccentricity, direction, std::move(radii)), pitchCurvatureLanes)

double minimumPitchCurvatureRadius(const Solution& solution, double pitchRadius,
                                   double eccentricity, RotationDirection direction) {
  // A pitch radius shorter than |e| leaves no real y0; the tolerance lets radii just below |e|
  // through.
  if (pitchRadius < std::fabs(eccentricity) - kTolerance) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The max clamps the small negative square those tolerated radii give; R = 20 and e = 12 give y0
  // = 16.
  const double initialDistance =
      std::sqrt(std::max(0.0, pitchRadius * pitchRadius - eccentricity * eccentricity));
  // Called without a buffer, so the radii vector is allocated here and discarded after its minimum
  // is read.
  return pitchCurvature(solution, initialDistance, eccentricity, direction).minimumConvex;
}

}  // namespace lobewright
