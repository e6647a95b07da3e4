// The settings' input controls over one SettingsWindow: numeric fields, choices and check boxes
// that show its working copy and forward every edit to it. The settings window lays them out in
// its tabs; the main window's in-page dialog uses the calculation and display ones.
#pragma once

#include "workspace/settings_window.h"

#include <QObject>

#include <functional>
#include <utility>

#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QWidget;

namespace lobewright {

class InterfaceContext;
class NumericField;

class SettingsFields : public QObject {
  Q_OBJECT

 public:
  // The controls are children of `parent`; `window` outlives them.
  SettingsFields(InterfaceContext& context, SettingsWindow& window, QWidget* parent);

  // Resolutions, rotation speed unit, angle and displacement input, rotation direction and the
  // two check boxes with their notes.
  void addCalculationRows(QFormLayout& form);
  // Displayed decimal places and measurement units.
  void addDisplayRows(QFormLayout& form);
  // The main window's in-page dialog: resolutions, display, speed unit, direction, inputs and
  // the two check boxes.
  void addInPageRows(QFormLayout& form);
  // Language and theme (the settings window only).
  void addAppearanceRows(QFormLayout& form);

  // Shows the working copy again (after a reload or an edit that changes other fields).
  void refresh();
  void retranslate();

  NumericField* yStep() const { return yStep_; }
  NumericField* xStep() const { return xStep_; }
  NumericField* resolution() const { return resolution_; }
  NumericField* decimals() const { return decimals_; }
  QComboBox* speedUnit() const { return speedUnit_; }
  QComboBox* angleInput() const { return angleInput_; }
  QComboBox* displacementInput() const { return displacementInput_; }
  QComboBox* direction() const { return direction_; }
  QComboBox* unit() const { return unit_; }
  QComboBox* language() const { return language_; }
  QComboBox* theme() const { return theme_; }
  QCheckBox* symmetric() const { return symmetric_; }
  QCheckBox* impulsive() const { return impulsive_; }

 signals:
  void edited();

 private:
  QLabel* label(const char* key);
  // `subscripts`: the texts carry subscripts to be drawn as such ("θᵢ and θ𝒇").
  QComboBox* choice(std::vector<const char*> keys, bool subscripts = false);
  void edit(const std::function<void()>& change);

  InterfaceContext& context_;
  SettingsWindow& window_;
  QWidget* parent_;
  // Texts by key, filled while the controls are made (so declared before them).
  std::vector<std::pair<QLabel*, const char*>> labels_;
  std::vector<std::pair<QComboBox*, std::vector<const char*>>> choices_;
  NumericField* yStep_;
  NumericField* xStep_;
  NumericField* resolution_;
  NumericField* decimals_;
  QComboBox* speedUnit_;
  QComboBox* angleInput_;
  QComboBox* displacementInput_;
  QComboBox* direction_;
  QComboBox* unit_;
  QComboBox* language_;
  QComboBox* theme_;
  QCheckBox* symmetric_;
  QCheckBox* impulsive_;
  QLabel* symmetricNote_;
  QLabel* impulsiveNote_;
  QLabel* yLabel_;
};

}  // namespace lobewright
