// The "ⓘ" information mark: its explanation floats beside it on hover and while the user has
// moved the keyboard focus to it, placed by the workspace's tooltip rule inside the mark's
// window.
#pragma once

#include <QLabel>
#include <QPointer>

namespace lobewright {

class InfoMark : public QLabel {
  Q_OBJECT

 public:
  explicit InfoMark(QWidget* parent = nullptr);
  ~InfoMark() override;
  QSize sizeHint() const override;

  // The explanation, also the mark's accessible name.
  void setInfo(const QString& text);
  const QString& info() const { return info_; }

  // The floating explanation while it is shown, else null.
  QLabel* shownTip() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTip();
  void placeTip();
  void hideTip();

  QString info_;
  QPointer<QLabel> tip_;  // a child of the window, so that it may float over any widget
};

}  // namespace lobewright
