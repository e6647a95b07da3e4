#include "geometry/profile.h"
#include "geometry/analysis.h"

#include "base/decimal.h"
#include "base/trig.h"
#include "engine/errors.h"
#include "project/examples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace lobewright {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr auto kCw = RotationDirection::clockwise;
constexpr auto kCcw = RotationDirection::counterclockwise;

Solution solve(const std::vector<std::pair<double, double>>& xy, std::vector<std::string> curves,
               double resolution) {
  std::vector<Point> points;
  for (const auto& [x, y] : xy) points.push_back(Point{x, y, {}, {}, {}});
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& c : curves) candidates.push_back({c});
  return solveCycle(points, candidates, resolution, false).front().plot;
}

Solution example3(double resolution) {
  const Project p = exampleProject(3);
  std::vector<std::pair<double, double>> xy;
  for (const Point& point : p.points) xy.emplace_back(point.x, point.y);
  return solve(xy, p.selectedCurves, resolution);
}

// A Solution that dwells at S = 0 over the whole turn.
Solution dwell() {
  return solve({{0, 0}, {360, 0}}, {"W"}, 1);
}

TEST(Geometry, DirectionsAndPointPlacement) {
  EXPECT_EQ(directionSign(kCw), 1);
  EXPECT_EQ(directionSign(kCcw), -1);
  const PlanePoint flat = flatContactPoint(kPi / 2, 50, 3, kCw);  // (50, 3) turned by 90°
  EXPECT_NEAR(flat.x, -3, 1e-12);
  EXPECT_NEAR(flat.y, 50, 1e-12);
  const PlanePoint flatCcw = flatContactPoint(kPi / 2, 50, 3, kCcw);  // (50, −3) turned by −90°
  EXPECT_NEAR(flatCcw.x, -3, 1e-12);
  EXPECT_NEAR(flatCcw.y, -50, 1e-12);
  const PlanePoint roller = rollerCenterPoint(kPi / 2, 50, 10, kCcw);  // (50, 10) turned by −90°
  EXPECT_NEAR(roller.x, 10, 1e-12);
  EXPECT_NEAR(roller.y, -50, 1e-12);
}

TEST(FlatFollower, FaceLengthsKeepTheContactOnTheFace) {
  // The contact sits V from the axis: the face reaches the largest V on one side and the largest
  // −V on the other, both the larger of them when symmetric; a counterclockwise cam swaps sides.
  const std::vector<double> v = {0, -12, 5, 20, -3}, zero(v.size(), 0.0);
  const Solution s{{0, 1, 2, 3, 4}, zero, v, zero, zero};
  struct Case {
    bool symmetric;
    RotationDirection direction;
    double positive, negative;
  };
  for (const Case c : {Case{true, kCw, 20, 20}, Case{false, kCw, 20, 12}, Case{false, kCcw, 12, 20},
                       Case{true, kCcw, 20, 20}}) {
    const Profile p = flatFollowerProfile(s, 10.0, c.symmetric, c.direction);
    EXPECT_EQ(*p.followerPositiveLength, c.positive) << c.symmetric;
    EXPECT_EQ(*p.followerNegativeLength, c.negative) << c.symmetric;
    EXPECT_EQ(*p.followerLength, c.positive + c.negative) << c.symmetric;
  }
  const Solution rising{{0, 1}, {0, 0}, {1, 2}, {0, 0}, {0, 0}};
  EXPECT_EQ(*flatFollowerProfile(rising, 10.0, false).followerNegativeLength, 0);
}

