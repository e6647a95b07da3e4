#include "geometry/profile.h"

#include "base/angles.h"
#include "base/trig.h"
#include "engine/errors.h"
#include "geometry/analysis.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lobewright {

namespace {

// Radii within this of their recommended bound are accepted without a warning (mm).
constexpr double kTolerance = 1e-6;

// A warning whose {value} is a length in mm with exactly 3 decimals.
std::string warning(std::string_view key, double value, Language language) {
  return translate(key, {{"value", formatLocaleNumber(value, language, 3, 3)}}, language);
}

bool given(std::optional<double> value) {
  return value && std::isfinite(*value);
}

// The point (x, y) of the cam's frame at angle 0, turned with the cam.
PlanePoint turned(double x, double y, SinCos turn) {
  return {x * turn.cos - y * turn.sin, x * turn.sin + y * turn.cos};
}

SinCos turnOfRadians(double angle) {
  return {std::sin(angle), std::cos(angle)};
}

// The largest of value(i) for i < count, and at least 0 (a NaN value is passed over). Four
// running maxima let neighbouring steps overlap instead of each waiting for the one before. Out
// of line on purpose: inlined into the synthesis functions, GCC kept the running maxima in
// memory (x86-64 has no callee-saved SSE registers and those functions call out later).
template <class Value>
[[gnu::noinline]] double largestFromZero(std::size_t count, Value value) {
  double a = 0, b = 0, c = 0, d = 0;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    a = std::max(a, value(i));
    b = std::max(b, value(i + 1));
    c = std::max(c, value(i + 2));
    d = std::max(d, value(i + 3));
  }
  for (; i < count; ++i) a = std::max(a, value(i));
  return std::max(std::max(a, b), std::max(c, d));
}

// Where the roller centre is along the follower's axis (r = y0 + S) and how fast it moves as the
// eccentric follower sees it (u = V − s·e), per sample.
struct RollerCentreMotion {
  std::vector<double> distances, velocities;
};

RollerCentreMotion rollerCentreMotion(const Solution& solution, double y0, double e, int s) {
  const std::size_t count = solution.theta.size();
  RollerCentreMotion motion{std::vector<double>(count), std::vector<double>(count)};
  for (std::size_t i = 0; i < count; ++i) {
    motion.distances[i] = y0 + solution.S[i];
    motion.velocities[i] = solution.V[i] - s * e;
  }
  return motion;
}

// The pressure angles s·atan2(u, r), in degrees, in one batch.
std::vector<double> pressureAnglesInDegrees(const RollerCentreMotion& motion, int s) {
  std::vector<double> angles(motion.distances.size());
  atan2Fast(motion.velocities, motion.distances, angles);
  for (double& angle : angles) angle = toDegrees(s * angle);
  return angles;
}

// The given roller radius, with a warning when it does not fit inside the smallest convex
// radius of curvature of the pitch curve (or nothing is convex); else half of that radius.
double rollerRadiusFor(std::optional<double> rollerRadius, double curvature, Language language,
                       std::vector<std::string>& warnings) {
  if (!given(rollerRadius)) return std::isfinite(curvature) ? curvature / 2 : 0;
  const double roller = *rollerRadius;
  if (!std::isfinite(curvature)) {
    warnings.push_back(translate("rollerLimitWarning", {}, language));
  } else if (roller <= 0 || roller >= curvature) {
    warnings.push_back(warning("rollerRadiusWarning", curvature, language));
  }
  return roller;
}

struct RollerContour {
  std::vector<PlanePoint> points, pitchPoints;
};

// The roller centres (the pitch curve) and the contour the roller touches, roller mm from each
// centre towards the cam.
RollerContour rollerContour(const Solution& solution, const RollerCentreMotion& motion, double e,
                            double roller, int s) {
  const std::size_t count = solution.theta.size();
  RollerContour contour{std::vector<PlanePoint>(count), std::vector<PlanePoint>(count)};
  std::vector<double> sines(count), cosines(count);
  sinCosDegrees(solution.theta, sines, cosines);
  for (std::size_t i = 0; i < count; ++i) {
    const double r = motion.distances[i], u = motion.velocities[i];
    // The roller centre is (r, e) turned by a = s·θ. The contact lies R_r from it along the
    // common normal, towards the cam: the normal is (r, −s·u)/|(r, u)| turned by a, that is the
    // direction s·θ minus the signed pressure angle.
    const SinCos turn{s * sines[i], cosines[i]};
    const PlanePoint centre = turned(r, e, turn);
    contour.pitchPoints[i] = centre;
    const double squared = r * r + u * u;
    // With the roller centre on the cam centre and no effective velocity the normal is the
    // follower's axis (the pressure angle is atan2(0, 0) = 0).
    const double scale = squared > 0 ? 1 / std::sqrt(squared) : 0;
    const double nx = squared > 0 ? r * scale : 1, ny = -s * u * scale;
    const PlanePoint normal = turned(nx, ny, turn);
    contour.points[i] = {centre.x - roller * normal.x, centre.y - roller * normal.y};
  }
  return contour;
}

void warnUndercuts(const std::vector<ContourRange>& ranges, bool roller, Language language,
                   std::vector<std::string>& warnings) {
  if (!ranges.empty()) warnings.push_back(undercutWarning(ranges, roller, language));
}

}  // namespace

