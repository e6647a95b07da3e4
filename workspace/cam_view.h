// What the cam view draws without drawing it: the cam at an angle of its revolution with the
// follower on it, the axes around it as the user zooms and pans, and the one-turn animation.
// The parts that do not move (contour, base circle, boundary rays) are built once per profile;
// a frame only turns them.
#pragma once

#include "geometry/profile.h"
#include "workspace/main_controller.h"

#include <optional>
#include <string>
#include <vector>

namespace lobewright {

inline constexpr double kCamZoomMinimum = 0.2;
inline constexpr double kCamZoomMaximum = 8;
inline constexpr double kPlayDegreesPerSecond = 180;

struct CamViewState {
  double angle = 0;  // degrees, 0 to 360
  bool playing = false;
  double zoom = 1;
  double panX = 0, panY = 0;  // mm
  bool panning = false;
  double aspect = 1;  // plot area width / height
};

// A polyline in mm.
struct CamPath {
  std::vector<double> xs, ys;
  friend bool operator==(const CamPath&, const CamPath&) = default;
};

// The drawing at angle 0, built once per solution and profile.
struct CamScene {
  CamPath contour;
  // The contour where it undercuts or forms a cusp, its stretches apart by NaN points.
  CamPath undercut;
  CamPath baseCircle;
  double baseRadius = 0;      // |base radius|, mm
  std::vector<CamPath> rays;  // one per distinct boundary, from the origin
  FollowerType follower = FollowerType::flat;
  int sign = 1;  // +1 clockwise, -1 counterclockwise
  // The follower's rest position and shape: flat, the face's x at S = 0 and its two sides;
  // roller, the centre's x at S = 0, its y and the roller radius.
  double restX = 0, followerY = 0, rollerRadius = 0;
  double positiveLength = 0, negativeLength = 0;
  double extent = 1;     // mm, the largest distance the drawing reaches (with margin)
  double majorStep = 1;  // niceStep of extent / 5
  double stemLength = 1;
  std::vector<double> theta, S;  // the displacement the follower rides on
  friend bool operator==(const CamScene&, const CamScene&) = default;
};

std::optional<CamScene> camScene(const Solution& solution, const Profile& profile,
                                 FollowerType follower, RotationDirection direction,
                                 const std::vector<double>& boundaries);
// The scene of the controller's shown solution and profile, or none.
std::optional<CamScene> camScene(const MainController& controller);

// The extent of a drawing: the largest of 1, |base radius|, every contour point's distance and
// the given follower reaches (the flat face's distances and lengths, the roller's outer edge),
// times 1.12.
double camViewExtent(const std::vector<PlanePoint>& contour, double baseRadius,
                     const std::vector<double>& followerReaches);

struct CamAxes {
  double xLow = -1, xHigh = 1, yLow = -1, yHigh = 1;
  double xTickStep = 1, yTickStep = 1;
};

// The axes for an extent: whole tick steps around the pan offset, zoomed, and stretched along
// the longer side of the plot area so that a millimetre is as long across as up; at most 13
// ticks along x.
CamAxes camAxes(double extent, const CamViewState& state);

// A frame of the drawing: everything turned to the angle, the follower lifted to S there.
struct CamFrame {
  CamPath contour;
  CamPath undercut;
  std::vector<CamPath> rays;
  CamPath follower;  // the flat face, or the roller's circle
  CamPath stem;
};

CamFrame camFrame(const CamScene& scene, double angle);
// The same, reusing `frame`'s storage: what an animation frame does.
void updateCamFrame(const CamScene& scene, double angle, CamFrame& frame);

// The zoom after one wheel event of `delta` (a browser-like delta: positive towards the user,
// about 100 a notch, clamped to ±100).
double wheelZoomFactor(double zoom, double delta);

// One-turn playback: it starts at the current angle (at 0 when that is 360) and turns at
// 180°/s; once a whole turn has passed it rests on its start (360 when the start was 0).
struct CamPlayback {
  double start = 0;
};
CamPlayback startPlayback(double angle);
// The angle after `elapsed` seconds, and whether the turn is over.
std::pair<double, bool> playbackAngle(const CamPlayback& playback, double elapsed);

}  // namespace lobewright
