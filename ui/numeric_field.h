// The one input for numbers everywhere in the interface: reads what the user types in either
// decimal convention, shows values in the window's language and display unit, and keeps what
// the user is typing while the box has the focus.
#pragma once

#include "workspace/numeric_field.h"

#include <QAbstractSpinBox>

#include <optional>
#include <string>

namespace lobewright {

class InterfaceContext;

// The widget over NumericFieldState. It follows its window's language. Without steppers it is a
// plain text box; with steppers it shows the spin arrows.
class NumericField : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit NumericField(InterfaceContext& context, NumericFieldOptions options = {},
                        QWidget* parent = nullptr);

  std::optional<double> value() const { return state_.value(); }
  void setValue(std::optional<double> value);
  const NumericFieldOptions& options() const { return state_.options(); }
  void setOptions(const NumericFieldOptions& options);
  void setSteppers(bool steppers);

  void stepBy(int steps) override;
  QSize sizeHint() const override;

 signals:
  // The user changed the number (stored units, clamped).
  void valueEdited(double value);
  // The user emptied the box (only with allowEmpty).
  void emptied();

 protected:
  StepEnabled stepEnabled() const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void textEdited(const QString& text);
  void report(const std::optional<NumericFieldReport>& change);
  void showText();
  // A refused value marks the box and says the bound beside it, until the edit goes on or ends.
  void showRefusal();

  NumericFieldState state_;
  bool steppers_ = false;
  bool showing_ = false;  // the text is being set by the field itself, not typed
};

}  // namespace lobewright
