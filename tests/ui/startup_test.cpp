// The whole program's start-up and close, host and pages together on the Qt platform.
#include "host/host.h"
#include "host/qt_platform.h"
#include "tests/ui/fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/page_router.h"
#include "ui/user_store.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>

namespace lobewright {

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void theSplashStaysUntilTheMainPageHasLoaded() {
    StoreFolder folder;
    UserStore store(folder.file());
    store.setValue("lobewright-language", "en");
    ScriptedManifest manifest;
    PageRouter pages(store, manifest, "https://example.org/lobewright/download/");
    QtPlatform platform(pages);
    Host host(platform, builtHostSettings());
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
};

}  // namespace lobewright

QTEST_MAIN(lobewright::StartupTest)
#include "startup_test.moc"
