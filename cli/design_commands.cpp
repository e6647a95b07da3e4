// The commands on a project's design: solve, profile, dynamics, and the file commands check,
// example and format.
#include "base/angles.h"
#include "cli/commands.h"
#include "cli/project_input.h"
#include "export/tables.h"
#include "geometry/dynamics.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "workspace/cycle_rules.h"

#include <ostream>
#include <utility>
#include <variant>

namespace lobewright::cli {

namespace {

// The project's dynamic data with the values given on the command line typed over them.
DynamicsData dynamicsFromOptions(const Options& options, DynamicsData data) {
  // Each option's name paired with a pointer into the local copy `data`, so a given option
  // overwrites that copy's field and an absent one keeps the project's value.
  const std::pair<std::string_view, std::optional<double>*> given[] = {
      {"--mass", &data.mass},
      {"--spring", &data.springRate},
      {"--preload", &data.preload},
      {"--damping", &data.damping},
      {"--external-load", &data.externalLoad},
      {"--safety", &data.safetyFactor}};
  // Options are applied in table order; each reads its own option only, so the order does not
  // change the result.
  for (const auto& [option, value] : given) {
    if (const auto text = options.get(option))
      *value = parseNumber(option, *text, options.language);
  }
  // The pointers in `given` point into this copy, so returning it returns every value set above.
  return data;
}

// --speed in rpm, else the project's own rotation speed as the cam data panel reads it.
double angularVelocityFromOptions(const Options& options, const Project& project) {
  // A given --speed wins over the project; 60 rpm becomes 2π, about 6.283 rad/s.
  if (const auto speed = options.get("--speed")) {
    return rpmToRadiansPerSecond(parseNumber("--speed", *speed, options.language));
  }
  // Without --speed the cam is loaded into a model with no solution, only to read the rotation
  // speed as the cam data panel would.
  CamModel model(project.settings, options.language);
  model.load(project.cam, project.settings, std::nullopt);
  return model.angularVelocity();
}

// "1 point" or "4 points".
std::string countText(std::size_t n, std::string_view one, std::string_view many,
                      Language language) {
  // Only exactly 1 takes the singular key; 0 takes the plural one, as in "0 points".
  return translate(n == 1 ? one : many, {{"count", std::to_string(n)}}, language);
}

}  // namespace

// An empty result from startCommand ends the run with exit code 0 and nothing more; every command
// here follows that pattern.
int solveCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started = startCommand(
      args, language, {"--example", "--resolution", "--format", "--lang"}, 1, "cliHelpSolve", out);
  if (!started) return 0;
  const Options& options = *started;
  const DataFormat format = formatOption(options, DataFormat::csv);
  const Project project = projectFromOptions(options);
  const Solution solution =
      solveProject(project, resolutionFromOptions(options, project), language);
  // JSON output gets a trailing newline added; the CSV text is written as it comes.
  out << (format == DataFormat::json ? solutionJson(solution) + '\n' : solutionCsv(solution));
  return 0;
}

int profileCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language,
                   {"--example", "--follower", "--base-radius", "--roller-radius", "--eccentricity",
                    "--direction", "--resolution", "--format", "--lang"},
                   1, "cliHelpProfile", out);
  if (!started) return 0;
  const Options& options = *started;
  const DataFormat format = formatOption(options, DataFormat::json);
  Project project = projectFromOptions(options);
  // The direction is set before solving and building the model, so the printed JSON and the
  // profile agree on it.
  if (const auto direction = optionalChoice<RotationDirection>(options, "--direction")) {
    project.settings.rotationDirection = *direction;
  }
  // The model is built from a fresh solution; a profile it cannot build is reported as a refused
  // input with the model's own text.
  const CamModel model = camModelFromOptions(
      options, project, solveProject(project, resolutionFromOptions(options, project), language));
  if (model.profileError()) throw RefusedInput(*model.profileError());
  const Profile& profile = *model.profile();
  // The CSV writer needs the solution beside the profile, read back from the model.
  if (format == DataFormat::csv) {
    writeProfileCsv(*model.solution(), profile, out);
  } else {
    out << profileJson(profile, model.follower(), project.settings.rotationDirection, language)
        << '\n';
  }
  return 0;
}

int dynamicsCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language,
                   {"--example", "--mass", "--spring", "--preload", "--damping", "--external-load",
                    "--speed", "--safety", "--resolution", "--format", "--lang"},
                   1, "cliHelpDynamics", out);
  if (!started) return 0;
  const Options& options = *started;
  const DataFormat format = formatOption(options, DataFormat::json);
  const Project project = projectFromOptions(options);
  const DynamicsData data = dynamicsFromOptions(options, project.dynamics);
  // The dynamic data is checked before the cam is solved, so a bad value is refused without
  // solving.
  const auto inputs = dynamicsInputs(data);
  if (const auto* problem = std::get_if<Message>(&inputs)) {
    throw RefusedInput(problem->text(language));
  }
  const double angularVelocity = angularVelocityFromOptions(options, project);
  const Solution solution =
      solveProject(project, resolutionFromOptions(options, project), language);
  // The dynamics can still be refused after solving; the variant holds either a Message or the
  // result.
  const auto dynamics = projectDynamics(project.points, data, solution, angularVelocity);
  if (const auto* problem = std::get_if<Message>(&dynamics)) {
    throw RefusedInput(problem->text(language));
  }
  const Dynamics& result = std::get<Dynamics>(dynamics);
  // JSON also carries the checked inputs and the angular velocity used, which CSV leaves out.
  out << (format == DataFormat::csv
              ? dynamicsCsv(result)
              : dynamicsJson(result, std::get<DynamicsInputs>(inputs), angularVelocity) + '\n');
  return 0;
}

int checkCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started = startCommand(args, language, {"--lang"}, 1, "cliHelpCheck", out);
  if (!started) return 0;
  const Options& options = *started;
  // Unlike the other design commands, check takes no --example and needs a file path.
  if (options.positional.empty()) {
    throw UsageError(translate("cliProjectFileNeeded", {}, language));
  }
  // Reading the file refuses an invalid project; reaching the next line means the file is valid.
  const Project project = readProjectPath(options.positional.front(), language);
  std::size_t chosen = 0;
  // A segment counts as having a law when its selected curve name is not empty.
  for (const std::string& curve : project.selectedCurves) chosen += curve.empty() ? 0 : 1;
  const auto count = [&](std::size_t n, std::string_view one, std::string_view many) {
    return countText(n, one, many, language);
  };
  // The segment count is the point count minus one: 4 points give 3 segments.
  out << translate("cliCheckValid", {}, language) << '\n'
      << count(project.points.size(), "cliSummaryPoint", "cliSummaryPoints") << ", "
      << count(project.points.size() - 1, "cliSummarySegment", "cliSummarySegments") << " ("
      << translate("cliSummaryWithLaw", {{"count", std::to_string(chosen)}}, language) << "), "
      << count(project.customCurves.size(), "cliSummaryCustomCurve", "cliSummaryCustomCurves")
      << ", "
      << translate(project.cam.follower == FollowerType::flat ? "cliSummaryFlatFollower"
                                                              : "cliSummaryRollerFollower",
                   {}, language)
      << '\n';
  // A valid file may still hold a project that solve refuses (a zero span, a resolution beyond
  // the sample limit, a custom curve that cannot be built): worth saying, with solve's reason.
  const Project loaded = loadedInWorkspace(project);
  // refusalOf runs the solve and turns a refusal into its text; the solve's result is discarded,
  // only whether it was refused matters.
  if (const std::optional<std::string> refusal = refusalOf(
          [&] { solveProject(loaded, loaded.settings.resultResolution, language); }, language)) {
    out << translate("cliCheckNotCalculable", {{"reason", *refusal}}, language) << '\n';
  }
  // An uncalculable project is only reported: check still exits 0, since the file itself is valid.
  return 0;
}

int exampleCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started = startCommand(args, language, {"-o", "--lang"}, 1, "cliHelpExample", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) throw UsageError(translate("cliExampleNeeded", {}, language));
  // The example number comes from the first positional argument; writing passes no source files,
  // as no file is read.
  const Project project = exampleProject(exampleNumber(options.positional.front(), language));
  writeFileSafely(outputPath(options), writeProjectFile(project), {}, language);
  return 0;
}

int formatCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  // format reads the first positional file and writes it back through the project file writer.
  const auto started = startCommand(args, language, {"-o", "--lang"}, 1, "cliHelpFormat", out);
  if (!started) return 0;
  const Options& options = *started;
  if (options.positional.empty()) {
    throw UsageError(translate("cliProjectFileNeeded", {}, language));
  }
  // The output path is settled before the file is read, so a problem with -o is reported before
  // any reading.
  const std::string output = outputPath(options, sourceFiles(options));
  const Project project = readProjectPath(options.positional.front(), language);
  // The same source files are given to the writer as to outputPath, so both see the input the
  // output is checked against.
  writeFileSafely(output, writeProjectFile(project), sourceFiles(options), language);
  return 0;
}

}  // namespace lobewright::cli
