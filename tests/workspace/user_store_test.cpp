/*
 * Tests the user store's change announcements, the lifetime of its watches and the fixed texts of
 * its keys, using the in-memory store from the test support code. The first test counts
 * announcements and writes over repeated, unchanged and absent-key calls. The second starts and
 * ends watches from inside an announcement. The third lets a watch outlive its store. The last
 * pins every key's text.
 */
#include "workspace/user_store.h"

#include "tests/support/memory_store.h"
#include "workspace/store_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lobewright {
namespace {

TEST(UserStore, AnnouncesOnlyRealChanges) {
  test::MemoryStore store;
  std::vector<std::string> first, second;
  std::optional<StoreWatch> firstWatch =
      store.watch([&](std::string_view key) { first.emplace_back(key); });
  const StoreWatch secondWatch =
      store.watch([&](std::string_view key) { second.emplace_back(key); });

  store.setValue(kThemeKey, "dark");
  // Writes and announcements so far: dark (1). This call changes nothing, so neither count moves.
  store.setValue(kThemeKey, "dark");  // the same text: nothing written, nothing said
  store.setValue(kThemeKey, "light");
  store.remove(kLanguageKey);  // absent: nothing to remove
  // An empty text is a value like any other: it is written and announced, so the remove after it
  // has something to take away.
  store.setValue(kLanguageKey, "");
  store.remove(kLanguageKey);
  const std::vector<std::string> expected = {"lobewright-theme", "lobewright-theme",
                                             "lobewright-language", "lobewright-language"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
  // Four writes: dark, light, the empty language and its removal. The repeated dark and the
  // removal of an absent key add nothing.
  EXPECT_EQ(store.writes, 4);
  EXPECT_EQ(store.value(kThemeKey), "light");
  EXPECT_FALSE(store.value(kLanguageKey));

  // Resetting the optional ends the first watch, so only the second hears this change: it goes
  // from four to five, and the first stays at four.
  firstWatch.reset();
  store.setValue(kThemeKey, "dark");
  EXPECT_EQ(first.size(), 4u);
  EXPECT_EQ(second.size(), 5u);
}

TEST(UserStore, WatchesMayStartAndEndWhileAChangeIsAnnounced) {
  test::MemoryStore store;
  int closedHeard = 0, openedHeard = 0, closingHeard = 0;
  std::optional<StoreWatch> opened;
  std::optional<StoreWatch> closed;
  std::optional<StoreWatch> closing;
  // The first window to hear the change closes itself and the second, and opens a third.
  closing = store.watch([&](std::string_view) {
    ++closingHeard;
    closed.reset();
    opened = store.watch([&](std::string_view) { ++openedHeard; });
    closing.reset();
  });
  closed = store.watch([&](std::string_view) { ++closedHeard; });
  // The closing watch hears this change first and ends the closed watch before it is reached,
  // which is why that one hears nothing. The watch it opens starts after the change.
  store.setValue(kThemeKey, "dark");
  EXPECT_EQ(closingHeard, 1);
  EXPECT_EQ(closedHeard, 0);
  EXPECT_EQ(openedHeard, 0);  // it opened after the change

  // Only the watch opened during the first change hears this one, because the closing watch ended
  // itself from inside its own callback.
  store.setValue(kThemeKey, "light");
  EXPECT_EQ(closingHeard, 1);
  EXPECT_EQ(openedHeard, 1);
}

TEST(UserStore, AWatchMayOutliveItsStore) {
  StoreWatch watch;
  {
    test::MemoryStore store;
    watch = store.watch([](std::string_view) {});
    // The handle is moved out and back, so the outer `watch` is the one still holding it when the
    // store is destroyed.
    StoreWatch moved = std::move(watch);
    watch = std::move(moved);
  }
  // Ending it now touches nothing (the sanitizer builds would see it).
  watch = StoreWatch();
}

TEST(UserStore, EveryKeyHasItsOwnText) {
  // Stored settings of earlier versions keep loading only while these texts stay as they are.
  const std::array keys = {kLanguageKey,         kThemeKey,          kIgnoredUpdateVersionKey,
                           kColumnSizesKey,      kChartHeightKey,    kSegmentPanelHeightKey,
                           kSettingsDraftKey,    kSolutionsDraftKey, kCorrectionDraftKey,
                           kCurveEditorDraftKey, kReportDraftKey};
  // The set drops repeated texts, so equal sizes mean no two keys share a text.
  const std::set<std::string_view> distinct(keys.begin(), keys.end());
  EXPECT_EQ(distinct.size(), keys.size());
  EXPECT_EQ(kLanguageKey, "lobewright-language");
  EXPECT_EQ(kThemeKey, "lobewright-theme");
  EXPECT_EQ(kIgnoredUpdateVersionKey, "lobewright-ignored-update-version");
  EXPECT_EQ(kColumnSizesKey, "lobewright-workspace-column-sizes");
  EXPECT_EQ(kChartHeightKey, "lobewright-workspace-chart-height");
  EXPECT_EQ(kSegmentPanelHeightKey, "lobewright-segment-panel-height");
  EXPECT_EQ(kSettingsDraftKey, "lobewright-settings-draft");
  EXPECT_EQ(kSolutionsDraftKey, "lobewright-solutions-window-draft");
  EXPECT_EQ(kCorrectionDraftKey, "lobewright-correction-window-draft");
  EXPECT_EQ(kCurveEditorDraftKey, "lobewright-curve-editor-window-draft");
  EXPECT_EQ(kReportDraftKey, "lobewright-project-report-window-draft");
}

}  // namespace
}  // namespace lobewright
