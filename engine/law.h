// A motion law as the cycle solver uses it: the one entry point through which a segment's curve
// code becomes something that evaluates S, V, A and J, whether a library law or a custom curve.
#pragma once

#include "engine/catalogue.h"
#include "model/project.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lobewright {

// A custom curve built for one span β: its derivatives with respect to the normalised position
// x = θ/β, turned into derivatives per radian. It returns absolute displacements and ignores the
// lift and span a caller passes, which it was built for already.
class CustomLaw {
 public:
  CustomLaw(std::string id, double beta, EndpointSummary endpoints);
  virtual ~CustomLaw() = default;
  CustomLaw(const CustomLaw&) = delete;
  CustomLaw& operator=(const CustomLaw&) = delete;

  const std::string& id() const { return id_; }
  const EndpointSummary& endpoints() const { return endpoints_; }

  // S, V, A, J at the normalised position x (clamped to [0, 1]).
  Svaj atPosition(double x) const;
  Svaj evaluate(double theta) const { return atPosition(theta / beta_); }

  // Whether |S|, |V|, |A|, |J| stay within the range of doubles everywhere on the span, so that
  // no sample can overflow whatever its position.
  bool isBounded() const;

 protected:
  // The derivatives of order 0 to 3 with respect to x, for x in [0, 1].
  virtual std::array<double, 4> derivatives(double x) const = 0;
  // Upper bounds of the magnitudes of those derivatives over [0, 1] (infinite when they overflow).
  virtual std::array<double, 4> derivativeBounds() const = 0;

 private:
  std::string id_;
  double beta_, beta2_, beta3_;
  EndpointSummary endpoints_;
};

class Law {
 public:
  explicit Law(const LibraryCurve& curve) : library_(&curve) {}
  explicit Law(std::shared_ptr<const CustomLaw> custom) : custom_(std::move(custom)) {}

  std::string_view name() const { return library_ ? library_->name : custom_->id(); }
  const EndpointSummary& endpoints() const {
    return library_ ? library_->endpoints : custom_->endpoints();
  }
  // A dwell holds its length as displacement with no motion: samplers may skip evaluating it.
  bool isDwell() const { return library_ && library_->name == kDwellCode; }

  Svaj evaluate(double length, double beta, double theta) const {
    return library_ ? library_->evaluate(length, beta, theta) : custom_->evaluate(theta);
  }
  // evaluate(length, beta, thetas[i]) for every local angle of a segment, into the columns.
  void evaluateMany(double length, double beta, std::span<const double> thetas,
                    SvajColumns out) const;

 private:
  const LibraryCurve* library_ = nullptr;
  std::shared_ptr<const CustomLaw> custom_;
};

// The law a segment's code names, for a span β in radians: a library law, the given custom curve
// with that id built for β (which may raise CustomCurveError), or nothing.
std::optional<Law> resolveCurve(std::string_view code, double beta,
                                std::span<const CustomCurveDefinition> customCurves);

// resolveCurve for segment `segment` (from 0) of a chain. A custom curve that cannot be built
// raises its CustomCurveError told the segment and the curve's family, so that every caller
// names the failing curve the same way.
std::optional<Law> resolveSegmentCurve(std::size_t segment, std::string_view code, double beta,
                                       std::span<const CustomCurveDefinition> customCurves);

}  // namespace lobewright
