/*
 * Runs `runCorrection` over a set of discontinuous cycles, with every correction method and both
 * match modes, and judges each offered solution from its own points and laws. `expectSound` checks
 * that each solution is continuous, keeps exactly what its method must keep, and obeys the locked
 * segments, locked lengths and variation limits; `changesOf`, `strokeOf`, `locked` and
 * `largestDisplacementOf` feed it. Further tests check the badge order under the `all` objective
 * and the failure reason given when nothing is offered. Others check that points the solver
 * refuses raise its own error, that the eccentricity is searched only for the pressure objective,
 * and that runs repeat exactly without touching their inputs.
 */
#include "correction/correction_run.h"

#include "engine/errors.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "tests/support/cycles.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lobewright {
namespace {

using Curves = std::vector<std::string>;
using test::continuous;
using test::pointsOf;
using test::spansOf;

// All six methods, so the loops below try every one.
constexpr CorrectionMode kModes[] = {CorrectionMode::beta,       CorrectionMode::length,
                                     CorrectionMode::betaLength, CorrectionMode::curves,
                                     CorrectionMode::transition, CorrectionMode::conditioned};

// The displacement change of each segment, point k to point k+1. Fewer than two points give an
// empty list.
std::vector<double> changesOf(const std::vector<Point>& points) {
  std::vector<double> changes;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    changes.push_back(points[k + 1].y - points[k].y);
  return changes;
}

// Starts at 0, so the result is never negative even when every displacement is below zero.
double largestDisplacementOf(const std::vector<Point>& points) {
  double largest = 0;
  for (const Point& point : points) largest = std::max(largest, point.y);
  return largest;
}

// Lowest and highest displacement, the last point (a repeat of the first) left out.
std::pair<double, double> strokeOf(const std::vector<Point>& points) {
  // The range ends one before the last point, so it needs at least two points to be non-empty.
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end() - 1, [](const Point& a, const Point& b) { return a.y < b.y; });
  return {low->y, high->y};
}

