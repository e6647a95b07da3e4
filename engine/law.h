// A motion law as the cycle solver uses it: the one entry point through which a segment's curve
// code becomes something that evaluates S, V, A and J.
#pragma once

#include "engine/catalogue.h"
#include "model/project.h"

#include <optional>
#include <span>
#include <string_view>

namespace lobewright {

class Law {
 public:
  explicit Law(const LibraryCurve& curve) : curve_(&curve) {}

  std::string_view name() const { return curve_->name; }
  // A dwell holds its length as displacement with no motion: samplers may skip evaluating it.
  bool isDwell() const { return curve_->name == "W"; }
  Svaj evaluate(double length, double beta, double theta) const {
    return curve_->evaluate(length, beta, theta);
  }
  // out[i] = evaluate(length, beta, thetas[i]) for every local angle of a segment.
  void evaluateMany(double length, double beta, std::span<const double> thetas, Svaj* out) const {
    curve_->evaluateMany(length, beta, thetas, out);
  }

 private:
  const LibraryCurve* curve_;
};

// The law a segment's code names, for a span β in radians: a library law, or nothing when the
// code names no law the engine knows. Custom curves are given so that their ids can be resolved.
std::optional<Law> resolveCurve(std::string_view code, double beta,
                                std::span<const CustomCurveDefinition> customCurves);

}  // namespace lobewright
