// Speed of project files at the largest size a file may have (about 1,000,000 bytes): many
// points and 100 custom curves of 20 conditions each.
#include "project/project_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace lobewright {
namespace {

Project largestProject() {
  Project project;
  project.points.clear();
  const int count = 4300;
  for (int i = 0; i < count; ++i) {
    // Point i sits at 360·i/4299 degrees, so the first is at 0 and the last exactly at 360; the
    // displacement repeats a cycle of 17 values.
    project.points.push_back(Point{360.0 * i / (count - 1), 10.0 + (i % 17) * 0.731, 0.125 * i,
                                   Nullable<double>(), 1e-7 * i});
  }
  // One law per segment: 4300 points make 4299 segments.
  project.selectedCurves.assign(count - 1, "W");
  for (int c = 0; c < 100; ++c) {
    CustomCurveDefinition curve;
    curve.id = "custom-general-polynomial-1700000000000-" + std::to_string(1000000 + c);
    curve.label = "Curve " + std::to_string(c);
    for (int k = 0; k < 20; ++k) {
      // The derivative cycles by k % 4, and every fifth condition (k = 0, 5, 10, 15) carries an
      // empty value, so the file also holds empty fields.
      curve.conditions.push_back(
          {curve.id + "-c" + std::to_string(k), k / 19.0, static_cast<Derivative>(k % 4),
           k % 5 == 0 ? Nullable<double>() : Nullable<double>(k * 1.234567)});
    }
    project.customCurves.push_back(curve);
  }
  return project;
}

void readLargestFile(benchmark::State& state) {
  // The text is written once, outside the loop, so only reading is timed.
  const std::string text = writeProjectFile(largestProject());
  for (auto _ : state) benchmark::DoNotOptimize(readProjectFile(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(readLargestFile)->Unit(benchmark::kMillisecond);

void writeLargestFile(benchmark::State& state) {
  const Project project = largestProject();
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = writeProjectFile(project);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  // The size of the last text written, to compare with the file size limit.
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(writeLargestFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lobewright
