/*
 * Tests each step of the update check. compareVersions orders a published version against the
 * running one. manifestAddress adds a time parameter to the manifest address. readManifestAnswer
 * turns a request's status, failure text and body into a version or an error. decideUpdate
 * combines these with the trigger and the ignored version to give an outcome, feedback and two
 * flags. The last tests cover how the ignored version is stored and how UpdateNoticeState keeps
 * it.
 */
#include "workspace/update_check.h"

#include "tests/support/memory_store.h"
#include "workspace/store_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lobewright {
namespace {

TEST(UpdateCheck, ComparesVersions) {
  struct Case {
    const char* name;
    const char* published;
    const char* current;
    int order;
  };
  // The result is -1, 0 or 1 for the published version against the current one. Parts compare as
  // numbers of any length, so 1.10 is above 1.5 and 1.05 equals 1.5. A missing part counts as 0.
  // Surrounding spaces, a leading v or V and a "-" suffix are removed first. An empty or lettered
  // part falls back to ordering by text, and an empty published version is older.
  const Case cases[] = {
      {"numbers, not text", "v1.10.0-beta", "1.5.0", 1},
      {"missing part is 0", "1.5", "1.5.0", 0},
      {"missing part on the other side", "1.5.0", "1.5", 0},
      {"older", "1.4.9", "1.5.0", -1},
      {"trimmed, capital V", " V2.0 ", "1.99.99", 1},
      {"pre-release tag is cut", "1.5.0-rc1", "1.5.0", 0},
      {"leading zeros", "1.05", "1.5", 0},
      {"extra part", "1.5.0.1", "1.5", 1},
      {"numbers of any length", "100000000000000000000001.0", "100000000000000000000000.9", 1},
      {"empty part: text order", "1..5", "1.5", -1},
      {"letters: equal texts", " beta ", "beta", 0},
      {"letters: text order", "2.x", "1.0", 1},
      {"empty published", "", "1.5.0", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compareVersions(c.published, c.current), c.order) << c.name;
  }
}

TEST(UpdateCheck, ManifestAddressCarriesTheTime) {
  struct Case {
    const char* manifest;
    const char* expected;
  };
  // The time goes in a t parameter. It starts the query with "?" when there is none and joins an
  // existing query with "&". No separator is added when the address already ends in "?" or "&".
  // The parameter goes before any "#" fragment, and a "?" inside the fragment is ignored.
  const Case cases[] = {
      {"https://example.org/lobewright/update-manifest.json",
       "https://example.org/lobewright/update-manifest.json?t=1700000000123"},
      {"https://example.org/m.json?channel=beta",
       "https://example.org/m.json?channel=beta&t=1700000000123"},
      {"https://example.org/m.json?", "https://example.org/m.json?t=1700000000123"},
      {"https://example.org/m.json?a=1&", "https://example.org/m.json?a=1&t=1700000000123"},
      {"https://example.org/m.json#top", "https://example.org/m.json?t=1700000000123#top"},
      {"https://example.org/m.json?a=1#x?y", "https://example.org/m.json?a=1&t=1700000000123#x?y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manifestAddress(c.manifest, 1700000000123), c.expected) << c.manifest;
  }
}

TEST(UpdateCheck, ReadsWhatTheManifestRequestBrought) {
  struct Case {
    const char* name;
    std::optional<int> status;
    std::optional<std::string> failure;
    const char* body;
    std::optional<std::string> version;
    std::optional<std::string> error;  // "*" for any error text
  };
  // The version is trimmed, and an answer without a status, such as a local file, is still read.
  // Any status other than 200 gives the status message, even with a version in the body or a
  // failure text. A failure text alone, or with 200, becomes the error. A body that is not JSON
  // gives some error. A missing, blank or non-text version, or a body that is not an object, gives
  // neither a version nor an error.
  const Case cases[] = {
      {"published", 200, std::nullopt, R"({"name": "Lobewright", "version": "  1.6.0 "})", "1.6.0",
       std::nullopt},
      {"no status (a local file)", std::nullopt, std::nullopt, R"({"version":"2.0"})", "2.0",
       std::nullopt},
      {"not found", 404, "Error transferring - server replied: Not Found", "{}", std::nullopt,
       "Update manifest request failed with status 404."},
      {"server error with a version", 503, std::nullopt, R"({"version":"9.0"})", std::nullopt,
       "Update manifest request failed with status 503."},
      {"redirect not followed", 301, std::nullopt, "", std::nullopt,
       "Update manifest request failed with status 301."},
      {"transfer failed", std::nullopt, "Connection refused", "", std::nullopt,
       "Connection refused"},
      {"abandoned after the headers", 200, "Operation canceled", R"({"version":"2.0"})",
       std::nullopt, "Operation canceled"},
      {"not JSON", 200, std::nullopt, "<html>", std::nullopt, "*"},
      {"no version", 200, std::nullopt, R"({"latest":"2.0"})", std::nullopt, std::nullopt},
      {"empty version", 200, std::nullopt, R"({"version":"   "})", std::nullopt, std::nullopt},
      {"version not text", 200, std::nullopt, R"({"version":2})", std::nullopt, std::nullopt},
      {"not a record", 200, std::nullopt, R"(["2.0"])", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const ManifestResult result = readManifestAnswer(c.status, c.failure, c.body);
    EXPECT_EQ(result.version, c.version) << c.name;
    EXPECT_EQ(result.error.has_value(), c.error.has_value()) << c.name;
    // A "*" row accepts any error text and only checks that one exists.
    if (c.error && *c.error != "*" && result.error) {
      EXPECT_EQ(*result.error, *c.error) << c.name;
    }
  }
}

TEST(UpdateCheck, WhatACheckConcludes) {
  const ManifestResult failed{std::nullopt, "Connection refused"};
  // A result with neither a version nor an error counts as an error that gives the read-error
  // feedback.
  const ManifestResult unreadable{};
  const auto published = [](const char* version) { return ManifestResult{version, std::nullopt}; };
  using enum UpdateOutcome;
  const UpdateFeedback checkError{FeedbackTone::error, "updateCheckError"};
  const UpdateFeedback readError{FeedbackTone::error, "updateVersionReadError"};
  const UpdateFeedback latest{FeedbackTone::neutral, "updateAlreadyLatest"};
  struct Case {
    const char* name;
    UpdateTrigger trigger;
    ManifestResult manifest;
    const char* ignored;
    UpdateOutcome outcome;
    std::optional<UpdateFeedback> feedback;
    bool announce, ticked;
  };
  // A manual check gives feedback for errors and for no newer version. A newer version is
  // announced without feedback, even when it is ignored, and then the box is shown ticked. A
  // start-up check never gives feedback. It announces a newer version only when that version
  // differs from the ignored one, and it reports the ignored one only through the ticked flag.
  const Case cases[] = {
      {"manual, failed", UpdateTrigger::manual, failed, "", error, checkError, false, false},
      {"manual, no version", UpdateTrigger::manual, unreadable, "", error, readError, false, false},
      {"manual, same", UpdateTrigger::manual, published("1.5"), "", current, latest, false, false},
      {"manual, older", UpdateTrigger::manual, published("1.4.2"), "", current, latest, false,
       false},
      {"manual, newer", UpdateTrigger::manual, published("v1.10.0-beta"), "", update, std::nullopt,
       true, false},
      {"manual, newer but ignored", UpdateTrigger::manual, published("1.6.0"), "1.6.0", update,
       std::nullopt, true, true},
      // Start-up checks never leave feedback, and keep quiet about the ignored version.
      {"start-up, failed", UpdateTrigger::startup, failed, "", error, std::nullopt, false, false},
      {"start-up, no version", UpdateTrigger::startup, unreadable, "", error, std::nullopt, false,
       false},
      {"start-up, same", UpdateTrigger::startup, published("1.5.0"), "", current, std::nullopt,
       false, false},
      {"start-up, newer", UpdateTrigger::startup, published("1.7.0"), "1.6.0", update, std::nullopt,
       true, false},
      {"start-up, ignored", UpdateTrigger::startup, published("1.6.0"), "1.6.0", update,
       std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    // The running version is 1.5.0, so the published "1.5" counts as the same by the missing-part
    // rule.
    const UpdateDecision decision = decideUpdate(c.trigger, "1.5.0", c.manifest, c.ignored);
    EXPECT_EQ(decision.result.outcome, c.outcome) << c.name;
    // Every outcome passes on the manifest's version, including errors, where it is empty.
    EXPECT_EQ(decision.result.version, c.manifest.version) << c.name;
    EXPECT_EQ(decision.feedback, c.feedback) << c.name;
    EXPECT_EQ(decision.announce, c.announce) << c.name;
    EXPECT_EQ(decision.ignored, c.ticked) << c.name;
  }
}

TEST(UpdateCheck, OnlyAKnownVersionIsChecked) {
  // Empty text and text made only of dots give no version to check against.
  EXPECT_FALSE(hasCheckableVersion(""));
  EXPECT_FALSE(hasCheckableVersion("..."));
  EXPECT_TRUE(hasCheckableVersion("1.5.0"));
}

TEST(UpdateCheck, TheIgnoredVersionIsStoredTrimmed) {
  test::MemoryStore store;
  EXPECT_EQ(ignoredUpdateVersion(store), "");
  // The ignored version is trimmed when stored. Storing a blank value removes the key rather than
  // storing an empty text.
  setIgnoredUpdateVersion(store, " 1.6.0 ");
  EXPECT_EQ(store.value(kIgnoredUpdateVersionKey), "1.6.0");
  store.setValue(kIgnoredUpdateVersionKey, "\t1.7.0 ");  // written by hand
  // Reading trims too, so a tab or space added by hand in the store does not matter.
  EXPECT_EQ(ignoredUpdateVersion(store), "1.7.0");
  setIgnoredUpdateVersion(store, "  ");
  EXPECT_FALSE(store.value(kIgnoredUpdateVersionKey));
}

TEST(UpdateCheck, NoticeRemembersTheChoice) {
  test::MemoryStore store;
  // A notice counts as ignored when the stored version equals its own version after trimming. An
  // empty version is never ignored.
  UpdateNoticeState notice(store, "1.6.0");
  EXPECT_FALSE(notice.ignored());
  notice.setIgnored(true);
  EXPECT_EQ(ignoredUpdateVersion(store), "1.6.0");
  EXPECT_TRUE(UpdateNoticeState(store, "1.6.0").ignored());
  EXPECT_TRUE(UpdateNoticeState(store, " 1.6.0").ignored());
  EXPECT_FALSE(UpdateNoticeState(store, "1.7.0").ignored());
  EXPECT_FALSE(UpdateNoticeState(store, "").ignored());

  // Unticking another version's notice leaves the stored one alone.
  UpdateNoticeState other(store, "1.7.0");
  // Unticking removes the stored value only when it belongs to this notice's version.
  other.setIgnored(false);
  EXPECT_EQ(ignoredUpdateVersion(store), "1.6.0");
  notice.setIgnored(false);
  EXPECT_FALSE(store.value(kIgnoredUpdateVersionKey));

  // A reopened window reads the box again for its new version.
  notice.setVersion("1.8.0");
  notice.setIgnored(true);
  notice.setVersion("1.6.0");
  EXPECT_FALSE(notice.ignored());
  notice.setVersion("1.8.0");
  EXPECT_TRUE(notice.ignored());

  // Keeping the choice writes it again when another window removed it meanwhile.
  store.remove(kIgnoredUpdateVersionKey);
  // keepChoice writes the notice's choice back, restoring a value that was removed from the store
  // meanwhile.
  notice.keepChoice();
  EXPECT_EQ(ignoredUpdateVersion(store), "1.8.0");
}

}  // namespace
}  // namespace lobewright
