// The two looks a user can choose between, as the shared store and the settings window name them.
#pragma once

#include <optional>
#include <string_view>

namespace lobewright {

enum class Theme { light, dark };

constexpr std::string_view themeCode(Theme theme) {
  return theme == Theme::light ? "light" : "dark";
}

constexpr std::optional<Theme> parseTheme(std::string_view code) {
  if (code == "light") return Theme::light;
  if (code == "dark") return Theme::dark;
  return std::nullopt;
}

}  // namespace lobewright
