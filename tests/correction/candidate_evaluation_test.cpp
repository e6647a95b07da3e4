#include "correction/correction_run.h"

#include "engine/cycle.h"
#include "i18n/dictionary.h"
#include "project/examples.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::pointsOf;
using Curves = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pressure angle formula worked out here: for eccentricity e on pitch radius rp the roller
// centre starts at √(rp² − e²) and the follower sees V − σ·e, σ = +1 clockwise.
double maximumPressureAngle(const Solution& samples, double rp, double e,
                            RotationDirection direction) {
  if (std::fabs(e) > rp) return std::numeric_limits<double>::infinity();
  const double sigma = direction == RotationDirection::clockwise ? 1 : -1;
  const double start = std::sqrt(rp * rp - e * e);
  double largest = 0;
  for (std::size_t i = 0; i < samples.S.size(); ++i) {
    largest =
        std::max(largest, std::fabs(std::atan2(samples.V[i] - sigma * e, start + samples.S[i])));
  }
  return largest * 180 / std::numbers::pi;
}

Solution solved(const Project& project, double resolution) {
  std::vector<std::vector<std::string>> choices;
  for (const std::string& curve : project.selectedCurves) choices.push_back({curve});
  return solveCycle(project.points, choices, resolution, false, project.curveMatchMode,
                    project.customCurves)
      .front()
      .plot;
}

struct ChangeCase {
  const char* name;
  std::vector<Point> points;
  Curves curves;
  std::vector<Point> candidatePoints;
  Curves candidateCurves;
  std::optional<double> eccentricity, newEccentricity;
  std::size_t betas, lengths, changedCurves;
  bool eccentricityChanged;
  double score;
};

TEST(ChangeMetrics, CountsAndWeighsEveryKindOfChange) {
  const auto base = pointsOf({{0, 0}, {90, 10}, {180, 10}, {360, 0}});
  const Curves laws = {"P345-S", "W", "P345-D"};
  const ChangeCase cases[] = {
      {"unchanged", base, laws, base, laws, 5.0, 5.0, 0, 0, 0, false, 0},
      // Spans 90 → 100 and 90 → 80: each moves by 10/90 of its span.
      {"one angle", base, laws, pointsOf({{0, 0}, {100, 10}, {180, 10}, {360, 0}}), laws,
       std::nullopt, std::nullopt, 2, 0, 0, false, std::sqrt(2 * std::pow(10.0 / 90, 2))},
      // Changes 10 → 12 and 0 → −2 against the largest change, 10.
      {"one displacement", base, laws, pointsOf({{0, 0}, {90, 12}, {180, 10}, {360, 0}}), laws,
       std::nullopt, std::nullopt, 0, 2, 0, false, std::sqrt(2 * 0.04)},
      {"one law",
       base,
       laws,
       base,
       {"P345-S", "W", "C5-D"},
       std::nullopt,
       std::nullopt,
       0,
       0,
       1,
       false,
       0.5},
      {"a change below the threshold", base, laws,
       pointsOf({{0, 0}, {90 + 5e-8, 10 + 5e-8}, {180, 10}, {360, 0}}), laws, std::nullopt,
       std::nullopt, 0, 0, 0, false, 0},
      // One segment more: 1 for the count, spans 180 → 90 twice (0.25 each), changes 10 → 5
      // (0.25) and −10 → 5 (2.25), the second law differs (0.25).
      {"a split",
       pointsOf({{0, 0}, {180, 10}, {360, 0}}),
       {"P345-S", "P345-D"},
       pointsOf({{0, 0}, {90, 5}, {180, 10}, {360, 0}}),
       {"P345-S", "P345-S", "P345-D"},
       std::nullopt,
       std::nullopt,
       3,
       3,
       1,
       false,
       std::sqrt(4.25)},
      // One segment fewer: the missing segment counts as a changed law.
      {"a segment less",
       base,
       laws,
       pointsOf({{0, 0}, {90, 10}, {360, 0}}),
       {"P345-S", "W"},
       std::nullopt,
       std::nullopt,
       2,
       2,
       1,
       false,
       std::sqrt(1 + std::pow(180.0 / 90, 2) + std::pow(10.0 / 10, 2) + 0.25)},
      {"eccentricity 5 → 8", base, laws, base, laws, 5.0, 8.0, 0, 0, 0, true, 0.6},
      // Below 1 mm the change is measured in mm.
      {"eccentricity 0.5 → 0.6", base, laws, base, laws, 0.5, 0.6, 0, 0, 0, true, 0.1},
      {"eccentricity within tolerance", base, laws, base, laws, 5.0, 5.0 + 1e-9, 0, 0, 0, false, 0},
      {"no eccentricity before", base, laws, base, laws, std::nullopt, 3.0, 0, 0, 0, false, 0},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CorrectionMetrics m = changeMetrics(c.points, c.curves, c.candidatePoints,
                                              c.candidateCurves, c.eccentricity, c.newEccentricity);
    EXPECT_EQ(m.changedBetas, c.betas);
    EXPECT_EQ(m.changedLengths, c.lengths);
    EXPECT_EQ(m.changedCurves, c.changedCurves);
    EXPECT_EQ(m.changedEccentricity, c.eccentricityChanged);
    EXPECT_NEAR(m.changeScore, c.score, 1e-12);
  }
}

