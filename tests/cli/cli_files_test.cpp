// What the commands read and write: no output replaces the project file read, a file that cannot
// be read is named with the reason, and a resolution typed is raised as the file's own is.
#include "i18n/dictionary.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "tests/cli/cli_run.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lobewright {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::run;

class CliFiles : public test::FolderTest {};

// Every command that writes, given the project file it reads as -o however the path spells it,
// refuses as wrong usage and leaves the file's bytes as they were.
TEST_F(CliFiles, NoCommandWritesOverTheProjectItRead) {
  write("cam.lbwp", writeProjectFile(test::eightSegmentRoller()));
  const std::string before = read("cam.lbwp");
  const std::string source = path("cam.lbwp");
  fs::create_directories(folder / "sub");
  fs::create_symlink("cam.lbwp", folder / "link.dxf");
  fs::create_symlink("../cam.lbwp", folder / "sub" / "up.pdf");
  fs::create_hard_link(folder / "cam.lbwp", folder / "hard.xlsx");
  const std::vector<std::string> outputs{
      source,
      (folder / "." / "cam.lbwp").string(),
      (folder / "sub" / ".." / "cam.lbwp").string(),
      (folder / "missing" / ".." / "cam.lbwp").string(),
      path("link.dxf"),
      path("sub/up.pdf"),
      path("hard.xlsx"),
  };
  const std::vector<std::vector<std::string>> commands{
      {"export", "dxf", source},
      {"export", "xlsx", source},
      {"export", "pdf", source},
      {"format", source},
      {"correct", source, "--mode", "beta-length", "--apply", "1"},
  };
  const std::string refusal = translate("cliOutputIsSource", {}, Language::en) + "\n";
  for (const std::vector<std::string>& command : commands) {
    for (const std::string& output : outputs) {
      std::vector<std::string> args = command;
      args.insert(args.end(), {"-o", output, "--lang", "en"});
      const CliRun r = run(args);
      SCOPED_TRACE(command[0] + " " + command[1] + " -o " + output);
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.err, refusal);
      EXPECT_EQ(read("cam.lbwp"), before);
    }
  }
  EXPECT_TRUE(fs::is_symlink(folder / "link.dxf"));
  EXPECT_TRUE(fs::is_symlink(folder / "sub" / "up.pdf"));

  // A relative -o names the source from the current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(folder / "sub");
  const CliRun relative = run({"export", "dxf", "../cam.lbwp", "-o", "./../cam.lbwp"});
  fs::current_path(cwd);
  EXPECT_EQ(relative.code, 2);
  EXPECT_EQ(read("cam.lbwp"), before);

  // Another file is written, and the source still is not touched.
  for (const std::vector<std::string>& command : commands) {
    std::vector<std::string> args = command;
    args.insert(args.end(), {"-o", path("sub/out")});
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << command[0] << " " << command[1] << ": " << r.err;
    EXPECT_TRUE(fs::is_regular_file(folder / "sub" / "out")) << command[0] << " " << command[1];
    fs::remove(folder / "sub" / "out");
  }
  EXPECT_EQ(read("cam.lbwp"), before);
}

// The path and the reason, in the language asked for, and nothing else is tried.
TEST_F(CliFiles, AFileThatCannotBeReadIsNamedWithTheReason) {
  fs::create_directories(folder / "folder.lbwp");
  const struct {
    std::string file;
    Language language;
    std::string message;
  } cases[] = {
      {path("missing.lbwp"), Language::en,
       "The project file \"" + path("missing.lbwp") +
           "\" could not be read: there is no such file."},
      {path("missing.lbwp"), Language::pt,
       "Não foi possível ler o arquivo de projeto \"" + path("missing.lbwp") +
           "\": o arquivo não existe."},
      {path("folder.lbwp"), Language::en,
       "The project file \"" + path("folder.lbwp") + "\" could not be read: it is a folder."},
      {"/dev/null", Language::en,
       "The project file \"/dev/null\" could not be read: it is not a regular file (it is a "
       "pipe, a device or a socket)."},
  };
  for (const auto& c : cases) {
    const std::string lang(languageCode(c.language));
    for (const std::vector<std::string>& command : {std::vector<std::string>{"check", c.file},
                                                    {"solve", c.file},
                                                    {"format", c.file, "-o", path("out.lbwp")}}) {
      std::vector<std::string> args = command;
      args.insert(args.end(), {"--lang", lang});
      const CliRun r = run(args);
      EXPECT_EQ(r.code, 1) << c.file;
      EXPECT_EQ(r.err, c.message + "\n") << command[0];
    }
  }
  EXPECT_FALSE(fs::exists(folder / "out.lbwp"));
}

// 0.001 samples per degree, typed or stored, is solved at the lowest resolution the main window
// uses.
TEST_F(CliFiles, ATypedResolutionIsRaisedAsTheFilesOwnIs) {
  Project project = exampleProject(1);
  project.settings.resultResolution = 0.001;
  write("coarse.lbwp", writeProjectFile(project));
  const CliRun stored = run({"solve", path("coarse.lbwp")});
  const CliRun typed = run({"solve", "--example", "1", "--resolution", "0.001"});
  const CliRun lowest = run({"solve", "--example", "1", "--resolution", "0.1"});
  ASSERT_EQ(stored.code, 0) << stored.err;
  EXPECT_EQ(typed.code, 0) << typed.err;
  EXPECT_EQ(typed.out, stored.out);
  EXPECT_EQ(typed.out, lowest.out);
  EXPECT_EQ(test::lines(typed.out).size(), 1u + 37u);  // the heading, one sample every 10°

  // The same for the contour and the exports, which take the resolution alike.
  const CliRun profile =
      run({"profile", "--example", "1", "--resolution", "0.001", "--format", "csv"});
  EXPECT_EQ(test::lines(profile.out).size(), test::lines(typed.out).size());
}

}  // namespace
}  // namespace lobewright
