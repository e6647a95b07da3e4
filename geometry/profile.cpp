#include "geometry/profile.h"

#include "base/angles.h"
#include "base/simd.h"
#include "base/trig.h"
#include "base/trig_lanes.h"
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

static_assert(sizeof(PlanePoint) == 2 * sizeof(double), "points are stored as pairs of doubles");

// Builds the runs of flagged samples as a pass meets them, four samples at a time.
class FlaggedRuns {
 public:
  explicit FlaggedRuns(const std::vector<double>& theta) : theta_(theta) {}

  // Lanes 0 to count − 1 of `flags` are samples first, first + 1, ….
  void add(simd::V4i flags, std::size_t first, std::size_t count) {
    if (!open_ && !simd::any(flags)) return;
    for (std::size_t lane = 0; lane < count; ++lane) {
      const std::size_t i = first + lane;
      if (flags[lane] != 0 && !open_) {
        open_ = true;
        start_ = i;
      } else if (flags[lane] == 0 && open_) {
        close(i - 1);
      }
    }
  }

  std::vector<ContourRange> finish(std::size_t count) {
    if (open_) close(count - 1);
    return std::move(runs_);
  }

 private:
  void close(std::size_t last) {
    runs_.push_back({start_, last, theta_[start_], theta_[last]});
    open_ = false;
  }

  const std::vector<double>& theta_;
  std::vector<ContourRange> runs_;
  bool open_ = false;
  std::size_t start_ = 0;
};

// The pressure angles s·atan2(V − s·e, y0 + S), in degrees, and the largest of their magnitudes.
LOBEWRIGHT_VECTOR_CLONES
double pressureAnglesInDegrees(const Solution& solution, double y0, double e, int s,
                               std::vector<double>& angles) {
  const std::size_t count = solution.S.size();
  angles.resize(count);
  const double se = s * e;
  simd::V4d largest{};
  for (std::size_t i = 0; i < count; i += simd::kLanes) {
    const simd::V4d u = simd::loadAt(solution.V.data(), i, count) - se;
    const simd::V4d r = y0 + simd::loadAt(solution.S.data(), i, count);
    const simd::V4d angle = (s * simd::atan2Fast(u, r)) * kDegreesPerRadian;
    simd::storeAt(angles.data(), angle, i, count);
    largest = simd::max(largest, simd::abs(angle));
  }
  return simd::largest(largest);
}

