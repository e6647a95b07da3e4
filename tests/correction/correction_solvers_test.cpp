#include "correction/correction_solvers.h"

#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "engine/catalogue.h"
#include "tests/support/compatible_sequences.h"
#include "tests/support/cycles.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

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

// A rise in four laws whose velocity is carried across three junctions, a dwell and a return.
// The two constant-velocity segments change 10 and 20 mm: the second span must be twice the
// first. Equal spans make it discontinuous.
const std::vector<Point> kCarried =
    pointsOf({{0, 0}, {60, 5}, {120, 15}, {180, 35}, {240, 40}, {270, 40}, {360, 0}});
const Curves kCarriedCurves = {"C1", "VC-S", "VC-S", "C2", "W", "C6"};

CorrectionOptions withLocks(std::vector<std::size_t> locked) {
  CorrectionOptions options;
  options.lockedSegments = std::move(locked);
  return options;
}

TEST(CandidateKey, WritesCurvesPointsAndEccentricity) {
  CorrectionCandidate candidate{pointsOf({{0, 0}, {90.123456, 10}, {360, -0.000001}}),
                                {"P345-S", "P345-D"},
                                {},
                                std::nullopt};
  EXPECT_EQ(candidateKey(candidate),
            "P345-S|P345-D::0.00000,0.00000|90.12346,10.00000|360.00000,0.00000::e=unchanged");
  candidate.rollerEccentricity = -2.5;
  EXPECT_EQ(candidateKey(candidate),
            "P345-S|P345-D::0.00000,0.00000|90.12346,10.00000|360.00000,0.00000::e=-2.500000");
}

TEST(CurveQuantities, DirectionsAndUnitBoundaryValues) {
  struct Case {
    const char* code;
    int direction;
  };
  for (const Case& c : {Case{"P345-S", 1}, Case{"P345-D", -1}, Case{"VC-D", -1}, Case{"C1", 1},
                        Case{"W", 0}, Case{"custom-1", 0}, Case{"NOPE", 0}}) {
    EXPECT_EQ(curveDirection(c.code), c.direction) << c.code;
  }
  const UnitBoundaryValues rise = unitBoundaryValues("VC-S");
  EXPECT_DOUBLE_EQ(rise.start[0], 1);
  EXPECT_DOUBLE_EQ(rise.end[0], 1);
  EXPECT_DOUBLE_EQ(rise.end[1], 0);
  const UnitBoundaryValues custom = unitBoundaryValues("custom-1");
  for (int q = 0; q < 3; ++q) EXPECT_EQ(custom.start[q] + custom.end[q], 0);
  EXPECT_EQ(matchedOrders(MatchMode::va), 2);
  EXPECT_EQ(matchedOrders(MatchMode::vaj), 3);
}

TEST(CorrectionLimits, SpanBoundsAndDeltaLimit) {
  CorrectionOptions off;
  off.minimumBeta = 0.5;
  CorrectionOptions on = off;
  on.maximumVariationEnabled = true;
  on.maximumBetaVariationPercent = 5;  // 18°
  on.maximumDeltaVariationPercent = 10;
  struct Case {
    double beta;
    const CorrectionOptions* options;
    std::optional<double> percent;
    double lower, upper;
  };
  for (const Case& c :
       {Case{100, &off, {}, 0.5, 360}, Case{100, &on, {}, 82, 118}, Case{10, &on, {}, 0.5, 28},
        Case{350, &on, {}, 332, 360}, Case{100, &off, 10, 64, 136}, Case{100, &on, -3, 100, 100}}) {
    const SpanBounds bounds = spanBounds(c.beta, *c.options, c.percent);
    EXPECT_DOUBLE_EQ(bounds.lower, c.lower) << c.beta;
    EXPECT_DOUBLE_EQ(bounds.upper, c.upper) << c.beta;
  }
  const auto points = pointsOf({{0, -3}, {90, 40}, {200, 12}, {360, -3}});
  EXPECT_EQ(deltaLimit(points, off), std::nullopt);
  EXPECT_DOUBLE_EQ(*deltaLimit(points, on), 4);
  EXPECT_DOUBLE_EQ(*deltaLimit(points, off, 50), 20);
  EXPECT_DOUBLE_EQ(*deltaLimit(points, on, -1), 0);
  EXPECT_DOUBLE_EQ(largestDisplacement(pointsOf({{0, -3}, {360, -1}})), 0);
}

