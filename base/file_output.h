// Writing a file so that a failed write never damages what was there before, and no write lands
// on the file it was made from.
#pragma once

#include "base/file_error.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lobewright {

struct FileWriteOptions {
  // The files the content was read from. A target that is one of them, however its path is
  // spelt (`./`, `..`, a relative path, a symbolic or hard link), is refused with
  // FileError::replacesSource and left as it was.
  std::vector<std::string> sources;
  // False writes through a named temporary, as on a file system without unnamed files; only
  // checks of that way need it.
  bool unnamedTemporary = true;
};

// Whether a write to `path` would land on one of `sources`: the check replaceFileContent makes,
// for callers that would refuse such an output before doing any work.
bool wouldReplaceSource(const std::string& path, const std::vector<std::string>& sources);

// Replaces the whole content of `path` with `bytes`: the bytes go to a temporary file in the
// final target's folder, reach the disk, and the temporary is then renamed over the target.
// - The temporary is an unnamed file where the file system has them, given a name only to be
//   renamed, so a process killed while writing leaves nothing behind; elsewhere it is
//   `TARGET.part-PID-N`, removed on every failure this process lives through.
// - A symbolic link is followed to its final target, which is replaced; the link stays a link
//   (a dangling link gets its target created).
// - An existing target keeps its permission bits and, where the process may set it, its owner.
// - On failure the temporary is removed and the old file is left as it was.
// - A path that names something other than a regular file (a device, a pipe) is written into
//   directly: there is no file to replace.
// - A path that would land on one of the options' sources is refused before anything is done.
// Answers the system's error or a FileError, or an empty code on success.
std::error_code replaceFileContent(const std::string& path, std::string_view bytes,
                                   const FileWriteOptions& options = {});

}  // namespace lobewright
