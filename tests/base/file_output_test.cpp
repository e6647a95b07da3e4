#include "base/file_output.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

namespace fs = std::filesystem;

class FileOutput : public test::FolderTest {
 protected:
  // Only the named files: no temporary left behind.
  std::size_t entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
};

TEST_F(FileOutput, CreatesAndReplacesKeepingThePermissionBits) {
  EXPECT_FALSE(replaceFileContent(path("new.lbwp"), "first"));
  EXPECT_EQ(read("new.lbwp"), "first");

  write("private.lbwp", "old");
  ::chmod(path("private.lbwp").c_str(), 0600);
  EXPECT_FALSE(replaceFileContent(path("private.lbwp"), "new"));
  EXPECT_EQ(read("private.lbwp"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path("private.lbwp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(entries(), 2u);
}

TEST_F(FileOutput, WritesThroughSymbolicLinks) {
  fs::create_directories(folder / "real");
  write("real/project.lbwp", "old");
  ::chmod(path("real/project.lbwp").c_str(), 0640);
  // A relative link to a relative link: each is relative to its own folder.
  fs::create_symlink("real/project.lbwp", folder / "link.lbwp");
  fs::create_directories(folder / "links");
  fs::create_symlink("../link.lbwp", folder / "links" / "chain.lbwp");
  fs::create_symlink(folder / "real" / "later.lbwp", folder / "dangling.lbwp");

  const struct {
    const char* written;
    const char* target;
  } cases[] = {
      {"link.lbwp", "real/project.lbwp"},
      {"links/chain.lbwp", "real/project.lbwp"},
      {"dangling.lbwp", "real/later.lbwp"},  // the link's target is created
  };
  for (const auto& c : cases) {
    const std::string text = std::string("through ") + c.written;
    EXPECT_FALSE(replaceFileContent(path(c.written), text)) << c.written;
    EXPECT_TRUE(fs::is_symlink(folder / c.written)) << c.written;
    EXPECT_EQ(read(c.target), text) << c.written;
  }
  struct stat info {};
  ASSERT_EQ(::stat(path("real/project.lbwp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  fs::create_symlink("loop-b", folder / "loop-a");
  fs::create_symlink("loop-a", folder / "loop-b");
  EXPECT_TRUE(replaceFileContent(path("loop-a"), "x"));
  EXPECT_TRUE(fs::is_symlink(folder / "loop-a"));
}

TEST_F(FileOutput, FailuresLeaveTheOldFileAsItWas) {
  EXPECT_TRUE(replaceFileContent(path("missing/folder.lbwp"), "x"));
  // A folder cannot take a file's content.
  EXPECT_TRUE(replaceFileContent(folder.string(), "x"));
  // A device is written into, and its failure reported.
  EXPECT_EQ(replaceFileContent("/dev/full", "x"), std::errc::no_space_on_device);
  EXPECT_FALSE(replaceFileContent("/dev/null", "x"));

  if (::geteuid() == 0) GTEST_SKIP() << "permission checks do not apply to root";
  write("kept.lbwp", "old");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_TRUE(replaceFileContent(path("kept.lbwp"), "new"));
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(read("kept.lbwp"), "old");
  EXPECT_EQ(entries(), 1u);

  // A file made read-only in a folder that is not keeps its content and its mode.
  fs::permissions(path("kept.lbwp"), fs::perms::owner_read);
  EXPECT_EQ(replaceFileContent(path("kept.lbwp"), "new"), std::errc::permission_denied);
  EXPECT_EQ(read("kept.lbwp"), "old");
  EXPECT_EQ(fs::status(path("kept.lbwp")).permissions(), fs::perms::owner_read);
  EXPECT_EQ(entries(), 1u);
}

// However the target's path names the source (itself, `./`, `..` through a folder that exists or
// not, a relative path, a symbolic or a hard link), the write is refused and the source kept.
TEST_F(FileOutput, NeverReplacesASource) {
  write("project.lbwp", "source");
  fs::create_directories(folder / "sub");
  fs::create_symlink("project.lbwp", folder / "link.dxf");
  fs::create_symlink("../link.dxf", folder / "sub" / "chain.pdf");
  fs::create_hard_link(folder / "project.lbwp", folder / "hard.xlsx");
  const FileWriteOptions options{{path("project.lbwp")}};
  const std::vector<std::string> targets{
      path("project.lbwp"),
      (folder / "." / "project.lbwp").string(),
      (folder / "sub" / ".." / "project.lbwp").string(),
      (folder / "gone" / ".." / "project.lbwp").string(),
      path("link.dxf"),
      path("sub/chain.pdf"),
      path("hard.xlsx"),
  };
  for (const std::string& target : targets) {
    EXPECT_EQ(replaceFileContent(target, "export", options), FileError::replacesSource) << target;
    EXPECT_EQ(read("project.lbwp"), "source") << target;
  }
  const fs::path cwd = fs::current_path();
  fs::current_path(folder / "sub");
  const std::error_code relative = replaceFileContent("../project.lbwp", "export", options);
  const std::error_code relativeSource =
      replaceFileContent(path("project.lbwp"), "export", {{"./../project.lbwp"}});
  fs::current_path(cwd);
  EXPECT_EQ(relative, FileError::replacesSource);
  EXPECT_EQ(relativeSource, FileError::replacesSource);
  EXPECT_EQ(read("project.lbwp"), "source");
  EXPECT_TRUE(fs::is_symlink(folder / "link.dxf"));
  EXPECT_EQ(entries(), 4u);

  // Another file is written as always, and a source that does not exist protects its path.
  EXPECT_FALSE(replaceFileContent(path("sub/out.dxf"), "export", options));
  EXPECT_EQ(read("sub/out.dxf"), "export");
  EXPECT_EQ(replaceFileContent(path("new.lbwp"), "x", {{path("sub/../new.lbwp")}}),
            FileError::replacesSource);
  EXPECT_FALSE(fs::exists(folder / "new.lbwp"));
}

// Both ways to the temporary replace a file keeping its mode, through a link, and leave nothing
// beside it.
TEST_F(FileOutput, BothTemporariesReplaceTheTarget) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    FileWriteOptions options;
    options.unnamedTemporary = unnamed;
    write("kept.lbwp", "old");
    ::chmod(path("kept.lbwp").c_str(), 0604);
    fs::create_symlink("kept.lbwp", folder / "link.lbwp");
    EXPECT_FALSE(replaceFileContent(path("link.lbwp"), "new", options));
    EXPECT_FALSE(replaceFileContent(path("fresh.lbwp"), "fresh", options));
    EXPECT_EQ(read("kept.lbwp"), "new");
    EXPECT_EQ(read("fresh.lbwp"), "fresh");
    EXPECT_EQ(fs::status(path("kept.lbwp")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_TRUE(fs::is_symlink(folder / "link.lbwp"));
    EXPECT_EQ(entries(), 3u);
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
}

// A process killed in the middle of writing (here by the file size limit, so the moment is
// certain): the target keeps its bytes, and only the named temporary, where it is the way,
// stays behind.
TEST_F(FileOutput, AKilledWriterLeavesNothingBehindThroughAnUnnamedFile) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    write("target.lbwp", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit size{1024, 1024};
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::setrlimit(RLIMIT_FSIZE, &size);
      std::signal(SIGXFSZ, SIG_DFL);
      FileWriteOptions options;
      options.unnamedTemporary = unnamed;
      (void)replaceFileContent(path("target.lbwp"), std::string(4096, 'x'), options);
      ::_exit(0);  // never reached: the write past the limit ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(read("target.lbwp"), "old");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != "target.lbwp") left.push_back(entry.path().filename());
    }
    if (unnamed) {
      EXPECT_TRUE(left.empty()) << (left.empty() ? "" : left.front());
    } else {
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].rfind("target.lbwp.part-" + std::to_string(child) + "-", 0), 0u);
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
}

}  // namespace
}  // namespace lobewright
