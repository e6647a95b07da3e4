/*
 * Turns a segment's curve code into a Law and evaluates custom laws. A library code takes
 * precedence over a custom curve with the same id. A custom curve is rebuilt for the span β each
 * time it is resolved. Its derivatives with respect to position are divided by powers of β to give
 * values per radian. A build failure is rethrown with the segment and the curve's family attached.
 */
#include "engine/law.h"

#include "engine/custom_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobewright {

CustomLaw::CustomLaw(std::string id, double beta, EndpointSummary endpoints)
    : id_(std::move(id)),
      beta_(beta),
      beta2_(beta * beta),
      beta3_(beta * beta * beta),
      endpoints_(endpoints) {}

Svaj CustomLaw::atPosition(double x) const {
  // Clamped into [0, 1]; NaN reads as the start rather than reaching the family's code.
  const auto d = derivatives(x > 0 ? std::min(x, 1.0) : 0.0);
  // Chain rule with x = θ/β: each derivative order divides by one more power of β, so β = 0.5 rad
  // doubles V and quadruples A.
  return {d[0], d[1] / beta_, d[2] / beta2_, d[3] / beta3_};
}

bool CustomLaw::isBounded() const {
  // The bounds are divided by the same powers of β, so a very small β can turn a finite bound
  // infinite and the law unbounded.
  const auto b = derivativeBounds();
  return std::isfinite(b[0]) && std::isfinite(b[1] / beta_) && std::isfinite(b[2] / beta2_) &&
         std::isfinite(b[3] / beta3_);
}

void Law::evaluateMany(double length, double beta, std::span<const double> thetas,
                       SvajColumns out) const {
  if (library_) {
    library_->evaluateMany(length, beta, thetas, out);
    return;
  }
  // A custom law has no batched form, so each angle is evaluated in turn; length and beta go
  // unused because the law was built for them already.
  for (std::size_t i = 0; i < thetas.size(); ++i) {
    const Svaj value = custom_->evaluate(thetas[i]);
    out.s[i] = value.s;
    out.v[i] = value.v;
    out.a[i] = value.a;
    out.j[i] = value.j;
  }
}

namespace {

// The first custom curve with this id, the one a code names.
const CustomCurveDefinition* findCustomCurve(std::string_view code,
                                             std::span<const CustomCurveDefinition> customCurves) {
  const auto found =
      std::find_if(customCurves.begin(), customCurves.end(),
                   [&](const CustomCurveDefinition& custom) { return custom.id == code; });
  return found == customCurves.end() ? nullptr : &*found;
}

}  // namespace

std::optional<Law> resolveCurve(std::string_view code, double beta,
                                std::span<const CustomCurveDefinition> customCurves) {
  if (const LibraryCurve* curve = findLibraryCurve(code)) return Law(*curve);
  if (const CustomCurveDefinition* custom = findCustomCurve(code, customCurves)) {
    return buildCustomCurve(*custom, beta).definition;
  }
  return std::nullopt;
}

std::optional<Law> resolveSegmentCurve(std::size_t segment, std::string_view code, double beta,
                                       std::span<const CustomCurveDefinition> customCurves) {
  try {
    return resolveCurve(code, beta, customCurves);
  } catch (const CustomCurveError& error) {
    // Only a custom curve that the code names is ever built, so it is there.
    throw error.inSegment(segment, findCustomCurve(code, customCurves)->family);
  }
}

}  // namespace lobewright
