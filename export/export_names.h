// The names the current project file gives to the window title and to what leaves the program
// as well: the exports and the report are named after the project.
#pragma once

#include "i18n/dictionary.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

// The last component of the path, split at '/' or '\' ("C:\cams\disc.rev2.lbwp" →
// "disc.rev2.lbwp"); without a path (or with one that ends in a separator), "Untitled" in
// English and "Sem título" in Portuguese.
std::string titleName(const std::optional<std::string>& path, Language language);

// The title name without its last extension (the final '.' and what follows: "disc.rev2.lbwp"
// → "disc.rev2"); when that would leave nothing, the whole component (".lbwp" stays ".lbwp").
// "Untitled" / "Sem título" without a path.
std::string exportBaseName(const std::optional<std::string>& path, Language language);

}  // namespace lobewright
