// Conditions of the custom curves (displacement, velocity, acceleration or jerk at chosen places
// of a segment), their checking, and the failure every custom-curve builder raises.
#pragma once

#include "engine/errors.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lobewright {

// A custom curve that cannot be built. Its text is its code (conditions, singular, degree,
// knots, overconstrained, underconstrained or residual), which files and callers rely on; its
// message (asMessage) tells the user which segment's curve failed, what that means and where.
class CustomCurveError : public EngineError {
 public:
  // Why the conditions are refused (code `conditions` only).
  enum class Reason { none, count, blank, outside, conflict, ends, span };

  explicit CustomCurveError(const std::string& code, Reason reason = Reason::none,
                            std::optional<double> position = std::nullopt)
      : EngineError(code, Message{}), reason_(reason), position_(position) {
    message_ = locatedMessage();
  }

  std::string code() const { return what(); }
  Reason reason() const { return reason_; }
  // The place (fraction of the span) where two conditions contradict each other.
  const std::optional<double>& position() const { return position_; }
  const std::optional<std::size_t>& segment() const { return segment_; }
  const std::optional<CurveFamily>& family() const { return family_; }

  // The same failure, told about the segment whose curve it is.
  CustomCurveError inSegment(std::size_t segment, CurveFamily family) const {
    CustomCurveError located = *this;
    located.segment_ = segment;
    located.family_ = family;
    located.message_ = located.locatedMessage();
    return located;
  }

 private:
  // Which segment's curve failed and what that means, then the code.
  Message locatedMessage() const;

  Reason reason_;
  std::optional<double> position_;
  std::optional<std::size_t> segment_;
  std::optional<CurveFamily> family_;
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