EvaluatedSolution withMetrics(double x, double change, double acceleration, double jerk,
                              double compact, double pressure) {
  EvaluatedSolution solution;
  solution.points = pointsOf({{0, 0}, {x, 10}, {360, 0}});
  solution.curves = {"P345-S", "P345-D"};
  solution.metrics.changeScore = change;
  solution.metrics.maximumAcceleration = acceleration;
  solution.metrics.maximumJerk = jerk;
  solution.metrics.minimumPrimitiveRadius = compact;
  solution.metrics.maximumPressureAngle = pressure;
  return solution;
}

struct Pick {
  double x;  // identifies the solution
  CorrectionBadge badge;
};

std::vector<Pick> picksOf(const std::vector<RankedSolution>& ranked) {
  std::vector<Pick> picks;
  for (const RankedSolution& r : ranked) picks.push_back({r.points[1].x, r.badge});
  return picks;
}

TEST(RankCandidates, OrdersByObjectiveThenBreaksTies) {
  // x:        change  accel  jerk  compact  pressure
  const std::vector<EvaluatedSolution> solutions = {
      withMetrics(100, 0.5, 3, 9, 40, 20),  withMetrics(110, 0.1, 5, 7, 30, 25),
      withMetrics(120, 0.3, 3, 7, 30, 10),  withMetrics(130, 0.1, 4, 8, kNaN, 30),
      withMetrics(140, 0.9, 2, 10, 35, 10), withMetrics(150, 0.1, 5, 7, 30, 25),
  };
  using B = CorrectionBadge;
  struct Case {
    CorrectionObjective objective;
    bool roller;
    std::vector<Pick> expected;
  };
  const Case cases[] = {
      {CorrectionObjective::change,
       false,
       {{130, B::recommended},
        {110, B::recommended},
        {150, B::recommended},
        {120, B::recommended}}},
      {CorrectionObjective::acceleration,
       false,
       {{140, B::acceleration},
        {120, B::acceleration},
        {100, B::acceleration},
        {130, B::acceleration}}},
      // 110, 120 and 150 share the lowest jerk: the smaller change first, then list order.
      {CorrectionObjective::jerk,
       false,
       {{110, B::jerk}, {150, B::jerk}, {120, B::jerk}, {130, B::jerk}}},
      // A radius that could not be measured ranks last.
      {CorrectionObjective::compact,
       false,
       {{110, B::compact}, {150, B::compact}, {120, B::compact}, {140, B::compact}}},
      {CorrectionObjective::pressure,
       true,
       {{120, B::pressure}, {140, B::pressure}, {100, B::pressure}, {110, B::pressure}}},
      {CorrectionObjective::all,
       false,
       {{140, B::acceleration}, {110, B::jerk}, {110, B::compact}, {130, B::recommended}}},
      {CorrectionObjective::all,
       true,
       {{140, B::acceleration},
        {110, B::jerk},
        {110, B::compact},
        {120, B::pressure},
        {130, B::recommended}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(enumText(c.objective)) + (c.roller ? " roller" : " flat"));
    const std::vector<RankedSolution> ranked = rankCandidates(solutions, c.objective, c.roller);
    const std::vector<Pick> picks = picksOf(ranked);
    ASSERT_EQ(picks.size(), c.expected.size());
    for (std::size_t i = 0; i < picks.size(); ++i) {
      EXPECT_EQ(picks[i].x, c.expected[i].x) << "rank " << i;
      EXPECT_EQ(picks[i].badge, c.expected[i].badge) << "rank " << i;
      const CorrectionCandidate key{ranked[i].points, ranked[i].curves, {}, std::nullopt};
      EXPECT_EQ(ranked[i].id, "correction-" + std::string(enumText(c.objective)) + "-" +
                                  std::to_string(i) + "-" + candidateKey(key));
    }
  }
  EXPECT_TRUE(rankCandidates({}, CorrectionObjective::all, true).empty());
}

TEST(RankCandidates, FewerSolutionsThanPlacesAndTheEccentricityInTheId) {
  std::vector<EvaluatedSolution> solutions = {withMetrics(100, 0, 1, 1, 1, 1)};
  solutions[0].rollerEccentricity = -2.5;
  const std::vector<RankedSolution> ranked =
      rankCandidates(solutions, CorrectionObjective::pressure, true);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].id,
            "correction-pressure-0-P345-S|P345-D::0.00000,0.00000|100.00000,10.00000|"
            "360.00000,0.00000::e=-2.500000");
  // Under `all` one solution takes every badge.
  EXPECT_EQ(rankCandidates(solutions, CorrectionObjective::all, true).size(), 5u);
}

