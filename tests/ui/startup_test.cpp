// The whole program's start-up and close, host and pages together on the Qt platform.
#include "correction/junctions.h"
#include "host/host.h"
#include "host/qt_platform.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/ui/fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/correction_panel.h"
#include "ui/curve_editor_panel.h"
#include "ui/main_page.h"
#include "ui/numeric_field.h"
#include "ui/page_router.h"
#include "ui/segment_panel.h"
#include "ui/settings_fields.h"
#include "ui/settings_page.h"
#include "ui/solutions_panel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>

namespace lobewright {

// The program as main() puts it together, in English, over a temporary store.
struct Program {
  Program() { store.setValue("lobewright-language", "en"); }
  StoreFolder folder;
  QtUserStore store{folder.file()};
  ScriptedManifest manifest;
  PageRouter pages{store, manifest, "https://example.org/lobewright/download/"};
  QtPlatform platform{pages};
  Host host{platform, builtHostSettings()};

  // Starts as the user starts it and waits for the splash to go: the main window's page.
  MainPage* startedMain() {
    host.start();
    if (!QTest::qWaitFor([this] { return !platform.hasWindow("splash"); })) return nullptr;
    return platform.frame("main")->findChild<MainPage*>();
  }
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
    MainPage* main = program.startedMain();
    QVERIFY(main);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cam1.lbwp"));

    // An edit, then Save As: the save dialog is answered with a file in the temporary folder.
    host.menuClicked("file.example1");
    QTRY_COMPARE(main->controller().points().size(), std::size_t(4));
    main->controller().editCam(CamField::rotationSpeed, "20");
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
    main->controller().editCam(CamField::rotationSpeed, "30");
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
    QCOMPARE(platform.frame("main")->menuBar()->actions()[0]->text(), QStringLiteral("&File"));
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
    MainPage* main = program.startedMain();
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
    MainPage* main = program.startedMain();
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
    QCOMPARE(platform.frame("main")->menuBar()->actions()[0]->text(), QStringLiteral("&Arquivo"));
    // The cycle is sampled again, four times as densely.
    QTRY_VERIFY(main->controller().displayedSolution());
    QVERIFY(main->controller().displayedSolution()->theta.size() > 3 * samples);
    QVERIFY(platform.hasWindow("settings"));  // Apply keeps the window
  }

  void aCurveAppliedInItsEditorIsSolvedInTheMainWindow() {
    Program program;
    QtPlatform& platform = program.platform;
    Host& host = program.host;
    MainPage* main = program.startedMain();
    QVERIFY(main);
    host.menuClicked("file.example2");
    QTRY_COMPARE(main->controller().points().size(), std::size_t(5));
    const Project before = main->controller().project();

    // B-spline picked for the fall between the two dwells: the editor opens, the project waits.
    auto* list = main->findChild<SegmentPanel*>()->curveList(2);
    QVERIFY(list);
    const int bSpline = list->findData(QStringLiteral("CUSTOM_BSPLINE"));
    QVERIFY(bSpline > 0);
    emit list->activated(bSpline);
    QTRY_VERIFY(platform.hasWindow("curve-editor"));
    QCOMPARE(main->controller().selectedCurves(), before.selectedCurves);
    QVERIFY(main->controller().customCurves().empty());

    // One knot more and the displacement at the middle: the 3-4-5 law still meets all seven
    // conditions, so the square system gives it back.
    auto* editor = platform.frame("curve-editor")->findChild<CurveEditorPanel*>();
    QVERIFY(editor);
    editor->totalKnotsBox()->setValue(13);
    editor->insertButton(0)->click();
    emit editor->interiorField(0, Derivative::s)->valueEdited(12.5);
    QVERIFY(editor->applyButton()->isEnabled());
    editor->applyButton()->click();
    QTRY_VERIFY(!platform.hasWindow("curve-editor"));
    QTRY_COMPARE(main->controller().customCurves().size(), std::size_t(1));
    const CustomCurveDefinition& curve = main->controller().customCurves().front();
    QCOMPARE(main->controller().selectedCurves()[2], curve.id);
    QCOMPARE(curve.controlPointCount, std::optional<int>(7));

    const auto& solution = main->controller().displayedSolution();
    QVERIFY(solution);
    int checked = 0;
    for (std::size_t i = 0; i < solution->theta.size(); ++i) {
      const double u = (solution->theta[i] - 180) / 90;
      if (u < 0 || u > 1) continue;
      const double law = 25 - 25 * (10 * std::pow(u, 3) - 15 * std::pow(u, 4) + 6 * std::pow(u, 5));
      QVERIFY(std::fabs(solution->S[i] - law) < 1e-6);
      ++checked;
    }
    QVERIFY(checked > 80);

    // The pencil opens the curve again; closing its window by the frame changes nothing.
    const Project applied = main->controller().project();
    auto* segments = main->findChild<SegmentPanel*>();
    QTRY_VERIFY(!segments->pencilRect(2).isEmpty());
    QTest::mouseClick(segments->inputTable()->viewport(), Qt::LeftButton, {},
                      segments->pencilRect(2).center());
    QTRY_VERIFY(platform.hasWindow("curve-editor"));
    editor = platform.frame("curve-editor")->findChild<CurveEditorPanel*>();
    QCOMPARE(editor->editor()->stations().size(), std::size_t(1));
    platform.frame("curve-editor")->close();
    QTRY_VERIFY(!platform.hasWindow("curve-editor"));
    QCOMPARE(canonicalText(main->controller().project()), canonicalText(applied));
  }

