#include "ui/numeric_field.h"
#include "tests/ui/store_folder.h"
#include "ui/interface_context.h"
#include "ui/units.h"
#include "ui/user_store.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace lobewright {

namespace {

using Report = std::optional<NumericFieldReport>;

Report number(double value) {
  return NumericFieldReport{value};
}

const Report kEmptied = NumericFieldReport{std::nullopt};

}  // namespace

class NumericFieldTest : public QObject {
  Q_OBJECT

 private:
  StoreFolder storeFolder_;

 private slots:
  void readsEitherConventionAndShowsTheWindowsOne() {
    NumericFieldState field({}, Language::pt);
    field.setValue(5);
    field.focus();
    QCOMPARE(field.edit("1.234,5"), number(1234.5));
    QCOMPARE(field.value(), std::optional(1234.5));
    QCOMPARE(field.edit("1234.5"), number(1234.5));
    QCOMPARE(field.leave(), number(1234.5));
    QCOMPARE(field.text(), std::string("1234,5"));
    field.setLanguage(Language::en);
    QCOMPARE(field.text(), std::string("1234.5"));
  }

  void unreadableTextGivesWayToTheLastValue() {
    NumericFieldState field({}, Language::pt);
    field.setValue(5);
    field.focus();
    QCOMPARE(field.edit("abc"), Report());
    QCOMPARE(field.leave(), Report());
    QCOMPARE(field.text(), std::string("5"));
    QCOMPARE(field.value(), std::optional(5.0));

    // The last value is the last one a keystroke reported.
    field.focus();
    QCOMPARE(field.edit("1"), number(1));
    QCOMPARE(field.edit("12"), number(12));
    QCOMPARE(field.edit("12x"), Report());
    QCOMPARE(field.leave(), Report());
    QCOMPARE(field.text(), std::string("12"));
  }

  void inchesShowScaledAndStoreMillimetres() {
    NumericFieldState field({.displayScale = 1 / 25.4, .minimum = 0.0}, Language::pt);
    field.setValue(25.4);
    QCOMPARE(field.text(), std::string("1"));
    field.focus();
    QCOMPARE(field.edit("1"), number(25.4));
    QCOMPARE(field.edit("2,5"), number(63.5));
    QCOMPARE(field.edit("-3"), number(0));  // clamped in stored units
    QCOMPARE(field.leave(), number(0));
    QCOMPARE(field.text(), std::string("0"));
  }

  void clampsToBothLimitsAndHonoursDigits() {
    NumericFieldState field({.minDecimals = 2, .maxDecimals = 3, .minimum = -1.0, .maximum = 10.0},
                            Language::en);
    field.setValue(2);
    QCOMPARE(field.text(), std::string("2.00"));
    field.setValue(1.23456);
    QCOMPARE(field.text(), std::string("1.235"));
    field.focus();
    QCOMPARE(field.edit("25"), number(10));
    QCOMPARE(field.edit("-25"), number(-1));
    QCOMPARE(field.leave(), number(-1));
    QCOMPARE(field.text(), std::string("-1.00"));
  }

  void emptyBoxOnlyWhenAllowed() {
    NumericFieldState strict({}, Language::pt);
    strict.setValue(3);
    strict.focus();
    QCOMPARE(strict.edit(""), Report());
    QCOMPARE(strict.leave(), Report());
    QCOMPARE(strict.text(), std::string("3"));

    NumericFieldState optional({.allowEmpty = true}, Language::pt);
    optional.setValue(3);
    optional.focus();
    QCOMPARE(optional.edit("  "), kEmptied);
    QCOMPARE(optional.leave(), kEmptied);
    QCOMPARE(optional.text(), std::string());
    QCOMPARE(optional.value(), std::optional<double>());
    optional.setValue(std::nullopt);
    QCOMPARE(optional.text(), std::string());
  }

  void typingIsNotOverwrittenFromOutside() {
    NumericFieldState field({}, Language::pt);
    field.setValue(1);
    field.focus();
    QCOMPARE(field.edit("4,"), number(4));
    field.setValue(99);  // a recomputation elsewhere
    QCOMPARE(field.text(), std::string("4,"));
    QCOMPARE(field.leave(), number(4));
    QCOMPARE(field.text(), std::string("4"));

    // Without an edit, leaving shows the latest value.
    field.focus();
    field.setValue(7.5);
    QCOMPARE(field.text(), std::string("4"));
    QCOMPARE(field.leave(), Report());
    QCOMPARE(field.text(), std::string("7,5"));
  }

  void stepsCountInShownUnitsAndClamp() {
    NumericFieldState field({.displayScale = 1 / 25.4, .maximum = 50.8, .step = 1}, Language::en);
    field.setValue(25.4);
    QCOMPARE(field.stepBy(1), NumericFieldReport{50.8});
    QCOMPARE(field.stepBy(1), NumericFieldReport{50.8});
    QCOMPARE(field.text(), std::string("2"));
  }

  void lengthUnits() {
    QCOMPARE(lengthDisplayScale(MeasurementUnit::mm), 1.0);
    QCOMPARE(lengthDisplayScale(MeasurementUnit::in) * 25.4, 1.0);
    QCOMPARE(lengthUnitLabel(MeasurementUnit::in, Language::pt), std::string_view("pol"));
    QCOMPARE(lengthUnitLabel(MeasurementUnit::in, Language::en), std::string_view("in"));
    QCOMPARE(lengthUnitLabel(MeasurementUnit::mm, Language::pt), std::string_view("mm"));
    const std::pair<const char*, const char*> cases[] = {
        {"Raio de base (mm)", "Raio de base (pol)"},
        {"mm", "pol"},
        {"V (mm/rad), A (mm/rad²)", "V (pol/rad), A (pol/rad²)"},
        {"mmHg, 2mm, mm_x, comma", "mmHg, 2mm, mm_x, comma"},
        {"de {value} mm e", "de {value} pol e"},
    };
    for (const auto& [text, expected] : cases) {
      QCOMPARE(QString::fromStdString(withLengthUnit(text, "pol")), QString::fromUtf8(expected));
    }
  }

  void widgetReportsKeystrokesAndLeavesOnEnter() {
    UserStore store(storeFolder_.file());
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
    setCurrentLanguage(Language::pt);
  }

  // A length beyond the bound is refused keystroke by keystroke: the last value that fits stays,
  // and the box names the bound in the window's language and unit until the edit ends.
  void refusesValuesBeyondItsLimitAndNamesTheBound() {
    UserStore store(storeFolder_.file());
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
    UserStore store(storeFolder_.file());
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
