// Speed of the automatic search and what follows it: enumerating law sequences up to the limit the
// workspace uses, sorting them by each criterion, diagnosing the junctions of a cycle (which
// the correction engine does for every candidate), and the correction's direct solvers.
#include "correction/correction_solvers.h"
#include "correction/correction_strategies.h"
#include "correction/junctions.h"
#include "correction/log_space_search.h"
#include "correction/possible_solutions.h"
#include "project/examples.h"
#include "tests/support/discontinuous_cycles.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

// Segments of equal span over the cycle, rising and falling by 10 mm in turn: with eight, tens
// of thousands of compatible sequences, so the search always runs to its limit.
std::vector<Point> alternatingCycle(int segments = 8) {
  std::vector<Point> points;
  for (int k = 0; k <= segments; ++k)
    points.push_back(Point{360.0 * k / segments, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
  return points;
}

void enumerateToTheLimit(benchmark::State& state) {
  const std::vector<Point> points = alternatingCycle();
  for (auto _ : state) {
    const EnumerationResult result = enumeratePossibleSolutions(points, 5000);
    if (result.profiles.size() != 5000 || !result.truncated)
      state.SkipWithError("not at the limit");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(enumerateToTheLimit)->Unit(benchmark::kMillisecond);

// A thousand segments at the workspace's limit: 5000 sequences of a thousand codes, the most the
// held list may take.
void enumerateThousandSegments(benchmark::State& state) {
  const std::vector<Point> points = alternatingCycle(1000);
  for (auto _ : state) {
    const EnumerationResult result = enumeratePossibleSolutions(points, 5000);
    if (result.profiles.size() != 5000) state.SkipWithError("not at the limit");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(enumerateThousandSegments)->Unit(benchmark::kMillisecond);

// The same sequences handed over one at a time, as the command line prints them.
void visitThousandSegments(benchmark::State& state) {
  const std::vector<Point> points = alternatingCycle(1000);
  for (auto _ : state) {
    std::size_t codes = 0;
    const EnumerationSummary summary = visitPossibleSolutions(
        points, 5000, {}, curveOptions(),
        [&](std::span<const std::string_view> sequence) { codes += sequence.size(); });
    if (summary.count != 5000) state.SkipWithError("not at the limit");
    benchmark::DoNotOptimize(codes);
  }
}
BENCHMARK(visitThousandSegments)->Unit(benchmark::kMillisecond);

void sortFiveThousand(benchmark::State& state, SortCriterion criterion) {
  const std::vector<Point> points = alternatingCycle();
  const EnumerationResult found = enumeratePossibleSolutions(points, 5000);
  const SortRollerData roller{100.0, 10.0, RotationDirection::clockwise};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        sortPossibleSolutions(points, found.profiles, criterion, found.customCurves, roller));
  }
}
BENCHMARK_CAPTURE(sortFiveThousand, acceleration, SortCriterion::acceleration)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortFiveThousand, jerk, SortCriterion::jerk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortFiveThousand, pressure, SortCriterion::pressure)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortFiveThousand, compact, SortCriterion::compact)->Unit(benchmark::kMillisecond);

void diagnoseExample3(benchmark::State& state) {
  const Project project = exampleProject(3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        diagnoseJunctions(project.points, project.selectedCurves, project.curveMatchMode));
  }
}
BENCHMARK(diagnoseExample3)->Unit(benchmark::kMicrosecond);

// Eight segments whose velocity runs through the rise and through the return, the constant-velocity
// parts out of proportion with their spans: every solver has junction rows to satisfy.
struct CarriedCycle {
  std::vector<Point> points;
  std::vector<std::string> curves;
};

CarriedCycle carriedCycle() {
  const std::pair<double, double> xy[] = {{0, 0},    {40, 5},   {80, 15},  {120, 35}, {160, 40},
                                          {200, 40}, {250, 30}, {300, 10}, {360, 0}};
  CarriedCycle cycle;
  for (const auto& [x, y] : xy) cycle.points.push_back(Point{x, y, {}, {}, {}});
  cycle.curves = {"C1", "VC-S", "VC-S", "C2", "W", "C3", "VC-D", "C4"};
  return cycle;
}

void betaCandidatesEightSegments(benchmark::State& state) {
  const CarriedCycle cycle = carriedCycle();
  for (auto _ : state) {
    const auto candidates = betaCandidates(cycle.points, cycle.curves, CorrectionOptions{});
    if (candidates.empty()) state.SkipWithError("no candidate");
    benchmark::DoNotOptimize(candidates);
  }
}
BENCHMARK(betaCandidatesEightSegments)->Unit(benchmark::kMicrosecond);

void solveLengthsEightSegments(benchmark::State& state) {
  const CarriedCycle cycle = carriedCycle();
  for (auto _ : state) {
    const auto corrected = solveLengths(cycle.points, cycle.curves, CorrectionOptions{});
    if (!corrected) state.SkipWithError("no solution");
    benchmark::DoNotOptimize(corrected);
  }
}
BENCHMARK(solveLengthsEightSegments)->Unit(benchmark::kMicrosecond);

// One locked span: every transfer and point move samples the relaxed span solve.
void lockedBetaRootSearchEightSegments(benchmark::State& state) {
  const CarriedCycle cycle = carriedCycle();
  CorrectionOptions options;
  options.lockedSegments = {1};
  for (auto _ : state) {
    const auto candidates = lockedBetaRootSearch(cycle.points, cycle.curves, options);
    if (candidates.empty()) state.SkipWithError("no candidate");
    benchmark::DoNotOptimize(candidates);
  }
}
BENCHMARK(lockedBetaRootSearchEightSegments)->Unit(benchmark::kMillisecond);

// Spans and changes searched together from all 50 starts of one search.
void searchLogSpaceEightSegments(benchmark::State& state) {
  const CarriedCycle cycle = carriedCycle();
  for (auto _ : state) {
    const auto candidates = searchLogSpace(cycle.points, cycle.curves, CorrectionOptions{});
    if (candidates.empty()) state.SkipWithError("no candidate");
    benchmark::DoNotOptimize(candidates);
  }
}
BENCHMARK(searchLogSpaceEightSegments)->Unit(benchmark::kMillisecond);

// Fifteen rungs of seven random starts each.
void limitLadderEightSegments(benchmark::State& state) {
  const CarriedCycle cycle = carriedCycle();
  for (auto _ : state) {
    const auto candidates = searchWithLimitLadder(cycle.points, cycle.curves, CorrectionOptions{});
    if (candidates.empty()) state.SkipWithError("no candidate");
    benchmark::DoNotOptimize(candidates);
  }
}
BENCHMARK(limitLadderEightSegments)->Unit(benchmark::kMillisecond);

// Each correction method's candidates, as the correction window asks for them on every change of
// method: on example 3 with its return at constant velocity (jumps only other laws remove), and
// on the eight-segment roller cam (jumps new spans or changes remove).
void generateFor(benchmark::State& state, const Project& project, CorrectionMode mode) {
  CorrectionOptions options;
  options.mode = mode;
  options.curveMatchMode = project.curveMatchMode;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        generateCandidates(project.points, project.selectedCurves, options, project.customCurves));
  }
}

