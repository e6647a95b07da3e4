#include "cli/cli.h"

#include "base/decimal.h"
#include "base/json_writer.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "geometry/cam_model.h"
#include "i18n/dictionary.h"
#include "project/examples.h"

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
  bool help = false;

  std::optional<std::string_view> get(std::string_view name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// Parses "--name value" pairs; only the listed option names are accepted.
Options parseOptions(std::span<const std::string> args,
                     std::initializer_list<std::string_view> allowed) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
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
  if (ec != std::errc{} || end != text.data() + text.size()) {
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

Project projectFromOptions(const Options& options) {
  const auto example = options.get("--example");
  if (!example) throw UsageError("a project is needed: --example N");
  const double number = parseNumber("--example", *example);
  if (number != 1 && number != 2 && number != 3) throw UsageError("--example expects 1, 2 or 3");
  return exampleProject(static_cast<int>(number));
}

// Solves a project the way the main window does: segments without a law dwell, a cycle that
// stops short of 360° is closed, and discontinuous results are kept.
Solution solveProject(const Project& project, double resolution) {
  std::vector<std::string> curves = project.selectedCurves;
  for (std::string& curve : curves) {
    if (curve.empty()) curve.assign(1, 'W');  // not = "W": GCC 12 warns falsely at -O3
  }
  const ClosedCycle cycle = closeCycle(project.points, curves, 1e-6);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& curve : cycle.curves) candidates.push_back({curve});
  const std::vector<CycleResult> results = solveCycle(cycle.points, candidates, resolution, false,
                                                      project.curveMatchMode, project.customCurves);
  if (results.empty()) throw std::logic_error("a single sequence without continuity always solves");
  return results.front().plot;
}

constexpr std::string_view kSolveHelp =
    "usage: lobewright-cli solve --example N [--resolution R] [--lang pt|en]\n"
    "\n"
    "Solves the motion program of a built-in example (1 to 3) and prints its samples as CSV:\n"
    "theta (degrees), S (mm), V (mm/rad), A (mm/rad^2), J (mm/rad^3).\n"
    "  --resolution R  samples per degree (default: the project's setting)\n"
    "  --lang pt|en    language of messages (default: from the environment)\n";

// The project's own resolution unless --resolution overrides it.
double resolutionFromOptions(const Options& options, const Project& project) {
  const auto text = options.get("--resolution");
  if (!text) return project.settings.resultResolution;
  const double resolution = parseNumber("--resolution", *text);
  if (!(resolution > 0)) throw UsageError("--resolution expects a positive number");
  return resolution;
}

int solveCommand(std::span<const std::string> args, std::ostream& out) {
  const Options options = parseOptions(args, {"--example", "--resolution", "--lang"});
  if (options.help) {
    out << kSolveHelp;
    return 0;
  }
  applyLanguage(options);
  const Project project = projectFromOptions(options);
  const Solution solution = solveProject(project, resolutionFromOptions(options, project));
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

// A number for CSV and JSON readers: shortest round-trip form, ±Infinity, NaN as nothing.
std::string numberText(double value) {
  if (std::isnan(value)) return "";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return ecmaNumberText(value);
}

// JSON has no infinities or NaN: they are written as null.
JsonValue jsonNumber(double value) {
  return std::isfinite(value) ? JsonValue(value) : JsonValue(nullptr);
}

constexpr std::string_view kProfileHelp =
    "usage: lobewright-cli profile --example N [--follower flat|roller] [--base-radius R]\n"
    "         [--roller-radius R] [--eccentricity E] [--direction clockwise|counterclockwise]\n"
    "         [--resolution R] [--format json|csv] [--lang pt|en]\n"
    "\n"
    "Synthesises the cam of a built-in example (1 to 3) for its cam data, or for the values given\n"
    "here (lengths in mm), and prints its figures as JSON (default) or its contour as CSV: theta,\n"
    "contour x and y, pitch-curve x and y, pressure angle (degrees), pitch and surface radius of\n"
    "curvature (mm). Pitch columns stay empty for a flat follower.\n";

int profileCommand(std::span<const std::string> args, std::ostream& out) {
  const Options options =
      parseOptions(args, {"--example", "--follower", "--base-radius", "--roller-radius",
                          "--eccentricity", "--direction", "--resolution", "--format", "--lang"});
  if (options.help) {
    out << kProfileHelp;
    return 0;
  }
  applyLanguage(options);
  const std::string format(options.get("--format").value_or("json"));
  if (format != "json" && format != "csv") throw UsageError("--format expects json or csv");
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

constexpr std::string_view kUsageText =
    "usage: lobewright-cli <command> [options]\n"
    "\n"
    "commands:\n"
    "  solve     print the sampled S, V, A, J of a project as CSV\n"
    "  profile   synthesise the cam contour and print its figures (JSON) or points (CSV)\n"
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
