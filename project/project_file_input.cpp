#include "project/project_file_input.h"

#include "base/utf8.h"
#include "i18n/dictionary.h"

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

}  // namespace

ProjectTextRead readProjectText(const std::string& path, std::size_t limit) {
  ProjectTextRead result;
  // O_NOCTTY: naming a terminal must not make it the controlling one.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return result;
  struct stat info {};
  if (::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<unsigned long long>(info.st_size) > limit) {
    result.failure = ProjectTextFailure::tooLarge;
    return result;
  }
  // The size a regular file reports may be stale (it can grow while being read), and pipes and
  // devices report none: the read itself stops one byte past the limit.
  std::string bytes;
  std::size_t used = 0;
  bytes.resize(std::min<std::size_t>(limit + 1, 64 * 1024));
  while (used <= limit) {
    if (used == bytes.size()) bytes.resize(std::min(limit + 1, bytes.size() * 2));
    const ssize_t count = ::read(file.fd, bytes.data() + used, bytes.size() - used);
    if (count < 0) {
      if (errno == EINTR) continue;
      return result;
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  if (used > limit) {
    result.failure = ProjectTextFailure::tooLarge;
    return result;
  }
  bytes.resize(used);
  if (!isValidUtf8(bytes)) {
    result.failure = ProjectTextFailure::notUtf8;
    return result;
  }
  result.text = std::move(bytes);
  return result;
}

std::string projectTextFailureMessage(ProjectTextFailure failure) {
  // Bytes that are not UTF-8 are a read failure, as a text decoder reports them.
  return translate(failure == ProjectTextFailure::tooLarge ? "projectFileTooLarge"
                                                           : "projectReadError");
}

}  // namespace lobewright
