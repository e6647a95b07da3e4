/*
 * Tests SettingsWindow, which reads a settings draft from JSON and edits a working copy one field
 * at a time, clamping the values it is given. It keeps switched-off curves in catalogue order and,
 * on OK or Apply, pushes the copy, the language and the theme through a SettingsWindowPort.
 * Settings are compared through their settingsSnapshotJson text, so one equality covers every
 * serialised field. A draft that fails any check is dropped as a whole, and the window opens on
 * defaults instead. The last tests cover where the equation tooltip opens beside a row and what
 * text it shows for each curve.
 */
#include "workspace/settings_window.h"

#include "engine/catalogue.h"
#include "workspace/window_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lobewright {
namespace {

std::string text(const ProjectSettings& settings) {
  return settingsSnapshotJson(settings);
}

// Moves many fields away from their defaults, so a draft that falls back to defaults cannot be
// mistaken for one that was read correctly.
ProjectSettings customised() {
  ProjectSettings settings;
  settings.yStep = 2.5;
  settings.xStep = 45;
  settings.resultResolution = 4;
  settings.displayDecimalPlaces = 5;
  settings.measurementUnit = MeasurementUnit::in;
  settings.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  settings.rotationDirection = RotationDirection::counterclockwise;
  settings.angleInputMode = AngleInputMode::theta;
  settings.displacementInputMode = DisplacementInputMode::lengths;
  settings.considerImpulsiveEvents = true;
  settings.symmetricFlatFollower = false;
  settings.disabledCurveNames = {"W", "C5", "CUSTOM_BSPLINE"};
  return settings;
}

// A record whose optional fields are all absent.
constexpr const char* kMinimal =
    R"({"yStep":3,"xStep":15,"resultResolution":2,"rotationSpeedUnit":"rad/s"})";

TEST(SettingsWindow, OpensOnTheDraftOnlyWhenEveryCheckPasses) {
  ProjectSettings minimal;
  minimal.yStep = 3;
  minimal.xStep = 15;
  minimal.resultResolution = 2;
  minimal.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  ProjectSettings lowResolution = customised();
  lowResolution.resultResolution = 0.1;

  const std::string full = text(customised());
  // Copies the valid draft with the first match of from replaced; EXPECT_NE reports a pattern that
  // no longer occurs in the serialised text.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string changed = full;
    const auto at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return changed.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::optional<std::string> draft;
    ProjectSettings expected;
  };
  const ProjectSettings defaults;
  // Each bad case breaks one field of a valid draft and expects every field at its default, not
  // just that one reset, because a single failed check discards the whole draft. A resolution of
  // 0.02 is the only change that is not refused: it is raised to 0.1.
  const Case cases[] = {
      {"a valid draft", full, customised()},
      {"absent optional fields take their defaults", std::string(kMinimal), minimal},
      {"a low resolution is raised",
       replaced("\"resultResolution\":4", "\"resultResolution\":0.02"), lowResolution},
      {"no draft", std::nullopt, defaults},
      {"not JSON", std::string("{\"yStep\":"), defaults},
      {"nine decimal places", replaced("\"displayDecimalPlaces\":5", "\"displayDecimalPlaces\":9"),
       defaults},
      {"fractional decimal places",
       replaced("\"displayDecimalPlaces\":5", "\"displayDecimalPlaces\":2.5"), defaults},
      {"an unknown unit", replaced("\"in\"", "\"cm\""), defaults},
      {"an unknown speed unit", replaced("\"rad/s\"", "\"rps\""), defaults},
      {"an unknown direction", replaced("\"counterclockwise\"", "\"left\""), defaults},
      {"an unknown angle input", replaced("\"theta\"", "\"gamma\""), defaults},
      {"an unknown displacement input", replaced("\"lengths\"", "\"sums\""), defaults},
      {"a step as text", replaced("\"yStep\":2.5", "\"yStep\":\"2.5\""), defaults},
      {"a flag as text",
       replaced("\"considerImpulsiveEvents\":true", "\"considerImpulsiveEvents\":1"), defaults},
      {"a curve twice", replaced("\"W\",\"C5\"", "\"W\",\"W\""), defaults},
      {"a curve not in the list", replaced("\"C5\"", "\"C9\""), defaults},
      {"a custom curve id", replaced("\"C5\"", "\"custom-1\""), defaults},
  };
  for (const Case& c : cases) {
    const SettingsWindow window(c.draft, Language::en, Theme::light);
    EXPECT_EQ(text(window.settings()), text(c.expected)) << c.what;
  }
}

