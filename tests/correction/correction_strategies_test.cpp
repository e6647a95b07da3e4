#include "correction/correction_strategies.h"

#include "correction/junctions.h"
#include "correction/log_space_search.h"
#include "correction/tolerances.h"
#include "engine/catalogue.h"
#include "engine/coupling.h"
#include "engine/custom_curve.h"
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
#include <string_view>
#include <utility>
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

  Cycle closingLocked = all.back();
  closingLocked.name = "closing, locks";
  closingLocked.options.lockedSegments = {1};
  closingLocked.options.lockedLengths = {4};
  all.push_back(closingLocked);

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
  all.push_back(fromProject("stretched rise", test::stretchedRise()));
  all.push_back(fromProject("typed decimals", test::typedDecimals()));
  Cycle decimalsLocked = all.back();
  decimalsLocked.name = "typed decimals, locks";
  decimalsLocked.options.lockedSegments = {5};
  decimalsLocked.options.lockedLengths = {4};
  all.push_back(decimalsLocked);
  return all;
}

Cycle cycleNamed(const std::string& name) {
  const auto all = cycles();
  return *std::find_if(all.begin(), all.end(), [&](const Cycle& c) { return c.name == name; });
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

bool allNear(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!nearEqual(a[i], b[i])) return false;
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
    if (!nearEqual(left.end, right.start) || !nearEqual(left.endV, right.startV) ||
        !nearEqual(left.endA, right.startA) ||
        (mode == MatchMode::vaj && !nearEqual(left.endJ, right.startJ))) {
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
    EXPECT_TRUE(nearEqual(low, newLow) && nearEqual(high, newHigh));
  }
  // What the method keeps comes back exactly as typed, not a rounding error away: displacements
  // under beta, angles under length, both under conditioned, the stroke's ends wherever the
  // stroke is kept, and the last point on the first.
  EXPECT_EQ(c.points.back().y, c.points.front().y);
  if (mode != CorrectionMode::transition) {
    for (std::size_t k = 0; k <= n; ++k) {
      if (mode == CorrectionMode::beta || mode == CorrectionMode::conditioned) {
        EXPECT_EQ(c.points[k].y, cycle.points[k].y) << k;
      }
      if (mode == CorrectionMode::length || mode == CorrectionMode::conditioned) {
        EXPECT_EQ(c.points[k].x, cycle.points[k].x) << k;
      }
    }
    // A locked span at either end of the cycle runs from or to a point that keeps its angle.
    for (std::size_t k : options.lockedSegments) {
      if (k == 0 || k + 1 == n) {
        EXPECT_EQ(spansOf(c.points)[k], spans[k]) << k;
      }
    }
  }
  if (mode == CorrectionMode::length || mode == CorrectionMode::betaLength) {
    EXPECT_EQ(range(c.points), range(cycle.points));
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
      if (k == u || c.curves[at(k)] != cycle.curves[k] || !nearEqual(newSpans[at(k)], spans[k]))
        return false;
    }
    for (std::size_t k : options.lockedLengths) {
      if (k == u || !nearEqual(newChanges[at(k)], changes[k])) return false;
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
      {true, true, true, true, true, true},    // closing, locks
      // At fixed spans the rise and return must change by the same stroke but carry one
      // acceleration across the top.
      {true, false, true, true, true, true},    // jerk matched
      {false, false, false, true, true, true},  // jerk flips
      // Rise and return must change by the same stroke and meet with one acceleration.
      {true, false, true, true, true, true},  // stretched rise
      {true, true, true, true, true, true},   // typed decimals
      {true, true, true, true, true, true},   // typed decimals, locks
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

      // Nothing changes the inputs.
      EXPECT_EQ(candidateKey({cycle.points, cycle.curves, {}, {}}),
                candidateKey({before.points, before.curves, {}, {}}));
    }
  }
}

TEST(CorrectionStrategies, TwoRunsGiveTheSameCandidates) {
  for (const Cycle& cycle :
       {cycleNamed("eight-segment roller, locks"), cycleNamed("closing, locks")}) {
    for (CorrectionMode mode : kModes) {
      SCOPED_TRACE(cycle.name + ", " + std::string(enumText(mode)));
      const CorrectionOptions options = optionsFor(cycle, mode);
      const auto first =
          generateCandidates(cycle.points, cycle.curves, options, cycle.customCurves);
      const auto second =
          generateCandidates(cycle.points, cycle.curves, options, cycle.customCurves);
      ASSERT_EQ(second.size(), first.size());
      for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(candidateKey(second[k]), candidateKey(first[k]));
      }
    }
  }
}