TEST(SearchEccentricity, FindsTheLowestPressureAngleOfAFineScan) {
  const Solution samples = solved(exampleProject(1), 1);
  for (const RotationDirection direction :
       {RotationDirection::clockwise, RotationDirection::counterclockwise}) {
    for (const double rp : {30.0, 60.0}) {
      SCOPED_TRACE(std::to_string(rp) + " " + std::string(enumText(direction)));
      const RollerParameters roller{7, rp, 10, direction};
      double scanBest = std::numeric_limits<double>::infinity();
      const int steps = 4000;
      for (int i = 0; i <= steps; ++i) {
        const double e = -rp + 2 * rp * i / steps;
        scanBest = std::min(scanBest, maximumPressureAngle(samples, rp, e, direction));
      }
      const double found = searchEccentricity(samples, roller);
      EXPECT_LT(std::fabs(found), rp);
      // At least as good as the scan, whose step is a few thousandths of a mm.
      EXPECT_LE(maximumPressureAngle(samples, rp, found, direction), scanBest + 1e-9);
      EXPECT_GT(maximumPressureAngle(samples, rp, found, direction), scanBest - 0.05);
      // The eccentricity is worth moving: it beats the one typed.
      EXPECT_LT(scanBest, maximumPressureAngle(samples, rp, 7, direction));
    }
  }
}

TEST(SearchEccentricity, KeepsTheTypedValueWithoutAUsablePitchRadius) {
  const Solution samples = solved(exampleProject(1), 1);
  for (const std::optional<double> rp :
       {std::optional<double>(), std::optional(0.0), std::optional(-5.0), std::optional(kNaN)}) {
    EXPECT_EQ(searchEccentricity(samples, RollerParameters{3.5, rp, 10, {}}), 3.5);
  }
}

// One rise and one return with the 3-4-5 polynomial, 10 mm over π rad each: peak velocity
// 1.875·L/β, peak acceleration 5.7735·L/β², jerk 60·L/β³ at both ends of each law.
struct RiseReturn {
  std::vector<Point> points = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  Curves curves = {"P345-S", "P345-D"};
  double l = 10, beta = std::numbers::pi;
};

