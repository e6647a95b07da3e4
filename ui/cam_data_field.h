// The cam data's text box: the cam model's text shown rounded in the display unit, the user's
// typing kept as typed while the box has the focus.
#pragma once

#include "workspace/cam_data_field.h"

#include <QLineEdit>

#include <string>

namespace lobewright {

class CamDataField : public QLineEdit {
  Q_OBJECT

 public:
  explicit CamDataField(QWidget* parent = nullptr);

  void setFormat(int decimals, double displayScale, Language language);
  // The model's text; while the user types it waits for the box to be left.
  void setModelText(const std::string& text);
  const CamDataFieldState& state() const { return state_; }

 signals:
  // A keystroke gave the model a new text.
  void textReported(const QString& text);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showState();

  CamDataFieldState state_;
};

}  // namespace lobewright
