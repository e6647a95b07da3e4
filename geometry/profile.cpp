#include "geometry/profile.h"

#include "engine/errors.h"
#include "geometry/analysis.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lobewright {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Radii within this of their recommended bound are accepted without a warning (mm).
constexpr double kTolerance = 1e-6;

// A warning whose {value} is a length in mm with exactly 3 decimals.
std::string warning(std::string_view key, double value, Language language) {
  return translate(key, {{"value", formatLocaleNumber(value, language, 3, 3)}}, language);
}

bool given(std::optional<double> value) {
  return value && std::isfinite(*value);
}

}  // namespace

int directionSign(RotationDirection direction) {
  return direction == RotationDirection::counterclockwise ? -1 : 1;
}

PlanePoint flatContactPoint(double angle, double radius, double velocity,
                            RotationDirection direction) {
  const int s = directionSign(direction);
  const double a = s * angle;
  const double c = std::cos(a), n = std::sin(a);
  return {radius * c - s * velocity * n, radius * n + s * velocity * c};
}

PlanePoint rollerCenterPoint(double angle, double radius, double offset,
                             RotationDirection direction) {
  const double a = directionSign(direction) * angle;
  const double c = std::cos(a), n = std::sin(a);
  return {radius * c - offset * n, radius * n + offset * c};
}

FollowerLengths followerFaceLengths(const std::vector<double>& velocities, bool symmetric) {
  double positive = 0, negative = 0;
  for (const double v : velocities) {
    positive = std::max(positive, v);
    negative = std::max(negative, -v);
  }
  if (symmetric) positive = negative = std::max(positive, negative);
  return {positive, negative, positive + negative};
}

FollowerLengths orientFollowerLengths(double positive, double negative,
                                      RotationDirection direction) {
  if (direction != RotationDirection::clockwise) std::swap(positive, negative);
  return {positive, negative, positive + negative};
}

Profile flatFollowerProfile(const Solution& solution, std::optional<double> baseRadius,
                            bool symmetric, RotationDirection direction, Language language) {
  Profile profile;
  // The contour's radius of curvature is base radius + S + A: the smallest base radius that keeps
  // it from falling below zero avoids sharp points and undercut.
  double minimum = 0;
  for (std::size_t i = 0; i < solution.S.size(); ++i) {
    minimum = std::max(minimum, -solution.S[i] - solution.A[i]);
  }
  const double radius = given(baseRadius) ? *baseRadius : minimum;
  if (given(baseRadius) && *baseRadius < minimum - kTolerance) {
    profile.warnings.push_back(warning("baseRadiusWarning", minimum, language));
  }
  profile.points.reserve(solution.theta.size());
  for (std::size_t i = 0; i < solution.theta.size(); ++i) {
    profile.points.push_back(flatContactPoint(solution.theta[i] * kDegree, radius + solution.S[i],
                                              solution.V[i], direction));
  }
  const FollowerLengths face = followerFaceLengths(solution.V, symmetric);
  const FollowerLengths oriented =
      orientFollowerLengths(face.positiveLength, face.negativeLength, direction);
  profile.baseRadius = radius;
  profile.minimumBaseRadius = minimum;
  profile.pressureAngles.assign(solution.theta.size(), 0.0);  // the face is square to its travel
  profile.followerLength = face.totalLength;
  profile.followerPositiveLength = oriented.positiveLength;
  profile.followerNegativeLength = oriented.negativeLength;
  return profile;
}

