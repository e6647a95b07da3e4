// Runs the built lobewright-cli on real files, as a user would.
#include "engine/custom_curve.h"
#include "i18n/dictionary.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

namespace fs = std::filesystem;

// The outcome of one run: the exit status, or -1 when popen fails or the process did not exit
// normally.
struct Result {
  int code;
  std::string out;  // standard output and error together
};

// `arguments` to the program, or a whole command line when `program` is false.
Result runProgram(const std::string& arguments, bool program = true) {
  // The shell parses this command, so each path is joined in without quoting. The 2>&1 sends
  // standard error into the same pipe, which is why error messages are compared against `out`.
  const std::string command =
      (program ? std::string(LOBEWRIGHT_CLI_PATH) + " " : std::string()) + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  std::array<char, 4096> buffer{};
  // Reads until fread returns 0 at the end of the output, appending only the bytes each call
  // filled.
  while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), n);
  // pclose waits for the child and returns its wait status. WIFEXITED tells a normal exit from
  // death by a signal, and a signal maps to -1.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class CliProgram : public test::FolderTest {};

TEST_F(CliProgram, WritesChecksFormatsAndSolvesProjectFiles) {
  // Example 3, written to a file, must read back with its nine points.
  ASSERT_EQ(runProgram("example 3 -o " + path("three.lbwp")).code, 0);
  const ProjectReadResult written = readProjectFile(read("three.lbwp"));
  ASSERT_TRUE(written.project.has_value());
  EXPECT_EQ(written.project->points.size(), 9u);

  const Result check = runProgram("check " + path("three.lbwp"));
  EXPECT_EQ(check.code, 0);
  // The first line of check's output is "ok" for a valid project.
  EXPECT_EQ(check.out.substr(0, 3), "ok\n");

  const Result fromFile = runProgram("solve " + path("three.lbwp"));
  const Result fromExample = runProgram("solve --example 3");
  EXPECT_EQ(fromFile.code, 0);
  // Solving the written file must print exactly what the built-in example prints.
  EXPECT_EQ(fromFile.out, fromExample.out);

  // format normalises a hand-written file into another and leaves its project unchanged.
  std::string compact = read("three.lbwp");
  // Removing every newline leaves the same JSON on a single line, which format must still read.
  std::erase(compact, '\n');
  write("compact.lbwp", compact);
  ASSERT_EQ(runProgram("format " + path("compact.lbwp") + " -o " + path("formatted.lbwp")).code, 0);
  // The formatted file must hold the same project, compared through canonicalText. It must also be
  // pretty-printed with two-space indents, and the input file must be left as it was.
  EXPECT_EQ(canonicalText(*readProjectFile(read("formatted.lbwp")).project),
            canonicalText(*written.project));
  EXPECT_NE(read("formatted.lbwp").find("\n  \"version\": 4,"), std::string::npos);
  EXPECT_EQ(read("compact.lbwp"), compact);
}

TEST_F(CliProgram, RefusesBadFilesWithTheirMessage) {
  // Each file fails in a different way: a header with nothing else, an unsupported version number,
  // a byte the reader cannot take as text, one byte over kMaxProjectFileBytes, exactly the limit
  // (read, then rejected as JSON), and an empty file.
  write("broken.lbwp", "{\"format\": \"oxel-cams-project\", \"version\": 4}");
  write("future.lbwp", "{\"format\": \"oxel-cams-project\", \"version\": 9}");
  write("latin1.lbwp", "{\"format\": \"oxel-cams-project\", \"x\": \"\xE7\"}");
  write("huge.lbwp", std::string(kMaxProjectFileBytes + 1, ' '));
  write("limit.lbwp", std::string(kMaxProjectFileBytes, ' '));  // read, then refused as JSON
  write("empty.lbwp", "");
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {"broken.lbwp", "This file is not a valid Lobewright project.\n"},
      {"future.lbwp", "This project-file version is not yet supported by the application.\n"},
      {"latin1.lbwp", "The project file could not be read.\n"},
      {"huge.lbwp", "The file is too large to be a valid project.\n"},
      {"missing.lbwp", "The project file \"" + path("missing.lbwp") +
                           "\" could not be read: there is no such file.\n"},
      {"limit.lbwp", "This file is not a valid Lobewright project.\n"},
      {"empty.lbwp", "This file is not a valid Lobewright project.\n"},
      {".", "The project file \"" + path(".") + "\" could not be read: it is a folder.\n"},
      {"/dev/zero",
       "The project file \"/dev/zero\" could not be read: it is not a regular file (it is a pipe, "
       "a device or a socket).\n"},
  };
  for (const auto& c : cases) {
    // "/dev/zero" is already absolute; every other name is placed in the test folder.
    const Result r =
        runProgram("check --lang en " + (c.file.starts_with('/') ? c.file : path(c.file)));
    // An unreadable or invalid file exits with 1, and the message is the whole output.
    EXPECT_EQ(r.code, 1) << c.file;
    EXPECT_EQ(r.out, c.message) << c.file;
  }
  // A refused format leaves the target as it was.
  write("target.lbwp", "precious");
  // A broken source makes format exit with 1 and leaves the target's bytes intact.
  EXPECT_EQ(runProgram("format " + path("broken.lbwp") + " -o " + path("target.lbwp")).code, 1);
  EXPECT_EQ(read("target.lbwp"), "precious");
}

