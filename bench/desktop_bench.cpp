// Speed of the main window's drawing after an edit, offscreen: one law of example 3 changed, then
// the segment list, the cam data panel and the displacement chart drawn again and painted.
#include "host/host.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "ui/main_page.h"
#include "ui/page_router.h"
#include "ui/user_store.h"

#include <QApplication>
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
  UserStore store(folder.filePath(QStringLiteral("store.ini")));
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
  for (auto _ : state) {
    curves[0] = flip ? "MSA-S" : "C5";
    flip = !flip;
    page.controller().setSelectedCurves(curves);  // the page redraws its panels and chart
    page.repaint();
  }
}
BENCHMARK(redrawAfterAnEdit)->Unit(benchmark::kMillisecond);

// From the host's start to the main window shown and painted with a new project (the splash
// closed), in a running process: the loading of the program itself is not included.
void startToTheMainWindow(benchmark::State& state) {
  QTemporaryDir folder;
  for (auto _ : state) {
    UserStore store(folder.filePath(QStringLiteral("store.ini")));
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
