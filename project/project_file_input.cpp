/*
 * Reads a project file's bytes from disk under a size limit, checks that they are UTF-8, and turns
 * a failed read into a dictionary message. readProjectText fills `text` on success; otherwise it
 * either sets `failure` or, for a read error, leaves `failure` at unreadable and sets `error`.
 * projectTextFailure checks `failure` first and looks at `error` only in the unreadable case.
 */
#include "project/project_file_input.h"

#include "base/file_input.h"
#include "base/utf8.h"

namespace lobewright {

ProjectTextRead readProjectText(const std::string& path, std::size_t limit) {
  ProjectTextRead result;
  std::string bytes;
  // Asking for limit + 1 bytes lets a file of exactly `limit` bytes pass, while anything larger
  // arrives one byte too long; with a limit of 1000000, a read of 1000001 bytes is marked
  // tooLarge.
  if (const std::error_code error = readRegularFile(path, limit + 1, bytes)) {
    result.error = error;
    return result;
  }
  if (bytes.size() > limit) {
    result.failure = ProjectTextFailure::tooLarge;
    return result;
  }
  if (!isValidUtf8(bytes)) {
    result.failure = ProjectTextFailure::notUtf8;
    return result;
  }
  result.text = std::move(bytes);
  return result;
}

Message projectTextFailure(const ProjectTextRead& read, const std::string& path) {
  switch (read.failure) {
    case ProjectTextFailure::tooLarge:
      return {"projectFileTooLarge", {}};
    case ProjectTextFailure::notUtf8:  // as a text decoder reports it
      return {"projectReadError", {}};
    case ProjectTextFailure::unreadable:
      break;
  }
  // Known conditions map to reason keys so that the message can be translated. Any other error
  // falls back to the system's own text under "reason" instead of "reasonKey".
  const std::error_code& error = read.error;
  const auto because = [&path](std::string_view reasonKey) {
    return Message{"projectReadErrorAt", {{"path", path}, {"reasonKey", std::string(reasonKey)}}};
  };
  if (error == FileError::notRegularFile) return because("fileNotRegular");
  if (error == std::errc::no_such_file_or_directory) return because("fileMissing");
  if (error == std::errc::is_a_directory) return because("fileIsFolder");
  if (error == std::errc::permission_denied) return because("filePermissionDenied");
  return {"projectReadErrorAt", {{"path", path}, {"reason", error.message()}}};
}

}  // namespace lobewright
