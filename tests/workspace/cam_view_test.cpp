/*
 * Checks the cam view's pure geometry: how far the drawing reaches, which axes frame it under
 * zoom, pan and aspect, how a wheel turn changes the zoom, how playback advances the angle, and
 * where cam and follower sit at a given angle. The scene tests load an example through
 * MainController, call camScene once for the loaded project, and then call camFrame on that scene
 * at chosen angles. A frame's contour, follower and stem paths are read by sample index, and those
 * indices line up with the solution's theta and the profile's points.
 */
#include "workspace/cam_view.h"

#include "project/examples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lobewright {
namespace {

// Loads one example and then changes only its rotation direction. The settings are edited as a
// local copy, so setSettings must be called for the direction to reach the controller.
MainController loaded(int example, RotationDirection direction = RotationDirection::clockwise) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(example));
  ProjectSettings settings = controller.settings();
  settings.rotationDirection = direction;
  controller.setSettings(settings);
  return controller;
}

// The extent is the farthest reach times a margin of 1.12. The contour point (30, 40) lies 50 from
// the origin. A second argument of -60 counts as 60, and the point (-70, 12) sets 70. With nothing
// to hold, the reach is 1.
TEST(CamView, ExtentHoldsTheWholeDrawingWithAMargin) {
  const std::vector<PlanePoint> contour = {{30, 40}, {-10, 0}, {0, -20}};
  EXPECT_DOUBLE_EQ(camViewExtent(contour, 40, {}), 50 * 1.12);
  EXPECT_DOUBLE_EQ(camViewExtent(contour, -60, {}), 60 * 1.12);
  EXPECT_DOUBLE_EQ(camViewExtent(contour, 40, {-70, 12}), 70 * 1.12);
  EXPECT_DOUBLE_EQ(camViewExtent({}, 0, {}), 1.12);
}

// An aspect below 1 doubles the y half-span (0.5 gives ±250) and an aspect above 1 doubles the x
// half-span. The tick step then coarsens until the count along that axis is small enough.
TEST(CamView, AxesAreWholeTickStepsAroundThePan) {
  CamViewState zoomed;
  zoomed.zoom = 8;
  zoomed.panX = 10;
  zoomed.panY = -5;
  CamViewState tall;
  tall.aspect = 0.5;
  CamViewState wide;
  wide.aspect = 2;
  // A copy of zoomed, so only the zoom differs and the pan stays at (10, -5). The matching
  // expected axes show that zoom 100 draws the same as zoom 8.
  CamViewState far = zoomed;
  far.zoom = 100;  // beyond the largest zoom
  CamViewState twice;
  twice.zoom = 2;
  const struct {
    double extent;
    CamViewState state;
    CamAxes axes;
  } cases[] = {
      // major step niceStep(22.4) = 25: half-span 125, tick niceStep(25) = 25
      {112, CamViewState(), {-125, 125, -125, 125, 25, 25}},
      {112, tall, {-125, 125, -250, 250, 25, 25}},
      {112, wide, {-250, 250, -125, 125, 50, 25}},  // 21 ticks would be too many along x
      // 125 / 2 = 62.5, tick niceStep(12.5) = 10, raised to 70; 15 ticks along x are too many
      {112, twice, {-70, 70, -70, 70, 20, 10}},
      // 125 / 8 = 15.625, tick niceStep(3.125) = 2.5, raised to 17.5, around the pan
      {112, zoomed, {-7.5, 27.5, -22.5, 12.5, 5, 2.5}},
      {112, far, {-7.5, 27.5, -22.5, 12.5, 5, 2.5}},
  };
  // Each bound and step is compared on its own, and the zoom and aspect name the failing case.
  for (const auto& c : cases) {
    const CamAxes axes = camAxes(c.extent, c.state);
    EXPECT_DOUBLE_EQ(axes.xLow, c.axes.xLow) << c.state.zoom << " " << c.state.aspect;
    EXPECT_DOUBLE_EQ(axes.xHigh, c.axes.xHigh) << c.state.zoom << " " << c.state.aspect;
    EXPECT_DOUBLE_EQ(axes.yLow, c.axes.yLow) << c.state.zoom << " " << c.state.aspect;
    EXPECT_DOUBLE_EQ(axes.yHigh, c.axes.yHigh) << c.state.zoom << " " << c.state.aspect;
    EXPECT_DOUBLE_EQ(axes.xTickStep, c.axes.xTickStep) << c.state.zoom << " " << c.state.aspect;
    EXPECT_DOUBLE_EQ(axes.yTickStep, c.axes.yTickStep) << c.state.zoom << " " << c.state.aspect;
  }
}

// At zoom 1 a wheel delta of 100 gives e^-0.165 and -100 gives e^0.165. At 0.2 turning further
// out, and at 8 turning further in, the result equals the zoom passed, so these are the ends of
// the range.
TEST(CamView, WheelZoomAndPlayback) {
  const struct {
    double zoom, delta, result;
  } zooms[] = {{1, 0, 1},
               {1, 100, std::exp(-0.165)},
               {1, 500, std::exp(-0.165)},  // one event counts at most 100
               {1, -100, std::exp(0.165)},
               {0.2, 100, 0.2},
               {8, -100, 8}};
  for (const auto& c : zooms) {
    EXPECT_DOUBLE_EQ(wheelZoomFactor(c.zoom, c.delta), c.result) << c.zoom << " " << c.delta;
  }

  // Playback advances 180° a second from the start angle and wraps past 360. From 90, 1.6 s gives
  // 90 + 288 = 378, shown as 18. After 2 s it is done and back at the start, shown as 360 when the
  // start is 0 or 360.
  const struct {
    double start, elapsed, angle;
    bool done;
  } turns[] = {{360, 0, 0, false},     {360, 1, 180, false}, {360, 1.999, 359.82, false},
               {360, 2, 360, true},    {0, 5, 360, true},    {90, 0.5, 180, false},
               {90, 1.5, 360, false},  {90, 1.6, 18, false}, {90, 2, 90, true},
               {137.5, 7, 137.5, true}};
  for (const auto& c : turns) {
    const auto [angle, done] = playbackAngle(startPlayback(c.start), c.elapsed);
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.start << " " << c.elapsed;
    EXPECT_EQ(done, c.done) << c.start << " " << c.elapsed;
  }
}

