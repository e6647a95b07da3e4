// Speed of what the main window does after an edit: one law of a segment changed, the cycle
// solved again, the cam contour and the displacement chart's data ready; the automatic search
// with its first solve, as Calculate runs it; and the canonical text and undo step every change
// pays for; the curve editor's live build after one keystroke, and its plot with the warnings;
// the junction table after an edit; the figures of a page of possible-solution cards; the
// results' charts and the cam drawing after an edit (radius of curvature with its arrows,
// undercut marks), target ≤ 16 ms; the report with its pictures, from the main window to the
// PDF bytes, target ≤ 50 ms, and its trip through the store to the report window; one chart as
// SVG.
#include "engine/custom_curve.h"
#include "export/pdf.h"
#include "export/svg.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "workspace/cam_view.h"
#include "workspace/chart_figures.h"
#include "workspace/curve_editor.h"
#include "workspace/curve_editor_plot.h"
#include "workspace/displacement_chart.h"
#include "workspace/junctions_view.h"
#include "workspace/main_controller.h"
#include "workspace/report_window.h"
#include "workspace/results_panel.h"
#include "workspace/solutions_snapshot.h"
#include "workspace/undo_history.h"

#include <benchmark/benchmark.h>

namespace lobewright {
namespace {

void editOneLaw(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));  // resolution 1, roller follower
  std::vector<std::string> curves = controller.selectedCurves();
  bool flip = false;
  for (auto _ : state) {
    curves[0] = flip ? "MSA-S" : "C5";
    flip = !flip;
    controller.setSelectedCurves(curves);
    if (!controller.camModel().profile()) state.SkipWithError("no profile");
    const DisplacementChartData chart = displacementChartData(controller);
    benchmark::DoNotOptimize(chart);
  }
}
BENCHMARK(editOneLaw)->Unit(benchmark::kMillisecond);

