// The settings window without its widgets: a working copy of the project's settings read from the
// main window's draft, the language and theme the user picks, the curves switched off, the tab and
// the equation tooltip. Nothing reaches the main window, the language or the theme until OK or
// Apply; Cancel drops the working copy.
#pragma once

#include "i18n/dictionary.h"
#include "model/project.h"
#include "workspace/theme_choice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

// Samples per degree: fewer would leave whole segments without a sample.
inline constexpr double kMinimumResultResolution = 0.1;
inline constexpr int kMaxDisplayDecimalPlaces = 8;

// The settings with `resultResolution` raised to the minimum.
ProjectSettings withMinimumResolution(ProjectSettings settings);

// What the window opens on: the draft when it passes the settings checks, else the defaults,
// with the resolution raised.
ProjectSettings settingsFromDraft(const std::optional<std::string>& draft);

enum class SettingsTab { calculation, interface, curves };

// How the window reaches outside when the user applies.
class SettingsWindowPort {
 public:
  virtual ~SettingsWindowPort() = default;
  // Sends the settings record (JSON) to the main window; false when the host could not.
  virtual bool sendSettings(const std::string& settingsJson) = 0;
  // Both reach every window through the shared store.
  virtual void applyLanguage(Language language) = 0;
  virtual void applyTheme(Theme theme) = 0;
  // False when the window could not be closed.
  virtual bool closeSettings() = 0;
};

struct SettingsCurveRow {
  std::string_view code;  // an entry of curveOptions()
  bool enabled = true;
};

// The check box label of a curve: the law's display name, the custom families by their name.
std::string settingsCurveName(std::string_view code, Language language);

// The equation tooltip: the curve under the pointer and the top of the tooltip in the window.
struct EquationTooltip {
  std::string code;
  int top = 0;
  bool operator==(const EquationTooltip&) const = default;
};

inline constexpr int kEquationTooltipHeight = 310;
inline constexpr int kEquationTooltipGap = 5;     // between the row and the tooltip
inline constexpr int kEquationTooltipMargin = 8;  // kept free at the window's edges

// Below the row when the whole tooltip fits above the bottom margin, else above it, but never
// into the top margin. Rows are given in window coordinates, `rowBottom` exclusive.
int equationTooltipTop(int rowTop, int rowBottom, int windowHeight);

// The texts of a tooltip beside its two typeset pictures (the shared definitions and the
// curve's own law, both named by the code).
struct EquationTooltipText {
  std::string title;
  std::optional<std::string> remark;  // the custom families' final law depends on conditions
  std::string note;                   // what L, θ and β stand for
};

EquationTooltipText equationTooltipText(std::string_view code, Language language);

class SettingsWindow {
 public:
  SettingsWindow(const std::optional<std::string>& draft, Language language, Theme theme);

  // The main window left a new draft (the window was opened again): everything starts over.
  void reload(const std::optional<std::string>& draft, Language language, Theme theme);

  const ProjectSettings& settings() const { return settings_; }
  Language language() const { return language_; }
  Theme theme() const { return theme_; }
  SettingsTab tab() const { return tab_; }
  const std::optional<Message>& error() const { return error_; }
  const std::optional<EquationTooltip>& tooltip() const { return tooltip_; }

  void setTab(SettingsTab tab);

  // Steps may not be negative; a value that is not a number is ignored.
  void setYStep(double step);
  void setXStep(double step);
  // Raised to the minimum resolution.
  void setResultResolution(double resolution);
  // Rounded to a whole number of places, within 0 to 8.
  void setDisplayDecimalPlaces(double places);
  void setMeasurementUnit(MeasurementUnit unit) { settings_.measurementUnit = unit; }
  void setRotationSpeedUnit(RotationSpeedUnit unit) { settings_.rotationSpeedUnit = unit; }
  void setRotationDirection(RotationDirection direction) {
    settings_.rotationDirection = direction;
  }
  void setAngleInputMode(AngleInputMode mode) { settings_.angleInputMode = mode; }
  void setDisplacementInputMode(DisplacementInputMode mode) {
    settings_.displacementInputMode = mode;
  }
  void setSymmetricFlatFollower(bool symmetric) { settings_.symmetricFlatFollower = symmetric; }
  void setConsiderImpulsiveEvents(bool consider) { settings_.considerImpulsiveEvents = consider; }
  void setLanguage(Language language) { language_ = language; }
  void setTheme(Theme theme) { theme_ = theme; }

  // One row per entry of curveOptions(), in its order.
  std::vector<SettingsCurveRow> curveRows() const;
  // "All curves" is ticked while no curve is switched off.
  bool allCurvesEnabled() const { return settings_.disabledCurveNames.empty(); }
  void setAllCurvesEnabled(bool enabled);
  // The switched-off list stays in the curve list's order; unknown codes are ignored.
  void setCurveEnabled(std::string_view code, bool enabled);

  void showTooltip(std::string_view code, int rowTop, int rowBottom, int windowHeight);
  void hideTooltip() { tooltip_.reset(); }

  // What OK and Apply send: the working copy with the resolution raised.
  ProjectSettings settingsToApply() const { return withMinimumResolution(settings_); }
  // OK (`close`) or Apply: sends the settings, then applies language and theme, then closes.
  // The first step that fails stops the rest and leaves the error line; false then.
  bool apply(SettingsWindowPort& port, bool close);

 private:
  ProjectSettings settings_;
  Language language_;
  Theme theme_;
  SettingsTab tab_ = SettingsTab::calculation;
  std::optional<Message> error_;
  std::optional<EquationTooltip> tooltip_;
};

}  // namespace lobewright
