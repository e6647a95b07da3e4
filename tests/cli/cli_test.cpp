/*
 * Exercises the command-line tool in process, through `run`, which returns the exit code and both
 * captured streams, and `lines`, which splits output into lines. The tests cover `solve` CSV
 * output, `profile` JSON and CSV output, and help and usage text. They also check the exit codes:
 * 2 for wrong usage, with nothing on standard output and a message on standard error; 1 for engine
 * refusals, translated by `--lang`; 0 for success and help. Each call is independent, so the tests
 * need no order among themselves.
 */
#include "tests/cli/cli_run.h"

#include "base/json_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::lines;
using test::run;

TEST(CliSolve, PrintsOneCsvRowPerSample) {
  const CliRun r = run({"solve", "--example", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = lines(r.out);
  // A header plus 361 samples at the default resolution, theta 0 to 360 in steps of 1°, so row i+1
  // holds theta i.
  ASSERT_EQ(rows.size(), 362u);
  EXPECT_EQ(rows[0], "theta,S,V,A,J");
  EXPECT_EQ(rows[1].substr(0, 6), "0,0,0,");
  // At theta 50 this example sits at S = 25 with V and A both 0.
  EXPECT_EQ(rows[51].substr(0, 10), "50,25,0,0,");
  EXPECT_EQ(rows[361].substr(0, 4), "360,");

  const CliRun coarse = run({"solve", "--example", "1", "--resolution", "0.1", "--lang", "en"});
  // A resolution of 0.1 samples per degree gives a step of 10°, so there are 37 samples (0 to 360)
  // plus the header, 38 lines.
  EXPECT_EQ(lines(coarse.out).size(), 38u);
}

TEST(CliSolve, RefusesWrongUsageWithExitCode2) {
  // Each case is one usage error: no command, an unknown command, a missing, out-of-range or
  // valueless option, a zero or non-numeric resolution, an unsupported language, an unknown
  // option, or `--lang` without a value or without a command.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"bogus"},
                                             {"solve"},
                                             {"solve", "--example", "4"},
                                             {"solve", "--example"},
                                             {"solve", "--example", "1", "--resolution", "0"},
                                             {"solve", "--example", "1", "--resolution", "abc"},
                                             {"solve", "--example", "1", "--lang", "de"},
                                             {"solve", "--example", "1", "--extra", "1"},
                                             {"--lang"},
                                             {"--lang", "pt"},
                                             {"--lang", "de", "solve"}}) {
    const CliRun r = run(args);
    // The first argument labels a failing case; the empty argument list is guarded so nothing is
    // indexed out of range.
    EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(CliSolve, ReportsEngineFailuresTranslatedWithExitCode1) {
  // A resolution of 1e9 passes the argument parser but the engine refuses it, hence code 1; only
  // the first 38 characters of the message are compared.
  const CliRun en = run({"solve", "--example", "1", "--resolution", "1e9", "--lang", "en"});
  EXPECT_EQ(en.code, 1);
  EXPECT_EQ(en.err.substr(0, 38), "The solution resolution is too high: t");
  const CliRun pt = run({"solve", "--example", "1", "--resolution", "1e9", "--lang", "pt"});
  // `rfind` from position 0 returning 0 is a starts-with check on the Portuguese message.
  EXPECT_EQ(pt.err.rfind("A resolução da solução", 0), 0u);
}

TEST(CliSolve, HelpGoesToStandardOutput) {
  const CliRun r = run({"solve", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("usage: lobewright-cli solve"), std::string::npos);
  // Help without a command also succeeds.
  EXPECT_EQ(run({"--help"}).code, 0);
}

TEST(CliUsage, ListsEveryCommandOnce) {
  for (const std::string language : {"pt", "en"}) {
    const std::vector<std::string> usage = lines(run({"--help", "--lang", language}).out);
    for (const std::string command : {"solve", "profile", "check", "example", "format", "suggest",
                                      "diagnose", "correct", "export", "dynamics"}) {
      // Two spaces, then the command padded to 10 columns, so a command cannot match the line of a
      // longer name that begins with it. The names must stay within 10 characters because the
      // padding count is unsigned.
      const std::string entry = "  " + command + std::string(10 - command.size(), ' ');
      EXPECT_EQ(std::count_if(usage.begin(), usage.end(),
                              [&](const std::string& line) { return line.starts_with(entry); }),
                1)
          << language << ": " << command;
    }
  }
}

}  // namespace
}  // namespace lobewright

namespace lobewright {
namespace {

TEST(CliProfile, PrintsTheFiguresOfTheExamplesCam) {
  const CliRun r = run({"profile", "--example", "3", "--lang", "en"});
  ASSERT_EQ(r.code, 0) << r.err;
  // With no `--format` the output is parsed as JSON.
  const JsonValue json = JsonValue::parse(r.out);
  EXPECT_EQ(json["follower"], "roller");
  EXPECT_EQ(json["primitiveRadius"], 100);  // the example's pitch radius
  EXPECT_EQ(json["rollerRadius"], 25);
  EXPECT_EQ(json["samples"], 361);
  // `followerLength` appears only for a flat follower, as the second run checks.
  EXPECT_FALSE(json.contains("followerLength"));

  const CliRun flat = run({"profile", "--example", "3", "--follower", "flat", "--base-radius", "1",
                           "--lang", "en", "--format", "json"});
  const JsonValue flatJson = JsonValue::parse(flat.out);
  EXPECT_EQ(flatJson["baseRadius"], 1);
  // The base radius below its minimum, and where the contour forms a cusp.
  ASSERT_EQ(flatJson["warnings"].size(), 2u);
  // Warnings keep their order: the cusp warning is the second one and begins its text.
  EXPECT_EQ(flatJson["warnings"][1].get<std::string>().find("The contour forms a cusp"), 0u);
  EXPECT_TRUE(flatJson.contains("followerLength"));
  EXPECT_FALSE(flatJson.contains("rollerRadius"));
}

TEST(CliProfile, CsvHasOneRowPerSample) {
  const CliRun r = run({"profile", "--example", "1", "--format", "csv", "--direction",
                        "counterclockwise", "--resolution", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = lines(r.out);
  // Resolution 2 gives 2·360 + 1 = 721 samples plus the header.
  ASSERT_EQ(rows.size(), 722u);
  EXPECT_EQ(rows[0],
            "theta,x,y,pitchX,pitchY,pressureAngle,pitchCurvatureRadius,surfaceCurvatureRadius");
  // Seven commas means eight fields, matching the eight header columns.
  EXPECT_EQ(std::count(rows[5].begin(), rows[5].end(), ','), 7);
  const CliRun flat = run({"profile", "--example", "2", "--format", "csv"});
  EXPECT_NE(lines(flat.out)[1].find(",,,0,,"), std::string::npos);  // no pitch curve
}

TEST(CliProfile, RefusalsAndWrongUsage) {
  // An eccentricity of 200 exceeds the pitch radius of example 1. The whole standard-error text,
  // trailing newline included, is the Portuguese message.
  const CliRun refused =
      run({"profile", "--example", "1", "--eccentricity", "200", "--lang", "pt"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "O módulo da excentricidade não pode ser maior que o raio primitivo.\n");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"profile", "--example", "1", "--follower", "round"},
                                             {"profile", "--example", "1", "--direction", "up"},
                                             {"profile", "--example", "1", "--format", "xml"},
                                             {"profile", "--example", "1", "--base-radius", "x"}}) {
    // `args[3]` is the option under test, and labels the case.
    EXPECT_EQ(run(args).code, 2) << args[3];
  }
}

}  // namespace
}  // namespace lobewright
