// The application menu: File, Tools and Help, built in Portuguese, relabelled when the
// interface language changes, and the two Tools items the main page enables.
#pragma once

#include "host/platform.h"
#include "i18n/dictionary.h"

#include <string_view>
#include <vector>

namespace lobewright {

inline constexpr std::string_view kExitItem = "file.exit";

// The whole tree with Portuguese labels; Calculate cam and Correct discontinuities disabled.
std::vector<MenuEntry> buildApplicationMenu();

CommandAnswer setToolsMenuEnabled(Platform& platform, bool calculateEnabled,
                                  bool correctionEnabled);
// Relabels the whole tree in `language`.
CommandAnswer setApplicationMenuLanguage(Platform& platform, Language language);

}  // namespace lobewright
