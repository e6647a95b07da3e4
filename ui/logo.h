// The program's logo (assets/logo.svg, compiled into the program) at any size.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace lobewright {

// The logo's resource path; the ui library's resources must be loaded (initUiResources).
QString logoResource();
void initUiResources();

void paintLogo(QPainter& painter, const QRectF& square);
// A sharp pixmap of `side` logical pixels for a screen of the given pixel ratio.
QPixmap logoPixmap(int side, qreal devicePixelRatio);
// The window icon, drawn from the same artwork.
QIcon logoIcon();

}  // namespace lobewright
