// Renders the logo as the PNG icons of the hicolor theme, the same artwork the windows show:
// lobewright-icon-writer OUTPUT_FOLDER NAME SIZE... writes OUTPUT_FOLDER/<size>x<size>/NAME.png.
#include "ui/logo.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // The offscreen platform is chosen before the application is built, so icons render without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: lobewright-icon-writer OUTPUT_FOLDER NAME SIZE...\n");
    return 2;
  }
  lobewright::initUiResources();
  const QDir output(QString::fromLocal8Bit(argv[1]));
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    // atoi answers 0 for text that is not a number, so "abc" or "-16" stops the run here, while
    // "48px" reads as 48.
    const int side = std::atoi(argv[i]);
    if (side <= 0) {
      std::fprintf(stderr, "not a size: %s\n", argv[i]);
      return 2;
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised; filling them transparent keeps the area outside the
    // logo clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    lobewright::paintLogo(painter, QRectF(0, 0, side, side));
    // Painting ends before the image is saved.
    painter.end();
    const QString folder = QStringLiteral("%1x%1").arg(side);
    const QString file =
        output.filePath(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    // mkpath also succeeds when the folder exists; the first failure stops the run, leaving
    // earlier sizes written.
    if (!output.mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
