/*
 * Reads the published version from a manifest answer, compares it with the running version, and
 * decides what a check reports. It also keeps the version the user chose to ignore in the per-user
 * store. readManifestAnswer weighs the status and the transfer failure before it parses the body.
 * decideUpdate combines the resulting ManifestResult with compareVersions. UpdateNoticeState keeps
 * its box in step with the stored ignored version.
 */
#include "workspace/update_check.h"

#include "base/json_writer.h"
#include "base/text.h"
#include "workspace/store_keys.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lobewright {

namespace {

// "1.10.0" → {"1", "10", "0"}, each number without its leading zeros (kept as digits, so a
// number of any length compares exactly); nothing for an empty part, a sign or a letter.
std::optional<std::vector<std::string_view>> versionNumbers(std::string_view trimmed) {
  std::string_view core = trimmed;
  if (!core.empty() && (core.front() == 'v' || core.front() == 'V')) core.remove_prefix(1);
  // Everything from the first "-" goes, so "v1.2.0-beta" becomes "1.2.0"; without a dash the whole
  // text stays.
  core = core.substr(0, core.find('-'));
  std::vector<std::string_view> numbers;
  while (true) {
    const std::size_t point = core.find('.');
    std::string_view part = core.substr(0, point);
    // An empty part rejects an empty text, "1..2" and a trailing point.
    if (part.empty() ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    while (part.size() > 1 && part.front() == '0') part.remove_prefix(1);
    // Leading zeros are stripped but a lone zero stays: "007" becomes "7", and "0" remains "0".
    numbers.push_back(part);
    if (point == std::string_view::npos) return numbers;
    core.remove_prefix(point + 1);
  }
}

// The numbers carry no leading zeros, so the longer digit string is the larger number: "10"
// against "9" gives 1. Equal lengths compare as text, which for digits is numeric order: "12"
// against "19" gives -1.
int compareNumbers(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return x.size() > y.size() ? 1 : -1;
  if (x == y) return 0;
  return x > y ? 1 : -1;
}

}  // namespace

std::string manifestAddress(std::string_view manifest, std::int64_t millisecondsSinceEpoch) {
  // The fragment is set aside and appended last, so the t parameter lands in the query and not
  // after the "#".
  const std::size_t hash = manifest.find('#');
  const std::string_view fragment =
      hash == std::string_view::npos ? std::string_view() : manifest.substr(hash);
  std::string address(manifest.substr(0, hash));
  const std::size_t question = address.find('?');
  // "m.json" becomes "m.json?t=5" and "m.json?x=1" becomes "m.json?x=1&t=5". A text already ending
  // in "?" or "&" gets no further separator.
  if (question == std::string::npos) {
    address += '?';
  } else if (question + 1 < address.size() && address.back() != '&') {
    address += '&';
  }
  address += "t=" + std::to_string(millisecondsSinceEpoch);
  address += fragment;
  return address;
}

ManifestResult parseManifest(std::string_view document) {
  // Parsed without exceptions, so a malformed document comes back discarded and is the only case
  // reported as an error. A valid document without a usable version sets neither field.
  const JsonValue manifest = JsonValue::parse(document.begin(), document.end(), nullptr, false);
  if (manifest.is_discarded()) return {std::nullopt, "Update manifest is not valid JSON."};
  if (!manifest.is_object()) return {};
  const auto field = manifest.find("version");
  if (field == manifest.end() || !field->is_string()) return {};
  std::string version(trimSpace(field->get<std::string>()));
  if (version.empty()) return {};
  return {std::move(version), std::nullopt};
}

ManifestResult readManifestAnswer(std::optional<int> status,
                                  const std::optional<std::string>& failure,
                                  std::string_view body) {
  // A status outside 2xx is reported ahead of any transfer failure. With no status, the failure
  // text counts; otherwise the body is parsed, and an empty body fails as invalid JSON.
  if (status && (*status < 200 || *status > 299)) {
    return {std::nullopt,
            "Update manifest request failed with status " + std::to_string(*status) + "."};
  }
  if (failure) return {std::nullopt, *failure};
  return parseManifest(body);
}

int compareVersions(std::string_view published, std::string_view current) {
  const std::string_view a = trimSpace(published);
  const std::string_view b = trimSpace(current);
  const auto left = versionNumbers(a);
  const auto right = versionNumbers(b);
  // Falls back to text order: "1.0a" against "1.0" gives 1, because the longer text with the same
  // start sorts later.
  if (!left || !right) {
    if (a == b) return 0;
    return a < b ? -1 : 1;
  }
  const std::size_t count = std::max(left->size(), right->size());
  for (std::size_t i = 0; i < count; ++i) {
    // A missing number counts as 0, so "1.2" equals "1.2.0".
    const std::string_view x = i < left->size() ? (*left)[i] : "0";
    const std::string_view y = i < right->size() ? (*right)[i] : "0";
    if (const int order = compareNumbers(x, y); order != 0) return order;
  }
  return 0;
}

bool hasCheckableVersion(std::string_view currentVersion) {
  // "" and "..." are the two texts treated as an unknown version.
  return !currentVersion.empty() && currentVersion != "...";
}

UpdateDecision decideUpdate(UpdateTrigger trigger, std::string_view currentVersion,
                            const ManifestResult& manifest, std::string_view ignoredVersion) {
  const bool manual = trigger == UpdateTrigger::manual;
  // The decision starts as an error carrying the manifest's version, and only the two branches
  // that read a version change the outcome. announce stays false for errors and for a current
  // version.
  UpdateDecision decision{{UpdateOutcome::error, manifest.version}, std::nullopt};
  if (manifest.error) {
    if (manual) decision.feedback = UpdateFeedback{FeedbackTone::error, "updateCheckError"};
  } else if (!manifest.version) {
    if (manual) decision.feedback = UpdateFeedback{FeedbackTone::error, "updateVersionReadError"};
  } else if (compareVersions(*manifest.version, currentVersion) > 0) {
    decision.result.outcome = UpdateOutcome::update;
    // Compared exactly, without trimming. If the published version "2.0" is the ignored one, a
    // start-up check sets ignored and does not announce, while a manual check announces it with
    // the box ticked.
    decision.ignored = *manifest.version == ignoredVersion;
    decision.announce = manual || !decision.ignored;
  } else {
    decision.result.outcome = UpdateOutcome::current;
    if (manual) decision.feedback = UpdateFeedback{FeedbackTone::neutral, "updateAlreadyLatest"};
  }
  return decision;
}

std::string ignoredUpdateVersion(const UserStore& store) {
  return std::string(trimSpace(store.value(kIgnoredUpdateVersionKey).value_or("")));
}

void setIgnoredUpdateVersion(UserStore& store, std::string_view version) {
  const std::string text(trimSpace(version));
  if (text.empty()) {
    store.remove(kIgnoredUpdateVersionKey);
  } else {
    store.setValue(kIgnoredUpdateVersionKey, text);
  }
}

UpdateNoticeState::UpdateNoticeState(UserStore& store, std::string version) : store_(store) {
  setVersion(std::move(version));
}

void UpdateNoticeState::setVersion(std::string version) {
  version_ = std::move(version);
  // The box starts ticked only when the stored version equals this one trimmed; an empty version
  // is never ticked.
  ignored_ = !version_.empty() && ignoredUpdateVersion(store_) == trimSpace(version_);
}

void UpdateNoticeState::setIgnored(bool ignored) {
  ignored_ = ignored;
  if (ignored) {
    setIgnoredUpdateVersion(store_, version_);
  } else if (ignoredUpdateVersion(store_) == trimSpace(version_)) {
    setIgnoredUpdateVersion(store_, "");
  }
}

}  // namespace lobewright
