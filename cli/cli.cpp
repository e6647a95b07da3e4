#include "cli/cli.h"

#include "base/angles.h"
#include "base/decimal.h"
#include "base/file_output.h"
#include "base/json_writer.h"
#include "correction/correction_run.h"
#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "export/dxf.h"
#include "export/export_names.h"
#include "export/pdf.h"
#include "export/svg.h"
#include "export/tables.h"
#include "export/xlsx.h"
#include "geometry/dynamics.h"
#include "i18n/dictionary.h"
#include "i18n/environment_language.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_file_input.h"
#include "project/project_text.h"
#include "workspace/cam_model.h"
#include "workspace/chart_figures.h"
#include "workspace/cycle_rules.h"
#include "workspace/main_controller.h"
#include "workspace/report_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

namespace lobewright {

namespace {

constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Raised for anything wrong with the command line itself.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An input the program refuses, with its translated message.
struct RefusedInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::pair<std::string, std::string>> repeated;  // every --name value, in order
  std::vector<std::string> flags;
  std::vector<std::string> positional;
  bool help = false;

  bool has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }

  std::optional<std::string_view> get(std::string_view name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }

  std::vector<std::string_view> all(std::string_view name) const {
    std::vector<std::string_view> found;
    for (const auto& [option, value] : repeated) {
      if (option == name) found.push_back(value);
    }
    return found;
  }
};

// Parses "--name value" pairs (only the listed names), the listed flags that take no value and up
// to `positionals` bare arguments.
Options parseOptions(std::span<const std::string> args,
                     std::initializer_list<std::string_view> allowed, std::size_t positionals,
                     std::initializer_list<std::string_view> flags) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (!arg.starts_with("-") || arg == "-") {
      if (options.positional.size() >= positionals)
        throw UsageError(translate("cliUnexpectedArgument", {{"argument", arg}}));
      options.positional.push_back(arg);
      continue;
    }
    if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      options.flags.push_back(arg);
      continue;
    }
    bool known = false;
    for (const std::string_view name : allowed) known = known || arg == name;
    if (!known) throw UsageError(translate("cliUnknownArgument", {{"argument", arg}}));
    if (i + 1 >= args.size()) throw UsageError(translate("cliNeedsValue", {{"option", arg}}));
    options.values[arg] = args[++i];
    options.repeated.emplace_back(arg, args[i]);
  }
  return options;
}

double parseNumber(std::string_view option, std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    throw UsageError(translate("cliExpectsNumber",
                               {{"option", std::string(option)}, {"text", std::string(text)}}));
  }
  return value;
}

// "a, b or c" in the current language.
std::string choiceList(std::initializer_list<std::string_view> choices) {
  std::string list;
  const auto last = choices.end() - 1;
  for (auto it = choices.begin(); it != last; ++it) {
    if (!list.empty()) list += ", ";
    list += *it;
  }
  if (list.empty()) return std::string(*last);
  return translate("cliChoiceList", {{"list", list}, {"last", std::string(*last)}});
}

UsageError expectsChoice(std::string_view option, std::initializer_list<std::string_view> choices) {
  return UsageError(translate("cliExpectsChoice",
                              {{"option", std::string(option)}, {"choices", choiceList(choices)}}));
}

// Sets the language of every message before the arguments are parsed, so that usage errors come
// out in it too: --lang when given (its value is the next argument), else the environment's. An
// invalid --lang is reported in the environment's language.
void applyLanguage(std::span<const std::string> args) {
  setCurrentLanguage(languageFromEnvironment());
  std::optional<std::string_view> code;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--lang") code = args[i + 1];  // the last one wins, as in parseOptions
  }
  if (!code) return;
  const auto language = parseLanguage(*code);
  if (!language) throw expectsChoice("--lang", {"pt", "en"});
  setCurrentLanguage(*language);
}

int exampleNumber(std::string_view text) {
  const double number = parseNumber("example", text);
  if (number != 1 && number != 2 && number != 3) throw UsageError(translate("cliExampleNumbers"));
  return static_cast<int>(number);
}

// A project file, refused with the message of whatever keeps it from being a project.
Project readProjectPath(const std::string& path) {
  const ProjectTextRead text = readProjectText(path);
  if (!text.text) throw RefusedInput(projectTextFailure(text, path).text(currentLanguage()));
  const ProjectReadResult read = readProjectFile(*text.text);
  if (!read.project) throw RefusedInput(projectReadFailureMessage(read.failure));
  return *read.project;
}

// The project a command works on: a file named on the command line or a built-in example.
Project projectFromOptions(const Options& options) {
  const auto example = options.get("--example");
  if (example && !options.positional.empty()) throw UsageError(translate("cliFileOrExample"));
  if (example) return exampleProject(exampleNumber(*example));
  if (options.positional.empty()) throw UsageError(translate("cliProjectNeeded"));
  return loadedInWorkspace(readProjectPath(options.positional.front()));
}

