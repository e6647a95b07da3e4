// Speed of the windows' drawing, offscreen: the main window after an edit of example 3 (the
// segment list, the cam data panel and the displacement chart drawn again and painted), its
// results and cam view, and the correction window after a run.
#include "base/heap.h"
#include "host/host.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "ui/cam_view.h"
#include "ui/correction_panel.h"
#include "ui/interface_context.h"
#include "ui/main_page.h"
#include "ui/page_router.h"
#include "ui/result_chart.h"
#include "ui/results_panel.h"
#include "workspace/correction_dialog.h"
#include "workspace/main_controller.h"
#include "workspace/window_messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

// A host that accepts every command: the page's drawing is what is measured.
class QuietHost : public HostConnection {
 public:
  CommandAnswer call(std::string_view, const JsonValue&) override {
    return CommandAnswer::success();
  }
};

class NoManifest : public ManifestSource {
 public:
  void fetch(std::function<void(ManifestResult)>) override {}
};

void redrawAfterAnEdit(benchmark::State& state) {
  QTemporaryDir folder;
  QtUserStore store(folder.filePath(QStringLiteral("store.ini")));
  NoManifest manifest;
  ShellServices services(store, manifest, "https://example.org/", false);
  QuietHost host;
  MainPage page(services, host);
  page.resize(1280, 800);
  page.show();
  page.loaded();
  page.controller().loadProject(exampleProject(3));
  QApplication::processEvents();
  std::vector<std::string> curves = page.controller().selectedCurves();
  bool flip = false;
  const int edits = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int edit = 0; edit < edits; ++edit) {
      curves[edit % 3] = flip ? "MSA-S" : "C5";
      page.controller().setSelectedCurves(curves);
    }
    flip = !flip;
    // What the page left for the event loop, then the frame painted.
    QCoreApplication::sendPostedEvents();
    page.repaint();
  }
}
// One edit, and three within one frame (the page draws its charts once for them).
BENCHMARK(redrawAfterAnEdit)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// A motion program of a thousand segments of 0.36° each, rising, dwelling, falling, dwelling.
Project thousandSegments() {
  Project project;
  project.points.clear();
  project.selectedCurves.clear();
  const char* laws[] = {"C5", "W", "C6", "W"};
  double displacement = 0;
  for (int k = 0; k <= 1000; ++k) {
    project.points.push_back(Point{360.0 * k / 1000, displacement, {}, {}, {}});
    if (k == 1000) break;
    const std::string law = laws[k % 4];
    displacement += law == "C5" ? 5 : law == "C6" ? -5 : 0;
    project.selectedCurves.push_back(law);
  }
  return project;
}

// The thousand segments opened over example 3 in the main window, until it is painted: the
// segment table is what grows with the segments.
void openAThousandSegments(benchmark::State& state) {
  QTemporaryDir folder;
  QtUserStore store(folder.filePath(QStringLiteral("store.ini")));
  NoManifest manifest;
  ShellServices services(store, manifest, "https://example.org/", false);
  QuietHost host;
  MainPage page(services, host);
  page.resize(1280, 800);
  page.show();
  page.loaded();
  const Project small = exampleProject(3);
  const Project large = thousandSegments();
  for (auto _ : state) {
    state.PauseTiming();
    page.controller().loadProject(small);
    QApplication::processEvents();
    state.ResumeTiming();
    page.controller().loadProject(large);
    QApplication::processEvents();
    page.repaint();
  }
}
BENCHMARK(openAThousandSegments)->Unit(benchmark::kMillisecond)->Iterations(2);

// The results column and the cam view of example 3 at resolution 10 (3601 samples), side by side
// at about the size the main window gives them; nothing redraws them unless the benchmark asks.
struct ResultViews {
  ResultViews()
      : store(folder.filePath(QStringLiteral("store.ini"))),
        context(store, std::string("en"), false),
        panel(new ResultsPanel(controller, context, host)),
        view(new CamView(controller, context, host)) {
    Project project = exampleProject(3);
    project.settings.resultResolution = 10;
    controller.loadProject(project);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(view, 1);
    layout->addWidget(panel, 1);
    window.resize(840, 700);
    window.show();
    panel->refresh();
    view->refresh();
    QApplication::processEvents();
  }
  QTemporaryDir folder;
  QtUserStore store;
  InterfaceContext context;
  QuietHost host;
  MainController controller{Language::en};
  QWidget window;
  ResultsPanel* panel;
  CamView* view;
};

