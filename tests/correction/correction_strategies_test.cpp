#include "correction/correction_strategies.h"

#include "correction/junctions.h"
#include "engine/catalogue.h"
#include "engine/coupling.h"
#include "engine/cycle.h"
#include "engine/signs.h"
#include "tests/support/cycles.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using Curves = std::vector<std::string>;
using test::continuous;
using test::pointsOf;
using test::spansOf;

constexpr CorrectionMode kModes[] = {CorrectionMode::beta,       CorrectionMode::length,
                                     CorrectionMode::betaLength, CorrectionMode::curves,
                                     CorrectionMode::transition, CorrectionMode::conditioned};

struct Cycle {
  std::string name;
  std::vector<Point> points;
  Curves curves;
  MatchMode mode = MatchMode::va;
  std::vector<CustomCurveDefinition> customCurves;
  CorrectionOptions options;  // locks and limits; the mode is set per run
};

Cycle fromProject(std::string name, const Project& project) {
  return {std::move(name),        project.points,       project.selectedCurves,
          project.curveMatchMode, project.customCurves, {}};
}

// A straight line from the segment's first to its second displacement, as the editor keeps it.
CustomCurveDefinition line(std::string id, double from, double to) {
  CustomCurveDefinition curve;
  curve.id = id;
  curve.polynomialMode = PolynomialMode::conditionDriven;
  curve.degree = 1;
  curve.conditions = {{id + "-s0", 0, Derivative::s, from}, {id + "-s1", 1, Derivative::s, to}};
  return curve;
}

std::vector<Cycle> cycles() {
  std::vector<Cycle> all;
  for (int number = 1; number <= 3; ++number) {
    all.push_back(
        fromProject("example " + std::to_string(number), test::discontinuousExample(number)));
  }
  all.push_back(fromProject("eight-segment roller", test::eightSegmentRoller()));

  Cycle locked = fromProject("eight-segment roller, locks", test::eightSegmentRoller());
  locked.options.lockedSegments = {1};
  locked.options.lockedLengths = {5};
  all.push_back(locked);

  Cycle limited = fromProject("eight-segment roller, limits", test::eightSegmentRoller());
  limited.options.maximumVariationEnabled = true;
  limited.options.maximumBetaVariationPercent = 5;
  limited.options.maximumDeltaVariationPercent = 20;
  all.push_back(limited);

  // The constant-velocity rise drawn as a straight custom line.
  Cycle lined =
      fromProject("eight-segment roller, linear custom curve", test::eightSegmentRoller());
  lined.curves[1] = "line";
  lined.customCurves = {line("line", 5, 25)};
  all.push_back(lined);

  // Velocity carried through the rise, closed automatically by a dwell from 300°.
  all.push_back({"closing",
                 pointsOf({{0, 0}, {50, 4}, {100, 14}, {160, 30}, {220, 30}, {300, 0}}),
                 {"C1", "VC-S", "C2", "W", "P345-D"},
                 MatchMode::va,
                 {},
                 {}});

  // Under vaj: the dwell-rise-return whose acceleration runs through the top with mismatched
  // spans, and a rise and return whose jerk flips sign at the top.
  all.push_back({"jerk matched",
                 pointsOf({{0, 0}, {100, 25}, {180, 0}, {360, 0}}),
                 {"DH-S", "DH-D", "W"},
                 MatchMode::vaj,
                 {},
                 {}});
  all.push_back({"jerk flips",
                 pointsOf({{0, 0}, {120, 20}, {180, 20}, {300, 0}, {360, 0}}),
                 {"P345-S", "W", "P345-D", "W"},
                 MatchMode::vaj,
                 {},
                 {}});
  return all;
}

CorrectionOptions optionsFor(const Cycle& cycle, CorrectionMode mode) {
  CorrectionOptions options = cycle.options;
  options.mode = mode;
  options.curveMatchMode = cycle.mode;
  return options;
}

const std::vector<CustomCurveDefinition>& customCurvesOf(const CorrectionCandidate& candidate,
                                                         const Cycle& cycle) {
  return candidate.customCurves.empty() ? cycle.customCurves : candidate.customCurves;
}

