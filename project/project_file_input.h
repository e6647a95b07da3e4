// Reading a project file's bytes from disk, bounded by the project size limit whatever the path
// names (a regular file, a pipe, a device or a file that keeps growing).
#pragma once

#include "project/project_file.h"

#include <cstddef>
#include <optional>
#include <string>

namespace lobewright {

enum class ProjectTextFailure {
  unreadable,  // cannot be opened or read
  tooLarge,    // more than the limit
  notUtf8,     // bytes that are not well-formed UTF-8
};

struct ProjectTextRead {
  std::optional<std::string> text;
  ProjectTextFailure failure = ProjectTextFailure::unreadable;  // meaningful without a text
};

// Reads at most `limit` + 1 bytes from `path`: one byte past the limit is enough to know the
// file is too large, so nothing larger is ever held in memory.
ProjectTextRead readProjectText(const std::string& path, std::size_t limit = kMaxProjectFileBytes);

// The translated message for a failed read: `projectReadError` or `projectFileTooLarge`.
std::string projectTextFailureMessage(ProjectTextFailure failure);

}  // namespace lobewright
