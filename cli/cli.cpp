#include "cli/cli.h"

#include "base/decimal.h"
#include "base/json_writer.h"
#include "base/utf8.h"
#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "geometry/cam_model.h"
#include "i18n/dictionary.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "project/project_file.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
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
      if (options.positional.size() >= positionals) throw UsageError("unexpected argument: " + arg);
      options.positional.push_back(arg);
      continue;
    }
    if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      options.flags.push_back(arg);
      continue;
    }
    bool known = false;
    for (const std::string_view name : allowed) known = known || arg == name;
    if (!known) throw UsageError("unknown argument: " + arg);
    if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
    options.values[arg] = args[++i];
  }
  return options;
}

double parseNumber(std::string_view option, std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    throw UsageError(std::string(option) + " expects a number, not '" + std::string(text) + "'");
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

void applyLanguage(const Options& options) {
  const auto code = options.get("--lang");
  if (!code) {
    setCurrentLanguage(languageFromEnvironment());
    return;
  }
  const auto language = parseLanguage(*code);
  if (!language) throw UsageError("--lang expects pt or en");
  setCurrentLanguage(*language);
}

int exampleNumber(std::string_view text) {
  const double number = parseNumber("example", text);
  if (number != 1 && number != 2 && number != 3) throw UsageError("the examples are 1, 2 and 3");
  return static_cast<int>(number);
}

// A project file's text: refused when it is too large to be a project, unreadable or not UTF-8.
std::string readProjectText(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxProjectFileBytes) throw RefusedInput(translate("projectFileTooLarge"));
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  if (!file || !(bytes << file.rdbuf())) throw RefusedInput(translate("projectReadError"));
  std::string text = std::move(bytes).str();
  if (text.size() > kMaxProjectFileBytes) throw RefusedInput(translate("projectFileTooLarge"));
  if (!isValidUtf8(text)) throw RefusedInput(translate("projectReadError"));
  return text;
}

Project readProjectPath(const std::string& path) {
  const ProjectReadResult read = readProjectFile(readProjectText(path));
  if (!read.project) throw RefusedInput(projectReadFailureMessage(read.failure));
  return *read.project;
}

// What the workspace does with a project it opens: switched-off laws are not chosen, and the
// resolution is at least 0.1 samples per degree.
Project loadedInWorkspace(Project project) {
  const auto& disabled = project.settings.disabledCurveNames;
  for (std::string& curve : project.selectedCurves) {
    if (std::find(disabled.begin(), disabled.end(), curve) != disabled.end()) curve.clear();
  }
  project.settings.resultResolution = std::max(0.1, project.settings.resultResolution);
  return project;
}

// The project a command works on: a file named on the command line or a built-in example.
Project projectFromOptions(const Options& options) {
  const auto example = options.get("--example");
  if (example && !options.positional.empty())
    throw UsageError("give a file or --example, not both");
  if (example) return exampleProject(exampleNumber(*example));
  if (options.positional.empty()) throw UsageError("a project is needed: FILE or --example N");
  return loadedInWorkspace(readProjectPath(options.positional.front()));
}

// Writes beside the target and then replaces it, so that a failed write never destroys the
// previous file.
void writeFileSafely(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".part-" + std::to_string(::getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      std::filesystem::remove(temporary);
      throw RefusedInput(translate("projectSaveError"));
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw RefusedInput(translate("projectSaveError") + " (" + error.message() + ")");
  }
}

std::string outputPath(const Options& options) {
  const auto path = options.get("-o");
  if (!path || path->empty()) throw UsageError("an output file is needed: -o FILE");
  return std::string(*path);
}

// Solves a project the way the main window does: segments without a law dwell, a cycle that
// stops short of 360° is closed, and discontinuous results are kept.
Solution solveProject(const Project& project, double resolution) {
  std::vector<std::string> curves = project.selectedCurves;
  for (std::string& curve : curves) {
    // Moved in from a copy: assigning the view itself makes GCC 12 warn falsely at -O3.
    if (curve.empty()) curve = std::string(kDwellCode);
  }
  const ClosedCycle cycle = closeCycle(project.points, curves, kWorkspaceClosingThreshold);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& curve : cycle.curves) candidates.push_back({curve});
  const std::vector<CycleResult> results = solveCycle(cycle.points, candidates, resolution, false,
                                                      project.curveMatchMode, project.customCurves);
  if (results.empty()) throw std::logic_error("a single sequence without continuity always solves");
  return results.front().plot;
}