// The project file named on the command line, if any: what the command's output must not
// replace.
std::vector<std::string> sourceFiles(const Options& options) {
  if (options.positional.empty()) return {};
  return {options.positional.front()};
}

// Replaces the file whole, so that a failed write never destroys the previous one, and never
// over one of `sources`. A failure is reported with the message of `failureKey` and the
// system's reason.
void writeFileSafely(const std::string& path, const std::string& text,
                     std::vector<std::string> sources,
                     std::string_view failureKey = "projectSaveError") {
  const std::error_code error = replaceFileContent(path, text, {std::move(sources)});
  if (error == FileError::replacesSource) throw UsageError(translate("cliOutputIsSource"));
  if (error) throw RefusedInput(translate(failureKey) + " (" + error.message() + ")");
}

// -o, refused before any work when it names one of `sources` (as the write would refuse it).
std::string outputPath(const Options& options, const std::vector<std::string>& sources = {}) {
  const auto path = options.get("-o");
  if (!path || path->empty()) throw UsageError(translate("cliOutputNeeded"));
  std::string output(*path);
  if (wouldReplaceSource(output, sources)) throw UsageError(translate("cliOutputIsSource"));
  return output;
}

// The main window calculates nothing from points it refuses (a zero span, a cycle past 360°);
// neither does any command that calculates.
void refuseUncalculable(const Project& project) {
  if (const std::optional<Message> problem = calculationProblem(project.points)) {
    throw RefusedInput(problem->text(currentLanguage()));
  }
}

// Solves a project as the main window does, refusing the points it refuses.
Solution solveProject(const Project& project, double resolution) {
  refuseUncalculable(project);
  std::optional<CycleResult> result =
      solveWorkspaceCycle(project.points, project.selectedCurves, resolution, false,
                          project.curveMatchMode, project.customCurves);
  if (!result) throw RefusedInput(translate("errorNoSequenceSolution"));
  return std::move(result->plot);
}

// The project's own resolution unless --resolution overrides it.
double resolutionFromOptions(const Options& options, const Project& project) {
  const auto text = options.get("--resolution");
  if (!text) return project.settings.resultResolution;
  ProjectSettings settings = project.settings;
  settings.resultResolution = parseNumber("--resolution", *text);
  if (!(settings.resultResolution > 0))
    throw UsageError(translate("cliExpectsPositive", {{"option", "--resolution"}}));
  // Raised to the lowest resolution as the same value read from the file is.
  return workspaceSettings(settings).resultResolution;
}

std::string formatOption(const Options& options, std::string_view fallback) {
  const std::string format(options.get("--format").value_or(fallback));
  if (format != "json" && format != "csv") throw expectsChoice("--format", {"json", "csv"});
  return format;
}

// Parses a command's arguments; nothing when the user asked for help, which is then printed.
std::optional<Options> startCommand(std::span<const std::string> args,
                                    std::initializer_list<std::string_view> allowed,
                                    std::size_t positionals, std::string_view helpKey,
                                    std::ostream& out,
                                    std::initializer_list<std::string_view> flags = {}) {
  Options options = parseOptions(args, allowed, positionals, flags);
  if (options.help) {
    out << translate(helpKey);
    return std::nullopt;
  }
  return options;
}

int solveCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"--example", "--resolution", "--format", "--lang"}, 1,
                                    "cliHelpSolve", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format = formatOption(options, "csv");
  const Project project = projectFromOptions(options);
  const Solution solution = solveProject(project, resolutionFromOptions(options, project));
  out << (format == "json" ? solutionJson(solution) + '\n' : solutionCsv(solution));
  return 0;
}

// The project's cam data with the values given on the command line typed over them, then the
// solution handed in: what was not given is filled exactly as the cam data panel fills it.
CamModel camModelFromOptions(const Options& options, const Project& project, Solution solution) {
  CamModel model(project.settings, currentLanguage());
  model.load(project.cam, project.settings, std::nullopt);
  if (const auto follower = options.get("--follower")) {
    const auto parsed = parseEnum<FollowerType>(*follower);
    if (!parsed) throw expectsChoice("--follower", {"flat", "roller"});
    model.setFollower(*parsed);
  }
  if (const auto radius = options.get("--base-radius")) {
    parseNumber("--base-radius", *radius);
    if (model.follower() == FollowerType::flat) {
      model.setFlatRadius(std::string(*radius));
    } else {
      model.setRollerBaseRadius(std::string(*radius));
    }
  }
  if (const auto radius = options.get("--roller-radius")) {
    parseNumber("--roller-radius", *radius);
    model.setRollerRadius(std::string(*radius));
  }
  if (const auto eccentricity = options.get("--eccentricity")) {
    parseNumber("--eccentricity", *eccentricity);
    model.setRollerEccentricity(std::string(*eccentricity));
  }
  model.setSolution(std::move(solution));
  return model;
}

int profileCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args,
                   {"--example", "--follower", "--base-radius", "--roller-radius", "--eccentricity",
                    "--direction", "--resolution", "--format", "--lang"},
                   1, "cliHelpProfile", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format = formatOption(options, "json");
  Project project = projectFromOptions(options);
  if (const auto direction = options.get("--direction")) {
    const auto parsed = parseEnum<RotationDirection>(*direction);
    if (!parsed) throw expectsChoice("--direction", {"clockwise", "counterclockwise"});
    project.settings.rotationDirection = *parsed;
  }
  const CamModel model = camModelFromOptions(
      options, project, solveProject(project, resolutionFromOptions(options, project)));
  if (model.profileError()) throw RefusedInput(*model.profileError());
  const Profile& profile = *model.profile();
  if (format == "csv") {
    writeProfileCsv(*model.solution(), profile, out);
  } else {
    out << profileJson(profile, model.follower(), project.settings.rotationDirection) << '\n';
  }
  return 0;
}

// The project's dynamic data with the values given on the command line typed over them.
DynamicsData dynamicsFromOptions(const Options& options, DynamicsData data) {
  const std::pair<std::string_view, std::optional<double>*> given[] = {
      {"--mass", &data.mass},
      {"--spring", &data.springRate},
      {"--preload", &data.preload},
      {"--damping", &data.damping},
      {"--external-load", &data.externalLoad},
      {"--safety", &data.safetyFactor}};
  for (const auto& [option, value] : given) {
    if (const auto text = options.get(option)) *value = parseNumber(option, *text);
  }
  return data;
}

int dynamicsCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args,
                   {"--example", "--mass", "--spring", "--preload", "--damping", "--external-load",
                    "--speed", "--safety", "--resolution", "--format", "--lang"},
                   1, "cliHelpDynamics", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format = formatOption(options, "json");
  const Project project = projectFromOptions(options);
  const DynamicsData data = dynamicsFromOptions(options, project.dynamics);
  const auto inputs = dynamicsInputs(data);
  if (const auto* problem = std::get_if<Message>(&inputs)) {
    throw RefusedInput(problem->text(currentLanguage()));
  }
  double angularVelocity = 0;
  if (const auto speed = options.get("--speed")) {
    angularVelocity = rpmToRadiansPerSecond(parseNumber("--speed", *speed));
  } else {
    CamModel model(project.settings, currentLanguage());
    model.load(project.cam, project.settings, std::nullopt);
    angularVelocity = model.angularVelocity();
  }
  const Solution solution = solveProject(project, resolutionFromOptions(options, project));
  const auto dynamics = projectDynamics(project.points, data, solution, angularVelocity);
  if (const auto* problem = std::get_if<Message>(&dynamics)) {
    throw RefusedInput(problem->text(currentLanguage()));
  }
  const Dynamics& result = std::get<Dynamics>(dynamics);
  out << (format == "csv"
              ? dynamicsCsv(result)
              : dynamicsJson(result, std::get<DynamicsInputs>(inputs), angularVelocity) + '\n');
  return 0;
}

// Runs a calculation; a refusal of the project, by the workspace's rules or by the engine, comes
// back as its message in the current language.
template <typename Calculation>
std::optional<std::string> refusalOf(Calculation&& calculate) {
  try {
    calculate();
    return std::nullopt;
  } catch (const RefusedInput& e) {
    return e.what();
  } catch (const EngineError& e) {
    return e.what();
  } catch (const CustomCurveError& e) {
    return e.message().text(currentLanguage());
  }
}

// What the main window would hold for the project and the exports write: its Solution, the
// Profile and the angular velocity. A project without a profile (points that cannot be
// calculated, no solution, a cam the synthesis refuses) is refused with the reason.
struct ExportedDesign {
  Solution solution;
  Profile profile;
  double angularVelocity = 0;
};

ExportedDesign exportedDesign(const Options& options, const Project& project) {
  std::optional<ExportedDesign> design;
  std::string reason;
  const std::optional<std::string> refusal = refusalOf([&] {
    const CamModel model = camModelFromOptions(
        options, project, solveProject(project, resolutionFromOptions(options, project)));
    if (model.profile()) {
      design = ExportedDesign{*model.solution(), *model.profile(), model.angularVelocity()};
    } else {
      reason = model.profileError().value_or(translate("profileCalculationError"));
    }
  });
  if (design) return std::move(*design);
  throw RefusedInput(translate("cliExportNoProfile", {{"reason", refusal.value_or(reason)}}));
}

int exportDxfCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "-o", "--unit", "--lang"}, 1, "cliHelpExport", out);
  if (!started) return 0;
  const Options& options = *started;
  std::optional<MeasurementUnit> unit;
  if (const auto text = options.get("--unit")) {
    unit = parseEnum<MeasurementUnit>(*text);
    if (!unit) throw expectsChoice("--unit", {"mm", "in"});
  }
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = projectFromOptions(options);
  const Profile profile = exportedDesign(options, project).profile;
  std::string text;
  try {
    text = camDxf(profile.points, unit.value_or(project.settings.measurementUnit));
  } catch (const std::domain_error&) {  // a coordinate that is not a number
    throw RefusedInput(translate("exportSaveError"));
  }
  writeFileSafely(output, text, sourceFiles(options), "exportSaveError");
  return 0;
}

int exportXlsxCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "-o", "--lang"}, 1, "cliHelpExportXlsx", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = projectFromOptions(options);
  const ExportedDesign design = exportedDesign(options, project);
  std::string bytes;
  try {
    bytes = dataWorkbook(design.solution, design.profile, design.angularVelocity, project,
                         currentLanguage());
  } catch (const XlsxError& e) {
    throw RefusedInput(translate("exportSaveError") + " (" + e.what() + ")");
  }
  writeFileSafely(output, bytes, sourceFiles(options), "exportSaveError");
  return 0;
}

// The report the main window gives for the project once it has opened it: the result its charts
// show and its cam, when there are any. A report needs no solution. Named as the project file.
ReportData projectReport(const Options& options, const Project& project) {
  const std::optional<std::string> file =
      options.positional.empty() ? std::nullopt : std::optional(options.positional.front());
  MainController controller(currentLanguage());
  controller.loadProject(project);
  return projectReportData(controller, exportBaseName(file, currentLanguage()));
}

int exportPdfCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "-o", "--lang"}, 1, "cliHelpExportPdf", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = projectFromOptions(options);
  writeFileSafely(output, writeReportPdf(projectReport(options, project)), sourceFiles(options),
                  "exportSaveError");
  return 0;
}

// One chart of the project as the main window draws it once it has opened the project, in the
// --unit length unit (the project's by default).
int exportSvgCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"--example", "-o", "--chart", "--unit", "--lang"}, 1,
                                    "cliHelpExportSvg", out);
  if (!started) return 0;
  const Options& options = *started;
  const auto chartName = options.get("--chart");
  const std::optional<FigureKind> kind = parseFigureKind(chartName.value_or(""));
  if (!kind)
    throw expectsChoice("--chart", {"displacement", "svaj", "pressure", "curvature", "cam"});
  std::optional<MeasurementUnit> unit;
  if (const auto text = options.get("--unit")) {
    unit = parseEnum<MeasurementUnit>(*text);
    if (!unit) throw expectsChoice("--unit", {"mm", "in"});
  }
  const std::string output = outputPath(options, sourceFiles(options));
  Project project = projectFromOptions(options);
  if (unit) project.settings.measurementUnit = *unit;
  refuseUncalculable(project);
  MainController controller(currentLanguage());
  controller.loadProject(project);
  const auto figure = chartFigure(controller, *kind);
  if (const auto* problem = std::get_if<Message>(&figure)) {
    throw RefusedInput(translate(
        "chartUnavailable",
        {{"chart", std::string(*chartName)}, {"reason", problem->text(currentLanguage())}}));
  }
  writeFileSafely(output, chartSvg(std::get<ChartFigure>(figure)), sourceFiles(options),
                  "exportSaveError");
  return 0;
}

// "export FORMAT ...": the format is the first bare argument, wherever the options stand
// ("export --lang pt dxf ...").
int exportCommand(std::span<const std::string> args, std::ostream& out) {
  std::vector<std::string> rest(args.begin(), args.end());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--example" || arg == "-o" || arg == "--unit" || arg == "--lang" ||
        arg == "--chart") {
      ++i;  // its value
      continue;
    }
    if (arg.starts_with("-") && arg != "-") continue;
    if (arg != "dxf" && arg != "xlsx" && arg != "pdf" && arg != "svg") break;
    const std::string format = arg;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    if (format == "pdf") return exportPdfCommand(rest, out);
    if (format == "svg") return exportSvgCommand(rest, out);
    return format == "dxf" ? exportDxfCommand(rest, out) : exportXlsxCommand(rest, out);
  }
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
      std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
    out << translate("cliHelpExport");
    return 0;
  }
  throw expectsChoice("export", {"dxf", "xlsx", "pdf", "svg"});
}

int checkCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"--lang"}, 1, "cliHelpCheck", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError(translate("cliProjectFileNeeded"));
  const Project project = readProjectPath(options.positional.front());
  std::size_t chosen = 0;
  for (const std::string& curve : project.selectedCurves) chosen += curve.empty() ? 0 : 1;
  const auto count = [](std::size_t n, std::string_view one, std::string_view many) {
    return translate(n == 1 ? one : many, {{"count", std::to_string(n)}});
  };
  out << translate("cliCheckValid") << '\n'
      << count(project.points.size(), "cliSummaryPoint", "cliSummaryPoints") << ", "
      << count(project.points.size() - 1, "cliSummarySegment", "cliSummarySegments") << " ("
      << translate("cliSummaryWithLaw", {{"count", std::to_string(chosen)}}) << "), "
      << count(project.customCurves.size(), "cliSummaryCustomCurve", "cliSummaryCustomCurves")
      << ", "
      << translate(project.cam.follower == FollowerType::flat ? "cliSummaryFlatFollower"
                                                              : "cliSummaryRollerFollower")
      << '\n';
  // A valid file may still hold a project that solve refuses (a zero span, a resolution beyond
  // the sample limit, a custom curve that cannot be built): worth saying, with solve's reason.
  const Project loaded = loadedInWorkspace(project);
  if (const std::optional<std::string> refusal =
          refusalOf([&] { solveProject(loaded, loaded.settings.resultResolution); })) {
    out << translate("cliCheckNotCalculable", {{"reason", *refusal}}) << '\n';
  }
  return 0;
}

int exampleCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"-o", "--lang"}, 1, "cliHelpExample", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError(translate("cliExampleNeeded"));
  const Project project = exampleProject(exampleNumber(options.positional.front()));
  writeFileSafely(outputPath(options), writeProjectFile(project), {});
  return 0;
}

int formatCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"-o", "--lang"}, 1, "cliHelpFormat", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError(translate("cliProjectFileNeeded"));
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = readProjectPath(options.positional.front());
  writeFileSafely(output, writeProjectFile(project), sourceFiles(options));
  return 0;
}

constexpr double kMaxSuggestLimit = 100000;

MatchMode matchFromOptions(const Options& options, const Project& project) {
  const auto text = options.get("--match");
  if (!text) return project.curveMatchMode;
  const auto mode = parseEnum<MatchMode>(*text);
  if (!mode) throw expectsChoice("--match", {"va", "vaj"});
  return *mode;
}

int suggestCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"--example", "--limit", "--sort", "--match", "--lang"},
                                    1, "cliHelpSuggest", out, {"--impulsive"});
  if (!started) return 0;
  const Options& options = *started;
  int limit = kDefaultSolutionLimit;
  if (const auto text = options.get("--limit")) {
    const double value = parseNumber("--limit", *text);
    // Sorting holds every sequence before printing; the search refuses lists beyond its budget.
    if (!(value >= 1 && value <= kMaxSuggestLimit) || value != std::floor(value)) {
      throw UsageError(translate("cliExpectsWholeNumber",
                                 {{"option", "--limit"}, {"lowest", "1"}, {"highest", "100000"}}));
    }
    limit = static_cast<int>(value);
  }
  std::optional<SortCriterion> criterion;
  if (const auto text = options.get("--sort")) {
    criterion = parseEnum<SortCriterion>(*text);
    if (!criterion) throw expectsChoice("--sort", {"acceleration", "jerk", "pressure", "compact"});
  }
  const Project project = projectFromOptions(options);
  refuseUncalculable(project);
  const MatchRule rule{matchFromOptions(options, project),
                       options.has("--impulsive") || project.settings.considerImpulsiveEvents};
  const std::vector<std::string_view> allowed = searchOptions(project.settings);
  // Lines go out in pieces: a long list is never held as one text.
  std::string text;
  const auto print = [&](const auto& sequence) {
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      if (k > 0) text += " - ";
      text += sequence[k];
    }
    text += '\n';
    if (text.size() >= 65536) {
      out << text;
      text.clear();
    }
  };
  bool truncated = false;
  if (criterion) {
    const EnumerationResult result =
        enumeratePossibleSolutions(project.points, limit, rule, allowed);
    if (result.profiles.empty()) throw RefusedInput(translate("errorNoSuggestedSolutions"));
    for (const CurveSequence& sequence :
         sortPossibleSolutions(project.points, result.profiles, *criterion, result.customCurves,
                               sortRollerData(project.cam, project.settings))) {
      print(sequence);
    }
    truncated = result.truncated;
  } else {
    // In search order each sequence is printed as it is found.
    const EnumerationSummary summary = visitPossibleSolutions(
        project.points, limit, rule, allowed,
        [&](std::span<const std::string_view> sequence) { print(sequence); });
    if (summary.count == 0) throw RefusedInput(translate("errorNoSuggestedSolutions"));
    truncated = summary.truncated;
  }
  text += truncated ? "truncated: true\n" : "truncated: false\n";
  out << text;
  return 0;
}

// Gaps as text: 8 decimals like the solved samples; a gap that cannot be measured (a law that
// cannot be evaluated there) shows as "-".
std::string gapText(double value) {
  if (std::isnan(value)) return "-";
  return csvNumber(std::isfinite(value) ? round8(value) : value);
}

JsonValue diagnosticsJson(std::span<const JunctionDiagnostic> diagnostics) {
  JsonValue json = JsonValue::array();
  for (const JunctionDiagnostic& d : diagnostics) {
    JsonValue item = JsonValue::object();
    item["index"] = d.index;
    item["fromSegment"] = d.fromSegment;
    item["toSegment"] = d.toSegment;
    item["fromCurve"] = d.fromCurve;
    item["toCurve"] = d.toCurve;
    item["displacementGap"] = jsonNumber(d.displacementGap);
    item["velocityGap"] = jsonNumber(d.velocityGap);
    item["accelerationGap"] = jsonNumber(d.accelerationGap);
    item["jerkGap"] = jsonNumber(d.jerkGap);
    item["kind"] = std::string(enumText(d.kind));
    JsonValue means = JsonValue::array();
    for (const CorrectionMeans m : d.adjustableBy) means.push_back(std::string(enumText(m)));
    item["adjustableBy"] = std::move(means);
    json.push_back(std::move(item));
  }
  return json;
}

int diagnoseCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "--match", "--format", "--lang"}, 1, "cliHelpDiagnose", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format(options.get("--format").value_or("text"));
  if (format != "text" && format != "json") throw expectsChoice("--format", {"text", "json"});
  const Project project = projectFromOptions(options);
  refuseUncalculable(project);
  const std::vector<JunctionDiagnostic> diagnostics =
      diagnoseJunctions(project.points, project.selectedCurves, matchFromOptions(options, project),
                        project.customCurves);
  if (format == "json") {
    out << writeJson(diagnosticsJson(diagnostics), JsonStyle::indented) << '\n';
    return 0;
  }
  std::string text;
  for (const JunctionDiagnostic& d : diagnostics) {
    const auto curve = [](const std::string& code) {
      return code.empty() ? std::string("-") : code;
    };
    text += std::to_string(d.index) + ' ' + curve(d.fromCurve) + " -> " + curve(d.toCurve) + ' ' +
            std::string(enumText(d.kind)) + " dS=" + gapText(d.displacementGap) +
            " dV=" + gapText(d.velocityGap) + " dA=" + gapText(d.accelerationGap) +
            " dJ=" + gapText(d.jerkGap) + '\n';
  }
  out << text;
  return 0;
}

// A segment number as typed (from 1) turned into its index; the segment must exist.
std::size_t segmentIndex(std::string_view option, std::string_view text, std::size_t count) {
  const double number = parseNumber(option, text);
  if (!(number >= 1 && number <= static_cast<double>(count)) || number != std::floor(number)) {
    throw UsageError(translate(
        "cliExpectsWholeNumber",
        {{"option", std::string(option)}, {"lowest", "1"}, {"highest", std::to_string(count)}}));
  }
  return static_cast<std::size_t>(number) - 1;
}