std::vector<double> changesOf(const std::vector<Point>& points) {
  std::vector<double> changes;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    changes.push_back(points[k + 1].y - points[k].y);
  return changes;
}

// Lowest and highest displacement, the last point (a repeat of the first) left out.
std::pair<double, double> range(const std::vector<Point>& points) {
  std::vector<double> ys;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) ys.push_back(points[k].y);
  return {*std::min_element(ys.begin(), ys.end()), *std::max_element(ys.begin(), ys.end())};
}

bool near(double a, double b) {
  return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool allNear(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!near(a[i], b[i])) return false;
  }
  return true;
}

// The cycle as the cycle solver evaluates it, closed by a dwell when it stops short of 360°,
// custom curves coupled to their neighbours: whether its laws meet at every junction, at the
// engine's equality tolerance (steep laws over short spans have derivatives in the millions).
bool solvedContinuous(const std::vector<Point>& points, const Curves& curves, MatchMode mode,
                      const std::vector<CustomCurveDefinition>& customCurves) {
  const ClosedCycle closed = closeCycle(points, curves, kCorrectionClosingThreshold);
  const std::vector<double> spans = spansOf(closed.points);
  const auto segments =
      evaluateSegments(closed.curves, spans, closed.points,
                       coupleCustomCurves(closed.points, closed.curves, customCurves, mode));
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const SegmentEvaluation& left = segments[k];
    const SegmentEvaluation& right = segments[(k + 1) % segments.size()];
    if (!near(left.end, right.start) || !near(left.endV, right.startV) ||
        !near(left.endA, right.startA) ||
        (mode == MatchMode::vaj && !near(left.endJ, right.startJ))) {
      return false;
    }
  }
  return true;
}

// What every accepted candidate of a method must be, checked from its own points and laws.
void expectSound(const Cycle& cycle, const CorrectionOptions& options,
                 const CorrectionCandidate& c) {
  const std::size_t n = cycle.curves.size();
  const std::vector<double> spans = spansOf(cycle.points), changes = changesOf(cycle.points);
  ASSERT_EQ(c.points.size(), c.curves.size() + 1);
  EXPECT_TRUE(continuous(c.points, c.curves, cycle.mode, customCurvesOf(c, cycle)));
  EXPECT_TRUE(solvedContinuous(c.points, c.curves, cycle.mode, customCurvesOf(c, cycle)));
  EXPECT_NEAR(c.points.front().x, cycle.points.front().x, 1e-9);
  EXPECT_NEAR(c.points.back().x, cycle.points.back().x, 1e-6);

  const CorrectionMode mode = options.mode;
  if (mode == CorrectionMode::transition) {
    ASSERT_EQ(c.curves.size(), n + 1);
  } else {
    ASSERT_EQ(c.curves.size(), n);
  }
  if (mode == CorrectionMode::beta || mode == CorrectionMode::length ||
      mode == CorrectionMode::betaLength) {
    EXPECT_EQ(c.curves, cycle.curves);
  }
  if (mode == CorrectionMode::beta) {
    EXPECT_TRUE(allNear(changesOf(c.points), changes));
  }
  if (mode == CorrectionMode::length || mode == CorrectionMode::conditioned) {
    EXPECT_TRUE(allNear(spansOf(c.points), spans));
  }
  if (mode == CorrectionMode::conditioned) {
    EXPECT_TRUE(allNear(changesOf(c.points), changes));
  }
  if (mode == CorrectionMode::length || mode == CorrectionMode::betaLength) {
    const auto [low, high] = range(cycle.points);
    const auto [newLow, newHigh] = range(c.points);
    EXPECT_TRUE(near(low, newLow) && near(high, newHigh));
  }
  if (mode == CorrectionMode::curves) {
    // The laws may change, but no segment turns round and no dwell starts to move; a segment may
    // shrink to nothing.
    for (std::size_t k = 0; k < n; ++k) {
      const int before = segmentDirection(cycle.points[k].y, cycle.points[k + 1].y);
      const int after = segmentDirection(c.points[k].y, c.points[k + 1].y);
      EXPECT_TRUE(after == before || (before != 0 && after == 0)) << k;
    }
  }

  // A transition shifts the segments after its split by one.
  std::vector<std::size_t> splits;
  if (mode == CorrectionMode::transition) {
    for (std::size_t u = 0; u < n; ++u) splits.push_back(u);
  } else {
    splits.push_back(n);
  }
  const auto honoursLocks = [&](std::size_t u) {
    const auto at = [u](std::size_t k) { return k > u ? k + 1 : k; };
    const std::vector<double> newSpans = spansOf(c.points), newChanges = changesOf(c.points);
    for (std::size_t k : options.lockedSegments) {
      if (k == u || c.curves[at(k)] != cycle.curves[k] || !near(newSpans[at(k)], spans[k]))
        return false;
    }
    for (std::size_t k : options.lockedLengths) {
      if (k == u || !near(newChanges[at(k)], changes[k])) return false;
    }
    return true;
  };
  EXPECT_TRUE(std::any_of(splits.begin(), splits.end(), honoursLocks));

  if (options.maximumVariationEnabled && mode != CorrectionMode::transition) {
    const std::vector<double> newSpans = spansOf(c.points), newChanges = changesOf(c.points);
    const double largest = range(cycle.points).second;
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_LE(std::fabs(newSpans[k] - spans[k]),
                3.6 * options.maximumBetaVariationPercent + 1e-7);
      EXPECT_LE(std::fabs(newChanges[k] - changes[k]),
                largest * options.maximumDeltaVariationPercent / 100 + 1e-7);
    }
  }
}

