#include "ui/chart_image_menu.h"
#include "fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/interface_context.h"
#include "ui/user_store.h"

#include <qcustomplot.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

namespace lobewright {

class ChartImageMenuTest : public QObject {
  Q_OBJECT

 private:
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
    host.answers["save_image_file_dialog"] = CommandAnswer::success("C:/charts/s.png");
    QCOMPARE(saveChartImage(plot, host, QStringLiteral("Displacement.png")), std::nullopt);
    QCOMPARE(host.calls.size(), std::size_t(1));
    const JsonValue& arguments = host.calls[0].arguments;
    QCOMPARE(arguments["fileName"], JsonValue("Displacement.png"));
    QByteArray bytes;
    for (const auto& byte : arguments["content"]) {
      QVERIFY(byte.is_number_unsigned() && byte.get<unsigned>() <= 255);
      bytes.append(static_cast<char>(byte.get<unsigned>()));
    }
    const QImage image = QImage::fromData(bytes, "PNG");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), plot.size() * plot.devicePixelRatioF());

    // A cancelled dialog answers null and is no failure; a refused one is logged.
    host.answers["save_image_file_dialog"] = CommandAnswer::success(nullptr);
    QCOMPARE(saveChartImage(plot, host, QStringLiteral("Lobewright.png")), std::nullopt);
    host.answers["save_image_file_dialog"] = CommandAnswer::failure("C:/x.png: Access is denied.");
    QTest::ignoreMessage(QtWarningMsg, "Unable to save chart image.");
    QCOMPARE(saveChartImage(plot, host, QStringLiteral("Lobewright.png")),
             std::optional<std::string>("C:/x.png: Access is denied."));
  }

  void copiesTheImage() {
    QCustomPlot plot;
    draw(plot);
    QVERIFY(copyChartImage(plot));
    QCOMPARE(QGuiApplication::clipboard()->image().size(), plot.size() * plot.devicePixelRatioF());
  }

  void secondaryClickOffersSaveAndCopy() {
    StoreFolder folder;
    UserStore store(folder.file());
    InterfaceContext context(store, std::string("pt"), false);
    FakeHost host;
    QCustomPlot plot;
    draw(plot);
    new ChartImageMenu(plot, host, context);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));

    emit plot.customContextMenuRequested(QPoint(20, 20));
    auto* menu = plot.findChild<QMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const auto actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Salvar imagem como"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Copiar imagem"));
    actions[0]->trigger();
    QCOMPARE(host.callsOf("save_image_file_dialog").size(), std::size_t(1));
    QCOMPARE(host.calls[0].arguments["fileName"], JsonValue("Lobewright.png"));
    menu->close();
    QTRY_VERIFY(!plot.findChild<QMenu*>());
    setCurrentLanguage(Language::pt);
  }

  void menuStaysInsideTheWindow_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("room enough") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("right edge") << QPoint(780, 100) << QPoint(606, 100);
    QTest::newRow("bottom corner") << QPoint(799, 599) << QPoint(606, 538);
    QTest::newRow("top left") << QPoint(0, 1) << QPoint(4, 4);
  }

  void menuStaysInsideTheWindow() {
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, position);
    QCOMPARE(chartMenuPosition(pointer, QSize(800, 600), QSize(190, 58)), position);
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::ChartImageMenuTest)
#include "chart_image_menu_test.moc"
