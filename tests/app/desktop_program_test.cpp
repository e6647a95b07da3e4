// The built desktop program on the command line: what it answers on the terminal instead of
// starting. It runs without any display, so a program that tried to open a window would fail
// to start instead of answering.
#include "tests/support/folder_test.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace lobewright::test {
namespace {

struct Answer {
  // A program ended by a signal has no exit code, so it is reported as -1.
  int status = -1;  // the exit code, or -1 when the program did not exit normally
  std::string out, err;
};

class DesktopProgram : public FolderTest {
 protected:
  // The display variables are removed and the xcb platform is forced, so any attempt to open a
  // window fails. LC_ALL and LC_MESSAGES are removed so that LANGUAGE alone chooses the language.
  // Standard output and standard error go to files in the test folder, which are read back
  // afterwards.
  Answer run(const std::string& language, const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES QT_QPA_PLATFORM=xcb "
        "LANGUAGE=" +
        language + " " + shellQuoted(LOBEWRIGHT_DESKTOP_PROGRAM) + " " + arguments + " >" +
        shellQuoted(path("out")) + " 2>" + shellQuoted(path("err"));
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS is meaningful only when
    // WIFEXITED reports a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
  }
};

TEST_F(DesktopProgram, AnswersVersionAndHelpOnStandardOutput) {
  const Answer version = run("en", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "lobewright " LOBEWRIGHT_VERSION "\n");
  EXPECT_EQ(version.err, "");

  // en_GB:en and pt_BR:pt fall back through the list, and de_DE gets the English usage. --help is
  // still answered when it comes after --example 2.
  const struct {
    const char* language;
    const char* arguments;
    const char* start;
  } helps[] = {
      {"en_GB:en", "--help", "usage: lobewright [FILE.lbwp | --example N]\n"},
      {"pt_BR:pt", "--help", "uso: lobewright [ARQUIVO.lbwp | --example N]\n"},
      {"pt_BR", "-h", "uso: lobewright [ARQUIVO.lbwp | --example N]\n"},
      {"de_DE", "--example 2 --help", "usage: lobewright [FILE.lbwp | --example N]\n"},
  };
  for (const auto& help : helps) {
    const Answer answer = run(help.language, help.arguments);
    EXPECT_EQ(answer.status, 0) << help.arguments;
    EXPECT_TRUE(answer.out.starts_with(help.start)) << answer.out;
    EXPECT_NE(answer.out.find("--version"), std::string::npos) << answer.out;
    EXPECT_EQ(answer.err, "") << help.arguments;
  }
}

TEST_F(DesktopProgram, AnUnknownOptionPrintsTheUsageToStandardErrorAndExitsWith2) {
  const struct {
    const char* language;
    const char* arguments;
    const char* start;
  } cases[] = {
      {"en", "--bogus", "lobewright: unknown option: --bogus\n\nusage: lobewright "},
      {"en", "project.lbwp -x", "lobewright: unknown option: -x\n\nusage: lobewright "},
      {"en", "-platform offscreen --examples 3",
       "lobewright: unknown option: --examples\n\nusage: lobewright "},
      {"pt_BR", "--ajuda", "lobewright: opção desconhecida: --ajuda\n\nuso: lobewright "},
  };
  for (const auto& c : cases) {
    const Answer answer = run(c.language, c.arguments);
    EXPECT_EQ(answer.status, 2) << c.arguments << "\n" << answer.err;
    EXPECT_TRUE(answer.err.starts_with(c.start)) << answer.err;
    EXPECT_EQ(answer.out, "") << c.arguments;
  }
}

}  // namespace
}  // namespace lobewright::test