TEST(FlatFollower, MinimumBaseRadiusAndItsWarning) {
  const Solution s = example3(1);
  double expected = 0;
  for (std::size_t i = 0; i < s.S.size(); ++i) expected = std::max(expected, -s.S[i] - s.A[i]);
  const Profile chosen = flatFollowerProfile(s, std::nullopt);
  EXPECT_EQ(chosen.minimumBaseRadius, expected);
  EXPECT_EQ(chosen.baseRadius, expected);
  EXPECT_TRUE(chosen.warnings.empty());
  EXPECT_EQ(chosen.points.size(), s.theta.size());
  EXPECT_EQ(chosen.pressureAngles, std::vector<double>(s.theta.size(), 0.0));
  EXPECT_FALSE(chosen.pitchPoints.has_value());
  EXPECT_FALSE(chosen.rollerRadius.has_value());

  EXPECT_TRUE(flatFollowerProfile(s, expected).warnings.empty());
  EXPECT_TRUE(flatFollowerProfile(s, expected - 5e-7).warnings.empty());
  const Profile below = flatFollowerProfile(s, expected - 2e-6);
  // The base radius's warning, then where the contour forms a cusp.
  ASSERT_EQ(below.warnings.size(), 2u);
  const std::string cusp = below.warnings[1].text(Language::en);
  EXPECT_EQ(cusp.find("The contour forms a cusp"), 0u) << cusp;
  ASSERT_FALSE(below.undercuts.empty());
  // The warnings are shown in the language of whoever shows them, numbers in its form.
  const std::string value = fixedDecimalText(expected, 3, 3, '.');
  EXPECT_EQ(below.warnings[0].text(Language::en),
            "The specified base radius is below the recommended minimum of " + value +
                " mm and may produce sharp points. The drawing keeps the specified value.");
  EXPECT_EQ(below.warnings[0].text(Language::pt),
            "O raio de base informado é menor que o mínimo recomendado de " +
                fixedDecimalText(expected, 3, 3, ',') +
                " mm e pode produzir pontas. O desenho mantém o valor informado.");
  const ContourRange& first = below.undercuts.front();
  EXPECT_NE(below.warnings[1]
                .text(Language::pt)
                .find(fixedDecimalText(first.from, 1, 1, ',') + "°–" +
                      fixedDecimalText(first.to, 1, 1, ',') + "°"),
            std::string::npos)
      << below.warnings[1].text(Language::pt);
  EXPECT_NE(cusp.find(fixedDecimalText(first.from, 1, 1, '.') + "°–"), std::string::npos) << cusp;
  EXPECT_EQ(below.baseRadius, expected - 2e-6);  // the given value stays in use

  // A dwell never needs a base radius: with none given the contour sits on the centre.
  const Profile still = flatFollowerProfile(dwell(), std::nullopt);
  EXPECT_EQ(still.minimumBaseRadius, 0);
  EXPECT_NEAR(std::hypot(still.points[90].x, still.points[90].y), 0, 1e-12);
}

TEST(FlatFollower, ContourClosesAndMirrorsWithTheDirection) {
  const Solution s = example3(1);
  const Profile cw = flatFollowerProfile(s, 80, false, kCw);
  const Profile ccw = flatFollowerProfile(s, 80, false, kCcw);
  EXPECT_NEAR(cw.points.front().x, cw.points.back().x, 1e-9);
  EXPECT_NEAR(cw.points.front().y, cw.points.back().y, 1e-9);
  for (std::size_t i = 0; i < s.theta.size(); ++i) {
    EXPECT_NEAR(cw.points[i].x, ccw.points[i].x, 1e-9);
    EXPECT_NEAR(cw.points[i].y, -ccw.points[i].y, 1e-9);
  }
  EXPECT_EQ(cw.followerPositiveLength, ccw.followerNegativeLength);
  EXPECT_EQ(cw.followerNegativeLength, ccw.followerPositiveLength);
}

bool segmentsCross(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
  const auto cross = [](PlanePoint o, PlanePoint p, PlanePoint q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  return cross(a, b, c) * cross(a, b, d) < 0 && cross(c, d, a) * cross(c, d, b) < 0;
}

bool selfIntersects(const std::vector<PlanePoint>& points) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    for (std::size_t j = i + 2; j + 1 < points.size(); ++j) {
      if (segmentsCross(points[i], points[i + 1], points[j], points[j + 1])) return true;
    }
  }
  return false;
}