// A pipe named as the project is refused at once with the reason, by every command that reads
// one: no command waits for a writer that never comes.
TEST_F(CliProgram, APipeIsRefusedAtOnce) {
  // Opening a FIFO for reading blocks until a writer opens it, so a command that opened it would
  // hang instead of failing.
  const std::string fifo = path("pipe.lbwp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string message = "The project file \"" + fifo +
                              "\" could not be read: it is not a regular file (it is a pipe, a "
                              "device or a socket).\n";
  for (const std::string command :
       {"check", "solve", "profile", "suggest", "diagnose", "correct --mode beta", "export dxf",
        "export xlsx", "export pdf", "format"}) {
    // Commands that write need -o; without it they would be refused as wrong usage rather than for
    // the pipe.
    const bool writes = command.starts_with("export") || command == "format";
    // `timeout` ends a command that blocks: exit code 124, not the refusal's 1.
    const Result r =
        runProgram("timeout 20 " + std::string(LOBEWRIGHT_CLI_PATH) + " " + command + " " + fifo +
                       " --lang en" + (writes ? " -o " + path("out") : std::string()),
                   false);
    EXPECT_EQ(r.code, 1) << command;
    EXPECT_EQ(r.out, message) << command;
  }
  // No command may have created the output file.
  EXPECT_FALSE(fs::exists(folder / "out"));
}

// The written file stays what it was: its permission bits, and a link stays a link.
TEST_F(CliProgram, FormatKeepsWhatTheTargetIs) {
  ASSERT_EQ(runProgram("example 1 -o " + path("private.lbwp")).code, 0);
  ASSERT_EQ(runProgram("example 1 -o " + path("source.lbwp")).code, 0);
  // Owner read and write only. format replaces the file's content but must keep these bits.
  fs::permissions(path("private.lbwp"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(runProgram("format " + path("source.lbwp") + " -o " + path("private.lbwp")).code, 0);
  EXPECT_EQ(fs::status(path("private.lbwp")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_EQ(runProgram("example 2 -o " + path("real.lbwp")).code, 0);
  // A relative link inside the folder that points at real.lbwp.
  fs::create_symlink("real.lbwp", folder / "link.lbwp");
  ASSERT_EQ(runProgram("format " + path("private.lbwp") + " -o " + path("link.lbwp")).code, 0);
  // The link must still be a link after format, and the project written through it must land in
  // real.lbwp.
  EXPECT_TRUE(fs::is_symlink(folder / "link.lbwp"));
  const ProjectReadResult written = readProjectFile(read("real.lbwp"));
  ASSERT_TRUE(written.project.has_value());
  EXPECT_EQ(canonicalText(*written.project),
            canonicalText(*readProjectFile(read("private.lbwp")).project));

  // Root bypasses folder permissions, so the save below would not fail.
  if (::geteuid() == 0) GTEST_SKIP() << "permission checks do not apply to root";
  fs::create_directories(folder / "locked");
  write("locked/kept.lbwp", "precious");
  // Without write permission on the folder, nothing can be created or renamed in it, although
  // kept.lbwp itself stays writable. The save must fail and leave the old bytes in place.
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const Result r = runProgram("example 1 --lang en -o " + path("locked/kept.lbwp"));
  // Write permission is restored before the checks, so the folder is left writable again.
  fs::permissions(folder / "locked", fs::perms::owner_all);
  EXPECT_EQ(r.code, 1);
  // The message starts with this sentence, followed by a reason in parentheses.
  EXPECT_EQ(r.out.rfind("The project file could not be saved. (", 0), 0u) << r.out;
  EXPECT_EQ(read("locked/kept.lbwp"), "precious");
}

// Points with a zero span are a valid file, but nothing can be calculated from them.
TEST_F(CliProgram, ZeroSpansAreRefusedByEveryCalculation) {
  ASSERT_EQ(runProgram("example 1 -o " + path("one.lbwp")).code, 0);
  std::string text = read("one.lbwp");
  // Example 1 rises at 90° and falls until 180°: a fall ending at 90° has zero width.
  const std::string fallEnd = "\"x\": 180,";
  // The first match in the file is taken as the end of the fall.
  const std::size_t at = text.find(fallEnd);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, fallEnd.size(), "\"x\": 90,");
  write("zero.lbwp", text);

  const Result check = runProgram("check --lang en " + path("zero.lbwp"));
  // check accepts the file and exits with 0, but reports that the project cannot be calculated.
  EXPECT_EQ(check.code, 0) << check.out;
  EXPECT_NE(check.out.find("The project cannot be calculated as it stands. All β values must be "
                           "greater than 0°.\n"),
            std::string::npos)
      << check.out;
  // Each calculating command must refuse in both languages with exit code 1 and exactly this
  // single line.
  for (const std::string command : {"solve", "profile", "suggest", "diagnose"}) {
    for (const auto& [code, message] :
         {std::pair{"en", "All β values must be greater than 0°.\n"},
          std::pair{"pt", "Para calcular, todos os valores de β devem ser maiores que 0°.\n"}}) {
      const Result r = runProgram(command + " --lang " + code + " " + path("zero.lbwp"));
      EXPECT_EQ(r.code, 1) << command;
      EXPECT_EQ(r.out, message) << command;
    }
  }
}

// Valid files whose project solve refuses: check says why in solve's own words, and every
// command that works from the same calculation refuses with the same message.
TEST_F(CliProgram, CheckSaysWhatSolveRefuses) {
  Project dense = exampleProject(1);
  dense.settings.resultResolution = 1e9;  // past the sample limit
  Project spline = exampleProject(1);
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::bSpline, 25, 0, MatchMode::va, "custom-b-fall");
  curve.degree = 3;
  curve.controlPointCount = 4;  // six conditions cannot fix four control points
  spline.customCurves = {curve};
  spline.selectedCurves[1] = curve.id;
  // For each project, solve's message in each language is the reference that check and the listed
  // commands must repeat.
  const struct {
    std::string file;
    Project project;
    std::vector<std::string> commands;
    std::string start;  // of the English message
  } cases[] = {
      {"dense.lbwp", dense, {"profile"}, "The solution resolution is too high"},
      {"spline.lbwp",
       spline,
       {"profile", "diagnose", "correct --mode conditioned", "correct --mode beta"},
       "Segment 2 (B-Spline): "},
  };
  for (const auto& c : cases) {
    write(c.file, writeProjectFile(c.project));
    for (const Language language : {Language::en, Language::pt}) {
      const std::string options = " --lang " + std::string(languageCode(language)) + " ";
      const Result solve = runProgram("solve" + options + path(c.file));
      ASSERT_EQ(solve.code, 1) << c.file;
      if (language == Language::en) {
        EXPECT_EQ(solve.out.rfind(c.start, 0), 0u) << solve.out;
      }
      // solve's output without its final newline becomes the reason inside check's line.
      const std::string reason = solve.out.substr(0, solve.out.size() - 1);
      const Result check = runProgram("check" + options + path(c.file));
      EXPECT_EQ(check.code, 0) << c.file;
      EXPECT_TRUE(check.out.ends_with(
          '\n' + translate("cliCheckNotCalculable", {{"reason", reason}}, language) + '\n'))
          << check.out;
      for (const std::string& command : c.commands) {
        const Result r = runProgram(command + options + path(c.file));
        EXPECT_EQ(r.code, 1) << c.file << ": " << command;
        // Each listed command must print exactly what solve printed.
        EXPECT_EQ(r.out, solve.out) << c.file << ": " << command;
      }
    }
  }
}

TEST_F(CliProgram, AnswersItsVersion) {
  // A --lang before --version does not change the answer. The expected line is the program name
  // followed by LOBEWRIGHT_VERSION, joined at compile time.
  for (const std::string arguments : {"--version", "--lang pt --version"}) {
    const Result r = runProgram(arguments);
    EXPECT_EQ(r.code, 0) << arguments;
    EXPECT_EQ(r.out, "lobewright-cli " LOBEWRIGHT_VERSION "\n") << arguments;
  }
  // An option that is only close to --version is wrong usage and exits with 2.
  EXPECT_EQ(runProgram("--versions").code, 2);
}

TEST_F(CliProgram, WrongUsageExitsWith2) {
  // The cases are: no arguments, a command with no project, an example number out of range, an
  // example or format with no -o, both a file and --example, and an unknown command.
  for (const std::string arguments : {"", "solve", "check", "example 7 -o x.lbwp", "example 1",
                                      "format a.lbwp", "solve a.lbwp --example 1", "bogus"}) {
    EXPECT_EQ(runProgram(arguments).code, 2) << arguments;
  }
  // Unlike the usages above, --help on a command exits with 0.
  EXPECT_EQ(runProgram("check --help").code, 0);
}

}  // namespace
}  // namespace lobewright