TEST(RebuildAngles, RunningSumsKeepDisplacementsAndConditions) {
  auto points = pointsOf({{0, 0}, {90, 10}, {200, 4}, {300, 7}});
  points[1].v = Nullable<double>(2.5);
  const auto rebuilt = rebuildAngles(points, std::vector<double>{100, 50, 150});
  ASSERT_EQ(rebuilt.size(), 4u);
  EXPECT_EQ(rebuilt[1].x, 100);
  EXPECT_EQ(rebuilt[2].x, 150);
  EXPECT_EQ(rebuilt[1].y, 10);
  EXPECT_EQ(rebuilt[1].v, points[1].v);
  // The last point keeps its angle and returns to the first displacement.
  EXPECT_EQ(rebuilt[3].x, 300);
  EXPECT_EQ(rebuilt[3].y, 0);
  // Without one span per segment nothing is moved.
  const auto unchanged = rebuildAngles(points, std::vector<double>{100, 50});
  EXPECT_EQ(unchanged[2].x, 200);
  EXPECT_EQ(unchanged[3].y, 7);
}

// Spans that are the typed ones, counted from either end of the cycle, lead to the typed angles
// exactly; running sums of these decimals miss 45.6 in the last bit.
TEST(RebuildAngles, TypedSpansFromEitherEndKeepTheTypedAngles) {
  const auto points = pointsOf({{0, 0}, {12.3, 2}, {45.6, 7}, {78.9, 9}, {100.7, 4}, {360, 0}});
  const std::vector<double> typed = spansOf(points);
  struct Case {
    const char* name;
    std::vector<double> spans;
    std::vector<bool> typedAngles;  // per point
  };
  const auto exchanged = [&](std::size_t a, std::size_t b) {
    std::vector<double> spans = typed;
    spans[a] += 5;
    spans[b] -= 5;
    return spans;
  };
  const Case cases[] = {
      {"all typed", typed, {true, true, true, true, true, true}},
      {"first two exchanged", exchanged(0, 1), {true, false, true, true, true, true}},
      {"last two exchanged", exchanged(3, 4), {true, true, true, true, false, true}},
      {"middle exchanged", exchanged(1, 3), {true, true, false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rebuilt = rebuildAngles(points, c.spans);
    ASSERT_EQ(rebuilt.size(), points.size());
    double angle = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (c.typedAngles[k]) {
        EXPECT_EQ(rebuilt[k].x, points[k].x) << k;
      } else {
        EXPECT_NEAR(rebuilt[k].x, angle, 1e-12) << k;
        EXPECT_NE(rebuilt[k].x, points[k].x) << k;
      }
      EXPECT_EQ(rebuilt[k].y, points[k].y) << k;
      if (k < c.spans.size()) angle += c.spans[k];
    }
  }
}

TEST(SolveBetaRatios, CarriedVelocityFixesTheRatioAndKeepsTheTotal) {
  ASSERT_FALSE(continuous(kCarried, kCarriedCurves, MatchMode::va));
  const auto solved = solveBetaRatios(kCarried, kCarriedCurves, CorrectionOptions{});
  ASSERT_TRUE(solved.has_value());
  EXPECT_DOUBLE_EQ(solved->totalAngle, 360);
  // The rise is one component; the dwell and the return stand alone.
  ASSERT_EQ(solved->components.size(), 3u);
  EXPECT_EQ(solved->components[0].indexes, (std::vector<std::size_t>{0, 1, 2, 3}));
  const auto variants = betaVariants(*solved);
  // Every pair of the three free components, four exchanges each, unless a bound stops them.
  EXPECT_GT(variants.size(), 1u);
  EXPECT_LE(variants.size(), 13u);
  EXPECT_EQ(variants.front(), solved->betas);
  for (const auto& spans : variants) {
    EXPECT_NEAR(spans[2], 2 * spans[1], 1e-9);
    EXPECT_NEAR(sum(spans), 360, 1e-9);
  }
  const auto candidates = betaCandidates(kCarried, kCarriedCurves, CorrectionOptions{});
  ASSERT_EQ(candidates.size(), variants.size());
  for (const CorrectionCandidate& c : candidates) {
    EXPECT_EQ(c.curves, kCarriedCurves);
    EXPECT_TRUE(continuous(c.points, c.curves, MatchMode::va)) << candidateKey(c);
    for (std::size_t k = 0; k < kCarried.size(); ++k) EXPECT_EQ(c.points[k].y, kCarried[k].y);
  }
  // Under vaj the half cycloid's end jerk meets the constant velocity's none.
  CorrectionOptions vaj;
  vaj.curveMatchMode = MatchMode::vaj;
  EXPECT_FALSE(solveBetaRatios(kCarried, kCarriedCurves, vaj).has_value());
  EXPECT_TRUE(betaCandidates(kCarried, kCarriedCurves, vaj).empty());
}

// The weighted relative change Σ p·(β/β₀ − 1)² the solve minimises, with plain weights.
double relativeChange(const std::vector<double>& spans, const std::vector<double>& original) {
  double total = 0;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    total += std::pow(spans[k] / original[k] - 1, 2);
  }
  return total;
}

