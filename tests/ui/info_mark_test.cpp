// The information mark's floating explanation: it shows beside the mark, follows it when what
// holds the mark scrolls, and goes when the mark leaves the view or loses its text.
#include "ui/info_mark.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace lobewright {

namespace {

QRect markRect(InfoMark* mark, QWidget* window) {
  return {mark->mapTo(window, QPoint(0, 0)), mark->size()};
}

}  // namespace

class InfoMarkTest : public QObject {
  Q_OBJECT

 private slots:
  void theExplanationFollowsItsMarkThroughAScrollArea() {
    // A short window whose scroll area holds a box and, far below it, the mark.
    QWidget window;
    window.resize(400, 300);
    auto* scroll = new QScrollArea(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(scroll);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    auto* box = new QLineEdit(content);
    rows->addWidget(box);
    rows->addSpacing(900);
    auto* mark = new InfoMark(content);
    mark->setInfo(QStringLiteral("Counts every knot, repeated ones included."));
    rows->addWidget(mark);
    rows->addSpacing(900);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Tab from the box: the area scrolls the mark into view, and the explanation shows beside it
    // there, not where the mark was before the scroll.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(mark->hasFocus());
    QTRY_VERIFY(mark->shownTip());
    QLabel* tip = mark->shownTip();
    QCOMPARE(tip->text(), mark->info());
    QVERIFY(window.rect().adjusted(8, 8, -8, -8).contains(tip->geometry()));
    const QRect inView = markRect(mark, &window);
    QVERIFY(window.rect().contains(inView));
    QCOMPARE(tip->geometry().bottom() + 1 + 8, inView.top());

    // Scrolling a little moves the mark, and the explanation with it.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 40);
    QTRY_COMPARE(markRect(mark, &window).top(), inView.top() - 40);
    QVERIFY(mark->shownTip());
    QCOMPARE(tip->geometry().bottom() + 1 + 8, markRect(mark, &window).top());

    // Scrolled out of sight, the mark explains nothing.
    scroll->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(!mark->shownTip());
  }

  // A window that opens with the focus on a mark (the first stop of its Tab chain) shows no
  // explanation over its fields; the user's own Tab to the mark does.
  void aWindowOpeningOnAMarkShowsNoExplanation() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* mark = new InfoMark(&window);
    mark->setInfo(QStringLiteral("Where the interior knots lie."));
    auto* field = new QLineEdit(&window);
    layout->addWidget(mark);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(mark->hasFocus());  // the window's first stop
    QTest::qWait(20);
    QVERIFY(!mark->shownTip());

    QTest::keyClick(mark, Qt::Key_Tab);
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Backtab);
    QVERIFY(mark->hasFocus());
    QTRY_VERIFY(mark->shownTip());
  }

  void anEmptiedExplanationGoes() {
    QWidget window;
    window.resize(400, 300);
    auto* mark = new InfoMark(&window);
    mark->move(100, 100);
    mark->setInfo(QStringLiteral("Why the value is recommended."));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(mark, &enter);
    QVERIFY(mark->shownTip());
    // Text that looks like markup is shown as it is.
    mark->setInfo(QStringLiteral("<b>bold</b>"));
    QCOMPARE(mark->shownTip()->textFormat(), Qt::PlainText);
    mark->setInfo(QString());
    QVERIFY(!mark->shownTip());
    QCOMPARE(mark->accessibleName(), QString());
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::InfoMarkTest)
#include "info_mark_test.moc"