TEST(EvaluateCandidate, MeasuresTheSolvedCycle) {
  const RiseReturn cycle;
  const CorrectionCandidate candidate{cycle.points, cycle.curves, {}, std::nullopt};
  const std::optional<EvaluatedSolution> flat =
      evaluateCandidate(cycle.points, cycle.curves, candidate, std::nullopt, false, MatchMode::va);
  ASSERT_TRUE(flat);
  const CorrectionMetrics& m = flat->metrics;
  EXPECT_NEAR(m.maximumVelocity, 1.875 * cycle.l / cycle.beta, 1e-6);
  // The peak lies between samples a quarter degree apart.
  EXPECT_NEAR(m.maximumAcceleration, 10 / std::sqrt(3.0) * cycle.l / std::pow(cycle.beta, 2), 1e-4);
  EXPECT_NEAR(m.maximumJerk, 60 * cycle.l / std::pow(cycle.beta, 3), 1e-6);
  // +60 into −60 at both junctions.
  EXPECT_NEAR(m.maximumJerkJump, 120 * cycle.l / std::pow(cycle.beta, 3), 1e-9);
  EXPECT_EQ(m.changeScore, 0);
  EXPECT_FALSE(flat->rollerEccentricity);
  EXPECT_FALSE(m.changedEccentricity);
  EXPECT_EQ(flat->solution.plot.theta.size(), 4u * 360 + 1);
  ASSERT_EQ(flat->diagnostics.size(), 2u);

  // Flat: the smallest pitch radius keeping 30° without eccentricity, from the samples.
  const Solution& samples = flat->solution.plot;
  double distance = 0;
  for (std::size_t i = 0; i < samples.S.size(); ++i) {
    distance = std::max(distance, std::fabs(samples.V[i]) * std::sqrt(3.0) - samples.S[i]);
  }
  EXPECT_NEAR(m.minimumPrimitiveRadius, distance, 1e-9);
  EXPECT_NEAR(m.maximumPressureAngle, 30, 1e-6);

  // Roller with a pitch radius: its pressure angle at the typed eccentricity.
  const RollerParameters roller{4, 40, 8, RotationDirection::counterclockwise};
  const auto judged =
      evaluateCandidate(cycle.points, cycle.curves, candidate, roller, false, MatchMode::va);
  ASSERT_TRUE(judged);
  EXPECT_EQ(judged->rollerEccentricity, 4.0);
  EXPECT_NEAR(judged->metrics.maximumPressureAngle,
              maximumPressureAngle(samples, 40, 4, RotationDirection::counterclockwise), 1e-9);

  // With the search: the eccentricity it finds, and a change against the typed one.
  const auto searched =
      evaluateCandidate(cycle.points, cycle.curves, candidate, roller, true, MatchMode::va);
  ASSERT_TRUE(searched);
  EXPECT_EQ(
      searched->rollerEccentricity,
      searchEccentricity(measuredSamples(cycle.points, cycle.curves, {}, MatchMode::va), roller));
  EXPECT_TRUE(searched->metrics.changedEccentricity);
  EXPECT_LT(searched->metrics.maximumPressureAngle, judged->metrics.maximumPressureAngle);
  EXPECT_GT(searched->metrics.changeScore, 0);

  // A candidate's own eccentricity wins over the typed one when nothing is searched.
  CorrectionCandidate moved = candidate;
  moved.rollerEccentricity = -1.5;
  const auto own =
      evaluateCandidate(cycle.points, cycle.curves, moved, roller, false, MatchMode::va);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->rollerEccentricity, -1.5);
  EXPECT_NEAR(own->metrics.changeScore, 5.5 / 4, 1e-12);
}

// A 3-4-5 rise over 0.2° falls between two samples at 4 per degree: its peaks still count, at
// the law's closed-form values 1.875 L/β, 5.7735 L/β² and 60 L/β³.
TEST(EvaluateCandidate, MeasuresPeaksBetweenTheSamples) {
  const RiseReturn user;
  const CorrectionCandidate candidate{pointsOf({{0, 0}, {0.2, 1}, {180, 1}, {360, 0}}),
                                      {"P345-S", "W", "P345-D"},
                                      {},
                                      std::nullopt};
  const auto evaluated =
      evaluateCandidate(user.points, user.curves, candidate, std::nullopt, false, MatchMode::va);
  ASSERT_TRUE(evaluated);
  const double beta = 0.2 * std::numbers::pi / 180;
  EXPECT_NEAR(evaluated->metrics.maximumVelocity, 1.875 / beta, 1e-6 / beta);
  EXPECT_NEAR(evaluated->metrics.maximumAcceleration, 10 / std::sqrt(3.0) / (beta * beta),
              1e-2 / (beta * beta));
  EXPECT_NEAR(evaluated->metrics.maximumJerk, 60 / (beta * beta * beta),
              1e-6 / (beta * beta * beta));
}

