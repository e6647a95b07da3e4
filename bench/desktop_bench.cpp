// Speed of the main window's drawing after an edit, offscreen: one law of example 3 changed, then
// the segment list, the cam data panel and the displacement chart drawn again and painted.
#include "project/examples.h"
#include "ui/main_page.h"
#include "ui/user_store.h"

#include <QApplication>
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
