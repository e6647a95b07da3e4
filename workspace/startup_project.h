// The project the desktop program opens with: a file named on its command line (as a file
// manager's "open with" passes it) or one of the built-in examples.
#pragma once

#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <span>
#include <string>

namespace lobewright {

struct OpenedProject {
  std::optional<Project> project;
  std::optional<Message> error;     // why nothing was opened
  std::optional<std::string> path;  // the file it was read from; none for an example
};

// Reads and validates a project file, never more than a project may hold.
OpenedProject openProjectFile(const std::string& path);

// `FILE` or `--example N` among the program's arguments (the program name left out); nothing
// when neither is given.
std::optional<OpenedProject> projectFromArguments(std::span<const std::string> arguments);

}  // namespace lobewright
