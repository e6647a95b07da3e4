// Reading a file's bytes without ever waiting on what the path names.
#pragma once

#include "base/file_error.h"

#include <cstddef>
#include <string>
#include <system_error>

namespace lobewright {

// Reads at most `maxBytes` bytes from the start of the regular file `path` (links followed)
// into `bytes`. Anything else is refused at once, before a byte is read: a folder (EISDIR), a
// pipe, a device or a socket (FileError::notRegularFile); the open itself never waits for a
// pipe's writer. Answers the system's error or a FileError, or an empty code on success.
std::error_code readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace lobewright
