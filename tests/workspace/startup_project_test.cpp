/*
 * Checks projectFromArguments against files in a temporary folder. No arguments give no result.
 * Otherwise the result may hold a project or an error key, and it holds a path only when a project
 * file was read. Read failures must name the quoted path and the reason.
 */
#include "workspace/startup_project.h"

#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "tests/support/folder_test.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

class StartupProject : public test::FolderTest {};

TEST_F(StartupProject, FromTheCommandLine) {
  // Writes example 1 as a file, so the file case can be compared by canonical text with
  // exampleProject(1).
  write("ex1.lbwp", writeProjectFile(exampleProject(1)));
  // An empty file can be read but does not parse, so it gives projectFileInvalid rather than a
  // read error.
  write("empty.lbwp", "");
  // An unknown example number and --example with no number both give startupExampleUnknown. A
  // missing file, a device and a folder all give projectReadErrorAt.
  const struct {
    std::vector<std::string> arguments;
    bool opened;
    int example;        // the project expected, 0 for none
    const char* error;  // the message key expected, "" for none
  } cases[] = {
      {{}, false, 0, ""},
      {{"--example", "2"}, true, 2, ""},
      {{"--example", "9"}, true, 0, "startupExampleUnknown"},
      {{"--example"}, true, 0, "startupExampleUnknown"},
      {{path("ex1.lbwp")}, true, 1, ""},
      {{path("missing.lbwp")}, true, 0, "projectReadErrorAt"},
      {{path("empty.lbwp")}, true, 0, "projectFileInvalid"},
      {{"/dev/zero"}, true, 0, "projectReadErrorAt"},
      {{folder.string()}, true, 0, "projectReadErrorAt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments.back());
    const std::optional<OpenedProject> opened = projectFromArguments(c.arguments);
    ASSERT_EQ(opened.has_value(), c.opened);
    if (!opened) continue;
    EXPECT_EQ(opened->error ? opened->error->key : std::string(), c.error);
    ASSERT_EQ(opened->project.has_value(), c.example != 0);
    if (c.example != 0) {
      // Projects are compared through canonicalText rather than field by field.
      EXPECT_EQ(canonicalText(*opened->project), canonicalText(exampleProject(c.example)));
    }
    if (opened->error && opened->error->key == "projectReadErrorAt") {
      // The path and why it could not be read.
      const std::string text = opened->error->text(Language::en);
      EXPECT_NE(text.find("\"" + c.arguments.back() + "\""), std::string::npos) << text;
      // The reason at the end of the message tells apart a missing path, a folder and other
      // non-regular files.
      EXPECT_TRUE(
          text.ends_with(": there is no such file.") || text.ends_with(": it is a folder.") ||
          text.ends_with(": it is not a regular file (it is a pipe, a device or a socket)."))
          << text;
    }
    // A file read becomes the project's file; an example has none.
    const bool fromFile = c.opened && c.example == 1;
    // Only the ex1.lbwp row expects example 1, so example == 1 picks out the read file, whose path
    // is its first argument.
    EXPECT_EQ(opened->path, fromFile ? std::optional(c.arguments[0]) : std::nullopt);
  }
}

}  // namespace
}  // namespace lobewright
