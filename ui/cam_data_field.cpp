#include "ui/cam_data_field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace lobewright {

// Connects the cam-data text state to a line edit. Until setFormat is called, the state uses 2
// decimals, a scale of 1 and Portuguese. textEdited fires only for the user's typing, not for
// setText, so the text that showState writes is never reported back as an edit.
CamDataField::CamDataField(QWidget* parent) : QLineEdit(parent), state_(2, 1.0, Language::pt) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const auto report = state_.edit(text.toStdString())) {
      emit textReported(QString::fromStdString(*report));
    }
  });
}

void CamDataField::setFormat(int decimals, double displayScale, Language language) {
  state_.setFormat(decimals, displayScale, language);
  showState();
}

void CamDataField::setModelText(const std::string& text) {
  state_.setText(text);
  showState();
}

void CamDataField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Coming back from a popup (the context menu) continues the same edit.
  if (state_.focused()) return;
  state_.focus();
  showState();
}

void CamDataField::focusOutEvent(QFocusEvent* event) {
  // Focus lost to a popup, such as the context menu, does not end the edit.
  if (event->reason() != Qt::PopupFocusReason) {
    state_.leave();
    showState();
  }
  QLineEdit::focusOutEvent(event);
}

void CamDataField::keyPressEvent(QKeyEvent* event) {
  // Enter commits the field, as in every numeric box of the program.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Clearing the focus leads to focusOutEvent, which ends the edit and shows the rounded text.
    clearFocus();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CamDataField::showState() {
  const QString text = QString::fromStdString(state_.shown());
  // Writing only on a change keeps the cursor and the undo history when the text is already the
  // same.
  if (this->text() != text) setText(text);
}

}  // namespace lobewright
