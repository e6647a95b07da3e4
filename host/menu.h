// The application menu: File, Tools and Help, built in Portuguese, relabelled when the
// interface language changes, and the Tools and Export items the main page enables.
#pragma once

#include "host/platform.h"
#include "i18n/dictionary.h"

#include <string_view>
#include <vector>

namespace lobewright {

inline constexpr std::string_view kExitItem = "file.exit";

// The whole tree with Portuguese labels; Calculate cam, Correct discontinuities and the two
// Export items disabled.
std::vector<MenuEntry> buildApplicationMenu();

CommandAnswer setToolsMenuEnabled(Platform& platform, bool calculateEnabled,
                                  bool correctionEnabled);
// The two Export items, which start disabled: there is nothing to export before a cam exists.
CommandAnswer setExportMenuEnabled(Platform& platform, bool dxfEnabled, bool xlsxEnabled);
// Relabels the whole tree in `language`.
CommandAnswer setApplicationMenuLanguage(Platform& platform, Language language);

}  // namespace lobewright
