// The correction window: the main window's cycle, read from the snapshot it left in the shared
// store, corrected in a CorrectionPanel. Previews, resets, the applied solution and the cancel go
// back to the main window through the host; the window closes itself after apply or cancel, and
// a close from its title bar is a cancel.
#pragma once

#include "ui/failure_pane.h"

#include "ui/shell_page.h"
#include "workspace/correction_dialog.h"

#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace lobewright {

class CorrectionPanel;

class CorrectionPage : public ShellPage, private CorrectionDialogPort {
  Q_OBJECT

 public:
  CorrectionPage(ShellServices& services, HostConnection& host, const PageAddress& address);

  // Null while the snapshot could not be read.
  const CorrectionDialog* dialog() const { return dialog_ ? &*dialog_ : nullptr; }
  CorrectionPanel* panel() const { return panel_; }
  QLabel* failureLabel() const { return failurePane_->label(); }
  QPushButton* okButton() const { return failurePane_->okButton(); }
  // The window exists now: its close requests come here first.
  void loaded() override;

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape is Cancel: the main window puts its project back.
  void escapePressed() override;

 private:
  // Reads the snapshot again and starts the dialog over.
  void reload();
  void send(std::string_view action, const JsonValue& payload);
  void preview(const RankedSolution& solution) override;
  void reset() override;
  void apply(const RankedSolution& solution) override;
  void cancel() override;

  std::optional<CorrectionDialog> dialog_;
  CorrectionPanel* panel_;
  FailurePane* failurePane_;
};

}  // namespace lobewright
