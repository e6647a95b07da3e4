// The one input for numbers everywhere in the interface, without its widget: reads what the user
// types in either decimal convention, shows values in the window's language and display unit,
// and keeps what the user is typing while the box has the focus.
#pragma once

#include "i18n/dictionary.h"

#include <optional>
#include <string>

namespace lobewright {

struct NumericFieldOptions {
  bool allowEmpty = false;
  int minDecimals = 0;
  int maxDecimals = 6;
  double displayScale = 1.0;  // shown number = stored value × scale (1/25.4 for inches)
  std::optional<double> minimum = std::nullopt;  // stored units
  std::optional<double> maximum = std::nullopt;  // stored units
  double step = 1.0;  // a stepper click, in shown units (as a number box counts)
  // Values beyond ±limit (stored units) are refused as typed, and the field names the bound in
  // `unit`, the label of the shown unit.
  std::optional<double> limit = std::nullopt;
  std::string unit{};
};

// What an edit reports to the owner: a value in stored units, or that the box was emptied.
struct NumericFieldReport {
  std::optional<double> value;  // none: emptied (only with allowEmpty)
  bool operator==(const NumericFieldReport&) const = default;
};

// The field's behaviour without a widget.
class NumericFieldState {
 public:
  NumericFieldState(NumericFieldOptions options, Language language)
      : options_(options), language_(language) {}

  const NumericFieldOptions& options() const { return options_; }
  void setOptions(const NumericFieldOptions& options);
  std::optional<double> value() const { return value_; }
  const std::string& text() const { return text_; }
  bool focused() const { return focused_; }

  // A value from outside: shown at once unless the user is typing in the box.
  void setValue(std::optional<double> value);
  void setLanguage(Language language);

  void focus();
  // Every change of the text; reports when it reads as a number (or is an allowed empty).
  std::optional<NumericFieldReport> edit(const std::string& text);
  // Leaving the box; reports the final value of an edit.
  std::optional<NumericFieldReport> leave();
  // A stepper click (`steps` may be negative); reports the stepped value.
  NumericFieldReport stepBy(int steps);

  std::string formatted() const;
  // While the typed value is beyond the limit: the text that names the bound.
  std::optional<std::string> refusal() const;

 private:
  double clamp(double value) const;
  bool beyondLimit(const std::optional<NumericFieldReport>& change) const;
  std::optional<NumericFieldReport> read(const std::string& text) const;

  NumericFieldOptions options_;
  Language language_;
  std::optional<double> value_;
  std::string text_;
  bool focused_ = false;
  bool edited_ = false;
  bool refused_ = false;
};

}  // namespace lobewright