TEST(SettingsWindow, KeepsTheSwitchedOffCurvesInTheListsOrder) {
  ProjectSettings draft;
  // The draft lists the codes out of order; the window reorders them to match curveOptions, giving
  // W, P345-S, CUSTOM_POLYNOMIAL.
  draft.disabledCurveNames = {"CUSTOM_POLYNOMIAL", "P345-S", "W"};
  SettingsWindow window(text(draft), Language::en, Theme::light);
  EXPECT_EQ(window.settings().disabledCurveNames,
            (std::vector<std::string>{"W", "P345-S", "CUSTOM_POLYNOMIAL"}));

  window.setCurveEnabled("P345-S", true);
  // C1 is inserted where it falls in the list, between W and CUSTOM_POLYNOMIAL, and an unknown
  // code changes nothing.
  window.setCurveEnabled("C1", false);
  window.setCurveEnabled("not-a-curve", false);
  EXPECT_EQ(window.settings().disabledCurveNames,
            (std::vector<std::string>{"W", "C1", "CUSTOM_POLYNOMIAL"}));
  EXPECT_FALSE(window.allCurvesEnabled());

  // Every row follows the list, and a row is on exactly when its code is not switched off.
  const auto rows = window.curveRows();
  const auto options = curveOptions();
  ASSERT_EQ(rows.size(), options.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].code, options[i]);
    EXPECT_EQ(rows[i].enabled,
              rows[i].code != "W" && rows[i].code != "C1" && rows[i].code != "CUSTOM_POLYNOMIAL");
  }
}

TEST(SettingsWindow, AllCurvesSwitchesEveryCurve) {
  SettingsWindow window(std::nullopt, Language::en, Theme::light);
  EXPECT_TRUE(window.allCurvesEnabled());
  // Switching all curves off lists every option, in catalogue order.
  window.setAllCurvesEnabled(false);
  const auto options = curveOptions();
  EXPECT_EQ(window.settings().disabledCurveNames,
            std::vector<std::string>(options.begin(), options.end()));
  EXPECT_FALSE(window.allCurvesEnabled());
  // Switching one back on leaves "All curves" unticked until every curve is on again.
  for (const std::string_view code : options) {
    // This is checked before each curve is switched on, so the last check runs while one curve is
    // still off.
    EXPECT_FALSE(window.allCurvesEnabled());
    window.setCurveEnabled(code, true);
  }
  EXPECT_TRUE(window.allCurvesEnabled());
  window.setCurveEnabled("C5", false);
  // Turning all curves on while one is off empties the list completely.
  window.setAllCurvesEnabled(true);
  EXPECT_TRUE(window.settings().disabledCurveNames.empty());
}

TEST(SettingsWindow, FieldsKeepTheirLimits) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double typed;
    int places;
  };
  // Decimal places round to the nearest whole number (2.4→2, 2.5→3) and clamp to 0..8 (−1→0,
  // 9.7→8); NaN keeps the 5 that customised() set.
  for (const Case c : {Case{2.4, 2}, Case{2.5, 3}, Case{0, 0}, Case{-1, 0}, Case{8, 8},
                       Case{9.7, 8}, Case{nan, 5}}) {
    SettingsWindow window(text(customised()), Language::en, Theme::light);
    window.setDisplayDecimalPlaces(c.typed);
    EXPECT_EQ(window.settings().displayDecimalPlaces, c.places) << c.typed;
  }

  SettingsWindow window(text(customised()), Language::en, Theme::light);
  // A negative y step clamps to 0, NaN leaves the x step at 45, and a resolution below the minimum
  // is raised to kMinimumResultResolution.
  window.setYStep(-3);
  window.setXStep(nan);
  window.setResultResolution(0.01);
  EXPECT_EQ(window.settings().yStep, 0);
  EXPECT_EQ(window.settings().xStep, 45);
  EXPECT_EQ(window.settings().resultResolution, kMinimumResultResolution);
  window.setResultResolution(0.25);
  EXPECT_EQ(window.settings().resultResolution, 0.25);
}

