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
  write("ex1.lbwp", writeProjectFile(exampleProject(1)));
  write("empty.lbwp", "");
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
      {{path("missing.lbwp")}, true, 0, "projectReadError"},
      {{path("empty.lbwp")}, true, 0, "projectFileInvalid"},
      {{"/dev/zero"}, true, 0, "projectFileTooLarge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments.back());
    const std::optional<OpenedProject> opened = projectFromArguments(c.arguments);
    ASSERT_EQ(opened.has_value(), c.opened);
    if (!opened) continue;
    EXPECT_EQ(opened->error ? opened->error->key : std::string(), c.error);
    ASSERT_EQ(opened->project.has_value(), c.example != 0);
    if (c.example != 0) {
      EXPECT_EQ(canonicalText(*opened->project), canonicalText(exampleProject(c.example)));
    }
    // A file read becomes the project's file; an example has none.
    const bool fromFile = c.opened && c.example == 1;
    EXPECT_EQ(opened->path, fromFile ? std::optional(c.arguments[0]) : std::nullopt);
  }
}

}  // namespace
}  // namespace lobewright
