/*
 * Holds a CurveEditorPanel and a FailurePane, and shows exactly one of them depending on whether
 * the curve-editor snapshot read from the shared store could be parsed. reload() reads that
 * snapshot, resets the answered state and opens the panel when the snapshot is readable. The
 * panel's Apply and Cancel, the failure pane's OK, Escape and a close by the frame all end in
 * finish(). finish() sends a single dispatch to the main window through the host and then closes
 * the window. The dispatched_ flag drops any later answers until reload() clears it.
 */
#include "ui/curve_editor_page.h"

#include "ui/failure_pane.h"

#include "base/json_writer.h"
#include "project/project_text.h"
#include "ui/aux_windows.h"
#include "ui/curve_editor_panel.h"
#include "workspace/curve_editor.h"
#include "workspace/user_store.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lobewright {

CurveEditorPage::CurveEditorPage(ShellServices& services, HostConnection& host,
                                 const PageAddress& address)
    : ShellPage(services, host, address),
      panel_(new CurveEditorPanel(context(), false, this)),
      failurePane_(new FailurePane(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  layout->addWidget(failurePane_);

  // The curve is written as compact JSON text and parsed back into a JsonValue, so the main window
  // receives it as the payload object.
  connect(panel_, &CurveEditorPanel::applied, this, [this](const CustomCurveDefinition& curve) {
    JsonTextWriter w(JsonStyle::compact);
    writeJson(w, curve);
    finish(actions::kApply, JsonValue::parse(w.take()));
  });
  connect(panel_, &CurveEditorPanel::cancelled, this,
          [this] { finish(actions::kCancel, nullptr); });
  // When the snapshot was unreadable, only the failure pane is shown; its OK still sends Cancel,
  // so the main window always gets an answer.
  connect(failurePane_->okButton(), &QPushButton::clicked, this,
          [this] { finish(actions::kCancel, nullptr); });
  retranslate();
  // retranslate() has already called setTitle(), which returned early because usable_ starts
  // false. reload() sets the title once the snapshot is known to be readable.
  reload();
}

void CurveEditorPage::loaded() {
  // Until the page sits in a frame, window() is the page itself. The filter is installed only on a
  // separate top-level window, whose Close events eventFilter then intercepts.
  if (QWidget* frame = window(); frame != this) frame->installEventFilter(this);
}

bool CurveEditorPage::eventFilter(QObject* watched, QEvent* event) {
  // The main window must hear of a close by the frame: it is held back until Cancel is relayed.
  if (event->type() == QEvent::Close && watched == window() && !dispatched_) {
    // Refusing the close keeps the window open so Cancel can be relayed first; finish() then
    // closes it through closeWindow().
    event->ignore();
    // After this close has been refused: a close requested inside it would be dropped.
    QTimer::singleShot(0, this, [this] { finish(actions::kCancel, nullptr); });
    return true;
  }
  return ShellPage::eventFilter(watched, event);
}

void CurveEditorPage::escapePressed() {
  finish(actions::kCancel, nullptr);
}

void CurveEditorPage::reload() {
  const auto text = services().store.value(draftKey(kCurveEditorWindow));
  auto input = text ? readCurveEditorSnapshot(*text) : std::nullopt;
  // Clearing the flag lets the refreshed snapshot be answered again, even after an earlier Apply
  // or Cancel.
  dispatched_ = false;
  usable_ = input.has_value();
  if (input) panel_->open(std::move(*input));
  panel_->setVisible(input.has_value());
  failurePane_->showWhen(!input.has_value());
  setTitle();
}

void CurveEditorPage::setTitle() {
  const CurveEditor* editor = panel_->editor();
  // An unusable snapshot keeps the window's own title.
  if (!usable_ || !editor) return;
  const std::string title = curveEditorWindowTitle(editor->curve().family, context().language());
  if (!host().call(commands::kSetWindowTitle, {{"title", title}}).ok()) {
    qWarning("Unable to set the Lobewright window title.");
  }
}

void CurveEditorPage::finish(std::string_view action, JsonValue payload) {
  // A second Apply, Cancel or close after the first answer sends nothing and does not close the
  // window again.
  if (dispatched_) return;
  dispatched_ = true;
  const CommandAnswer answer = host().call(
      commands::kDispatchAuxActionToMain,
      {{"kind", kCurveEditorWindow}, {"action", action}, {"payload", std::move(payload)}});
  // The window closes whether or not the main window heard it.
  if (!answer.ok()) qWarning("Unable to send the curve editor's answer to the main window.");
  closeWindow();
}

void CurveEditorPage::pageEvent(const std::string& name, const JsonValue& detail) {
  (void)detail;
  // Only the auxiliary refresh event matters here, and its detail is not read; the snapshot is
  // read again from the store.
  if (name == events::kAuxRefresh) reload();
}

void CurveEditorPage::themeApplied() {
  panel_->applyTheme();
}

void CurveEditorPage::retranslate() {
  failurePane_->label()->setText(context().translate("customCurveNeedsAdjustment"));
  failurePane_->okButton()->setText(context().translate("ok"));
  panel_->retranslate();
  setTitle();
}

}  // namespace lobewright
