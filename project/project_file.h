// Project files: the JSON text a project is saved as, and the validation that turns such a text
// back into a Project. Every version the program has written is read by the same rules.
#pragma once

#include "base/json_reader.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

inline constexpr std::string_view kProjectFormat = "oxel-cams-project";
inline constexpr int kProjectFileVersion = 4;
// Larger files are refused before they are read.
inline constexpr std::size_t kMaxProjectFileBytes = 1000000;
// The host's failure when a chosen project file exceeds that size.
inline constexpr std::string_view kProjectFileTooLargeError = "project_file_too_large";

// The whole file: format, version, the moment of saving (UTC, milliseconds) and the project, as
// indented JSON with numbers in their shortest form.
std::string writeProjectFile(const Project& project, std::chrono::system_clock::time_point savedAt =
                                                         std::chrono::system_clock::now());

enum class ProjectReadFailure {
  invalid,          // not JSON, not a project file, or a rule of the project broken
  unsupported,      // a version this program does not know
  invalidDynamics,  // only the follower's dynamic data break their rules
};

struct ProjectReadResult {
  std::optional<Project> project;
  ProjectReadFailure failure = ProjectReadFailure::invalid;  // meaningful without a project
};

// Reads and validates a file's text. Keys the rules do not name are dropped; absent optional
// fields take their defaults.
ProjectReadResult readProjectFile(std::string_view text);

// The project record alone (a file's "project" member), by the same rules; nothing when a rule is
// broken. Other records that carry a whole project (the report's snapshot) read it so.
std::optional<Project> readProjectRecord(JsonView record);

// A moment as ISO 8601 text in UTC with milliseconds ("2026-12-15T19:03:18.250Z").
std::string isoTimestamp(std::chrono::system_clock::time_point moment);

// A project's point list, custom-curve list and settings checked by the same rules, for other
// records that carry them (the windows' snapshots and messages); nothing when a rule is broken.
std::optional<std::vector<Point>> readPointList(JsonView list);
std::optional<std::vector<CustomCurveDefinition>> readCustomCurveList(JsonView list);
std::optional<CustomCurveDefinition> readCustomCurveRecord(JsonView record);
// A settings record by the project's rules (the settings window sends one).
std::optional<ProjectSettings> readSettingsRecord(JsonView record);

// The dictionary key of a failed read's message, and the message translated.
std::string_view projectReadFailureKey(ProjectReadFailure failure);
std::string projectReadFailureMessage(ProjectReadFailure failure, Language language);

}  // namespace lobewright