std::vector<std::size_t> segmentIndexes(const Options& options, std::string_view option,
                                        std::size_t count) {
  std::vector<std::size_t> indexes;
  for (const std::string_view text : options.all(option)) {
    indexes.push_back(segmentIndex(option, text, count));
  }
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

double percentOption(const Options& options, std::string_view option, double highest) {
  const double value = parseNumber(option, *options.get(option));
  if (!(value >= 0 && value <= highest)) {
    throw UsageError(translate(
        "cliExpectsRange",
        {{"option", std::string(option)}, {"lowest", "0"}, {"highest", ecmaNumberText(highest)}}));
  }
  return value;
}

// The correction window's starting options, with what the command line gives typed over them.
CorrectionOptions correctionOptionsFrom(const Options& options, const Project& project) {
  CorrectionOptions correction;
  const auto mode = options.get("--mode");
  const auto parsed = mode ? parseEnum<CorrectionMode>(*mode) : std::nullopt;
  if (!parsed) {
    throw expectsChoice("--mode",
                        {"beta", "length", "beta-length", "curves", "transition", "conditioned"});
  }
  correction.mode = *parsed;
  const std::size_t segments = project.points.size() - 1;
  correction.lockedSegments = segmentIndexes(options, "--lock-segment", segments);
  correction.lockedLengths = segmentIndexes(options, "--lock-length", segments);
  if (options.get("--max-beta-percent")) {
    correction.maximumVariationEnabled = true;
    correction.maximumBetaVariationPercent = percentOption(options, "--max-beta-percent", 100);
  }
  if (options.get("--max-delta-percent")) {
    correction.maximumVariationEnabled = true;
    correction.maximumDeltaVariationPercent = percentOption(options, "--max-delta-percent", 10000);
  }
  const int decimals = std::clamp(project.settings.displayDecimalPlaces, 0, 8);
  correction.minimumBeta = std::pow(10.0, -decimals);
  if (const auto text = options.get("--minimum-beta")) {
    correction.minimumBeta = parseNumber("--minimum-beta", *text);
    if (!(correction.minimumBeta > 0)) {
      throw UsageError(translate("cliExpectsPositive", {{"option", "--minimum-beta"}}));
    }
  }
  correction.adjustEccentricity = options.has("--adjust-eccentricity");
  return correction;
}

JsonValue correctionMetricsJson(const CorrectionMetrics& m) {
  JsonValue json = JsonValue::object();
  json["changeScore"] = jsonNumber(m.changeScore);
  json["changedBetas"] = m.changedBetas;
  json["changedLengths"] = m.changedLengths;
  json["changedCurves"] = m.changedCurves;
  json["changedEccentricity"] = m.changedEccentricity;
  json["maximumVelocity"] = jsonNumber(m.maximumVelocity);
  json["maximumAcceleration"] = jsonNumber(m.maximumAcceleration);
  json["maximumJerk"] = jsonNumber(m.maximumJerk);
  json["maximumJerkJump"] = jsonNumber(m.maximumJerkJump);
  json["minimumBaseRadius"] = jsonNumber(m.minimumBaseRadius);
  json["minimumPrimitiveRadius"] = jsonNumber(m.minimumPrimitiveRadius);
  json["maximumPressureAngle"] = jsonNumber(m.maximumPressureAngle);
  json["minimumCurvatureRadius"] = jsonNumber(m.minimumCurvatureRadius);
  return json;
}

JsonValue correctionJson(const CorrectionRunResult& result) {
  JsonValue json = JsonValue::object();
  json["failure"] = std::string(enumText(result.failure));
  json["diagnostics"] = diagnosticsJson(result.diagnostics);
  JsonValue solutions = JsonValue::array();
  for (const RankedSolution& solution : result.solutions) {
    JsonValue item = JsonValue::object();
    item["id"] = solution.id;
    item["badge"] = std::string(enumText(solution.badge));
    JsonValue points = JsonValue::array();
    for (const Point& point : solution.points) {
      points.push_back({{"x", jsonNumber(point.x)}, {"y", jsonNumber(point.y)}});
    }
    item["points"] = std::move(points);
    item["curves"] = solution.curves;
    // Custom curves exactly as a project file holds them.
    JsonTextWriter writer(JsonStyle::compact);
    writer.beginArray();
    for (const CustomCurveDefinition& curve : solution.customCurves) writeJson(writer, curve);
    writer.endArray();
    item["customCurves"] = JsonValue::parse(writer.take());
    if (solution.rollerEccentricity) {
      item["rollerEccentricity"] = jsonNumber(*solution.rollerEccentricity);
    }
    item["metrics"] = correctionMetricsJson(solution.metrics);
    solutions.push_back(std::move(item));
  }
  json["solutions"] = std::move(solutions);
  return json;
}

std::string correctionText(const CorrectionRunResult& result) {
  std::string text;
  for (std::size_t rank = 0; rank < result.solutions.size(); ++rank) {
    const RankedSolution& s = result.solutions[rank];
    const CorrectionMetrics& m = s.metrics;
    if (rank > 0) text += '\n';
    text += std::to_string(rank + 1) + ". " + translate(badgeLabelKey(s.badge)) + '\n';
    text += "id: " + s.id + '\n';
    std::string curves, points;
    for (const std::string& curve : s.curves) curves += (curves.empty() ? "" : " - ") + curve;
    for (const Point& point : s.points) {
      points += (points.empty() ? "" : " ") + gapText(point.x) + ',' + gapText(point.y);
    }
    text += "curves: " + curves + '\n';
    text += "points: " + points + '\n';
    if (s.rollerEccentricity) text += "eccentricity: " + gapText(*s.rollerEccentricity) + '\n';
    text += "changed: beta=" + std::to_string(m.changedBetas) +
            " length=" + std::to_string(m.changedLengths) +
            " curves=" + std::to_string(m.changedCurves) +
            " eccentricity=" + (m.changedEccentricity ? "yes" : "no") +
            " score=" + gapText(m.changeScore) + '\n';
    text += "maxV=" + gapText(m.maximumVelocity) + " maxA=" + gapText(m.maximumAcceleration) +
            " maxJ=" + gapText(m.maximumJerk) + " jerkJump=" + gapText(m.maximumJerkJump) + '\n';
    text += "minBaseRadius=" + gapText(m.minimumBaseRadius) +
            " minPitchRadius=" + gapText(m.minimumPrimitiveRadius) +
            " maxPressureAngle=" + gapText(m.maximumPressureAngle) +
            " minCurvatureRadius=" + gapText(m.minimumCurvatureRadius) + '\n';
  }
  return text;
}

// Ranked solution `rank` (from 1) written into the project: points, laws, custom curves and the
// eccentricity, as the main window applies a correction, and the match mode it was found under:
// custom curves take their end derivatives from their neighbours under that mode, so the file
// solves to the listed solution only with it.
Project withCorrection(Project project, const RankedSolution& solution, MatchMode match) {
  project.points = solution.points;
  project.selectedCurves = solution.curves;
  project.customCurves = solution.customCurves;
  project.curveMatchMode = match;
  if (solution.rollerEccentricity && std::isfinite(*solution.rollerEccentricity)) {
    project.cam.rollerEccentricity =
        formatLocaleNumber(*solution.rollerEccentricity, Language::en, 9);
  }
  return project;
}

int correctCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args,
                   {"--example", "--mode", "--objective", "--match", "--lock-segment",
                    "--lock-length", "--max-beta-percent", "--max-delta-percent", "--minimum-beta",
                    "--format", "--apply", "-o", "--lang"},
                   1, "cliHelpCorrect", out, {"--adjust-eccentricity"});
  if (!started) return 0;
  const Options& options = *started;
  const std::string format(options.get("--format").value_or("text"));
  if (format != "text" && format != "json") throw expectsChoice("--format", {"text", "json"});
  CorrectionObjective objective = CorrectionObjective::all;
  if (const auto text = options.get("--objective")) {
    const auto parsed = parseEnum<CorrectionObjective>(*text);
    if (!parsed) {
      throw expectsChoice("--objective",
                          {"acceleration", "jerk", "compact", "change", "pressure", "all"});
    }
    objective = *parsed;
  }
  std::optional<std::size_t> apply;
  std::string output;
  if (const auto text = options.get("--apply")) {
    const double rank = parseNumber("--apply", *text);
    if (!(rank >= 1 && rank <= 5) || rank != std::floor(rank)) {
      throw UsageError(translate("cliExpectsWholeNumber",
                                 {{"option", "--apply"}, {"lowest", "1"}, {"highest", "5"}}));
    }
    apply = static_cast<std::size_t>(rank);
    output = outputPath(options, sourceFiles(options));
  } else if (options.get("-o")) {
    throw UsageError(translate("cliApplyNeeded"));
  }
  const Project project = projectFromOptions(options);
  const std::optional<RollerParameters> roller = rollerParametersOf(project);
  // Pressure angles and the eccentricity belong to a roller: a flat follower has neither to rank
  // or search, which is why the correction window offers neither for it.
  if (!roller && objective == CorrectionObjective::pressure) {
    throw UsageError(translate("cliRollerOnly", {{"option", "--objective pressure"}}));
  }
  if (!roller && options.has("--adjust-eccentricity")) {
    throw UsageError(translate("cliRollerOnly", {{"option", "--adjust-eccentricity"}}));
  }
  refuseUncalculable(project);
  const CorrectionOptions correction = correctionOptionsFrom(options, project);
  const MatchMode match = matchFromOptions(options, project);
  const CorrectionRunResult result =
      runCorrection(project.points, project.selectedCurves, correction, objective, roller, match,
                    project.customCurves);

  const std::string failure = result.failure == CorrectionFailure::none
                                  ? std::string()
                                  : translate(correctionFailureKey(result.failure, match));
  if (apply) {
    if (!failure.empty()) throw RefusedInput(failure);
    if (*apply > result.solutions.size()) {
      throw RefusedInput(translate(
          "cliNoSuchCorrection",
          {{"rank", std::to_string(*apply)}, {"count", std::to_string(result.solutions.size())}}));
    }
    // A solution may hold values a project file does not (a displacement rounded below 0):
    // such a file would never open again, so none is written.
    const std::string text =
        writeProjectFile(withCorrection(project, result.solutions[*apply - 1], match));
    if (!readProjectFile(text).project) throw RefusedInput(translate("cliCorrectionNotWritable"));
    writeFileSafely(output, text, sourceFiles(options));
    return 0;
  }
  if (format == "json") {
    out << writeJson(correctionJson(result), JsonStyle::indented) << '\n';
    return failure.empty() ? 0 : kRefused;
  }
  if (!failure.empty()) throw RefusedInput(failure);
  out << correctionText(result);
  return 0;
}

}  // namespace

