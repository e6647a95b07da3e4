/*
 * Tests for the log-space search that corrects a discontinuous cycle by moving point angles and
 * heights. They run three cycles that are known to be broken and check that every candidate
 * re-solves as continuous. Each candidate must keep its curves, the total angle and the return to
 * the first height, and must respect locked segments, locked lengths, the minimum span and the
 * optional variation limits. The tests also check determinism, empty results when no correction
 * can exist, and that inputs are not changed. They cover the limit-ladder search built on the same
 * search, and the analytic Jacobian of logSpaceProblem's residuals against central differences.
 */
#include "correction/log_space_search.h"

#include "correction/junctions.h"
#include "tests/support/cycles.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using Curves = std::vector<std::string>;
using test::continuous;
using test::pointsOf;
using test::spansOf;
using test::sum;

// A named cycle to correct. The match mode defaults to va unless a case sets it.
struct Cycle {
  const char* name;
  std::vector<Point> points;
  Curves curves;
  MatchMode mode = MatchMode::va;
};

// Velocity carried through a rise in four laws, a dwell and a return; equal spans break it.
Cycle carried() {
  // Spans of 60, 60, 60, 60, 30 and 90 degrees, six curves for six segments.
  return {"carried",
          pointsOf({{0, 0}, {60, 5}, {120, 15}, {180, 35}, {240, 40}, {270, 40}, {360, 0}}),
          {"C1", "VC-S", "VC-S", "C2", "W", "C6"}};
}

// Eight segments, velocity carried through the rise and through the return.
Cycle eightSegments() {
  // Spans of 40 five times, then 50, 50 and 60, adding up to 360.
  return {"eight",
          pointsOf({{0, 0},
                    {40, 5},
                    {80, 15},
                    {120, 35},
                    {160, 40},
                    {200, 40},
                    {250, 30},
                    {300, 10},
                    {360, 0}}),
          {"C1", "VC-S", "VC-S", "C2", "W", "C3", "VC-D", "C4"}};
}

// Ends short of 360°: closed by a dwell, which the laws on both sides reach at rest.
Cycle closingDwell() {
  // The last point is at 300°, so the closing dwell covers 300 to 360.
  return {"closing",
          pointsOf({{0, 0}, {50, 4}, {100, 14}, {160, 30}, {220, 30}, {300, 0}}),
          {"C1", "VC-S", "C2", "W", "P345-D"}};
}

// The cycles that the broad tests loop over, each expected to fail the continuity check as typed.
std::vector<Cycle> discontinuousCycles() {
  return {carried(), eightSegments(), closingDwell()};
}

// Default options apart from the match mode, so locks and limits are off unless a test sets them.
CorrectionOptions optionsFor(const Cycle& cycle) {
  CorrectionOptions options;
  options.curveMatchMode = cycle.mode;
  return options;
}

// Every candidate must really be continuous when its cycle is solved anew, keep its curves, the
// total angle and the return to the first displacement, and honour locks and limits.
void expectSound(const Cycle& cycle, const CorrectionOptions& options,
                 const std::vector<CorrectionCandidate>& candidates) {
  // Spans of the typed cycle, the reference for the total angle, the locks and the span limits.
  const std::vector<double> before = spansOf(cycle.points);
  for (const CorrectionCandidate& c : candidates) {
    ASSERT_EQ(c.points.size(), cycle.points.size());
    EXPECT_EQ(c.curves, cycle.curves);
    // The candidate's key in the message identifies which candidate failed.
    EXPECT_TRUE(continuous(c.points, c.curves, cycle.mode)) << candidateKey(c);
    const std::vector<double> spans = spansOf(c.points);
    // The spans may be moved, but their sum must stay within 1e-6 of the typed total.
    EXPECT_NEAR(sum(spans), sum(before), 1e-6);
    // Exact equality: the cycle must close on its first height with no rounding left over.
    EXPECT_EQ(c.points.back().y, c.points.front().y);
    for (std::size_t k = 0; k < spans.size(); ++k) {
      EXPECT_GE(spans[k], options.minimumBeta - 1e-9);
      if (std::find(options.lockedSegments.begin(), options.lockedSegments.end(), k) !=
          options.lockedSegments.end()) {
        EXPECT_NEAR(spans[k], before[k], 1e-9);
      }
      // Signed height change of segment k, compared with the typed change for locked lengths and
      // limits.
      const double change = c.points[k + 1].y - c.points[k].y;
      const double original = cycle.points[k + 1].y - cycle.points[k].y;
      if (std::find(options.lockedLengths.begin(), options.lockedLengths.end(), k) !=
          options.lockedLengths.end()) {
        EXPECT_NEAR(change, original, 1e-7);
      }
      if (options.maximumVariationEnabled) {
        // The span limit is a percentage of the full 360°, so 10% allows each span to move by up
        // to 36°.
        EXPECT_LE(std::fabs(spans[k] - before[k]),
                  360 * options.maximumBetaVariationPercent / 100 + 1e-7);
        // Height changes are limited in size only, as a percentage of the typed cycle's
        // largestDisplacement, so a change may not grow or shrink by more than that.
        EXPECT_LE(
            std::fabs(std::fabs(change) - std::fabs(original)),
            largestDisplacement(cycle.points) * options.maximumDeltaVariationPercent / 100 + 1e-7);
      }
    }
  }
}