void calculateAutomatic(benchmark::State& state) {
  MainController controller(Language::en);
  std::vector<Point> points;
  for (int k = 0; k <= 8; ++k)
    points.push_back(Point{45.0 * k, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
  controller.setPoints(points);
  controller.setSolutionMode(SolutionMode::exact);
  for (auto _ : state) {
    controller.calculate(CalculationSource::program);
    if (controller.exactProfiles().size() != 5000 || !controller.exactSolution()) {
      state.SkipWithError("the search did not reach its limit");
    }
  }
}
BENCHMARK(calculateAutomatic)->Unit(benchmark::kMillisecond);

// A B-spline at the condition limit: S, V and A at both ends and a displacement at each of 14
// stations, 20 coefficients. One keystroke changes one interior value and builds it again.
void curveEditorKeystroke(benchmark::State& state) {
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-bench");
  for (int k = 1; k <= 14; ++k) {
    const double u = k / 15.0;
    curve.conditions.push_back({"custom-bench-" + std::to_string(k), u, Derivative::s,
                                10 * u * u * u * (10 - 15 * u + 6 * u * u)});
  }
  curve.controlPointCount = 20;
  CurveEditor editor({0, curve, 120, 2, MeasurementUnit::mm, std::nullopt});
  const double middle = *editor.interiorValue(6, Derivative::s);
  bool flip = false;
  for (auto _ : state) {
    editor.setInteriorValue(6, Derivative::s, flip ? middle : middle + 0.1);
    flip = !flip;
    if (!editor.canApply()) state.SkipWithError("the curve did not build");
  }
}
BENCHMARK(curveEditorKeystroke)->Unit(benchmark::kMillisecond);

// The same keystroke with the small S, V, A and J plot and its warnings that follow it.
void curvePlotKeystroke(benchmark::State& state) {
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-bench");
  for (int k = 1; k <= 14; ++k) {
    const double u = k / 15.0;
    curve.conditions.push_back({"custom-bench-" + std::to_string(k), u, Derivative::s,
                                10 * u * u * u * (10 - 15 * u + 6 * u * u)});
  }
  curve.controlPointCount = 20;
  CurveEditor editor({0, curve, 120, 2, MeasurementUnit::mm, std::nullopt});
  const double middle = *editor.interiorValue(6, Derivative::s);
  bool flip = false;
  for (auto _ : state) {
    editor.setInteriorValue(6, Derivative::s, flip ? middle : middle + 0.1);
    flip = !flip;
    const CurveEditorPlot plot = curveEditorPlot(editor, Language::en);
    if (plot.xs.empty()) state.SkipWithError("the curve did not build");
    benchmark::DoNotOptimize(plot);
  }
}
BENCHMARK(curvePlotKeystroke)->Unit(benchmark::kMillisecond);

// The junction table and the broken junctions' angles of example 3 (eight junctions).
void junctionTableExample3(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  for (auto _ : state) {
    const JunctionsTable table = junctionsTable(controller);
    if (table.rows.size() != 8) state.SkipWithError("not eight junctions");
    benchmark::DoNotOptimize(brokenJunctionAngles(controller));
  }
}
BENCHMARK(junctionTableExample3)->Unit(benchmark::kMicrosecond);

// A page of forty possible-solution cards of example 3 with their figures, as a page turn or a
// new sort draws them.
void solutionCardsPage(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  controller.setSolutionMode(SolutionMode::exact);
  controller.calculate(CalculationSource::program);
  const SolutionsView view(solutionsSnapshot(controller));
  for (auto _ : state) {
    const std::vector<SolutionCard> cards = view.cards(Language::en);
    if (cards.size() != kSolutionsPerPage) state.SkipWithError("not a full page");
    benchmark::DoNotOptimize(cards);
  }
}
BENCHMARK(solutionCardsPage)->Unit(benchmark::kMillisecond);

// Example 3 as the workspace holds it after loading.
Project loadedExample3() {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  return controller.project();
}

void canonicalTextOfExample3(benchmark::State& state) {
  const Project project = loadedExample3();
  for (auto _ : state) benchmark::DoNotOptimize(canonicalText(project));
}
BENCHMARK(canonicalTextOfExample3)->Unit(benchmark::kMicrosecond);

// One step of a full history: the live state's text, its copy, and the oldest entry dropped.
void recordUndoEntry(benchmark::State& state) {
  Project states[2] = {loadedExample3(), loadedExample3()};
  states[1].points[1].y += 1;
  UndoHistory history;
  for (std::size_t k = 0; k <= UndoHistory::kCapacity; ++k) {
    history.changed(canonicalText(states[k % 2]), states[k % 2], false);
    history.recordPending();
  }
  std::size_t k = 0;
  for (auto _ : state) {
    const Project& live = states[++k % 2];
    history.changed(canonicalText(live), live, false);
    history.recordPending();
  }
  if (history.entries().size() != UndoHistory::kCapacity) state.SkipWithError("no step recorded");
}
BENCHMARK(recordUndoEntry)->Unit(benchmark::kMicrosecond);

// An edit followed by everything the results panel and the cam view redraw from it.
void editOneLawWithCharts(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  std::vector<std::string> curves = controller.selectedCurves();
  bool flip = false;
  for (auto _ : state) {
    curves[0] = flip ? "MSA-S" : "C5";
    flip = !flip;
    controller.setSelectedCurves(curves);
    const DisplacementChartData chart = displacementChartData(controller);
    const ResultCharts svaj = resultCharts(controller, ChartChoice::svajCam);
    const ResultCharts curvature = resultCharts(controller, ChartChoice::pressureCurvature);
    const std::optional<CamScene> scene = camScene(controller);
    if (!scene) state.SkipWithError("no cam");
    benchmark::DoNotOptimize(chart);
    benchmark::DoNotOptimize(svaj);
    benchmark::DoNotOptimize(curvature);
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(editOneLawWithCharts)->Unit(benchmark::kMillisecond);

// Create report and Export to PDF: the snapshot with its five pictures, then the PDF bytes; the
// argument is the resolution in samples per degree.
void reportWithPictures(benchmark::State& state) {
  MainController controller(Language::en);
  Project project = exampleProject(3);
  project.settings.resultResolution = static_cast<double>(state.range(0));
  controller.loadProject(project);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ReportData data = projectReportData(controller, "example 3");
    if (data.figures.size() != 5) state.SkipWithError("pictures missing");
    const std::string pdf = writeReportPdf(data);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(reportWithPictures)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The snapshot written to the store and read back by the report window with its sections.
void reportThroughTheStore(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  const ReportData data = projectReportData(controller, "example 3");
  for (auto _ : state) {
    const std::optional<ReportData> read = readReportData(reportDataJson(data));
    const std::vector<ReportSection> sections = reportSections(*read);
    benchmark::DoNotOptimize(sections);
  }
}
BENCHMARK(reportThroughTheStore)->Unit(benchmark::kMillisecond);

void svajChartSvg(benchmark::State& state) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  for (auto _ : state) {
    const auto figure = chartFigure(controller, FigureKind::svaj);
    const std::string svg = chartSvg(std::get<ChartFigure>(figure));
    benchmark::DoNotOptimize(svg.data());
  }
}
BENCHMARK(svajChartSvg)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lobewright