int runCli(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  try {
    applyLanguage(args);
    // --lang may also stand before the command; applyLanguage has taken it wherever it stands.
    std::size_t first = 0;
    while (first < args.size() && args[first] == "--lang") {
      if (first + 1 == args.size()) {
        throw UsageError(translate("cliNeedsValue", {{"option", "--lang"}}));
      }
      first += 2;
    }
    if (first == args.size()) {
      err << translate("cliUsage");
      return kUsage;
    }
    const std::string& command = args[first];
    const auto rest = args.subspan(first + 1);
    if (command == "--help" || command == "-h" || command == "help") {
      out << translate("cliUsage");
      return 0;
    }
    if (command == "--version") {
      out << "lobewright-cli " LOBEWRIGHT_VERSION "\n";
      return 0;
    }
    if (command == "solve") return solveCommand(rest, out);
    if (command == "profile") return profileCommand(rest, out);
    if (command == "dynamics") return dynamicsCommand(rest, out);
    if (command == "check") return checkCommand(rest, out);
    if (command == "example") return exampleCommand(rest, out);
    if (command == "format") return formatCommand(rest, out);
    if (command == "suggest") return suggestCommand(rest, out);
    if (command == "diagnose") return diagnoseCommand(rest, out);
    if (command == "correct") return correctCommand(rest, out);
    if (command == "export") return exportCommand(rest, out);
    err << translate("cliUnknownCommand", {{"command", command}}) << "\n" << translate("cliUsage");
    return kUsage;
  } catch (const UsageError& e) {
    err << e.what() << "\n";
    return kUsage;
  } catch (const EngineError& e) {
    err << e.what() << "\n";
    return kRefused;
  } catch (const CustomCurveError& e) {
    err << e.message().text(currentLanguage()) << "\n";
    return kRefused;
  } catch (const RefusedInput& e) {
    err << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace lobewright