// A linear membership test, used for both lock lists.
bool locked(const std::vector<std::size_t>& list, std::size_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

// Roller parameters come from the project's cam data (none for a flat follower), along with its
// match mode and custom curves; the objective defaults to `all`.
CorrectionRunResult run(const Project& project, const CorrectionOptions& options,
                        CorrectionObjective objective = CorrectionObjective::all) {
  return runCorrection(project.points, project.selectedCurves, options, objective,
                       rollerParametersOf(project), project.curveMatchMode, project.customCurves);
}

// Seven cycles: three discontinuous examples, the eight-segment roller, the same cycle with a flat
// follower, a stretched rise and one with typed decimals.
std::vector<Project> discontinuousCycles() {
  std::vector<Project> cycles = {test::discontinuousExample(1), test::discontinuousExample(2),
                                 test::discontinuousExample(3), test::eightSegmentRoller()};
  Project flat = test::eightSegmentRoller();
  flat.cam.follower = FollowerType::flat;
  cycles.push_back(flat);
  cycles.push_back(test::stretchedRise());
  cycles.push_back(test::typedDecimals());
  return cycles;
}

// What every offered solution must be, checked from its points and laws alone: continuous when
// diagnosed on its own, changing only what the method may change, within the locks and limits.
void expectSound(const Project& project, const CorrectionOptions& options,
                 const CorrectionRunResult& result) {
  // A failure reason is set exactly when no solution is offered.
  EXPECT_EQ(result.failure == CorrectionFailure::none, !result.solutions.empty());
  const std::vector<double> spans = spansOf(project.points);
  const std::vector<double> changes = changesOf(project.points);
  // The displacement limit is a percentage of the largest displacement: 10 mm at 30 % allows 3 mm
  // per segment.
  const double deltaLimit =
      largestDisplacementOf(project.points) * options.maximumDeltaVariationPercent / 100;
  for (const RankedSolution& s : result.solutions) {
    SCOPED_TRACE(s.id);
    // Continuity is re-checked independently of the run, with the solution's own custom curves.
    EXPECT_TRUE(continuous(s.points, s.curves, project.curveMatchMode, s.customCurves));
    // n laws need n + 1 points.
    ASSERT_EQ(s.curves.size() + 1, s.points.size());
    EXPECT_EQ(s.points.front().x, 0);
    for (const double value :
         {s.metrics.changeScore, s.metrics.maximumVelocity, s.metrics.maximumAcceleration,
          s.metrics.maximumJerk, s.metrics.maximumJerkJump, s.metrics.minimumBaseRadius,
          s.metrics.minimumPrimitiveRadius, s.metrics.maximumPressureAngle}) {
      EXPECT_TRUE(std::isfinite(value));
    }
    for (const std::vector<double>* series :
         {&s.solution.plot.S, &s.solution.plot.V, &s.solution.plot.A, &s.solution.plot.J}) {
      EXPECT_TRUE(
          std::all_of(series->begin(), series->end(), [](double v) { return std::isfinite(v); }));
    }
    // An eccentricity is reported exactly when the follower is a roller.
    EXPECT_EQ(s.rollerEccentricity.has_value(), project.cam.follower == FollowerType::roller);

    // A transition inserts one segment, so per-segment comparisons with the typed cycle do not
    // line up; only the counts and a change score of at least 1 are checked before skipping ahead.
    if (options.mode == CorrectionMode::transition) {
      EXPECT_EQ(s.curves.size(), project.selectedCurves.size() + 1);
      EXPECT_GE(s.metrics.changedBetas, 1u);
      EXPECT_GE(s.metrics.changedLengths, 1u);
      EXPECT_GE(s.metrics.changeScore, 1);
      continue;
    }
    ASSERT_EQ(s.curves.size(), project.selectedCurves.size());
    const std::vector<double> newSpans = spansOf(s.points);
    const std::vector<double> newChanges = changesOf(s.points);
    // Which typed quantities each method must leave alone. `length` and `conditioned` keep spans,
    // `beta` and `conditioned` keep changes, and `beta`, `length` and `betaLength` keep laws;
    // `curves` keeps none of the three.
    const bool keepsSpans =
        options.mode == CorrectionMode::length || options.mode == CorrectionMode::conditioned;
    const bool keepsChanges =
        options.mode == CorrectionMode::beta || options.mode == CorrectionMode::conditioned;
    const bool keepsCurves = options.mode == CorrectionMode::beta ||
                             options.mode == CorrectionMode::length ||
                             options.mode == CorrectionMode::betaLength;
    // Kept means exactly as typed, the last point on the first as well.
    EXPECT_EQ(s.points.back().y, s.points.front().y);
    // Kept points are compared exactly, without tolerance.
    for (std::size_t k = 0; k < project.points.size(); ++k) {
      if (keepsSpans) {
        EXPECT_EQ(s.points[k].x, project.points[k].x) << k;
      }
      if (keepsChanges) {
        EXPECT_EQ(s.points[k].y, project.points[k].y) << k;
      }
    }
    // Methods that move displacements must still keep the lowest and highest displacement of the
    // cycle.
    if (options.mode == CorrectionMode::length || options.mode == CorrectionMode::betaLength) {
      EXPECT_EQ(strokeOf(s.points), strokeOf(project.points));
    }
    // Per-segment checks allow 1e-6 of rounding.
    for (std::size_t k = 0; k < spans.size(); ++k) {
      SCOPED_TRACE(k);
      const double spanChange = std::fabs(newSpans[k] - spans[k]);
      const double lengthChange = std::fabs(newChanges[k] - changes[k]);
      // A locked segment keeps its span and its law; a locked length keeps its change.
      if (keepsSpans || locked(options.lockedSegments, k)) {
        EXPECT_LE(spanChange, 1e-6);
      }
      if (keepsChanges || locked(options.lockedLengths, k)) {
        EXPECT_LE(lengthChange, 1e-6);
      }
      if (keepsCurves || locked(options.lockedSegments, k)) {
        EXPECT_EQ(s.curves[k], project.selectedCurves[k]);
      }
      if (options.maximumVariationEnabled) {
        // The span limit is a percentage of a full turn: 10 % allows 36°.
        EXPECT_LE(spanChange, 360 * options.maximumBetaVariationPercent / 100 + 1e-6);
        EXPECT_LE(lengthChange, deltaLimit + 1e-6);
      }
    }
  }
}

// The project is taken by value because its match mode is overwritten for each pass.
TEST(RunCorrection, EverySolutionIsContinuousAndKeepsWhatItMust) {
  for (Project project : discontinuousCycles()) {
    for (const MatchMode match : {MatchMode::va, MatchMode::vaj}) {
      project.curveMatchMode = match;
      for (const CorrectionMode mode : kModes) {
        SCOPED_TRACE(std::string(enumText(mode)) + " " + std::string(enumText(match)) + " " +
                     project.selectedCurves.front() + " " + std::to_string(project.points.size()));
        CorrectionOptions options;
        options.mode = mode;
        const CorrectionRunResult free = run(project, options);
        expectSound(project, options, free);
        // The same with the first segment's span and the last one's change locked and limits on.
        options.lockedSegments = {0};
        options.lockedLengths = {project.selectedCurves.size() - 1};
        options.maximumVariationEnabled = true;
        options.maximumBetaVariationPercent = 10;
        options.maximumDeltaVariationPercent = 30;
        expectSound(project, options, run(project, options));
      }
    }
  }
}

// No single method need succeed, but the methods together must offer at least one solution for
// each cycle.
TEST(RunCorrection, SomeMethodCorrectsEveryCycle) {
  for (const Project& project : discontinuousCycles()) {
    SCOPED_TRACE(project.selectedCurves.front() + " " + std::to_string(project.points.size()));
    std::size_t solutions = 0;
    for (const CorrectionMode mode : kModes) {
      CorrectionOptions options;
      options.mode = mode;
      solutions += run(project, options).solutions.size();
    }
    EXPECT_GT(solutions, 0u);
  }
}

// Under `all`, the `curves` method gives one solution per badge in a fixed order, with pressure
// only for a roller. Each id starts with `correction-all-` and its rank.
TEST(RunCorrection, AllObjectivesGiveOneSolutionPerBadge) {
  CorrectionOptions options;
  options.mode = CorrectionMode::curves;
  using B = CorrectionBadge;
  for (const Project& project : discontinuousCycles()) {
    const bool roller = project.cam.follower == FollowerType::roller;
    std::vector<B> expected = {B::acceleration, B::jerk, B::compact};
    if (roller) expected.push_back(B::pressure);
    expected.push_back(B::recommended);
    const CorrectionRunResult result = run(project, options);
    std::vector<B> badges;
    for (const RankedSolution& s : result.solutions) badges.push_back(s.badge);
    EXPECT_EQ(badges, expected) << project.selectedCurves.front();
    for (std::size_t i = 0; i < result.solutions.size(); ++i) {
      EXPECT_EQ(result.solutions[i].id.rfind("correction-all-" + std::to_string(i) + "-", 0), 0u);
    }
  }
}

// Example 2 is already continuous; under the change objective its own configuration comes first,
// recommended, with a change score of 0.
TEST(RunCorrection, AContinuousCycleIsItsOwnBestCorrection) {
  const Project project = exampleProject(2);
  ASSERT_TRUE(continuous(project.points, project.selectedCurves, project.curveMatchMode));
  CorrectionOptions options;
  options.mode = CorrectionMode::beta;
  const CorrectionRunResult result = run(project, options, CorrectionObjective::change);
  ASSERT_FALSE(result.solutions.empty());
  const RankedSolution& first = result.solutions.front();
  EXPECT_EQ(first.badge, CorrectionBadge::recommended);
  EXPECT_EQ(first.metrics.changeScore, 0);
  EXPECT_EQ(first.curves, project.selectedCurves);
  // A span solver's copy of the same configuration may take its place, with spans equal to
  // rounding; its displacements are the typed ones.
  ASSERT_EQ(first.points.size(), project.points.size());
  // The spans may differ by rounding, so x is compared within 1e-9, while displacements must be
  // exact.
  for (std::size_t i = 0; i < first.points.size(); ++i) {
    EXPECT_NEAR(first.points[i].x, project.points[i].x, 1e-9);
    EXPECT_EQ(first.points[i].y, project.points[i].y);
  }
}

// A B-spline given only its displacements, or a polynomial whose end derivatives are blank, is
// completed by the coupling to its neighbours; the candidate is measured with it so completed.
TEST(RunCorrection, CustomCurvesCompletedByTheCouplingBlockNoMethod) {
  // Both custom families whose blanks the coupling fills.
  for (const CurveFamily family : {CurveFamily::bSpline, CurveFamily::generalPolynomial}) {
    SCOPED_TRACE(enumText(family));
    const Project project = test::continuousBlankCustomRise(family);
    ASSERT_TRUE(continuous(project.points, project.selectedCurves, project.curveMatchMode,
                           project.customCurves));
    for (const CorrectionMode mode :
         {CorrectionMode::beta, CorrectionMode::length, CorrectionMode::betaLength}) {
      SCOPED_TRACE(enumText(mode));
      CorrectionOptions options;
      options.mode = mode;
      const CorrectionRunResult result = run(project, options, CorrectionObjective::change);
      ASSERT_FALSE(result.solutions.empty());
      const RankedSolution& first = result.solutions.front();
      EXPECT_EQ(first.metrics.changeScore, 0);
      ASSERT_EQ(first.points.size(), project.points.size());
      // These methods must return the typed cycle exactly, not a near copy.
      for (std::size_t i = 0; i < first.points.size(); ++i) {
        EXPECT_EQ(first.points[i].x, project.points[i].x);
        EXPECT_EQ(first.points[i].y, project.points[i].y);
      }
      EXPECT_EQ(first.curves, project.selectedCurves);
    }
  }
  // The conditioned method offers its B-spline candidate beside the polynomial one.
  CorrectionOptions options;
  options.mode = CorrectionMode::conditioned;
  const CorrectionRunResult result =
      run(test::discontinuousExample(1), options, CorrectionObjective::change);
  std::vector<CurveFamily> families;
  for (const RankedSolution& s : result.solutions) {
    for (const CustomCurveDefinition& curve : s.customCurves) {
      // Only custom curves that one of the solution's laws actually uses are counted.
      if (std::find(s.curves.begin(), s.curves.end(), curve.id) != s.curves.end()) {
        families.push_back(curve.family);
      }
    }
  }
  EXPECT_NE(std::find(families.begin(), families.end(), CurveFamily::bSpline), families.end());
  EXPECT_NE(std::find(families.begin(), families.end(), CurveFamily::generalPolynomial),
            families.end());
}

// Points the main window's solver refuses are refused here with its reason, never corrected.
TEST(RunCorrection, RefusesPointsTheSolverRefuses) {
  // Refused points: a last point a hair short of 360°, a hair past it, at 361°, and a cycle
  // starting at 5°.
  const std::vector<Point> cases[] = {
      pointsOf({{0, 0}, {180, 10}, {359.9999995, 0}}),
      pointsOf({{0, 0}, {180, 10}, {360.0000005, 0}}),
      pointsOf({{0, 0}, {180, 10}, {361, 0}}),
      pointsOf({{5, 0}, {180, 10}, {360, 0}}),
  };
  for (const std::vector<Point>& points : cases) {
    SCOPED_TRACE(points.back().x);
    const Curves curves = {"P345-S", "P345-D"};
    for (const CorrectionMode mode : kModes) {
      CorrectionOptions options;
      options.mode = mode;
      // The run must throw; an `EngineError` must carry the same message that `calculationProblem`
      // gives for the points, and a normal return is a failure.
      try {
        runCorrection(points, curves, options);
        ADD_FAILURE() << "a run on points the solver refuses";
      } catch (const EngineError& error) {
        EXPECT_EQ(error.asMessage(), calculationProblem(points));
      }
    }
  }
}

// Uses the eight-segment roller with `betaLength` and the eccentricity search switched on.
TEST(RunCorrection, TheEccentricityIsSearchedOnlyForThePressureAngle) {
  const Project project = test::eightSegmentRoller();
  CorrectionOptions options;
  options.mode = CorrectionMode::betaLength;
  options.adjustEccentricity = true;
  const std::optional<RollerParameters> roller = rollerParametersOf(project);
  ASSERT_TRUE(roller);
  // For the compact and `all` objectives the search is not applied, so the typed eccentricity is
  // kept unchanged.
  for (const CorrectionObjective objective :
       {CorrectionObjective::compact, CorrectionObjective::all}) {
    for (const RankedSolution& s : run(project, options, objective).solutions) {
      EXPECT_FALSE(s.metrics.changedEccentricity);
      EXPECT_EQ(s.rollerEccentricity, roller->eccentricity);
    }
  }
  const CorrectionRunResult searched = run(project, options, CorrectionObjective::pressure);
  ASSERT_FALSE(searched.solutions.empty());
  for (const RankedSolution& s : searched.solutions) {
    const Solution measured =
        measuredSamples(s.points, s.curves, s.customCurves, project.curveMatchMode);
    // Under the pressure objective the eccentricity equals a fresh search over the solution's
    // measured samples, and it is marked changed only if it differs from the typed value.
    EXPECT_EQ(s.rollerEccentricity, searchEccentricity(measured, *roller));
    EXPECT_EQ(s.metrics.changedEccentricity, s.rollerEccentricity != roller->eccentricity);
    // The id carries the eccentricity found.
    const std::string key = candidateKey({s.points, s.curves, {}, s.rollerEccentricity});
    // The id ends with the candidate key that includes the eccentricity found.
    EXPECT_EQ(s.id.substr(s.id.size() - key.size()), key);
  }
  // Without the search the same method does no better on the pressure angle.
  options.adjustEccentricity = false;
  const CorrectionRunResult typed = run(project, options, CorrectionObjective::pressure);
  ASSERT_FALSE(typed.solutions.empty());
  // The search may only match or lower the best pressure angle, within 1e-9.
  EXPECT_LE(searched.solutions.front().metrics.maximumPressureAngle,
            typed.solutions.front().metrics.maximumPressureAngle + 1e-9);
}

TEST(RunCorrection, AnEmptyOutcomeSaysWhy) {
  // Example 1 with a parabolic rise: its acceleration steps against the dwells are structural.
  const Project structural = test::discontinuousExample(1);
  const std::size_t segments = structural.selectedCurves.size();
  std::vector<std::size_t> everySegment;
  for (std::size_t k = 0; k < segments; ++k) everySegment.push_back(k);
  struct Case {
    const char* name;
    CorrectionMode mode;
    std::vector<std::size_t> lockedSegments;
    MatchMode match;
    std::optional<RollerParameters> roller;
    CorrectionFailure failure;
  };
  const Case cases[] = {
      {"new spans cannot mend a structural jump",
       CorrectionMode::beta,
       {},
       MatchMode::va,
       std::nullopt,
       CorrectionFailure::structural},
      {"nor new changes",
       CorrectionMode::length,
       {},
       MatchMode::vaj,
       std::nullopt,
       CorrectionFailure::structural},
      // Every law locked: not one other sequence exists.
      {"no sequence to try", CorrectionMode::curves, everySegment, MatchMode::va, std::nullopt,
       CorrectionFailure::limits},
      // Other laws mend the cycle, but no cam fits an eccentricity beyond the pitch radius.
      {"candidates, none measurable",
       CorrectionMode::curves,
       {},
       MatchMode::va,
       RollerParameters{30, 20, 5, RotationDirection::clockwise},
       CorrectionFailure::noCandidate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectionOptions options;
    options.mode = c.mode;
    options.lockedSegments = c.lockedSegments;
    const CorrectionRunResult result =
        runCorrection(structural.points, structural.selectedCurves, options,
                      CorrectionObjective::all, c.roller, c.match, structural.customCurves);
    EXPECT_TRUE(result.solutions.empty());
    EXPECT_EQ(result.failure, c.failure);
    // The diagnostics still hold one entry per segment when nothing is offered.
    EXPECT_EQ(result.diagnostics.size(), segments);
  }
}

// Limits are blamed only when the user chose some; otherwise the reason is the method's own.
TEST(RunCorrection, AnEmptyOutcomeBlamesOnlyLimitsTheUserChose) {
  // The cycle stops at 300° above its start: the closing dwell steps down, which neither new
  // curves on the same spans and changes nor a locked segment can mend.
  Project stepping = exampleProject(1);
  stepping.points = pointsOf({{0, 0}, {180, 10}, {300, 5}});
  stepping.selectedCurves = {"P345-S", "P345-D"};
  const Project eight = test::eightSegmentRoller();
  // The project is held by reference; `stepping` and `eight` outlive the loop.
  struct Case {
    const char* name;
    const Project& project;
    CorrectionMode mode;
    std::vector<std::size_t> lockedSegments;
    bool limits;
    CorrectionFailure failure;
  };
  const Case cases[] = {
      {"coupled curves cannot mend a closing step",
       stepping,
       CorrectionMode::conditioned,
       {},
       false,
       CorrectionFailure::noCandidate},
      {"the same with a lock",
       stepping,
       CorrectionMode::conditioned,
       {0},
       false,
       CorrectionFailure::noCandidate},
      {"no transition on eight segments",
       eight,
       CorrectionMode::transition,
       {},
       false,
       CorrectionFailure::tooManySegments},
      {"nor with limits",
       eight,
       CorrectionMode::transition,
       {},
       true,
       CorrectionFailure::tooManySegments},
      {"limits so tight nothing moves",
       eight,
       CorrectionMode::beta,
       {},
       true,
       CorrectionFailure::limits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectionOptions options;
    options.mode = c.mode;
    options.lockedSegments = c.lockedSegments;
    // The zero percentages apply only where limits are enabled; in that case no span or change may
    // move at all.
    options.maximumVariationEnabled = c.limits;
    options.maximumBetaVariationPercent = 0;
    options.maximumDeltaVariationPercent = 0;
    const CorrectionRunResult result = run(c.project, options);
    EXPECT_TRUE(result.solutions.empty());
    EXPECT_EQ(result.failure, c.failure);
  }
}

// For each method, two runs on the same input must give the same ids, samples and change scores,
// and the project (compared by its canonical text) and the lock lists must be unchanged.
TEST(RunCorrection, IsRepeatableAndLeavesItsInputsAlone) {
  for (const CorrectionMode mode : kModes) {
    SCOPED_TRACE(enumText(mode));
    Project project = test::eightSegmentRoller();
    const std::string before = canonicalText(project);
    CorrectionOptions options;
    options.mode = mode;
    const CorrectionOptions optionsBefore = options;
    const CorrectionRunResult first = run(project, options);
    const CorrectionRunResult second = run(project, options);
    EXPECT_EQ(canonicalText(project), before);
    EXPECT_EQ(options.lockedSegments, optionsBefore.lockedSegments);
    ASSERT_EQ(first.solutions.size(), second.solutions.size());
    for (std::size_t i = 0; i < first.solutions.size(); ++i) {
      EXPECT_EQ(first.solutions[i].id, second.solutions[i].id);
      EXPECT_EQ(first.solutions[i].solution.plot.S, second.solutions[i].solution.plot.S);
      EXPECT_EQ(first.solutions[i].metrics.changeScore, second.solutions[i].metrics.changeScore);
    }
  }
}

}  // namespace
}  // namespace lobewright