// A return that drops 35 mm in 0.0143° falls between two samples at 4 per degree. The pressure
// angle and the pitch radius it needs are measured against the same cycle solved at 2000
// samples per degree, a few dozen inside the drop, with the pressure angle worked out here.
TEST(EvaluateCandidate, MeasuresEverySegmentWhateverItsSpan) {
  const std::vector<Point> points =
      pointsOf({{0, 0}, {170, 35}, {180, 35}, {180.0143, 0}, {360, 0}});
  const Curves curves = {"P345-S", "W", "P345-D", "W"};
  const RollerParameters roller{0, 80, 12, RotationDirection::clockwise};
  const CorrectionCandidate candidate{points, curves, {}, std::nullopt};
  const auto evaluated = evaluateCandidate(points, curves, candidate, roller, false, MatchMode::va);
  ASSERT_TRUE(evaluated);

  Project dense = exampleProject(1);
  dense.points = points;
  dense.selectedCurves = curves;
  const Solution fine = solved(dense, 2000);
  const double angle = maximumPressureAngle(fine, 80, 0, RotationDirection::clockwise);
  EXPECT_GT(angle, 89.9);
  EXPECT_NEAR(evaluated->metrics.maximumPressureAngle, angle, 1e-3);
  // The smallest pitch radius keeping 30°, from the samples, without eccentricity.
  double distance = 0;
  for (std::size_t i = 0; i < fine.S.size(); ++i) {
    distance = std::max(distance, std::fabs(fine.V[i]) * std::sqrt(3.0) - fine.S[i]);
  }
  EXPECT_GT(distance, 1e5);
  EXPECT_NEAR(evaluated->metrics.minimumPrimitiveRadius, distance, 2e-3 * distance);
  // The search sees the drop too: no eccentricity inside the pitch circle tames it.
  const auto searched = evaluateCandidate(points, curves, candidate, roller, true, MatchMode::va);
  ASSERT_TRUE(searched);
  EXPECT_GT(searched->metrics.maximumPressureAngle, 89.9);
}

// Custom curves that only the coupling completes are measured as the cycle solver builds them.
TEST(EvaluateCandidate, BuildsCustomCurvesAsTheCycleSolverDoes) {
  for (const CurveFamily family : {CurveFamily::bSpline, CurveFamily::generalPolynomial}) {
    SCOPED_TRACE(enumText(family));
    const Project project = test::continuousBlankCustomRise(family);
    const CorrectionCandidate candidate{project.points, project.selectedCurves,
                                        project.customCurves, std::nullopt};
    const auto evaluated = evaluateCandidate(project.points, project.selectedCurves, candidate,
                                             std::nullopt, false, MatchMode::va);
    ASSERT_TRUE(evaluated);
    const Solution expected = solved(project, 4);
    EXPECT_EQ(evaluated->solution.plot.S, expected.S);
    EXPECT_EQ(evaluated->solution.plot.J, expected.J);
    EXPECT_EQ(evaluated->metrics.changeScore, 0);
    // The coupled rise is the 3-4-5 law: its velocity peak, 1.875 L/β.
    EXPECT_NEAR(evaluated->metrics.maximumVelocity, 1.875 * 10 / std::numbers::pi, 1e-6);
  }
}

