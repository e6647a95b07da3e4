// Renders every window of the program to PNG without a display, in both themes, so anyone can
// look at the interface: lobewright-screenshots OUTPUT_FOLDER [pt|en].
#include "engine/custom_curve.h"
#include "host/host.h"
#include "host/protocol.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "ui/aux_windows.h"
#include "ui/cam_data_panel.h"
#include "ui/cam_view.h"
#include "ui/correction_panel.h"
#include "ui/curve_editor_panel.h"
#include "ui/info_mark.h"
#include "ui/interface_context.h"
#include "ui/main_page.h"
#include "ui/page_router.h"
#include "ui/report_page.h"
#include "ui/results_panel.h"
#include "ui/settings_page.h"
#include "ui/update_check.h"
#include "workspace/curve_editor.h"
#include "workspace/main_controller.h"
#include "workspace/report_window.h"
#include "workspace/solutions_snapshot.h"
#include "workspace/store_keys.h"
#include "workspace/window_messages.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <cstdio>

namespace {

using namespace lobewright;

// Lets queued events, layouts and paints settle.
void settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
  }
}

bool save(QtPlatform& platform, std::string_view window, const QDir& folder,
          const QString& suffix) {
  const std::string name(window);
  QMainWindow* frame = platform.frame(window);
  if (frame == nullptr) {
    std::fprintf(stderr, "no %s window to render\n", name.c_str());
    return false;
  }
  const QString path = folder.filePath(QString::fromStdString(name) + QLatin1Char('-') + suffix +
                                       QStringLiteral(".png"));
  if (!frame->grab().save(path)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

// The correction window on example 3 returning at constant velocity (velocity jumps at both
// ends): laws may change, every objective's best is listed and the first one is compared.
bool renderCorrection(QtPlatform& platform, const QDir& folder, const QString& suffix) {
  auto* main = platform.frame(kMainWindow)->findChild<MainPage*>();
  if (main == nullptr) return false;
  Project project = exampleProject(3);
  project.selectedCurves.at(2) = "VC-D";
  main->controller().loadProject(project);
  settle();
  if (!main->pressCommand("tools.correct_discontinuities")) {
    std::fprintf(stderr, "the correction could not be opened\n");
    return false;
  }
  settle();
  QMainWindow* frame = platform.frame(kCorrectionWindow);
  auto* panel = frame != nullptr ? frame->findChild<CorrectionPanel*>() : nullptr;
  if (panel == nullptr) return false;
  bool ok = save(platform, kCorrectionWindow, folder, QStringLiteral("example3-open-") + suffix);
  panel->objectiveButton(CorrectionObjective::all)->click();
  panel->methodButton(CorrectionMode::curves)->click();
  settle();
  if (panel->solutionCards().isEmpty()) {
    std::fprintf(stderr, "the correction found nothing to show\n");
    return false;
  }
  panel->solutionCards().front()->activated();
  panel->advancedToggle()->click();
  settle();
  ok = save(platform, kCorrectionWindow, folder, QStringLiteral("example3-") + suffix) && ok;
  // Further down: the selected solution beside the project.
  if (auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("correctionScroll"))) {
    scroll->ensureWidgetVisible(panel->comparisonSection(), 0, 0);
  }
  settle();
  ok = save(platform, kCorrectionWindow, folder, QStringLiteral("example3-comparison-") + suffix) &&
       ok;
  // The main window shows the preview meanwhile.
  ok = save(platform, kMainWindow, folder, QStringLiteral("correction-preview-") + suffix) && ok;
  // Cancel puts the main window's project back and closes the window.
  panel->cancelButton()->click();
  settle();
  return ok;
}

// The pictures show no update notice and need no network: the start-up check finds no published
// version.
class NoPublishedVersion : public ManifestSource {
 public:
  void fetch(std::function<void(ManifestResult)> done) override {
    QTimer::singleShot(0, [done = std::move(done)] { done({}); });
  }
};

// The results of example 3: the cam turned part of the way, the tables, the junctions of a
// broken cycle, the pressure angle and curvature, and the dynamics.
bool renderResults(QtPlatform& platform, MainPage& page, const QDir& folder,
                   const QString& suffix) {
  bool ok = true;
  page.camView().setAngle(137.5);
  page.results().setTab(ResultsTab::tables);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-tables-") + suffix) && ok;
  // Example 3 returning at constant velocity: its velocity steps ringed on the diagram and
  // listed in the junction table, the first of them selected; also at the smallest size.
  Project broken = exampleProject(3);
  broken.selectedCurves.at(2) = "VC-D";
  page.controller().loadProject(broken);
  page.results().setTab(ResultsTab::junctions);
  page.results().selectJunction(1);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-junctions-") + suffix) && ok;
  platform.frame(kMainWindow)->resize(kMainWindowKind.minimumWidth, kMainWindowKind.minimumHeight);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-junctions-1024-") + suffix) &&
       ok;
  platform.frame(kMainWindow)->resize(kMainWindowKind.width, kMainWindowKind.height);
  page.results().setTab(ResultsTab::charts);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-broken-") + suffix) && ok;
  page.controller().loadProject(exampleProject(3));
  page.results().setChartChoice(ChartChoice::pressureCurvature);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-pressure-") + suffix) && ok;
  // A follower with its dynamic data at 300 rpm: the figures under the cam data and the
  // contact force and torque among the results.
  DynamicsData dynamics;
  dynamics.mass = 0.5;
  dynamics.springRate = 5;
  dynamics.preload = 50;
  page.controller().setDynamics(dynamics);
  page.controller().editCam(CamField::rotationSpeed, "300");
  page.results().setChartChoice(ChartChoice::forces);
  settle();
  // The group sits under the cam data, scrolled into view.
  for (auto* scroll : page.findChildren<QScrollArea*>()) {
    if (auto* cam = qobject_cast<CamDataPanel*>(scroll->widget())) {
      scroll->ensureWidgetVisible(cam->dynamicsWarnings());
    }
  }
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-dynamics-") + suffix) && ok;
  page.controller().loadProject(exampleProject(3));
  page.results().setChartChoice(ChartChoice::svajCam);
  page.camView().setAngle(0);
  return ok;
}

// The main window at its own size, on example 3 and its results, at a full-HD screen's size and
// the smallest, and with a calculation refused.
bool renderWorkspace(QtPlatform& platform, Host& host, const QDir& folder, const QString& suffix) {
  bool ok = true;
  // Offscreen "maximised" has no useful size.
  platform.frame(kMainWindow)->showNormal();
  platform.frame(kMainWindow)->resize(kMainWindowKind.width, kMainWindowKind.height);
  settle();
  ok = save(platform, kMainWindow, folder, suffix) && ok;
  // The workspace with a real motion program, as the menu's example loads it.
  host.menuClicked("file.example3");
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-") + suffix) && ok;
  // The same cam turned part of the way, then the results as tables and as the roller's pressure
  // angle and curvature.
  if (auto* page = platform.frame(kMainWindow)->findChild<MainPage*>()) {
    ok = renderResults(platform, *page, folder, suffix) && ok;
  }
  // A full-HD screen and the smallest window, then back to the window's own size for the other
  // windows.
  platform.frame(kMainWindow)->resize(1920, 1080);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-1920-") + suffix) && ok;
  platform.frame(kMainWindow)->resize(kMainWindowKind.minimumWidth, kMainWindowKind.minimumHeight);
  settle();
  ok = save(platform, kMainWindow, folder, QStringLiteral("example3-1024-") + suffix) && ok;
  platform.frame(kMainWindow)->resize(kMainWindowKind.width, kMainWindowKind.height);
  settle();
  // A calculation refused: its message floats over the workspace.
  if (auto* page = platform.frame(kMainWindow)->findChild<MainPage*>()) {
    std::vector<Point> points(3);
    points[1].x = 200;
    points[2].x = 150;
    page->controller().setPoints(points);
    page->controller().calculate();
    settle();
    ok = save(platform, kMainWindow, folder, QStringLiteral("message-") + suffix) && ok;
  }
  return ok;
}

// Every auxiliary window as the main window opens it.
bool renderAuxWindows(Host& host, QtPlatform& platform, const QDir& folder, const QString& suffix,
                      const std::string& lang) {
  bool ok = true;
  for (const WindowKind& kind : kAuxWindowKinds) {
    JsonValue arguments = {{"kind", kind.name}, {"lang", lang}, {"version", nullptr}};
    if (kind.name == kUpdateWindow) arguments["version"] = "1.6.0";
    const CommandAnswer answer =
        host.handleCommand(kMainWindow, commands::kOpenAuxWindow, arguments);
    if (!answer.ok()) {
      std::fprintf(stderr, "%s: %s\n", std::string(kind.name).c_str(), answer.error->c_str());
      ok = false;
      continue;
    }
    settle();
    ok = save(platform, kind.name, folder, suffix) && ok;
  }
  return ok;
}

// The settings window on each tab, then an equation tooltip below a library law and one above
// a custom family at the end of the list.
bool renderSettings(Host& host, QtPlatform& platform, QtUserStore& store, const QDir& folder,
                    const QString& suffix, const std::string& lang) {
  bool ok = true;
  // A draft that shows the less common choices, with their subscripts, and three places.
  ProjectSettings shown;
  shown.displayDecimalPlaces = 3;
  shown.angleInputMode = AngleInputMode::theta;
  shown.displacementInputMode = DisplacementInputMode::lengths;
  shown.disabledCurveNames = {"C2", "C3"};
  store.setValue(draftKey(kSettingsWindow), settingsSnapshotJson(shown));
  ok = host.handleCommand(kMainWindow, commands::kOpenAuxWindow,
                          {{"kind", kSettingsWindow}, {"lang", lang}, {"version", nullptr}})
           .ok() &&
       ok;
  settle();
  if (auto* settings = platform.frame(kSettingsWindow)->findChild<SettingsPage*>()) {
    const std::array<QString, 3> tabs{QStringLiteral("calculation"), QStringLiteral("interface"),
                                      QStringLiteral("curves")};
    for (std::size_t tab = 0; tab < tabs.size(); ++tab) {
      settings->tabs()->setCurrentIndex(static_cast<int>(tab));
      settle();
      ok = save(platform, kSettingsWindow, folder, tabs[tab] + QLatin1Char('-') + suffix) && ok;
    }
    const auto& rows = settings->curveRows();
    settings->showEquations(rows[5]);
    settle();
    ok = save(platform, kSettingsWindow, folder, QStringLiteral("equation-") + suffix) && ok;
    settings->showEquations(rows.back());
    settle();
    ok = save(platform, kSettingsWindow, folder, QStringLiteral("equation-custom-") + suffix) && ok;
  }
  return ok;
}

// The solutions window again, now with the sequences of example 3 found by the automatic search.
bool renderSolutions(Host& host, QtPlatform& platform, QtUserStore& store, const QDir& folder,
                     const QString& suffix, const std::string& lang) {
  bool ok = true;
  MainController controller(isEnglish(lang) ? Language::en : Language::pt);
  controller.loadProject(exampleProject(3));
  controller.setSolutionMode(SolutionMode::exact);
  controller.calculate();
  store.setValue(draftKey(kSolutionsWindow), solutionsSnapshotJson(solutionsSnapshot(controller)));
  const CommandAnswer reopened =
      host.handleCommand(kMainWindow, commands::kOpenAuxWindow,
                         {{"kind", kSolutionsWindow}, {"lang", lang}, {"version", nullptr}});
  settle();
  ok = reopened.ok() &&
       save(platform, kSolutionsWindow, folder, QStringLiteral("example3-") + suffix) && ok;
  return ok;
}

// The curve editor on a B-spline with two stations and interior knots placed by hand, then on
// one that overshoots its rise.
bool renderCurveEditor(Host& host, QtPlatform& platform, QtUserStore& store, const QDir& folder,
                       const QString& suffix, const std::string& lang) {
  bool ok = true;
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::bSpline, 0, 25, MatchMode::va, "custom-b-spline-screenshot");
  curve.conditions.push_back({"custom-b-spline-screenshot-m1", 0.35, Derivative::s, 6.5});
  curve.conditions.push_back({"custom-b-spline-screenshot-m2", 0.7, Derivative::s, 20});
  curve.controlPointCount = 8;
  curve.bSplineKnotMode = KnotMode::manual;
  curve.bSplineInteriorKnots = std::vector<double>{0.3, 0.62};
  store.setValue(draftKey(kCurveEditorWindow),
                 curveEditorSnapshotJson({1, curve, 90, 2, MeasurementUnit::mm, std::nullopt}));
  const CommandAnswer editor =
      host.handleCommand(kMainWindow, commands::kOpenAuxWindow,
                         {{"kind", kCurveEditorWindow}, {"lang", lang}, {"version", nullptr}});
  settle();
  ok = editor.ok() &&
       save(platform, kCurveEditorWindow, folder, QStringLiteral("bspline-") + suffix) && ok;
  // The explanation of the total knot count, as the pointer on its mark shows it.
  if (QMainWindow* frame = platform.frame(kCurveEditorWindow)) {
    const QList<InfoMark*> marks = frame->findChildren<InfoMark*>();
    if (marks.size() > 3) {
      QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
      QApplication::sendEvent(marks[3], &enter);
      settle();
      ok = save(platform, kCurveEditorWindow, folder, QStringLiteral("bspline-info-") + suffix) &&
           ok;
    }
  }
  // A B-spline rise of 20 mm that reaches 21 mm: the plot under the conditions warns of it. The
  // pointer leaves the information marks first.
  if (QMainWindow* frame = platform.frame(kCurveEditorWindow)) {
    for (InfoMark* mark : frame->findChildren<InfoMark*>()) {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(mark, &leave);
    }
  }
  CustomCurveDefinition overshoot =
      newCustomCurve(CurveFamily::bSpline, 0, 20, MatchMode::va, "custom-overshoot-screenshot");
  overshoot.conditions.push_back({"custom-overshoot-screenshot-m1", 0.75, Derivative::s, 21});
  overshoot.controlPointCount = 7;
  store.setValue(draftKey(kCurveEditorWindow),
                 curveEditorSnapshotJson({1, overshoot, 90, 2, MeasurementUnit::mm, std::nullopt}));
  if (QMainWindow* frame = platform.frame(kCurveEditorWindow)) {
    if (auto* page = frame->findChild<ShellPage*>()) {
      page->hostEvent("lobewright-aux-refresh", nullptr);
    }
    // The focus on Apply, so that no information mark shows its text over the picture.
    if (auto* panel = frame->findChild<CurveEditorPanel*>()) panel->applyButton()->setFocus();
    settle();
    ok =
        save(platform, kCurveEditorWindow, folder, QStringLiteral("bspline-overshoot-") + suffix) &&
        ok;
  }
  return ok;
}

