/*
 * Gives the label for shown lengths and rewrites texts so that each standalone "mm" becomes that
 * label.
 */
#include "workspace/length_units.h"

namespace lobewright {

namespace {

bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string_view lengthUnitLabel(MeasurementUnit unit, Language language) {
  if (unit == MeasurementUnit::mm) return "mm";
  return language == Language::pt ? "pol" : "in";
}

std::string withLengthUnit(std::string_view text, std::string_view label) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const bool startsWord = i == 0 || !isWordCharacter(text[i - 1]);
    // A match ends a word when the text stops or a non-word character follows it: in "mm/rad" the
    // '/' ends it, in "mmHg" the 'H' does not.
    const bool endsWord = i + 2 >= text.size() || !isWordCharacter(text[i + 2]);
    if (startsWord && text.substr(i, 2) == "mm" && endsWord) {
      result += label;
      i += 2;
    } else {
      result += text[i++];
    }
  }
  return result;
}

}  // namespace lobewright
