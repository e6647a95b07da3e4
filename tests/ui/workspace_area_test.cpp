/*
 * Builds a WorkspaceArea inside a plain window of a chosen width, then drives its splitter handles
 * with mouse drags, arrow keys and double clicks. Each check reads the geometry in force and the
 * values the area wrote to the UserStore under the column-size and chart-height keys. init empties
 * the store folder before each slot, so every test starts with nothing stored. The first test
 * opens two windows in turn on one store, so the second reads what the first wrote.
 */
#include "ui/workspace_area.h"
#include "host/qt_platform.h"
#include "tests/ui/store_folder.h"
#include "ui/interface_context.h"
#include "workspace/store_keys.h"

#include <QVBoxLayout>
#include <QtTest>

namespace lobewright {

class WorkspaceAreaTest : public QObject {
  Q_OBJECT

 private:
  StoreFolder storeFolder_;

  // The area filling a window of the given width, as the main page holds it.
  struct Window {
    // Five bare widgets fill the area's panes. The layout has zero margins so the area gets the
    // window's full width, which decides whether drags are allowed. The height is fixed at 800.
    Window(UserStore& store, InterfaceContext& context, int width) {
      area = new WorkspaceArea({new QWidget, new QWidget, new QWidget, new QWidget, new QWidget},
                               context, store);
      auto* layout = new QVBoxLayout(&window);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(area);
      window.resize(width, 800);
      window.show();
    }
    QWidget window;
    WorkspaceArea* area;
  };

  // Presses at the handle's centre, moves dx pixels to the right with the left button still down,
  // then releases at the moved point. The move event is built by hand so that it carries the held
  // button.
  static void drag(SplitterHandle* handle, int dx) {
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
                     QPointF(handle->mapToGlobal(start + QPoint(dx, 0))), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(dx, 0));
  }

 private slots:
  // Runs before every test slot, so stored sizes never leak from one test into the next.
  void init() { storeFolder_.clear(); }

  void keysMoveAndStoreDragsOnlyInWideWindows() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("en"), false);
    {
      Window w(store, context, 1150);
      QVERIFY(QTest::qWaitForWindowExposed(&w.window));
      const int left = w.area->geometryInForce().left;
      drag(w.area->handle(0), 60);
      // At 1150 wide the drag is ignored and nothing is stored, yet the arrow key below still
      // moves the handle by one step.
      QCOMPARE(w.area->geometryInForce().left, left);  // too narrow to drag
      QVERIFY(!store.value(kColumnSizesKey));
      w.area->handle(0)->setFocus();
      QTest::keyClick(w.area->handle(0), Qt::Key_Right);
      QCOMPARE(w.area->geometryInForce().left, left + kSplitterKeyStep);
      // Only the moved column is stored, e.g. left 300 and step 10 give {"left":310}.
      QCOMPARE(store.value(kColumnSizesKey),
               "{\"left\":" + std::to_string(left + kSplitterKeyStep) + "}");
      // Moving the right handle to the right narrows the right column.
      const int right = w.area->geometryInForce().right;
      QTest::keyClick(w.area->handle(1), Qt::Key_Right);
      QCOMPARE(w.area->geometryInForce().right, right - kSplitterKeyStep);
      // The third handle moves vertically, so Down is the key that changes and stores the chart
      // height.
      QTest::keyClick(w.area->handle(2), Qt::Key_Down);
      QVERIFY(store.value(kChartHeightKey));
    }
    {
      // The next session starts where this one ended; a wide window drags.
      Window w(store, context, 1400);
      QVERIFY(QTest::qWaitForWindowExposed(&w.window));
      const int left = w.area->geometryInForce().left;
      // Both columns were moved by keys in the first session, so the stored object now holds left
      // and right.
      QCOMPARE(store.value(kColumnSizesKey),
               "{\"left\":" + std::to_string(left) +
                   ",\"right\":" + std::to_string(w.area->geometryInForce().right) + "}");
      drag(w.area->handle(0), 60);
      QCOMPARE(w.area->geometryInForce().left, left + 60);
      // A drag far past the limit stops at it: the centre keeps its minimum width.
      drag(w.area->handle(0), 2000);
      QCOMPARE(w.area->geometryInForce().chart.width, kMinCentreWidth);

      // A double click forgets the stored size and goes back to the default.
      QTest::mouseDClick(w.area->handle(2), Qt::LeftButton);
      QVERIFY(!store.value(kChartHeightKey));
      QTest::mouseDClick(w.area->handle(0), Qt::LeftButton);
      QTest::mouseDClick(w.area->handle(1), Qt::LeftButton);
      // The column key disappears only after both column handles are reset.
      QVERIFY(!store.value(kColumnSizesKey));
      // With nothing stored, the left column goes back to the width derived from the space
      // available in a 1400-wide window.
      QCOMPARE(w.area->geometryInForce().left, defaultLeftWidth(availableWidth(1400)));
    }
  }

  void handlesAreNamedAndExplained() {
    QtUserStore store(storeFolder_.file());
    // The Portuguese context checks that the accessible name and tooltip come from translated
    // texts.
    InterfaceContext context(store, std::string("pt"), false);
    Window w(store, context, 1280);
    QCOMPARE(w.area->handle(3)->accessibleName(),
             QStringLiteral("Redimensionar painel de dados do came"));
    QCOMPARE(w.area->handle(0)->toolTip(),
             QStringLiteral("Arraste para redimensionar. Clique duas vezes para restaurar."));
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::WorkspaceAreaTest)
#include "workspace_area_test.moc"
