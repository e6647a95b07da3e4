// A dialog drawn inside a page: the page is dimmed and a panel sits in its middle. Pages use it
// where the host cannot open a window for them (the update notice, the about message). Escape
// closes it as it closes a window, or, for content that has its own Cancel, asks for that.
#pragma once

#include <QFrame>
#include <QWidget>

namespace lobewright {

class PageOverlay : public QWidget {
  Q_OBJECT

 public:
  // Covers `page` and shows `content` in the panel, at most `maximumWidth` wide and as tall as the
  // content asks or, for content that scrolls, `height` (both within the page); the overlay owns
  // the content and deletes itself when closed.
  PageOverlay(QWidget& page, QWidget* content, int maximumWidth = kDefaultWidth, int height = 0);

  QWidget* content() const { return content_; }

  static constexpr int kDefaultWidth = 420;

 signals:
  // A press on the dimmed page beside the panel.
  void outsidePressed();
  // Escape inside the overlay; with nothing connected to it, the overlay just closes.
  void escapePressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  QFrame* panel_;
  QWidget* content_;
  int maximumWidth_;
  int height_;  // 0: the content's own height
};

}  // namespace lobewright
