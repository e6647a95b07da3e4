/*
 * Tests the settings window page by building it on shared fake shell services and a FakeHost that
 * records every host command. Each test seeds the store (draft, language, theme), drives the
 * fields by emitting their signals or clicking buttons, then checks three things: what the page
 * shows, the single settings message sent to the main window, and the language and theme written
 * back to the store. Before each slot, init resets the shared services. Helpers build a known
 * non-default draft, decode the sent message, and measure pixel lightness in a grabbed tooltip
 * image.
 */
#include "ui/settings_page.h"
#include "engine/catalogue.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "tests/ui/page_services.h"
#include "ui/equation_tooltip.h"
#include "ui/numeric_field.h"
#include "ui/page_router.h"
#include "ui/settings_fields.h"
#include "ui/subscript_combo_box.h"
#include "workspace/window_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace lobewright {

namespace {

// The page reads its starting settings from this store key, so tests write a snapshot here before
// opening it.
constexpr std::string_view kDraftKey = "lobewright-settings-draft";

// Several values differ from the defaults seen in aDraftThatFailsACheckOpensOnTheDefaults: 25.4 mm
// is exactly one inch and shows as "1" in inches, four places make rounding visible, and only C5
// is off, so "All curves" is unticked.
ProjectSettings inchesWithFourPlaces() {
  ProjectSettings settings;
  settings.yStep = 25.4;
  settings.xStep = 45;
  settings.resultResolution = 2;
  settings.displayDecimalPlaces = 4;
  settings.measurementUnit = MeasurementUnit::in;
  settings.rotationDirection = RotationDirection::counterclockwise;
  settings.disabledCurveNames = {"C5"};
  return settings;
}

// The settings the page sent to the main window, read by the main window's own check.
std::optional<ProjectSettings> sentSettings(const FakeHost& host) {
  const auto calls = host.callsOf("apply_settings_to_main");
  // Zero sends and two or more sends both give nullopt, so the callers' QVERIFY(sent) also fails
  // on a duplicate apply.
  if (calls.size() != 1) return std::nullopt;
  return readSettingsMessage(calls[0].arguments.at("settings").dump());
}

// Pixels of a picture area whose lightness is beyond a bound, as a share of the area.
double shareOfPixels(const QImage& image, const QRect& area, bool light) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Lightness above 200 counts as light and below 60 as dark; pixels in between count for
      // neither share.
      const int lightness = QColor(image.pixel(x, y)).lightness();
      count += light ? lightness > 200 : lightness < 60;
    }
  }
  // QRect's bottom() and right() are inclusive, so the loops visit exactly width*height pixels;
  // e.g. 45 matching pixels in a 100x90 area give 0.005.
  return double(count) / (area.width() * area.height());
}

}  // namespace

class SettingsPageTest : public QObject {
  Q_OBJECT

 private:
  PageServices shell_;

  // The lang query sets the page's display language; the caller owns the returned page.
  std::unique_ptr<SettingsPage> openPage(FakeHost& host, const char* lang = "en") {
    auto page = std::make_unique<SettingsPage>(
        *shell_.services, host,
        PageAddress::parse(std::string("index.html?window=settings&lang=") + lang));
    // The window's own size, so the tooltip's placement is the real one.
    page->resize(540, 740);
    // Showing the page makes isVisible and the mapTo geometry used by the tooltip tests
    // meaningful.
    page->show();
    return page;
  }

 private slots:
  void init() { shell_.reset(); }

  // The router chooses the page class from the window=settings query alone.
  void routerMakesTheSettingsPage() {
    PageRouter router(*shell_.store, shell_.manifest, kDownload);
    FakeHost host;
    const auto page = router.createPage(PageAddress::parse("index.html?window=settings"), host);
    QVERIFY(dynamic_cast<SettingsPage*>(page.get()));
  }

