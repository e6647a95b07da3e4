/*
 * Ties the custom curves of a cam cycle to their neighbours. Displacement end conditions are first
 * copied from the points of the segment that uses each curve. Then, at every junction, the V, A
 * and J values of the two adjacent segments are made to agree. A library law contributes its
 * evaluated end values, a custom curve contributes any end condition that already holds a finite
 * number, and blank custom ends are filled. The work happens on copies of the caller's
 * definitions, so the input span is left as it is and the coupled copies are returned.
 */
#include "engine/coupling.h"

#include "base/angles.h"
#include "engine/catalogue.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lobewright {

namespace {

// S is absent because displacement ends come from the points in
// synchronizeCustomCurveDisplacements, not from the neighbours.
constexpr Derivative kCoupled[] = {Derivative::v, Derivative::a, Derivative::j};

CustomCurveDefinition* findCurve(std::vector<CustomCurveDefinition>& curves, std::string_view id) {
  const auto it = std::find_if(curves.begin(), curves.end(),
                               [&](const CustomCurveDefinition& c) { return c.id == id; });
  return it == curves.end() ? nullptr : &*it;
}

CurveCondition* findCondition(CustomCurveDefinition& curve, double position,
                              Derivative derivative) {
  const auto it =
      std::find_if(curve.conditions.begin(), curve.conditions.end(), [&](const CurveCondition& c) {
        // Positions are compared exactly, so only conditions placed at exactly 0 or 1 match the
        // ends the coupler asks for.
        return c.position == position && c.derivative == derivative;
      });
  return it == curve.conditions.end() ? nullptr : &*it;
}

double quantity(const Svaj& value, Derivative q) {
  return q == Derivative::v ? value.v : q == Derivative::a ? value.a : value.j;
}

class Coupler {
 public:
  Coupler(std::span<const Point> points, std::span<const std::string> curves,
          std::vector<CustomCurveDefinition>& custom, MatchMode mode)
      : points_(points), curves_(curves), custom_(custom), mode_(mode) {}

  // The value segment k shows at its start (end 0) or end (end 1) for q, if it has one.
  std::optional<double> boundary(std::size_t k, int end, Derivative q) {
    const double position = end;
    if (CustomCurveDefinition* curve = findCurve(custom_, curves_[k])) {
      const CurveCondition* condition = findCondition(*curve, position, q);
      if (condition && condition->value && std::isfinite(*condition->value))
        return *condition->value;
      return std::nullopt;
    }
    const LibraryCurve* law = findLibraryCurve(curves_[k]);
    // A law on the last segment has no following point to give its span and lift, so it offers no
    // value.
    if (law == nullptr || k + 1 >= points_.size()) return std::nullopt;
    const double beta = toRadians(points_[k + 1].x - points_[k].x);
    // The lift is the magnitude of the y step, so a fall is evaluated with the same positive
    // length as a rise of equal size.
    const double length = std::fabs(points_[k + 1].y - points_[k].y);
    return quantity(law->evaluate(length, beta, end == 0 ? 0 : beta), q);
  }

  void fill(std::size_t k, int end, Derivative q, double w) {
    CustomCurveDefinition* curve = findCurve(custom_, curves_[k]);
    if (curve == nullptr) return;
    const double position = end;
    CurveCondition* existing = findCondition(*curve, position, q);
    // A finite value already present is kept, whether the user set it or an earlier junction
    // filled it.
    if (existing && existing->value && std::isfinite(*existing->value)) return;
    const bool conditionDriven = curve->family == CurveFamily::generalPolynomial &&
                                 curve->polynomialMode == PolynomialMode::conditionDriven;
    if (conditionDriven) {
      // Only blanks the user left enabled are filled; such a curve never gains conditions.
      if (existing) existing->value = w;
      return;
    }
    // In va mode jerk is left free, but only for curves that may gain conditions; the
    // condition-driven branch above still fills jerk blanks.
    if (q == Derivative::j && mode_ == MatchMode::va) return;
    if (existing) {
      existing->value = w;
    } else {
      // Ids such as "<curve>-coupled-a-1" mark the appended conditions, and the findCondition
      // check above prevents a second one for the same end and quantity.
      curve->conditions.push_back(
          {curve->id + "-coupled-" + std::string(enumText(q)) + "-" + std::to_string(end), position,
           q, w});
    }
  }

 private:
  std::span<const Point> points_;
  std::span<const std::string> curves_;
  std::vector<CustomCurveDefinition>& custom_;
  MatchMode mode_;
};

}  // namespace

std::vector<CustomCurveDefinition> synchronizeCustomCurveDisplacements(
    std::span<const Point> points, std::span<const std::string> curves,
    std::span<const CustomCurveDefinition> customCurves) {
  std::vector<CustomCurveDefinition> synchronized(customCurves.begin(), customCurves.end());
  // Displacement ends follow the points of the (last) segment using the curve.
  for (CustomCurveDefinition& curve : synchronized) {
    // A curve used by several segments takes its displacements from the last of them.
    std::optional<std::size_t> segment;
    for (std::size_t k = 0; k < curves.size(); ++k) {
      if (curves[k] == curve.id) segment = k;
    }
    if (!segment || *segment + 1 >= points.size()) continue;
    for (CurveCondition& condition : curve.conditions) {
      if (condition.derivative != Derivative::s) continue;
      if (condition.position == 0) condition.value = points[*segment].y;
      if (condition.position == 1) condition.value = points[*segment + 1].y;
    }
  }
  return synchronized;
}

std::vector<CustomCurveDefinition> coupleCustomCurves(
    std::span<const Point> points, std::span<const std::string> curves,
    std::span<const CustomCurveDefinition> customCurves, MatchMode mode) {
  // Without segments there are no junctions, so the input comes back unchanged and unsynchronized.
  if (curves.empty()) return {customCurves.begin(), customCurves.end()};
  std::vector<CustomCurveDefinition> coupled =
      synchronizeCustomCurveDisplacements(points, curves, customCurves);

  // Automatic polynomials take their end derivatives from the neighbours, never from the user.
  for (CustomCurveDefinition& curve : coupled) {
    if (curve.family != CurveFamily::generalPolynomial ||
        curve.polynomialMode.value_or(PolynomialMode::automatic) != PolynomialMode::automatic) {
      continue;
    }
    // End conditions other than S are dropped so the junction loop below refills them from the
    // neighbours.
    std::erase_if(curve.conditions, [](const CurveCondition& c) {
      return (c.position == 0 || c.position == 1) && c.derivative != Derivative::s;
    });
  }

  // Junction by junction, the wrap-around (last segment into the first) first; values filled
  // at one junction are seen by the later ones.
  Coupler coupler(points, curves, coupled, mode);
  const std::size_t n = curves.size();
  for (std::size_t h = 0; h < n; ++h) {
    const std::size_t m = (h + n - 1) % n;
    for (const Derivative q : kCoupled) {
      const std::optional<double> left = coupler.boundary(m, 1, q);
      const std::optional<double> right = coupler.boundary(h, 0, q);
      // The left segment's end takes precedence. For example, a library law ending with V = 2
      // mm/rad before an automatic polynomial gives the polynomial a start V of 2. If neither side
      // has a value, both blanks become 0.
      const double w = left ? *left : right ? *right : 0.0;
      // A non-finite law value leaves both ends as they are.
      if (!std::isfinite(w)) continue;
      coupler.fill(m, 1, q, w);
      coupler.fill(h, 0, q, w);
    }
  }
  return coupled;
}

}  // namespace lobewright