// Independent truth: below its minimum base radius a flat cam's contour really folds back and
// crosses itself; at the minimum it does not.
TEST(FlatFollower, BelowTheMinimumTheContourFoldsBack) {
  const Solution s = solve({{0, 0}, {40, 30}, {80, 0}, {360, 0}}, {"C5", "C6", "W"}, 2);
  const Profile atMinimum = flatFollowerProfile(s, std::nullopt);
  ASSERT_GT(atMinimum.minimumBaseRadius, 20);
  EXPECT_FALSE(selfIntersects(atMinimum.points));
  EXPECT_FALSE(selfIntersects(flatFollowerProfile(s, atMinimum.minimumBaseRadius + 5).points));
  EXPECT_TRUE(selfIntersects(flatFollowerProfile(s, atMinimum.minimumBaseRadius - 15).points));
}

TEST(Analysis, FormulasOnADwell) {
  const Solution still = dwell();
  EXPECT_EQ(minimumPitchRadius(still, 0, kCw), 0);
  EXPECT_NEAR(minimumPitchCurvatureRadius(still, 40, 0, kCw), 40, 1e-12);
  EXPECT_NEAR(minimumPitchRadius(still, 10, kCw), 20, 1e-12);
  EXPECT_NEAR(minimumPitchRadius(still, 10, kCcw), 20, 1e-12);
  for (const RotationDirection d : {kCw, kCcw}) {
    EXPECT_NEAR(signedPressureAngle(0, 0, std::sqrt(1500.0), 10, d) * 180 / kPi, -14.4775, 1e-4);
  }
  EXPECT_EQ(effectiveVelocity(5, 2, kCcw), 7);
  // D = r² + u·(2V − s·e) − r·A: with r = 1, V = e = 0, A = 1 it is exactly 0.
  EXPECT_EQ(pitchCurvatureRadius(0, 0, 1, 1, 0, kCw), std::numeric_limits<double>::infinity());
  EXPECT_EQ(pitchCurvatureRadius(0, 0, 1.0000005, 1, 0, kCw),
            -std::numeric_limits<double>::infinity());
  // Everything concave: no convex radius at all.
  Solution concave = still;
  for (double& a : concave.A) a = 100;
  EXPECT_TRUE(std::isnan(minimumPitchCurvatureRadius(concave, 5, 0, kCw)));
  EXPECT_TRUE(std::isnan(minimumPitchCurvatureRadius(still, 9, 10, kCw)));  // R below |e|
  // Accepted with y = 0: the roller centre circles at the eccentricity's distance.
  EXPECT_NEAR(minimumPitchCurvatureRadius(still, 10 - 5e-7, 10, kCw), 10, 1e-9);
}

TEST(RollerFollower, DefaultsOnADwell) {
  const Profile p = rollerFollowerProfile(dwell(), 40, std::nullopt, std::nullopt);
  EXPECT_EQ(*p.minimumCurvatureRadius, 40);
  EXPECT_EQ(*p.rollerRadius, 20);
  EXPECT_EQ(p.baseRadius, 20);
  EXPECT_EQ(*p.minimumPrimitiveRadius, 0);
  EXPECT_EQ(p.minimumBaseRadius, -20);  // the roller in use is larger than the minimum pitch radius
  for (const double r : *p.pitchCurvatureRadii) EXPECT_NEAR(r, 40, 1e-12);
  for (const double r : *p.surfaceCurvatureRadii) EXPECT_NEAR(r, 20, 1e-12);
  EXPECT_NEAR(std::hypot(p.points[77].x, p.points[77].y), 20, 1e-12);
}

