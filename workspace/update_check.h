// Whether a newer version is published: the manifest on the maker's website and how its answer
// reads, the comparison of versions, what a check concludes and says, and the version the user
// chose not to hear about again. The fetch itself is the host's; the page runs the check.
#pragma once

#include "workspace/user_store.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

// A request that hangs must not leave the check busy for ever.
inline constexpr int kManifestTimeoutMs = 15000;
// A manifest is a few bytes; anything larger is not one and is not read.
inline constexpr std::size_t kMaxManifestBytes = 64 * 1024;

// The address asked for: the manifest's, with the query `t` set to the time in milliseconds, so
// that no cache on the way answers with an old manifest.
std::string manifestAddress(std::string_view manifest, std::int64_t millisecondsSinceEpoch);

// The published version (trimmed), or an error message when the manifest could not be read.
// Neither set: the manifest had no usable version.
struct ManifestResult {
  std::optional<std::string> version;
  std::optional<std::string> error;
};

// A manifest document's content: its trimmed string field `version` when not empty.
ManifestResult parseManifest(std::string_view document);
// What one GET of the manifest brought: the HTTP status when one came, the transfer's own failure
// text when it failed, and the body. A status outside 2xx is the failure that counts.
ManifestResult readManifestAnswer(std::optional<int> status,
                                  const std::optional<std::string>& failure, std::string_view body);

// 1 when `published` is newer than `current`, -1 when older, 0 when the same. Each side is
// trimmed, loses a leading "v" or "V" and everything from the first "-"; what remains must be
// numbers joined by single points ("1.10.0"), a missing number counting as 0. When either side
// is not of that form, equal trimmed texts give 0 and other texts their ordinary text order.
int compareVersions(std::string_view published, std::string_view current);

// Whether a version is known to check against ("" and "..." stand for one not yet known).
bool hasCheckableVersion(std::string_view currentVersion);

enum class UpdateTrigger { manual, startup };
enum class UpdateOutcome { skipped, error, update, current };
enum class FeedbackTone { error, neutral };

struct UpdateCheckResult {
  UpdateOutcome outcome;
  std::optional<std::string> version;  // the published version when one was read
};

// The line a manual check leaves beside its button: a dictionary key and its tone.
struct UpdateFeedback {
  FeedbackTone tone;
  std::string key;
  bool operator==(const UpdateFeedback&) const = default;
};

// What a finished check concludes.
struct UpdateDecision {
  UpdateCheckResult result;
  std::optional<UpdateFeedback> feedback;  // only manual checks leave one
  // Offer the notice of the published version: always after a manual check, after a start-up
  // check unless it is the ignored version.
  bool announce = false;
  bool ignored =
      false;  // the published version is the ignored one (the notice's box starts ticked)
};

UpdateDecision decideUpdate(UpdateTrigger trigger, std::string_view currentVersion,
                            const ManifestResult& manifest, std::string_view ignoredVersion);

// The stored ignored version, trimmed ("" when none).
std::string ignoredUpdateVersion(const UserStore& store);
// Stores the version trimmed; an empty one removes the key.
void setIgnoredUpdateVersion(UserStore& store, std::string_view version);

// The notice offering a newer version, shown in the update window or over a page.
class UpdateNoticeState {
 public:
  UpdateNoticeState(UserStore& store, std::string version);

  const std::string& version() const { return version_; }
  // The "Don't remind me again" box.
  bool ignored() const { return ignored_; }

  // A new version to show (the update window being reopened); the box is read again.
  void setVersion(std::string version);
  // Ticking stores this version as the ignored one; unticking removes it when it is the one
  // stored.
  void setIgnored(bool ignored);
  // Stores the box's choice again (before the download page opens: another window may have
  // changed the stored version meanwhile).
  void keepChoice() { setIgnored(ignored_); }

 private:
  UserStore& store_;
  std::string version_;
  bool ignored_ = false;
};

}  // namespace lobewright