// Candidates are built only as they are taken: a visitor that takes a few stops the method
// there, and what it took is where the full list starts. On a long cycle every method stays
// within its cap, where the span solve alone has millions of variants.
TEST(CorrectionStrategies, CandidatesAreBuiltOnlyAsTheyAreTaken) {
  const Cycle cycle = cycleNamed("eight-segment roller");
  for (CorrectionMode mode : kModes) {
    SCOPED_TRACE(enumText(mode));
    const CorrectionOptions options = optionsFor(cycle, mode);
    const auto all = generateCandidates(cycle.points, cycle.curves, options, cycle.customCurves);
    if (all.size() < 2) continue;
    std::vector<CorrectionCandidate> taken;
    const std::size_t proposed = visitCandidates(cycle.points, cycle.curves, options,
                                                 cycle.customCurves, [&](CorrectionCandidate c) {
                                                   taken.push_back(std::move(c));
                                                   return taken.size() < 2;
                                                 });
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(candidateKey(taken[0]), candidateKey(all[0]));
    EXPECT_EQ(candidateKey(taken[1]), candidateKey(all[1]));
    EXPECT_LE(proposed, all.size());
  }

  const Project project = test::repeatedEightSegmentRoller(125);
  const std::optional<BetaSolveResult> solved =
      solveBetaRatios(project.points, project.selectedCurves, CorrectionOptions{});
  ASSERT_TRUE(solved);
  EXPECT_GT(solved->components.size(), 250u);  // 4·C(C−1)/2 variants: over 100000
  EXPECT_EQ(betaVariants(*solved, 7).size(), 7u);
  EXPECT_EQ(betaCandidates(project.points, project.selectedCurves, CorrectionOptions{}, 7).size(),
            7u);
  for (CorrectionMode mode : {CorrectionMode::beta, CorrectionMode::curves}) {
    SCOPED_TRACE(enumText(mode));
    CorrectionOptions options;
    options.mode = mode;
    std::size_t visited = 0;
    const std::size_t proposed = visitCandidates(project.points, project.selectedCurves, options,
                                                 {}, [&](CorrectionCandidate) {
                                                   ++visited;
                                                   return true;
                                                 });
    EXPECT_LE(visited, proposed);
    EXPECT_LE(proposed, mode == CorrectionMode::curves ? 160u : 5000u);
  }
}

// Law sequences found by trying every combination of each segment's choices: the current law
// first, then the laws the direction rule allows. Taken in the order a depth-first search meets
// them for 0, 1, 2 … changes, cut at the limit, then sorted by changes and collated text.
std::vector<Curves> everySequence(const Cycle& cycle, const CorrectionOptions& options,
                                  std::size_t limit) {
  const std::size_t n = cycle.curves.size();
  const MatchRule rule{cycle.mode, false};
  std::vector<std::vector<std::string>> choices(n);
  for (std::size_t k = 0; k < n; ++k) {
    choices[k].push_back(cycle.curves[k]);
    if (std::find(options.lockedSegments.begin(), options.lockedSegments.end(), k) !=
        options.lockedSegments.end())
      continue;
    for (std::string_view code : possibleCurves(cycle.points[k].y, cycle.points[k + 1].y)) {
      if (code != cycle.curves[k]) choices[k].emplace_back(code);
    }
  }
  const bool closing = cycle.points.back().x < 360 - 1e-7;
  std::vector<std::vector<Curves>> byChanges(n + 1);
  std::vector<std::size_t> index(n, 0);
  while (true) {
    Curves sequence;
    std::size_t changes = 0;
    for (std::size_t k = 0; k < n; ++k) {
      sequence.push_back(choices[k][index[k]]);
      if (index[k] != 0) ++changes;
    }
    bool valid = closing ? areCompatible(sequence.back(), "W", rule) &&
                               areCompatible("W", sequence.front(), rule)
                         : areCompatible(sequence.back(), sequence.front(), rule);
    for (std::size_t k = 0; k + 1 < n; ++k) {
      valid = valid && areCompatible(sequence[k], sequence[k + 1], rule);
    }
    if (valid) byChanges[changes].push_back(sequence);
    std::size_t k = n;
    while (k > 0 && ++index[k - 1] == choices[k - 1].size()) index[--k] = 0;
    if (k == 0) break;
  }
  std::vector<std::pair<std::size_t, Curves>> kept;
  for (std::size_t c = 0; c <= n; ++c) {
    for (const Curves& sequence : byChanges[c]) {
      if (kept.size() < limit) kept.push_back({c, sequence});
    }
  }
  const auto collated = [](const Curves& sequence) {
    std::string text;
    for (const std::string& code : sequence) text += (text.empty() ? "" : "|") + code;
    for (char& ch : text) ch = ch == '-' ? '\x01' : ch == '|' ? '\x02' : ch;
    return text;
  };
  std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : collated(a.second) < collated(b.second);
  });
  std::vector<Curves> sequences;
  for (const auto& [changes, sequence] : kept) sequences.push_back(sequence);
  return sequences;
}

