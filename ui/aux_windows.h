// Opening auxiliary windows from a page, and the snapshots the main window leaves in the shared
// store for them to read.
#pragma once

#include "base/json_writer.h"
#include "host/command.h"
#include "i18n/dictionary.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

class UserStore;

// The store key of the snapshot an auxiliary kind reads ("" for kinds without one).
std::string_view draftKey(std::string_view kind);

// Asks the host to open (or bring forward and refresh) the window of `kind`. False when the
// host could not; the failure is logged.
bool openAuxWindow(HostConnection& host, std::string_view kind, Language language,
                   const std::optional<std::string>& version = std::nullopt);

// Writes the snapshot under the kind's draft key (kinds without one keep nothing), then opens the
// window. False when the window could not be opened: the caller shows the same content in the
// page instead.
bool handOverToAuxWindow(UserStore& store, HostConnection& host, std::string_view kind,
                         std::string_view snapshot, Language language);

// Asks the host to open the user guide in `language`. False when it did not open (logged).
bool askHostToOpenUserGuide(HostConnection& host, Language language);

// The snapshot stored under `key`; nothing when it is missing or not JSON.
std::optional<JsonValue> readSnapshot(const UserStore& store, std::string_view key);

}  // namespace lobewright
