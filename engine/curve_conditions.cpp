#include "engine/curve_conditions.h"

#include "base/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace lobewright {

namespace {

// Values of one place and derivative that differ by no more than this are the same condition.
constexpr double kEqualValueTolerance = 1e-10;

// The key under which conditions merge: the position with 12 decimals and the derivative.
std::string conditionKey(const CurveCondition& condition) {
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       condition.position + 0.0,  // −0 is the place 0
                                       std::chars_format::fixed, 12);
  std::string key(buffer.data(), ec == std::errc{} ? end : buffer.data());
  key += ':';
  key += enumText(condition.derivative);
  return key;
}

// The dictionary key of what a failure means to the user.
std::string_view failureKey(const CustomCurveError& error) {
  using Reason = CustomCurveError::Reason;
  switch (error.reason()) {
    case Reason::count:
      return "curveFailureCount";
    case Reason::blank:
      return "curveFailureBlank";
    case Reason::outside:
      return "curveFailureOutside";
    case Reason::conflict:
      return "curveFailureConflict";
    case Reason::ends:
      return "curveFailureEnds";
    case Reason::span:
      return "curveFailureSpan";
    case Reason::none:
      break;
  }
  const std::string code = error.code();
  if (code == "singular") return "curveFailureSingular";
  if (code == "degree") return "curveFailureDegree";
  if (code == "knots") return "curveFailureKnots";
  if (code == "overconstrained") return "curveFailureOverconstrained";
  if (code == "underconstrained") return "curveFailureUnderconstrained";
  if (code == "residual") return "curveFailureResidual";
  return "curveFailureConditions";
}

}  // namespace

Message CustomCurveError::locatedMessage() const {
  // The subject is translated when the message is, so it travels as the key's parameters.
  const std::string familyKey =
      family_ == CurveFamily::bSpline ? "bSplinePlain" : "generalPolynomialPlain";
  MessageParams params{{"code", code()}, {"familyKey", familyKey}};
  if (segment_) params.emplace_back("segment", std::to_string(*segment_ + 1));
  params.emplace_back("subjectKey", segment_ ? "curveSubjectSegment" : "curveSubjectCurve");
  if (position_) params.emplace_back("positionNumber", ecmaNumberText(*position_));
  return Message{std::string(failureKey(*this)), std::move(params)};
}

std::vector<CurveCondition> validateConditions(const std::vector<CurveCondition>& conditions) {
  if (conditions.size() < kMinConditions || conditions.size() > kMaxConditions) {
    throw CustomCurveError("conditions", CustomCurveError::Reason::count);
  }
  // In first-seen order, with the smallest and largest value met at each place: any two values
  // of one place that differ by more than the tolerance conflict.
  struct Merged {
    std::string key;
    CurveCondition condition;
    double lowest, highest;
  };
  std::vector<Merged> merged;
  for (const CurveCondition& condition : conditions) {
    if (condition.id.empty() || !std::isfinite(condition.position) || condition.position < 0 ||
        condition.position > 1) {
      throw CustomCurveError("conditions", CustomCurveError::Reason::outside);
    }
    if (!condition.value || !std::isfinite(*condition.value)) {
      throw CustomCurveError("conditions", CustomCurveError::Reason::blank, condition.position);
    }
    std::string key = conditionKey(condition);
    const double value = *condition.value;
    const auto same = std::find_if(merged.begin(), merged.end(),
                                   [&](const Merged& entry) { return entry.key == key; });
    if (same == merged.end()) {
      merged.push_back({std::move(key), condition, value, value});
      continue;
    }
    same->lowest = std::min(same->lowest, value);
    same->highest = std::max(same->highest, value);
    if (same->highest - same->lowest > kEqualValueTolerance) {
      throw CustomCurveError("conditions", CustomCurveError::Reason::conflict, condition.position);
    }
    same->condition = condition;  // the later duplicate replaces the earlier
  }
  std::vector<CurveCondition> sorted;
  sorted.reserve(merged.size());
  for (Merged& entry : merged) sorted.push_back(std::move(entry.condition));
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CurveCondition& a, const CurveCondition& b) {
                     if (a.position != b.position) return a.position < b.position;
                     return derivativeOrder(a.derivative) < derivativeOrder(b.derivative);
                   });
  const auto hasDisplacementAt = [&](double position) {
    return std::any_of(sorted.begin(), sorted.end(), [&](const CurveCondition& c) {
      return c.position == position && c.derivative == Derivative::s;
    });
  };
  if (!hasDisplacementAt(0) || !hasDisplacementAt(1)) {
    throw CustomCurveError("conditions", CustomCurveError::Reason::ends);
  }
  return sorted;
}

}  // namespace lobewright
