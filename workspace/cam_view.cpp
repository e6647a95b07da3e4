/*
 * Builds a CamScene once per Solution and Profile (contour, undercut stretches, base circle,
 * boundary rays, the follower's rest geometry and the view extent) and turns it into a frame for
 * any angle by rotating the fixed paths and lifting the follower by the interpolated S. camAxes
 * turns an extent plus the user's zoom, pan and aspect into axis limits and tick steps.
 * wheelZoomFactor and the playback functions compute the next view state between frames. The
 * MainController overload of camScene only gathers the inputs of the other one.
 */
#include "workspace/cam_view.h"

#include "base/angles.h"
#include "workspace/displacement_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lobewright {

namespace {

// The circle's last point repeats its first, so 181 points are 2° apart and 73 points 5° apart.
constexpr int kBaseCirclePoints = 181;
constexpr int kRollerPoints = 73;
// An eccentric roller meets the cam off the travel axis, so the rays take the contour's phase.
constexpr double kEccentricityTolerance = 1e-9;

CamPath circle(double cx, double cy, double radius, int points) {
  CamPath path;
  path.xs.resize(static_cast<std::size_t>(points));
  path.ys.resize(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    // t runs from 0 to 2π inclusive, which closes the path.
    const double t = 2 * std::numbers::pi * i / (points - 1);
    path.xs[static_cast<std::size_t>(i)] = cx + radius * std::cos(t);
    path.ys[static_cast<std::size_t>(i)] = cy + radius * std::sin(t);
  }
  return path;
}

// Wrapped to (-π, π].
double wrapAngle(double radians) {
  // std::remainder gives a value in [−π, π]; −π is then moved to π, e.g. 3π becomes π.
  double wrapped = std::remainder(radians, 2 * std::numbers::pi);
  if (wrapped <= -std::numbers::pi) wrapped += 2 * std::numbers::pi;
  return wrapped;
}

// Rotates about the origin by the angle whose cosine and sine are c and s, resizing `to` so that
// its storage is reused across frames.
void turn(const CamPath& from, double c, double s, CamPath& to) {
  const std::size_t n = from.xs.size();
  to.xs.resize(n);
  to.ys.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    to.xs[i] = c * from.xs[i] - s * from.ys[i];
    to.ys[i] = s * from.xs[i] + c * from.ys[i];
  }
}

}  // namespace

double camViewExtent(const std::vector<PlanePoint>& contour, double baseRadius,
                     const std::vector<double>& followerReaches) {
  // At least 1, so an empty or degenerate drawing still has a positive extent.
  double extent = std::max(1.0, std::fabs(baseRadius));
  for (const PlanePoint& p : contour) {
    const double distance = std::hypot(p.x, p.y);
    // Non-finite distances, such as NaN points, are skipped.
    if (std::isfinite(distance)) extent = std::max(extent, distance);
  }
  for (const double reach : followerReaches) {
    if (std::isfinite(reach)) extent = std::max(extent, std::fabs(reach));
  }
  // A 12% margin: a farthest reach of 50 gives an extent of 56.
  return extent * 1.12;
}

