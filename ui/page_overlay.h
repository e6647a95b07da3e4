// A dialog drawn inside a page: the page is dimmed and a panel sits in its middle. Pages use it
// where the host cannot open a window for them (the update notice, the about message).
#pragma once

#include <QFrame>
#include <QWidget>

namespace lobewright {

class PageOverlay : public QWidget {
  Q_OBJECT

 public:
  // Covers `page` and shows `content` in the panel; the overlay owns the content and deletes
  // itself when closed.
  PageOverlay(QWidget& page, QWidget* content);

  QWidget* content() const { return content_; }
  // A click on the dimmed page around the panel closes the overlay (off by default).
  void setClosesOnOutsideClick(bool closes) { closesOnOutsideClick_ = closes; }
  // For content wider than a message: the panel grows up to this width (420 px by default).
  void setMaximumPanelWidth(int width);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void place();

  QFrame* panel_;
  QWidget* content_;
  bool closesOnOutsideClick_ = false;
  int maxPanelWidth_;
};

}  // namespace lobewright
