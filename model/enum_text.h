// Enumerations that are stored as text: each one lists its values with their texts once, and
// these two functions convert in both directions.
#pragma once

#include <optional>
#include <string_view>

namespace lobewright {

// Specialised next to each enumeration: static constexpr std::array of {value, text} pairs.
template <class E>
struct EnumTexts;

template <class E>
constexpr std::string_view enumText(E value) {
  for (const auto& [v, text] : EnumTexts<E>::values) {
    if (v == value) return text;
  }
  return {};
}

template <class E>
constexpr std::optional<E> parseEnum(std::string_view text) {
  for (const auto& [v, t] : EnumTexts<E>::values) {
    if (t == text) return v;
  }
  return std::nullopt;
}

}  // namespace lobewright
