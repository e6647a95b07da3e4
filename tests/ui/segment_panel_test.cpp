#include "ui/segment_panel.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "tests/ui/fakes.h"
#include "tests/ui/page_services.h"
#include "ui/main_page.h"
#include "ui/numeric_field.h"
#include "workspace/segment_typing.h"
#include "workspace/undo_history.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>

namespace lobewright {

namespace {

std::vector<std::string> firstCurves(const MainController& controller, std::size_t count) {
  const auto& curves = controller.selectedCurves();
  return {curves.begin(), curves.begin() + static_cast<long>(std::min(count, curves.size()))};
}

// The cell being edited after each Tab (Shift+Tab), until the focus leaves the table.
std::vector<TableCell> tabStops(SegmentPanel& panel, bool forward) {
  std::vector<TableCell> stops;
  while (const auto cell = panel.editedCell()) {
    stops.push_back(*cell);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || stops.size() > 100) break;
    QTest::keyClick(focus, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
  }
  return stops;
}

std::vector<TableCell> columnByColumn(std::initializer_list<std::pair<int, int>> columnsAndRows) {
  std::vector<TableCell> cells;
  for (const auto& [column, firstRow] : columnsAndRows) {
    for (int row = firstRow; row < 8; ++row) cells.push_back({row, column});
  }
  return cells;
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

  void tabWalksDownEachColumnAndNeverStopsOnTheTable() {
    Window w(*services_.services);
    QVERIFY(QTest::qWaitForWindowActive(&w.page));
    QAbstractItemView* table = w.panel->inputTable();

    // From the first span: every span, every change, every law, then out of the table.
    NumericField* first = w.panel->cellField(0, SegmentCell::span);
    QVERIFY(first);
    QCOMPARE(tabStops(*w.panel, true), columnByColumn({{1, 0}, {2, 0}, {3, 0}}));
    QWidget* after = QApplication::focusWidget();
    QVERIFY(after && after != table && !table->isAncestorOf(after));
    QVERIFY(w.panel->isAncestorOf(after) || w.page.isAncestorOf(after));

    // Into the table with Tab: its first field, its text selected to be typed over.
    table->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.panel->editedCell(), std::optional<TableCell>(TableCell{0, 1}));
    auto* field = qobject_cast<NumericField*>(QApplication::focusWidget());
    QVERIFY(field);
    QCOMPARE(field->findChild<QLineEdit*>()->selectedText(), QStringLiteral("50,00"));
    // Typed and left with Tab: the value stays and the next span takes the typing.
    QTest::keyClicks(field, QStringLiteral("45"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(w.page.controller().points()[1].x, 45.0);
    QCOMPARE(w.panel->editedCell(), std::optional<TableCell>(TableCell{1, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(!w.panel->editedCell());
    QVERIFY(QApplication::focusWidget() != table);

    // Backwards into the table: its last law; Shift+Tab walks up the columns.
    table->setFocus(Qt::BacktabFocusReason);
    QCOMPARE(w.panel->editedCell(), std::optional<TableCell>(TableCell{7, 3}));
    std::vector<TableCell> back = columnByColumn({{1, 0}, {2, 0}, {3, 0}});
    std::reverse(back.begin(), back.end());
    QCOMPARE(tabStops(*w.panel, false), back);
    QVERIFY(QApplication::focusWidget() != table);

    // With angles typed as θ, the first point's 0° is skipped.
    ProjectSettings settings = w.page.controller().settings();
    settings.angleInputMode = AngleInputMode::theta;
    w.page.controller().setSettings(settings);
    table->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.panel->editedCell(), std::optional<TableCell>(TableCell{1, 1}));
    QVERIFY(!w.panel->cellField(0, SegmentCell::startAngle));
    QCOMPARE(tabStops(*w.panel, true), columnByColumn({{1, 1}, {2, 0}, {3, 0}, {4, 0}}));
  }

  void lawsAreChosenAndCustomCurvesOpenedFromTheirCells() {
    Window w(*services_.services);
    QVERIFY(QTest::qWaitForWindowActive(&w.page));
    MainController& controller = w.page.controller();
    QAbstractItemView* table = w.panel->inputTable();
    const QModelIndex law = table->model()->index(2, 3);

    // A click opens the list; the next law down is taken with the keyboard.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(law).center());
    QComboBox* list = w.panel->curveList(2);
    QVERIFY(list);
    QTRY_VERIFY(list->view()->isVisible());
    const int chosen = list->currentIndex();
    const QString next = list->itemData(chosen + 1).toString();
    QVERIFY(next.size() > 0 && !next.startsWith(QStringLiteral("CUSTOM_")));
    const QString name = list->itemText(chosen + 1);
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCOMPARE(controller.selectedCurves()[2], next.toStdString());
    QCOMPARE(law.data().toString(), name);

    // A custom curve draws its pencil, which opens the curve's editor.
    controller.setSegments(withNewCustomCurve(controller.segments(), 4, CurveFamily::bSpline,
                                              "custom-b", MatchMode::va));
    for (std::size_t k = 0; k < 8; ++k) QCOMPARE(w.panel->pencilRect(k).isEmpty(), k != 4);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, w.panel->pencilRect(4).center());
    const auto opened = w.host.callsOf("open_aux_window");
    QVERIFY(!opened.empty());
    QCOMPARE(opened.back().arguments["kind"], JsonValue("curve-editor"));
  }

  void aThousandSegmentsMakeNoWidgetPerCell() {
    Window w(*services_.services);
    MainController& controller = w.page.controller();
    const qsizetype widgets = w.panel->findChildren<QWidget*>().size();
    controller.setSegments(withSegmentCount(controller.segments(), 1000, controller.editRules()));
    QCOMPARE(w.panel->inputTable()->model()->rowCount(), 1000);
    QCOMPARE(w.panel->findChildren<QWidget*>().size(), widgets);
    // Cells far down still edit.
    NumericField* change = w.panel->cellField(999, SegmentCell::change);
    QVERIFY(change);
    change->selectAll();
    QTest::keyClicks(change, QStringLiteral("3"));
    QCOMPARE(controller.points()[1000].y - controller.points()[999].y, 3.0);
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::SegmentPanelTest)
#include "segment_panel_test.moc"
