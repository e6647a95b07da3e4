/*
 * Checks terminalAnswer, which decides from the command-line arguments whether the program answers
 * in the terminal or starts. No answer means the program starts. An answer carries an exit code,
 * the standard output text and the error text. Help and version exit with 0, and an unknown option
 * exits with 2 and prints its message followed by the usage text.
 */
#include "workspace/startup_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobewright {
namespace {

// Qt takes its own options (and their values) after this check: they must pass, and a value
// that looks like an option belongs to the option before it.
TEST(StartupOptions, TheTerminalAnswersHelpVersionAndUnknownOptions) {
  // The expected help is the untouched startupUsage translation, with no parameters.
  const std::string help = translate("startupUsage", {}, Language::en);
  // The first deciding argument wins: --help ends the scan before a later --bogus, but an earlier
  // -x is reported instead of --help. A value that follows --example is taken as its value, even
  // when it is --help. Only the separate form is accepted, so --example=3 is unknown. A lone "-"
  // and "---platform" are rejected too.
  const struct {
    std::vector<std::string> arguments;
    int code;  // -1: the program starts
    std::string output;
    std::string errors;
  } cases[] = {
      {{}, -1, "", ""},
      {{"cam.lbwp"}, -1, "", ""},
      {{"--example", "3"}, -1, "", ""},
      {{"--example", "--help"}, -1, "", ""},
      {{"-platform", "offscreen", "--example", "1"}, -1, "", ""},
      {{"--platform", "offscreen"}, -1, "", ""},
      {{"-style", "--version", "-reverse", "--qwindowtitle", "x", "-style=Fusion"}, -1, "", ""},
      {{"-qmljsdebugger=port:1234"}, -1, "", ""},
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"cam.lbwp", "--help", "--bogus"}, 0, help, ""},
      {{"--version"}, 0, "lobewright 9.8.7\n", ""},
      {{"--example", "2", "--version"}, 0, "lobewright 9.8.7\n", ""},
      {{"--bogus"}, 2, "", "lobewright: unknown option: --bogus\n\n" + help},
      {{"cam.lbwp", "-x", "--help"}, 2, "", "lobewright: unknown option: -x\n\n" + help},
      {{"--example=3"}, 2, "", "lobewright: unknown option: --example=3\n\n" + help},
      {{"-"}, 2, "", "lobewright: unknown option: -\n\n" + help},
      {{"---platform", "offscreen"}, 2, "", "lobewright: unknown option: ---platform\n\n" + help},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Joins the arguments with spaces to label each case in failure output.
    for (const std::string& argument : c.arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    const std::optional<TerminalAnswer> answer = terminalAnswer(c.arguments, Language::en, "9.8.7");
    // The answer must exist exactly when the row expects an exit code.
    ASSERT_EQ(answer.has_value(), c.code != -1);
    if (!answer) continue;
    EXPECT_EQ(answer->exitCode, c.code);
    EXPECT_EQ(answer->output, c.output);
    EXPECT_EQ(answer->errors, c.errors);
  }
}

TEST(StartupOptions, TheUsageIsInTheGivenLanguage) {
  const std::vector<std::string> help = {"--help"};
  // The usage text follows the requested language, including the file placeholder.
  const std::string pt = terminalAnswer(help, Language::pt, "1.0.0")->output;
  EXPECT_TRUE(pt.starts_with("uso: lobewright [ARQUIVO.lbwp | --example N]\n")) << pt;
  EXPECT_TRUE(terminalAnswer(help, Language::en, "1.0.0")
                  ->output.starts_with("usage: lobewright [FILE.lbwp | --example N]\n"));
  // Option names are not translated: --exemplo is unknown even in Portuguese, and only the message
  // around it changes language.
  const std::vector<std::string> wrong = {"--exemplo"};
  EXPECT_TRUE(terminalAnswer(wrong, Language::pt, "1.0.0")
                  ->errors.starts_with("lobewright: opção desconhecida: --exemplo\n\nuso: "));
}

}  // namespace
}  // namespace lobewright
