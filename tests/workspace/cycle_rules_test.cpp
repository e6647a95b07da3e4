/*
 * Checks the rules the workspace applies to a cycle before it is solved. It covers how a list of
 * points is judged valid, positive in its spans and free of calculation problems, how a short
 * cycle is completed and solved, how disabled curve laws are removed from choices and searches,
 * and how roller data are built from typed text. Each test feeds plain values through the free
 * functions and compares them with answers worked out by hand or with the engine's own solveCycle.
 */
#include "workspace/cycle_rules.h"

#include "engine/catalogue.h"
#include "engine/errors.h"
#include "project/examples.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lobewright {
namespace {

using test::pointsOf;

TEST(CycleRules, PointChecksAsTheMainWindowMakesThem) {
  // Each case gives the answers expected from pointsValid, spansPositive and calculationProblem
  // for one point list. A case can pass both checks and still carry a problem key, as the
  // 360.000001° case does.
  const struct {
    std::vector<Point> points;
    bool valid, positive;
    const char* problem;  // nullptr: none
  } cases[] = {
      {pointsOf({{0, 0}, {180, 10}, {360, 0}}), true, true, nullptr},
      // Within the interface's tolerance of a full turn, but the solver takes exactly 360°.
      {pointsOf({{0, 0}, {180, 10}, {360.000001, 0}}), true, true, "fullCycleRequired"},
      {pointsOf({{0, 0}, {180, 10}, {359.9999995, 0}}), true, true, "fullCycleRequired"},
      {pointsOf({{0, 0}, {180, 10}, {359.99999, 0}}), true, true, nullptr},
      {pointsOf({{5, 0}, {180, 10}, {360, 0}}), true, true, "fullCycleRequired"},
      {pointsOf({{0, 0}}), true, true, "addTwoPoints"},
      {pointsOf({{0, 0}, {180, 10}, {360.00001, 0}}), false, false, "errorBetaTotal"},
      {pointsOf({{0, 0}, {0, 10}, {360, 10}}), false, false, "errorPositiveBeta"},
      {pointsOf({{0, 0}, {90, 10}, {90, 20}, {360, 0}}), false, false, "errorPositiveBeta"},
      {pointsOf({{0, 0}, {90, 10}, {90.0000005, 20}, {360, 0}}), true, false, nullptr},
      {pointsOf({{0, 0}, {200, 10}, {150, 0}}), false, false, "errorPositiveBeta"},
  };
  for (const auto& c : cases) {
    // The last angle labels a failure, but several cases end at 360, so a label may point to more
    // than one case.
    SCOPED_TRACE(c.points.back().x);
    EXPECT_EQ(pointsValid(c.points), c.valid);
    EXPECT_EQ(spansPositive(c.points), c.positive);
    const auto problem = calculationProblem(c.points);
    // A missing problem and a null expected key both become the empty string, so "no problem"
    // compares equal on both sides.
    EXPECT_EQ(problem ? problem->key : std::string(), c.problem ? c.problem : "");
  }
}

TEST(CycleRules, EmptySegmentsDwellAndAShortCycleClosesAtTheFirstDisplacement) {
  const auto points = pointsOf({{0, 5}, {100, 15}, {200, 15}});
  // The empty second name is expected to be solved as a dwell "W", and the cycle is closed from
  // 200° back to the first displacement 5 at 360°.
  const auto result =
      solveWorkspaceCycle(points, std::vector<std::string>{"C5", ""}, 1, false, MatchMode::va, {});
  ASSERT_TRUE(result);
  // The same cycle written out in full.
  const auto full = pointsOf({{0, 5}, {100, 15}, {200, 15}, {360, 5}});
  // There is one candidate list per segment of the written-out cycle, the closing segment
  // included.
  const std::vector<std::vector<std::string>> candidates = {{"C5"}, {"W"}, {"W"}};
  const auto expected = solveCycle(full, candidates, 1, false, MatchMode::va, {});
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_EQ(result->plot.S, expected.front().plot.S);
  EXPECT_EQ(result->plot.J, expected.front().plot.J);
  EXPECT_EQ(result->curveNames, (std::vector<std::string>{"C5", "W", "W"}));

  // A last angle within the interface tolerance of a full turn is taken as the full turn.
  const auto nearlyFull = pointsOf({{0, 0}, {359.9999995, 0}});
  // Solving this two-point cycle is expected to throw EngineError rather than return an empty
  // result.
  EXPECT_THROW(
      solveWorkspaceCycle(nearlyFull, std::vector<std::string>{"W"}, 1, false, MatchMode::va, {}),
      EngineError);
}

TEST(CycleRules, DisabledLawsAreNeitherChosenNorSearched) {
  ProjectSettings settings;
  settings.disabledCurveNames = {"C5", "CUSTOM_BSPLINE"};
  // Disabled names become empty strings in place, so the list keeps its length and each law stays
  // on its segment; an entry that is already empty stays empty.
  EXPECT_EQ(withoutDisabledCurves({"C5", "C6", ""}, settings),
            (std::vector<std::string>{"", "C6", ""}));
  const auto options = searchOptions(settings);
  // Both disabled names are curve options, so the search list loses exactly two entries, while
  // CUSTOM_POLYNOMIAL, which is not disabled, is still there once.
  EXPECT_EQ(options.size(), curveOptions().size() - 2);
  EXPECT_EQ(std::count(options.begin(), options.end(), "C5"), 0);
  EXPECT_EQ(std::count(options.begin(), options.end(), "CUSTOM_POLYNOMIAL"), 1);

  Project project = exampleProject(3);
  project.settings = settings;
  project.settings.resultResolution = 0.02;
  const Project loaded = loadedInWorkspace(project);
  // A resolution below the minimum is raised to kMinimumResolution on loading.
  EXPECT_EQ(loaded.settings.resultResolution, kMinimumResolution);
  EXPECT_EQ(loaded.selectedCurves, project.selectedCurves);  // example 3 uses no C5
}

TEST(CycleRules, SortingRollerFromThePitchOrFromBasePlusRoller) {
  ProjectSettings settings;
  settings.rotationDirection = RotationDirection::counterclockwise;
  CamData cam;
  EXPECT_FALSE(sortRollerData(cam, settings));  // flat follower
  cam.follower = FollowerType::roller;
  cam.rollerBaseRadius = "40";
  // The comma is read as a decimal separator, so the primitive radius is base 40 plus roller 10.5,
  // giving 50.5. The unreadable eccentricity "abc" is taken as 0.
  cam.rollerRadius = "10,5";
  cam.rollerEccentricity = "abc";
  auto roller = sortRollerData(cam, settings);
  ASSERT_TRUE(roller);
  EXPECT_EQ(roller->primitiveRadius, 50.5);
  EXPECT_EQ(roller->eccentricity, 0);
  EXPECT_EQ(roller->rotationDirection, RotationDirection::counterclockwise);
  cam.rollerPrimitiveRadius = "70";
  // A typed pitch radius wins over the sum of the base and roller radii.
  EXPECT_EQ(sortRollerData(cam, settings)->primitiveRadius, 70);
}

}  // namespace
}  // namespace lobewright
