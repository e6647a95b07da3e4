#include "project/project_file_input.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace lobewright {
namespace {

namespace fs = std::filesystem;

class ProjectFileInput : public test::FolderTest {};

TEST_F(ProjectFileInput, RegularFilesUpToTheLimitAreRead) {
  write("limit.lbwp", std::string(kMaxProjectFileBytes, ' '));
  write("over.lbwp", std::string(kMaxProjectFileBytes + 1, ' '));
  write("empty.lbwp", "");
  write("latin1.lbwp", "\"\xE7\"");

  const ProjectTextRead limit = readProjectText(path("limit.lbwp"));
  ASSERT_TRUE(limit.text.has_value());
  EXPECT_EQ(limit.text->size(), kMaxProjectFileBytes);
  // An empty file is read: it is an empty text, not a failed read.
  EXPECT_EQ(readProjectText(path("empty.lbwp")).text, "");

  const struct {
    std::string path;
    ProjectTextFailure failure;
  } refused[] = {
      {path("over.lbwp"), ProjectTextFailure::tooLarge},
      {path("latin1.lbwp"), ProjectTextFailure::notUtf8},
      {path("missing.lbwp"), ProjectTextFailure::unreadable},
      {folder.string(), ProjectTextFailure::unreadable},
      // Devices have no size to check first: the read itself must stop.
      {"/dev/zero", ProjectTextFailure::tooLarge},
      {"/dev/urandom", ProjectTextFailure::tooLarge},
  };
  for (const auto& c : refused) {
    const ProjectTextRead read = readProjectText(c.path);
    EXPECT_FALSE(read.text.has_value()) << c.path;
    EXPECT_EQ(read.failure, c.failure) << c.path;
  }
}

TEST_F(ProjectFileInput, PipesAreReadUpToTheLimit) {
  // The endless writer meets a closed pipe once the reader has seen enough.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string fifo = path("pipe.lbwp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const auto feed = [&fifo](bool endless) {
    FILE* pipe = std::fopen(fifo.c_str(), "wb");
    if (pipe == nullptr) return;
    const std::string chunk(4096, ' ');
    if (endless) {
      while (std::fwrite(chunk.data(), 1, chunk.size(), pipe) == chunk.size()) {
      }
    } else {
      std::fputs("{\"a\": 1}", pipe);
    }
    std::fclose(pipe);
  };

  std::thread endless(feed, true);
  const ProjectTextRead flood = readProjectText(fifo);
  endless.join();
  EXPECT_FALSE(flood.text.has_value());
  EXPECT_EQ(flood.failure, ProjectTextFailure::tooLarge);

  std::thread shortText(feed, false);
  const ProjectTextRead small = readProjectText(fifo);
  shortText.join();
  EXPECT_EQ(small.text, "{\"a\": 1}");
}

}  // namespace
}  // namespace lobewright