TEST(SearchLogSpace, EveryCandidateIsContinuousWhenSolvedAnew) {
  for (const Cycle& cycle : discontinuousCycles()) {
    SCOPED_TRACE(cycle.name);
    // Each cycle must be broken as typed, so a nonempty result is a real correction.
    ASSERT_FALSE(continuous(cycle.points, cycle.curves, cycle.mode));
    const CorrectionOptions options = optionsFor(cycle);
    const auto candidates = searchLogSpace(cycle.points, cycle.curves, options);
    EXPECT_FALSE(candidates.empty());
    // The default search returns at most 80 candidates here.
    EXPECT_LE(candidates.size(), 80u);
    expectSound(cycle, options, candidates);
  }
}

TEST(SearchLogSpace, KeepsWhatItMayNotVaryAndWhatIsLocked) {
  struct Case {
    const char* name;
    bool varySpans, varyChanges;
    // The two flags say whether spans and height changes may move; the lists lock whole segments'
    // spans or height changes by index.
    std::vector<std::size_t> lockedSegments, lockedLengths;
  };
  const Case cases[] = {{"spans only", true, false, {}, {}},
                        {"changes only", false, true, {}, {}},
                        {"locked span", true, true, {1}, {}},
                        {"locked length", true, true, {}, {2}},
                        {"both locked", true, true, {0}, {1}}};
  const Project decimals = test::typedDecimals();
  // Lowest and highest displacement, the last point (a repeat of the first) left out.
  const auto range = [](const std::vector<Point>& points) {
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end() - 1, [](const Point& a, const Point& b) { return a.y < b.y; });
    return std::pair{low->y, high->y};
  };
  for (const Cycle& cycle :
       {eightSegments(), Cycle{"decimals", decimals.points, decimals.selectedCurves}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(cycle.name) + ", " + c.name);
      CorrectionOptions options = optionsFor(cycle);
      options.lockedSegments = c.lockedSegments;
      options.lockedLengths = c.lockedLengths;
      const auto candidates =
          searchLogSpace(cycle.points, cycle.curves, options, 48, c.varySpans, c.varyChanges);
      EXPECT_FALSE(candidates.empty());
      expectSound(cycle, options, candidates);
      // Exactly as typed: what does not vary, and the stroke's ends, which the search keeps.
      for (const CorrectionCandidate& candidate : candidates) {
        for (std::size_t k = 0; k < cycle.points.size(); ++k) {
          // What may not vary must come back bit for bit as typed, not merely close.
          if (!c.varySpans) {
            EXPECT_EQ(candidate.points[k].x, cycle.points[k].x) << k;
          }
          if (!c.varyChanges) {
            EXPECT_EQ(candidate.points[k].y, cycle.points[k].y) << k;
          }
        }
        // The lowest and highest heights stay exactly as typed even when changes vary.
        EXPECT_EQ(range(candidate.points), range(cycle.points));
      }
    }
  }
}

// A dwell typed a hair off flat (within what the diagnosis forgives) moves nothing: the search
// neither carries its step into the other segments nor leaves the cycle open.
TEST(SearchLogSpace, ANearlyFlatDwellCarriesNoStep) {
  Cycle cycle = eightSegments();
  // Point 5 ends the dwell that starts at point 4, so this lifts the dwell's far end by 5e-8 and
  // leaves it not quite flat.
  cycle.points[5].y += 5e-8;
  const CorrectionOptions options = optionsFor(cycle);
  // Only height changes may vary, so the offset can only be kept or flattened.
  const auto candidates = searchLogSpace(cycle.points, cycle.curves, options, 48, false, true);
  ASSERT_FALSE(candidates.empty());
  for (const CorrectionCandidate& candidate : candidates) {
    const std::vector<Point>& p = candidate.points;
    EXPECT_EQ(p.back().y, p.front().y);
    // Either both ends as typed, or flat to the rounding of the sums that place them.
    const bool typed = p[4].y == cycle.points[4].y && p[5].y == cycle.points[5].y;
    // Any flattening may leave at most 1e-12 of rounding from the sums that place the points.
    EXPECT_TRUE(typed || std::fabs(p[5].y - p[4].y) <= 1e-12) << p[4].y << " " << p[5].y;
  }
}

