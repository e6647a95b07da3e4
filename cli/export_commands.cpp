// export dxf, xlsx, pdf and svg: the files the main window exports, from the design it would
// hold for the project.
#include "cli/commands.h"
#include "cli/project_input.h"
#include "export/dxf.h"
#include "export/export_names.h"
#include "export/pdf.h"
#include "export/svg.h"
#include "export/xlsx.h"
#include "workspace/chart_figures.h"
#include "workspace/main_controller.h"
#include "workspace/report_window.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <variant>

namespace lobewright {

namespace cli {
// The formats `export` writes.
enum class ExportFormat { dxf, xlsx, pdf, svg };
}  // namespace cli

template <>
struct EnumTexts<cli::ExportFormat> {
  using ExportFormat = cli::ExportFormat;
  static constexpr std::array values{std::pair{ExportFormat::dxf, std::string_view("dxf")},
                                     std::pair{ExportFormat::xlsx, std::string_view("xlsx")},
                                     std::pair{ExportFormat::pdf, std::string_view("pdf")},
                                     std::pair{ExportFormat::svg, std::string_view("svg")}};
};

namespace cli {

namespace {

// What the main window would hold for the project and the exports write: its Solution, the
// Profile and the angular velocity. A project without a profile (points that cannot be
// calculated, no solution, a cam the synthesis refuses) is refused with the reason.
struct ExportedDesign {
  Solution solution;
  Profile profile;
  double angularVelocity = 0;
};

ExportedDesign exportedDesign(const Options& options, const Project& project) {
  const Language language = options.language;
  std::optional<ExportedDesign> design;
  std::string reason;
  const std::optional<std::string> refusal = refusalOf(
      [&] {
        const CamModel model = camModelFromOptions(
            options, project,
            solveProject(project, resolutionFromOptions(options, project), language));
        if (model.profile()) {
          design = ExportedDesign{*model.solution(), *model.profile(), model.angularVelocity()};
        } else {
          reason =
              model.profileError().value_or(translate("profileCalculationError", {}, language));
        }
      },
      language);
  if (design) return std::move(*design);
  throw RefusedInput(
      translate("cliExportNoProfile", {{"reason", refusal.value_or(reason)}}, language));
}

int exportDxfCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started = startCommand(args, language, {"--example", "-o", "--unit", "--lang"}, 1,
                                    "cliHelpExport", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::optional<MeasurementUnit> unit = optionalChoice<MeasurementUnit>(options, "--unit");
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = projectFromOptions(options);
  const Profile profile = exportedDesign(options, project).profile;
  std::string text;
  try {
    text = camDxf(profile.points, unit.value_or(project.settings.measurementUnit));
  } catch (const std::domain_error&) {  // a coordinate that is not a number
    throw RefusedInput(translate("exportSaveError", {}, language));
  }
  writeFileSafely(output, text, sourceFiles(options), language, "exportSaveError");
  return 0;
}

int exportXlsxCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language, {"--example", "-o", "--lang"}, 1, "cliHelpExportXlsx", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = projectFromOptions(options);
  const ExportedDesign design = exportedDesign(options, project);
  std::string bytes;
  try {
    bytes =
        dataWorkbook(design.solution, design.profile, design.angularVelocity, project, language);
  } catch (const XlsxError& e) {
    throw RefusedInput(translate("exportSaveError", {}, language) + " (" + e.what() + ")");
  }
  writeFileSafely(output, bytes, sourceFiles(options), language, "exportSaveError");
  return 0;
}

// The report the main window gives for the project once it has opened it: the result its charts
// show and its cam, when there are any. A report needs no solution. Named as the project file.
ReportData projectReport(const Options& options, const Project& project) {
  const std::optional<std::string> file =
      options.positional.empty() ? std::nullopt : std::optional(options.positional.front());
  MainController controller(options.language);
  controller.loadProject(project);
  return projectReportData(controller, exportBaseName(file, options.language));
}

int exportPdfCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language, {"--example", "-o", "--lang"}, 1, "cliHelpExportPdf", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = projectFromOptions(options);
  writeFileSafely(output, writeReportPdf(projectReport(options, project)), sourceFiles(options),
                  language, "exportSaveError");
  return 0;
}

// One chart of the project as the main window draws it once it has opened the project, in the
// --unit length unit (the project's by default).
int exportSvgCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language, {"--example", "-o", "--chart", "--unit", "--lang"}, 1,
                   "cliHelpExportSvg", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string_view chartName = options.get("--chart").value_or("");
  const FigureKind kind = parseChoice<FigureKind>("--chart", chartName, language);
  const std::optional<MeasurementUnit> unit = optionalChoice<MeasurementUnit>(options, "--unit");
  const std::string output = outputPath(options, sourceFiles(options));
  Project project = projectFromOptions(options);
  if (unit) project.settings.measurementUnit = *unit;
  refuseUncalculable(project, language);
  MainController controller(language);
  controller.loadProject(project);
  const auto figure = chartFigure(controller, kind);
  if (const auto* problem = std::get_if<Message>(&figure)) {
    throw RefusedInput(translate(
        "chartUnavailable",
        {{"chart", std::string(chartName)}, {"reason", problem->text(language)}}, language));
  }
  writeFileSafely(output, chartSvg(std::get<ChartFigure>(figure)), sourceFiles(options), language,
                  "exportSaveError");
  return 0;
}

}  // namespace

// "export FORMAT ...": the format is the first bare argument, wherever the options stand
// ("export --lang pt dxf ...").
int exportCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  std::vector<std::string> rest(args.begin(), args.end());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--example" || arg == "-o" || arg == "--unit" || arg == "--lang" ||
        arg == "--chart") {
      ++i;  // its value
      continue;
    }
    if (arg.starts_with("-") && arg != "-") continue;
    const std::optional<ExportFormat> format = parseEnum<ExportFormat>(arg);
    if (!format) break;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    switch (*format) {
      case ExportFormat::dxf:
        return exportDxfCommand(rest, language, out);
      case ExportFormat::xlsx:
        return exportXlsxCommand(rest, language, out);
      case ExportFormat::pdf:
        return exportPdfCommand(rest, language, out);
      case ExportFormat::svg:
        return exportSvgCommand(rest, language, out);
    }
  }
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
      std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
    out << translate("cliHelpExport", {}, language);
    return 0;
  }
  throw expectsChoice("export", choiceNames<ExportFormat>(), language);
}

}  // namespace cli

}  // namespace lobewright
