// The possible-solutions window: the main window's sequences, read from the snapshot it left in
// the shared store, browsed in a SolutionsPanel. A click relays the sequence to the main window,
// which solves it; the window stays open until the user takes the selected solution.
#pragma once

#include "ui/failure_pane.h"

#include "ui/shell_page.h"
#include "workspace/solutions_view.h"

#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace lobewright {

class SolutionsPanel;

class SolutionsPage : public ShellPage {
  Q_OBJECT

 public:
  SolutionsPage(ShellServices& services, HostConnection& host, const PageAddress& address);

  // Null while the snapshot could not be read.
  const SolutionsView* view() const { return view_ ? &*view_ : nullptr; }
  SolutionsPanel* panel() const { return panel_; }
  QLabel* failureLabel() const { return failurePane_->label(); }
  QPushButton* okButton() const { return failurePane_->okButton(); }

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;

 private:
  // Reads the snapshot again; selection, criterion and page start over.
  void reload();
  void relaySelection(const QStringList& sequence);

  std::optional<SolutionsView> view_;
  SolutionsPanel* panel_;
  FailurePane* failurePane_;
};

}  // namespace lobewright