TEST(SolveBetaRatios, NoExchangeBetweenComponentsChangesLess) {
  const auto solved = solveBetaRatios(kCarried, kCarriedCurves, CorrectionOptions{});
  ASSERT_TRUE(solved.has_value());
  const auto original = spansOf(kCarried);
  const double best = relativeChange(solved->betas, original);
  // Small exchanges between any two components that keep the total and the ratios.
  for (std::size_t a = 0; a < solved->components.size(); ++a) {
    for (std::size_t b = 0; b < solved->components.size(); ++b) {
      if (a == b) continue;
      const RatioComponent& ca = solved->components[a];
      const RatioComponent& cb = solved->components[b];
      const double wa = sum(ca.weights), wb = sum(cb.weights);
      auto spans = solved->betas;
      const double step = 1e-3;
      for (std::size_t i = 0; i < ca.indexes.size(); ++i)
        spans[ca.indexes[i]] += step * ca.weights[i];
      for (std::size_t i = 0; i < cb.indexes.size(); ++i) {
        spans[cb.indexes[i]] -= step * wa / wb * cb.weights[i];
      }
      EXPECT_NEAR(sum(spans), 360, 1e-9);
      EXPECT_GE(relativeChange(spans, original), best - 1e-12) << a << " to " << b;
    }
  }
}

