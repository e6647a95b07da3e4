/*
 * Tests for the curve editor window, each building the page from a snapshot that the test first
 * writes to the shared store under the draft key. A FakeHost records every command the page sends,
 * so the tests can check window titles, the answers sent to the main window and the closes. The
 * cases cover a snapshot the editor cannot use, the clamping of the number boxes, and how the
 * balance of conditions and coefficients enables Apply. They also cover the plot redrawn on each
 * keystroke, the placement of the information mark's tip, and which fields the automatic
 * polynomial shows.
 */
#include "ui/curve_editor_page.h"

#include "engine/custom_curve.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "tests/ui/page_services.h"
#include "ui/curve_editor_panel.h"
#include "ui/curve_plot_view.h"
#include "ui/info_mark.h"
#include "ui/numeric_field.h"
#include "ui/page_router.h"
#include "workspace/window_messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <qcustomplot.h>

#include <cmath>

namespace lobewright {

namespace {

// The store key the page takes its snapshot from; every test except the router one writes a
// snapshot here before opening the page.
constexpr std::string_view kDraftKey = "lobewright-curve-editor-window-draft";

// Builds an editor input for a custom curve of the given family from 0 to 10, which the plot test
// calls a 10 mm rise; beta defaults to 90, and a beta of 0 is what makes the snapshot unusable in
// the first test.
CurveEditorInput inputOf(CurveFamily family, double beta = 90) {
  return {2,
          newCustomCurve(family, 0, 10, MatchMode::va, "custom-page"),
          beta,
          2,
          MeasurementUnit::mm,
          std::nullopt};
}

// Types into a number box and leaves it, as the user does.
void typeInto(QAbstractSpinBox* box, const QString& text) {
  // A cell added to a shown grid appears once the event loop has run.
  QTRY_VERIFY(box->isVisible());
  // The keystrokes below only reach the box while it holds the focus, so the focus is set and then
  // checked.
  box->setFocus();
  QVERIFY(box->hasFocus());
  auto* line = box->findChild<QLineEdit*>();
  // Selecting all first makes the typed text replace the current value instead of being appended
  // to it.
  line->selectAll();
  QTest::keyClicks(line, text);
  // Return commits the value at once, so the caller can check the clamped or balanced result
  // without waiting.
  QTest::keyClick(line, Qt::Key_Return);
}

}  // namespace

// Each private slot is one test case, and init runs before each so drafts and stored values from
// one case never reach the next.
class CurveEditorPageTest : public QObject {
  Q_OBJECT

 private:
  PageServices shell_;

  // The address carries lang=en so that the titles, status texts and warnings compared below are
  // in English.
  std::unique_ptr<CurveEditorPage> openPage(FakeHost& host) {
    return std::make_unique<CurveEditorPage>(
        *shell_.services, host, PageAddress::parse("index.html?window=curve-editor&lang=en"));
  }

 private slots:
  void init() { shell_.reset(); }

  // The router alone, without a language parameter, must choose the page type from the window
  // parameter.
  void routerMakesTheCurveEditorPage() {
    PageRouter router(*shell_.store, shell_.manifest, kDownload);
    FakeHost host;
    const auto page = router.createPage(PageAddress::parse("index.html?window=curve-editor"), host);
    QVERIFY(dynamic_cast<CurveEditorPage*>(page.get()));
  }

  // With beta 0 the panel stays hidden, only the failure text and OK remain, and no window title
  // is sent.
  void anUnusableSnapshotOnlyOffersOk() {
    shell_.store->setValue(kDraftKey, curveEditorSnapshotJson(inputOf(CurveFamily::bSpline, 0)));
    FakeHost host;
    const auto page = openPage(host);
    QVERIFY(page->panel()->isHidden());
    QVERIFY(!page->failureLabel()->isHidden());
    QCOMPARE(page->failureLabel()->text(),
             QStringLiteral("The current combination of definition and conditions needs "
                            "adjustment."));
    QVERIFY(host.callsOf("set_window_title").empty());
    // The second click must send nothing: the page answers the main window at most once, here with
    // a cancel and a null payload.
    page->okButton()->click();
    page->okButton()->click();
    const auto dispatched = host.callsOf("dispatch_aux_action_to_main");
    QCOMPARE(dispatched.size(), std::size_t(1));
    QCOMPARE(dispatched[0].arguments,
             (JsonValue{{"kind", "curve-editor"}, {"action", "cancel"}, {"payload", nullptr}}));
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
  }