// The project's own resolution unless --resolution overrides it.
double resolutionFromOptions(const Options& options, const Project& project) {
  const auto text = options.get("--resolution");
  if (!text) return project.settings.resultResolution;
  const double resolution = parseNumber("--resolution", *text);
  if (!(resolution > 0)) throw UsageError("--resolution expects a positive number");
  return resolution;
}

// A number for CSV readers: shortest round-trip form, ±Infinity, NaN as nothing.
std::string numberText(double value) {
  if (std::isnan(value)) return "";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return ecmaNumberText(value);
}

// JSON has no infinities or NaN: they are written as null.
JsonValue jsonNumber(double value) {
  return std::isfinite(value) ? JsonValue(value) : JsonValue(nullptr);
}

std::string formatOption(const Options& options, std::string_view fallback) {
  const std::string format(options.get("--format").value_or(fallback));
  if (format != "json" && format != "csv") throw UsageError("--format expects json or csv");
  return format;
}

// Parses a command's arguments and sets the language of its messages; nothing when the user
// asked for help, which is then printed.
std::optional<Options> startCommand(std::span<const std::string> args,
                                    std::initializer_list<std::string_view> allowed,
                                    std::size_t positionals, std::string_view help,
                                    std::ostream& out,
                                    std::initializer_list<std::string_view> flags = {}) {
  Options options = parseOptions(args, allowed, positionals, flags);
  if (options.help) {
    out << help;
    return std::nullopt;
  }
  applyLanguage(options);
  return options;
}

constexpr std::string_view kSolveHelp =
    "usage: lobewright-cli solve FILE|--example N [--resolution R] [--format csv|json]\n"
    "         [--lang pt|en]\n"
    "\n"
    "Solves the motion program of a project file or a built-in example (1 to 3) and prints its\n"
    "samples: theta (degrees), S (mm), V (mm/rad), A (mm/rad^2), J (mm/rad^3), as CSV rows\n"
    "(default) or as JSON lists. Segments without a law dwell, a cycle that ends before 360\n"
    "degrees is closed with a dwell, and discontinuities are kept.\n"
    "  --resolution R  samples per degree (default: the project's setting)\n"
    "  --lang pt|en    language of messages (default: from the environment)\n";

int solveCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "--resolution", "--format", "--lang"}, 1, kSolveHelp, out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format = formatOption(options, "csv");
  const Project project = projectFromOptions(options);
  const Solution solution = solveProject(project, resolutionFromOptions(options, project));
  if (format == "json") {
    JsonValue json = JsonValue::object();
    json["theta"] = solution.theta;
    json["S"] = solution.S;
    json["V"] = solution.V;
    json["A"] = solution.A;
    json["J"] = solution.J;
    out << writeJson(json, JsonStyle::compact) << '\n';
    return 0;
  }
  std::string text = "theta,S,V,A,J\n";
  for (std::size_t i = 0; i < solution.theta.size(); ++i) {
    for (const double value : {solution.theta[i], solution.S[i], solution.V[i], solution.A[i]}) {
      text += ecmaNumberText(value);
      text += ',';
    }
    text += ecmaNumberText(solution.J[i]);
    text += '\n';
  }
  out << text;
  return 0;
}

constexpr std::string_view kProfileHelp =
    "usage: lobewright-cli profile FILE|--example N [--follower flat|roller] [--base-radius R]\n"
    "         [--roller-radius R] [--eccentricity E] [--direction clockwise|counterclockwise]\n"
    "         [--resolution R] [--format json|csv] [--lang pt|en]\n"
    "\n"
    "Synthesises the cam of a project file or a built-in example (1 to 3) for its cam data, or\n"
    "for the values given here (lengths in mm), and prints its figures as JSON (default) or its\n"
    "contour as CSV: theta, contour x and y, pitch-curve x and y, pressure angle (degrees), pitch\n"
    "and surface radius of curvature (mm). Pitch columns stay empty for a flat follower.\n";

int profileCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args,
                   {"--example", "--follower", "--base-radius", "--roller-radius", "--eccentricity",
                    "--direction", "--resolution", "--format", "--lang"},
                   1, kProfileHelp, out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format = formatOption(options, "json");
  Project project = projectFromOptions(options);
  if (const auto direction = options.get("--direction")) {
    const auto parsed = parseEnum<RotationDirection>(*direction);
    if (!parsed) throw UsageError("--direction expects clockwise or counterclockwise");
    project.settings.rotationDirection = *parsed;
  }
  const Solution solution = solveProject(project, resolutionFromOptions(options, project));

  CamModel model(project.settings, currentLanguage());
  model.load(project.cam, project.settings, solution);
  if (const auto follower = options.get("--follower")) {
    const auto parsed = parseEnum<FollowerType>(*follower);
    if (!parsed) throw UsageError("--follower expects flat or roller");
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
  if (model.profileError()) throw RefusedInput(*model.profileError());
  const Profile& profile = *model.profile();

  if (format == "csv") {
    std::string text =
        "theta,x,y,pitchX,pitchY,pressureAngle,pitchCurvatureRadius,surfaceCurvatureRadius\n";
    for (std::size_t i = 0; i < solution.theta.size(); ++i) {
      const auto cell = [](const auto& list, std::size_t k, auto field) {
        return list ? numberText(field((*list)[k])) : std::string();
      };
      const auto same = [](double v) { return v; };
      text += numberText(solution.theta[i]) + ',' + numberText(profile.points[i].x) + ',' +
              numberText(profile.points[i].y) + ',' +
              cell(profile.pitchPoints, i, [](const PlanePoint& p) { return p.x; }) + ',' +
              cell(profile.pitchPoints, i, [](const PlanePoint& p) { return p.y; }) + ',' +
              numberText(profile.pressureAngles[i]) + ',' +
              cell(profile.pitchCurvatureRadii, i, same) + ',' +
              cell(profile.surfaceCurvatureRadii, i, same) + '\n';
    }
    out << text;
    return 0;
  }
  JsonValue json = JsonValue::object();
  json["follower"] = std::string(enumText(model.follower()));
  json["rotationDirection"] = std::string(enumText(project.settings.rotationDirection));
  json["samples"] = profile.points.size();
  json["baseRadius"] = jsonNumber(profile.baseRadius);
  json["minimumBaseRadius"] = jsonNumber(profile.minimumBaseRadius);
  const std::pair<const char*, const std::optional<double>*> optional[] = {
      {"primitiveRadius", &profile.primitiveRadius},
      {"minimumPrimitiveRadius", &profile.minimumPrimitiveRadius},
      {"rollerRadius", &profile.rollerRadius},
      {"rollerEccentricity", &profile.rollerEccentricity},
      {"initialFollowerDistance", &profile.initialFollowerDistance},
      {"maximumPressureAngle", &profile.maximumPressureAngle},
      {"minimumCurvatureRadius", &profile.minimumCurvatureRadius},
      {"followerLength", &profile.followerLength},
      {"followerPositiveLength", &profile.followerPositiveLength},
      {"followerNegativeLength", &profile.followerNegativeLength}};
  for (const auto& [name, value] : optional) {
    if (value->has_value()) json[name] = jsonNumber(**value);
  }
  json["warnings"] = profile.warnings;
  out << writeJson(json, JsonStyle::indented) << '\n';
  return 0;
}

constexpr std::string_view kCheckHelp =
    "usage: lobewright-cli check FILE [--lang pt|en]\n"
    "\n"
    "Reads and validates a project file; prints \"ok\" and a summary, or why it is refused.\n";

int checkCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"--lang"}, 1, kCheckHelp, out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError("a project file is needed");
  const Project project = readProjectPath(options.positional.front());
  const std::size_t segments = project.points.size() - 1;
  std::size_t chosen = 0;
  for (const std::string& curve : project.selectedCurves) chosen += curve.empty() ? 0 : 1;
  out << "ok\n"
      << project.points.size() << " points, " << segments << " segments (" << chosen
      << " with a law), " << project.customCurves.size() << " custom curves, "
      << enumText(project.cam.follower) << " follower\n";
  return 0;
}

constexpr std::string_view kExampleHelp =
    "usage: lobewright-cli example N -o FILE [--lang pt|en]\n"
    "\n"
    "Writes built-in example N (1 to 3) as a project file.\n";

int exampleCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"-o", "--lang"}, 1, kExampleHelp, out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError("an example number is needed");
  const Project project = exampleProject(exampleNumber(options.positional.front()));
  writeFileSafely(outputPath(options), writeProjectFile(project));
  return 0;
}

constexpr std::string_view kFormatHelp =
    "usage: lobewright-cli format FILE -o FILE [--lang pt|en]\n"
    "\n"
    "Reads a project file and writes it again in the program's own form (the output may be the\n"
    "input file itself).\n";

int formatCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"-o", "--lang"}, 1, kFormatHelp, out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError("a project file is needed");
  const std::string output = outputPath(options);
  const Project project = readProjectPath(options.positional.front());
  writeFileSafely(output, writeProjectFile(project));
  return 0;
}

constexpr std::string_view kSuggestHelp =
    "usage: lobewright-cli suggest FILE|--example N [--limit N]\n"
    "         [--sort acceleration|jerk|pressure|compact] [--match va|vaj] [--impulsive]\n"
    "         [--lang pt|en]\n"
    "\n"
    "Lists the sequences of laws, one per segment, whose velocity and acceleration signs (and\n"
    "jerk signs under --match vaj) agree at every junction of the project's points, as the\n"
    "automatic search does: one sequence per line, codes joined by \" - \", then whether the list\n"
    "was cut at the limit. Automatic custom curves appear by their ids (custom-auto-...). Laws\n"
    "the project switches off are not used.\n"
    "  --limit N     most sequences listed, up to 100000 (default 5000)\n"
    "  --sort C      order by lowest maximum acceleration, jerk, pressure angle (roller\n"
    "                follower only) or smallest estimated cam (default: search order)\n"
    "  --match M     junction criterion (default: the project's)\n"
    "  --impulsive   leave out laws with impulsive events (default: the project's setting)\n";

constexpr double kMaxSuggestLimit = 100000;

MatchMode matchFromOptions(const Options& options, const Project& project) {
  const auto text = options.get("--match");
  if (!text) return project.curveMatchMode;
  const auto mode = parseEnum<MatchMode>(*text);
  if (!mode) throw UsageError("--match expects va or vaj");
  return *mode;
}

// The roller the pressure-angle estimate needs: the typed pitch radius, else base plus roller
// radius; nothing for a flat follower.
std::optional<SortRollerData> rollerForSorting(const Project& project) {
  if (project.cam.follower != FollowerType::roller) return std::nullopt;
  SortRollerData roller;
  roller.primitiveRadius = readLocaleNumber(project.cam.rollerPrimitiveRadius);
  if (!roller.primitiveRadius && project.cam.rollerBaseRadius) {
    const auto base = readLocaleNumber(*project.cam.rollerBaseRadius);
    const auto radius = readLocaleNumber(project.cam.rollerRadius);
    if (base && radius) roller.primitiveRadius = *base + *radius;
  }
  roller.eccentricity = readLocaleNumber(project.cam.rollerEccentricity).value_or(0);
  roller.rotationDirection = project.settings.rotationDirection;
  return roller;
}

int suggestCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started = startCommand(args, {"--example", "--limit", "--sort", "--match", "--lang"},
                                    1, kSuggestHelp, out, {"--impulsive"});
  if (!started) return 0;
  const Options& options = *started;
  int limit = kDefaultSolutionLimit;
  if (const auto text = options.get("--limit")) {
    const double value = parseNumber("--limit", *text);
    // Sorting holds every sequence before printing; the search refuses lists beyond its budget.
    if (!(value >= 1 && value <= kMaxSuggestLimit) || value != std::floor(value)) {
      throw UsageError("--limit expects a whole number from 1 to 100000");
    }
    limit = static_cast<int>(value);
  }
  std::optional<SortCriterion> criterion;
  if (const auto text = options.get("--sort")) {
    criterion = parseEnum<SortCriterion>(*text);
    if (!criterion) throw UsageError("--sort expects acceleration, jerk, pressure or compact");
  }
  const Project project = projectFromOptions(options);
  const MatchRule rule{matchFromOptions(options, project),
                       options.has("--impulsive") || project.settings.considerImpulsiveEvents};

  const auto& disabled = project.settings.disabledCurveNames;
  std::vector<std::string_view> allowed;
  for (const std::string_view option : curveOptions()) {
    if (std::find(disabled.begin(), disabled.end(), option) == disabled.end())
      allowed.push_back(option);
  }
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
                               rollerForSorting(project))) {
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

constexpr std::string_view kDiagnoseHelp =
    "usage: lobewright-cli diagnose FILE|--example N [--match va|vaj] [--format text|json]\n"
    "         [--lang pt|en]\n"
    "\n"
    "Measures every junction of the project's chosen laws (a cycle that ends before 360 degrees\n"
    "is closed with a dwell) and prints one line per junction: its index, the two laws, its kind\n"
    "(continuous, adjustable, structural or closure) and the jumps from the left law's end to\n"
    "the right law's start in S (mm), V (mm/rad), A (mm/rad^2) and J (mm/rad^3), rounded to 8\n"
    "decimals. JSON gives the exact values and the corrections that can remove each jump.\n"
    "  --match M     junction criterion (default: the project's)\n";

// Gaps as text: 8 decimals like the solved samples; a law that cannot be evaluated shows NaN.
std::string gapText(double value) {
  if (std::isnan(value)) return "NaN";
  return numberText(std::isfinite(value) ? round8(value) : value);
}

int diagnoseCommand(std::span<const std::string> args, std::ostream& out) {
  const auto started =
      startCommand(args, {"--example", "--match", "--format", "--lang"}, 1, kDiagnoseHelp, out);
  if (!started) return 0;
  const Options& options = *started;
  const std::string format(options.get("--format").value_or("text"));
  if (format != "text" && format != "json") throw UsageError("--format expects text or json");
  const Project project = projectFromOptions(options);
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

constexpr std::string_view kUsageText =
    "usage: lobewright-cli <command> [options]\n"
    "\n"
    "commands:\n"
    "  solve     print the sampled S, V, A, J of a project (CSV or JSON)\n"
    "  profile   synthesise the cam contour and print its figures (JSON) or points (CSV)\n"
    "  check     validate a project file\n"
    "  example   write a built-in example as a project file\n"
    "  format    read a project file and write it again in the program's own form\n"
    "  suggest   list the sequences of laws whose signs agree at every junction\n"
    "  diagnose  measure the jumps at every junction of the chosen laws\n"
    "\n"
    "Run 'lobewright-cli <command> --help' for the options of a command.\n";

}  // namespace

int runCli(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsageText;
    return kUsage;
  }
  const std::string& command = args.front();
  const auto rest = args.subspan(1);
  try {
    if (command == "--help" || command == "-h" || command == "help") {
      out << kUsageText;
      return 0;
    }
    if (command == "solve") return solveCommand(rest, out);
    if (command == "profile") return profileCommand(rest, out);
    if (command == "check") return checkCommand(rest, out);
    if (command == "example") return exampleCommand(rest, out);
    if (command == "format") return formatCommand(rest, out);
    if (command == "suggest") return suggestCommand(rest, out);
    if (command == "diagnose") return diagnoseCommand(rest, out);
    err << "unknown command: " << command << "\n" << kUsageText;
    return kUsage;
  } catch (const UsageError& e) {
    err << e.what() << "\n";
    return kUsage;
  } catch (const EngineError& e) {
    err << e.what() << "\n";
    return kRefused;
  } catch (const CustomCurveError& e) {
    err << e.what() << "\n";
    return kRefused;
  } catch (const RefusedInput& e) {
    err << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace lobewright