TEST(SolveBetaRatios, LocksLimitsAndClosure) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    Curves curves;
    CorrectionOptions options;
    bool relax;
    bool solvable;
  };
  CorrectionOptions tight;
  tight.maximumVariationEnabled = true;
  tight.maximumBetaVariationPercent = 1;  // 3.6°: not enough to double a span
  CorrectionOptions wide = tight;
  wide.maximumBetaVariationPercent = 15;
  CorrectionOptions lockedWide = wide;
  lockedWide.lockedSegments = {1};
  CorrectionOptions huge;
  huge.minimumBeta = 70;  // six spans of at least 70° exceed the cycle
  const auto closing = pointsOf({{0, 0}, {60, 5}, {120, 15}, {180, 35}, {240, 40}, {300, 0}});
  const auto closingWithVelocity = pointsOf({{0, 0}, {100, 10}, {300, 30}});
  const std::vector<Case> cases = {
      {"free", kCarried, kCarriedCurves, {}, false, true},
      {"one lock", kCarried, kCarriedCurves, withLocks({1}), false, true},
      {"lock outside the rise", kCarried, kCarriedCurves, withLocks({4}), false, true},
      {"locks against the ratio", kCarried, kCarriedCurves, withLocks({1, 2}), false, false},
      // The scale the lock pins, times the lock's weight, misses its span in the last bit.
      {"lock far into a ratio component",
       pointsOf({{0, 0}, {42.2, 5}, {85.7, 19.1}, {130.2, 41}, {240, 45}, {270, 45}, {360, 0}}),
       kCarriedCurves, withLocks({2}), false, true},
      {"relaxed locks", kCarried, kCarriedCurves, withLocks({1, 2}), true, true},
      {"everything locked", kCarried, kCarriedCurves, withLocks({0, 1, 2, 3, 4, 5}), false, false},
      {"tight limit", kCarried, kCarriedCurves, tight, false, false},
      {"wide limit", kCarried, kCarriedCurves, wide, false, true},
      // The lock pins the second constant-velocity span at 120°, 60° from where it was.
      {"lock beyond a free span's limit", kCarried, kCarriedCurves, lockedWide, false, false},
      {"relaxed lock within the limit", kCarried, kCarriedCurves, lockedWide, true, true},
      {"minimum span", kCarried, kCarriedCurves, huge, false, false},
      {"closes at rest", closing, {"C1", "VC-S", "VC-S", "C2", "C6"}, {}, false, true},
      {"closes in motion", closingWithVelocity, {"C1", "VC-S"}, {}, false, false},
      {"dwell on a change",
       pointsOf({{0, 0}, {90, 10}, {200, 10}, {360, 0}}),
       {"C1", "VC-S", "C6"},
       {},
       false,
       false},
      {"one curve short", kCarried, {"C1", "VC-S"}, {}, false, false},
      {"not a number",
       pointsOf({{0, 0}, {NAN, 10}, {360, 0}}),
       {"P345-S", "P345-D"},
       {},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto solved = solveBetaRatios(c.points, c.curves, c.options, c.relax);
    ASSERT_EQ(solved.has_value(), c.solvable);
    if (!solved) continue;
    const auto original = spansOf(c.points);
    EXPECT_NEAR(sum(solved->betas), sum(original), 1e-6);
    for (std::size_t k = 0; k < original.size(); ++k) {
      const SpanBounds bounds = spanBounds(original[k], c.options);
      const bool locked = !c.relax && std::count(c.options.lockedSegments.begin(),
                                                 c.options.lockedSegments.end(), k) > 0;
      if (locked) {
        EXPECT_EQ(solved->betas[k], original[k]) << k;
      } else {
        EXPECT_GE(solved->betas[k], bounds.lower - 1e-7) << k;
        EXPECT_LE(solved->betas[k], bounds.upper + 1e-7) << k;
      }
    }
    for (const CorrectionCandidate& candidate : betaCandidates(c.points, c.curves, c.options)) {
      if (c.relax) break;
      EXPECT_TRUE(continuous(candidate.points, candidate.curves, MatchMode::va))
          << candidateKey(candidate);
      for (std::size_t k : c.options.lockedSegments) {
        EXPECT_NEAR(candidate.points[k + 1].x - candidate.points[k].x, spansOf(c.points)[k], 1e-9);
      }
    }
  }
}

TEST(BetaVariants, UnconstrainedJunctionsSplitComponentsThatExchangeSpans) {
  // Both laws start and end at rest: nothing ties the spans.
  const auto points = pointsOf({{0, 0}, {120, 10}, {360, 0}});
  const Curves curves = {"P345-S", "P345-D"};
  const auto solved = solveBetaRatios(points, curves, CorrectionOptions{});
  ASSERT_TRUE(solved.has_value());
  ASSERT_EQ(solved->components.size(), 2u);
  // Already continuous, so nothing moves.
  EXPECT_NEAR(solved->betas[0], 120, 1e-9);
  EXPECT_NEAR(solved->betas[1], 240, 1e-9);
  const auto variants = betaVariants(*solved);
  ASSERT_EQ(variants.size(), 5u);
  const double expected[] = {90, 105.6, 134.4, 150};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(variants[i + 1][0], expected[i], 1e-9);
    EXPECT_NEAR(variants[i + 1][1], 360 - expected[i], 1e-9);
  }
  // A locked component exchanges nothing.
  const auto locked = solveBetaRatios(points, curves, withLocks({0}));
  ASSERT_TRUE(locked.has_value());
  EXPECT_EQ(betaVariants(*locked).size(), 1u);
  // An exchange that would leave a span's bounds is left out.
  CorrectionOptions limited;
  limited.maximumVariationEnabled = true;
  limited.maximumBetaVariationPercent = 5;  // ±18°: only the ±12% exchanges (14.4°) fit
  const auto bounded = solveBetaRatios(points, curves, limited);
  ASSERT_TRUE(bounded.has_value());
  EXPECT_EQ(betaVariants(*bounded).size(), 3u);
}

