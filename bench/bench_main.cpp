// The entry point every benchmark program shares.
#include <benchmark/benchmark.h>

#include <malloc.h>

int main(int argc, char** argv) {
  // A running program keeps its heap between computations. Without this, glibc hands freed
  // results back to the system after every iteration and the next one pays a page fault for
  // each of their pages, which measures the allocator's trimming policy rather than our code.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
