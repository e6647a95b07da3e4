// Speed of the automatic search and what follows it: enumerating law sequences up to the limit the
// workspace uses, sorting them by each criterion, and diagnosing the junctions of a cycle (which
// the correction engine does for every candidate).
#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "project/examples.h"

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

}  // namespace
}  // namespace lobewright