// The report of example 3 as the main window hands it over.
bool renderReport(Host& host, QtPlatform& platform, QtUserStore& store, const QDir& folder,
                  const QString& suffix, const std::string& lang) {
  bool ok = true;
  MainController manual(isEnglish(lang) ? Language::en : Language::pt);
  manual.loadProject(exampleProject(3));
  store.setValue(draftKey(kReportWindow), reportDataJson(projectReportData(manual, "example 3")));
  const CommandAnswer report =
      host.handleCommand(kMainWindow, commands::kOpenAuxWindow,
                         {{"kind", kReportWindow}, {"lang", lang}, {"version", nullptr}});
  settle();
  ok = report.ok() && save(platform, kReportWindow, folder, QStringLiteral("example3-") + suffix) &&
       ok;
  // Further down: the segment and point tables.
  if (auto* page = platform.frame(kReportWindow)->findChild<ReportPage*>()) {
    const auto tables = page->document()->findChildren<QTableWidget*>();
    auto* scroll = page->findChild<QScrollArea*>();
    if (!tables.isEmpty() && scroll != nullptr) {
      scroll->verticalScrollBar()->setValue(
          tables.front()->mapTo(page->document(), QPoint(0, 0)).y() - 80);
      settle();
      ok = save(platform, kReportWindow, folder, QStringLiteral("example3-tables-") + suffix) && ok;
    }
  }
  return ok;
}

