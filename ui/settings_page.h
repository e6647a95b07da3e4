// The settings window: the project's calculation and display settings, the user's language and
// theme, and the curves the project lists offer, each law's equations shown on hover. It opens on
// the draft the main window left in the shared store and sends the result back through the host.
#pragma once

#include "ui/shell_page.h"
#include "workspace/settings_window.h"

#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace lobewright {

class EquationTooltipView;
class SettingsFields;

class SettingsPage : public ShellPage, private SettingsWindowPort {
  Q_OBJECT

 public:
  SettingsPage(ShellServices& services, HostConnection& host, const PageAddress& address);

  // One row of the curve list: its check box and its equations button.
  struct CurveRow {
    std::string_view code;
    QWidget* row;
    QCheckBox* box;
    QToolButton* info;
  };

  const SettingsWindow& window() const { return window_; }
  SettingsFields& fields() { return *fields_; }
  QTabWidget* tabs() const { return tabs_; }
  QCheckBox* allCurves() const { return allCurves_; }
  const std::vector<CurveRow>& curveRows() const { return rows_; }
  EquationTooltipView* tooltip() const { return tooltip_; }
  QLabel* errorLabel() const { return error_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* cancelButton() const { return cancel_; }

  // Shows the equations of the row's curve, as hovering it does.
  void showEquations(const CurveRow& row);
  void hideEquations();

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reads the draft again; every edit, the tab and the tooltip start over.
  void reload();
  void buildCurveList(QWidget* tab);
  void refreshCurves();
  void showError();
  void applyClicked(bool close);

  bool sendSettings(const std::string& settingsJson) override;
  void applyLanguage(Language language) override;
  void applyTheme(Theme theme) override;
  bool closeSettings() override;

  SettingsWindow window_;
  QTabWidget* tabs_;
  SettingsFields* fields_;
  QCheckBox* allCurves_;
  QLabel* curvesNote_;
  QScrollArea* curveScroll_;
  std::vector<CurveRow> rows_;
  EquationTooltipView* tooltip_;
  QLabel* error_;
  QPushButton* ok_;
  QPushButton* apply_;
  QPushButton* cancel_;
};

}  // namespace lobewright