TEST(CorrectionStrategies, CurveSequencesAreEveryCompatibleSequenceInOrder) {
  Cycle closing{"closing",
                pointsOf({{0, 0}, {100, 20}, {200, 5}, {300, 5}}),
                {"C5", "C6", "W"},
                MatchMode::vaj,
                {},
                {}};
  Cycle lockedRise = fromProject("example 2, rise locked", test::discontinuousExample(2));
  lockedRise.options.lockedSegments = {0};
  Cycle custom = fromProject("example 1, custom rise", test::discontinuousExample(1));
  custom.curves[0] = "mine";
  struct Case {
    Cycle cycle;
    std::size_t limit;
  };
  const Case cases[] = {
      {fromProject("example 1", test::discontinuousExample(1)), 5000},
      {fromProject("example 1, cut", test::discontinuousExample(1)), 40},
      {fromProject("example 2", test::discontinuousExample(2)), 5000},
      {lockedRise, 5000},
      {closing, 5000},
      {custom, 5000},
      {{"one dwell, closed automatically",
        pointsOf({{0, 5}, {300, 5}}),
        {"W"},
        MatchMode::vaj,
        {},
        {}},
       5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycle.name);
    const CorrectionOptions options = optionsFor(c.cycle, CorrectionMode::curves);
    const auto expected = everySequence(c.cycle, options, c.limit);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(curveSequences(c.cycle.points, c.cycle.curves, options, c.limit), expected);
  }
}

TEST(CorrectionStrategies, TheUsersOwnCompatibleSequenceComesFirstThenOneChange) {
  const Project project = test::eightSegmentRoller();
  const auto sequences =
      curveSequences(project.points, project.selectedCurves,
                     optionsFor(fromProject("", project), CorrectionMode::curves));
  ASSERT_GE(sequences.size(), 2u);
  EXPECT_EQ(sequences[0], project.selectedCurves);
  std::size_t changes = 0;
  for (std::size_t k = 0; k < sequences[1].size(); ++k) {
    if (sequences[1][k] != project.selectedCurves[k]) ++changes;
  }
  EXPECT_EQ(changes, 1u);
}

// Custom curves pass no junction test: every segment holding one must change, and a locked one
// leaves nothing. The search must not wander through every combination of fewer changes.
TEST(CorrectionStrategies, CustomCurvesMustAllChange) {
  const Project project = test::eightSegmentRoller();
  const Curves custom = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
  for (MatchMode mode : {MatchMode::va, MatchMode::vaj}) {
    CorrectionOptions options;
    options.curveMatchMode = mode;
    const auto sequences = curveSequences(project.points, custom, options, 2000);
    EXPECT_EQ(sequences.size(), 2000u);
    const MatchRule rule{mode, false};
    for (const Curves& sequence : sequences) {
      for (std::size_t k = 0; k < sequence.size(); ++k) {
        EXPECT_TRUE(areCompatible(sequence[k], sequence[(k + 1) % sequence.size()], rule));
      }
    }
    options.lockedSegments = {6};
    EXPECT_TRUE(curveSequences(project.points, custom, options).empty());
  }
}

