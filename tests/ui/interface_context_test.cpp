/*
 * Tests for InterfaceContext when several windows share one QtUserStore: a theme or language set
 * in one context reaches the others, is stored only once, and lasts after the store is reopened.
 * Table-driven cases check how the starting language is picked from the page parameter and the
 * stored value, and how the starting theme is picked from the stored value and the system's
 * darkness. A final case covers language events from the host and language that is followed but
 * not stored.
 */
#include "ui/interface_context.h"
#include "host/qt_platform.h"
#include "tests/ui/store_folder.h"
#include "workspace/store_keys.h"

#include <QSignalSpy>
#include <QtTest>

namespace lobewright {

class InterfaceContextTest : public QObject {
  Q_OBJECT

 private:
  // Gives each test a store file, which init empties so that no stored value leaks between cases.
  StoreFolder storeFolder_;
  QString file() const { return storeFolder_.file(); }

 private slots:
  void init() { storeFolder_.clear(); }

  void changesInOneWindowReachEveryOtherWindow() {
    QtUserStore store(file());
    InterfaceContext settingsWindow(store, std::string("pt"), false);
    InterfaceContext mainWindow(store, std::nullopt, false);
    InterfaceContext correctionWindow(store, std::string("pt"), false);
    QSignalSpy mainTheme(&mainWindow, &InterfaceContext::themeChanged);
    QSignalSpy correctionTheme(&correctionWindow, &InterfaceContext::themeChanged);
    int announcements = 0;
    // Counts every key the store announces, so the test can tell whether the other contexts wrote
    // the value again.
    const StoreWatch counting = store.watch([&](std::string_view) { ++announcements; });

    settingsWindow.setTheme(Theme::dark);
    QCOMPARE(mainWindow.theme(), Theme::dark);
    QCOMPARE(correctionWindow.theme(), Theme::dark);
    QCOMPARE(mainTheme.count(), 1);
    QCOMPARE(correctionTheme.count(), 1);
    QCOMPARE(announcements, 1);  // the followers did not store it again

    settingsWindow.setLanguage(Language::en);
    QCOMPARE(mainWindow.language(), Language::en);
    QCOMPARE(correctionWindow.language(), Language::en);

    // Setting what is already stored announces nothing.
    mainWindow.setTheme(Theme::dark);
    // The count went up by 1 for the language, and by nothing for setting dark again.
    QCOMPARE(announcements, 2);

    // Values outside their set are not followed.
    store.setValue(kThemeKey, "sepia");
    store.setValue(kLanguageKey, "fr");
    QCOMPARE(mainWindow.theme(), Theme::dark);
    QCOMPARE(mainWindow.language(), Language::en);

    // The choices outlive the process.
    store.setValue(kThemeKey, "dark");
    store.setValue(kLanguageKey, "en");
    // A second store on the same file must read back what the first one wrote.
    QtUserStore reopened(file());
    QCOMPARE(reopened.value(kThemeKey), std::optional<std::string>("dark"));
    QCOMPARE(reopened.value(kLanguageKey), std::optional<std::string>("en"));
  }

  void unwritableStoreStillConnectsTheWindows() {
    // A directory cannot be made under /dev/null, so the store cannot write its file, yet the
    // contexts must still follow one another.
    QtUserStore store(QStringLiteral("/dev/null/lobewright/store.ini"));
    InterfaceContext settingsWindow(store, std::nullopt, false);
    InterfaceContext mainWindow(store, std::nullopt, false);
    QCOMPARE(mainWindow.theme(), Theme::light);
    settingsWindow.setTheme(Theme::dark);
    QCOMPARE(mainWindow.theme(), Theme::dark);
  }

  // A parameter counts only when it is exactly en or pt; otherwise a valid stored value counts,
  // and with neither the language is pt.
  void startLanguage_data() {
    QTest::addColumn<QString>("lang");    // "-" for no parameter
    QTest::addColumn<QString>("stored");  // "-" for nothing stored
    QTest::addColumn<bool>("english");
    QTest::newRow("parameter beats stored") << "en"
                                            << "pt" << true;
    QTest::newRow("parameter pt beats stored en") << "pt"
                                                  << "en" << false;
    QTest::newRow("no parameter, stored en") << "-"
                                             << "en" << true;
    QTest::newRow("no parameter, nothing stored") << "-"
                                                  << "-" << false;
    QTest::newRow("only lower case counts") << "EN"
                                            << "-" << false;
    QTest::newRow("invalid parameter falls to store") << "es"
                                                      << "en" << true;
    QTest::newRow("invalid stored value") << "-"
                                          << "EN" << false;
  }

  void startLanguage() {
    QFETCH(QString, lang);
    QFETCH(QString, stored);
    QFETCH(bool, english);
    QtUserStore store(file());
    if (stored != u"-") store.setValue(kLanguageKey, stored.toStdString());
    const std::optional<std::string> parameter =
        lang == u"-" ? std::nullopt : std::optional(lang.toStdString());
    InterfaceContext context(store, parameter, false);
    QCOMPARE(context.language(), english ? Language::en : Language::pt);
    // Starting never writes the language.
    const auto after = store.value(kLanguageKey);
    // The store must hold exactly what the test wrote, or still nothing at all.
    QCOMPARE(after.has_value(), stored != u"-");
    if (after) QCOMPARE(QString::fromStdString(*after), stored);
  }

  // A valid stored theme beats the system; with nothing valid stored, as with the capitalised
  // Dark, the system's darkness decides.
  void startTheme_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<bool>("dark");
    QTest::newRow("stored light beats dark system") << "light" << true << false;
    QTest::newRow("stored dark") << "dark" << false << true;
    QTest::newRow("nothing stored, dark system") << "-" << true << true;
    QTest::newRow("nothing stored, light system") << "-" << false << false;
    QTest::newRow("malformed stored value") << "Dark" << false << false;
  }

  void startTheme() {
    QFETCH(QString, stored);
    QFETCH(bool, systemDark);
    QFETCH(bool, dark);
    QtUserStore store(file());
    if (stored != u"-") store.setValue(kThemeKey, stored.toStdString());
    InterfaceContext context(store, std::nullopt, systemDark);
    QCOMPARE(context.theme(), dark ? Theme::dark : Theme::light);
    // The chart grid colour follows the chosen theme.
    QCOMPARE(context.chartColors().grid, QColor(dark ? "#334155" : "#e5e7eb"));
  }

  void hostLanguageEventIsAppliedAndStored() {
    QtUserStore store(file());
    InterfaceContext about(store, std::string("pt"), false);
    InterfaceContext main(store, std::nullopt, false);
    // A host event with a valid language is applied, written to the store and followed by the
    // other context.
    about.applyLanguageEvent({{"language", "en"}});
    QCOMPARE(about.language(), Language::en);
    QCOMPARE(store.value(kLanguageKey), std::optional<std::string>("en"));
    QCOMPARE(main.language(), Language::en);
    QCOMPARE(about.translate("close"), QStringLiteral("Close"));

    // An empty value, an unknown language, a non-string value and a wrong key are all ignored.
    for (const JsonValue& ignored : {JsonValue(), JsonValue{{"language", "fr"}},
                                     JsonValue{{"language", 1}}, JsonValue{{"lang", "pt"}}}) {
      about.applyLanguageEvent(ignored);
      QCOMPARE(about.language(), Language::en);
    }

    // A language that comes with other host state is shown but not stored.
    about.followLanguage("pt");
    QCOMPARE(about.language(), Language::pt);
    QCOMPARE(store.value(kLanguageKey), std::optional<std::string>("en"));
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::InterfaceContextTest)
#include "interface_context_test.moc"