  void aCorrectionIsPreviewedCancelledAndAppliedFromItsWindow() {
    Program program;
    QtPlatform& platform = program.platform;
    Host& host = program.host;
    MainPage* main = program.startedMain();
    QVERIFY(main);
    MainController& controller = main->controller();
    controller.loadProject(test::discontinuousExample(3));
    const std::string before = canonicalText(controller.project());
    const std::vector<double> shown = controller.displayedSolution()->S;
    QVERIFY(!continuous(controller));

    // A preview changes the main window's cycle; another method puts it back exactly.
    host.menuClicked("tools.correct_discontinuities");
    QTRY_VERIFY(platform.hasWindow("correction"));
    CorrectionPanel* panel = platform.frame("correction")->findChild<CorrectionPanel*>();
    QVERIFY(panel);
    panel->objectiveButton(CorrectionObjective::all)->click();
    panel->methodButton(CorrectionMode::curves)->click();
    QVERIFY(!panel->solutionCards().isEmpty());
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    QTRY_VERIFY(canonicalText(controller.project()) != before);
    QVERIFY(continuous(controller));
    QVERIFY(controller.displayedSolution()->S != shown);
    panel->methodButton(CorrectionMode::conditioned)->click();
    QTRY_COMPARE(canonicalText(controller.project()), before);
    QCOMPARE(controller.displayedSolution()->S, shown);
    QVERIFY(controller.correctionOpen());

    // The title bar's close is a cancel.
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    QTRY_VERIFY(canonicalText(controller.project()) != before);
    platform.frame("correction")->close();
    QTRY_VERIFY(!platform.hasWindow("correction"));
    QTRY_VERIFY(!controller.correctionOpen());
    QCOMPARE(canonicalText(controller.project()), before);

    // Opened again, objective all, method curves, the first solution, OK: the main window's
    // cycle is continuous.
    host.menuClicked("tools.correct_discontinuities");
    QTRY_VERIFY(platform.hasWindow("correction"));
    panel = platform.frame("correction")->findChild<CorrectionPanel*>();
    QVERIFY(panel);
    panel->objectiveButton(CorrectionObjective::all)->click();
    panel->methodButton(CorrectionMode::curves)->click();
    QVERIFY(!panel->solutionCards().isEmpty());
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    panel->okButton()->click();
    QTRY_VERIFY(!platform.hasWindow("correction"));
    QTRY_VERIFY(!controller.correctionOpen());
    QVERIFY(canonicalText(controller.project()) != before);
    QVERIFY(continuous(controller));
    QVERIFY(controller.displayedContinuous());
  }

 private:
  static bool continuous(const MainController& controller) {
    const auto junctions =
        diagnoseJunctions(controller.points(), controller.selectedCurves(),
                          controller.curveMatchMode(), controller.customCurves());
    return std::all_of(junctions.begin(), junctions.end(), [](const JunctionDiagnostic& junction) {
      return junction.kind == JunctionKind::continuous;
    });
  }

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
