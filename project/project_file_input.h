// Reading a project file's bytes from disk, bounded by the project size limit and refusing at
// once whatever is not a regular file (a folder, a pipe, a device).
#pragma once

#include "i18n/dictionary.h"
#include "project/project_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

namespace lobewright {

enum class ProjectTextFailure {
  unreadable,  // cannot be opened or read, or is not a regular file: `error` says why
  tooLarge,    // more than the limit
  notUtf8,     // bytes that are not well-formed UTF-8
};

struct ProjectTextRead {
  std::optional<std::string> text;
  ProjectTextFailure failure = ProjectTextFailure::unreadable;  // meaningful without a text
  std::error_code error;                                        // the reason of `unreadable`
};

// Reads at most `limit` + 1 bytes from `path`: one byte past the limit is enough to know the
// file is too large, so nothing larger is ever held in memory.
ProjectTextRead readProjectText(const std::string& path, std::size_t limit = kMaxProjectFileBytes);

// Why the file at `path` gave no text: `projectFileTooLarge`, `projectReadError` for bytes that
// are not UTF-8, or `projectReadErrorAt` naming the path and the reason (it does not exist, it
// is a folder, it is not a regular file, no permission, else the system's words).
Message projectTextFailure(const ProjectTextRead& read, const std::string& path);

}  // namespace lobewright
