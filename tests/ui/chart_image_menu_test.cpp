/*
 * Tests for exporting a chart as an image. saveChartImage renders a QCustomPlot as PNG at a
 * requested width and hands the bytes to the host's "save_image_file_dialog" command, which
 * FakeHost records and answers as each test sets up. saveChartSvg does the same with SVG text it
 * is given, and copyChartImage puts the image on the clipboard. ChartImageMenu brings these
 * together as a context menu, and chartMenuPosition keeps that menu inside the window. draw gives
 * every test the same 320 × 200 chart, so the expected sizes follow from its 1.6 aspect ratio.
 */
#include "ui/chart_image_menu.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "tests/ui/store_folder.h"
#include "ui/interface_context.h"

#include <qcustomplot.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

namespace lobewright {

class ChartImageMenuTest : public QObject {
  Q_OBJECT

 private:
  // At 320 × 200 a 2000 px wide image is 1250 px high, and a 4000 px wide one is 2500 px high.
  static void draw(QCustomPlot& plot) {
    plot.resize(320, 200);
    plot.addGraph()->setData({0, 90, 180, 270, 360}, {0, 5, 10, 5, 0});
    plot.rescaleAxes();
  }

 private slots:
  void savesThePngThroughTheHost() {
    QCustomPlot plot;
    draw(plot);
    FakeHost host;
    // The host answers with the chosen path. The content it receives is a JSON array of byte
    // values.
    host.answers["save_image_file_dialog"] = CommandAnswer::success("C:/charts/s.png");
    // A success returns nullopt. An error returns its message.
    QCOMPARE(saveChartImage(plot, host, QStringLiteral("Displacement.png"), 2000), std::nullopt);
    QCOMPARE(host.calls.size(), std::size_t(1));
    const JsonValue& arguments = host.calls[0].arguments;
    QCOMPARE(arguments["fileName"], JsonValue("Displacement.png"));
    QCOMPARE(arguments["format"], JsonValue("png"));
    QByteArray bytes;
    // Every element must be a byte value from 0 to 255 before it is put back into the PNG bytes.
    for (const auto& byte : arguments["content"]) {
      QVERIFY(byte.is_number_unsigned() && byte.get<unsigned>() <= 255);
      bytes.append(static_cast<char>(byte.get<unsigned>()));
    }
    const QImage image = QImage::fromData(bytes, "PNG");
    QVERIFY(!image.isNull());
    // The on-screen 320 × 200 chart, 2000 px wide in the same proportions.
    QCOMPARE(image.size(), QSize(2000, 1250));

    // A cancelled dialog answers null and is no failure; a refused one is logged.
    host.answers["save_image_file_dialog"] = CommandAnswer::success(nullptr);
    // A null answer means the user cancelled, which also returns nullopt and logs nothing.
    QCOMPARE(saveChartImage(plot, host, QStringLiteral("Lobewright.png"), 4000), std::nullopt);
    host.answers["save_image_file_dialog"] = CommandAnswer::failure("C:/x.png: Access is denied.");
    // ignoreMessage makes the test fail unless exactly this warning is logged for the refused
    // save.
    QTest::ignoreMessage(QtWarningMsg, "Unable to save chart image.");
    QCOMPARE(saveChartImage(plot, host, QStringLiteral("Lobewright.png"), 2000),
             std::optional<std::string>("C:/x.png: Access is denied."));
  }

  void widerImagesAreSharperNotDifferent() {
    QCustomPlot plot;
    draw(plot);
    // The same chart rendered at two widths, to check that the width only changes the resolution.
    const QImage small = chartImage(plot, 2000);
    const QImage large = chartImage(plot, 4000);
    QCOMPARE(large.size(), QSize(4000, 2500));
    // The same picture: scaled down, the large one matches the small one closely.
    const QImage shrunk =
        large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(small.format());
    qint64 difference = 0;
    // Every 7th pixel in both directions is sampled. At 2000 × 1250 that is 286 columns × 179 rows
    // = 51194 samples, which is the same count that the formula on the samples line gives.
    for (int y = 0; y < small.height(); y += 7) {
      for (int x = 0; x < small.width(); x += 7) {
        difference += std::abs(qGray(small.pixel(x, y)) - qGray(shrunk.pixel(x, y)));
      }
    }
    const qint64 samples = (small.height() / 7 + 1) * (small.width() / 7 + 1);
    // The mean gray difference per sample must stay under 12. On failure the message shows that
    // mean.
    QVERIFY2(difference < 12 * samples, qPrintable(QString::number(difference / samples)));
  }

