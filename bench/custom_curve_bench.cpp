// Speed of custom curves: building the largest systems a project can hold, and evaluating a
// built B-spline (which a solve does once per sample).
#include "engine/custom_curve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace lobewright {
namespace {

double rest345(double x) {
  return 10 * x * x * x * (10 - 15 * x + 6 * x * x);
}

CurveCondition condition(int index, double position, Derivative derivative, double value) {
  std::string id = std::to_string(index);
  id.insert(id.begin(), 'c');  // not "c" + …: GCC 12 warns falsely about it at -O3
  return {id, position, derivative, value};
}

// 20 conditions: displacement, velocity and acceleration at both ends, and 14 displacements
// between them taken from a smooth rise, so the degree-19 system is as large as a project allows.
CustomCurveDefinition polynomial20() {
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::generalPolynomial, 0, 10, MatchMode::va, "custom-p");
  for (int i = 1; i <= 14; ++i) {
    const double x = i / 15.0;
    curve.conditions.push_back(condition(i, x, Derivative::s, rest345(x)));
  }
  return curve;
}

// The largest B-spline that can be built: one condition per control point and at most 20
// conditions make 20 control points (degree 5, uniform knots): the six end conditions and 14
// displacements spread between the knots, where the system is well posed.
CustomCurveDefinition bSpline20() {
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-b");
  curve.controlPointCount = 20;
  curve.degree = 5;
  for (int i = 1; i <= 14; ++i) {
    const double x = (i + 0.5) / 16.0;
    curve.conditions.push_back(condition(i, x, Derivative::s, rest345(x)));
  }
  return curve;
}

void buildPolynomial20(benchmark::State& state) {
  const CustomCurveDefinition curve = polynomial20();
  for (auto _ : state) benchmark::DoNotOptimize(buildCustomCurve(curve, 1.2));
}
BENCHMARK(buildPolynomial20)->Unit(benchmark::kMicrosecond);

void buildBSpline20(benchmark::State& state) {
  const CustomCurveDefinition curve = bSpline20();
  for (auto _ : state) benchmark::DoNotOptimize(buildCustomCurve(curve, 1.2));
}
BENCHMARK(buildBSpline20)->Unit(benchmark::kMicrosecond);

void evaluateBSpline(benchmark::State& state) {
  const BuiltCustomCurve built = buildCustomCurve(bSpline20(), 1.2);
  double theta = 0;
  for (auto _ : state) {
    theta = theta > 1.2 ? 0.001 : theta + 0.0137;
    benchmark::DoNotOptimize(built.definition.evaluate(0, 0, theta));
  }
}
BENCHMARK(evaluateBSpline);

}  // namespace
}  // namespace lobewright
