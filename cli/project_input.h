// What the commands read and write: the project a command works on (a file or an example), the
// output file, and the refusals every calculating command shares with the main window.
#pragma once

#include "cli/options.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "i18n/dictionary.h"
#include "model/project.h"
#include "workspace/cam_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright::cli {

// 1, 2 or 3.
int exampleNumber(std::string_view text, Language language);

// A project file, refused with the message of whatever keeps it from being a project.
Project readProjectPath(const std::string& path, Language language);

// The project a command works on: a file named on the command line or a built-in example.
Project projectFromOptions(const Options& options);

// The project file named on the command line, if any: what the command's output must not
// replace.
std::vector<std::string> sourceFiles(const Options& options);

// Replaces the file whole, so that a failed write never destroys the previous one, and never
// over one of `sources`. A failure is reported with the message of `failureKey` and the
// system's reason.
void writeFileSafely(const std::string& path, const std::string& text,
                     std::vector<std::string> sources, Language language,
                     std::string_view failureKey = "projectSaveError");

// -o, refused before any work when it names one of `sources` (as the write would refuse it).
std::string outputPath(const Options& options, const std::vector<std::string>& sources = {});

// The main window calculates nothing from points it refuses (a zero span, a cycle past 360°);
// neither does any command that calculates.
void refuseUncalculable(const Project& project, Language language);

// Solves a project as the main window does, refusing the points it refuses.
Solution solveProject(const Project& project, double resolution, Language language);

// The project's own resolution unless --resolution overrides it.
double resolutionFromOptions(const Options& options, const Project& project);

// The project's match mode unless --match overrides it.
MatchMode matchFromOptions(const Options& options, const Project& project);

// The project's cam data with the values given on the command line typed over them, then the
// solution handed in: what was not given is filled exactly as the cam data panel fills it. Its
// texts are in the run's language.
CamModel camModelFromOptions(const Options& options, const Project& project, Solution solution);

// Runs a calculation; a refusal of the project, by the workspace's rules or by the engine, comes
// back as its message in `language`.
template <typename Calculation>
std::optional<std::string> refusalOf(Calculation&& calculate, Language language) {
  try {
    calculate();
    return std::nullopt;
  } catch (const RefusedInput& e) {
    return e.what();
  } catch (const EngineError& e) {
    return e.message(language);
  }
}

}  // namespace lobewright::cli
