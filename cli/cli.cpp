#include "cli/cli.h"

#include "base/decimal.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "i18n/dictionary.h"
#include "project/examples.h"

#include <charconv>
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

int solveCommand(std::span<const std::string> args, std::ostream& out) {
  const Options options = parseOptions(args, {"--example", "--resolution", "--lang"});
  if (options.help) {
    out << kSolveHelp;
    return 0;
  }
  applyLanguage(options);
  const Project project = projectFromOptions(options);
  double resolution = project.settings.resultResolution;
  if (const auto text = options.get("--resolution")) {
    resolution = parseNumber("--resolution", *text);
    if (!(resolution > 0)) throw UsageError("--resolution expects a positive number");
  }
  const Solution solution = solveProject(project, resolution);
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

constexpr std::string_view kUsageText =
    "usage: lobewright-cli <command> [options]\n"
    "\n"
    "commands:\n"
    "  solve   print the sampled S, V, A, J of a project as CSV\n"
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
    err << "unknown command: " << command << "\n" << kUsageText;
    return kUsage;
  } catch (const UsageError& e) {
    err << e.what() << "\n";
    return kUsage;
  } catch (const EngineError& e) {
    err << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace lobewright
