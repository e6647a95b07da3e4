// The entry point every benchmark program shares.
#include "base/heap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  // The allocator as the programs set it up, so that a benchmark measures what they do.
  lobewright::keepHeapBetweenComputations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
