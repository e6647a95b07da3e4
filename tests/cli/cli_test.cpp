#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

struct CliRun {
  int code;
  std::string out, err;
};

CliRun run(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = runCli(args, out, err);
  return {code, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

TEST(CliSolve, PrintsOneCsvRowPerSample) {
  const CliRun r = run({"solve", "--example", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = lines(r.out);
  ASSERT_EQ(rows.size(), 362u);
  EXPECT_EQ(rows[0], "theta,S,V,A,J");
  EXPECT_EQ(rows[1].substr(0, 6), "0,0,0,");
  EXPECT_EQ(rows[51].substr(0, 10), "50,25,0,0,");
  EXPECT_EQ(rows[361].substr(0, 4), "360,");

  const CliRun coarse = run({"solve", "--example", "1", "--resolution", "0.1", "--lang", "en"});
  EXPECT_EQ(lines(coarse.out).size(), 38u);
}

TEST(CliSolve, RefusesWrongUsageWithExitCode2) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"bogus"},
                                             {"solve"},
                                             {"solve", "--example", "4"},
                                             {"solve", "--example"},
                                             {"solve", "--example", "1", "--resolution", "0"},
                                             {"solve", "--example", "1", "--resolution", "abc"},
                                             {"solve", "--example", "1", "--lang", "de"},
                                             {"solve", "--example", "1", "--extra", "1"}}) {
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(CliSolve, ReportsEngineFailuresTranslatedWithExitCode1) {
  const CliRun en = run({"solve", "--example", "1", "--resolution", "1e9", "--lang", "en"});
  EXPECT_EQ(en.code, 1);
  EXPECT_EQ(en.err.substr(0, 38), "The solution resolution is too high: t");
  const CliRun pt = run({"solve", "--example", "1", "--resolution", "1e9", "--lang", "pt"});
  EXPECT_EQ(pt.err.rfind("A resolução da solução", 0), 0u);
}

TEST(CliSolve, HelpGoesToStandardOutput) {
  const CliRun r = run({"solve", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("usage: lobewright-cli solve"), std::string::npos);
  EXPECT_EQ(run({"--help"}).code, 0);
}

}  // namespace
}  // namespace lobewright
