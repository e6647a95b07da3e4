#include "ui/info_mark.h"

#include "workspace/info_tooltip.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace lobewright {

InfoMark::InfoMark(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::WhatsThisCursor);
  setAccessibleDescription(QStringLiteral("ⓘ"));
}

InfoMark::~InfoMark() {
  delete tip_;
}

QSize InfoMark::sizeHint() const {
  const int side = fontMetrics().height();
  return {side, side};
}

void InfoMark::setInfo(const QString& text) {
  info_ = text;
  setAccessibleName(text);
  if (info_.isEmpty()) {
    hideTip();
  } else if (shownTip()) {
    showTip();
  }
}

QLabel* InfoMark::shownTip() const {
  return tip_ && tip_->isVisible() ? tip_.data() : nullptr;
}

void InfoMark::paintEvent(QPaintEvent* event) {
  (void)event;
  // Drawn rather than typed: "ⓘ" is missing from many interface fonts.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = palette().color(foregroundRole());
  const qreal side = std::min(width(), height()) - 2;
  const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
  painter.setPen(QPen(colour, hasFocus() ? 2.0 : 1.2));
  painter.drawEllipse(circle);
  QFont letter = font();
  letter.setBold(true);
  letter.setPixelSize(std::max(6, static_cast<int>(side * 0.7)));
  painter.setFont(letter);
  painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
}

void InfoMark::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  showTip();
}

void InfoMark::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  if (!hasFocus()) hideTip();
}

void InfoMark::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  // A window that opens or comes back hands its focus on without the user asking for the
  // explanation: it would cover the fields next to the mark.
  if (event->reason() == Qt::ActiveWindowFocusReason) return;
  // Once the focus change is over: a scroll area brings the mark into view only then.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) showTip();
  });
}

void InfoMark::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  if (!underMouse()) hideTip();
}

void InfoMark::hideEvent(QHideEvent* event) {
  hideTip();
  QLabel::hideEvent(event);
}

bool InfoMark::eventFilter(QObject* watched, QEvent* event) {
  // Scrolling, resizing or moving anything between the mark and its window moves the mark.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && shownTip()) {
    placeTip();
  }
  return QLabel::eventFilter(watched, event);
}

void InfoMark::showTip() {
  QWidget* host = window();
  if (info_.isEmpty() || host == this) return;
  if (!tip_ || tip_->parentWidget() != host) {
    delete tip_;
    tip_ = new QLabel(host);
    // The window may carry no style sheet of its own, so the tooltip draws with the theme's
    // palette, as the interface's tooltips do.
    tip_->setAutoFillBackground(true);
    tip_->setBackgroundRole(QPalette::ToolTipBase);
    tip_->setForegroundRole(QPalette::ToolTipText);
    tip_->setFrameShape(QFrame::Box);
    tip_->setMargin(5);
    tip_->setWordWrap(true);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  for (QWidget* ancestor = parentWidget(); ancestor != nullptr;
       ancestor = ancestor->parentWidget()) {
    ancestor->installEventFilter(this);  // installed once however often it is called
    if (ancestor == host) break;
  }
  tip_->setText(info_);
  tip_->show();
  placeTip();
}

void InfoMark::placeTip() {
  QWidget* host = window();
  // A mark scrolled out of sight explains nothing.
  if (visibleRegion().isEmpty()) {
    hideTip();
    return;
  }
  const int width = infoTooltipWidth(host->width());
  tip_->setFixedWidth(width);
  const int height = tip_->heightForWidth(width);
  const QPoint corner = mapTo(host, QPoint(0, 0));
  const Rect placed = infoTooltipRect({corner.x(), corner.y(), this->width(), this->height()},
                                      height, host->width(), host->height());
  tip_->setGeometry(placed.x, placed.y, placed.width, placed.height);
  tip_->raise();
}

void InfoMark::hideTip() {
  if (tip_) tip_->hide();
}

}  // namespace lobewright
