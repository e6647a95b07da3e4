#include "base/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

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

std::string temporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A new file beside `target`, created by this call alone; its mode follows the umask.
int createTemporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    name = temporaryName(target);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether two paths name one file: the same file when both exist (through links or any spelling
// of the path), else the same path once the part that exists is resolved.
bool sameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  if (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }
  namespace fs = std::filesystem;
  std::error_code firstError;
  std::error_code secondError;
  const fs::path firstPath = fs::weakly_canonical(fs::absolute(first, firstError), firstError);
  const fs::path secondPath = fs::weakly_canonical(fs::absolute(second, secondError), secondError);
  return !firstError && !secondError && firstPath == secondPath;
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

// Gives the unnamed file behind `fd` a fresh name beside `target`. Linking by the descriptor
// itself needs a privilege; its entry in /proc needs none.
std::error_code nameUnnamed(int fd, const std::string& target, std::string& name) {
  const std::string entry = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
    name = temporaryName(target);
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return {};
    if (errno != EEXIST &&
        ::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return {};
    }
    if (errno != EEXIST) return lastError();
  }
  return std::make_error_code(std::errc::file_exists);
}

// Writes through an unnamed file in the target's folder, named only to be renamed over the
// target. Nothing when the file system cannot do it: the named temporary is then the way.
std::optional<std::error_code> replaceThroughUnnamed(const std::string& target,
                                                     const std::optional<struct stat>& old,
                                                     std::string_view bytes) {
  const int fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A file system without unnamed files, or a kernel that does not know the flag.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return lastError();
  }
  std::error_code error = fillTemporary(fd, old, bytes);
  std::string name;
  bool named = false;
  if (!error) {
    named = !nameUnnamed(fd, target, name);
    if (!named) {
      ::close(fd);
      return std::nullopt;  // no /proc and no privilege
    }
  }
  if (::close(fd) != 0 && !error) error = lastError();
  if (!error && ::rename(name.c_str(), target.c_str()) != 0) error = lastError();
  if (error && named) ::unlink(name.c_str());
  return error;
}

std::error_code replaceThroughNamed(const std::string& target,
                                    const std::optional<struct stat>& old, std::string_view bytes) {
  std::string temporary;
  const int fd = createTemporary(target, temporary);
  if (fd < 0) return lastError();
  std::error_code error = fillTemporary(fd, old, bytes);
  if (::close(fd) != 0 && !error) error = lastError();
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = lastError();
  if (error) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

bool wouldReplaceSource(const std::string& path, const std::vector<std::string>& sources) {
  return std::any_of(sources.begin(), sources.end(),
                     [&path](const std::string& source) { return sameFile(path, source); });
}

std::error_code replaceFileContent(const std::string& path, std::string_view bytes,
                                   const FileWriteOptions& options) {
  if (wouldReplaceSource(path, options.sources)) return FileError::replacesSource;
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

  std::optional<std::error_code> error;
  if (options.unnamedTemporary) error = replaceThroughUnnamed(target, old, bytes);
  if (!error) error = replaceThroughNamed(target, old, bytes);
  if (*error) return *error;
  syncFolder(folderOf(target));
  return {};
}

}  // namespace lobewright
