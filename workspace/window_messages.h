// What the main window hands to its auxiliary windows and takes back from them: the records left
// for the correction, curve-editor and settings windows when they open, and the checks of what
// those windows send (settings to apply, a correction candidate, an edited custom curve). A
// message that breaks a rule is ignored, never half applied.
#pragma once

#include "correction/correction_solvers.h"
#include "model/project.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

class MainController;

// Settings sent by the settings window: the project's rules, absent optional fields defaulted.
std::optional<ProjectSettings> readSettingsMessage(std::string_view json);

// A candidate the correction window previews or applies, read as a CorrectionCandidate.
// Needs `points` and `curves` lists (one curve per segment); `customCurves` and
// `rollerEccentricity` are optional.
std::optional<CorrectionCandidate> readCorrectionCandidate(std::string_view json);

// A custom curve saved in the curve editor: a polynomial or B-spline by the project's rules.
std::optional<CustomCurveDefinition> readEditedCurve(std::string_view json);

// The records the windows read when they open.
std::string correctionSnapshotJson(const MainController& controller);
std::string settingsSnapshotJson(const ProjectSettings& settings);

}  // namespace lobewright
