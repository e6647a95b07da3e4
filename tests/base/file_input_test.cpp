#include "base/file_input.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

namespace lobewright {
namespace {

namespace fs = std::filesystem;

class FileInput : public test::FolderTest {};

// What an error means, whichever category the code comes in.
std::error_condition meaning(std::error_code error) {
  return error.default_error_condition();
}

TEST_F(FileInput, RegularFilesAreReadUpToTheLimit) {
  const std::string text(200'000, 'x');
  write("big.lbwp", text);
  fs::create_symlink("big.lbwp", folder / "link.lbwp");
  std::string bytes = "stale";
  EXPECT_FALSE(readRegularFile(path("big.lbwp"), 1'000'000, bytes));
  EXPECT_EQ(bytes, text);
  EXPECT_FALSE(readRegularFile(path("link.lbwp"), 70'001, bytes));
  EXPECT_EQ(bytes, text.substr(0, 70'001));
  write("empty.lbwp", "");
  EXPECT_FALSE(readRegularFile(path("empty.lbwp"), 10, bytes));
  EXPECT_EQ(bytes, "");
}

// Whatever is not a regular file is refused before a byte is read, with the reason; a pipe
// without a writer would otherwise hold the reader for ever.
TEST_F(FileInput, AnythingElseIsRefusedAtOnce) {
  const std::string fifo = path("pipe.lbwp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::error_condition error;
  } cases[] = {
      {fifo, meaning(FileError::notRegularFile)},
      {"/dev/zero", meaning(FileError::notRegularFile)},
      {"/dev/null", meaning(FileError::notRegularFile)},
      {folder.string(), std::errc::is_a_directory},
      {path("missing.lbwp"), std::errc::no_such_file_or_directory},
  };
  for (const auto& c : cases) {
    std::future<std::error_code> read = std::async(std::launch::async, [&c] {
      std::string bytes;
      return readRegularFile(c.path, 100, bytes);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Give the blocked reader its writer, so that the test ends and says why.
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      ADD_FAILURE() << c.path << " blocked the reader";
      read.wait();
      continue;
    }
    EXPECT_EQ(meaning(read.get()), c.error) << c.path;
  }
}

}  // namespace
}  // namespace lobewright
