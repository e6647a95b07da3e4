/*
 * Holds the settings window's state apart from its widgets. The constructor reads the draft
 * through settingsFromDraft and puts the switched-off curves into curve-list order. The setters
 * change only the working copy and clamp or ignore bad numbers. curveRows and setCurveEnabled go
 * through curveOptions(), so the disabled list keeps that order. apply hands the result to a
 * SettingsWindowPort step by step and records the first failure.
 */
#include "workspace/settings_window.h"

#include "engine/catalogue.h"
#include "workspace/window_messages.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

bool isCustomFamily(std::string_view code) {
  return code == kCustomPolynomialOption || code == kCustomBSplineOption;
}

// The switched-off codes, in the order of the rows (the curve list's).
std::vector<std::string> disabledCodes(const std::vector<SettingsCurveRow>& rows) {
  std::vector<std::string> disabled;
  for (const SettingsCurveRow& row : rows) {
    if (!row.enabled) disabled.emplace_back(row.code);
  }
  return disabled;
}

}  // namespace

ProjectSettings withMinimumResolution(ProjectSettings settings) {
  settings.resultResolution = std::max(settings.resultResolution, kMinimumResultResolution);
  return settings;
}

ProjectSettings settingsFromDraft(const std::optional<std::string>& draft) {
  std::optional<ProjectSettings> read = draft ? readSettingsMessage(*draft) : std::nullopt;
  // A missing draft, or one that readSettingsMessage rejects, falls back to the default settings;
  // in both cases the resolution is raised afterwards.
  return withMinimumResolution(read ? std::move(*read) : ProjectSettings{});
}

std::string settingsCurveName(std::string_view code, Language language) {
  if (code == kCustomPolynomialOption) return translate("generalPolynomialPlain", {}, language);
  if (code == kCustomBSplineOption) return translate("bSplinePlain", {}, language);
  return curveDisplayName(code, language);
}

int equationTooltipTop(int rowTop, int rowBottom, int windowHeight) {
  const int below = rowBottom + kEquationTooltipGap;
  // Worked example: a row at 380–400 in a 600-pixel window gives below = 405, and 405 + 310 is
  // past 592, so the tooltip goes above at 380 − 315 = 65. A row at 200–220 in a 400-pixel window
  // would land at −115 and is held at the margin, 8.
  if (below + kEquationTooltipHeight <= windowHeight - kEquationTooltipMargin) return below;
  return std::max(kEquationTooltipMargin, rowTop - kEquationTooltipGap - kEquationTooltipHeight);
}

EquationTooltipText equationTooltipText(std::string_view code, Language language) {
  EquationTooltipText text;
  text.title = settingsCurveName(code, language);
  if (isCustomFamily(code)) text.remark = translate("customEquationRemark", {}, language);
  text.note = translate("equationNote", {}, language);
  return text;
}

// Passing through curveRows also drops codes outside the curve list and any repeats.
SettingsWindow::SettingsWindow(const std::optional<std::string>& draft, Language language,
                               Theme theme)
    : settings_(settingsFromDraft(draft)), language_(language), theme_(theme) {
  // A draft may list the switched-off curves in any order; the window keeps the list's.
  settings_.disabledCurveNames = disabledCodes(curveRows());
}

// Assigning a fresh window also resets the tab, the error line and the tooltip.
void SettingsWindow::reload(const std::optional<std::string>& draft, Language language,
                            Theme theme) {
  *this = SettingsWindow(draft, language, theme);
}

void SettingsWindow::setTab(SettingsTab tab) {
  tab_ = tab;
  tooltip_.reset();
}

void SettingsWindow::setYStep(double step) {
  // Infinities and NaN leave the step as it was; a negative step becomes 0.
  if (std::isfinite(step)) settings_.yStep = std::max(0.0, step);
}

void SettingsWindow::setXStep(double step) {
  if (std::isfinite(step)) settings_.xStep = std::max(0.0, step);
}

void SettingsWindow::setResultResolution(double resolution) {
  if (std::isfinite(resolution)) {
    settings_.resultResolution = std::max(kMinimumResultResolution, resolution);
  }
}

void SettingsWindow::setDisplayDecimalPlaces(double places) {
  if (!std::isfinite(places)) return;
  // std::round rounds halves away from zero, so 2.5 gives 3; 12 is held at 8 and −1 at 0.
  settings_.displayDecimalPlaces =
      static_cast<int>(std::clamp(std::round(places), 0.0, double(kMaxDisplayDecimalPlaces)));
}

std::vector<SettingsCurveRow> SettingsWindow::curveRows() const {
  const auto& disabled = settings_.disabledCurveNames;
  std::vector<SettingsCurveRow> rows;
  for (const std::string_view code : curveOptions()) {
    rows.push_back({code, std::find(disabled.begin(), disabled.end(), code) == disabled.end()});
  }
  return rows;
}

void SettingsWindow::setAllCurvesEnabled(bool enabled) {
  // Enabling all curves empties the list; disabling them lists every curve option, in order.
  settings_.disabledCurveNames.clear();
  if (enabled) return;
  for (const std::string_view code : curveOptions()) {
    settings_.disabledCurveNames.emplace_back(code);
  }
}

void SettingsWindow::setCurveEnabled(std::string_view code, bool enabled) {
  const auto options = curveOptions();
  if (std::find(options.begin(), options.end(), code) == options.end()) return;
  // The list is rebuilt from the rows instead of appended to, so it keeps the curve list's order
  // and never holds a repeat.
  std::vector<SettingsCurveRow> rows = curveRows();
  for (SettingsCurveRow& row : rows) {
    if (row.code == code) row.enabled = enabled;
  }
  settings_.disabledCurveNames = disabledCodes(rows);
}

void SettingsWindow::showTooltip(std::string_view code, int rowTop, int rowBottom,
                                 int windowHeight) {
  tooltip_ =
      EquationTooltip{std::string(code), equationTooltipTop(rowTop, rowBottom, windowHeight)};
}

bool SettingsWindow::apply(SettingsWindowPort& port, bool close) {
  error_.reset();
  // The main window takes the settings first: a failure there leaves language, theme and the
  // window as they are, so the user can try again without losing the edits.
  if (!port.sendSettings(settingsSnapshotJson(settingsToApply()))) {
    error_ = Message{"settingsApplyError", {}};
    return false;
  }
  // Reached only after the settings were sent; these two calls report no failure.
  port.applyLanguage(language_);
  port.applyTheme(theme_);
  // If closing fails, the settings, language and theme have already been applied; only the window
  // stays open, showing the error.
  if (close && !port.closeSettings()) {
    error_ = Message{"settingsApplyError", {}};
    return false;
  }
  return true;
}

}  // namespace lobewright
