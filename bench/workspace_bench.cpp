// Speed of what the main window does after an edit: one law of a segment changed, the cycle
// solved again, the cam contour and the displacement chart's data ready; and the automatic
// search with its first solve, as Calculate runs it.
#include "project/examples.h"
#include "workspace/displacement_chart.h"
#include "workspace/main_controller.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

void editOneLaw(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));  // resolution 1, roller follower
  std::vector<std::string> curves = controller.selectedCurves();
  bool flip = false;
  for (auto _ : state) {
    curves[0] = flip ? "MSA-S" : "C5";
    flip = !flip;
    controller.setSelectedCurves(curves);
    if (!controller.camModel().profile()) state.SkipWithError("no profile");
    const DisplacementChartData chart = displacementChartData(controller);
    benchmark::DoNotOptimize(chart);
  }
}
BENCHMARK(editOneLaw)->Unit(benchmark::kMillisecond);

void calculateAutomatic(benchmark::State& state) {
  MainController controller(Language::en);
  std::vector<Point> points;
  for (int k = 0; k <= 8; ++k)
    points.push_back(Point{45.0 * k, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
  controller.setPoints(points);
  controller.setSolutionMode(SolutionMode::exact);
  for (auto _ : state) {
    controller.calculate(CalculationSource::program);
    if (controller.exactProfiles().size() != 5000 || !controller.exactSolution()) {
      state.SkipWithError("the search did not reach its limit");
    }
  }
}
BENCHMARK(calculateAutomatic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lobewright