// A dwell with nothing given needs no pitch radius at all: the roller centre sits on the cam
// centre with no velocity, where the normal is the follower's axis.
TEST(RollerFollower, ZeroPitchRadiusStillGivesFinitePoints) {
  for (const std::optional<double> roller : {std::optional<double>(), std::optional<double>(5)}) {
    const Profile p = rollerFollowerProfile(dwell(), std::nullopt, roller, std::nullopt);
    EXPECT_EQ(*p.primitiveRadius, 0);
    for (const PlanePoint& point : p.points) {
      ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
  }
  const Profile five = rollerFollowerProfile(dwell(), 0.0, 5.0, std::nullopt);
  EXPECT_NEAR(five.points[90].x, 0, 1e-12);  // 5 mm towards the centre along the axis at 90°
  EXPECT_NEAR(five.points[90].y, -5, 1e-12);
}

TEST(RollerFollower, RecommendedPitchRadiusKeepsThirtyDegrees) {
  const Solution s = example3(1);
  for (const double e : {0.0, 12.0, -7.0}) {
    for (const RotationDirection d : {kCw, kCcw}) {
      const Profile p = rollerFollowerProfile(s, std::nullopt, std::nullopt, e, d);
      EXPECT_NEAR(*p.maximumPressureAngle, 30, 1e-9) << e;
      EXPECT_NEAR(*p.primitiveRadius, *p.minimumPrimitiveRadius, 0);
      const double y0 = *p.initialFollowerDistance;
      EXPECT_NEAR((*p.pitchPoints)[0].x, y0 + s.S[0], 1e-12);
      EXPECT_NEAR((*p.pitchPoints)[0].y, e, 1e-12);
      EXPECT_TRUE(p.warnings.empty());
    }
  }
}

std::string eccentricityFailure(double pitch, double e) {
  try {
    rollerFollowerProfile(dwell(), pitch, 1, e);
  } catch (const EngineError& error) {
    return error.message(Language::en);
  }
  return "accepted";
}

TEST(RollerFollower, EccentricityMayNotExceedThePitchRadius) {
  EXPECT_EQ(eccentricityFailure(10, 10.0000005), "accepted");
  EXPECT_EQ(eccentricityFailure(10, 10.01),
            "The eccentricity magnitude cannot be greater than the pitch radius.");
  EXPECT_EQ(eccentricityFailure(10, -10.01),
            "The eccentricity magnitude cannot be greater than the pitch radius.");
  EXPECT_EQ(*rollerFollowerProfile(dwell(), 10, 1, 10.0000005).initialFollowerDistance, 0);
}

TEST(RollerFollower, WarningsForGivenRadii) {
  const Solution s = example3(1);
  const Profile recommended = rollerFollowerProfile(s, std::nullopt, std::nullopt, 0);
  const double rho = *rollerFollowerProfile(s, 100, 5, 0).minimumCurvatureRadius;
  const struct {
    double pitch, roller;
    std::size_t warnings;
  } cases[] = {
      {100, 5, 0},
      {100, rho, 1},  // the bound is strict
      {100, rho - 1e-9, 0},
      {100, 0, 1},   // must be greater than 0 ...
      {100, -3, 1},  // ... and a negative one is kept as given
      {*recommended.minimumPrimitiveRadius - 1, 5, 1},
  };
  for (const auto& c : cases) {
    const Profile p = rollerFollowerProfile(s, c.pitch, c.roller, 0);
    EXPECT_EQ(p.warnings.size(), c.warnings) << c.pitch << " " << c.roller;
    EXPECT_EQ(*p.rollerRadius, c.roller);
  }
  const Profile both = rollerFollowerProfile(s, *recommended.minimumPrimitiveRadius - 1, 500, 0);
  EXPECT_EQ(both.warnings[0].text(Language::en).find("The specified pitch radius is below"), 0u);
  EXPECT_EQ(both.warnings[1].text(Language::en).find("To avoid sharp points"), 0u);
  EXPECT_EQ(both.warnings[1].text(Language::pt).find("Para evitar pontas"), 0u);
}

// Reversing the direction and the eccentricity's sign together mirrors the cam in the X axis.
TEST(RollerFollower, MirrorRelations) {
  const Solution s = example3(1);
  const Profile cw = rollerFollowerProfile(s, 110, 20, 8, kCw);
  const Profile ccw = rollerFollowerProfile(s, 110, 20, -8, kCcw);
  for (std::size_t i = 0; i < s.theta.size(); ++i) {
    EXPECT_NEAR(cw.points[i].x, ccw.points[i].x, 1e-9);
    EXPECT_NEAR(cw.points[i].y, -ccw.points[i].y, 1e-9);
    EXPECT_NEAR((*cw.pitchPoints)[i].y, -(*ccw.pitchPoints)[i].y, 1e-9);
    EXPECT_NEAR(cw.pressureAngles[i], -ccw.pressureAngles[i], 1e-9);
    EXPECT_NEAR((*cw.pitchCurvatureRadii)[i], (*ccw.pitchCurvatureRadii)[i], 1e-6);
  }
}

double cross(PlanePoint a, PlanePoint b) {
  return a.x * b.y - a.y * b.x;
}

// Independent truths measured on the pitch points themselves, at 0.1° spacing: the pressure angle
// is the angle between the pitch curve's normal and the follower's axis; the radius of curvature
// is that of the circle through three neighbouring pitch points, positive where the curve turns
// towards the cam.
TEST(RollerFollower, PressureAngleAndCurvatureMeasuredOnThePitchCurve) {
  const Solution s = example3(10);  // every junction lies on a multiple of 10°
  for (const RotationDirection d : {kCw, kCcw}) {
    const int sign = directionSign(d);
    const Profile p = rollerFollowerProfile(s, 95, 20, 9, d);
    const std::vector<PlanePoint>& c = *p.pitchPoints;
    for (std::size_t i = 1; i + 1 < c.size(); i += 7) {
      const PlanePoint tangent{c[i + 1].x - c[i - 1].x, c[i + 1].y - c[i - 1].y};
      const double a = sign * s.theta[i] * kPi / 180;
      const PlanePoint axis{std::cos(a), std::sin(a)};
      // The angle between the normal and the axis equals the one between the tangent and the
      // axis's perpendicular.
      const PlanePoint across{-axis.y * sign, axis.x * sign};
      const double measured =
          std::atan2(cross(across, tangent), across.x * tangent.x + across.y * tangent.y);
      EXPECT_NEAR(-measured * 180 / kPi, p.pressureAngles[i], 2e-3) << s.theta[i];

      const PlanePoint p0 = c[i - 1], p1 = c[i], p2 = c[i + 1];
      const double ab = std::hypot(p1.x - p0.x, p1.y - p0.y);
      const double bc = std::hypot(p2.x - p1.x, p2.y - p1.y);
      const double ca = std::hypot(p0.x - p2.x, p0.y - p2.y);
      const double turn = cross({p1.x - p0.x, p1.y - p0.y}, {p2.x - p1.x, p2.y - p1.y});
      const double circumradius = ab * bc * ca / (2 * std::fabs(turn));
      const double expected = (*p.pitchCurvatureRadii)[i];
      // Three points straddling a junction average two different curvatures (the jerk jumps
      // there); straight stretches have no circle.
      const double nearestJunction = std::fabs(std::remainder(s.theta[i], 10.0));
      if (nearestJunction < 0.15 || !std::isfinite(expected) || std::fabs(expected) > 1e4) continue;
      EXPECT_NEAR(circumradius, std::fabs(expected), 2e-3 * std::fabs(expected)) << s.theta[i];
      EXPECT_EQ(sign * turn > 0, expected > 0) << s.theta[i];
    }
  }
}

// The first `count` samples of a Solution.
Solution firstSamples(const Solution& s, std::size_t count) {
  const auto head = [count](const std::vector<double>& v) {
    return std::vector<double>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(count));
  };
  return {head(s.theta), head(s.S), head(s.V), head(s.A), head(s.J)};
}

