// Runs corrections of small random cycles (2 to 5 segments, library laws, random points) under
// random options: every solution offered must be free of NaN and continuous when its junctions
// are diagnosed on their own, and an empty outcome must say why.
#include "correction/correction_run.h"
#include "correction/junctions.h"
#include "engine/catalogue.h"
#include "engine/custom_curve.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace lobewright;

// Writes the broken property to stderr and aborts, so libFuzzer records the current input as a
// crash.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "correction fuzzer: %s\n", what);
  std::abort();
}

// Returns true for an empty vector, so a missing series is not reported by this check.
bool finite(const std::vector<double>& values) {
  for (const double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Picks each index from 0 to segments - 1 when its draw is 0, so about one segment in four. Once
// the input bytes run out, the provider returns the range's minimum, 0, and every later segment is
// chosen.
std::vector<std::size_t> someSegments(FuzzedDataProvider& data, std::size_t segments) {
  std::vector<std::size_t> chosen;
  for (std::size_t k = 0; k < segments; ++k) {
    if (data.ConsumeIntegralInRange(0, 3) == 0) chosen.push_back(k);
  }
  return chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::size_t segments = data.ConsumeIntegralInRange<std::size_t>(2, 5);
  const std::span<const LibraryCurve> catalogue = libraryCurves();

  // Spans in whole and quarter degrees, scaled to a full turn or left short of it so that the
  // cycle closes by itself; displacements on a coarse grid, so that dwells occur.
  std::vector<double> spans;
  double total = 0;
  for (std::size_t k = 0; k < segments; ++k) {
    // Each span is between 0.25 and 90 degrees in quarter-degree steps. Only the spans' ratios
    // matter, because they are scaled to `turn` below.
    spans.push_back(data.ConsumeIntegralInRange(1, 360) / 4.0);
    total += spans.back();
  }
  // The cycle spans either a full 360 degrees or a shorter turn of 180 to 359 degrees.
  const double turn = data.ConsumeBool() ? 360 : data.ConsumeIntegralInRange(180, 359);
  std::vector<Point> points = {Point{}};
  // Displacements are multiples of 5 from 0 to 40. Neighbouring points often share a value, which
  // produces dwells.
  points.front().y = data.ConsumeIntegralInRange(0, 8) * 5.0;
  double angle = 0;
  for (std::size_t k = 0; k < segments; ++k) {
    // The last point is placed exactly at `turn` rather than at the scaled sum, so rounding cannot
    // leave it just short. For example, spans 10 and 30 with turn 360 put the points at 90 and
    // 360.
    angle = k + 1 == segments ? turn : angle + spans[k] * turn / total;
    points.push_back(Point{angle, data.ConsumeIntegralInRange(0, 8) * 5.0, {}, {}, {}});
  }
  std::vector<std::string> curves;
  for (std::size_t k = 0; k < segments; ++k) {
    const std::size_t index = data.ConsumeIntegralInRange<std::size_t>(0, catalogue.size() - 1);
    curves.emplace_back(catalogue[index].name);
  }

  CorrectionOptions options;
  options.mode = data.PickValueInArray({CorrectionMode::beta, CorrectionMode::length,
                                        CorrectionMode::betaLength, CorrectionMode::curves,
                                        CorrectionMode::transition, CorrectionMode::conditioned});
  // Locked segments and locked lengths are drawn independently. A segment can be in both lists, in
  // either one, or in neither.
  options.lockedSegments = someSegments(data, segments);
  options.lockedLengths = someSegments(data, segments);
  options.maximumVariationEnabled = data.ConsumeBool();
  options.maximumBetaVariationPercent = data.ConsumeIntegralInRange(0, 100);
  options.maximumDeltaVariationPercent = data.ConsumeIntegralInRange(0, 200);
  // Besides the usual minimum, two much smaller or larger values are tried, so different lower
  // bounds on a segment's span are exercised.
  options.minimumBeta = data.PickValueInArray({0.01, 0.001, 1.0});
  options.adjustEccentricity = data.ConsumeBool();
  const MatchMode match = data.ConsumeBool() ? MatchMode::vaj : MatchMode::va;
  const CorrectionObjective objective = data.PickValueInArray(
      {CorrectionObjective::acceleration, CorrectionObjective::jerk, CorrectionObjective::compact,
       CorrectionObjective::change, CorrectionObjective::pressure, CorrectionObjective::all});
  std::optional<RollerParameters> roller;
  if (data.ConsumeBool()) {
    // Each optional member is left empty with a 1-in-4 chance. The first value is a multiple of
    // 0.5 from -20 to 20.
    roller = RollerParameters{
        data.ConsumeIntegralInRange(-40, 40) / 2.0,
        data.ConsumeIntegralInRange(0, 3) == 0
            ? std::nullopt
            : std::optional(data.ConsumeIntegralInRange(5, 200) * 1.0),
        data.ConsumeIntegralInRange(0, 3) == 0
            ? std::nullopt
            : std::optional(data.ConsumeIntegralInRange(1, 30) * 1.0),
        data.ConsumeBool() ? RotationDirection::clockwise : RotationDirection::counterclockwise};
  }

  const CorrectionRunResult result =
      runCorrection(points, curves, options, objective, roller, match);
  // An outcome is consistent only if it has solutions with no failure, or a failure with no
  // solutions. Both being empty, or both being present, aborts.
  if (result.solutions.empty() == (result.failure == CorrectionFailure::none)) {
    fail("the failure does not match the solutions");
  }
  for (const RankedSolution& solution : result.solutions) {
    for (const Point& point : solution.points) {
      if (!std::isfinite(point.x) || !std::isfinite(point.y)) fail("a point is not finite");
    }
    const Solution& samples = solution.solution.plot;
    if (!finite(samples.theta) || !finite(samples.S) || !finite(samples.V) || !finite(samples.A) ||
        !finite(samples.J)) {
      fail("a sample is not finite");
    }
    const CorrectionMetrics& m = solution.metrics;
    if (!finite({m.changeScore, m.maximumVelocity, m.maximumAcceleration, m.maximumJerk,
                 m.maximumJerkJump, m.minimumBaseRadius, m.minimumPrimitiveRadius,
                 m.maximumPressureAngle})) {
      fail("a metric is not finite");
    }
    if (solution.rollerEccentricity && !std::isfinite(*solution.rollerEccentricity)) {
      fail("the eccentricity is not finite");
    }
    // The junctions are rebuilt from the solution's own points, curves and custom curves. A custom
    // curve that cannot be rebuilt is therefore a fault of the solution itself.
    try {
      for (const JunctionDiagnostic& junction :
           diagnoseJunctions(solution.points, solution.curves, match, solution.customCurves)) {
        if (junction.kind != JunctionKind::continuous) fail("a solution is not continuous");
      }
    } catch (const CustomCurveError&) {
      fail("a solution's custom curve cannot be built");
    }
  }
  return 0;
}
