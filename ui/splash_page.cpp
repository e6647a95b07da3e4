/*
 * Paints the logo in the largest centred square that fits, on a page whose background is never
 * filled, so only the logo shows.
 */
#include "ui/splash_page.h"

#include "ui/logo.h"

#include <QPainter>

#include <algorithm>

namespace lobewright {

SplashPage::SplashPage(QWidget* parent) : Page(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

void SplashPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // For a 400×300 page this gives a 300-unit square starting at x 50, y 0.
  const qreal side = std::min(width(), height());
  paintLogo(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}

}  // namespace lobewright
