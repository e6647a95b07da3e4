/*
 * Keeps a cam data box's model text apart from what the box shows. Out of focus, the box shows the
 * model text rescaled and rounded. focus copies that form into an edit buffer, each keystroke
 * replaces the buffer and may convert it back into model text, and leave drops the buffer.
 */
#include "workspace/cam_data_field.h"

#include "base/text.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace lobewright {

CamDataFieldState::CamDataFieldState(int decimals, double displayScale, Language language)
    : decimals_(decimals), scale_(displayScale), language_(language) {}

void CamDataFieldState::setFormat(int decimals, double displayScale, Language language) {
  decimals_ = decimals;
  scale_ = displayScale;
  language_ = language;
}

void CamDataFieldState::setText(std::string text) {
  text_ = std::move(text);
}

std::string CamDataFieldState::shown() const {
  return focused_ ? buffer_ : formatted();
}

void CamDataFieldState::focus() {
  focused_ = true;
  buffer_ = formatted();
}

std::optional<std::string> CamDataFieldState::edit(std::string buffer) {
  buffer_ = std::move(buffer);
  std::optional<std::string> report;
  // With no scaling, the typed text goes to the model exactly as typed, whether it reads as a
  // number or not.
  if (scale_ == 1.0) {
    report = buffer_;
  } else if (isBlankText(buffer_)) {
    report = std::string();
  } else if (const auto number = readLocaleNumber(buffer_)) {
    // The model keeps millimetres; the point form reads back in either language.
    report = exactDecimalText(*number / scale_);
  }
  // An unreadable scaled entry returns nullopt and leaves text_ unchanged.
  if (report) text_ = *report;
  return report;
}

void CamDataFieldState::leave() {
  focused_ = false;
  // Clearing the buffer makes shown() fall back to the formatted model text, including any setText
  // made during the edit.
  buffer_.clear();
}

std::string CamDataFieldState::formatted() const {
  const auto number = readLocaleNumber(text_);
  // A text that does not read as a number is shown as it is.
  if (!number) return text_;
  return formatLocaleNumber(*number * scale_, language_, decimals_, decimals_);
}

std::string exactDecimalText(double value) {
  // Fixed notation: the model's texts are read by the locale reader, which has no exponents.
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace lobewright