// Records what the window asks of the outside, and fails the steps it is told to.
struct RecordingPort : SettingsWindowPort {
  // Every port call appends its step name, so a test can check the order of the calls; the results
  // come from sendWorks and closeWorks.
  bool sendSettings(const std::string& settingsJson) override {
    steps.push_back("send");
    sent = settingsJson;
    return sendWorks;
  }
  void applyLanguage(Language value) override {
    steps.push_back("language");
    language = value;
  }
  void applyTheme(Theme value) override {
    steps.push_back("theme");
    theme = value;
  }
  bool closeSettings() override {
    steps.push_back("close");
    return closeWorks;
  }

  // Setting either of these to false makes the matching step report failure.
  bool sendWorks = true;
  bool closeWorks = true;
  std::vector<std::string> steps;
  std::string sent;
  std::optional<Language> language;
  std::optional<Theme> theme;
};

TEST(SettingsWindow, OkAndApplySendTheWorkingCopyThenLanguageAndTheme) {
  struct Case {
    const char* what;
    bool close;
    bool sendWorks;
    bool closeWorks;
    std::vector<std::string> steps;
    bool done;
  };
  // Steps run send, language, theme, and then close only for OK. A failed send stops before
  // language and theme are applied, while a failed close still follows them. Either failure makes
  // apply return false and sets the settingsApplyError message.
  const Case cases[] = {
      {"OK", true, true, true, {"send", "language", "theme", "close"}, true},
      {"Apply", false, true, true, {"send", "language", "theme"}, true},
      {"the main window unreachable", true, false, true, {"send"}, false},
      {"the window not closing", true, true, false, {"send", "language", "theme", "close"}, false},
  };
  for (const Case& c : cases) {
    // The window opens in Portuguese with the light theme, so the English and dark values that are
    // sent must come from the edits made here.
    SettingsWindow window(std::string(kMinimal), Language::pt, Theme::light);
    window.setXStep(20);
    window.setCurveEnabled("C5", false);
    window.setLanguage(Language::en);
    window.setTheme(Theme::dark);
    RecordingPort port;
    port.sendWorks = c.sendWorks;
    port.closeWorks = c.closeWorks;
    EXPECT_EQ(window.apply(port, c.close), c.done) << c.what;
    EXPECT_EQ(port.steps, c.steps) << c.what;
    EXPECT_EQ(window.error(),
              c.done ? std::nullopt : std::optional<Message>(Message{"settingsApplyError", {}}))
        << c.what;

    // What was sent reads back, by the main window's own check, as the working copy.
    const auto received = readSettingsMessage(port.sent);
    ASSERT_TRUE(received) << c.what;
    EXPECT_EQ(text(*received), text(window.settings())) << c.what;
    EXPECT_EQ(received->xStep, 20);
    EXPECT_EQ(received->disabledCurveNames, std::vector<std::string>{"C5"});
    // Language and theme are only checked when the send succeeded, because a failed send stops
    // before either is applied.
    if (c.sendWorks) {
      EXPECT_EQ(port.language, Language::en);
      EXPECT_EQ(port.theme, Theme::dark);
    }
  }
}

TEST(SettingsWindow, ASuccessfulApplyClearsAnEarlierError) {
  SettingsWindow window(std::nullopt, Language::en, Theme::light);
  RecordingPort failing;
  failing.sendWorks = false;
  EXPECT_FALSE(window.apply(failing, false));
  EXPECT_TRUE(window.error());
  RecordingPort working;
  EXPECT_TRUE(window.apply(working, false));
  // The later successful apply clears the error that the failed one set.
  EXPECT_FALSE(window.error());
}

