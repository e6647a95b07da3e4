#include "cli/project_input.h"

#include "base/file_output.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_file_input.h"
#include "workspace/cycle_rules.h"

#include <utility>

namespace lobewright::cli {

int exampleNumber(std::string_view text) {
  const double number = parseNumber("example", text);
  if (number != 1 && number != 2 && number != 3) throw UsageError(translate("cliExampleNumbers"));
  return static_cast<int>(number);
}

Project readProjectPath(const std::string& path) {
  const ProjectTextRead text = readProjectText(path);
  if (!text.text) throw RefusedInput(projectTextFailure(text, path).text(currentLanguage()));
  const ProjectReadResult read = readProjectFile(*text.text);
  if (!read.project) throw RefusedInput(projectReadFailureMessage(read.failure));
  return *read.project;
}

Project projectFromOptions(const Options& options) {
  const auto example = options.get("--example");
  if (example && !options.positional.empty()) throw UsageError(translate("cliFileOrExample"));
  if (example) return exampleProject(exampleNumber(*example));
  if (options.positional.empty()) throw UsageError(translate("cliProjectNeeded"));
  return loadedInWorkspace(readProjectPath(options.positional.front()));
}

std::vector<std::string> sourceFiles(const Options& options) {
  if (options.positional.empty()) return {};
  return {options.positional.front()};
}

void writeFileSafely(const std::string& path, const std::string& text,
                     std::vector<std::string> sources, std::string_view failureKey) {
  const std::error_code error = replaceFileContent(path, text, {std::move(sources)});
  if (error == FileError::replacesSource) throw UsageError(translate("cliOutputIsSource"));
  if (error) throw RefusedInput(translate(failureKey) + " (" + error.message() + ")");
}

std::string outputPath(const Options& options, const std::vector<std::string>& sources) {
  const auto path = options.get("-o");
  if (!path || path->empty()) throw UsageError(translate("cliOutputNeeded"));
  std::string output(*path);
  if (wouldReplaceSource(output, sources)) throw UsageError(translate("cliOutputIsSource"));
  return output;
}

void refuseUncalculable(const Project& project) {
  if (const std::optional<Message> problem = calculationProblem(project.points)) {
    throw RefusedInput(problem->text(currentLanguage()));
  }
}

Solution solveProject(const Project& project, double resolution) {
  refuseUncalculable(project);
  std::optional<CycleResult> result =
      solveWorkspaceCycle(project.points, project.selectedCurves, resolution, false,
                          project.curveMatchMode, project.customCurves);
  if (!result) throw RefusedInput(translate("errorNoSequenceSolution"));
  return std::move(result->plot);
}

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

MatchMode matchFromOptions(const Options& options, const Project& project) {
  return optionalChoice<MatchMode>(options, "--match").value_or(project.curveMatchMode);
}

CamModel camModelFromOptions(const Options& options, const Project& project, Solution solution) {
  CamModel model(project.settings, currentLanguage());
  model.load(project.cam, project.settings, std::nullopt);
  if (const auto follower = optionalChoice<FollowerType>(options, "--follower")) {
    model.setFollower(*follower);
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

}  // namespace lobewright::cli
