// The menu entry and the project file type as the desktop reads them: the entry through
// desktop-file-validate, the type through a MIME database built by update-mime-database and
// queried with File::MimeInfo's mimetype, the reader xdg-mime uses outside a desktop.
#include "project/examples.h"
#include "project/project_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace lobewright::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = fs::path(LOBEWRIGHT_SOURCE_DIR) / "packaging";

std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DesktopEntry, IsValidAndOpensProjectFiles) {
  const ProgramRun validation =
      runProgram(LOBEWRIGHT_DESKTOP_FILE_VALIDATE, shellQuoted(kPackaging / "lobewright.desktop"));
  EXPECT_EQ(validation.status, 0);
  EXPECT_EQ(validation.output, "");  // not even a hint

  const std::string entry = fileText(kPackaging / "lobewright.desktop");
  for (const char* line :
       {"\nExec=lobewright %f\n", "\nIcon=lobewright\n", "\nCategories=Engineering;Science;\n",
        "\nMimeType=application/x-lobewright-project;\n", "\nName=Lobewright\n"}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  }
  for (const char* key : {"GenericName", "Comment"}) {
    for (const std::string suffix : {"=", "[pt]="}) {
      EXPECT_NE(entry.find('\n' + std::string(key) + suffix), std::string::npos) << key << suffix;
    }
  }
}

class ProjectFileType : public FolderTest {
 protected:
  // The type mimetype gives the file, with the program's type installed in a data folder of the
  // test's own before the system's.
  std::string typeOf(const std::string& name) {
    const ProgramRun run = runProgram(
        "env", "XDG_DATA_HOME=" + shellQuoted(folder / "data") + " XDG_DATA_DIRS=/usr/share " +
                   shellQuoted(LOBEWRIGHT_MIMETYPE) + " --brief " + shellQuoted(path(name)));
    EXPECT_EQ(run.status, 0) << run.output;
    return std::regex_replace(run.output, std::regex("\n$"), "");
  }
};

TEST_F(ProjectFileType, IsKnownByNameAndByContent) {
  fs::create_directories(folder / "data/mime/packages");
  fs::copy_file(kPackaging / "lobewright.xml", folder / "data/mime/packages/lobewright.xml");
  const ProgramRun update =
      runProgram("env", "XDG_DATA_HOME=" + shellQuoted(folder / "data") + " " +
                            shellQuoted(LOBEWRIGHT_UPDATE_MIME_DATABASE) + " " +
                            shellQuoted(folder / "data/mime"));
  ASSERT_EQ(update.status, 0) << update.output;

  const std::string saved = writeProjectFile(exampleProject(3));
  std::string oneLine = saved;
  std::erase(oneLine, '\n');
  write("cam.lbwp", saved);
  write("renamed", saved);
  write("one-line", oneLine);
  write("empty.lbwp", "");
  write("other.json", R"({"format": "another-program", "version": 4})");
  write("other", R"({"format": "another-program", "version": 4})");
  const struct {
    const char* file;
    const char* type;
  } cases[] = {
      {"cam.lbwp", "application/x-lobewright-project"},
      {"renamed", "application/x-lobewright-project"},
      {"one-line", "application/x-lobewright-project"},
      {"empty.lbwp", "application/x-lobewright-project"},  // the name is enough
      {"other.json", "application/json"},
  };
  for (const auto& c : cases) EXPECT_EQ(typeOf(c.file), c.type) << c.file;
  EXPECT_NE(typeOf("other"), "application/x-lobewright-project");
}

}  // namespace
}  // namespace lobewright::test