// The runs of consecutive flagged samples, with their cam angles, one sample at a time.
std::vector<ContourRange> flaggedRanges(const std::vector<double>& theta,
                                        const std::vector<bool>& flagged) {
  std::vector<ContourRange> ranges;
  for (std::size_t i = 0; i < flagged.size(); ++i) {
    if (!flagged[i]) continue;
    if (i > 0 && flagged[i - 1]) {
      ranges.back().last = i;
      ranges.back().to = theta[i];
    } else {
      ranges.push_back({i, i, theta[i], theta[i]});
    }
  }
  return ranges;
}

bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The synthesis works on several samples at a time and runs a shorter remainder through the same
// lanes: every count of samples must give each sample exactly the bits the whole cycle gives it,
// and the undercuts exactly the runs of samples where the documented rule holds.
TEST(SynthesisPasses, EveryCountOfSamplesGivesTheWholeCyclesBitsAndRuns) {
  const Solution whole = example3(1);
  const Profile roller = rollerFollowerProfile(whole, 100, 60, 10, kCcw);
  const Profile flat = flatFollowerProfile(whole, 30, true, kCcw);
  ASSERT_FALSE(roller.undercuts.empty());
  ASSERT_FALSE(flat.undercuts.empty());
  for (std::size_t count = 1; count <= 120; ++count) {
    const Solution s = firstSamples(whole, count);
    const Profile r = rollerFollowerProfile(s, 100, 60, 10, kCcw);
    const Profile f = flatFollowerProfile(s, 30, true, kCcw);
    std::vector<bool> undercut(count), cusp(count);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(sameBits(r.points[i].x, roller.points[i].x)) << count << " " << i;
      ASSERT_TRUE(sameBits(r.points[i].y, roller.points[i].y)) << count << " " << i;
      ASSERT_TRUE(sameBits((*r.pitchPoints)[i].x, (*roller.pitchPoints)[i].x)) << count;
      ASSERT_TRUE(sameBits((*r.pitchPoints)[i].y, (*roller.pitchPoints)[i].y)) << count;
      ASSERT_TRUE(sameBits(r.pressureAngles[i], roller.pressureAngles[i])) << count;
      ASSERT_TRUE(sameBits((*r.pitchCurvatureRadii)[i], (*roller.pitchCurvatureRadii)[i]));
      ASSERT_TRUE(sameBits((*r.surfaceCurvatureRadii)[i], (*roller.surfaceCurvatureRadii)[i]));
      ASSERT_TRUE(sameBits(f.points[i].x, flat.points[i].x)) << count << " " << i;
      ASSERT_TRUE(sameBits(f.points[i].y, flat.points[i].y)) << count << " " << i;
      const double radius = (*r.pitchCurvatureRadii)[i];
      undercut[i] = std::isfinite(radius) && !std::signbit(radius) && radius < 60 - 1e-6;
      cusp[i] = 30 + s.S[i] + s.A[i] < -1e-6;
    }
    EXPECT_EQ(r.undercuts, flaggedRanges(s.theta, undercut)) << count;
    EXPECT_EQ(f.undercuts, flaggedRanges(s.theta, cusp)) << count;
    double largest = 0;
    for (const double angle : r.pressureAngles) largest = std::max(largest, std::fabs(angle));
    EXPECT_EQ(*r.maximumPressureAngle, largest) << count;
  }
  // A fine cycle, where the stretches run across many words of flags.
  const Solution fine = example3(10);
  for (const double radiusOfRoller : {20.0, 60.0}) {
    const Profile r = rollerFollowerProfile(fine, 100, radiusOfRoller, 10, kCw);
    const Profile f = flatFollowerProfile(fine, radiusOfRoller - 40, true, kCw);
    std::vector<bool> undercut(fine.theta.size()), cusp(fine.theta.size());
    for (std::size_t i = 0; i < fine.theta.size(); ++i) {
      const double radius = (*r.pitchCurvatureRadii)[i];
      undercut[i] =
          std::isfinite(radius) && !std::signbit(radius) && radius < radiusOfRoller - 1e-6;
      cusp[i] = (radiusOfRoller - 40) + fine.S[i] + fine.A[i] < -1e-6;
    }
    EXPECT_EQ(r.undercuts, flaggedRanges(fine.theta, undercut)) << radiusOfRoller;
    EXPECT_EQ(f.undercuts, flaggedRanges(fine.theta, cusp)) << radiusOfRoller;
  }
}

