// Conditions of the custom curves (displacement, velocity, acceleration or jerk at chosen places
// of a segment), their checking, and the failure every custom-curve builder raises.
#pragma once

#include "model/project.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace lobewright {

// A custom curve that cannot be built. Its text is its code: conditions, singular, degree,
// knots, overconstrained, underconstrained or residual.
class CustomCurveError : public std::runtime_error {
 public:
  explicit CustomCurveError(const std::string& code) : std::runtime_error(code) {}
  std::string code() const { return what(); }
};

inline constexpr std::size_t kMinConditions = 2;
inline constexpr std::size_t kMaxConditions = 20;
// Condition ids are the curve's id plus a short suffix ("-s0", "-v1", …).
inline constexpr std::size_t kMaxConditionIdLength = 160;

// Order of a derivative: s 0, v 1, a 2, j 3.
inline int derivativeOrder(Derivative d) {
  return static_cast<int>(d);
}

// Checks the conditions and returns them merged (same place and derivative within 12 decimals)
// and sorted by position, then derivative order. Every returned value is a finite number.
// Raises CustomCurveError("conditions").
std::vector<CurveCondition> validateConditions(const std::vector<CurveCondition>& conditions);

}  // namespace lobewright
