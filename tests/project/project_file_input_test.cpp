/*
 * Checks how a project file's text is loaded. readProjectText opens a path and returns a
 * ProjectTextRead holding either the text or a ProjectTextFailure with its error code.
 * projectTextFailure turns a failed read into a Message naming the path and the reason in each
 * language. Regular files up to kMaxProjectFileBytes are read whole. Larger files, text that is
 * not UTF-8, missing paths, folders, devices and pipes are refused, pipes without waiting for a
 * writer.
 */
#include "project/project_file_input.h"

#include "base/file_error.h"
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

// The fixture's folder, write and path helpers give each test its own files.
class ProjectFileInput : public test::FolderTest {};

TEST_F(ProjectFileInput, RegularFilesUpToTheLimitAreRead) {
  // A file of exactly the limit is read and one byte more is refused, so the limit is inclusive.
  write("limit.lbwp", std::string(kMaxProjectFileBytes, ' '));
  write("over.lbwp", std::string(kMaxProjectFileBytes + 1, ' '));
  write("empty.lbwp", "");
  // A quoted escaped byte that is not valid UTF-8, for the notUtf8 case.
  write("latin1.lbwp", "\"\xE7\"");

  const ProjectTextRead limit = readProjectText(path("limit.lbwp"));
  ASSERT_TRUE(limit.text.has_value());
  EXPECT_EQ(limit.text->size(), kMaxProjectFileBytes);
  // An empty file is read: it is an empty text, not a failed read.
  EXPECT_EQ(readProjectText(path("empty.lbwp")).text, "");

  const struct {
    std::string path;
    ProjectTextFailure failure;
    // Size and encoding failures carry an empty error; unreadable paths carry the system's errc or
    // FileError::notRegularFile.
    std::error_condition error;
  } refused[] = {
      {path("over.lbwp"), ProjectTextFailure::tooLarge, {}},
      {path("latin1.lbwp"), ProjectTextFailure::notUtf8, {}},
      {path("missing.lbwp"), ProjectTextFailure::unreadable, std::errc::no_such_file_or_directory},
      {folder.string(), ProjectTextFailure::unreadable, std::errc::is_a_directory},
      // Devices are no project: refused before a byte is read.
      {"/dev/zero", ProjectTextFailure::unreadable,
       make_error_code(FileError::notRegularFile).default_error_condition()},
      {"/dev/urandom", ProjectTextFailure::unreadable,
       make_error_code(FileError::notRegularFile).default_error_condition()},
  };
  for (const auto& c : refused) {
    const ProjectTextRead read = readProjectText(c.path);
    EXPECT_FALSE(read.text.has_value()) << c.path;
    EXPECT_EQ(read.failure, c.failure) << c.path;
    // Comparing default conditions lets a system error match its portable errc and an empty code
    // match the empty condition.
    EXPECT_EQ(read.error.default_error_condition(), c.error) << c.path;
  }
}

// A pipe is refused at once, with or without a writer: reading one could wait for ever.
TEST_F(ProjectFileInput, PipesAreRefusedAtOnce) {
  const std::string fifo = path("pipe.lbwp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The read runs on its own thread so the wait can time out. The future's destructor joins that
  // thread, so a blocked read would hang the test without the writer below.
  std::future<ProjectTextRead> lonely =
      std::async(std::launch::async, [&fifo] { return readProjectText(fifo); });
  if (lonely.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A writer lets the blocked reader go, so that the test ends and says why.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    FAIL() << "the pipe blocked the reader";
  }
  const ProjectTextRead read = lonely.get();
  EXPECT_FALSE(read.text.has_value());
  EXPECT_EQ(read.error, FileError::notRegularFile);
  EXPECT_EQ(projectTextFailure(read, fifo).text(Language::en),
            "The project file \"" + fifo +
                "\" could not be read: it is not a regular file (it is a pipe, a device or a "
                "socket).");
}

TEST(ProjectTextFailure, NamesThePathAndTheReason) {
  // Builds each read by hand, so every failure and error pair is turned into text without touching
  // the file system.
  const auto failed = [](ProjectTextFailure failure, std::error_code error) {
    ProjectTextRead read;
    read.failure = failure;
    read.error = error;
    return projectTextFailure(read, "dir/cam.lbwp");
  };
  // Folders, missing files and permission have their own wording in each language, while tooLarge
  // and notUtf8 leave the path out.
  const struct {
    Message message;
    const char* en;
    const char* pt;
  } cases[] = {
      {failed(ProjectTextFailure::unreadable,
              std::make_error_code(std::errc::no_such_file_or_directory)),
       "The project file \"dir/cam.lbwp\" could not be read: there is no such file.",
       "Não foi possível ler o arquivo de projeto \"dir/cam.lbwp\": o arquivo não existe."},
      {failed(ProjectTextFailure::unreadable, std::make_error_code(std::errc::is_a_directory)),
       "The project file \"dir/cam.lbwp\" could not be read: it is a folder.",
       "Não foi possível ler o arquivo de projeto \"dir/cam.lbwp\": é uma pasta."},
      {failed(ProjectTextFailure::unreadable, std::make_error_code(std::errc::permission_denied)),
       "The project file \"dir/cam.lbwp\" could not be read: permission denied.",
       "Não foi possível ler o arquivo de projeto \"dir/cam.lbwp\": sem permissão de leitura."},
      // Any other reason is the system's own.
      {failed(ProjectTextFailure::unreadable, std::make_error_code(std::errc::io_error)),
       "The project file \"dir/cam.lbwp\" could not be read: Input/output error.",
       "Não foi possível ler o arquivo de projeto \"dir/cam.lbwp\": Input/output error."},
      {failed(ProjectTextFailure::tooLarge, {}), "The file is too large to be a valid project.",
       "O arquivo é grande demais para ser um projeto válido."},
      {failed(ProjectTextFailure::notUtf8, {}), "The project file could not be read.",
       "Não foi possível ler o arquivo de projeto."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.text(Language::en), c.en);
    EXPECT_EQ(c.message.text(Language::pt), c.pt);
  }
}

}  // namespace
}  // namespace lobewright