TEST(SearchLogSpace, StaysWithinTheLimits) {
  const Cycle cycle = carried();
  CorrectionOptions options = optionsFor(cycle);
  options.maximumVariationEnabled = true;
  // With 10% and 20%, spans may move by at most 36° each, and height changes by a fifth of the
  // largest displacement.
  options.maximumBetaVariationPercent = 10;
  options.maximumDeltaVariationPercent = 20;
  const auto candidates = searchLogSpace(cycle.points, cycle.curves, options);
  EXPECT_FALSE(candidates.empty());
  expectSound(cycle, options, candidates);
}

// The search must not depend on anything that varies between runs: same count, same keys, and
// coordinates equal bit for bit.
TEST(SearchLogSpace, RepeatedRunsGiveTheSameCandidatesInTheSameOrder) {
  for (const Cycle& cycle : discontinuousCycles()) {
    SCOPED_TRACE(cycle.name);
    const auto first = searchLogSpace(cycle.points, cycle.curves, optionsFor(cycle));
    const auto second = searchLogSpace(cycle.points, cycle.curves, optionsFor(cycle));
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(candidateKey(first[i]), candidateKey(second[i]));
      for (std::size_t k = 0; k < first[i].points.size(); ++k) {
        EXPECT_EQ(first[i].points[k].x, second[i].points[k].x);
        EXPECT_EQ(first[i].points[k].y, second[i].points[k].y);
      }
    }
  }
}

TEST(SearchLogSpace, ReportsNothingWhenNoSolutionCanExist) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    Curves curves;
    MatchMode mode = MatchMode::va;
  };
  // Each case cannot be made continuous: a dwell between different heights, a fall law on a rise,
  // velocity running into a flat end, a velocity carried with the wrong sign, a zero span, a jerk
  // jump under vaj, and two curves with a single segment.
  const Case cases[] = {
      {"dwell that changes",
       pointsOf({{0, 0}, {120, 10}, {240, 20}, {360, 0}}),
       {"P345-S", "W", "P345-D"}},
      {"change against its law", pointsOf({{0, 0}, {180, 10}, {360, 0}}), {"P345-D", "P345-S"}},
      {"velocity into the closing dwell",
       pointsOf({{0, 0}, {100, 10}, {200, 20}, {300, 20}}),
       {"C1", "VC-S", "W"}},
      {"opposite velocities",
       pointsOf({{0, 0}, {90, 10}, {180, 20}, {270, 10}, {360, 0}}),
       {"C1", "VC-S", "VC-D", "C4"}},
      {"zero span", pointsOf({{0, 0}, {180, 10}, {180, 10}, {360, 0}}), {"P345-S", "W", "P345-D"}},
      {"jerk jumps under vaj", eightSegments().points, eightSegments().curves, MatchMode::vaj},
      {"points missing", pointsOf({{0, 0}, {360, 0}}), {"P345-S", "P345-D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectionOptions options;
    options.curveMatchMode = c.mode;
    EXPECT_TRUE(searchLogSpace(c.points, c.curves, options).empty());
    // The limit ladder must give up on the same cases instead of relaxing its way to a result.
    EXPECT_TRUE(searchWithLimitLadder(c.points, c.curves, options).empty());
  }
}

TEST(SearchLogSpace, NeverChangesItsInputs) {
  const Cycle cycle = eightSegments();
  const std::vector<Point> points = cycle.points;
  const Curves curves = cycle.curves;
  // The call's return is ignored; only the copies passed in are checked afterwards against the
  // cycle's originals.
  searchWithLimitLadder(points, curves, optionsFor(cycle));
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(points[k].x, cycle.points[k].x);
    EXPECT_EQ(points[k].y, cycle.points[k].y);
  }
  EXPECT_EQ(curves, cycle.curves);
}

