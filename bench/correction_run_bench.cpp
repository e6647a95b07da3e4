// A whole correction run, as the correction window repeats it on every change of objective,
// method or option: every method with all objectives on the three examples made discontinuous
// and on the eight-segment roller cam; every method on that cam with the eccentricity search
// (lowest pressure angle); and every method on the cam repeated into 1000 segments, which each
// method must handle in bounded time and memory (run one at a time under /usr/bin/time -v, with
// --benchmark_filter, to read the peak memory).
#include "correction/correction_run.h"
#include "project/examples.h"
#include "tests/support/discontinuous_cycles.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

// Cycles 1 to 3 are the examples with one law swapped; 4 is the eight-segment roller cam; 1000
// is that cam repeated into 1000 segments.
Project cycle(int number) {
  if (number == 1000) return test::repeatedEightSegmentRoller(125);
  return number == 4 ? test::eightSegmentRoller() : test::discontinuousExample(number);
}

void runFor(benchmark::State& state, int number, CorrectionMode mode, CorrectionObjective objective,
            bool adjustEccentricity) {
  const Project project = cycle(number);
  const std::optional<RollerParameters> roller = rollerParametersOf(project);
  CorrectionOptions options;
  options.mode = mode;
  options.adjustEccentricity = adjustEccentricity;
  std::size_t solutions = 0;
  for (auto _ : state) {
    const CorrectionRunResult result =
        runCorrection(project.points, project.selectedCurves, options, objective, roller,
                      project.curveMatchMode, project.customCurves);
    solutions = result.solutions.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["solutions"] = static_cast<double>(solutions);
}

#define LOBEWRIGHT_RUN_BENCHMARK(number, name, mode, objective, search)                      \
  BENCHMARK_CAPTURE(runFor, cycle##number##_##name, number, CorrectionMode::mode, objective, \
                    search)                                                                  \
      ->Unit(benchmark::kMillisecond)

#define LOBEWRIGHT_RUN_BENCHMARKS(number, suffix, objective, search)                   \
  LOBEWRIGHT_RUN_BENCHMARK(number, beta##suffix, beta, objective, search);             \
  LOBEWRIGHT_RUN_BENCHMARK(number, length##suffix, length, objective, search);         \
  LOBEWRIGHT_RUN_BENCHMARK(number, betaLength##suffix, betaLength, objective, search); \
  LOBEWRIGHT_RUN_BENCHMARK(number, curves##suffix, curves, objective, search);         \
  LOBEWRIGHT_RUN_BENCHMARK(number, transition##suffix, transition, objective, search); \
  LOBEWRIGHT_RUN_BENCHMARK(number, conditioned##suffix, conditioned, objective, search)

LOBEWRIGHT_RUN_BENCHMARKS(1, , CorrectionObjective::all, false);
LOBEWRIGHT_RUN_BENCHMARKS(2, , CorrectionObjective::all, false);
LOBEWRIGHT_RUN_BENCHMARKS(3, , CorrectionObjective::all, false);
LOBEWRIGHT_RUN_BENCHMARKS(4, , CorrectionObjective::all, false);
LOBEWRIGHT_RUN_BENCHMARKS(4, _eccentricity, CorrectionObjective::pressure, true);
LOBEWRIGHT_RUN_BENCHMARKS(1000, , CorrectionObjective::all, false);

}  // namespace
}  // namespace lobewright
