// Builds custom curves from arbitrary bytes: every outcome must be a built law whose values are
// finite, or a custom-curve error carrying one of its codes. Solving a small cycle with the
// curve must likewise end in a finite Solution or one of the engine's own errors.
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "project/project_text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace lobewright;

// Numbers worth trying more often than uniformly random bits.
double interestingNumber(FuzzedDataProvider& data) {
  // The values cover boundaries of the unit interval, near-equal pairs, extreme magnitudes, the
  // smallest subnormal and negative zero.
  static constexpr double kValues[] = {
      0,  1,   -1,  0.5,    0.25,  0.75,   1e-10, 1e-12,          0.3,         0.3000000000001, 2,
      10, -10, 1e6, 1e-300, 1e300, 5e-324, -0.0,  0.999999999999, 1.0000000001};
  // The four sources are picked with equal odds: the listed values, any double, a double in [-100,
  // 100], or NaN and the infinities.
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return data.PickValueInArray(kValues);
    case 1:
      return data.ConsumeFloatingPoint<double>();
    case 2:
      return data.ConsumeFloatingPointInRange(-100.0, 100.0);
    default: {
      static constexpr double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::infinity(),
                                            -std::numeric_limits<double>::infinity()};
      return data.PickValueInArray(kSpecial);
    }
  }
}

// Half the time the result is a multiple of 1/8 from 0 to 1. Otherwise it is an interesting
// number, which may lie outside [0, 1] or not be finite.
double position(FuzzedDataProvider& data) {
  return data.ConsumeBool() ? data.ConsumeIntegralInRange(0, 8) / 8.0 : interestingNumber(data);
}

// The degree and control point count may be negative or large, and knots may be unordered or not
// finite. The builder's validation is exercised as well as its arithmetic. In the third case the
// polynomial mode keeps its default.
CustomCurveDefinition curveFrom(FuzzedDataProvider& data) {
  CustomCurveDefinition curve;
  curve.id = "custom-fuzz";
  curve.family = data.ConsumeBool() ? CurveFamily::bSpline : CurveFamily::generalPolynomial;
  switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0:
      curve.polynomialMode = PolynomialMode::automatic;
      break;
    case 1:
      curve.polynomialMode = PolynomialMode::conditionDriven;
      break;
    default:
      break;
  }
  if (data.ConsumeBool()) curve.degree = data.ConsumeIntegralInRange(-2, 26);
  if (data.ConsumeBool()) curve.controlPointCount = data.ConsumeIntegralInRange(-2, 30);
  if (data.ConsumeBool())
    curve.bSplineKnotMode = data.ConsumeBool() ? KnotMode::manual : KnotMode::uniform;
  if (data.ConsumeBool()) {
    std::vector<double> knots(data.ConsumeIntegralInRange(0, 24));
    for (double& k : knots) k = position(data);
    curve.bSplineInteriorKnots = knots;
  }
  const std::size_t count = data.ConsumeIntegralInRange(0, 24);
  for (std::size_t i = 0; i < count; ++i) {
    CurveCondition c;
    // One condition in 16 gets an empty id, and the non-empty ids are unique.
    c.id = data.ConsumeIntegralInRange(0, 15) == 0 ? "" : "c" + std::to_string(i);
    c.position = position(data);
    c.derivative = static_cast<Derivative>(data.ConsumeIntegralInRange(0, 3));
    // One condition in 16 is left without a value.
    if (data.ConsumeIntegralInRange(0, 15) != 0) c.value = interestingNumber(data);
    curve.conditions.push_back(c);
  }
  return curve;
}

// The input being tried, printed when a property fails.
const CustomCurveDefinition* gCurve = nullptr;
// The curve and beta are kept so that `fail` can print the input being tried. `gCurve` points to a
// local of the current call and is replaced on every input.
double gBeta = 0;

[[noreturn]] void fail(const char* what) {
  JsonTextWriter curve(JsonStyle::compact);
  if (gCurve) writeJson(curve, *gCurve);
  std::fprintf(stderr, "custom curve fuzzer: %s\nbeta %.17g\ncurve %s\n", what, gBeta,
               curve.take().c_str());
  std::abort();
}

void checkFinite(const Solution& s) {
  for (const auto* values : {&s.theta, &s.S, &s.V, &s.A, &s.J}) {
    for (const double v : *values) {
      if (!std::isfinite(v)) fail("a Solution holds a value that is not finite");
    }
  }
}

// A CustomCurveError's what() must equal one of these codes exactly. Any other text is reported as
// a failure.
const std::set<std::string> kCodes = {"conditions",      "singular",         "degree",  "knots",
                                      "overconstrained", "underconstrained", "residual"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const CustomCurveDefinition curve = curveFrom(data);
  // Beta is either a value from interestingNumber, which can be zero, negative or NaN, or a value
  // from 0.01 to 6.3.
  const double beta =
      data.ConsumeBool() ? interestingNumber(data) : data.ConsumeFloatingPointInRange(0.01, 6.3);
  gCurve = &curve;
  gBeta = beta;
  try {
    const BuiltCustomCurve built = buildCustomCurve(curve, beta);
    // The law is evaluated at 17 evenly spaced angles from 0 to beta, both ends included.
    for (int i = 0; i <= 16; ++i) {
      const Svaj v = built.definition.evaluate(0, 0, i / 16.0 * beta);
      if (!std::isfinite(v.s) || !std::isfinite(v.v) || !std::isfinite(v.a) ||
          !std::isfinite(v.j)) {
        fail("a built law gives a value that is not finite");
      }
    }
  } catch (const CustomCurveError& e) {
    if (kCodes.count(e.what()) == 0) fail("an unknown custom-curve code");
  }

  // The same curve between two points of a small cycle.
  const double middle = data.ConsumeFloatingPointInRange(1.0, 359.0);
  const double y0 = data.ConsumeFloatingPointInRange(0.0, 50.0);
  const double y1 = data.ConsumeBool() ? y0 : data.ConsumeFloatingPointInRange(0.0, 50.0);
  // The third point returns to y0 at 360, so the two segments close the cycle.
  std::vector<Point> points = {Point{0, y0, {}, {}, {}}, Point{middle, y1, {}, {}, {}},
                               Point{360, y0, {}, {}, {}}};
  // The second segment is either a dwell or a library law chosen by whether y1 rises above y0.
  const std::vector<std::vector<std::string>> candidates = {
      {curve.id}, {data.ConsumeBool() ? std::string(kDwellCode) : (y1 > y0 ? "C6" : "C5")}};
  const MatchMode mode = data.ConsumeBool() ? MatchMode::vaj : MatchMode::va;
  try {
    for (const CycleResult& result :
         solveCycle(points, candidates, 0.5, data.ConsumeBool(), mode, std::vector{curve})) {
      checkFinite(result.plot);
    }
  } catch (const CustomCurveError& e) {
    if (kCodes.count(e.what()) == 0) fail("an unknown custom-curve code");
  } catch (const EngineError&) {
  }
  return 0;
}
