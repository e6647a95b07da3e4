// Speed of the exports: the DXF text of a fine cam contour (3601 points, one per 0.1°), which the
// desktop builds whole when the user exports, target ≤ 2 ms; the data workbook of the same design
// (3601 rows per sheet), for reference; the data workbook of 900 001 samples (one per 0.0004°),
// whose peak memory must stay within 3 times the file's size plus 150 MB; the project report of
// example 3 as the desktop exports it (report data, sections, PDF bytes), target ≤ 10 ms.
#include "engine/cycle.h"
#include "export/dxf.h"
#include "export/pdf.h"
#include "export/report.h"
#include "export/xlsx.h"
#include "geometry/profile.h"
#include "project/examples.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <numbers>
#include <string>

namespace lobewright {
namespace {

Solution example3Solution(double samplesPerDegree) {
  const Project project = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& code : project.selectedCurves) candidates.push_back({code});
  return solveCycle(project.points, candidates, samplesPerDegree).front().plot;
}

Solution fineExample3Solution() {
  return example3Solution(10);
}

// A field of /proc/self/status in MB ("VmHWM", the peak resident memory, or "VmRSS").
double statusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024;
  }
  return 0;
}

// Starts the peak resident memory again from what the process holds now.
void resetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

Profile fineExample3Profile() {
  return rollerFollowerProfile(fineExample3Solution(), 100.0, 25.0, 10.0);
}

void dxfText(benchmark::State& state, MeasurementUnit unit) {
  const Profile profile = fineExample3Profile();
  if (profile.points.size() != 3601) state.SkipWithError("the contour should have 3601 points");
  for (auto _ : state) benchmark::DoNotOptimize(camDxf(profile.points, unit));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(profile.points.size()));
}
BENCHMARK_CAPTURE(dxfText, mm, MeasurementUnit::mm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dxfText, in, MeasurementUnit::in)->Unit(benchmark::kMicrosecond);

// Sheets, packaging and reading the temporary file back: all the desktop waits for.
void dataWorkbookBytes(benchmark::State& state) {
  const Project project = exampleProject(3);
  const Solution solution = fineExample3Solution();
  const Profile profile = rollerFollowerProfile(solution, 100.0, 25.0, 10.0);
  if (profile.points.size() != 3601) state.SkipWithError("the contour should have 3601 points");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        dataWorkbook(solution, profile, 2 * std::numbers::pi * 10 / 60, project, Language::en));
  }
}
BENCHMARK(dataWorkbookBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The workbook of a very fine design, whose memory is bounded by the file it makes. The peak is
// the whole process's, the design it is made from included.
void largeDataWorkbook(benchmark::State& state) {
  const Project project = exampleProject(3);
  const Solution solution = example3Solution(2500);
  const Profile profile = rollerFollowerProfile(solution, 100.0, 25.0, 10.0);
  if (profile.points.size() != 900'001)
    state.SkipWithError("the contour should have 900001 points");
  double fileMegabytes = 0;
  resetPeakMemory();
  const double before = statusMegabytes("VmRSS");
  for (auto _ : state) {
    const std::string bytes =
        dataWorkbook(solution, profile, 2 * std::numbers::pi * 10 / 60, project, Language::en);
    fileMegabytes = static_cast<double>(bytes.size()) / (1024 * 1024);
  }
  const double peak = statusMegabytes("VmHWM");
  state.counters["file_MB"] = fileMegabytes;
  state.counters["before_MB"] = before;
  state.counters["peak_MB"] = peak;
  state.counters["budget_MB"] = 3 * fileMegabytes + 150;
  if (peak > 3 * fileMegabytes + 150) state.SkipWithError("the peak memory is over its budget");
}
BENCHMARK(largeDataWorkbook)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

// From the main window's results to the bytes handed to the save dialog.
void reportPdfBytes(benchmark::State& state) {
  const Project project = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& code : project.selectedCurves) candidates.push_back({code});
  const CycleResult cycle = solveCycle(project.points, candidates, 1).front();
  const Profile profile = rollerFollowerProfile(cycle.plot, 100.0, 25.0, 0.0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ReportData data = buildReportData(Language::en, "example 3", project, &cycle, &profile,
                                            2 * std::numbers::pi * 10 / 60);
    const std::vector<ReportSection> sections = reportSections(data);
    const std::string pdf =
        pdfDocument(layoutReport(reportTitle(data.lang), data.projectName, sections));
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(reportPdfBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace lobewright
