#include "ui/segment_panel.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "tests/ui/fakes.h"
#include "tests/ui/page_services.h"
#include "ui/main_page.h"
#include "ui/numeric_field.h"
#include "workspace/undo_history.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace lobewright {

namespace {

std::vector<std::string> firstCurves(const MainController& controller, std::size_t count) {
  const auto& curves = controller.selectedCurves();
  return {curves.begin(), curves.begin() + static_cast<long>(std::min(count, curves.size()))};
}

}  // namespace

class SegmentPanelTest : public QObject {
  Q_OBJECT

 private:
  PageServices services_;

  // The main page with example 3 (eight segments), shown in an active window as a user meets it.
  struct Window {
    explicit Window(ShellServices& services) : page(services, host) {
      page.resize(1280, 800);
      page.show();
      page.loaded();
      page.activateWindow();
      page.hostEvent("lobewright-native-menu", {{"id", "file.example3"}});
      panel = page.findChild<SegmentPanel*>();
      // The example is a step of its own before anything is typed.
      QTest::qWait(static_cast<int>(2 * UndoHistory::kQuietTime.count()));
    }
    // Closed before it goes, as the program closes it: a field left with typed text commits
    // while the controller is still there.
    ~Window() { page.hide(); }
    FakeHost host;
    MainPage page;
    SegmentPanel* panel = nullptr;
  };

 private slots:
  void init() { services_.reset(); }

  void aTypedCountRemovesSegmentsOnlyWhenTheFieldCommits() {
    Window w(*services_.services);
    QVERIFY(QTest::qWaitForWindowActive(&w.page));
    MainController& controller = w.page.controller();
    const std::string example = canonicalText(controller.project());
    const std::vector<std::string> laws = controller.selectedCurves();
    QSpinBox* count = w.panel->countField();
    QCOMPARE(count->value(), 8);

    // "12" over the selected 8: the 1 on the way removes nothing, the 12 adds four segments.
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("1"));
    QCOMPARE(controller.points().size(), std::size_t(9));
    QCOMPARE(controller.selectedCurves(), laws);
    QCOMPARE(count->text(), QStringLiteral("1"));  // the redraw left the typing alone
    QTest::keyClicks(count, QStringLiteral("2"));
    QCOMPARE(controller.points().size(), std::size_t(13));
    QCOMPARE(firstCurves(controller, 8), laws);
    QTest::keyClick(count, Qt::Key_Return);
    QCOMPARE(controller.points().size(), std::size_t(13));
    QCOMPARE(count->value(), 12);
    // The whole edit is one step back.
    QVERIFY(w.page.pressCommand("edit.undo"));
    QCOMPARE(canonicalText(controller.project()), example);
    QCOMPARE(count->value(), 8);

    // "5" waits for Tab; then it is one step too.
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("5"));
    QCOMPARE(controller.points().size(), std::size_t(9));
    QTest::keyClick(count, Qt::Key_Tab);
    QVERIFY(!count->hasFocus());
    QCOMPARE(controller.points().size(), std::size_t(6));
    QCOMPARE(firstCurves(controller, 5),
             (std::vector<std::string>(laws.begin(), laws.begin() + 5)));
    QVERIFY(w.page.pressCommand("edit.undo"));
    QCOMPARE(canonicalText(controller.project()), example);

    // "12" then the 2 erased and a 0 typed: ten segments, from the eight.
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("12"));
    QTest::keyClick(count, Qt::Key_Backspace);
    QCOMPARE(controller.points().size(), std::size_t(9));
    QTest::keyClicks(count, QStringLiteral("0"));
    QCOMPARE(controller.points().size(), std::size_t(11));
    // Leaving the field commits too.
    w.panel->curveList(0)->setFocus();
    QVERIFY(!count->hasFocus());
    QCOMPARE(controller.points().size(), std::size_t(11));
    QCOMPARE(count->value(), 10);

    // The arrows commit at once, one segment at a time.
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Down);
    QCOMPARE(controller.points().size(), std::size_t(10));
    QCOMPARE(count->text(), QStringLiteral("9"));
  }

  void aChangeTypedThroughZeroKeepsTheChosenLaw() {
    Window w(*services_.services);
    QVERIFY(QTest::qWaitForWindowActive(&w.page));
    MainController& controller = w.page.controller();
    // The examples offer every law; "Possible curves only" keeps example 3's laws.
    QVERIFY(!controller.restrictPossibleCurves());
    w.panel->findChild<QCheckBox*>()->click();
    QVERIFY(controller.restrictPossibleCurves());
    QTest::qWait(static_cast<int>(2 * UndoHistory::kQuietTime.count()));
    const std::vector<std::string> laws = controller.selectedCurves();
    QCOMPARE(laws[0], std::string("MSA-S"));
    const std::string example = canonicalText(controller.project());

    // 0,5 for the first rise passes through 0, a dwell that its rise law cannot drive.
    NumericField* change = w.panel->cellField(0, SegmentCell::change);
    QVERIFY(change);
    change->setFocus();
    change->selectAll();
    QTest::keyClicks(change, QStringLiteral("0"));
    QCOMPARE(controller.points()[1].y - controller.points()[0].y, 0.0);
    QCOMPARE(controller.selectedCurves()[0], std::string());
    QTest::keyClicks(change, QStringLiteral(",5"));
    QCOMPARE(controller.points()[1].y - controller.points()[0].y, 0.5);
    QCOMPARE(controller.selectedCurves(), laws);
    QTest::keyClick(change, Qt::Key_Return);
    QCOMPARE(controller.selectedCurves(), laws);
    // The law's list shows it again.
    QComboBox* list = w.panel->curveList(0);
    QVERIFY(list);
    QCOMPARE(list->currentData().toString(), QStringLiteral("MSA-S"));
    QVERIFY(w.page.pressCommand("edit.undo"));
    QCOMPARE(canonicalText(controller.project()), example);

    // A dwell committed is a dwell: the law goes, and a later edit does not bring it back.
    change = w.panel->cellField(0, SegmentCell::change);
    change->setFocus();
    change->selectAll();
    QTest::keyClicks(change, QStringLiteral("0"));
    QTest::keyClick(change, Qt::Key_Return);
    QCOMPARE(controller.selectedCurves()[0], std::string());
    change = w.panel->cellField(0, SegmentCell::change);
    change->setFocus();
    change->selectAll();
    QTest::keyClicks(change, QStringLiteral("7"));
    QCOMPARE(controller.selectedCurves()[0], std::string());
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::SegmentPanelTest)
#include "segment_panel_test.moc"
