/*
 * Overlay that covers its parent page with a translucent dark layer and centres a framed panel
 * holding the content. The constructor wires Escape and the focus, and an event filter on the page
 * calls place on each resize so the overlay and panel keep fitting the page. Presses outside the
 * panel become outsidePressed.
 */
#include "ui/page_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace lobewright {

namespace {

// Subtracted from the page's width, and from its height when a fixed height is given: on a
// 400-wide page a 420 maximum gives a 368-wide panel.
constexpr int kWindowAllowance = 32;  // the panel is this much narrower than the page
constexpr int kPadding = 20;

}  // namespace

PageOverlay::PageOverlay(QWidget& page, QWidget* content, int maximumWidth, int height)
    : QWidget(&page),
      panel_(new QFrame(this)),
      content_(content),
      maximumWidth_(maximumWidth),
      height_(height) {
  // Closing, whether by Escape or by a caller, deletes the overlay and with it the panel and
  // content.
  setAttribute(Qt::WA_DeleteOnClose);
  panel_->setObjectName(QStringLiteral("overlayPanel"));
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  layout->addWidget(content_);
  // Lets eventFilter see the page's Resize events.
  page.installEventFilter(this);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    // Content with its own Cancel connects escapePressed and decides itself; otherwise Escape just
    // closes.
    if (isSignalConnected(QMetaMethod::fromSignal(&PageOverlay::escapePressed))) {
      emit escapePressed();
    } else {
      close();
    }
  });
  // The keys belong to the dialog now, not to the page behind it.
  setFocusPolicy(Qt::StrongFocus);
  place();
  show();
  raise();
  // Content that already took the focus keeps it; otherwise the overlay takes it so Escape reaches
  // the shortcut.
  if (!isAncestorOf(QApplication::focusWidget())) setFocus();
}

bool PageOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void PageOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void PageOverlay::mousePressEvent(QMouseEvent* event) {
  // Presses the panel leaves unhandled arrive here too.
  if (!panel_->geometry().contains(event->position().toPoint())) emit outsidePressed();
  QWidget::mousePressEvent(event);
}

void PageOverlay::place() {
  const QSize page = parentWidget()->size();
  setGeometry(0, 0, page.width(), page.height());
  const int width = std::max(0, std::min(maximumWidth_, page.width() - kWindowAllowance));
  // A fixed height is clamped like the width; otherwise the panel is as tall as its layout needs
  // for the chosen width, or its size hint, but never taller than the page.
  const int height =
      height_ > 0 ? std::max(0, std::min(height_, page.height() - kWindowAllowance))
                  : std::min(page.height(), panel_->layout()->hasHeightForWidth()
                                                ? panel_->layout()->totalHeightForWidth(width)
                                                : panel_->sizeHint().height());
  // Centred: a 368 by 200 panel on a 400 by 600 page starts at (16, 200).
  panel_->setGeometry((page.width() - width) / 2, (page.height() - height) / 2, width, height);
}

}  // namespace lobewright