bool renderTheme(const QDir& folder, const char* theme, const std::string& lang) {
  QTemporaryDir storeFolder;
  QtUserStore store(storeFolder.filePath(QStringLiteral("store.ini")));
  store.setValue(kThemeKey, theme);
  store.setValue(kLanguageKey, lang);
  NoPublishedVersion manifest;
  PageRouter pages(store, manifest, defaultUpdateAddresses().download);
  QtPlatform platform(pages);
  Host host(platform, builtHostSettings());
  host.start();
  // The splash now, before the main page loads and closes it.
  const QString suffix = QString::fromUtf8(theme) + QLatin1Char('-') + QString::fromStdString(lang);
  bool ok = save(platform, kSplashWindow, folder, suffix);
  settle();
  ok = renderWorkspace(platform, host, folder, suffix) && ok;
  ok = renderAuxWindows(host, platform, folder, suffix, lang) && ok;
  ok = renderSettings(host, platform, store, folder, suffix, lang) && ok;
  ok = renderSolutions(host, platform, store, folder, suffix, lang) && ok;
  ok = renderCurveEditor(host, platform, store, folder, suffix, lang) && ok;
  ok = renderReport(host, platform, store, folder, suffix, lang) && ok;
  ok = renderCorrection(platform, folder, suffix) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lobewright"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));  // as the program does
  if (argc < 2) {
    std::fprintf(stderr, "usage: lobewright-screenshots OUTPUT_FOLDER [pt|en]\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const std::string lang = argc > 2 ? argv[2] : "pt";
  bool ok = renderTheme(folder, "light", lang);
  ok = renderTheme(folder, "dark", lang) && ok;
  return ok ? 0 : 1;
}