TEST(SettingsWindow, ReloadingStartsOverFromTheNewDraft) {
  SettingsWindow window(std::nullopt, Language::pt, Theme::light);
  // Tab, curves, language and tooltip are all changed first, so the test shows that reload resets
  // each one.
  window.setTab(SettingsTab::curves);
  window.setAllCurvesEnabled(false);
  window.setLanguage(Language::en);
  window.showTooltip("C5", 100, 124, 740);
  window.reload(text(customised()), Language::en, Theme::dark);
  EXPECT_EQ(text(window.settings()), text(customised()));
  // Reload always returns to the calculation tab, whatever tab was open before.
  EXPECT_EQ(window.tab(), SettingsTab::calculation);
  EXPECT_EQ(window.language(), Language::en);
  EXPECT_EQ(window.theme(), Theme::dark);
  EXPECT_FALSE(window.tooltip());
}

TEST(EquationTooltip, OpensBelowTheRowWhenItFitsElseAbove) {
  struct Case {
    int rowTop, rowBottom, windowHeight, top;
  };
  // The cases imply a 5 px gap between the row and the tooltip, a 310 px tooltip and an 8 px
  // margin. 124 + 5 = 129 fits below; for the third row, 418 + 5 + 310 = 733 passes 740 − 8, so
  // the tooltip goes above at 394 − 5 − 310 = 79. In the 380 px window neither side fits, and the
  // top clamps to 8.
  const Case cases[] = {
      {100, 124, 740, 129},  // room below
      {393, 417, 740, 422},  // ends exactly 8 px above the bottom
      {394, 418, 740, 79},   // one pixel more goes above
      {600, 624, 740, 285},  // near the bottom
      {50, 74, 380, 8},      // a short window: above, held 8 px from the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equationTooltipTop(c.rowTop, c.rowBottom, c.windowHeight), c.top)
        << c.rowTop << " in " << c.windowHeight;
  }

  // Every row of a tall window: the tooltip never covers its row and stays inside the margins.
  constexpr int window = 740;
  // Rows are 24 px tall, and every top from 0 to 716 is tried.
  for (int rowTop = 0; rowTop + 24 <= window; ++rowTop) {
    const int rowBottom = rowTop + 24;
    const int top = equationTooltipTop(rowTop, rowBottom, window);
    const int bottom = top + kEquationTooltipHeight;
    EXPECT_GE(top, kEquationTooltipMargin) << rowTop;
    EXPECT_LE(bottom, window - kEquationTooltipMargin) << rowTop;
    // The tooltip sits just below its row, just above it, or clamped to the top margin.
    EXPECT_TRUE(top == rowBottom + kEquationTooltipGap || bottom == rowTop - kEquationTooltipGap ||
                top == kEquationTooltipMargin)
        << rowTop;
    // Only a tooltip clamped to the margin can overlap its row, which happens when its bottom
    // passes the row's top.
    if (top == kEquationTooltipMargin && bottom > rowTop) {
      // Only rows too close to the top for the tooltip above them and too low for below.
      EXPECT_GT(rowBottom + kEquationTooltipGap + kEquationTooltipHeight,
                window - kEquationTooltipMargin);
    }
  }
}

TEST(EquationTooltip, TheCustomFamiliesSayTheirLawDependsOnConditions) {
  struct Case {
    std::string_view code;
    Language language;
    std::string title;
    bool remark;
  };
  // Catalogue curves get their display names and no remark; the two custom families get fixed
  // names and a remark.
  const Case cases[] = {
      {"C5", Language::en, curveDisplayName("C5", Language::en), false},
      {"P345-D", Language::pt, curveDisplayName("P345-D", Language::pt), false},
      {"CUSTOM_POLYNOMIAL", Language::en, "General polynomial", true},
      {"CUSTOM_BSPLINE", Language::pt, "B-Spline", true},
  };
  for (const Case& c : cases) {
    const EquationTooltipText tooltip = equationTooltipText(c.code, c.language);
    EXPECT_EQ(tooltip.title, c.title);
    EXPECT_EQ(tooltip.title, settingsCurveName(c.code, c.language));
    EXPECT_EQ(tooltip.remark.has_value(), c.remark) << c.code;
    // Every curve, custom or not, gets the same translated note.
    EXPECT_EQ(tooltip.note, translate("equationNote", {}, c.language));
  }
  EXPECT_EQ(*equationTooltipText("CUSTOM_BSPLINE", Language::en).remark,
            "The final equation depends on the curve conditions.");
}

}  // namespace
}  // namespace lobewright
