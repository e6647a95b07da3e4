/*
 * Stacks a solutions panel and a failure pane in one column and shows only one of them: the panel
 * when the snapshot left in the shared store can be read, the pane otherwise. The snapshot is read
 * when the page is built and again on each refresh event from the host. A clicked card's sequence
 * goes to the main window as a host command, and both the panel's use button and the pane's OK
 * close the window.
 */
#include "ui/solutions_page.h"

#include "ui/failure_pane.h"

#include "ui/aux_windows.h"
#include "ui/solutions_panel.h"
#include "workspace/solutions_snapshot.h"
#include "workspace/user_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobewright {

SolutionsPage::SolutionsPage(ShellServices& services, HostConnection& host,
                             const PageAddress& address)
    : ShellPage(services, host, address),
      panel_(new SolutionsPanel(context(), this)),
      failurePane_(new FailurePane(this)) {
  // No outer margins, since the panel pads its own layout.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  layout->addWidget(failurePane_);

  connect(panel_, &SolutionsPanel::solutionClicked, this, &SolutionsPage::relaySelection);
  connect(panel_, &SolutionsPanel::useSelectedClicked, this, &SolutionsPage::closeWindow);
  connect(failurePane_->okButton(), &QPushButton::clicked, this, &SolutionsPage::closeWindow);
  retranslate();
  reload();
}

void SolutionsPage::reload() {
  const auto text = services().store.value(draftKey(kSolutionsWindow));
  auto snapshot = text ? readSolutionsSnapshot(*text) : std::nullopt;
  // The panel lets go of its pointer first, so it never points into the view that emplace or reset
  // destroys.
  panel_->setView(nullptr);
  if (snapshot) {
    view_.emplace(std::move(*snapshot));
    panel_->setView(&*view_);
  } else {
    view_.reset();
  }
  // Only one of the two shows at a time: a missing or unreadable draft leaves just the failure
  // pane.
  panel_->setVisible(view_.has_value());
  failurePane_->showWhen(!view_.has_value());
}

void SolutionsPage::relaySelection(const QStringList& sequence) {
  JsonValue payload = JsonValue::array();
  // The payload is the sequence's curve codes in order, as a JSON array of strings.
  for (const QString& code : sequence) payload.push_back(code.toStdString());
  const CommandAnswer answer = host().call(
      commands::kDispatchAuxActionToMain,
      {{"kind", kSolutionsWindow}, {"action", actions::kSelect}, {"payload", std::move(payload)}});
  if (!answer.ok()) qWarning("Unable to send the chosen solution to the main window.");
}

void SolutionsPage::pageEvent(const std::string& name, const JsonValue& detail) {
  (void)detail;
  // Every other event is ignored here; ShellPage::hostEvent has already applied a language change
  // before calling this.
  if (name == events::kAuxRefresh) reload();
}

void SolutionsPage::retranslate() {
  failurePane_->label()->setText(context().translate("solutionListUnavailable"));
  failurePane_->okButton()->setText(context().translate("ok"));
}

}  // namespace lobewright
