#include "ui/numeric_field.h"
#include "host/qt_platform.h"
#include "tests/ui/store_folder.h"
#include "ui/interface_context.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace lobewright {

class NumericFieldTest : public QObject {
  Q_OBJECT

 private:
  StoreFolder storeFolder_;

 private slots:
  void widgetReportsKeystrokesAndLeavesOnEnter() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("pt"), false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new NumericField(context, {.minimum = 0.0});
    auto* next = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(next);
    field->setValue(5);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy edited(field, &NumericField::valueEdited);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1.234,5"));
    QVERIFY(!edited.isEmpty());
    QCOMPARE(edited.last().at(0).toDouble(), 1234.5);
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("1234,5"));

    field->setFocus();
    field->selectAll();
    edited.clear();
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!field->hasFocus());
    QVERIFY(edited.isEmpty());
    QCOMPARE(field->text(), QStringLiteral("1234,5"));

    // A window language change shows the value in the new convention.
    context.setLanguage(Language::en);
    QCOMPARE(field->text(), QStringLiteral("1234.5"));
  }

  // A length beyond the bound is refused keystroke by keystroke: the last value that fits stays,
  // and the box names the bound in the window's language and unit until the edit ends.
  void refusesValuesBeyondItsLimitAndNamesTheBound() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("pt"), false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new NumericField(
        context, {.maxDecimals = 2, .displayScale = 1 / 25.4, .limit = 1e6, .unit = "pol"});
    auto* next = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(next);
    field->setValue(25.4);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy edited(field, &NumericField::valueEdited);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("39371"));
    QCOMPARE(edited.size(), 4);  // 3, 39, 393 and 3937 fit; 39371 does not
    QCOMPARE(edited.last().at(0).toDouble(), 3937 * 25.4);
    QCOMPARE(field->toolTip(), QStringLiteral("máximo permitido: 39370,08 pol"));
    QVERIFY(field->property("invalid").toBool());
    QCOMPARE(field->text(), QStringLiteral("39371"));  // the typing is left alone

    // Back within the bound, the mark goes; leaving keeps the last value that fitted.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(edited.size(), 5);
    QVERIFY(field->toolTip().isEmpty());
    QTest::keyClicks(field, QStringLiteral("9"));
    QVERIFY(field->property("invalid").toBool());
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(edited.size(), 5);
    QVERIFY(std::fabs(field->value().value_or(0) - 3937 * 25.4) < 1e-9);
    QCOMPARE(field->text(), QStringLiteral("3937"));
    QVERIFY(!field->property("invalid").toBool());
    QVERIFY(field->toolTip().isEmpty());
  }

  void steppersOnlyWhenAsked() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("en"), false);
    NumericField field(context, {.maximum = 3.0});
    field.setValue(2.5);
    QSignalSpy edited(&field, &NumericField::valueEdited);
    field.stepUp();
    QVERIFY(edited.isEmpty());
    field.setSteppers(true);
    field.stepUp();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(field.value(), std::optional(3.0));
    QCOMPARE(field.text(), QStringLiteral("3"));
    field.stepUp();  // at the maximum the up arrow is off
    QCOMPARE(edited.count(), 1);
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::NumericFieldTest)
#include "numeric_field_test.moc"