TEST(EvaluateCandidate, RefusesWhatDoesNotSolveToAContinuousCycle) {
  const RiseReturn cycle;
  struct Case {
    const char* name;
    std::vector<Point> points;
    Curves curves;
    MatchMode mode;
    std::optional<RollerParameters> roller;
  };
  const auto va = MatchMode::va;
  const Case cases[] = {
      {"one law short", cycle.points, {"P345-S"}, va, std::nullopt},
      {"a segment without a law", cycle.points, {"P345-S", ""}, va, std::nullopt},
      // The junctions agree, but the cycle does not start at 0°: the solve fails.
      {"shifted", pointsOf({{10, 0}, {190, 10}, {370, 0}}), cycle.curves, va, std::nullopt},
      {"jerk jumps under vaj", cycle.points, cycle.curves, MatchMode::vaj, std::nullopt},
      {"a law that overshoots",
       pointsOf({{0, 0}, {180, 10}, {270, 12}, {360, 0}}),
       {"P345-S", "W", "P345-D"},
       va,
       std::nullopt},
      {"eccentricity beyond the pitch radius", cycle.points, cycle.curves, va,
       RollerParameters{30, 20, 5, {}}},
      // Points the main window's solver refuses: a last point neither at 360° nor short of it
      // by more than its closing threshold.
      {"a hair short of a full turn", pointsOf({{0, 0}, {180, 10}, {359.9999995, 0}}), cycle.curves,
       va, std::nullopt},
      {"a hair past a full turn", pointsOf({{0, 0}, {180, 10}, {360.0000005, 0}}), cycle.curves, va,
       std::nullopt},
      // Continuous, but the follower would sink below its lowest position.
      {"below zero", pointsOf({{0, -1e-12}, {180, 10}, {360, -1e-12}}), cycle.curves, va,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CorrectionCandidate candidate{c.points, c.curves, {}, std::nullopt};
    EXPECT_FALSE(evaluateCandidate(cycle.points, cycle.curves, candidate, c.roller, false, c.mode));
  }
}

TEST(RollerParametersOf, ReadsTheCamDataAsTyped) {
  Project project = exampleProject(1);
  project.cam.follower = FollowerType::flat;
  EXPECT_FALSE(rollerParametersOf(project));
  project.cam.follower = FollowerType::roller;
  project.settings.rotationDirection = RotationDirection::counterclockwise;
  project.cam.rollerPrimitiveRadius = "";
  project.cam.rollerBaseRadius = "40,5";
  project.cam.rollerRadius = "10";
  project.cam.rollerEccentricity = "-2,25";
  std::optional<RollerParameters> roller = rollerParametersOf(project);
  ASSERT_TRUE(roller);
  EXPECT_EQ(roller->primitiveRadius, 50.5);
  EXPECT_EQ(roller->rollerRadius, 10.0);
  EXPECT_EQ(roller->eccentricity, -2.25);
  EXPECT_EQ(roller->rotationDirection, RotationDirection::counterclockwise);

  project.cam.rollerPrimitiveRadius = "60";
  project.cam.rollerRadius = "";
  project.cam.rollerEccentricity = "";
  roller = rollerParametersOf(project);
  ASSERT_TRUE(roller);
  EXPECT_EQ(roller->primitiveRadius, 60.0);
  EXPECT_FALSE(roller->rollerRadius);
  EXPECT_EQ(roller->eccentricity, 0);

  project.cam.rollerPrimitiveRadius = "";
  EXPECT_FALSE(rollerParametersOf(project)->primitiveRadius);
}

TEST(CorrectionTexts, EveryLabelAndFailureIsTranslated) {
  std::vector<std::string_view> keys;
  for (const auto& [objective, text] : EnumTexts<CorrectionObjective>::values) {
    keys.push_back(objectiveLabelKey(objective));
  }
  for (const auto& [badge, text] : EnumTexts<CorrectionBadge>::values) {
    keys.push_back(badgeLabelKey(badge));
  }
  for (const auto& [failure, text] : EnumTexts<CorrectionFailure>::values) {
    if (failure == CorrectionFailure::none) {
      EXPECT_TRUE(correctionFailureKey(failure, MatchMode::va).empty());
      continue;
    }
    keys.push_back(correctionFailureKey(failure, MatchMode::va));
    keys.push_back(correctionFailureKey(failure, MatchMode::vaj));
  }
  for (const std::string_view key : keys) {
    for (const Language language : {Language::pt, Language::en}) {
      EXPECT_NE(translate(key, {}, language), key) << key;
    }
  }
  EXPECT_EQ(translate(correctionFailureKey(CorrectionFailure::noCandidate, MatchMode::vaj), {},
                      Language::en),
            "Alternatives were tested, but none preserved continuity in S, V, A, and J. Try "
            "another option.");
  EXPECT_EQ(translate(objectiveLabelKey(CorrectionObjective::change), {}, Language::pt),
            "Menor alteração de dados de entrada");
}

}  // namespace
}  // namespace lobewright
