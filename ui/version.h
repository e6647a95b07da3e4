// Program versions as the update check reads them ("1.5.0", "v1.10.0-beta").
#pragma once

#include <string_view>

namespace lobewright {

// The version the interface assumes when the host cannot say its own: the build's version.
extern const std::string_view kBuiltInVersion;

// 1 when `published` is newer than `current`, -1 when older, 0 when the same. Each side is
// trimmed, loses a leading "v" or "V" and everything from the first "-"; what remains must be
// numbers joined by single points ("1.10.0"), a missing number counting as 0. When either side
// is not of that form, equal trimmed texts give 0 and other texts their ordinary text order.
int compareVersions(std::string_view published, std::string_view current);

}  // namespace lobewright
