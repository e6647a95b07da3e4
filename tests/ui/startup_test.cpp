// The whole program's start-up and close, host and pages together on the Qt platform.
#include "host/host.h"
#include "host/qt_platform.h"
#include "project/project_file.h"
#include "tests/ui/fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/main_page.h"
#include "ui/numeric_field.h"
#include "ui/page_router.h"
#include "ui/settings_fields.h"
#include "ui/settings_page.h"
#include "ui/solutions_panel.h"
#include "ui/user_store.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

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
  // First: a program that has quit makes every later modal dialog return at once, and this test
  // answers dialogs.
  void closingWithUnsavedChangesSavesWhatWasLastTyped() {
    Program program;
    QtPlatform& platform = program.platform;
    Host& host = program.host;
    host.start();
    QTRY_VERIFY(!platform.hasWindow("splash"));
    auto* main = platform.frame("main")->findChild<MainPage*>();
    QVERIFY(main);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cam1.lbwp"));

    // An edit, then Save As: the save dialog is answered with a file in the temporary folder.
    host.menuClicked("file.example1");
    QTRY_COMPARE(main->controller().points().size(), std::size_t(4));
    main->controller().setRotationSpeed("20");
    answerNextDialog([&](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files);
      files->selectFile(file);
      QMetaObject::invokeMethod(files, "accept");
    });
    host.menuClicked("file.save_as");
    QTRY_COMPARE(platform.frame("main")->windowTitle(), QStringLiteral("cam1.lbwp - Lobewright"));
    QVERIFY(QFile::exists(file));

    // Another edit, then close: the question is answered Save, and the file holds that edit.
    main->controller().setRotationSpeed("30");
    answerNextDialog([](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      QVERIFY(box);
      box->button(QMessageBox::Yes)->click();
    });
    platform.frame("main")->close();
    QTRY_VERIFY(host.closeApproved());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const ProjectReadResult read = readProjectFile(saved.readAll().toStdString());
    QVERIFY(read.project);
    QCOMPARE(read.project->cam.rotationSpeed, std::string("30"));
  }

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

  void settingsAppliedInTheirWindowReachTheMainWindow() {
    Program program;
    QtPlatform& platform = program.platform;
    Host& host = program.host;
    host.start();
    QTRY_VERIFY(!platform.hasWindow("splash"));
    auto* main = platform.frame("main")->findChild<MainPage*>();
    QVERIFY(main);
    host.menuClicked("file.example1");
    QTRY_COMPARE(main->controller().points().size(), std::size_t(4));
    const std::size_t samples = main->controller().displayedSolution()->theta.size();

    // The menu opens the window on the main window's settings.
    host.menuClicked("view.settings");
    QTRY_VERIFY(platform.hasWindow("settings"));
    QCOMPARE(platform.frame("settings")->windowTitle(), QStringLiteral("Lobewright Settings"));
    auto* settings = platform.frame("settings")->findChild<SettingsPage*>();
    QVERIFY(settings);
    QCOMPARE(settings->fields().resolution()->text(), QStringLiteral("1"));

    // Four samples per degree and Portuguese, then Apply.
    emit settings->fields().resolution()->valueEdited(4);
    emit settings->fields().language()->activated(0);
    settings->applyButton()->click();
    QTRY_COMPARE(main->controller().settings().resultResolution, 4.0);
    QCOMPARE(main->context().language(), Language::pt);
    QCOMPARE(platform.frame("main")->menuBar()->actions()[0]->text(), QStringLiteral("Arquivo"));
    // The cycle is sampled again, four times as densely.
    QTRY_VERIFY(main->controller().displayedSolution());
    QVERIFY(main->controller().displayedSolution()->theta.size() > 3 * samples);
    QVERIFY(platform.hasWindow("settings"));  // Apply keeps the window
  }

 private:
  // Answers the next modal dialog as soon as it shows, from inside its own event loop.
  static void answerNextDialog(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || !dialog->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      answer(dialog);
    });
    poll->start();
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::StartupTest)
#include "startup_test.moc"