std::optional<CamScene> camScene(const Solution& solution, const Profile& profile,
                                 FollowerType follower, RotationDirection direction,
                                 const std::vector<double>& boundaries) {
  if (solution.theta.empty() || profile.points.empty()) return std::nullopt;
  CamScene scene;
  scene.follower = follower;
  scene.sign = directionSign(direction);
  // The displacement samples are copied so that frames can interpolate the lift without the
  // Solution.
  scene.theta = solution.theta;
  scene.S = solution.S;
  for (const PlanePoint& p : profile.points) {
    scene.contour.xs.push_back(p.x);
    scene.contour.ys.push_back(p.y);
  }
  for (const ContourRange& range : profile.undercuts) {
    // Consecutive undercut stretches are split by a NaN point so a plotted line breaks between
    // them.
    if (!scene.undercut.xs.empty()) {
      scene.undercut.xs.push_back(std::nan(""));
      scene.undercut.ys.push_back(std::nan(""));
    }
    // Ranges are inclusive of both ends and clipped to the contour's length.
    for (std::size_t i = range.first; i <= range.last && i < profile.points.size(); ++i) {
      scene.undercut.xs.push_back(profile.points[i].x);
      scene.undercut.ys.push_back(profile.points[i].y);
    }
  }
  scene.baseRadius = std::fabs(profile.baseRadius);
  scene.baseCircle = circle(0, 0, scene.baseRadius, kBaseCirclePoints);

  // Each distinct boundary once, 360 being 0 again.
  std::vector<double> angles;
  for (const double b : boundaries) {
    // Boundaries are brought into [0, 360): −30 becomes 330, 720 becomes 0, and 360 becomes 0;
    // values within 1e-9 of one already kept are dropped.
    double wrapped = std::fmod(b, 360.0);
    if (wrapped < 0) wrapped += 360;
    if (std::fabs(wrapped - 360) < 1e-9) wrapped = 0;
    const bool seen = std::any_of(angles.begin(), angles.end(),
                                  [&](double a) { return std::fabs(a - wrapped) < 1e-9; });
    if (!seen) angles.push_back(wrapped);
  }
  double phase = 0;
  const double eccentricity = profile.rollerEccentricity.value_or(0);
  if (follower == FollowerType::roller && std::fabs(eccentricity) > kEccentricityTolerance &&
      !angles.empty()) {
    // The contour's polar angle at the first boundary minus that boundary's heading gives the
    // offset applied to every ray.
    const PlanePoint first = interpolatePoint(solution.theta, profile.points, angles.front());
    phase =
        wrapAngle(std::atan2(first.y, first.x) - scene.sign * angles.front() * kRadiansPerDegree);
  }
  for (const double b : angles) {
    const double heading = scene.sign * b * kRadiansPerDegree + phase;
    // Each ray runs from the origin to where the contour lies along its heading.
    const double length = radiusAlongDirection(profile.points, heading);
    scene.rays.push_back({{0, length * std::cos(heading)}, {0, length * std::sin(heading)}});
  }

  std::vector<double> reaches;
  double restDistance = 0;
  if (follower == FollowerType::flat) {
    scene.restX = profile.baseRadius;
    const double total = profile.followerLength.value_or(0);
    // When only the total length is known, each side gets half; a total of 40 gives 20 and 20.
    scene.positiveLength = profile.followerPositiveLength.value_or(total / 2);
    scene.negativeLength = profile.followerNegativeLength.value_or(total / 2);
    for (const double s : solution.S) reaches.push_back(profile.baseRadius + s);
    reaches.push_back(scene.positiveLength);
    reaches.push_back(scene.negativeLength);
    restDistance = profile.baseRadius;
  } else {
    // The roller centre rests at the initial follower distance, else at the pitch radius, else at
    // 0.
    scene.restX = profile.initialFollowerDistance.value_or(profile.primitiveRadius.value_or(0));
    scene.followerY = eccentricity;
    scene.rollerRadius = profile.rollerRadius.value_or(0);
    restDistance = scene.restX;
    // The roller rides outside the contour: at full lift it must stay in view too.
    for (const double s : solution.S) {
      // The roller's outer edge: restX 40, lift 10 and eccentricity 5 put the centre about 50.25
      // from the origin, plus the roller radius.
      reaches.push_back(std::hypot(scene.restX + s, eccentricity) + scene.rollerRadius);
    }
  }
  scene.extent = camViewExtent(profile.points, profile.baseRadius, reaches);
  scene.majorStep = niceStep(scene.extent / 5);
  const double rounded = std::ceil(scene.extent / scene.majorStep) * scene.majorStep;
  const double firstS = solution.S.empty() ? 0 : solution.S.front();
  // The stem reaches about 92% of the extent rounded up to whole major steps, measured from the
  // follower at the first sample, and is never shorter than one major step.
  scene.stemLength = std::max(scene.majorStep, 0.92 * rounded - (restDistance + firstS));
  return scene;
}

std::optional<CamScene> camScene(const MainController& controller) {
  const std::optional<Solution>& solution = controller.displayedSolution();
  const std::optional<Profile>& profile = controller.camModel().profile();
  // No scene when the shown solution or the profile is absent.
  if (!solution || !profile) return std::nullopt;
  return camScene(*solution, *profile, controller.camModel().follower(),
                  controller.camModel().rotationDirection(), boundaryAngles(controller));
}

