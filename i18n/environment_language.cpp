/*
 * Reads the locale environment variables in priority order to choose between the two supported
 * languages.
 */
#include "i18n/environment_language.h"

#include <cstdlib>
#include <string_view>

namespace lobewright {

Language languageFromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty value is skipped like an unset one.
    if (value != nullptr && *value != '\0') {
      return std::string_view(value).starts_with("pt") ? Language::pt : Language::en;
    }
  }
  return Language::en;
}

}  // namespace lobewright