// A sample beyond the vector trigonometry's reach sends the passes to their checked form: that
// sample gets the scalar functions' result and every other one its usual bits.
TEST(SynthesisPasses, ARareAngleLeavesEveryOtherSampleAsItWas) {
  const Solution whole = example3(1);
  Solution rare = whole;
  const std::size_t k = 100;
  rare.theta[k] += 360 * 0x1p52;  // left to the C library
  for (const RotationDirection d : {kCw, kCcw}) {
    const Profile roller = rollerFollowerProfile(whole, 100, 20, 10, d);
    const Profile rareRoller = rollerFollowerProfile(rare, 100, 20, 10, d);
    const Profile flat = flatFollowerProfile(whole, 100, true, d);
    const Profile rareFlat = flatFollowerProfile(rare, 100, true, d);
    for (std::size_t i = 0; i < whole.theta.size(); ++i) {
      if (i == k) continue;
      ASSERT_TRUE(sameBits(rareRoller.points[i].x, roller.points[i].x)) << i;
      ASSERT_TRUE(sameBits((*rareRoller.pitchPoints)[i].y, (*roller.pitchPoints)[i].y)) << i;
      ASSERT_TRUE(sameBits(rareRoller.pressureAngles[i], roller.pressureAngles[i])) << i;
      ASSERT_TRUE(sameBits(rareFlat.points[i].y, flat.points[i].y)) << i;
    }
    const double s = directionSign(d);
    const SinCos turn = sinCosDegrees(rare.theta[k]);
    const double sine = s * turn.sin, distance = 100 + rare.S[k], offset = s * rare.V[k];
    EXPECT_TRUE(sameBits(rareFlat.points[k].x, distance * turn.cos - offset * sine));
    EXPECT_TRUE(sameBits(rareFlat.points[k].y, distance * sine + offset * turn.cos));
    const double r = *rareRoller.initialFollowerDistance + rare.S[k];
    EXPECT_TRUE(sameBits((*rareRoller.pitchPoints)[k].x, r * turn.cos - 10 * sine));
    EXPECT_TRUE(sameBits((*rareRoller.pitchPoints)[k].y, r * sine + 10 * turn.cos));
  }
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameBits);
}
bool sameValues(const std::vector<PlanePoint>& a, const std::vector<PlanePoint>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](PlanePoint p, PlanePoint q) {
    return sameBits(p.x, q.x) && sameBits(p.y, q.y);
  });
}
bool sameValues(double a, double b) {
  return sameBits(a, b);
}
template <class T>
bool sameValues(const std::optional<T>& a, const std::optional<T>& b) {
  return a.has_value() == b.has_value() && (!a || sameValues(*a, *b));
}