// Every compatible sequence of library laws on a few cycles: whenever the span solve succeeds its
// spans make the cycle continuous, and a cycle that is continuous already keeps its spans.
TEST(SolveBetaRatios, SolvedSpansAreContinuousForEveryCompatibleSequence) {
  for (const auto& [points, mode, sequences] : test::everyCompatibleSequence(test::mixedCycles())) {
    CorrectionOptions options;
    options.curveMatchMode = mode;
    int solvedCount = 0;
    for (const CurveSequence& curves : sequences) {
      const auto solved = solveBetaRatios(points, curves, options);
      if (continuous(points, curves, mode)) {
        ASSERT_TRUE(solved.has_value());
        for (std::size_t k = 0; k < curves.size(); ++k) {
          EXPECT_NEAR(solved->betas[k], points[k + 1].x - points[k].x, 1e-6);
        }
      }
      if (!solved) continue;
      ++solvedCount;
      for (const CorrectionCandidate& c : betaCandidates(points, curves, options)) {
        ASSERT_TRUE(continuous(c.points, c.curves, mode)) << candidateKey(c);
      }
    }
    EXPECT_GT(solvedCount, 0);
  }
}

// What every length solution must keep: the spans, the stroke, the locked changes, the laws'
// directions, no displacement below 0; and it must be continuous.
void expectSoundLengths(const std::vector<Point>& points, const Curves& curves,
                        const CorrectionOptions& options, const std::vector<Point>& corrected) {
  ASSERT_EQ(corrected.size(), points.size());
  EXPECT_TRUE(continuous(corrected, curves, options.curveMatchMode));
  EXPECT_EQ(spansOf(corrected), spansOf(points));
  const std::size_t n = curves.size();
  double oldLow = points[0].y, oldHigh = points[0].y, newLow = corrected[0].y,
         newHigh = corrected[0].y;
  for (std::size_t k = 0; k < n; ++k) {
    oldLow = std::min(oldLow, points[k].y);
    oldHigh = std::max(oldHigh, points[k].y);
    newLow = std::min(newLow, corrected[k].y);
    newHigh = std::max(newHigh, corrected[k].y);
    EXPECT_GE(corrected[k].y, 0) << k;
    const double change = corrected[k + 1].y - corrected[k].y;
    EXPECT_GE(curveDirection(curves[k]) * change, -1e-7) << k;
  }
  // The stroke's ends are pinned, so they come back as typed.
  if (points.back().x >= 360 - 1e-7) {
    EXPECT_EQ(newLow, oldLow);
  }
  EXPECT_EQ(newHigh, oldHigh);
  EXPECT_EQ(corrected.back().y, corrected.front().y);
  for (std::size_t k : options.lockedLengths) {
    EXPECT_NEAR(corrected[k + 1].y - corrected[k].y, points[k + 1].y - points[k].y, 1e-7) << k;
  }
}

