/*
 * Qt spin box that passes typing, focus changes and steps to a NumericFieldState and writes the
 * state's text back into its line edit. Typed text goes to state_.edit, leaving the box commits
 * through state_.leave, and stepping goes through state_.stepBy. Every report from the state
 * becomes valueEdited or emptied. showText mirrors the state's text into the box, and showRefusal
 * marks the box and shows a tooltip while the state refuses the entry.
 */
#include "ui/numeric_field.h"

#include "ui/interface_context.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolTip>

namespace lobewright {

NumericField::NumericField(InterfaceContext& context, NumericFieldOptions options, QWidget* parent)
    : QAbstractSpinBox(parent), state_(options, context.language()) {
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  // QLineEdit::textEdited fires only for user edits, not for setText, so showText never feeds back
  // into state_.edit.
  connect(lineEdit(), &QLineEdit::textEdited, this, &NumericField::textEdited);
  connect(&context, &InterfaceContext::languageChanged, this, [this](Language language) {
    state_.setLanguage(language);
    showText();
  });
}

void NumericField::setValue(std::optional<double> value) {
  state_.setValue(value);
  showText();
  update();  // the steppers' enabled state may change
}

void NumericField::setOptions(const NumericFieldOptions& options) {
  state_.setOptions(options);
  showText();
}

void NumericField::setSteppers(bool steppers) {
  steppers_ = steppers;
  setButtonSymbols(steppers ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}

void NumericField::stepBy(int steps) {
  // stepUp() and stepDown() come here without asking whether stepping is on.
  const StepEnabled enabled = stepEnabled();
  // Example: with maximum 10 and value 10, stepEnabled has no StepUpEnabled, so stepBy(1) returns
  // without a report.
  if ((steps > 0 && !(enabled & StepUpEnabled)) || (steps < 0 && !(enabled & StepDownEnabled))) {
    return;
  }
  report(state_.stepBy(steps));
  showText();
}

QSize NumericField::sizeHint() const {
  // The base class sizes itself from a value range it does not have here: room for a typical
  // number instead.
  ensurePolished();
  const int width = fontMetrics().horizontalAdvance(QStringLiteral("-8888,888")) + 2;
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                   QSize(width, lineEdit()->sizeHint().height()), this);
}

QAbstractSpinBox::StepEnabled NumericField::stepEnabled() const {
  if (!steppers_ || isReadOnly() || !isEnabled()) return StepNone;
  const auto& options = state_.options();
  const auto value = state_.value();
  StepEnabled enabled = StepNone;
  // An empty value or a missing bound leaves that direction open; with value 5 and minimum 5 only
  // up is enabled.
  if (!value || !options.maximum || *value < *options.maximum) enabled |= StepUpEnabled;
  if (!value || !options.minimum || *value > *options.minimum) enabled |= StepDownEnabled;
  return enabled;
}

void NumericField::focusInEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusInEvent(event);
  // Coming back from a popup (the context menu) continues the same edit.
  if (state_.focused()) return;
  state_.focus();
  showText();
}

void NumericField::focusOutEvent(QFocusEvent* event) {
  // A popup such as the context menu takes focus without ending the edit; any other loss commits
  // through leave and shows the formatted text.
  if (event->reason() != Qt::PopupFocusReason) {
    report(state_.leave());
    showText();
    showRefusal();
  }
  QAbstractSpinBox::focusOutEvent(event);
}

void NumericField::keyPressEvent(QKeyEvent* event) {
  // Clearing focus runs focusOutEvent, which commits the entry; the key is not passed on to the
  // base class.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    clearFocus();
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void NumericField::textEdited(const QString& text) {
  report(state_.edit(text.toStdString()));
  showRefusal();
}

void NumericField::report(const std::optional<NumericFieldReport>& change) {
  // An empty optional means the state saw no change, so no signal is sent.
  if (!change) return;
  if (change->value) {
    emit valueEdited(*change->value);
  } else {
    emit emptied();
  }
}

void NumericField::showRefusal() {
  const std::optional<std::string> refusal = state_.refusal();
  const bool refused = refusal.has_value();
  const bool shown = property("invalid").toBool();
  // Restyling only when the flag flips avoids repolishing on every keystroke; unpolish and polish
  // make the style sheet read the new "invalid" property.
  if (!refused && !shown) return;
  if (refused != shown) {
    setProperty("invalid", refused);
    style()->unpolish(this);
    style()->polish(this);
  }
  const QString text = refused ? QString::fromStdString(*refusal) : QString();
  setToolTip(text);
  if (refused) {
    // Placed at the box's bottom-left corner, just below the field.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this);
  } else {
    QToolTip::hideText();
  }
}

void NumericField::showText() {
  const QString text = QString::fromStdString(state_.text());
  // Writing only changed text keeps setText from moving the cursor to the end or clearing the line
  // edit's undo history while the user types.
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

}  // namespace lobewright