// The curves method taken step by step with the solvers themselves: for each sequence in turn the
// first three span solutions and the length solution, up to 160; below 80, each sequence's first
// four limit-ladder solutions, up to 160; of those, the continuous ones.
std::vector<CorrectionCandidate> curvesStepByStep(const Cycle& cycle,
                                                  const CorrectionOptions& options) {
  std::vector<CorrectionCandidate> found;
  const auto take = [&](std::vector<CorrectionCandidate> batch, std::size_t first) {
    for (std::size_t i = 0; i < std::min(first, batch.size()) && found.size() < 160; ++i)
      found.push_back(batch[i]);
  };
  const auto sequences = curveSequences(cycle.points, cycle.curves, options);
  for (const Curves& sequence : sequences) {
    take(betaCandidates(cycle.points, sequence, options), 3);
    take(lengthCandidates(cycle.points, sequence, options), 1);
  }
  if (found.size() < 80) {
    for (const Curves& sequence : sequences)
      take(searchWithLimitLadder(cycle.points, sequence, options, 12), 4);
  }
  std::erase_if(found, [&](const CorrectionCandidate& c) {
    return !continuous(c.points, c.curves, cycle.mode);
  });
  return found;
}

TEST(CorrectionStrategies, CurvesTakesEachSequenceInTurn) {
  // The roller fills the cap from the direct solvers; under limits of 0.2 % the jerk-matched cycle
  // needs the ladder, and one of its sequences cannot meet them.
  Cycle limited = cycleNamed("jerk matched");
  limited.name = "jerk matched, limits";
  limited.options.maximumVariationEnabled = true;
  limited.options.maximumBetaVariationPercent = 0.2;
  limited.options.maximumDeltaVariationPercent = 0.2;
  for (const Cycle& cycle : {cycleNamed("eight-segment roller"), limited}) {
    SCOPED_TRACE(cycle.name);
    const CorrectionOptions options = optionsFor(cycle, CorrectionMode::curves);
    const auto expected = curvesStepByStep(cycle, options);
    const auto found = generateCandidates(cycle.points, cycle.curves, options);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(candidateKey(found[i]), candidateKey(expected[i]));
    }
  }
}

TEST(CorrectionStrategies, ACycleWithoutOneLawPerSegmentGivesNothing) {
  const Project project = test::eightSegmentRoller();
  const std::vector<Point> shortOfOne(project.points.begin(), project.points.end() - 1);
  for (CorrectionMode mode : kModes) {
    CorrectionOptions options;
    options.mode = mode;
    EXPECT_TRUE(generateCandidates(shortOfOne, project.selectedCurves, options).empty());
    EXPECT_TRUE(curveSequences(shortOfOne, project.selectedCurves, options).empty());
  }
}

TEST(CorrectionStrategies, TransitionSplitsOnlyFreeMovingSegments) {
  const Cycle cycle{"rise and return",
                    pointsOf({{0, 0}, {120, 20}, {180, 20}, {300, 0}, {360, 0}}),
                    {"P345-S", "W", "P345-D", "W"},
                    MatchMode::va,
                    {},
                    {}};
  CorrectionOptions options = optionsFor(cycle, CorrectionMode::transition);
  options.lockedSegments = {0};
  const auto candidates = generateCandidates(cycle.points, cycle.curves, options);
  ASSERT_FALSE(candidates.empty());
  for (const CorrectionCandidate& c : candidates) {
    // Only the return can have been split: rise, dwell, two falls, dwell.
    ASSERT_EQ(c.curves.size(), 5u);
    EXPECT_EQ(c.curves[0], "P345-S");
    EXPECT_NEAR(c.points[1].x, 120, 1e-7);
    const int directions[] = {1, 0, -1, -1, 0};
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(segmentDirection(c.points[k].y, c.points[k + 1].y), directions[k]);
    }
  }
  options.lockedLengths = {2};
  EXPECT_TRUE(generateCandidates(cycle.points, cycle.curves, options).empty());
}

