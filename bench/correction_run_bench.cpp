// A whole correction run, as the correction window repeats it on every change of objective,
// method or option: every method with all objectives on the three examples made discontinuous
// and on the eight-segment roller cam.
#include "correction/correction_run.h"
#include "project/examples.h"
#include "tests/support/discontinuous_cycles.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

// Cycles 1 to 3 are the examples with one law swapped; 4 is the eight-segment roller cam.
Project cycle(int number) {
  return number == 4 ? test::eightSegmentRoller() : test::discontinuousExample(number);
}

void runFor(benchmark::State& state, int number, CorrectionMode mode) {
  const Project project = cycle(number);
  const std::optional<RollerParameters> roller = rollerParametersOf(project);
  CorrectionOptions options;
  options.mode = mode;
  std::size_t solutions = 0;
  for (auto _ : state) {
    const CorrectionRunResult result =
        runCorrection(project.points, project.selectedCurves, options, CorrectionObjective::all,
                      roller, project.curveMatchMode, project.customCurves);
    solutions = result.solutions.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["solutions"] = static_cast<double>(solutions);
}

#define LOBEWRIGHT_RUN_BENCHMARKS(number)                                                     \
  BENCHMARK_CAPTURE(runFor, cycle##number##_beta, number, CorrectionMode::beta)               \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(runFor, cycle##number##_length, number, CorrectionMode::length)           \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(runFor, cycle##number##_betaLength, number, CorrectionMode::betaLength)   \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(runFor, cycle##number##_curves, number, CorrectionMode::curves)           \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(runFor, cycle##number##_transition, number, CorrectionMode::transition)   \
      ->Unit(benchmark::kMillisecond);                                                        \
  BENCHMARK_CAPTURE(runFor, cycle##number##_conditioned, number, CorrectionMode::conditioned) \
      ->Unit(benchmark::kMillisecond)

LOBEWRIGHT_RUN_BENCHMARKS(1);
LOBEWRIGHT_RUN_BENCHMARKS(2);
LOBEWRIGHT_RUN_BENCHMARKS(3);
LOBEWRIGHT_RUN_BENCHMARKS(4);

}  // namespace
}  // namespace lobewright