// The roller centres (the pitch curve) and the contour the roller touches, roller mm from each
// centre towards the cam, with the surface's radii of curvature and where the roller undercuts.
LOBEWRIGHT_VECTOR_CLONES
void rollerContour(const Solution& solution, double y0, double e, double roller, int s,
                   Profile& profile) {
  const std::size_t count = solution.S.size();
  profile.points.resize(count);
  profile.pitchPoints.emplace(count);
  profile.surfaceCurvatureRadii.emplace(count);
  const std::vector<double>& radii = *profile.pitchCurvatureRadii;
  std::vector<double>& surface = *profile.surfaceCurvatureRadii;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double se = s * e;
  FlaggedRuns undercuts(solution.theta);
  for (std::size_t i = 0; i < count; i += simd::kLanes) {
    const simd::V4d r = y0 + simd::loadAt(solution.S.data(), i, count);
    const simd::V4d u = simd::loadAt(solution.V.data(), i, count) - se;
    // The roller centre is (r, e) turned by a = s·θ. The contact lies R_r from it along the
    // common normal, towards the cam: the normal is (r, −s·u)/|(r, u)| turned by a, that is the
    // direction s·θ minus the signed pressure angle.
    const simd::SinCosLanes turn =
        simd::sinCosDegrees(simd::loadAt(solution.theta.data(), i, count));
    const simd::V4d sine = s * turn.sin;
    const simd::V4d centreX = r * turn.cos - e * sine, centreY = r * sine + e * turn.cos;
    simd::storePairsAt(&profile.pitchPoints->data()->x, centreX, centreY, i, count);
    const simd::V4d squared = r * r + u * u;
    // With the roller centre on the cam centre and no effective velocity the normal is the
    // follower's axis (the pressure angle is atan2(0, 0) = 0).
    const simd::V4i away = squared > 0;
    const simd::V4d scale = simd::select(away, 1 / simd::sqrt(squared), simd::V4d{});
    const simd::V4d nx = simd::select(away, r * scale, simd::V4d{} + 1), ny = -s * u * scale;
    const simd::V4d normalX = nx * turn.cos - ny * sine, normalY = nx * sine + ny * turn.cos;
    simd::storePairsAt(&profile.points.data()->x, centreX - roller * normalX,
                       centreY - roller * normalY, i, count);
    // A convex stretch of the pitch curve tighter than the roller: the surface radius crosses
    // zero and the roller cannot follow it.
    const simd::V4d radius = simd::loadAt(radii.data(), i, count);
    const simd::V4i finite = simd::abs(radius) < kInfinity;
    simd::storeAt(surface.data(), simd::select(finite, radius - roller, radius), i, count);
    if (roller > 0) {
      undercuts.add(finite & ~simd::signBit(radius) & (radius < roller - kTolerance), i,
                    std::min(simd::kLanes, count - i));
    }
  }
  profile.undercuts = undercuts.finish(count);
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

LOBEWRIGHT_VECTOR_CLONES
FollowerLengths followerFaceLengths(const std::vector<double>& velocities, bool symmetric) {
  const std::size_t count = velocities.size();
  simd::V4d largest{}, smallest{};
  for (std::size_t i = 0; i < count; i += simd::kLanes) {
    const simd::V4d velocity = simd::loadAt(velocities.data(), i, count);
    largest = simd::max(largest, velocity);
    smallest = simd::max(smallest, -velocity);
  }
  double positive = simd::largest(largest), negative = simd::largest(smallest);
  if (symmetric) positive = negative = std::max(positive, negative);
  return {positive, negative, positive + negative};
}

FollowerLengths orientFollowerLengths(double positive, double negative,
                                      RotationDirection direction) {
  if (direction != RotationDirection::clockwise) std::swap(positive, negative);
  return {positive, negative, positive + negative};
}

namespace {

// The smallest base radius that keeps the flat follower's contour radius, base radius + S + A,
// from falling below zero.
LOBEWRIGHT_VECTOR_CLONES
double smallestFlatBaseRadius(const Solution& solution) {
  const std::size_t count = solution.S.size();
  simd::V4d largest{};
  for (std::size_t i = 0; i < count; i += simd::kLanes) {
    largest = simd::max(largest, -simd::loadAt(solution.S.data(), i, count) -
                                     simd::loadAt(solution.A.data(), i, count));
  }
  return simd::largest(largest);
}

// The contact points (radius + S, s·V) turned by s·θ, and where the contour forms a cusp.
LOBEWRIGHT_VECTOR_CLONES
void flatContour(const Solution& solution, double radius, int s, Profile& profile) {
  const std::size_t count = solution.theta.size();
  profile.points.resize(count);
  FlaggedRuns cusps(solution.theta);
  for (std::size_t i = 0; i < count; i += simd::kLanes) {
    const simd::V4d distance = radius + simd::loadAt(solution.S.data(), i, count);
    const simd::V4d offset = s * simd::loadAt(solution.V.data(), i, count);
    const simd::SinCosLanes turn =
        simd::sinCosDegrees(simd::loadAt(solution.theta.data(), i, count));
    const simd::V4d sine = s * turn.sin;
    simd::storePairsAt(&profile.points.data()->x, distance * turn.cos - offset * sine,
                       distance * sine + offset * turn.cos, i, count);
    cusps.add(distance + simd::loadAt(solution.A.data(), i, count) < -kTolerance, i,
              std::min(simd::kLanes, count - i));
  }
  profile.undercuts = cusps.finish(count);
}

}  // namespace

Profile flatFollowerProfile(const Solution& solution, std::optional<double> baseRadius,
                            bool symmetric, RotationDirection direction, Language language) {
  Profile profile;
  // The contour's radius of curvature is base radius + S + A: the smallest base radius that keeps
  // it from falling below zero avoids sharp points and undercut.
  const double minimum = smallestFlatBaseRadius(solution);
  const double radius = given(baseRadius) ? *baseRadius : minimum;
  if (given(baseRadius) && *baseRadius < minimum - kTolerance) {
    profile.warnings.push_back(warning("baseRadiusWarning", minimum, language));
  }
  flatContour(solution, radius, directionSign(direction), profile);
  const FollowerLengths face = followerFaceLengths(solution.V, symmetric);
  const FollowerLengths oriented =
      orientFollowerLengths(face.positiveLength, face.negativeLength, direction);
  profile.baseRadius = radius;
  profile.minimumBaseRadius = minimum;
  profile.pressureAngles.assign(solution.theta.size(), 0.0);  // the face is square to its travel
  profile.followerLength = face.totalLength;
  profile.followerPositiveLength = oriented.positiveLength;
  profile.followerNegativeLength = oriented.negativeLength;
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
  const double largestAngle = pressureAnglesInDegrees(solution, y0, e, s, profile.pressureAngles);
  PitchCurvature pitchCurvatures = pitchCurvature(solution, y0, e, direction);
  double curvature = pitchCurvatures.minimumConvex;
  if (!std::isfinite(curvature)) {
    curvature = minimumPitchCurvatureRadius(solution, std::max(minimumPitch, pitch), e, direction);
  }
  const double roller = rollerRadiusFor(rollerRadius, curvature, language, profile.warnings);
  profile.pitchCurvatureRadii = std::move(pitchCurvatures.radii);
  rollerContour(solution, y0, e, roller, s, profile);

  profile.baseRadius = pitch - roller;
  profile.primitiveRadius = pitch;
  profile.rollerRadius = roller;
  profile.rollerEccentricity = e;
  profile.initialFollowerDistance = y0;
  profile.minimumBaseRadius = minimumPitch - roller;
  profile.minimumPrimitiveRadius = minimumPitch;
  profile.maximumPressureAngle = largestAngle;
  profile.minimumCurvatureRadius = curvature;
  warnUndercuts(profile.undercuts, true, language, profile.warnings);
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
