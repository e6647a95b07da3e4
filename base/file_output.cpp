#include "base/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace lobewright {

namespace {

// Past this many links in a chain the kernel would give up too.
constexpr int kMaxLinkHops = 40;
constexpr int kMaxTemporaryAttempts = 100;

std::error_code lastError() {
  return {errno, std::system_category()};
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a write through `path` lands on: symbolic links followed until something that is not
// a link, or nothing (a dangling link ends at the path it names).
std::error_code followLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? std::error_code{} : lastError();
    if (!S_ISLNK(info.st_mode)) return {};
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return error;
    // A relative link is relative to the folder that holds it.
    path = target.is_absolute() ? target.string() : folderOf(path) + "/" + target.string();
  }
  return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

std::error_code writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

std::error_code writeDirectly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return lastError();
  std::error_code error = writeAll(fd, bytes);
  if (::close(fd) != 0 && !error) error = lastError();
  return error;
}

// A new file beside `target`, created by this call alone; its mode follows the umask.
int createTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    name = target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the temporary the old file's owner (when allowed) and permission bits, then its bytes.
std::error_code fillTemporary(int fd, const std::optional<struct stat>& old,
                              std::string_view bytes) {
  if (old) {
    // Only a privileged process may give a file away; others keep their own ownership.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM) return lastError();
    // After fchown, which may clear the set-user-ID and set-group-ID bits.
    if (::fchmod(fd, old->st_mode & 07777) != 0) return lastError();
  }
  if (const std::error_code error = writeAll(fd, bytes)) return error;
  if (::fsync(fd) != 0) return lastError();
  return {};
}

// The rename itself reaches the disk only with the folder; failing that is not fatal, the new
// content is in place for every reader.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::error_code replaceFileContent(const std::string& path, std::string_view bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return writeDirectly(path, bytes);
  }
  std::string target = path;
  if (const std::error_code error = followLinks(target)) return error;
  std::optional<struct stat> old;
  if (::stat(target.c_str(), &info) == 0) {
    old = info;
    // The rename would replace a file its owner made read-only: refuse, as writing into it would.
    if (::access(target.c_str(), W_OK) != 0) return lastError();
  } else if (errno != ENOENT) {
    return lastError();
  }

  std::string temporary;
  const int fd = createTemporary(target, temporary);
  if (fd < 0) return lastError();
  std::error_code error = fillTemporary(fd, old, bytes);
  if (::close(fd) != 0 && !error) error = lastError();
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = lastError();
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  syncFolder(folderOf(target));
  return {};
}

}  // namespace lobewright