TEST(CorrectionStrategies, ConditionedCurvesReplaceFreeSegments) {
  Cycle cycle{"rise, dwell driven by C5, return",
              pointsOf({{0, 0}, {90, 20}, {180, 20}, {270, 0}, {360, 0}}),
              {"mine", "C5", "P345-D", "W"},
              MatchMode::va,
              {},
              {}};
  CustomCurveDefinition mine =
      newCustomCurve(CurveFamily::generalPolynomial, 0, 20, MatchMode::va, "mine");
  CustomCurveDefinition spare = newCustomCurve(CurveFamily::bSpline, 0, 5, MatchMode::va, "spare");
  cycle.customCurves = {mine, spare};
  struct Case {
    MatchMode mode;
    std::vector<std::size_t> locked;
    std::string dwell;
    int degree, controlPoints;
  };
  const Case cases[] = {{MatchMode::va, {}, "W", 5, 6},
                        {MatchMode::vaj, {}, "W", 7, 8},
                        {MatchMode::va, {1}, "C5", 5, 6}};
  for (const Case& c : cases) {
    cycle.mode = c.mode;
    CorrectionOptions options = optionsFor(cycle, CorrectionMode::conditioned);
    options.lockedSegments = c.locked;
    const auto candidates =
        generateCandidates(cycle.points, cycle.curves, options, cycle.customCurves);
    ASSERT_EQ(candidates.size(), 2u);
    const std::string families[] = {"general-polynomial", "b-spline"};
    for (std::size_t f = 0; f < 2; ++f) {
      const CorrectionCandidate& candidate = candidates[f];
      const std::string id = "custom-correction-" + families[f] + "-2";
      EXPECT_EQ(candidate.curves, (Curves{"mine", c.dwell, id, "W"}));
      EXPECT_EQ(candidateKey(candidate), candidateKey({cycle.points, candidate.curves, {}, {}}));
      ASSERT_EQ(candidate.customCurves.size(), 2u);
      EXPECT_EQ(candidate.customCurves[0].id, "mine");
      EXPECT_EQ(candidate.customCurves[0].conditions.size(), mine.conditions.size());
      const CustomCurveDefinition& made = candidate.customCurves[1];
      EXPECT_EQ(made.id, id);
      ASSERT_EQ(made.conditions.size(), 2u);
      EXPECT_EQ(made.conditions[0].derivative, Derivative::s);
      EXPECT_EQ(made.conditions[0].value, 20);
      EXPECT_EQ(made.conditions[1].derivative, Derivative::s);
      EXPECT_EQ(made.conditions[1].value, 0);
      if (f == 1) {
        EXPECT_EQ(made.degree, c.degree);
        EXPECT_EQ(made.controlPointCount, c.controlPoints);
      }
    }
  }
}

// A curve kept from an earlier correction may sit on another segment now; the new curve must not
// take its id, or both segments would be solved as one curve.
TEST(CorrectionStrategies, ConditionedCurvesNeverShareAnId) {
  const std::vector<Point> points = pointsOf({{0, 0}, {90, 10}, {180, 20}, {270, 0}, {360, 0}});
  const std::string earlier = "custom-correction-general-polynomial-0";
  const Curves curves = {"P345-S", earlier, "P345-D", "W"};
  const std::vector<CustomCurveDefinition> customCurves = {
      newCustomCurve(CurveFamily::generalPolynomial, 10, 20, MatchMode::va, earlier)};
  CorrectionOptions options;
  options.mode = CorrectionMode::conditioned;
  const auto candidates = generateCandidates(points, curves, options, customCurves);
  ASSERT_EQ(candidates.size(), 2u);
  const CorrectionCandidate& c = candidates[0];
  EXPECT_EQ(c.curves,
            (Curves{earlier + "-2", earlier, "custom-correction-general-polynomial-2", "W"}));
  ASSERT_EQ(c.customCurves.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(c.customCurves[k].id, c.curves[k]);
    EXPECT_EQ(c.customCurves[k].conditions[0].value, points[k].y);
    EXPECT_EQ(c.customCurves[k].conditions[1].value, points[k + 1].y);
  }
  EXPECT_TRUE(continuous(c.points, c.curves, MatchMode::va, c.customCurves));
}

// The user's cycle with one change applied, judged under one method and its options.
struct AcceptanceCase {
  const char* name;
  CorrectionMode mode;
  void (*configure)(CorrectionOptions&);
  void (*change)(CorrectionCandidate&);
  bool accepted;
};