  // The default B-spline opens with order 6 and 12 knots, so 12 − 6 = 6 coefficients against 6
  // conditions, and Apply is enabled.
  void theNumberBoxesClampAndApplyFollowsTheBalance() {
    shell_.store->setValue(kDraftKey, curveEditorSnapshotJson(inputOf(CurveFamily::bSpline)));
    FakeHost host;
    const auto page = openPage(host);
    page->show();
    // Typing needs the focus, which only an active window hands out.
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    CurveEditorPanel* panel = page->panel();
    QVERIFY(!panel->isHidden());
    const auto titles = host.callsOf("set_window_title");
    QVERIFY(!titles.empty());
    QCOMPARE(titles.back().arguments.value("title", std::string()),
             std::string("Curve conditions — B-Spline"));
    QCOMPARE(panel->orderBox()->value(), 6);
    QCOMPARE(panel->totalKnotsBox()->value(), 12);
    QVERIFY(panel->applyButton()->isEnabled());

    // Typed values are clamped: order at most 12, total at least 2m.
    typeInto(panel->orderBox(), QStringLiteral("13"));
    // 13 is above the maximum order, so it is clamped to 12.
    QCOMPARE(panel->orderBox()->value(), 12);
    typeInto(panel->orderBox(), QStringLiteral("4"));
    typeInto(panel->totalKnotsBox(), QStringLiteral("7"));
    // With order 4 the total may not go below 2 × 4 = 8, so the typed 7 becomes 8; 8 − 4 = 4
    // coefficients against 6 conditions leaves 2 in excess and disables Apply.
    QCOMPARE(panel->totalKnotsBox()->value(), 8);
    QCOMPARE(panel->statusLabel()->text(),
             QStringLiteral("Excess conditions: 2. Increase the total knot count or remove "
                            "conditions."));
    QVERIFY(!panel->applyButton()->isEnabled());

    // A typed total commits on its own after a pause.
    panel->totalKnotsBox()->setFocus();
    auto* line = panel->totalKnotsBox()->findChild<QLineEdit*>();
    line->selectAll();
    // No Return is pressed here; QTRY_COMPARE waits for the pause to commit 10, giving 10 − 4 = 6
    // coefficients for 6 conditions.
    QTest::keyClicks(line, QStringLiteral("10"));
    QTRY_COMPARE(panel->editor()->bSplineShape().totalKnots, 10);
    QCOMPARE(panel->statusLabel()->text(),
             QStringLiteral("Determined system: 6 conditions for 6 coefficients."));
    QVERIFY(panel->applyButton()->isEnabled());

    // Manual knots: one field per interior knot, k − 2m of them.
    panel->manualKnotsButton()->click();
    // Interior knots are 10 − 2 × 4 = 2, so there are fields 0 and 1 but no field 2.
    QVERIFY(panel->knotField(1));
    QVERIFY(!panel->knotField(2));
    // A total of 11 gives 3 interior knots and 7 coefficients against 6 conditions, so Apply is
    // disabled until a condition is added.
    typeInto(panel->totalKnotsBox(), QStringLiteral("11"));
    QVERIFY(panel->knotField(2));
    QVERIFY(!panel->applyButton()->isEnabled());
    // A station with a displacement balances it again.
    panel->insertButton(0)->click();
    NumericField* middle = panel->interiorField(0, Derivative::s);
    QVERIFY(middle);
    typeInto(middle, QStringLiteral("4"));
    // The 30 typed here comes back as 0.3 in the payload's interior knots, with the other two
    // knots at 0.5 and 0.75.
    typeInto(panel->knotField(0), QStringLiteral("30"));
    QVERIFY(panel->applyButton()->isEnabled());

    panel->applyButton()->click();
    // A second Apply click must not send a second answer.
    panel->applyButton()->click();
    const auto dispatched = host.callsOf("dispatch_aux_action_to_main");
    QCOMPARE(dispatched.size(), std::size_t(1));
    QCOMPARE(dispatched[0].arguments.value("action", std::string()), std::string("apply"));
    // The payload is written to compact JSON and read back, the way the main window receives it:
    // degree 3 is order 4 minus 1, and 7 control points are 11 − 4.
    const auto curve =
        readEditedCurve(writeJson(dispatched[0].arguments["payload"], JsonStyle::compact));
    QVERIFY(curve);
    QCOMPARE(curve->degree, std::optional<int>(3));
    QCOMPARE(curve->controlPointCount, std::optional<int>(7));
    QCOMPARE(curve->bSplineKnotMode, std::optional<KnotMode>(KnotMode::manual));
    QCOMPARE(curve->bSplineInteriorKnots, std::optional<std::vector<double>>({0.3, 0.5, 0.75}));
    QCOMPARE(curve->conditions.size(), std::size_t(7));
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));

