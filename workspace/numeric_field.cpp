/*
 * Holds a number box's behaviour apart from its widget: the stored value, the shown text and
 * whether the user is typing. While the box has the focus, changes of value, options or language
 * from outside update state but leave the typed text alone. Typing starts with focus, edit and end
 * with leave; stepping rewrites both value and text.
 */
#include "workspace/numeric_field.h"

#include "base/text.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobewright {

void NumericFieldState::setOptions(const NumericFieldOptions& options) {
  options_ = options;
  if (!focused_) text_ = formatted();
}

void NumericFieldState::setValue(std::optional<double> value) {
  value_ = value;
  if (!focused_) text_ = formatted();
}

void NumericFieldState::setLanguage(Language language) {
  language_ = language;
  if (!focused_) text_ = formatted();
}

void NumericFieldState::focus() {
  focused_ = true;
  edited_ = false;
  text_ = formatted();
}

std::optional<NumericFieldReport> NumericFieldState::edit(const std::string& text) {
  text_ = text;
  edited_ = true;
  const auto change = read(text);
  // The refusal is kept for `refusal()`: a value beyond the limit leaves the last value in place
  // and reports nothing.
  refused_ = beyondLimit(change);
  if (refused_) return std::nullopt;
  if (change) value_ = change->value;
  return change;
}

std::optional<NumericFieldReport> NumericFieldState::leave() {
  focused_ = false;
  refused_ = false;
  // Only text typed since the focus is read again, so leaving without an edit reports nothing.
  const bool edited = std::exchange(edited_, false);
  auto change = edited ? read(text_) : std::nullopt;
  if (beyondLimit(change)) change.reset();
  if (change) value_ = change->value;
  // Unreadable text gives way to the last value; a readable one is shown in the standard form.
  text_ = formatted();
  return change;
}

NumericFieldReport NumericFieldState::stepBy(int steps) {
  // Steps in shown units: with a scale of 1/25.4, a stored 25.4 shows 1; one step gives 2, stored
  // as 50.8 before clamping.
  const double shown = value_.value_or(0.0) * options_.displayScale;
  value_ = clamp((shown + steps * options_.step) / options_.displayScale);
  text_ = formatted();
  edited_ = false;
  return {value_};
}

std::string NumericFieldState::formatted() const {
  if (!value_) return {};
  return formatLocaleNumber(*value_ * options_.displayScale, language_, options_.maxDecimals,
                            options_.minDecimals);
}

std::optional<std::string> NumericFieldState::refusal() const {
  if (!refused_ || !options_.limit) return std::nullopt;
  const std::string bound =
      formatLocaleNumber(*options_.limit * options_.displayScale, language_, options_.maxDecimals);
  return translate("lengthAboveLimit", {{"limit", bound}, {"unit", options_.unit}}, language_);
}

bool NumericFieldState::beyondLimit(const std::optional<NumericFieldReport>& change) const {
  // The negated comparison also counts a NaN as beyond the limit.
  return options_.limit && change && change->value &&
         !(std::fabs(*change->value) <= *options_.limit);
}

double NumericFieldState::clamp(double value) const {
  if (options_.minimum) value = std::max(value, *options_.minimum);
  if (options_.maximum) value = std::min(value, *options_.maximum);
  return value;
}

std::optional<NumericFieldReport> NumericFieldState::read(const std::string& text) const {
  if (isBlankText(text)) {
    // A blank box is an emptied value only when allowed; otherwise it is unreadable.
    if (options_.allowEmpty) return NumericFieldReport{std::nullopt};
    return std::nullopt;
  }
  const auto number = readLocaleNumber(text);
  if (!number) return std::nullopt;
  // Typed numbers are in shown units, so they are divided by the scale before clamping to stored
  // bounds.
  return NumericFieldReport{clamp(*number / options_.displayScale)};
}

}  // namespace lobewright
