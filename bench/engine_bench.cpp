// Speed of the motion engine: one law evaluation and a whole cycle solve. Each benchmark also
// counts heap allocations per iteration, so that "a law evaluation allocates nothing" is measured.
#include "engine/catalogue.h"
#include "engine/cycle.h"
#include "project/examples.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement operator delete below frees what the replacement operator new got from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace lobewright {
namespace {

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

// The costliest laws: the modified cycloid (10 Newton steps), Freudenstein 1-3-5 (six
// trigonometric calls), a piecewise trigonometric law and a plain polynomial.
void lawEvaluation(benchmark::State& state, const char* code) {
  const LibraryCurve& law = *findLibraryCurve(code);
  double theta = 0;
  const long before = gAllocations.load();
  for (auto _ : state) {
    theta = theta > 1 ? 0.001 : theta + 0.0137;
    benchmark::DoNotOptimize(law.evaluate(25, 1.2, theta));
  }
  reportAllocations(state, before);
}
BENCHMARK_CAPTURE(lawEvaluation, MC_S, "MC-S");
BENCHMARK_CAPTURE(lawEvaluation, F135_S, "F135-S");
BENCHMARK_CAPTURE(lawEvaluation, MSA_S, "MSA-S");
BENCHMARK_CAPTURE(lawEvaluation, P345_S, "P345-S");

void solveExample3(benchmark::State& state) {
  const Project project = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& code : project.selectedCurves) candidates.push_back({code});
  const double resolution = static_cast<double>(state.range(0));
  const long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(solveCycle(project.points, candidates, resolution));
  }
  reportAllocations(state, before);
}
BENCHMARK(solveExample3)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lobewright