// Every field of two profiles, bit for bit.
void expectSameProfile(const Profile& a, const Profile& b, const std::string& context) {
  EXPECT_TRUE(sameValues(a.points, b.points)) << context;
  EXPECT_TRUE(sameValues(a.pitchPoints, b.pitchPoints)) << context;
  EXPECT_TRUE(sameValues(a.pressureAngles, b.pressureAngles)) << context;
  EXPECT_TRUE(sameValues(a.pitchCurvatureRadii, b.pitchCurvatureRadii)) << context;
  EXPECT_TRUE(sameValues(a.surfaceCurvatureRadii, b.surfaceCurvatureRadii)) << context;
  for (const auto field :
       {&Profile::primitiveRadius, &Profile::rollerRadius, &Profile::rollerEccentricity,
        &Profile::initialFollowerDistance, &Profile::minimumPrimitiveRadius,
        &Profile::maximumPressureAngle, &Profile::minimumCurvatureRadius, &Profile::followerLength,
        &Profile::followerPositiveLength, &Profile::followerNegativeLength}) {
    EXPECT_TRUE(sameValues(a.*field, b.*field)) << context;
  }
  EXPECT_TRUE(sameBits(a.baseRadius, b.baseRadius)) << context;
  EXPECT_TRUE(sameBits(a.minimumBaseRadius, b.minimumBaseRadius)) << context;
  EXPECT_EQ(a.undercuts, b.undercuts) << context;
  EXPECT_EQ(a.warnings, b.warnings) << context;
}