    // A refresh starts over from the snapshot and may answer again.
    page->hostEvent("lobewright-aux-refresh", nullptr);
    QCOMPARE(panel->orderBox()->value(), 6);
    panel->cancelButton()->click();
    QCOMPARE(host.callsOf("dispatch_aux_action_to_main").size(), std::size_t(2));
  }

  // With 13 knots the default order 6 gives 7 coefficients for 6 conditions, so the inserted
  // station balances the system.
  void thePlotFollowsEveryKeystrokeAndWarnsOfAnOvershoot() {
    // A B-spline rise of 10 mm over 90° with room for one more condition.
    shell_.store->setValue(kDraftKey, curveEditorSnapshotJson(inputOf(CurveFamily::bSpline)));
    FakeHost host;
    const auto page = openPage(host);
    page->show();
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    CurveEditorPanel* panel = page->panel();
    typeInto(panel->totalKnotsBox(), QStringLiteral("13"));
    panel->insertButton(0)->click();
    NumericField* middle = panel->interiorField(0, Derivative::s);
    QVERIFY(middle);
    QTRY_VERIFY(middle->isVisible());
    middle->setFocus();
    auto* line = middle->findChild<QLineEdit*>();
    line->selectAll();
    CurvePlotView& plot = *panel->plot();
    QCustomPlot& displacement = plot.chart(0);
    QCOMPARE(displacement.yAxis->label(), QStringLiteral("S (mm)"));
    // findBegin with expandedRange false returns the first data point at or after key 45, half of
    // the 90° span; graph 0 is the drawn curve.
    const auto midSpan = [&] { return displacement.graph(0)->data()->findBegin(45, false)->value; };
    // Every keystroke redraws the curve through the value typed so far at mid-span.
    QTest::keyClicks(line, QStringLiteral("5"));
    QCOMPARE(displacement.graph(0)->data()->findBegin(45, false)->key, 45.0);
    QVERIFY(std::fabs(midSpan() - 5) < 1e-6);
    QVERIFY(plot.warnings().isHidden());
    // The second key makes the text 50, and the curve is redrawn through 50 at once, with no
    // Return.
    QTest::keyClicks(line, QStringLiteral("0"));
    QVERIFY(std::fabs(midSpan() - 50) < 1e-6);
    // 50 mm on a 10 mm rise: the overshoot and the turn back are written under the plot.
    QVERIFY(!plot.warnings().isHidden());
    QVERIFY(plot.warnings().text().contains(
        QStringLiteral("In the rise, S leaves the range between its ends (0 to 10 mm)")));
    QVERIFY(plot.warnings().text().contains(QStringLiteral("V changes sign")));
    // The typed condition is a filled point on the S chart, at mid-span.
    QCOMPARE(displacement.graph(1)->data()->findBegin(45, false)->value, 50.0);
    // Backspace leaves 5 again, which is back inside the 0 to 10 range, and the warnings hide.
    QTest::keyClick(line, Qt::Key_Backspace);
    QVERIFY(plot.warnings().isHidden());
  }

  // The page is kept small so that the tip has to fit within the window, 8 px in from each edge.
  void anInformationMarkExplainsItselfInsideTheWindow() {
    shell_.store->setValue(kDraftKey, curveEditorSnapshotJson(inputOf(CurveFamily::bSpline)));
    FakeHost host;
    const auto page = openPage(host);
    page->resize(420, 640);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    const QList<InfoMark*> marks = page->panel()->findChildren<InfoMark*>();
    InfoMark* mark = nullptr;
    // The loop keeps the last visible mark, because hidden marks cannot be hovered.
    for (InfoMark* candidate : marks)
      if (candidate->isVisible()) mark = candidate;
    QVERIFY(mark);
    QVERIFY(!mark->info().isEmpty());
    QCOMPARE(mark->accessibleName(), mark->info());

    // The pointer on the mark shows the explanation; leaving it hides it again.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(mark, &enter);
    QLabel* tip = mark->shownTip();
    QVERIFY(tip);
    QCOMPARE(tip->text(), mark->info());
    QCOMPARE(tip->width(), 320);
    const QRect markRect(mark->mapTo(page.get(), QPoint(0, 0)), mark->size());
    // The tip must lie inside the page with an 8 px margin, must not cover the mark, and must sit
    // 8 px below or above it.
    QVERIFY(page->rect().adjusted(8, 8, -8, -8).contains(tip->geometry()));
    QVERIFY(!tip->geometry().intersects(markRect));
    QVERIFY(tip->geometry().top() == markRect.bottom() + 1 + 8 ||
            tip->geometry().bottom() + 1 + 8 == markRect.top());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(mark, &leave);
    QVERIFY(!mark->shownTip());
  }

  // The general polynomial in automatic mode shows only S at its ends and no station fields, and
  // Apply is already enabled.
  void theAutomaticPolynomialShowsDashesAtItsEnds() {
    shell_.store->setValue(kDraftKey,
                           curveEditorSnapshotJson(inputOf(CurveFamily::generalPolynomial)));
    FakeHost host;
    const auto page = openPage(host);
    page->show();
    CurveEditorPanel* panel = page->panel();
    QVERIFY(panel->endField(Derivative::s, CurveEnd::final));
    QVERIFY(!panel->endField(Derivative::v, CurveEnd::final));
    QVERIFY(!panel->interiorField(0, Derivative::s));
    QVERIFY(panel->applyButton()->isEnabled());

    // With a station every quantity shows; the ends of V, A and J stay the neighbours'.
    panel->insertButton(0)->click();
    QVERIFY(panel->interiorField(0, Derivative::j));
    QVERIFY(!panel->endField(Derivative::v, CurveEnd::initial));

    // Condition-driven: a ticked end is blank until a value is typed.
    auto* driven = panel->findChildren<QRadioButton*>().at(1);
    driven->click();
    QVERIFY(panel->editor()->conditionDriven());
    QCheckBox* use = panel->endCheck(Derivative::v, CurveEnd::final);
    QVERIFY(use);
    QVERIFY(!panel->endField(Derivative::v, CurveEnd::final)->isEnabled());
    // Ticking the V end enables its field and raises the degree to 2, but the field stays empty
    // until a value is typed.
    use->click();
    QVERIFY(panel->endField(Derivative::v, CurveEnd::final)->isEnabled());
    QCOMPARE(panel->editor()->currentDegree(), 2);
    QCOMPARE(panel->endField(Derivative::v, CurveEnd::final)->value(), std::nullopt);
  }
};

}  // namespace lobewright

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(lobewright::CurveEditorPageTest)
#include "curve_editor_page_test.moc"
