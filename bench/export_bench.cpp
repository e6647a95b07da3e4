// Speed of the exports: the DXF text of a fine cam contour (3601 points, one per 0.1°), which the
// desktop builds whole when the user exports; target ≤ 2 ms.
#include "engine/cycle.h"
#include "export/dxf.h"
#include "geometry/profile.h"
#include "project/examples.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

Profile fineExample3Profile() {
  const Project project = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& code : project.selectedCurves) candidates.push_back({code});
  return rollerFollowerProfile(solveCycle(project.points, candidates, 10).front().plot, 100.0, 25.0,
                               10.0);
}

void dxfText(benchmark::State& state, MeasurementUnit unit) {
  const Profile profile = fineExample3Profile();
  if (profile.points.size() != 3601) state.SkipWithError("the contour should have 3601 points");
  for (auto _ : state) benchmark::DoNotOptimize(camDxf(profile.points, unit));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(profile.points.size()));
}
BENCHMARK_CAPTURE(dxfText, mm, MeasurementUnit::mm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dxfText, in, MeasurementUnit::in)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lobewright
