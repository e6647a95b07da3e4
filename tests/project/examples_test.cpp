/*
 * Checks the built-in example projects numbered 1 to kExampleCount: their stored points, selected
 * curves and cam data, and that solveCycle joins each into one continuous cycle of 361 samples.
 * For example 3 it also checks that every sample equals the selected library law evaluated on its
 * own segment.
 */
#include "project/examples.h"
#include "project/project_text.h"

#include "engine/catalogue.h"
#include "engine/cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace lobewright {
namespace {

TEST(Examples, CarryTheirPointsCurvesAndCamData) {
  const Project one = exampleProject(1);
  ASSERT_EQ(one.points.size(), 4u);
  EXPECT_EQ(one.selectedCurves, (std::vector<std::string>{"DH-S", "DH-D", "W"}));
  EXPECT_EQ(one.cam.follower, FollowerType::roller);
  EXPECT_EQ(one.cam.rollerEccentricity, "10");
  EXPECT_FALSE(one.cam.rollerBaseRadius.has_value());
  EXPECT_FALSE(one.restrictPossibleCurves);

  const Project two = exampleProject(2);
  EXPECT_EQ(two.cam.follower, FollowerType::flat);
  EXPECT_EQ(two.cam.flatRadius, "100");

  const Project three = exampleProject(3);
  EXPECT_EQ(three.points.size(), 9u);
  EXPECT_EQ(three.selectedCurves.size(), 8u);
  EXPECT_EQ(three.cam.rollerRadius, "25");
  // Points carry only an angle and a displacement.
  EXPECT_NE(canonicalText(three).find(R"({"x":50,"y":25},)"), std::string::npos);

  // Numbers outside 1 to kExampleCount throw std::out_of_range.
  EXPECT_THROW(exampleProject(0), std::out_of_range);
  EXPECT_THROW(exampleProject(4), std::out_of_range);
}

// Gives each segment its selected curve as the only candidate, so solveCycle has one combination
// to try and one result to return.
std::vector<std::vector<std::string>> candidates(const Project& project) {
  std::vector<std::vector<std::string>> result;
  for (const std::string& code : project.selectedCurves) result.push_back({code});
  return result;
}

TEST(Examples, SolveIntoContinuousCycles) {
  for (int n = 1; n <= kExampleCount; ++n) {
    const Project project = exampleProject(n);
    const auto results = solveCycle(project.points, candidates(project), 1, false);
    ASSERT_EQ(results.size(), 1u) << n;
    EXPECT_TRUE(results.front().isContinuous) << n;
    EXPECT_EQ(results.front().plot.theta.size(), 361u);
  }
}

// Every sample of example 3 equals its segment's law evaluated independently of the sampler.
TEST(Examples, Example3SamplesMatchTheLaws) {
  const Project project = exampleProject(3);
  const Solution s = solveCycle(project.points, candidates(project)).front().plot;
  ASSERT_EQ(s.theta.size(), 361u);
  for (std::size_t i = 0; i < s.theta.size(); ++i) {
    const double theta = s.theta[i];
    std::size_t k = 0;
    while (theta > project.points[k + 1].x) ++k;
    const Point& a = project.points[k];
    const Point& b = project.points[k + 1];
    const LibraryCurve& law = *findLibraryCurve(project.selectedCurves[k]);
    // Segment width and offset go from degrees to radians before the law is evaluated.
    const double beta = (b.x - a.x) * std::numbers::pi / 180;
    const double local = (theta - a.x) * std::numbers::pi / 180;
    const double length = law.name == "W" ? b.y : std::fabs(b.y - a.y);
    const Svaj value = law.evaluate(length, beta, local);
    // For W, start and s0 cancel and the sample is the law's own value. Any other law is shifted
    // to begin at a.y: for the rise from 0 to 25 over 0° to 50°, S at 25° is 0 + s(25°) − s(0) =
    // 12.5.
    const double s0 = law.name == "W" ? b.y : law.evaluate(length, beta, 0).s;
    const double start = law.name == "W" ? b.y : a.y;
    EXPECT_NEAR(s.S[i], start + value.s - s0, 5e-9) << theta;
    EXPECT_NEAR(s.V[i], value.v, 5e-9) << theta;
    EXPECT_NEAR(s.A[i], value.a, 5e-9) << theta;
    EXPECT_NEAR(s.J[i], value.j, 5e-9) << theta;
  }
  // These samples are compared exactly; with one sample per degree, index 25 lies half way through
  // the 50° rise.
  EXPECT_EQ(s.S[25], 12.5);  // half way up the modified-sine rise
  EXPECT_EQ(s.S[50], 25);
  EXPECT_EQ(s.S[140], 0);
}

}  // namespace
}  // namespace lobewright