// The analytic Jacobian against central differences of the residuals, at the uncorrected
// values, the middle of the bounds and a point between.
TEST(LogSpaceJacobian, AgreesWithCentralDifferences) {
  // The three default setups, plus carried with a 15% span limit and its second length locked, so
  // bounds and locks shape the problem too.
  std::vector<std::pair<Cycle, CorrectionOptions>> table;
  for (const Cycle& cycle : discontinuousCycles()) table.emplace_back(cycle, optionsFor(cycle));
  CorrectionOptions limited = optionsFor(carried());
  limited.maximumVariationEnabled = true;
  limited.maximumBetaVariationPercent = 15;
  limited.lockedLengths = {1};
  table.emplace_back(carried(), limited);
  for (const auto& [cycle, options] : table) {
    SCOPED_TRACE(cycle.name);
    const auto problem = logSpaceProblem(cycle.points, cycle.curves, options);
    ASSERT_TRUE(problem);
    // The check is meaningless without at least one variable the search may move.
    ASSERT_FALSE(problem->movable.empty());
    std::vector<double> middle = problem->initial, between = problem->initial;
    for (std::size_t v : problem->movable) {
      middle[v] = (problem->lower[v] + problem->upper[v]) / 2;
      between[v] = problem->lower[v] + 0.3 * (problem->upper[v] - problem->lower[v]);
    }
    for (const std::vector<double>& at : {problem->initial, middle, between}) {
      const auto jacobian = logSpaceJacobian(*problem, at);
      const auto residuals = logSpaceResiduals(*problem, at);
      ASSERT_EQ(jacobian.size(), residuals.size());
      for (std::size_t c = 0; c < problem->movable.size(); ++c) {
        // Each movable variable in turn is nudged by ±1e-6, and the slope of each residual is
        // compared with column c of its Jacobian row.
        const double h = 1e-6;
        std::vector<double> up = at, down = at;
        up[problem->movable[c]] += h;
        down[problem->movable[c]] -= h;
        const auto above = logSpaceResiduals(*problem, up);
        const auto below = logSpaceResiduals(*problem, down);
        for (std::size_t i = 0; i < residuals.size(); ++i) {
          const double numeric = (above[i] - below[i]) / (2 * h);
          // The tolerance is absolute (1e-6) for slopes below 1 and relative above, so large
          // derivatives are not held to an impossible precision.
          EXPECT_NEAR(jacobian[i][c], numeric, 1e-6 * std::max(1.0, std::fabs(numeric)))
              << "residual " << i << ", movable " << c;
        }
      }
    }
  }
}

TEST(SearchWithLimitLadder, EveryCandidateIsContinuousAndWithinTheLimits) {
  for (const Cycle& cycle : discontinuousCycles()) {
    SCOPED_TRACE(cycle.name);
    // Every setup is run both unlimited and with 20% span and 40% height-change limits.
    for (bool limited : {false, true}) {
      CorrectionOptions options = optionsFor(cycle);
      options.maximumVariationEnabled = limited;
      options.maximumBetaVariationPercent = 20;
      options.maximumDeltaVariationPercent = 40;
      const auto candidates = searchWithLimitLadder(cycle.points, cycle.curves, options);
      // Only the unlimited run must find something; with limits on, an empty result passes, but
      // whatever is returned must still be sound.
      if (!limited) {
        EXPECT_FALSE(candidates.empty());
      }
      expectSound(cycle, options, candidates);
    }
  }
}

TEST(SearchWithLimitLadder, ZeroLimitsReturnOnlyAnAlreadyContinuousCycle) {
  CorrectionOptions options;
  options.maximumVariationEnabled = true;
  options.maximumBetaVariationPercent = 0;
  options.maximumDeltaVariationPercent = 0;
  const Cycle broken = carried();
  // With every variation capped at zero, a broken cycle cannot be moved, so nothing is returned.
  EXPECT_TRUE(searchWithLimitLadder(broken.points, broken.curves, options).empty());

  const std::vector<Point> points = pointsOf({{0, 0}, {150, 12}, {200, 12}, {360, 0}});
  const Curves curves = {"P345-S", "W", "P345-D"};
  // This cycle must already be continuous for the rest to mean anything.
  ASSERT_TRUE(continuous(points, curves, MatchMode::va));
  const auto candidates = searchWithLimitLadder(points, curves, options);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidateKey(candidates[0]),
            candidateKey(CorrectionCandidate{points, curves, {}, std::nullopt}));
  ASSERT_EQ(candidates[0].points.size(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(candidates[0].points[k].x, points[k].x) << k;
    EXPECT_EQ(candidates[0].points[k].y, points[k].y) << k;
  }
}

TEST(SearchWithLimitLadder, RepeatedRunsGiveTheSameCandidatesInTheSameOrder) {
  const Cycle cycle = eightSegments();
  const auto first = searchWithLimitLadder(cycle.points, cycle.curves, optionsFor(cycle));
  const auto second = searchWithLimitLadder(cycle.points, cycle.curves, optionsFor(cycle));
  ASSERT_EQ(first.size(), second.size());
  // Only the keys are compared here; the coordinate-level check is done for searchLogSpace above.
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(candidateKey(first[i]), candidateKey(second[i]));
}

}  // namespace
}  // namespace lobewright
