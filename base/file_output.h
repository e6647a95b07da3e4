// Writing a file so that a failed write never damages what was there before.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace lobewright {

// Replaces the whole content of `path` with `bytes`: the bytes go to a temporary file beside the
// final target, reach the disk, and the temporary is then renamed over the target.
// - A symbolic link is followed to its final target, which is replaced; the link stays a link
//   (a dangling link gets its target created).
// - An existing target keeps its permission bits and, where the process may set it, its owner.
// - On failure the temporary is removed and the old file is left as it was.
// - A path that names something other than a regular file (a device, a pipe) is written into
//   directly: there is no file to replace.
// Answers the system's error, or an empty code on success.
std::error_code replaceFileContent(const std::string& path, std::string_view bytes);

}  // namespace lobewright