CamAxes camAxes(double extent, const CamViewState& state) {
  // A non-positive, NaN or infinite extent is replaced by 1.
  if (!(extent > 0) || !std::isfinite(extent)) extent = 1;
  const double zoom = std::clamp(state.zoom, kCamZoomMinimum, kCamZoomMaximum);
  const double major = niceStep(extent / 5);
  // The extent rounded up to whole major steps, divided by the zoom: zooming in shrinks the
  // half-range.
  double half = std::ceil(extent / major) * major / zoom;
  const double tick = niceStep(half / 5);
  // Rounded up to whole ticks, at least one tick wide.
  half = std::max(1.0, std::ceil(half / tick)) * tick;
  const double aspect = state.aspect > 0 && std::isfinite(state.aspect) ? state.aspect : 1;
  // Aspect 2 with a half-range of 60 gives x ±120 and y ±60, keeping a millimetre equally long on
  // both axes.
  const double xHalf = half * std::max(1.0, aspect);
  const double yHalf = half / std::min(1.0, aspect);
  CamAxes axes;
  axes.xLow = state.panX - xHalf;
  axes.xHigh = state.panX + xHalf;
  axes.yLow = state.panY - yHalf;
  axes.yHigh = state.panY + yHalf;
  axes.yTickStep = tick;
  // A wide plot area would crowd the x labels: take whole multiples of the step.
  axes.xTickStep = tick;
  for (const double factor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
    axes.xTickStep = tick * factor;
    // e.g. x ±120 with tick 10 has 25 ticks; factor 2 gives 13 and stops. If no factor fits, the
    // step stays at 100 times the tick.
    if (2 * xHalf / axes.xTickStep + 1 <= 13 + 1e-9) break;
  }
  return axes;
}

void updateCamFrame(const CamScene& scene, double angle, CamFrame& frame) {
  // The paths turn by −sign × angle, against the sense sign encodes.
  const double turnAngle = -scene.sign * angle * kRadiansPerDegree;
  const double c = std::cos(turnAngle), s = std::sin(turnAngle);
  turn(scene.contour, c, s, frame.contour);
  turn(scene.undercut, c, s, frame.undercut);
  frame.rays.resize(scene.rays.size());
  for (std::size_t i = 0; i < scene.rays.size(); ++i) turn(scene.rays[i], c, s, frame.rays[i]);

  // The follower rides at S interpolated at this angle from the scene's samples.
  const double lift = interpolateSample(scene.theta, scene.S, angle);
  const double x = scene.restX + lift;
  double y = scene.followerY;
  if (scene.follower == FollowerType::flat) {
    frame.follower.xs = {x, x};
    frame.follower.ys = {-scene.negativeLength, scene.positiveLength};
    // The stem meets the middle of the face's span: sides 30 and 10 give a face from −10 to 30 and
    // the stem at 10.
    y = (scene.positiveLength - scene.negativeLength) / 2;
  } else {
    // The roller's circle is centred at the lifted x and the eccentricity.
    frame.follower = circle(x, y, scene.rollerRadius, kRollerPoints);
  }
  frame.stem.xs = {x, x + scene.stemLength};
  frame.stem.ys = {y, y};
}

CamFrame camFrame(const CamScene& scene, double angle) {
  CamFrame frame;
  updateCamFrame(scene, angle, frame);
  return frame;
}

double wheelZoomFactor(double zoom, double delta) {
  // Non-finite deltas count as 0. A delta of 100 multiplies the zoom by about 0.848 and −100 by
  // about 1.179, within the zoom limits.
  const double d = std::clamp(std::isfinite(delta) ? delta : 0, -100.0, 100.0);
  return std::clamp(zoom * std::exp(-0.00165 * d), kCamZoomMinimum, kCamZoomMaximum);
}

CamPlayback startPlayback(double angle) {
  // A start of 360 restarts at 0; a negative start is raised to 0.
  return {angle >= 360 ? 0 : std::max(0.0, angle)};
}

std::pair<double, bool> playbackAngle(const CamPlayback& playback, double elapsed) {
  // At 180°/s a whole turn takes 2 s.
  const double travelled = std::max(0.0, elapsed) * kPlayDegreesPerSecond;
  if (travelled >= 360) return {playback.start == 0 ? 360 : playback.start, true};
  double angle = playback.start + travelled;
  // Past 360 the angle wraps: start 300 after 1 s gives 120.
  if (angle > 360) angle -= 360;
  return {angle, false};
}

}  // namespace lobewright
