/*
 * Shows the correction window's page. It rebuilds a CorrectionDialog from the snapshot text kept
 * in the shared store under the correction window's draft key and shows it in a window-style
 * CorrectionPanel; when that text is missing or unreadable, it shows a failure pane with an OK
 * button instead. As the dialog's port, the page sends preview, reset, apply and cancel to the
 * main window as aux actions through the host. The panel's finished signal and the failure pane's
 * OK both close the window, and an aux refresh event rereads the snapshot.
 */
#include "ui/correction_page.h"

#include "ui/failure_pane.h"

#include "ui/aux_windows.h"
#include "ui/correction_panel.h"
#include "workspace/user_store.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobewright {

CorrectionPage::CorrectionPage(ShellServices& services, HostConnection& host,
                               const PageAddress& address)
    : ShellPage(services, host, address),
      panel_(new CorrectionPanel(context(), CorrectionPanel::Variant::window, this)),
      failurePane_(new FailurePane(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  layout->addWidget(failurePane_);

  // Apply or cancel has gone (or failed to go): the window's work is over either way.
  connect(panel_, &CorrectionPanel::finished, this, &CorrectionPage::closeWindow);
  connect(failurePane_->okButton(), &QPushButton::clicked, this, &CorrectionPage::closeWindow);
  retranslate();
  reload();
}

void CorrectionPage::loaded() {
  window()->installEventFilter(this);
}

bool CorrectionPage::eventFilter(QObject* watched, QEvent* event) {
  // The title bar's close is a cancel: the main window puts its project back first.
  if (watched == window() && event->type() == QEvent::Close && dialog_ && !dialog_->closing()) {
    // Ignoring the event keeps the window open for now, so the cancel goes out before closeWindow
    // ends it. Returning true stops the base filter from handling the same close again.
    event->ignore();
    dialog_->cancel();
    closeWindow();
    return true;
  }
  return ShellPage::eventFilter(watched, event);
}

void CorrectionPage::escapePressed() {
  if (dialog_) {
    // The panel's cancel emits finished only when the dialog accepts the cancel, and finished
    // closes the window. Without a dialog there is nothing to cancel, so Escape just closes.
    panel_->cancel();
  } else {
    closeWindow();
  }
}

void CorrectionPage::reload() {
  const auto text = services().store.value(draftKey(kCorrectionWindow));
  auto snapshot = text ? readCorrectionSnapshot(*text) : std::nullopt;
  // The panel is detached before the old dialog is destroyed, so it never holds a pointer to a
  // dialog that is gone.
  panel_->setDialog(nullptr);
  dialog_.reset();
  // A new dialog tells the main window to show its own project again.
  if (snapshot) dialog_.emplace(std::move(*snapshot), static_cast<CorrectionDialogPort&>(*this));
  panel_->setDialog(dialog_ ? &*dialog_ : nullptr);
  panel_->setVisible(dialog_.has_value());
  failurePane_->showWhen(!dialog_.has_value());
}

void CorrectionPage::send(std::string_view action, const JsonValue& payload) {
  const CommandAnswer answer =
      host().call(commands::kDispatchAuxActionToMain,
                  {{"kind", kCorrectionWindow}, {"action", action}, {"payload", payload}});
  // A failed dispatch is only logged; the dialog and the window carry on as if it had been sent.
  if (!answer.ok()) qWarning("Unable to send the correction to the main window.");
}

void CorrectionPage::preview(const RankedSolution& solution) {
  // The candidate travels as parsed JSON inside the payload, not as a string. Reset and cancel
  // send a null payload.
  send(actions::kPreview, JsonValue::parse(correctionCandidateJson(solution)));
}

void CorrectionPage::reset() {
  send(actions::kReset, nullptr);
}

void CorrectionPage::apply(const RankedSolution& solution) {
  send(actions::kApply, JsonValue::parse(correctionCandidateJson(solution)));
}

void CorrectionPage::cancel() {
  send(actions::kCancel, nullptr);
}

void CorrectionPage::pageEvent(const std::string& name, const JsonValue& detail) {
  (void)detail;
  // Only the aux refresh event is handled, and its detail is not read.
  if (name == events::kAuxRefresh) reload();
}

void CorrectionPage::retranslate() {
  failurePane_->label()->setText(context().translate("correctionDataUnavailable"));
  failurePane_->okButton()->setText(context().translate("ok"));
}

}  // namespace lobewright
