/*
 * Turns the command line into the project the program opens with. projectFromArguments stops at
 * the first "--example" or the first argument without a leading dash, and openProjectFile reads
 * and parses that file. Any failure comes back as an OpenedProject holding only a message, and the
 * path is set only when a file was actually opened.
 */
#include "workspace/startup_project.h"

#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_file_input.h"

namespace lobewright {

OpenedProject openProjectFile(const std::string& path) {
  const ProjectTextRead text = readProjectText(path);
  if (!text.text) return {std::nullopt, projectTextFailure(text, path), std::nullopt};
  ProjectReadResult read = readProjectFile(*text.text);
  if (!read.project) {
    return {std::nullopt, Message{std::string(projectReadFailureKey(read.failure)), {}},
            std::nullopt};
  }
  return {std::move(read.project), std::nullopt, path};
}

std::optional<OpenedProject> projectFromArguments(std::span<const std::string> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--example") {
      // A missing value reads as empty and gets the unknown-example message.
      const std::string number = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
      if (number == "1" || number == "2" || number == "3") {
        // Subtracting the digit '0' turns "2" into 2.
        return OpenedProject{exampleProject(number[0] - '0'), std::nullopt, std::nullopt};
      }
      return OpenedProject{std::nullopt, Message{"startupExampleUnknown", {}}, std::nullopt};
    }
    if (!argument.starts_with("-")) return openProjectFile(argument);
  }
  return std::nullopt;
}

}  // namespace lobewright
