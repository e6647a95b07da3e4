// Which page a window shows, as a web page would be chosen by "index.html?window=settings&lang=en".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

inline constexpr std::string_view kIndexPage = "index.html";
inline constexpr std::string_view kSplashPage = "splash.html";

struct PageAddress {
  std::string page{kIndexPage};        // kIndexPage or kSplashPage
  std::optional<std::string> window;   // the auxiliary kind; absent for the main window
  std::optional<std::string> lang;     // "pt" or "en" for auxiliary windows
  std::optional<std::string> version;  // the update window's version

  // "index.html?window=update&lang=en&version=1.6.0"; values are plain (no escaping needed:
  // kinds, languages and valid versions hold only letters, digits and . - _ +).
  std::string text() const;
  static PageAddress parse(std::string_view address);
};

}  // namespace lobewright
