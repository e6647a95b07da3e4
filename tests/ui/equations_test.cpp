// Every typeset equation loads from the program's resources and Qt's SVG renderer draws it.
#include "ui/equations.h"
#include "engine/catalogue.h"
#include "ui/logo.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

namespace lobewright {

class EquationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { initUiResources(); }

  void drawsEveryEquation_data() {
    QTest::addColumn<QString>("resource");
    QTest::newRow("general") << generalEquationsResource();
    for (const std::string_view name : curveOptions()) {
      const QByteArray row(name.data(), static_cast<qsizetype>(name.size()));
      QTest::newRow(row.constData()) << equationResource(name);
    }
  }

  void drawsEveryEquation() {
    QFETCH(QString, resource);
    QSvgRenderer renderer(resource);
    QVERIFY2(renderer.isValid(), qPrintable(resource));
    const QSize size = renderer.defaultSize();
    // Sizes in pixels: a size Qt could not read comes back empty or as the view box's units.
    QVERIFY(size.width() > 10 && size.width() < 1000);
    QVERIFY(size.height() > 10 && size.height() < 400);

    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // LOBEWRIGHT_EQUATIONS_PNG=FOLDER keeps the drawings there, to look at them.
    if (!qEnvironmentVariableIsEmpty("LOBEWRIGHT_EQUATIONS_PNG")) {
      image.save(qEnvironmentVariable("LOBEWRIGHT_EQUATIONS_PNG") + QLatin1Char('/') +
                 QFileInfo(resource).completeBaseName() + QStringLiteral(".png"));
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    // Glyphs drawn as paths cover a good part of the picture; missing glyphs leave it blank.
    QVERIFY2(inked > image.width() * image.height() / 50, qPrintable(resource));
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::EquationsTest)
#include "equations_test.moc"