std::string undercutWarning(const std::vector<ContourRange>& ranges, bool roller,
                            Language language) {
  std::string list;
  for (const ContourRange& range : ranges) {
    if (!list.empty()) list += "; ";
    list += formatLocaleNumber(range.from, language, 1, 1) + "°–" +
            formatLocaleNumber(range.to, language, 1, 1) + "°";
  }
  return translate(roller ? "rollerUndercutWarning" : "flatUndercutWarning", {{"ranges", list}},
                   language);
}

std::vector<ContourRange> flaggedRanges(const std::vector<double>& theta,
                                        const std::vector<bool>& flagged) {
  std::vector<ContourRange> ranges;
  const std::size_t n = std::min(theta.size(), flagged.size());
  for (std::size_t i = 0; i < n;) {
    if (!flagged[i]) {
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < n && flagged[last + 1]) ++last;
    ranges.push_back({i, last, theta[i], theta[last]});
    i = last + 1;
  }
  return ranges;
}

int directionSign(RotationDirection direction) {
  return direction == RotationDirection::counterclockwise ? -1 : 1;
}

PlanePoint flatContactPoint(double angle, double radius, double velocity,
                            RotationDirection direction) {
  const int s = directionSign(direction);
  return turned(radius, s * velocity, turnOfRadians(s * angle));
}

PlanePoint rollerCenterPoint(double angle, double radius, double offset,
                             RotationDirection direction) {
  return turned(radius, offset, turnOfRadians(directionSign(direction) * angle));
}

FollowerLengths followerFaceLengths(const std::vector<double>& velocities, bool symmetric) {
  double positive =
      largestFromZero(velocities.size(), [&](std::size_t i) { return velocities[i]; });
  double negative =
      largestFromZero(velocities.size(), [&](std::size_t i) { return -velocities[i]; });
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
  const double minimum = largestFromZero(
      solution.S.size(), [&](std::size_t i) { return -solution.S[i] - solution.A[i]; });
  const double radius = given(baseRadius) ? *baseRadius : minimum;
  if (given(baseRadius) && *baseRadius < minimum - kTolerance) {
    profile.warnings.push_back(warning("baseRadiusWarning", minimum, language));
  }
  const int s = directionSign(direction);
  const std::size_t count = solution.theta.size();
  std::vector<double> sines(count), cosines(count);
  sinCosDegrees(solution.theta, sines, cosines);
  profile.points.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    profile.points[i] =
        turned(radius + solution.S[i], s * solution.V[i], {s * sines[i], cosines[i]});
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
  std::vector<bool> cusps(count);
  for (std::size_t i = 0; i < count; ++i)
    cusps[i] = radius + solution.S[i] + solution.A[i] < -kTolerance;
  profile.undercuts = flaggedRanges(solution.theta, cusps);
  warnUndercuts(profile.undercuts, false, language, profile.warnings);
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
  const RollerCentreMotion motion = rollerCentreMotion(solution, y0, e, s);
  profile.pressureAngles = pressureAnglesInDegrees(motion, s);
  const double largestAngle = largestFromZero(
      motion.distances.size(), [&](std::size_t i) { return std::fabs(profile.pressureAngles[i]); });

  PitchCurvature pitchCurvatures = pitchCurvature(solution, y0, e, direction);
  double curvature = pitchCurvatures.minimumConvex;
  if (!std::isfinite(curvature)) {
    curvature = minimumPitchCurvatureRadius(solution, std::max(minimumPitch, pitch), e, direction);
  }
  const double roller = rollerRadiusFor(rollerRadius, curvature, language, profile.warnings);
  RollerContour contour = rollerContour(solution, motion, e, roller, s);
  std::vector<double> surfaceRadii(pitchCurvatures.radii);
  for (double& radius : surfaceRadii) {
    if (std::isfinite(radius)) radius -= roller;
  }

  profile.points = std::move(contour.points);
  profile.pitchPoints = std::move(contour.pitchPoints);
  profile.baseRadius = pitch - roller;
  profile.primitiveRadius = pitch;
  profile.rollerRadius = roller;
  profile.rollerEccentricity = e;
  profile.initialFollowerDistance = y0;
  profile.minimumBaseRadius = minimumPitch - roller;
  profile.minimumPrimitiveRadius = minimumPitch;
  profile.maximumPressureAngle = largestAngle;
  profile.minimumCurvatureRadius = curvature;
  profile.pitchCurvatureRadii = std::move(pitchCurvatures.radii);
  // A convex stretch of the pitch curve tighter than the roller: the surface radius crosses zero
  // and the roller cannot follow it.
  std::vector<bool> undercut(profile.pitchCurvatureRadii->size());
  for (std::size_t i = 0; i < undercut.size(); ++i) {
    const double radius = (*profile.pitchCurvatureRadii)[i];
    undercut[i] = roller > 0 && std::isfinite(radius) && !std::signbit(radius) &&
                  radius < roller - kTolerance;
  }
  profile.undercuts = flaggedRanges(solution.theta, undercut);
  warnUndercuts(profile.undercuts, true, language, profile.warnings);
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