TEST(SolveLengths, ChangesThatMakeTheCycleContinuous) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    Curves curves;
    CorrectionOptions options;
    bool solvable;
  };
  // The three junctions of the rise fix its three inner displacements: a lock on a change of the
  // rise contradicts them, one on the dwell or the return repeats what the stroke already keeps.
  CorrectionOptions lockedRise;
  lockedRise.lockedLengths = {1};
  CorrectionOptions lockedRest;
  lockedRest.lockedLengths = {4, 5};
  CorrectionOptions tight;
  tight.maximumVariationEnabled = true;
  tight.maximumDeltaVariationPercent = 1;  // 0.4 mm
  CorrectionOptions vaj;
  vaj.curveMatchMode = MatchMode::vaj;
  const std::vector<Case> cases = {
      {"carried", kCarried, kCarriedCurves, {}, true},
      {"locked rise", kCarried, kCarriedCurves, lockedRise, false},
      {"locked dwell and return", kCarried, kCarriedCurves, lockedRest, true},
      {"tight limit", kCarried, kCarriedCurves, tight, false},
      {"jerk signs differ", kCarried, kCarriedCurves, vaj, false},
      {"continuous already",
       pointsOf({{0, 0}, {120, 10}, {360, 0}}),
       {"P345-S", "P345-D"},
       {},
       true},
      {"closes in motion", pointsOf({{0, 0}, {100, 10}, {300, 30}}), {"C1", "VC-S"}, {}, false},
      {"zero span",
       pointsOf({{0, 0}, {60, 5}, {60, 15}, {360, 0}}),
       {"C1", "VC-S", "C6"},
       {},
       false},
      {"one curve short", kCarried, {"C1"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto corrected = solveLengths(c.points, c.curves, c.options);
    ASSERT_EQ(corrected.has_value(), c.solvable);
    EXPECT_EQ(lengthCandidates(c.points, c.curves, c.options).size(), c.solvable ? 1u : 0u);
    if (corrected) expectSoundLengths(c.points, c.curves, c.options, *corrected);
  }
}

// The points pinned at the stroke's ends, and those a flat dwell or a locked change ties to them,
// come back exactly as typed; elimination would leave them a rounding error away.
TEST(SolveLengths, WhatThePinsHoldStaysAsTyped) {
  const Project decimals = test::typedDecimals();
  const std::vector<Point>& points = decimals.points;
  const Curves& curves = decimals.selectedCurves;
  ASSERT_FALSE(continuous(points, curves, MatchMode::va));
  CorrectionOptions locked;
  locked.lockedLengths = {4};
  for (const CorrectionOptions& options : {CorrectionOptions{}, locked}) {
    const auto corrected = solveLengths(points, curves, options);
    ASSERT_TRUE(corrected.has_value());
    expectSoundLengths(points, curves, options, *corrected);
    // Only the two inner points of the rise move.
    for (std::size_t k : {0, 3, 4, 5, 6}) {
      EXPECT_EQ((*corrected)[k].y, points[k].y) << k;
    }
    EXPECT_NE((*corrected)[1].y, points[1].y);
    EXPECT_NE((*corrected)[2].y, points[2].y);
  }
}

TEST(SolveLengths, AutomaticClosurePinsTheFirstPointAtZero) {
  // The fall from 5 mm to the lowest point becomes a fall of nothing.
  const auto points = pointsOf({{0, 5}, {100, 0}, {200, 10}, {300, 5}});
  const Curves curves = {"P345-D", "P345-S", "P345-D"};
  const auto corrected = solveLengths(points, curves, CorrectionOptions{});
  ASSERT_TRUE(corrected.has_value());
  EXPECT_EQ((*corrected)[0].y, 0);
  EXPECT_EQ((*corrected)[3].y, 0);
  EXPECT_NEAR((*corrected)[2].y, 10, 1e-9);
  EXPECT_TRUE(continuous(*corrected, curves, MatchMode::va));
}

// As for the spans: on every compatible sequence, a length solution is sound, and a cycle that
// is continuous already keeps its displacements (when it starts at 0 under automatic closure).
TEST(SolveLengths, SolvedChangesAreSoundForEveryCompatibleSequence) {
  for (const auto& [points, mode, sequences] : test::everyCompatibleSequence(test::mixedCycles())) {
    CorrectionOptions options;
    options.curveMatchMode = mode;
    int solvedCount = 0;
    for (const CurveSequence& curves : sequences) {
      SCOPED_TRACE(curves.front() + " " + curves.back());
      const auto corrected = solveLengths(points, curves, options);
      if (continuous(points, curves, mode)) {
        ASSERT_TRUE(corrected.has_value());
        for (std::size_t k = 0; k < points.size(); ++k) {
          EXPECT_NEAR((*corrected)[k].y, points[k].y, 1e-7);
        }
      }
      if (!corrected) continue;
      ++solvedCount;
      expectSoundLengths(points, curves, options, *corrected);
    }
    EXPECT_GT(solvedCount, 0);
  }
}

TEST(LockedBetaRootSearch, MovesChangesUntilTheLockedSpansFit) {
  struct Case {
    const char* name;
    std::vector<std::size_t> lockedSegments, lockedLengths;
    double betaPercent;  // the limits are on below 100
    bool strictFinds, found;
  };
  // A lock on the first constant-velocity span pins the second at twice its 60°: beyond a ±36°
  // limit, so only new changes let the lock hold.
  const std::vector<Case> cases = {
      {"no lock", {}, {}, 100, true, false},
      {"one lock", {1}, {}, 100, true, true},
      {"one lock, limited", {1}, {}, 10, false, true},
      {"one lock, limited, changes locked", {1}, {0, 1, 2, 3, 5}, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectionOptions options;
    options.lockedSegments = c.lockedSegments;
    options.lockedLengths = c.lockedLengths;
    options.maximumVariationEnabled = c.betaPercent < 100;
    options.maximumBetaVariationPercent = c.betaPercent;
    options.maximumDeltaVariationPercent = 50;  // 20 mm
    EXPECT_EQ(!betaCandidates(kCarried, kCarriedCurves, options).empty(), c.strictFinds);
    const auto candidates = lockedBetaRootSearch(kCarried, kCarriedCurves, options);
    EXPECT_EQ(!candidates.empty(), c.found);
    const auto limit = deltaLimit(kCarried, options);
    for (const CorrectionCandidate& candidate : candidates) {
      const auto& moved = candidate.points;
      ASSERT_EQ(candidate.curves, kCarriedCurves);
      ASSERT_TRUE(continuous(moved, candidate.curves, MatchMode::va)) << candidateKey(candidate);
      EXPECT_NEAR(sum(spansOf(moved)), 360, 1e-6);
      for (std::size_t k : c.lockedSegments) {
        EXPECT_NEAR(moved[k + 1].x - moved[k].x, kCarried[k + 1].x - kCarried[k].x, 1e-7);
      }
      for (std::size_t k = 0; k + 1 < moved.size(); ++k) {
        const double change = moved[k + 1].y - moved[k].y;
        const double before = kCarried[k + 1].y - kCarried[k].y;
        EXPECT_GE(curveDirection(kCarriedCurves[k]) * change, -1e-7) << k;
        if (limit) {
          EXPECT_LE(std::fabs(change - before), *limit + 1e-7) << k;
        }
      }
    }
  }
}

// A transfer moves the points between its two segments and a point move only its point; every
// other displacement stays exactly as typed, not a rounding error away.
TEST(LockedBetaRootSearch, PointsAMoveDoesNotReachStayAsTyped) {
  // Running sums of these changes miss 14.9 and everything after it in the last bit.
  const auto points =
      pointsOf({{0, 0}, {60, 5.3}, {120, 14.9}, {180, 35.1}, {240, 40.3}, {270, 40.3}, {360, 0}});
  const auto candidates = lockedBetaRootSearch(points, kCarriedCurves, withLocks({1}));
  ASSERT_FALSE(candidates.empty());
  for (const CorrectionCandidate& candidate : candidates) {
    SCOPED_TRACE(candidateKey(candidate));
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (std::fabs(candidate.points[k].y - points[k].y) <= 1e-9) {
        EXPECT_EQ(candidate.points[k].y, points[k].y) << k;
      }
    }
  }
}

TEST(SolveLengths, DisplacementsDrivenBelowZeroArePinnedThere) {
  // The two halves of the valley's fall must change alike; the nearest such changes take the
  // valley below 0 mm, so it is held at 0 and the fall's middle moves instead.
  const auto points = pointsOf({{0, 0}, {90, 10}, {150, 2}, {210, 0}, {270, 8}, {360, 0}});
  const Curves curves = {"P345-S", "C3", "C4", "P345-S", "P345-D"};
  const auto corrected = solveLengths(points, curves, CorrectionOptions{});
  ASSERT_TRUE(corrected.has_value());
  expectSoundLengths(points, curves, CorrectionOptions{}, *corrected);
  EXPECT_EQ((*corrected)[3].y, 0);
  EXPECT_GT((*corrected)[2].y, 2.5);
}

}  // namespace
}  // namespace lobewright