// A law changed (not timed: that is the engine's work), then its four SVAJ charts and the cam
// view given the new data and drawn.
void chartsAndCamViewAfterAnEdit(benchmark::State& state) {
  ResultViews views;
  std::vector<std::string> curves = views.controller.selectedCurves();
  if (views.controller.displayedSolution()->theta.size() != 3601) {
    state.SkipWithError("not 3601 samples");
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    curves[0] = flip ? "MSA-S" : "C5";
    flip = !flip;
    views.controller.setSelectedCurves(curves);
    state.ResumeTiming();
    views.panel->refresh();
    views.view->refresh();
  }
}
BENCHMARK(chartsAndCamViewAfterAnEdit)->Unit(benchmark::kMillisecond);

// One frame of Play: the 3601-point contour and the follower moved to the next angle and drawn.
void camViewAnimationFrame(benchmark::State& state) {
  ResultViews views;
  double angle = 0;
  for (auto _ : state) {
    angle = angle >= 359 ? 0 : angle + 3;  // 180°/s at 60 frames a second
    views.view->setAngle(angle);
  }
}
BENCHMARK(camViewAnimationFrame)->Unit(benchmark::kMillisecond);

// One wheel step over the V chart: the shared zoom changes and all four charts are drawn again.
void wheelZoomStep(benchmark::State& state) {
  ResultViews views;
  ResultChartView& v = *views.panel->charts()[1];
  const QPointF middle(v.width() / 2.0, v.height() / 2.0);
  int step = 0;
  for (auto _ : state) {
    // Ten steps in, ten out: the view stays between full and deeply zoomed.
    v.wheelAt(middle, step++ % 20 < 10);
  }
}
BENCHMARK(wheelZoomStep)->Unit(benchmark::kMillisecond);

// The correction window over example 3 returning at constant velocity: every objective's best
// found by changing laws, the first one selected and compared with the project.
struct CorrectionScene : CorrectionDialogPort {
  CorrectionScene()
      : store(folder.filePath(QStringLiteral("store.ini"))),
        context(store, std::string("en"), false),
        panel(context, CorrectionPanel::Variant::window) {
    Project project = exampleProject(3);
    project.selectedCurves.at(2) = "VC-D";
    MainController controller(Language::en);
    controller.loadProject(project);
    dialog.emplace(*readCorrectionSnapshot(correctionSnapshotJson(controller)), *this);
    dialog->chooseObjective(CorrectionObjective::all);
    dialog->chooseMethod(CorrectionMode::curves);
    dialog->select(dialog->result()->solutions.at(0).id);
    panel.setDialog(&*dialog);
    panel.resize(780, 820);
    panel.show();
    QApplication::processEvents();
  }
  // The main window is not there: what it is told costs nothing here.
  void preview(const RankedSolution&) override {}
  void reset() override {}
  void apply(const RankedSolution&) override {}
  void cancel() override {}

  // The panel drawn again and painted, its replaced widgets gone.
  void redraw() {
    panel.refresh();
    panel.repaint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir folder;
  QtUserStore store;
  InterfaceContext context;
  std::optional<CorrectionDialog> dialog;
  CorrectionPanel panel;
};

// A limit typed (with the limits off the run finds the same solutions and keeps the selection),
// the correction run again and the dialog drawn with its result.
void correctionRunAndRedraw(benchmark::State& state) {
  CorrectionScene scene;
  bool flip = false;
  for (auto _ : state) {
    scene.dialog->setMaximumBetaVariationPercent(flip ? 40 : 60);
    flip = !flip;
    scene.redraw();
  }
  if (!scene.dialog->selected()) state.SkipWithError("the selection was lost");
}
BENCHMARK(correctionRunAndRedraw)->Unit(benchmark::kMillisecond);

// The drawing alone: the solutions, the tiles and the comparison table rebuilt and painted.
void correctionRedraw(benchmark::State& state) {
  CorrectionScene scene;
  for (auto _ : state) scene.redraw();
}
BENCHMARK(correctionRedraw)->Unit(benchmark::kMillisecond);

// From the host's start to the main window shown and painted with a new project (the splash
// closed), in a running process: the loading of the program itself is not included.
void startToTheMainWindow(benchmark::State& state) {
  QTemporaryDir folder;
  for (auto _ : state) {
    QtUserStore store(folder.filePath(QStringLiteral("store.ini")));
    NoManifest manifest;
    PageRouter pages(store, manifest, "https://example.org/");
    QtPlatform platform(pages);
    Host host(platform, builtHostSettings());
    host.start();
    while (platform.hasWindow(kSplashWindow)) QApplication::processEvents();
    platform.frame(kMainWindow)->repaint();
  }
}
BENCHMARK(startToTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace lobewright

int main(int argc, char** argv) {
  // The allocator as the desktop program sets it up.
  lobewright::keepHeapBetweenComputations();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
