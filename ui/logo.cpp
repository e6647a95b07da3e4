/*
 * Draws the logo SVG resource into a painter, into a pixmap of a given logical size and pixel
 * ratio, or into an icon of several sizes.
 */
#include "ui/logo.h"

#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library are linked only when something names them.
static void initLobewrightUiResources() {
  Q_INIT_RESOURCE(ui_resources);
  Q_INIT_RESOURCE(equations);
}

namespace lobewright {

QString logoResource() {
  return QStringLiteral(":/lobewright/logo.svg");
}

void initUiResources() {
  // Q_INIT_RESOURCE cannot be used inside a namespace, so this call forwards to the file-level
  // helper.
  initLobewrightUiResources();
}

void paintLogo(QPainter& painter, const QRectF& square) {
  QSvgRenderer renderer(logoResource());
  renderer.render(&painter, square);
}

QPixmap logoPixmap(int side, qreal devicePixelRatio) {
  // Works in device pixels: side 32 at ratio 1.5 gives a 48-pixel square, which is tagged with the
  // ratio so it still lays out as 32.
  const int pixels = qRound(side * devicePixelRatio);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paintLogo(painter, QRectF(0, 0, pixels, pixels));
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

QIcon logoIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(logoPixmap(side, 1.0));
  return icon;
}

}  // namespace lobewright
