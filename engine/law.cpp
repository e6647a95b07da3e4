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
  return {d[0], d[1] / beta_, d[2] / beta2_, d[3] / beta3_};
}

bool CustomLaw::isBounded() const {
  const auto b = derivativeBounds();
  return std::isfinite(b[0]) && std::isfinite(b[1] / beta_) && std::isfinite(b[2] / beta2_) &&
         std::isfinite(b[3] / beta3_);
}

void Law::evaluateMany(double length, double beta, std::span<const double> thetas,
                       Svaj* out) const {
  if (library_) {
    library_->evaluateMany(length, beta, thetas, out);
    return;
  }
  for (std::size_t i = 0; i < thetas.size(); ++i) out[i] = custom_->evaluate(thetas[i]);
}

std::optional<Law> resolveCurve(std::string_view code, double beta,
                                std::span<const CustomCurveDefinition> customCurves) {
  if (const LibraryCurve* curve = findLibraryCurve(code)) return Law(*curve);
  for (const CustomCurveDefinition& custom : customCurves) {
    if (custom.id == code) return buildCustomCurve(custom, beta).definition;
  }
  return std::nullopt;
}

}  // namespace lobewright
