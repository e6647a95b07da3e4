#include "cli/cli.h"

#include "base/decimal.h"
#include "base/file_output.h"
#include "base/json_writer.h"
#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "export/dxf.h"
#include "export/export_names.h"
#include "export/pdf.h"
#include "export/tables.h"
#include "export/xlsx.h"
#include "i18n/dictionary.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_file_input.h"
#include "workspace/cam_model.h"
#include "workspace/cycle_rules.h"
#include "workspace/main_controller.h"
#include "workspace/report_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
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

Language languageFromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return std::string_view(value).starts_with("pt") ? Language::pt : Language::en;
    }
  }
  return Language::en;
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
  if (!text.text) throw RefusedInput(projectTextFailureMessage(text.failure));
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

// Replaces the file whole, so that a failed write never destroys the previous one. A failure is
// reported with the message of `failureKey` and the system's reason.
void writeFileSafely(const std::string& path, const std::string& text,
                     std::string_view failureKey = "projectSaveError") {
  if (const std::error_code error = replaceFileContent(path, text)) {
    throw RefusedInput(translate(failureKey) + " (" + error.message() + ")");
  }
}

std::string outputPath(const Options& options) {
  const auto path = options.get("-o");
  if (!path || path->empty()) throw UsageError(translate("cliOutputNeeded"));
  return std::string(*path);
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
  const double resolution = parseNumber("--resolution", *text);
  if (!(resolution > 0))
    throw UsageError(translate("cliExpectsPositive", {{"option", "--resolution"}}));
  return resolution;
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
CamModel camModelFromOptions(const Options& options, const Project& project,
                             const Solution& solution) {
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
  model.setSolution(solution);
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
  const Solution solution = solveProject(project, resolutionFromOptions(options, project));
  const CamModel model = camModelFromOptions(options, project, solution);
  if (model.profileError()) throw RefusedInput(*model.profileError());
  const Profile& profile = *model.profile();

  out << (format == "csv"
              ? profileCsv(solution, profile)
              : profileJson(profile, model.follower(), project.settings.rotationDirection) + '\n');
  return 0;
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
  std::string reason;
  try {
    Solution solution = solveProject(project, resolutionFromOptions(options, project));
    const CamModel model = camModelFromOptions(options, project, solution);
    if (model.profile()) return {std::move(solution), *model.profile(), model.angularVelocity()};
    reason = model.profileError().value_or(translate("profileCalculationError"));
  } catch (const RefusedInput& e) {
    reason = e.what();
  } catch (const EngineError& e) {
    reason = e.what();
  } catch (const CustomCurveError& e) {
    reason = e.message().text(currentLanguage());
  }
  throw RefusedInput(translate("cliExportNoProfile", {{"reason", reason}}));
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
  const std::string output = outputPath(options);
  const Project project = projectFromOptions(options);
  const Profile profile = exportedDesign(options, project).profile;
  std::string text;
  try {
    text = camDxf(profile.points, unit.value_or(project.settings.measurementUnit));
  } catch (const std::domain_error&) {  // a coordinate that is not a number
    throw RefusedInput(translate("exportSaveError"));
  }
  writeFileSafely(output, text, "exportSaveError");
  return 0;
}

int exportXlsxCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "-o", "--lang"}, 1, "cliHelpExportXlsx", out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string output = outputPath(options);
  const Project project = projectFromOptions(options);
  const ExportedDesign design = exportedDesign(options, project);
  std::string bytes;
  try {
    bytes = dataWorkbook(design.solution, design.profile, design.angularVelocity, project,
                         currentLanguage());
  } catch (const XlsxError& e) {
    throw RefusedInput(translate("exportSaveError") + " (" + e.what() + ")");
  }
  writeFileSafely(output, bytes, "exportSaveError");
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
  const std::string output = outputPath(options);
  const Project project = projectFromOptions(options);
  writeFileSafely(output, writeReportPdf(projectReport(options, project)), "exportSaveError");
  return 0;
}

// "export FORMAT ...": the format is the first bare argument, wherever the options stand
// ("export --lang pt dxf ...").
int exportCommand(std::span<const std::string> args, std::ostream& out) {
  std::vector<std::string> rest(args.begin(), args.end());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--example" || arg == "-o" || arg == "--unit" || arg == "--lang") {
      ++i;  // its value
      continue;
    }
    if (arg.starts_with("-") && arg != "-") continue;
    if (arg != "dxf" && arg != "xlsx" && arg != "pdf") break;
    const std::string format = arg;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    if (format == "pdf") return exportPdfCommand(rest, out);
    return format == "dxf" ? exportDxfCommand(rest, out) : exportXlsxCommand(rest, out);
  }
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
      std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
    out << translate("cliHelpExport");
    return 0;
  }
  throw expectsChoice("export", {"dxf", "xlsx", "pdf"});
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
  // A file may hold points the main window refuses to calculate: valid, but worth saying.
  if (const std::optional<Message> problem = calculationProblem(project.points)) {
    out << translate("cliCheckNotCalculable", {{"reason", problem->text(currentLanguage())}})
        << '\n';
  }
  return 0;
}

int exampleCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"-o", "--lang"}, 1, "cliHelpExample", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError(translate("cliExampleNeeded"));
  const Project project = exampleProject(exampleNumber(options.positional.front()));
  writeFileSafely(outputPath(options), writeProjectFile(project));
  return 0;
}

int formatCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"-o", "--lang"}, 1, "cliHelpFormat", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError(translate("cliProjectFileNeeded"));
  const std::string output = outputPath(options);
  const Project project = readProjectPath(options.positional.front());
  writeFileSafely(output, writeProjectFile(project));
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
    out << writeJson(json, JsonStyle::indented) << '\n';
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

}  // namespace

int runCli(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    setCurrentLanguage(languageFromEnvironment());
    err << translate("cliUsage");
    return kUsage;
  }
  const std::string& command = args.front();
  const auto rest = args.subspan(1);
  try {
    applyLanguage(args);
    if (command == "--help" || command == "-h" || command == "help") {
      out << translate("cliUsage");
      return 0;
    }
    if (command == "solve") return solveCommand(rest, out);
    if (command == "profile") return profileCommand(rest, out);
    if (command == "check") return checkCommand(rest, out);
    if (command == "example") return exampleCommand(rest, out);
    if (command == "format") return formatCommand(rest, out);
    if (command == "suggest") return suggestCommand(rest, out);
    if (command == "diagnose") return diagnoseCommand(rest, out);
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