// Which methods find corrections at all, per cycle in the order of cycles(): a structural jump
// leaves nothing to the span and change methods, a transition needs fewer than eight segments.
struct Expected {
  bool beta, length, betaLength, curves, transition, conditioned;
  bool operator[](CorrectionMode mode) const {
    const bool found[] = {beta, length, betaLength, curves, transition, conditioned};
    return found[static_cast<int>(mode)];
  }
};

TEST(CorrectionStrategies, AcceptedCandidatesAreContinuousAndKeepWhatTheirMethodKeeps) {
  const Expected expected[] = {
      {false, false, false, true, true, true},   // example 1
      {false, false, false, true, true, true},   // example 2
      {false, false, false, true, false, true},  // example 3
      {true, true, true, true, false, true},     // eight-segment roller
      // The locked return change fixes the other two return changes through the velocity it
      // carries at the fixed spans, and they do not add up to the stroke.
      {true, false, true, true, false, true},  // locks
      {true, true, true, true, false, true},   // limits
      // The coupled neighbours take their velocities from the line's conditions, which have none,
      // so they start and end at rest beside a line that moves.
      {true, true, true, true, false, false},  // linear custom curve
      {true, true, true, true, true, true},    // closing
      // At fixed spans the rise and return must change by the same stroke but carry one
      // acceleration across the top.
      {true, false, true, true, true, true},    // jerk matched
      {false, false, false, true, true, true},  // jerk flips
  };
  const std::vector<Cycle> all = cycles();
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Cycle& cycle = all[i];
    for (CorrectionMode mode : kModes) {
      SCOPED_TRACE(cycle.name + ", " + std::string(enumText(mode)));
      const CorrectionOptions options = optionsFor(cycle, mode);
      const Cycle before = cycle;
      const auto candidates =
          generateCandidates(cycle.points, cycle.curves, options, cycle.customCurves);
      std::size_t accepted = 0;
      for (const CorrectionCandidate& c : candidates) {
        if (!acceptCandidate(cycle.points, cycle.curves, c, options)) continue;
        ++accepted;
        expectSound(cycle, options, c);
      }
      EXPECT_EQ(accepted > 0, expected[i][mode]);

      // Nothing changes the inputs, and a second run gives the same candidates.
      EXPECT_EQ(candidateKey({cycle.points, cycle.curves, {}, {}}),
                candidateKey({before.points, before.curves, {}, {}}));
      const auto again =
          generateCandidates(cycle.points, cycle.curves, options, cycle.customCurves);
      ASSERT_EQ(again.size(), candidates.size());
      for (std::size_t k = 0; k < again.size(); ++k) {
        EXPECT_EQ(candidateKey(again[k]), candidateKey(candidates[k]));
      }
    }
  }
}

}  // namespace
}  // namespace lobewright
