// Everything the command-line tool says comes in the chosen language.
#include "tests/cli/cli_run.h"

#include "i18n/dictionary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::run;

// Words of English prose that Portuguese text never holds (option names and their values, such
// as --follower or counterclockwise, are not among them: they stay as they are in both).
bool looksEnglish(const std::string& text) {
  static const std::regex words(
      R"(\b(the|and|or|of|with|is|not|usage|expects|needs|needed|unknown|unexpected|default|prints|points)\b)",
      std::regex::icase);
  return std::regex_search(text, words);
}

// A dictionary key that is missing comes out as the key itself, a camelCase word.
bool hasUntranslatedKey(const std::string& text) {
  static const std::regex key(R"(\b[a-z]+[A-Z][A-Za-z]*\b)");
  return std::regex_search(text, key);
}

void expectTranslated(const CliRun& pt, const CliRun& en, const std::string& what) {
  const std::string ptText = pt.out + pt.err;
  const std::string enText = en.out + en.err;
  EXPECT_EQ(pt.code, en.code) << what;
  EXPECT_NE(ptText, enText) << what;
  EXPECT_FALSE(looksEnglish(ptText)) << what << ":\n" << ptText;
  EXPECT_TRUE(looksEnglish(enText)) << what << ":\n" << enText;  // the check above can fail
  EXPECT_FALSE(hasUntranslatedKey(ptText)) << what << ":\n" << ptText;
  EXPECT_FALSE(hasUntranslatedKey(enText)) << what << ":\n" << enText;
}

// The arguments with --lang right after the command.
std::vector<std::string> inLanguage(std::vector<std::string> args, const std::string& code) {
  args.insert(args.begin() + 1, {"--lang", code});
  return args;
}

// The arguments with --lang before the command.
std::vector<std::string> languageFirst(std::vector<std::string> args, const std::string& code) {
  args.insert(args.begin(), {"--lang", code});
  return args;
}

TEST(CliLanguage, HelpTextsAreTranslated) {
  for (const std::string command :
       {"solve", "profile", "check", "example", "format", "suggest", "diagnose", "export"}) {
    const CliRun pt = run({command, "--help", "--lang", "pt"});
    const CliRun en = run({command, "--help", "--lang", "en"});
    EXPECT_EQ(pt.code, 0) << command;
    EXPECT_EQ(pt.out.rfind("uso: lobewright-cli " + command, 0), 0u) << pt.out;
    EXPECT_EQ(en.out.rfind("usage: lobewright-cli " + command, 0), 0u) << en.out;
    expectTranslated(pt, en, command + " --help");
    EXPECT_EQ(run(languageFirst({command, "--help"}, "pt")).out, pt.out) << command;
  }
  const CliRun pt = run({"--help", "--lang", "pt"});
  expectTranslated(pt, run({"--help", "--lang", "en"}), "--help");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--lang", "pt", "--help"}, {"--lang", "pt", "help"}}) {
    const CliRun first = run(args);
    EXPECT_EQ(first.code, 0) << args[2];
    EXPECT_EQ(first.out, pt.out) << args[2];
  }
}

TEST(CliLanguage, UsageErrorsAreTranslated) {
  const std::vector<std::vector<std::string>> cases = {
      {"bogus"},
      {"solve"},
      {"solve", "--example"},
      {"solve", "--example", "4"},
      {"solve", "--example", "x"},
      {"solve", "--example", "1", "--resolution", "0"},
      {"solve", "--example", "1", "--resolution", "abc"},
      {"solve", "--example", "1", "--extra", "1"},
      {"solve", "a.lbwp", "b.lbwp"},
      {"solve", "a.lbwp", "--example", "1"},
      {"solve", "--example", "1", "--format", "xml"},
      {"profile", "--example", "1", "--follower", "round"},
      {"profile", "--example", "1", "--direction", "up"},
      {"suggest", "--example", "1", "--limit", "0"},
      {"suggest", "--example", "1", "--sort", "size"},
      {"diagnose", "--example", "1", "--match", "v"},
      {"diagnose", "--example", "1", "--format", "csv"},
      {"check"},
      {"example"},
      {"example", "1"},
      {"format", "a.lbwp"},
      {"export"},
      {"export", "svg", "--example", "1", "-o", "a.svg"},
      {"export", "xlsx", "--example", "1"},
      {"export", "dxf", "--example", "1"},
      {"export", "dxf", "--example", "1", "-o", "a.dxf", "--unit", "cm"},
      {"correct", "a.lbwp", "--mode", "beta", "--apply", "1", "-o", "./a.lbwp"},
      {"correct", "--example", "2", "--mode", "beta", "--objective", "pressure"},
      {"correct", "--example", "2", "--mode", "beta", "--adjust-eccentricity"},
  };
  for (const auto& args : cases) {
    const CliRun pt = run(inLanguage(args, "pt"));
    const CliRun en = run(inLanguage(args, "en"));
    EXPECT_EQ(pt.code, 2) << args[0] << ' ' << pt.err;
    EXPECT_TRUE(pt.out.empty()) << args[0];
    expectTranslated(pt, en, args[0] + " " + (args.size() > 1 ? args[1] : ""));
    // --lang before the command chooses just as well.
    const CliRun first = run(languageFirst(args, "pt"));
    EXPECT_EQ(first.code, pt.code) << args[0];
    EXPECT_EQ(first.err, pt.err) << args[0];
  }
}

