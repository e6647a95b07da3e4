/*
 * Checks the static tables of the top bar and its availability rule. Every control's label key
 * must be translated in both languages. Every shortcut must name a command that the bar has.
 * topBarCommandAvailable must give the expected answer for selected commands under an empty state,
 * a state with all six flags set, and a state with only a profile.
 */
#include "workspace/top_bar.h"

#include "i18n/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lobewright {
namespace {

TEST(TopBar, EveryControlHasALabelInBothLanguages) {
  for (const TopBarControl& control : kTopBarControls) {
    for (Language language : {Language::pt, Language::en}) {
      // A label counts as translated when translate returns something other than the key itself.
      EXPECT_NE(translate(control.labelKey, {}, language), control.labelKey) << control.command;
    }
  }
}

// A shortcut presses a control of the bar: a command the bar lacks would make it do nothing.
TEST(TopBar, EveryShortcutPressesAControlOfTheBar) {
  for (const TopBarShortcut& shortcut : kTopBarShortcuts) {
    // Linear search of the controls for a control with the same command string.
    const auto control =
        std::find_if(kTopBarControls.begin(), kTopBarControls.end(),
                     [&](const TopBarControl& c) { return c.command == shortcut.command; });
    EXPECT_NE(control, kTopBarControls.end()) << shortcut.keys;
  }
}

TEST(TopBar, ControlsAreAvailableByTheirRule) {
  TopBarState none;
  TopBarState all{true, true, true, true, true, true};
  TopBarState profileOnly;
  profileOnly.profileExists = true;
  // File commands, settings and the report are always available. Undo, redo, calculation and
  // correction need flags set. DXF export needs only a profile, XLSX export needs more than a
  // profile, and help.about is unavailable even with every flag set.
  const struct {
    const char* command;
    TopBarState state;
    bool available;
  } cases[] = {
      {"file.new", none, true},
      {"file.save", none, true},
      {"file.save_as", none, true},
      {"file.open", none, true},
      {"file.example2", none, true},
      {"view.settings", none, true},
      {"tools.project_report", none, true},
      {"edit.undo", none, false},
      {"edit.undo", all, true},
      {"edit.redo", none, false},
      {"edit.redo", all, true},
      {"file.export_dxf", none, false},
      {"file.export_dxf", profileOnly, true},
      {"file.export_xlsx", profileOnly, false},
      {"file.export_xlsx", all, true},
      {"tools.calculate_cam", none, false},
      {"tools.calculate_cam", all, true},
      {"tools.correct_discontinuities", none, false},
      {"tools.correct_discontinuities", all, true},
      {"help.about", all, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(topBarCommandAvailable(c.command, c.state), c.available) << c.command;
  }
}

}  // namespace
}  // namespace lobewright