  // "θᵢ and θ𝒇": Unicode has no subscript f, so both subscripts are drawn as such instead of an
  // italic f at full size; the list keeps the plain text for screen readers.
  void inputChoicesDrawTheirSubscripts() {
    // The third case checks that markup escapes HTML, so "<b>" is shown as text rather than bold.
    const struct {
      const char *text, *markup;
    } cases[] = {
        {"θᵢ and θ𝒇 (initial and final angles)",
         "θ<sub>i</sub> and θ<sub>f</sub> (initial and final angles)"},
        {"Lᵢ e L𝒇 (deslocamentos inicial e final)",
         "L<sub>i</sub> e L<sub>f</sub> (deslocamentos inicial e final)"},
        {"β (angular variation) <b>", "β (angular variation) &lt;b&gt;"},
    };
    for (const auto& c : cases) {
      QCOMPARE(subscriptMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.markup));
    }
    FakeHost host;
    SettingsPage page(*shell_.services, host,
                      PageAddress::parse("index.html?window=settings&lang=en"));
    auto* fields = page.findChild<SettingsFields*>();
    QVERIFY(fields);
    // Both the angle and the displacement lists must draw subscripts, and item 1 of each holds the
    // 𝒇 form.
    for (QComboBox* box : {fields->angleInput(), fields->displacementInput()}) {
      QVERIFY(dynamic_cast<SubscriptComboBox*>(box));
      QVERIFY(box->itemText(1).contains(QStringLiteral("𝒇")));
    }
  }

  // The page opens in Portuguese, so numbers use the decimal comma and labels and units are
  // translated.
  void showsTheDraftInItsUnitAndDecimals() {
    shell_.store->setValue(kDraftKey, settingsSnapshotJson(inchesWithFourPlaces()));
    FakeHost host;
    const auto page = openPage(host, "pt");
    SettingsFields& fields = page->fields();
    QCOMPARE(page->tabs()->currentIndex(), 0);
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Cálculo"));
    // 25.4 mm is one inch, shown with the decimal comma; the label names the unit.
    QCOMPARE(fields.yStep()->text(), QStringLiteral("1"));
    QCOMPARE(fields.resolution()->text(), QStringLiteral("2"));
    QCOMPARE(fields.decimals()->text(), QStringLiteral("4"));
    QCOMPARE(fields.unit()->currentText(), QStringLiteral("Polegadas (pol)"));
    QCOMPARE(fields.direction()->currentText(), QStringLiteral("Anti-horário"));
    const auto labels = page->findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
      return label->text() == QStringLiteral("Resolução do eixo Y (pol)");
    }));
    // A step of 1.23456 mm shows with the four places of the draft.
    emit fields.xStep()->valueEdited(1.23456);
    // 1.23456 rounded to the draft's four places gives 1,2346.
    QCOMPARE(fields.xStep()->text(), QStringLiteral("1,2346"));

    // Only C5 is off, so "All curves" is not ticked.
    QVERIFY(!page->allCurves()->isChecked());
    // Every curve row is ticked except the one whose code is C5.
    for (const auto& row : page->curveRows()) QCOMPARE(row.box->isChecked(), row.code != "C5");
  }

  void aDraftThatFailsACheckOpensOnTheDefaults() {
    std::string draft = settingsSnapshotJson(inchesWithFourPlaces());
    // The replaced span is exactly the 24 characters of the key and its value 4. The snapshot
    // stays well-formed but carries 9 places. If the key's text ever changed, find would return
    // npos and replace would throw std::out_of_range.
    draft.replace(draft.find("\"displayDecimalPlaces\":4"), 24, "\"displayDecimalPlaces\":9");
    shell_.store->setValue(kDraftKey, draft);
    FakeHost host;
    const auto page = openPage(host);
    // The whole settings must equal a default-constructed ProjectSettings, compared through their
    // snapshot JSON.
    QCOMPARE(settingsSnapshotJson(page->window().settings()), settingsSnapshotJson({}));
    QCOMPARE(page->fields().decimals()->text(), QStringLiteral("2"));
    QCOMPARE(page->fields().unit()->currentText(), QStringLiteral("Millimeters (mm)"));
    QVERIFY(page->allCurves()->isChecked());
  }

  void cancelChangesNothing() {
    shell_.store->setValue("lobewright-language", "pt");
    shell_.store->setValue("lobewright-theme", "light");
    FakeHost host;
    const auto page = openPage(host, "pt");
    page->tabs()->setCurrentIndex(1);
    emit page->fields().language()->activated(1);
    emit page->fields().theme()->activated(1);
    emit page->fields().resolution()->valueEdited(5);
    // window() already holds the pending choice (item 1, English), while context() keeps the
    // language the page is drawn in.
    QCOMPARE(page->window().language(), Language::en);
    page->cancelButton()->click();
    QVERIFY(host.callsOf("apply_settings_to_main").empty());
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
    // After cancel the stored language and theme are untouched, nothing is sent, and exactly one
    // close is requested.
    QCOMPARE(*shell_.store->value("lobewright-language"), std::string("pt"));
    QCOMPARE(*shell_.store->value("lobewright-theme"), std::string("light"));
    QCOMPARE(page->context().language(), Language::pt);
    QCOMPARE(page->okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(page->cancelButton()->text(), QStringLiteral("Cancelar"));
  }

  void okSendsThenAppliesLanguageAndThemeThenCloses() {
    shell_.store->setValue(kDraftKey, settingsSnapshotJson(inchesWithFourPlaces()));
    FakeHost host;
    const auto page = openPage(host, "pt");
    SettingsFields& fields = page->fields();
    emit fields.unit()->activated(0);
    emit fields.yStep()->valueEdited(5);
    // A fractional 6.4 is expected to arrive as 6 whole places.
    emit fields.decimals()->valueEdited(6.4);
    emit fields.angleInput()->activated(1);
    emit fields.speedUnit()->activated(1);
    fields.impulsive()->click();
    page->allCurves()->click();  // every curve back on
    emit fields.language()->activated(1);
    emit fields.theme()->activated(1);
    // Edits alone send nothing; only OK starts the host calls.
    QVERIFY(host.calls.empty());
    page->okButton()->click();

    const auto sent = sentSettings(host);
    QVERIFY(sent);
    ProjectSettings expected = inchesWithFourPlaces();
    expected.measurementUnit = MeasurementUnit::mm;
    expected.yStep = 5;
    expected.displayDecimalPlaces = 6;
    expected.angleInputMode = AngleInputMode::theta;
    expected.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
    expected.considerImpulsiveEvents = true;
    expected.disabledCurveNames.clear();
    QCOMPARE(settingsSnapshotJson(*sent), settingsSnapshotJson(expected));
    // Language and theme are written to the store only after the settings are sent, and closing is
    // the last host call.
    QCOMPARE(*shell_.store->value("lobewright-language"), std::string("en"));
    QCOMPARE(*shell_.store->value("lobewright-theme"), std::string("dark"));
    QCOMPARE(host.calls.back().command, std::string("close_current_window"));
    QVERIFY(page->errorLabel()->text().isEmpty());
    // The page itself now speaks English.
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Calculation"));
  }

  void aFailedApplyKeepsTheWindowAndSaysSo() {
    FakeHost host;
    // This forces the apply command to fail, so OK must show the error line and skip both the
    // close and the language switch.
    host.answers["apply_settings_to_main"] = CommandAnswer::failure("main_window_unavailable");
    const auto page = openPage(host, "pt");
    emit page->fields().language()->activated(1);
    page->okButton()->click();
    QCOMPARE(page->errorLabel()->text(),
             QStringLiteral("Não foi possível aplicar as configurações."));
    QVERIFY(host.callsOf("close_current_window").empty());
    QCOMPARE(page->context().language(), Language::pt);

    // Apply once the main window is back: the line clears and the window stays open.
    host.answers.clear();
    page->applyButton()->click();
    QVERIFY(page->errorLabel()->text().isEmpty());
    QVERIFY(host.callsOf("close_current_window").empty());
    QCOMPARE(page->context().language(), Language::en);
  }

  void untickingAllCurvesSwitchesEveryCurveOff() {
    FakeHost host;
    const auto page = openPage(host);
    page->tabs()->setCurrentIndex(2);
    // There is one row per catalogue curve option, in the same order, which the expected list
    // below relies on.
    QCOMPARE(page->curveRows().size(), curveOptions().size());
    QVERIFY(page->allCurves()->isChecked());
    page->allCurves()->click();
    for (const auto& row : page->curveRows()) QVERIFY(!row.box->isChecked());
    // One back on: "All curves" stays unticked.
    page->curveRows()[3].box->click();
    QVERIFY(!page->allCurves()->isChecked());
    page->applyButton()->click();
    const auto sent = sentSettings(host);
    QVERIFY(sent);
    std::vector<std::string> expected(curveOptions().begin(), curveOptions().end());
    // Only the option at index 3 is back on, so every other code is sent as disabled, in catalogue
    // order.
    expected.erase(expected.begin() + 3);
    QCOMPARE(sent->disabledCurveNames, expected);

    const auto& last = page->curveRows().back();
    // The last row is B-Spline, and its info button carries an accessible name for screen readers.
    QCOMPARE(last.box->text(), QStringLiteral("B-Spline"));
    QCOMPARE(last.info->accessibleName(), QStringLiteral("View equations for B-Spline"));
  }

  void theEquationTooltipOpensBesideItsRow() {
    FakeHost host;
    const auto page = openPage(host);
    page->tabs()->setCurrentIndex(2);
    // Pending events run here so the rows on the newly chosen tab have their positions before they
    // are read.
    QApplication::processEvents();
    const auto& rows = page->curveRows();
    const auto rowRect = [&](const SettingsPage::CurveRow& row) {
      return QRect(row.row->mapTo(page.get(), QPoint(0, 0)), row.row->size());
    };

    // The first row: below it. The row near the window's bottom: above it.
    page->showEquations(rows.front());
    EquationTooltipView* tooltip = page->tooltip();
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->curve(), std::string("W"));
    QVERIFY(tooltip->picturesValid());
    QCOMPARE(tooltip->height(), 310);
    // The tooltip is 310 px high. bottom()+1 is the first pixel under the row, so the tooltip
    // starts 5 px below it.
    QCOMPARE(tooltip->y(), rowRect(rows.front()).bottom() + 1 + 5);

    // Searching from the end finds the lowest row whose bottom is more than 60 px above the page's
    // bottom. There the tooltip cannot fit below, so it must end 5 px above the row and stay at
    // least 8 px from the top.
    const auto lowest = std::find_if(rows.rbegin(), rows.rend(), [&](const auto& row) {
      return rowRect(row).bottom() < page->height() - 60;
    });
    page->showEquations(*lowest);
    QCOMPARE(tooltip->y() + tooltip->height(), rowRect(*lowest).top() - 5);
    QVERIFY(tooltip->y() >= 8);

    // Hovering the "i" button shows the tooltip; leaving it hides it.
    QEvent enter(QEvent::Enter);
    // Enter and Leave are sent straight to the info button, which is what the page's hover
    // handling reacts to.
    QApplication::sendEvent(rows[2].info, &enter);
    QCOMPARE(tooltip->curve(), std::string(rows[2].code));
    QVERIFY(tooltip->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rows[2].info, &leave);
    QVERIFY(!tooltip->isVisible());
    // After Leave, the window's tooltip state is cleared as well as the view being hidden.
    QVERIFY(!page->window().tooltip());
  }

  void theEquationsTakeTheThemesTextColour_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << QStringLiteral("light");
    QTest::newRow("dark") << QStringLiteral("dark");
  }

  void theEquationsTakeTheThemesTextColour() {
    QFETCH(QString, theme);
    shell_.store->setValue("lobewright-theme", theme.toStdString());
    FakeHost host;
    const auto page = openPage(host);
    page->tabs()->setCurrentIndex(2);
    page->showEquations(page->curveRows().front());
    const QImage image = page->tooltip()->grab().toImage();
    // Below the title: the shared definitions, drawn in the text colour on the panel.
    const QRect definitions(12, 40, image.width() - 24, 90);
    const bool dark = theme == QStringLiteral("dark");
    // On the dark theme, more than 0.5% of the area must be light glyph pixels; on the light
    // theme, dark ones.
    QVERIFY2(shareOfPixels(image, definitions, dark) > 0.005, qPrintable(theme));
    // No black glyphs on the dark panel (its own lightness is above the bound).
    if (dark) QVERIFY(shareOfPixels(image, definitions, false) < 0.001);
  }

  // Unticking all curves and opening a tooltip before the refresh shows that the refresh throws
  // both away: the tab returns to 0, the tooltip hides, and the fields and curves come from the
  // newly stored draft.
  void refreshReadsTheDraftAgain() {
    FakeHost host;
    const auto page = openPage(host);
    page->tabs()->setCurrentIndex(2);
    page->allCurves()->click();
    page->showEquations(page->curveRows().front());
    shell_.store->setValue(kDraftKey, settingsSnapshotJson(inchesWithFourPlaces()));
    page->hostEvent("lobewright-aux-refresh", nullptr);
    QCOMPARE(page->tabs()->currentIndex(), 0);
    QVERIFY(!page->tooltip()->isVisible());
    QCOMPARE(settingsSnapshotJson(page->window().settings()),
             settingsSnapshotJson(inchesWithFourPlaces()));
    // The draft's 45 x step shows unrounded even though the draft asks for four decimal places.
    QCOMPARE(page->fields().xStep()->text(), QStringLiteral("45"));
    QVERIFY(!page->allCurves()->isChecked());
  }
};

}  // namespace lobewright

// QTEST_MAIN creates the application and runs every private slot, and the moc include supplies the
// Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(lobewright::SettingsPageTest)
#include "settings_page_test.moc"