void generateExample3(benchmark::State& state, CorrectionMode mode) {
  generateFor(state, test::discontinuousExample(3), mode);
}

void generateEightSegmentRoller(benchmark::State& state, CorrectionMode mode) {
  generateFor(state, test::eightSegmentRoller(), mode);
}

BENCHMARK_CAPTURE(generateExample3, beta, CorrectionMode::beta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateExample3, length, CorrectionMode::length)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateExample3, betaLength, CorrectionMode::betaLength)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateExample3, curves, CorrectionMode::curves)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateExample3, transition, CorrectionMode::transition)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateExample3, conditioned, CorrectionMode::conditioned)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateEightSegmentRoller, beta, CorrectionMode::beta)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateEightSegmentRoller, length, CorrectionMode::length)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateEightSegmentRoller, betaLength, CorrectionMode::betaLength)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateEightSegmentRoller, curves, CorrectionMode::curves)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateEightSegmentRoller, transition, CorrectionMode::transition)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateEightSegmentRoller, conditioned, CorrectionMode::conditioned)
    ->Unit(benchmark::kMillisecond);

// Both cycles above have eight segments, where a transition gives nothing at once: example 2 has
// four, so every free moving segment is split and its law sequences tried.
void generateTransitionExample2(benchmark::State& state) {
  generateFor(state, test::discontinuousExample(2), CorrectionMode::transition);
}
BENCHMARK(generateTransitionExample2)->Unit(benchmark::kMillisecond);

// Limits of 1 % leave no correction: after the direct solvers, every one of the 5000 other law
// sequences would go through the limit ladder unless it is ruled out first.
void generateCurvesTightLimits(benchmark::State& state) {
  const Project project = test::eightSegmentRoller();
  CorrectionOptions options;
  options.mode = CorrectionMode::curves;
  options.maximumVariationEnabled = true;
  options.maximumBetaVariationPercent = 1;
  options.maximumDeltaVariationPercent = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(generateCandidates(project.points, project.selectedCurves, options));
  }
}
BENCHMARK(generateCurvesTightLimits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lobewright
