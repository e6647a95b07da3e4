// The whole program's start-up and close, host and pages together on the Qt platform.
#include "host/host.h"
#include "host/qt_platform.h"
#include "tests/ui/fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/main_page.h"
#include "ui/page_router.h"
#include "ui/solutions_panel.h"
#include "ui/user_store.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>

namespace lobewright {

// The program as main() puts it together, in English, over a temporary store.
struct Program {
  Program() { store.setValue("lobewright-language", "en"); }
  StoreFolder folder;
  UserStore store{folder.file()};
  ScriptedManifest manifest;
  PageRouter pages{store, manifest, "https://example.org/lobewright/download/"};
  QtPlatform platform{pages};
  Host host{platform, builtHostSettings()};
};

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void theSplashStaysUntilTheMainPageHasLoaded() {
    Program program;
    QtPlatform& platform = program.platform;
    Host& host = program.host;
    ScriptedManifest& manifest = program.manifest;
    host.start();
    QVERIFY(platform.hasWindow("splash"));
    QVERIFY(platform.frame("splash")->isVisible());
    QVERIFY(!platform.frame("main")->isVisible());

    // The page loads: the menu takes its language, the main window shows, the splash goes.
    QTRY_VERIFY(!platform.hasWindow("splash"));
    QVERIFY(platform.frame("main")->isVisible());
    QVERIFY(platform.frame("main")->windowState() & Qt::WindowMaximized);
    QCOMPARE(platform.frame("main")->menuBar()->actions()[0]->text(), QStringLiteral("File"));
    QCOMPARE(manifest.fetches, 1);

    // Closing asks the page, which (with nothing unsaved) approves and ends the program.
    platform.frame("main")->close();
    QVERIFY(platform.hasWindow("main"));
    QTRY_VERIFY(host.closeApproved());
  }

  void aCalculationIsChosenInTheSolutionsWindow() {
    Program program;
    QtPlatform& platform = program.platform;
    Host& host = program.host;
    host.start();
    QTRY_VERIFY(!platform.hasWindow("splash"));
    auto* main = platform.frame("main")->findChild<MainPage*>();
    QVERIFY(main);

    // Example 3 from the menu, the automatic search, Calculate from the menu.
    host.menuClicked("file.example3");
    QTRY_COMPARE(main->controller().points().size(), std::size_t(9));
    main->controller().setSolutionMode(SolutionMode::exact);
    host.menuClicked("tools.calculate_cam");
    QTRY_VERIFY(platform.hasWindow("solutions"));
    const auto profiles = main->controller().exactProfiles();
    QVERIFY(profiles.size() > 3);

    // The window shows the snapshot; its third card goes back to the main window.
    auto* panel = platform.frame("solutions")->findChild<SolutionsPanel*>();
    QVERIFY(panel);
    const auto cards = panel->cards();
    QVERIFY(cards.size() > 3);
    QTest::mouseClick(cards[2], Qt::LeftButton);
    QTRY_COMPARE(main->controller().selectedCurves(), profiles[2]);
    QVERIFY(main->controller().exactSolution());
    QVERIFY(main->controller().displayedSolution());
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::StartupTest)
#include "startup_test.moc"