Profile rollerFollowerProfile(const Solution& solution, std::optional<double> pitchRadius,
                              std::optional<double> rollerRadius,
                              std::optional<double> eccentricity, RotationDirection direction,
                              Language language) {
  const int s = directionSign(direction);
  const double e = given(eccentricity) ? *eccentricity : 0;
  const double minimumPitch = minimumPitchRadius(solution, e, direction);
  const double pitch = given(pitchRadius) ? *pitchRadius : minimumPitch;
  if (pitch < std::fabs(e) - kTolerance) throw EngineError("eccentricityPrimitiveRadiusError");
  const double y0 = std::sqrt(std::max(0.0, pitch * pitch - e * e));

  Profile profile;
  if (given(pitchRadius) && pitch < minimumPitch - kTolerance) {
    profile.warnings.push_back(warning("primitiveRadiusWarning", minimumPitch, language));
  }
  const std::size_t count = solution.theta.size();
  profile.pressureAngles.reserve(count);
  double largestAngle = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double angle = signedPressureAngle(solution.V[i], solution.S[i], y0, e, direction) * 180 /
                         std::numbers::pi;
    profile.pressureAngles.push_back(angle);
    largestAngle = std::max(largestAngle, std::fabs(angle));
  }

  double curvature = minimumPitchCurvatureRadius(solution, pitch, e, direction);
  if (!std::isfinite(curvature)) {
    curvature = minimumPitchCurvatureRadius(solution, std::max(minimumPitch, pitch), e, direction);
  }
  const double roller = given(rollerRadius)        ? *rollerRadius
                        : std::isfinite(curvature) ? curvature / 2
                                                   : 0;
  if (given(rollerRadius)) {
    if (std::isfinite(curvature)) {
      if (roller <= 0 || roller >= curvature) {
        profile.warnings.push_back(warning("rollerRadiusWarning", curvature, language));
      }
    } else {
      profile.warnings.push_back(translate("rollerLimitWarning", {}, language));
    }
  }

  std::vector<PlanePoint> pitchPoints;
  pitchPoints.reserve(count);
  profile.points.reserve(count);
  std::vector<double> pitchRadii, surfaceRadii;
  pitchRadii.reserve(count);
  surfaceRadii.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double r = y0 + solution.S[i];
    const double u = solution.V[i] - s * e;
    // The roller centre is (r, e) turned by a = s·θ. The contact lies R_r from it along the
    // common normal, towards the cam: the normal is (r, −s·u)/|(r, u)| turned by a, that is the
    // direction s·θ minus the signed pressure angle.
    const double a = s * solution.theta[i] * kDegree;
    const double c = std::cos(a), n = std::sin(a);
    const PlanePoint centre{r * c - e * n, r * n + e * c};
    pitchPoints.push_back(centre);
    const double length = std::sqrt(r * r + u * u);
    // With the roller centre on the cam centre and no effective velocity the normal is the
    // follower's axis (the pressure angle is atan2(0, 0) = 0).
    const double nx = length > 0 ? r / length : 1, ny = length > 0 ? -s * u / length : 0;
    profile.points.push_back(
        {centre.x - roller * (nx * c - ny * n), centre.y - roller * (nx * n + ny * c)});
    const double radius =
        pitchCurvatureRadius(solution.S[i], solution.V[i], solution.A[i], y0, e, direction);
    pitchRadii.push_back(radius);
    surfaceRadii.push_back(std::isfinite(radius) ? radius - roller : radius);
  }

  profile.pitchPoints = std::move(pitchPoints);
  profile.baseRadius = pitch - roller;
  profile.primitiveRadius = pitch;
  profile.rollerRadius = roller;
  profile.rollerEccentricity = e;
  profile.initialFollowerDistance = y0;
  profile.minimumBaseRadius = minimumPitch - roller;
  profile.minimumPrimitiveRadius = minimumPitch;
  profile.maximumPressureAngle = largestAngle;
  profile.minimumCurvatureRadius = curvature;
  profile.pitchCurvatureRadii = std::move(pitchRadii);
  profile.surfaceCurvatureRadii = std::move(surfaceRadii);
  return profile;
}

double interpolateSample(const std::vector<double>& xs, const std::vector<double>& values,
                         double x) {
  const std::size_t n = std::min(xs.size(), values.size());
  if (n == 0) return 0;
  if (x <= xs[0]) return values[0];
  const std::size_t last = n - 1;
  if (x >= xs[last]) return values[last];
  std::size_t lo = 0, hi = last;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (xs[mid] <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const double width = xs[hi] - xs[lo];
  if (width <= 0) return values[lo];
  return values[lo] + (values[hi] - values[lo]) * (x - xs[lo]) / width;
}

PlanePoint interpolatePoint(const std::vector<double>& xs, const std::vector<PlanePoint>& points,
                            double x) {
  const std::size_t n = std::min(xs.size(), points.size());
  if (n == 0) return {0, 0};
  std::vector<double> px(n), py(n);
  for (std::size_t i = 0; i < n; ++i) {
    px[i] = points[i].x;
    py[i] = points[i].y;
  }
  const std::vector<double> head(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
  return {interpolateSample(head, px, x), interpolateSample(head, py, x)};
}

double radiusAlongDirection(const std::vector<PlanePoint>& points, double angle) {
  const double ux = std::cos(angle), uy = std::sin(angle);
  double farthest = 0;
  bool hit = false;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const PlanePoint& p = points[i];
    const double dx = points[i + 1].x - p.x, dy = points[i + 1].y - p.y;
    const double c = ux * dy - uy * dx;
    if (std::fabs(c) < 1e-9) continue;  // the edge runs along the ray
    const double t = (p.x * dy - p.y * dx) / c;
    const double g = (p.x * uy - p.y * ux) / c;
    if (t >= 0 && g >= 0 && g <= 1) {
      farthest = hit ? std::max(farthest, t) : t;
      hit = true;
    }
  }
  if (hit && farthest > 0) return farthest;
  // No crossing: the distance of the point whose polar angle is nearest to the direction.
  double best = 0, bestDifference = std::numeric_limits<double>::infinity();
  for (const PlanePoint& p : points) {
    const double difference =
        std::fabs(std::remainder(std::atan2(p.y, p.x) - angle, 2 * std::numbers::pi));
    if (difference < bestDifference) {
      bestDifference = difference;
      best = std::hypot(p.x, p.y);
    }
  }
  return best;
}

double niceStep(double value) {
  if (!std::isfinite(value) || !(value > 0)) return 1;
  const double e = std::pow(10, std::floor(std::log10(value)));
  const double n = value / e;
  const double factor = n <= std::sqrt(2.0)    ? 1
                        : n <= std::sqrt(5.0)  ? 2
                        : n <= std::sqrt(12.5) ? 2.5
                        : n <= std::sqrt(50.0) ? 5
                                               : 10;
  return e * factor;
}

}  // namespace lobewright