// Sets a variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CliLanguage, TheEnvironmentChoosesWithoutLang) {
  const ScopedEnvironment language("LANGUAGE", "pt_BR:pt");
  EXPECT_EQ(run({"solve"}).err, translate("cliProjectNeeded", {}, Language::pt) + "\n");
  // An invalid --lang cannot choose: it is reported in the environment's language.
  EXPECT_EQ(run({"solve", "--example", "1", "--lang", "de"}).err, "--lang deve ser pt ou en\n");
  // --lang overrides the environment, wherever it stands.
  EXPECT_EQ(run({"solve", "--example", "9", "--lang", "en"}).err, "the examples are 1, 2 and 3\n");
  // The usage too, for the tool and for a command.
  EXPECT_EQ(run({"--help"}).out, translate("cliUsage", {}, Language::pt));
  EXPECT_EQ(run({"--help", "--lang", "en"}).out, translate("cliUsage", {}, Language::en));
  EXPECT_TRUE(run({"check", "--help"}).out.starts_with("uso: lobewright-cli check"));
}

// Each run has its own language, whatever the run before it spoke: an engine error raised deep in
// the solve and the profile's warnings (their numbers included) come out in it.
TEST(CliLanguage, EachRunSpeaksItsOwnLanguage) {
  const ScopedEnvironment language("LANGUAGE", "pt_BR:pt");
  const std::vector<std::string> tooFine{"solve", "--example", "1", "--resolution", "100000"};
  const std::vector<std::string> belowMinimum{"profile", "--example",     "3", "--follower",
                                              "flat",    "--base-radius", "1"};
  for (int round = 0; round < 2; ++round) {
    const CliRun en = run(inLanguage(tooFine, "en"));
    EXPECT_EQ(en.code, 1);
    EXPECT_EQ(en.err,
              "The solution resolution is too high: the cycle would have more than 1000000 "
              "samples.\n");
    const CliRun pt = run(tooFine);
    EXPECT_EQ(pt.err,
              "A resolução da solução é alta demais: o ciclo teria mais de 1000000 pontos.\n");
    const CliRun enProfile = run(inLanguage(belowMinimum, "en"));
    EXPECT_NE(enProfile.out.find("recommended minimum of 224.103 mm"), std::string::npos)
        << enProfile.out;
    EXPECT_NE(enProfile.out.find("forms a cusp (the face's envelope crosses itself) at 26.0°"),
              std::string::npos)
        << enProfile.out;
    const CliRun ptProfile = run(belowMinimum);
    EXPECT_NE(ptProfile.out.find("mínimo recomendado de 224,103 mm"), std::string::npos)
        << ptProfile.out;
    EXPECT_NE(ptProfile.out.find("se cruza) em 26,0°–49,0°; 92,0°"), std::string::npos)
        << ptProfile.out;
  }
}

TEST(CliLanguage, CheckSummaryIsTranslated) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("lobewright-language-" + std::to_string(::getpid()) + ".lbwp"))
                               .string();
  ASSERT_EQ(run({"example", "3", "-o", file}).code, 0);
  const CliRun pt = run({"check", file, "--lang", "pt"});
  const CliRun en = run({"check", file, "--lang", "en"});
  std::filesystem::remove(file);
  EXPECT_EQ(pt.out,
            "válido\n9 pontos, 8 segmentos (8 com lei), 0 curvas personalizadas, "
            "seguidor de rolete\n");
  EXPECT_EQ(en.out, "ok\n9 points, 8 segments (8 with a law), 0 custom curves, roller follower\n");
  expectTranslated(pt, en, "check");
}

}  // namespace
}  // namespace lobewright
