#include "base/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lobewright {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::error_code lastError() {
  return {errno, std::system_category()};
}

}  // namespace

std::error_code readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK: a pipe without a writer would hold a plain open forever. O_NOCTTY: naming a
  // terminal must not make it the controlling one.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    // A socket cannot be opened at all.
    return errno == ENXIO ? make_error_code(FileError::notRegularFile) : lastError();
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return lastError();
  if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(info.st_mode)) return FileError::notRegularFile;
  // The size a regular file reports may be stale (it can grow while being read): the read itself
  // stops at the limit.
  std::size_t used = 0;
  bytes.resize(std::min<std::size_t>(maxBytes, 64 * 1024));
  while (used < maxBytes) {
    if (used == bytes.size()) bytes.resize(std::min(maxBytes, bytes.size() * 2));
    const ssize_t count = ::read(file.fd, bytes.data() + used, bytes.size() - used);
    if (count < 0) {
      if (errno == EINTR) continue;
      const std::error_code error = lastError();
      bytes.clear();
      return error;
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  bytes.resize(used);
  return {};
}

}  // namespace lobewright