// The follower touches the cam at every angle, whichever way the cam turns: the contour point of
// the current angle, turned with the cam, lies on the flat face, and the pitch point under the
// roller's centre.
TEST(CamView, FollowerRidesOnTheTurnedCam) {
  for (const int example : {2, 3, 1}) {
    for (const RotationDirection direction :
         {RotationDirection::clockwise, RotationDirection::counterclockwise}) {
      const MainController controller = loaded(example, direction);
      const std::optional<CamScene> scene = camScene(controller);
      ASSERT_TRUE(scene) << example;
      const Profile& profile = *controller.camModel().profile();
      const std::vector<double>& theta = controller.displayedSolution()->theta;
      // Three samples per case: the first, one a third in and one three fifths in. Index i serves
      // theta, the contour and the pitch points alike.
      for (const std::size_t i : {std::size_t(0), theta.size() / 3, theta.size() * 3 / 5}) {
        const CamFrame frame = camFrame(*scene, theta[i]);
        if (scene->follower == FollowerType::flat) {
          // For a flat face, the turned contour point of the current angle lies on the face's x.
          EXPECT_NEAR(frame.contour.xs[i], frame.follower.xs[0], 1e-6) << example << " " << i;
        } else {
          // The pitch point is turned by -sign·θ in radians, so a clockwise cam (sign 1) turns by
          // a negative angle.
          const double a = -scene->sign * theta[i] * std::numbers::pi / 180;
          const PlanePoint p = (*profile.pitchPoints)[i];
          // Follower points 0 and 36 are taken as opposite ends of the roller's outline, so their
          // midpoint is its centre's x.
          const double cx = (frame.follower.xs[0] + frame.follower.xs[36]) / 2;
          EXPECT_NEAR(std::cos(a) * p.x - std::sin(a) * p.y, cx, 1e-6) << example << " " << i;
          EXPECT_NEAR(std::sin(a) * p.x + std::cos(a) * p.y, scene->followerY, 1e-6);
        }
        // The stem starts one roller radius inside the follower's first point for a roller, and
        // exactly at that point for a flat face.
        EXPECT_DOUBLE_EQ(frame.stem.xs[0],
                         frame.follower.xs[0] -
                             (scene->follower == FollowerType::roller ? scene->rollerRadius : 0));
      }
    }
  }
}

// A bare scene with one contour point at (10, 0) and no lift. The default sign turns it to y = -10
// at 90°, and sign -1 turns it to +10.
TEST(CamView, CounterclockwiseTurnsTheOtherWay) {
  CamScene scene;
  scene.contour = {{10}, {0}};
  scene.theta = {0, 360};
  scene.S = {0, 0};
  const CamFrame clockwise = camFrame(scene, 90);
  scene.sign = -1;
  const CamFrame counter = camFrame(scene, 90);
  EXPECT_NEAR(clockwise.contour.ys[0], -10, 1e-12);
  EXPECT_NEAR(counter.contour.ys[0], 10, 1e-12);
}

// Each segment boundary after the first gets one ray, and the first ray's far end has both the
// angle and the distance of the contour's first point.
TEST(CamView, BoundaryRaysMeetTheContourWhereTheSegmentsMeet) {
  // Example 1's roller is eccentric, so the first ray takes the contour's phase; example 3's is
  // not, so its rays point at their angles.
  for (const int example : {1, 3}) {
    for (const RotationDirection direction :
         {RotationDirection::clockwise, RotationDirection::counterclockwise}) {
      const MainController controller = loaded(example, direction);
      const std::optional<CamScene> scene = camScene(controller);
      ASSERT_TRUE(scene);
      const Project project = exampleProject(example);
      EXPECT_EQ(scene->rays.size(), project.points.size() - 1);  // 360 is 0 again
      const PlanePoint first = controller.camModel().profile()->points.front();
      const CamPath& ray = scene->rays.front();
      EXPECT_NEAR(std::atan2(ray.ys[1], ray.xs[1]), std::atan2(first.y, first.x), 1e-9) << example;
      EXPECT_NEAR(std::hypot(ray.xs[1], ray.ys[1]), std::hypot(first.x, first.y), 1e-6);
      if (example == 3) {
        const double b = project.points[1].x * std::numbers::pi / 180;
        // In example 3, the second ray points along the second boundary's angle, mirrored by the
        // scene's sign.
        EXPECT_NEAR(std::atan2(scene->rays[1].ys[1], scene->rays[1].xs[1]), scene->sign * b, 1e-9);
      }
    }
  }
  // A controller with no project loaded yields no scene at all.
  EXPECT_FALSE(camScene(MainController(Language::en)));
}

}  // namespace
}  // namespace lobewright
