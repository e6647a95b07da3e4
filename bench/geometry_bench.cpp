// Speed of cam synthesis and follower dynamics on a fine Solution (3601 samples): the cam model
// recomputes a profile on every edit of a cam value, lending the last profile's arrays to the
// next as it does here, and the correction engine once per candidate; the dynamics follow every
// edit too.
#include "engine/cycle.h"
#include "geometry/dynamics.h"
#include "geometry/profile.h"
#include "project/examples.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

Solution fineExample3() {
  const Project project = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& code : project.selectedCurves) candidates.push_back({code});
  return solveCycle(project.points, candidates, 10).front().plot;
}

void rollerProfile(benchmark::State& state) {
  const Solution solution = fineExample3();
  Profile profile;
  for (auto _ : state) {
    profile = rollerFollowerProfile(solution, 100.0, 25.0, 10.0, RotationDirection::clockwise,
                                    std::move(profile));
    benchmark::DoNotOptimize(profile);
  }
}
BENCHMARK(rollerProfile)->Unit(benchmark::kMicrosecond);

void flatProfile(benchmark::State& state) {
  const Solution solution = fineExample3();
  Profile profile;
  for (auto _ : state) {
    profile = flatFollowerProfile(solution, 100.0, true, RotationDirection::clockwise,
                                  std::move(profile));
    benchmark::DoNotOptimize(profile);
  }
}
BENCHMARK(flatProfile)->Unit(benchmark::kMicrosecond);

void followerDynamicsOfACycle(benchmark::State& state) {
  const Project project = exampleProject(3);
  const Solution solution = fineExample3();
  DynamicsData data;
  data.mass = 0.8;
  data.springRate = 5;
  data.preload = 40;
  data.damping = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(projectDynamics(project.points, data, solution, 300 * 3.14159 / 30));
  }
}
BENCHMARK(followerDynamicsOfACycle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lobewright
