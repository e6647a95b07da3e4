#include "geometry/profile.h"

#include "base/angles.h"
#include "base/decimal.h"
#include "base/simd.h"
#include "base/trig.h"
#include "base/trig_lanes.h"
#include "engine/errors.h"
#include "geometry/analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace lobewright {

namespace {

// Radii within this of their recommended bound are accepted without a warning (mm).
constexpr double kTolerance = 1e-6;

// A warning whose {value} is a length in mm with exactly 3 decimals.
Message warning(std::string_view key, double value) {
  return Message{std::string(key), {{"valueNumber", fixedDecimalText(value, 3, 3, '.')}}};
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

// One bit per sample, set where a pass found what it looks for: a stretch without any is skipped
// a word at a time.
class SampleFlags {
 public:
  explicit SampleFlags(std::size_t count) : count_(count), words_((count + 63) / 64) {}

  // The flags of the samples from i on (i a multiple of the lane count), as the low bits of
  // `bits`. No vector argument: this is not built for each processor.
  void set(std::size_t i, std::uint64_t bits) { words_[i / 64] |= bits << (i % 64); }

  // The runs of consecutive flagged samples, with their cam angles.
  std::vector<ContourRange> runs(const std::vector<double>& theta) const {
    std::vector<ContourRange> ranges;
    bool inRun = false;
    std::size_t first = 0;
    for (std::size_t w = 0; w < words_.size(); ++w) {
      // Each step finds the next sample where the flag changes.
      for (std::size_t bit = 0; bit < 64;) {
        const std::uint64_t ahead = (inRun ? ~words_[w] : words_[w]) >> bit;
        if (ahead == 0) break;
        bit += static_cast<std::size_t>(std::countr_zero(ahead));
        if (inRun)
          ranges.push_back({first, 64 * w + bit - 1, theta[first], theta[64 * w + bit - 1]});
        first = 64 * w + bit;
        inRun = !inRun;
      }
    }
    if (inRun) ranges.push_back({first, count_ - 1, theta[first], theta[count_ - 1]});
    return ranges;
  }

 private:
  std::size_t count_;
  std::vector<std::uint64_t> words_;
};

// What the roller contour's pass finds besides the points.
struct RollerFindings {
  double largestAngle = 0;  // the largest magnitude of the pressure angles (degrees)
  // Where the roller undercuts: a convex stretch of the pitch curve tighter than the roller, where
  // the surface radius crosses zero and the roller cannot follow it.
  SampleFlags undercuts;
};

// The roller centres (the pitch curve) and the contour the roller touches, roller mm from each
// centre towards the cam, with the surface's radii of curvature and the pressure angles
// s·atan2(V − s·e, y0 + S) in degrees.
template <class Lanes>
[[gnu::always_inline]] inline RollerFindings rollerContourLanes(const Solution& solution, double y0,
                                                                double e, double roller, int s,
                                                                Profile& profile) {
  const std::size_t count = solution.S.size();
  profile.pressureAngles.resize(count);
  double* angles = profile.pressureAngles.data();
  profile.points.resize(count);
  profile.pitchPoints->resize(count);
  profile.surfaceCurvatureRadii->resize(count);
  const double* radii = profile.pitchCurvatureRadii->data();
  double* surface = profile.surfaceCurvatureRadii->data();
  double* points = &profile.points.data()->x;
  double* pitchPoints = &profile.pitchPoints->data()->x;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double se = s * e;
  // Where the surface radius lies in [+0, roller − tolerance): none when that is empty.
  const Lanes undercutBound = Lanes{} + std::max(roller - kTolerance, 0.0);
  const double *S = solution.S.data(), *V = solution.V.data(), *theta = solution.theta.data();
  return simd::withLaneTrig<Lanes>([&](auto& trig) LOBEWRIGHT_LANES_BODY {
    RollerFindings found{0, SampleFlags(count)};
    Lanes largestAngle{};
    simd::forEachLanes<simd::laneCount<Lanes>>(
        count, [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
          const Lanes u = simd::loadAt<Lanes>(V + i, lanes) - se;
          const Lanes r = y0 + simd::loadAt<Lanes>(S + i, lanes);
          const Lanes angle = (s * trig.atan2Fast(u, r)) * kDegreesPerRadian;
          simd::storeAt(angles + i, angle, lanes);
          largestAngle = simd::max(largestAngle, simd::abs(angle));
          // The roller centre is (r, e) turned by a = s·θ. The contact lies R_r from it along the
          // common normal, towards the cam: the normal is (r, −s·u)/|(r, u)| turned by a, that is
          // the direction s·θ minus the signed pressure angle.
          const simd::SinCosLanes<Lanes> turn =
              trig.sinCosDegrees(simd::loadAt<Lanes>(theta + i, lanes));
          const Lanes sine = s * turn.sin;
          const Lanes centreX = r * turn.cos - e * sine, centreY = r * sine + e * turn.cos;
          simd::storePairsAt(pitchPoints + 2 * i, centreX, centreY, lanes);
          const Lanes squared = r * r + u * u;
          // With the roller centre on the cam centre and no effective velocity the normal is the
          // follower's axis (the pressure angle is atan2(0, 0) = 0).
          const simd::MaskOf<Lanes> away = simd::less(0.0, squared);
          const Lanes scale = simd::select(away, 1 / simd::sqrt(squared), Lanes{});
          const Lanes nx = simd::select(away, r * scale, Lanes{} + 1), ny = -s * u * scale;
          const Lanes normalX = nx * turn.cos - ny * sine, normalY = nx * sine + ny * turn.cos;
          simd::storePairsAt(points + 2 * i, centreX - roller * normalX, centreY - roller * normalY,
                             lanes);
          const Lanes radius = simd::loadAt<Lanes>(radii + i, lanes);
          const simd::MaskOf<Lanes> finite = simd::less(simd::abs(radius), kInfinity);
          simd::storeAt(surface + i, simd::select(finite, radius - roller, radius), lanes);
          const simd::MaskOf<Lanes> undercut = simd::nonNegativeBelow(radius, undercutBound);
          if (roller > 0 && simd::any(undercut))
            found.undercuts.set(i, simd::laneBits(undercut, lanes));
        });
    found.largestAngle = simd::largest(largestAngle);
    return found;
  });
}
LOBEWRIGHT_PASS_PER_PROCESSOR(RollerFindings, rollerContour,
                              (const Solution& solution, double y0, double e, double roller, int s,
                               Profile& profile),
                              (solution, y0, e, roller, s, profile), rollerContourLanes)

// The given roller radius, with a warning when it does not fit inside the smallest convex
// radius of curvature of the pitch curve (or nothing is convex); else half of that radius.
double rollerRadiusFor(std::optional<double> rollerRadius, double curvature,
                       std::vector<Message>& warnings) {
  if (!given(rollerRadius)) return std::isfinite(curvature) ? curvature / 2 : 0;
  const double roller = *rollerRadius;
  if (!std::isfinite(curvature)) {
    warnings.push_back(Message{"rollerLimitWarning", {}});
  } else if (roller <= 0 || roller >= curvature) {
    warnings.push_back(warning("rollerRadiusWarning", curvature));
  }
  return roller;
}

void warnUndercuts(const std::vector<ContourRange>& ranges, bool roller,
                   std::vector<Message>& warnings) {
  if (!ranges.empty()) warnings.push_back(undercutWarning(ranges, roller));
}

}  // namespace

Message undercutWarning(const std::vector<ContourRange>& ranges, bool roller) {
  std::string list;
  for (const ContourRange& range : ranges) {
    if (!list.empty()) list += "; ";
    list += fixedDecimalText(range.from, 1, 1, '.') + "°–" + fixedDecimalText(range.to, 1, 1, '.') +
            "°";
  }
  return Message{roller ? "rollerUndercutWarning" : "flatUndercutWarning",
                 {{"rangesNumbers", list}}};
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

FollowerLengths orientFollowerLengths(double positive, double negative,
                                      RotationDirection direction) {
  if (direction != RotationDirection::clockwise) std::swap(positive, negative);
  return {positive, negative, positive + negative};
}

namespace {

// The smallest base radius that keeps the flat follower's contour radius, base radius + S + A,
// from falling below zero.
template <class Lanes>
[[gnu::always_inline]] inline double smallestFlatBaseRadiusLanes(const Solution& solution) {
  Lanes largest{};
  simd::forEachLanes<simd::laneCount<Lanes>>(
      solution.S.size(), [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
        largest = simd::max(largest, -simd::loadAt<Lanes>(&solution.S[i], lanes) -
                                         simd::loadAt<Lanes>(&solution.A[i], lanes));
      });
  return simd::largest(largest);
}
LOBEWRIGHT_PASS_PER_PROCESSOR(double, smallestFlatBaseRadius, (const Solution& solution),
                              (solution), smallestFlatBaseRadiusLanes)

// What the flat contour's pass finds besides the points.
struct FlatFindings {
  double minimumRadius = 0;          // as smallestFlatBaseRadius
  double forward = 0, backward = 0;  // the largest V and −V, 0 at least
  SampleFlags cusps;                 // where base radius + S + A < −tolerance
};

// The contact points (radius + S, s·V) turned by s·θ.
template <class Lanes>
[[gnu::always_inline]] inline FlatFindings flatContourLanes(const Solution& solution, double radius,
                                                            int s, Profile& profile) {
  const std::size_t count = solution.theta.size();
  profile.points.resize(count);
  double* points = &profile.points.data()->x;
  const double *columnS = solution.S.data(), *columnV = solution.V.data(),
               *columnA = solution.A.data(), *theta = solution.theta.data();
  return simd::withLaneTrig<Lanes>([&](auto& trig) LOBEWRIGHT_LANES_BODY {
    FlatFindings found{0, 0, 0, SampleFlags(count)};
    Lanes lowest{}, forward{}, backward{};
    simd::forEachLanes<simd::laneCount<Lanes>>(
        count, [&](std::size_t i, std::size_t lanes) LOBEWRIGHT_LANES_BODY {
          const Lanes S = simd::loadAt<Lanes>(columnS + i, lanes);
          const Lanes V = simd::loadAt<Lanes>(columnV + i, lanes);
          const Lanes A = simd::loadAt<Lanes>(columnA + i, lanes);
          const Lanes distance = radius + S;
          const Lanes offset = s * V;
          const simd::SinCosLanes<Lanes> turn =
              trig.sinCosDegrees(simd::loadAt<Lanes>(theta + i, lanes));
          const Lanes sine = s * turn.sin;
          simd::storePairsAt(points + 2 * i, distance * turn.cos - offset * sine,
                             distance * sine + offset * turn.cos, lanes);
          lowest = simd::max(lowest, -S - A);
          forward = simd::max(forward, V);
          backward = simd::max(backward, -V);
          const simd::MaskOf<Lanes> cusp = simd::less(distance + A, -kTolerance);
          if (simd::any(cusp)) found.cusps.set(i, simd::laneBits(cusp, lanes));
        });
    found.minimumRadius = simd::largest(lowest);
    found.forward = simd::largest(forward);
    found.backward = simd::largest(backward);
    return found;
  });
}
LOBEWRIGHT_PASS_PER_PROCESSOR(FlatFindings, flatContour,
                              (const Solution& solution, double radius, int s, Profile& profile),
                              (solution, radius, s, profile), flatContourLanes)

}  // namespace

Profile flatFollowerProfile(const Solution& solution, std::optional<double> baseRadius,
                            bool symmetric, RotationDirection direction, Profile recycled) {
  Profile profile;
  profile.points = std::move(recycled.points);
  profile.pressureAngles = std::move(recycled.pressureAngles);
  // The contour's radius of curvature is base radius + S + A: the smallest base radius that keeps
  // it from falling below zero avoids sharp points and undercut.
  const double radius = given(baseRadius) ? *baseRadius : smallestFlatBaseRadius(solution);
  const FlatFindings found = flatContour(solution, radius, directionSign(direction), profile);
  const double minimum = found.minimumRadius;
  if (given(baseRadius) && *baseRadius < minimum - kTolerance) {
    profile.warnings.push_back(warning("baseRadiusWarning", minimum));
  }
  profile.undercuts = found.cusps.runs(solution.theta);
  // Face lengths that keep the contact on the face: the largest V on one side, the largest −V on
  // the other, or the larger of both on each side when symmetric.
  double positive = found.forward, negative = found.backward;
  if (symmetric) positive = negative = std::max(positive, negative);
  const FollowerLengths oriented = orientFollowerLengths(positive, negative, direction);
  profile.baseRadius = radius;
  profile.minimumBaseRadius = minimum;
  profile.pressureAngles.assign(solution.theta.size(), 0.0);  // the face is square to its travel
  profile.followerLength = oriented.totalLength;
  profile.followerPositiveLength = oriented.positiveLength;
  profile.followerNegativeLength = oriented.negativeLength;
  warnUndercuts(profile.undercuts, false, profile.warnings);
  return profile;
}

Profile rollerFollowerProfile(const Solution& solution, std::optional<double> pitchRadius,
                              std::optional<double> rollerRadius,
                              std::optional<double> eccentricity, RotationDirection direction,
                              Profile recycled) {
  const int s = directionSign(direction);
  const double e = given(eccentricity) ? *eccentricity : 0;
  const double minimumPitch = minimumPitchRadius(solution, e, direction);
  const double pitch = given(pitchRadius) ? *pitchRadius : minimumPitch;
  if (pitch < std::fabs(e) - kTolerance) throw EngineError("eccentricityPrimitiveRadiusError");
  const double y0 = std::sqrt(std::max(0.0, pitch * pitch - e * e));

  Profile profile;
  profile.points = std::move(recycled.points);
  profile.pressureAngles = std::move(recycled.pressureAngles);
  profile.pitchPoints = std::move(recycled.pitchPoints).value_or(std::vector<PlanePoint>{});
  profile.surfaceCurvatureRadii =
      std::move(recycled.surfaceCurvatureRadii).value_or(std::vector<double>{});
  if (given(pitchRadius) && pitch < minimumPitch - kTolerance) {
    profile.warnings.push_back(warning("primitiveRadiusWarning", minimumPitch));
  }
  PitchCurvature pitchCurvatures =
      pitchCurvature(solution, y0, e, direction,
                     std::move(recycled.pitchCurvatureRadii).value_or(std::vector<double>{}));
  double curvature = pitchCurvatures.minimumConvex;
  if (!std::isfinite(curvature)) {
    curvature = minimumPitchCurvatureRadius(solution, std::max(minimumPitch, pitch), e, direction);
  }
  const double roller = rollerRadiusFor(rollerRadius, curvature, profile.warnings);
  profile.pitchCurvatureRadii = std::move(pitchCurvatures.radii);
  const RollerFindings found = rollerContour(solution, y0, e, roller, s, profile);
  profile.undercuts = found.undercuts.runs(solution.theta);

  profile.baseRadius = pitch - roller;
  profile.primitiveRadius = pitch;
  profile.rollerRadius = roller;
  profile.rollerEccentricity = e;
  profile.initialFollowerDistance = y0;
  profile.minimumBaseRadius = minimumPitch - roller;
  profile.minimumPrimitiveRadius = minimumPitch;
  profile.maximumPressureAngle = found.largestAngle;
  profile.minimumCurvatureRadius = curvature;
  warnUndercuts(profile.undercuts, true, profile.warnings);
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