  void savesTheSvgItIsGiven() {
    FakeHost host;
    host.answers["save_image_file_dialog"] = CommandAnswer::success("/c/s.svg");
    // svgFileName swaps the .png extension for .svg, which is why the host sees "EVAP-S.svg".
    QCOMPARE(saveChartSvg("<svg/>", host, svgFileName(QStringLiteral("EVAP-S.png"))), std::nullopt);
    const JsonValue& arguments = host.calls.at(0).arguments;
    QCOMPARE(arguments["fileName"], JsonValue("EVAP-S.svg"));
    QCOMPARE(arguments["format"], JsonValue("svg"));
    // Six byte values, one for each character of "<svg/>".
    QCOMPARE(arguments["content"].size(), std::size_t(6));
    // Nothing to save is a failure told beside the chart, without a dialog.
    QTest::ignoreMessage(QtWarningMsg, "Unable to save chart image.");
    // An optional holding an empty string marks a failure with no message, and no second dialog
    // call is made.
    QCOMPARE(saveChartSvg("", host, QStringLiteral("x.svg")), std::optional<std::string>(""));
    QCOMPARE(host.calls.size(), std::size_t(1));
  }

  void copiesTheHighResolutionImage() {
    QCustomPlot plot;
    draw(plot);
    QVERIFY(copyChartImage(plot));
    // Copying uses the 2000 px width, so the clipboard image is 2000 × 1250.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(2000, 1250));
  }

  void secondaryClickOffersSaveAndCopy() {
    StoreFolder folder;
    QtUserStore store(folder.file());
    InterfaceContext context(store, std::string("pt"), false);
    FakeHost host;
    QCustomPlot plot;
    draw(plot);
    auto* images = new ChartImageMenu(plot, host, context);
    // The SVG action takes its text from this source rather than from the plot.
    images->setSvgSource([] { return std::optional<std::string>("<svg/>"); });
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));

    // Emitting the signal directly stands in for a secondary click. The menu is then created as a
    // child of the plot.
    emit plot.customContextMenuRequested(QPoint(20, 20));
    auto* menu = plot.findChild<QMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const auto actions = menu->actions();
    QCOMPARE(actions.size(), 4);
    // The labels are in Portuguese, following the context's language.
    QCOMPARE(actions[0]->text(), QStringLiteral("Salvar como PNG (2000 px de largura)"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Salvar como PNG (4000 px de largura)"));
    QCOMPARE(actions[2]->text(), QStringLiteral("Salvar como SVG (vetorial)"));
    QCOMPARE(actions[3]->text(), QStringLiteral("Copiar imagem"));
    // The 4000 px PNG and the SVG actions each make one save dialog call, both with the default
    // "Lobewright" file name.
    actions[1]->trigger();
    actions[2]->trigger();
    const auto calls = host.callsOf("save_image_file_dialog");
    QCOMPARE(calls.size(), std::size_t(2));
    QCOMPARE(calls[0].arguments["fileName"], JsonValue("Lobewright.png"));
    // The recorded byte values are turned back into a PNG to check that it is 4000 px wide.
    QCOMPARE(QImage::fromData(QByteArray::fromStdString([&] {
                                std::string bytes;
                                for (const auto& b : calls[0].arguments["content"])
                                  bytes += static_cast<char>(b.get<unsigned>());
                                return bytes;
                              }()),
                              "PNG")
                 .width(),
             4000);
    QCOMPARE(calls[1].arguments["fileName"], JsonValue("Lobewright.svg"));
    QCOMPARE(calls[1].arguments["format"], JsonValue("svg"));
    menu->close();
    // QTRY keeps processing events until the closed menu is no longer a child of the plot.
    QTRY_VERIFY(!plot.findChild<QMenu*>());
  }

  void menuStaysInsideTheWindow_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("room enough") << QPoint(100, 100) << QPoint(100, 100);
    // Window 800 × 600, menu 190 × 58, with a 4 px margin: 800 − 190 − 4 = 606.
    QTest::newRow("right edge") << QPoint(780, 100) << QPoint(606, 100);
    // Both axes are clamped: x goes to 606, and y goes to 600 − 58 − 4 = 538.
    QTest::newRow("bottom corner") << QPoint(799, 599) << QPoint(606, 538);
    // Near the top left, the 4 px margin pushes the menu in from the edges.
    QTest::newRow("top left") << QPoint(0, 1) << QPoint(4, 4);
  }

  void menuStaysInsideTheWindow() {
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, position);
    QCOMPARE(chartMenuPosition(pointer, QSize(800, 600), QSize(190, 58)), position);
  }
};

}  // namespace lobewright

// QTEST_MAIN runs each private slot. The moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(lobewright::ChartImageMenuTest)
#include "chart_image_menu_test.moc"
