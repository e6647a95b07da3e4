#include "base/file_output.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace lobewright
