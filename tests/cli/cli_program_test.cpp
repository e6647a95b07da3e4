// Runs the built lobewright-cli on real files, as a user would.
#include "project/project_file.h"
#include "project/project_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lobewright {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;  // standard output and error together
};

Result runProgram(const std::string& arguments) {
  const std::string command = std::string(LOBEWRIGHT_CLI_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("lobewright-cli-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  fs::path folder;
};

TEST_F(CliProgram, WritesChecksFormatsAndSolvesProjectFiles) {
  ASSERT_EQ(runProgram("example 3 -o " + path("three.lbwp")).code, 0);
  const ProjectReadResult written = readProjectFile(read("three.lbwp"));
  ASSERT_TRUE(written.project.has_value());
  EXPECT_EQ(written.project->points.size(), 9u);

  const Result check = runProgram("check " + path("three.lbwp"));
  EXPECT_EQ(check.code, 0);
  EXPECT_EQ(check.out.substr(0, 3), "ok\n");

  const Result fromFile = runProgram("solve " + path("three.lbwp"));
  const Result fromExample = runProgram("solve --example 3");
  EXPECT_EQ(fromFile.code, 0);
  EXPECT_EQ(fromFile.out, fromExample.out);

  // format normalises a hand-written file and leaves its project unchanged.
  std::string compact = read("three.lbwp");
  std::erase(compact, '\n');
  write("compact.lbwp", compact);
  ASSERT_EQ(runProgram("format " + path("compact.lbwp") + " -o " + path("compact.lbwp")).code, 0);
  EXPECT_EQ(canonicalText(*readProjectFile(read("compact.lbwp")).project),
            canonicalText(*written.project));
  EXPECT_NE(read("compact.lbwp").find("\n  \"version\": 4,"), std::string::npos);
}

TEST_F(CliProgram, RefusesBadFilesWithTheirMessage) {
  write("broken.lbwp", "{\"format\": \"oxel-cams-project\", \"version\": 4}");
  write("future.lbwp", "{\"format\": \"oxel-cams-project\", \"version\": 9}");
  write("latin1.lbwp", "{\"format\": \"oxel-cams-project\", \"x\": \"\xE7\"}");
  write("huge.lbwp", std::string(1000001, ' '));
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"broken.lbwp", "This file is not a valid Lobewright project.\n"},
      {"future.lbwp", "This project-file version is not yet supported by the application.\n"},
      {"latin1.lbwp", "The project file could not be read.\n"},
      {"huge.lbwp", "The file is too large to be a valid project.\n"},
      {"missing.lbwp", "The project file could not be read.\n"},
  };
  for (const auto& c : cases) {
    const Result r = runProgram("check --lang en " + path(c.file));
    EXPECT_EQ(r.code, 1) << c.file;
    EXPECT_EQ(r.out, c.message) << c.file;
  }
  // A refused format leaves the target as it was.
  write("target.lbwp", "precious");
  EXPECT_EQ(runProgram("format " + path("broken.lbwp") + " -o " + path("target.lbwp")).code, 1);
  EXPECT_EQ(read("target.lbwp"), "precious");
}

TEST_F(CliProgram, WrongUsageExitsWith2) {
  for (const std::string arguments : {"", "solve", "check", "example 7 -o x.lbwp", "example 1",
                                      "format a.lbwp", "solve a.lbwp --example 1", "bogus"}) {
    EXPECT_EQ(runProgram(arguments).code, 2) << arguments;
  }
  EXPECT_EQ(runProgram("check --help").code, 0);
}

}  // namespace
}  // namespace lobewright