TEST(CorrectionStrategies, AcceptanceKeepsWhatEachMethodMustKeep) {
  const Project project = test::eightSegmentRoller();
  const auto noLimits = [](CorrectionOptions&) {};
  const auto fivePercent = [](CorrectionOptions& o) {
    o.maximumVariationEnabled = true;
    o.maximumBetaVariationPercent = 5;
  };
  const auto lockFirst = [](CorrectionOptions& o) {
    o.lockedSegments = {0};
    o.lockedLengths = {1};
  };
  const AcceptanceCase cases[] = {
      {"spans exchanged", CorrectionMode::beta, noLimits,
       [](CorrectionCandidate& c) { c.points[1].x += 4; }, true},
      {"a change moved", CorrectionMode::beta, noLimits,
       [](CorrectionCandidate& c) { c.points[2].y += 1; }, false},
      {"a law changed", CorrectionMode::betaLength, noLimits,
       [](CorrectionCandidate& c) { c.curves[0] = "H1"; }, false},
      {"spans under length", CorrectionMode::length, noLimits,
       [](CorrectionCandidate& c) { c.points[1].x += 4; }, false},
      {"top lowered", CorrectionMode::length, noLimits,
       [](CorrectionCandidate& c) { c.points[3].y = c.points[4].y = 29; }, false},
      {"top lowered, curves", CorrectionMode::curves, noLimits,
       [](CorrectionCandidate& c) { c.points[3].y = c.points[4].y = 29; }, true},
      {"17.9° within 5 %", CorrectionMode::curves, fivePercent,
       [](CorrectionCandidate& c) { c.points[1].x += 17.9; }, true},
      {"18.1° beyond 5 %", CorrectionMode::curves, fivePercent,
       [](CorrectionCandidate& c) { c.points[1].x += 18.1; }, false},
      {"locked law changed", CorrectionMode::curves, lockFirst,
       [](CorrectionCandidate& c) { c.curves[0] = "H1"; }, false},
      {"locked span changed", CorrectionMode::curves, lockFirst,
       [](CorrectionCandidate& c) { c.points[1].x += 1; }, false},
      {"locked change changed", CorrectionMode::curves, lockFirst,
       [](CorrectionCandidate& c) { c.points[2].y += 1; }, false},
      {"free law changed", CorrectionMode::curves, lockFirst,
       [](CorrectionCandidate& c) { c.curves[2] = "H2"; }, true},
      {"conditioned law", CorrectionMode::conditioned, noLimits,
       [](CorrectionCandidate& c) { c.curves[0] = "custom-correction-b-spline-0"; }, true},
      {"conditioned span", CorrectionMode::conditioned, noLimits,
       [](CorrectionCandidate& c) { c.points[1].x += 4; }, false},
      {"extra segment, transition", CorrectionMode::transition, lockFirst,
       [](CorrectionCandidate& c) {
         c.points.insert(c.points.begin() + 1, Point{10, 1, {}, {}, {}});
         c.curves.insert(c.curves.begin(), "C1");
       },
       true},
      {"extra segment, curves", CorrectionMode::curves, noLimits,
       [](CorrectionCandidate& c) {
         c.points.insert(c.points.begin() + 1, Point{10, 1, {}, {}, {}});
         c.curves.insert(c.curves.begin(), "C1");
       },
       false},
      {"a point missing", CorrectionMode::transition, noLimits,
       [](CorrectionCandidate& c) { c.points.pop_back(); }, false},
  };
  for (const AcceptanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectionOptions options;
    options.mode = c.mode;
    c.configure(options);
    CorrectionCandidate candidate{project.points, project.selectedCurves, {}, {}};
    c.change(candidate);
    EXPECT_EQ(acceptCandidate(project.points, project.selectedCurves, candidate, options),
              c.accepted);
  }
}

TEST(CorrectionStrategies, ASpanCorrectionMustNotChangeDisplacements) {
  const Project project = test::eightSegmentRoller();
  CorrectionOptions options;
  const auto corrected = lengthCandidates(project.points, project.selectedCurves, options);
  ASSERT_EQ(corrected.size(), 1u);
  ASSERT_TRUE(continuous(corrected[0].points, corrected[0].curves, MatchMode::va));
  for (const auto& [mode, accepted] :
       {std::pair{CorrectionMode::beta, false}, std::pair{CorrectionMode::length, true}}) {
    options.mode = mode;
    EXPECT_EQ(acceptCandidate(project.points, project.selectedCurves, corrected[0], options),
              accepted);
  }
}

}  // namespace
}  // namespace lobewright
