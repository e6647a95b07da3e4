// The curve-editor window: the segment's curve, read from the snapshot the main window left in
// the shared store, edited in a CurveEditorPanel. Apply and Cancel go back to the main window
// once, and the window closes; closing it by its frame counts as Cancel.
#pragma once

#include "ui/failure_pane.h"
#include "ui/shell_page.h"

#include <string_view>

class QLabel;
class QPushButton;
class QWidget;

namespace lobewright {

class CurveEditorPanel;

class CurveEditorPage : public ShellPage {
  Q_OBJECT

 public:
  CurveEditorPage(ShellServices& services, HostConnection& host, const PageAddress& address);

  CurveEditorPanel* panel() const { return panel_; }
  QLabel* failureLabel() const { return failurePane_->label(); }
  QPushButton* okButton() const { return failurePane_->okButton(); }
  // Catches the frame's close once the window exists.
  void loaded() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;
  void themeApplied() override;
  // Escape is Cancel: the main window hears of it.
  void escapePressed() override;

 private:
  // Reads the snapshot again; the editor starts over and may answer once more.
  void reload();
  void setTitle();
  // Relays the action unless one was relayed already, then closes the window.
  void finish(std::string_view action, JsonValue payload);

  CurveEditorPanel* panel_;
  FailurePane* failurePane_;
  bool usable_ = false;
  bool dispatched_ = false;
};

}  // namespace lobewright
