// Small text helpers every layer uses.
#pragma once

#include <cctype>
#include <string_view>

namespace lobewright {

// The text without its leading and trailing white space (ASCII spaces, tabs and line breaks).
inline std::string_view trimSpace(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Empty or white space only.
inline bool isBlankText(std::string_view text) {
  return trimSpace(text).empty();
}

}  // namespace lobewright
