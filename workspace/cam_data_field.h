// The text box of the cam data: it edits the cam model's texts rather than numbers, so what the
// user types is kept as typed (an unreadable text included) and only the shown form is rounded.
#pragma once

#include "i18n/dictionary.h"

#include <optional>
#include <string>

namespace lobewright {

class CamDataFieldState {
 public:
  // `displayScale`: shown number = stored number × scale (1/25.4 for lengths in inches).
  CamDataFieldState(int decimals, double displayScale, Language language);

  // Display settings and the model's text; none of them disturbs an edit in progress.
  void setFormat(int decimals, double displayScale, Language language);
  void setText(std::string text);

  const std::string& text() const { return text_; }
  bool focused() const { return focused_; }
  // What the box shows: the edit buffer while focused, else the formatted text.
  std::string shown() const;

  void focus();
  // A keystroke: the text to hand to the model, or none when it keeps its last text.
  std::optional<std::string> edit(std::string buffer);
  void leave();

  // A readable text as its number × scale with exactly `decimals` decimals; others unchanged.
  std::string formatted() const;

 private:
  int decimals_;
  double scale_;
  Language language_;
  std::string text_;
  std::string buffer_;
  bool focused_ = false;
};

// The shortest decimal-point text that reads back as exactly `value` ("25.4", "-0.5", "100").
std::string exactDecimalText(double value);

}  // namespace lobewright