// A profile lends its arrays to the next computation: whatever they held, of whatever length or
// follower, the result is the fresh one.
TEST(SynthesisPasses, ARecycledProfileGivesWhatAFreshOneGives) {
  const Solution fine = example3(10), coarse = example3(1);
  const auto roller = [](const Solution& s, Profile recycled = {}) {
    return rollerFollowerProfile(s, 100, 60, 10, kCcw, std::move(recycled));
  };
  const auto flat = [](const Solution& s, Profile recycled = {}) {
    return flatFollowerProfile(s, 30, true, kCcw, std::move(recycled));
  };
  for (const Solution* s : {&fine, &coarse}) {
    const Solution& other = s == &fine ? coarse : fine;
    const std::string context = s == &fine ? "fine" : "coarse";
    for (const Profile& lent : {roller(other), flat(other), roller(*s), Profile{}}) {
      expectSameProfile(roller(*s, lent), roller(*s), "roller " + context);
      expectSameProfile(flat(*s, lent), flat(*s), "flat " + context);
    }
  }
}

// The passes over whole arrays against the one-sample formulas and a plain running maximum.
TEST(SynthesisPasses, WholeArraysAgreeWithTheOneSampleFormulas) {
  for (const double resolution : {1.0, 3.0}) {
    const Solution s = example3(resolution);
    for (const RotationDirection d : {kCw, kCcw}) {
      for (const double e : {0.0, 10.0, -7.0}) {
        double distance = 0;
        for (std::size_t i = 0; i < s.S.size(); ++i) {
          distance =
              std::max(distance, std::fabs(effectiveVelocity(s.V[i], e, d)) / kTan30 - s.S[i]);
        }
        EXPECT_EQ(minimumPitchRadius(s, e, d), std::sqrt(distance * distance + e * e));
        const PitchCurvature curvature = pitchCurvature(s, 80, e, d);
        double smallest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < s.S.size(); ++i) {
          const double radius = pitchCurvatureRadius(s.S[i], s.V[i], s.A[i], 80, e, d);
          ASSERT_TRUE(sameBits(curvature.radii[i], radius)) << s.theta[i];
          if (std::isfinite(radius) && !std::signbit(radius)) smallest = std::min(smallest, radius);
        }
        EXPECT_EQ(curvature.minimumConvex, smallest);
      }
    }
  }
  // Nothing convex: no smallest radius.
  EXPECT_TRUE(std::isnan(pitchCurvature(dwell(), 0, 0, kCw).minimumConvex));
}

TEST(ContourQueries, Interpolation) {
  const std::vector<double> xs = {0, 10, 10, 20};
  const std::vector<double> ys = {0, 5, 7, 9};
  EXPECT_EQ(interpolateSample(xs, ys, -1), 0);
  EXPECT_EQ(interpolateSample(xs, ys, 25), 9);
  EXPECT_EQ(interpolateSample(xs, ys, 5), 2.5);
  EXPECT_EQ(interpolateSample(xs, ys, 15), 8);
  EXPECT_EQ(interpolateSample({}, {}, 3), 0);
  EXPECT_EQ(interpolateSample({0, 1, 2}, {4, 6}, 5), 6);  // the shorter list decides the end
  const PlanePoint p = interpolatePoint({0, 2}, {{0, 0}, {4, -2}}, 1);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, -1);
  EXPECT_EQ(interpolatePoint({}, {}, 1).x, 0);
}

TEST(ContourQueries, RadiusAlongDirectionAndNiceSteps) {
  std::vector<PlanePoint> circle;
  for (int i = 0; i <= 360; ++i)
    circle.push_back({40 * std::cos(i * kPi / 180), 40 * std::sin(i * kPi / 180)});
  for (const double angle : {0.0, 0.3, 2.0, -2.5, 3.14}) {
    EXPECT_NEAR(radiusAlongDirection(circle, angle), 40, 1e-2) << angle;
  }
  EXPECT_NEAR(radiusAlongDirection({{3, 4}}, 1.0), 5, 1e-12);
  EXPECT_EQ(radiusAlongDirection({}, 1.0), 0);
  const struct {
    double value, step;
  } steps[] = {{7, 5}, {8, 10}, {3, 2.5}, {0.03, 0.025}, {0, 1}, {-4, 1}, {1, 1}, {150, 200}};
  for (const auto& c : steps) EXPECT_DOUBLE_EQ(niceStep(c.value), c.step) << c.value;
  EXPECT_EQ(niceStep(std::numeric_limits<double>::infinity()), 1);
}

}  // namespace
}  // namespace lobewright
