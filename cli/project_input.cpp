/*
 * Turns options into the project a command works on, the output path, a solved Solution and a
 * CamModel. Command-line problems throw UsageError; problems with the project or its calculation
 * throw RefusedInput, with the message in the run's language. A calculating command first gets its
 * project from projectFromOptions. It then solves it with solveProject at the resolution from
 * resolutionFromOptions, and hands that solution to camModelFromOptions. outputPath checks for
 * overwriting a source before any work, and writeFileSafely checks again when it writes.
 */
#include "cli/project_input.h"

#include "base/file_output.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_file_input.h"
#include "workspace/cycle_rules.h"

#include <utility>

namespace lobewright::cli {

int exampleNumber(std::string_view text, Language language) {
  // The number is compared exactly, so "2" and "2.0" pass but "1.5" and "4" are refused.
  const double number = parseNumber("example", text, language);
  if (number != 1 && number != 2 && number != 3) {
    throw UsageError(translate("cliExampleNumbers", {}, language));
  }
  return static_cast<int>(number);
}

Project readProjectPath(const std::string& path, Language language) {
  // A file is refused in two stages, each with its own message: its text cannot be read, or that
  // text is not a project.
  const ProjectTextRead text = readProjectText(path);
  if (!text.text) throw RefusedInput(projectTextFailure(text, path).text(language));
  const ProjectReadResult read = readProjectFile(*text.text);
  if (!read.project) throw RefusedInput(projectReadFailureMessage(read.failure, language));
  return *read.project;
}

Project projectFromOptions(const Options& options) {
  const Language language = options.language;
  const auto example = options.get("--example");
  // --example and a project file exclude each other. Only a file-read project passes through
  // loadedInWorkspace.
  if (example && !options.positional.empty()) {
    throw UsageError(translate("cliFileOrExample", {}, language));
  }
  if (example) return exampleProject(exampleNumber(*example, language));
  if (options.positional.empty()) throw UsageError(translate("cliProjectNeeded", {}, language));
  return loadedInWorkspace(readProjectPath(options.positional.front(), language));
}

std::vector<std::string> sourceFiles(const Options& options) {
  // Only the first bare argument counts, matching projectFromOptions, which reads only
  // positional.front().
  if (options.positional.empty()) return {};
  return {options.positional.front()};
}

void writeFileSafely(const std::string& path, const std::string& text,
                     std::vector<std::string> sources, Language language,
                     std::string_view failureKey) {
  const std::error_code error = replaceFileContent(path, text, {std::move(sources)});
  // replaceFileContent's refusal to overwrite a source becomes the same UsageError outputPath
  // raises. Any other error becomes RefusedInput with the system's message.
  if (error == FileError::replacesSource) {
    throw UsageError(translate("cliOutputIsSource", {}, language));
  }
  if (error) throw RefusedInput(translate(failureKey, {}, language) + " (" + error.message() + ")");
}

std::string outputPath(const Options& options, const std::vector<std::string>& sources) {
  const auto path = options.get("-o");
  // Both a missing -o and an empty one are refused.
  if (!path || path->empty()) throw UsageError(translate("cliOutputNeeded", {}, options.language));
  std::string output(*path);
  if (wouldReplaceSource(output, sources)) {
    throw UsageError(translate("cliOutputIsSource", {}, options.language));
  }
  return output;
}

void refuseUncalculable(const Project& project, Language language) {
  if (const std::optional<Message> problem = calculationProblem(project.points)) {
    throw RefusedInput(problem->text(language));
  }
}

Solution solveProject(const Project& project, double resolution, Language language) {
  refuseUncalculable(project, language);
  std::optional<CycleResult> result =
      solveWorkspaceCycle(project.points, project.selectedCurves, resolution, false,
                          project.curveMatchMode, project.customCurves);
  // No sequence solution is refused here; otherwise the plot is moved out of the result.
  if (!result) throw RefusedInput(translate("errorNoSequenceSolution", {}, language));
  return std::move(result->plot);
}

double resolutionFromOptions(const Options& options, const Project& project) {
  const auto text = options.get("--resolution");
  // Without --resolution, the project's value is returned as is, without passing through
  // workspaceSettings.
  if (!text) return project.settings.resultResolution;
  ProjectSettings settings = project.settings;
  // Parsed into a copy of the settings, so that workspaceSettings adjusts it as it would a file's
  // value; the project stays unchanged. "0" and "-1" are refused.
  settings.resultResolution = parseNumber("--resolution", *text, options.language);
  if (!(settings.resultResolution > 0)) {
    throw UsageError(
        translate("cliExpectsPositive", {{"option", "--resolution"}}, options.language));
  }
  // Raised to the lowest resolution as the same value read from the file is.
  return workspaceSettings(settings).resultResolution;
}

MatchMode matchFromOptions(const Options& options, const Project& project) {
  return optionalChoice<MatchMode>(options, "--match").value_or(project.curveMatchMode);
}

CamModel camModelFromOptions(const Options& options, const Project& project, Solution solution) {
  CamModel model(project.settings, options.language);
  // The project's cam data is loaded first, so each option below changes only what it names.
  model.load(project.cam, project.settings, std::nullopt);
  if (const auto follower = optionalChoice<FollowerType>(options, "--follower")) {
    model.setFollower(*follower);
  }
  if (const auto radius = options.get("--base-radius")) {
    // parseNumber only validates here; the model receives the original text, such as "12.50".
    parseNumber("--base-radius", *radius, options.language);
    // This reads the follower after any --follower override, so "--follower flat --base-radius 20"
    // sets the flat radius.
    if (model.follower() == FollowerType::flat) {
      model.setFlatRadius(std::string(*radius));
    } else {
      model.setRollerBaseRadius(std::string(*radius));
    }
  }
  if (const auto radius = options.get("--roller-radius")) {
    parseNumber("--roller-radius", *radius, options.language);
    model.setRollerRadius(std::string(*radius));
  }
  if (const auto eccentricity = options.get("--eccentricity")) {
    parseNumber("--eccentricity", *eccentricity, options.language);
    model.setRollerEccentricity(std::string(*eccentricity));
  }
  // The solution is set last, after every cam value is in place.
  model.setSolution(std::move(solution));
  return model;
}

}  // namespace lobewright::cli
