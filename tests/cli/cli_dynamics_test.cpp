/*
 * Runs the dynamics command through the test runner and checks its output against values worked
 * out independently. The CSV rows are rebuilt from the solve command's S, V and A columns. The
 * JSON summary's frequencies are recomputed, and its reported safe speed is probed by rerunning
 * just below and just above it. A project file's dynamic data are overridden one option at a time.
 * Bad or missing inputs are matched to exit codes and exact messages.
 */
#include "tests/cli/cli_run.h"
#include "tests/support/folder_test.h"

#include "base/json_writer.h"
#include "project/examples.h"
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::lines;
using test::run;

// Splits one CSV line on commas and parses every cell with std::stod. A non-numeric cell such as a
// header name makes stod throw, so callers start at row 1.
std::vector<double> row(const std::string& line) {
  std::vector<double> values;
  std::istringstream stream(line);
  for (std::string cell; std::getline(stream, cell, ',');) values.push_back(std::stod(cell));
  return values;
}

// Every CSV row against the contact force and torque worked from the solve command's own S, V
// and A: Fc = m·A·ω²/1000 + c·V·ω/1000 + k·(S − min S) + F0 + Fext, T = Fc·V/1000.
TEST(CliDynamics, CsvRowsFollowTheModelFromTheSolvedCycle) {
  const double m = 0.5, k = 8, f0 = 40, c = 20, load = 5;
  // Converts 250 rpm to rad/s: 250·π/30 ≈ 26.18, the ω of the force formula.
  const double w = 250 * std::numbers::pi / 30;
  const CliRun r =
      run({"dynamics", "--example", "3", "--mass", "0.5", "--spring", "8", "--preload", "40",
           "--damping", "20", "--external-load", "5", "--speed", "250", "--format", "csv"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = lines(r.out);
  // Row i of the dynamics output is paired with row i of the solve output, so both must have the
  // same number of lines, header included.
  const auto solved = lines(run({"solve", "--example", "3"}).out);
  ASSERT_EQ(rows.size(), solved.size());
  EXPECT_EQ(rows[0], "theta,contact force,torque");
  // The spring term measures lift above the lowest S of the whole cycle (column 1), so that
  // minimum is taken before any row is checked.
  double lowest = INFINITY;
  for (std::size_t i = 1; i < solved.size(); ++i) lowest = std::min(lowest, row(solved[i])[1]);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto svaj = row(solved[i]);
    const auto values = row(rows[i]);
    const double force =
        m * svaj[3] * w * w / 1000 + c * svaj[2] * w / 1000 + k * (svaj[1] - lowest) + f0 + load;
    ASSERT_DOUBLE_EQ(values[0], svaj[0]);
    // The tolerance is relative above 1 N and an absolute 1e-9 below it; a force of 500 N allows
    // 5e-7.
    ASSERT_NEAR(values[1], force, 1e-9 * std::max(1.0, std::fabs(force))) << rows[i];
    // Torque is the force times V/1000, checked with the same tolerance as the force.
    ASSERT_NEAR(values[2], force * svaj[2] / 1000, 1e-9 * std::max(1.0, std::fabs(force)));
  }
}

// Just under the reported safe speed the follower stays on the cam; just over it jumps.
TEST(CliDynamics, JsonSummaryAndTheSafeSpeedItReports) {
  const std::vector<std::string> base = {"dynamics", "--example", "3",         "--mass", "1.2",
                                         "--spring", "3",         "--preload", "30"};
  const CliRun r = run(base);
  ASSERT_EQ(r.code, 0) << r.err;
  const JsonValue json = JsonValue::parse(r.out);
  EXPECT_EQ(json["inputs"]["safetyFactor"], 1.5);
  EXPECT_EQ(json["inputs"]["damping"], 0);
  EXPECT_NEAR(json["speed"]["rpm"].get<double>(), 10, 1e-9);  // the example's cam data
  // 3 N/mm is 3000 N/m, so with 1.2 kg ωn = √2500 = 50 rad/s, and fn = 50/2π ≈ 7.96 Hz.
  EXPECT_NEAR(json["naturalFrequency"].get<double>(),
              std::sqrt(3000 / 1.2) / (2 * std::numbers::pi), 1e-9);
  EXPECT_NEAR(json["frequencyRatio"].get<double>(),
              json["naturalFrequency"].get<double>() / json["camFrequency"].get<double>(), 1e-9);
  EXPECT_TRUE(json["jumps"].empty());
  ASSERT_TRUE(json["maximumSafeSpeed"].is_object());
  const double limit = json["maximumSafeSpeed"]["rpm"].get<double>();

  // Reruns the same inputs at an explicit speed. std::to_string writes six decimals, and the
  // command must accept that as a number.
  const auto at = [&](double rpm) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--speed", std::to_string(rpm)});
    return JsonValue::parse(run(args).out);
  };
  // At 1% below the limit no jump may appear, while 2% above it must show one, a negative minimum
  // contact force and a required spring rate above the 3 N/mm given.
  EXPECT_TRUE(at(limit * 0.99)["jumps"].empty());
  const JsonValue over = at(limit * 1.02);
  EXPECT_FALSE(over["jumps"].empty());
  EXPECT_LT(over["minimumContactForce"].get<double>(), 0);
  EXPECT_GT(over["springSizing"]["minimumSpringRate"].get<double>(), 3);
}

using CliDynamicsFile = test::FolderTest;

// The file's dynamic data are used, and each option given overrides its own value only.
TEST_F(CliDynamicsFile, OptionsOverrideTheFilesData) {
  // Example 3 with its dynamic data stored in the project file, so that no option supplies mass,
  // spring rate or preload.
  Project project = exampleProject(3);
  project.dynamics.mass = 2;
  project.dynamics.springRate = 4;
  project.dynamics.preload = 25;
  write("cam.lbwp", writeProjectFile(project));
  const JsonValue fromFile = JsonValue::parse(run({"dynamics", path("cam.lbwp")}).out);
  EXPECT_EQ(fromFile["inputs"]["mass"], 2);
  EXPECT_EQ(fromFile["inputs"]["springRate"], 4);
  // Only --spring is given, so mass and preload must still come from the file.
  const JsonValue overridden =
      JsonValue::parse(run({"dynamics", path("cam.lbwp"), "--spring", "6"}).out);
  EXPECT_EQ(overridden["inputs"]["mass"], 2);
  EXPECT_EQ(overridden["inputs"]["springRate"], 6);
  EXPECT_EQ(overridden["inputs"]["preload"], 25);
}

TEST(CliDynamics, RefusesMissingOrUnphysicalInputs) {
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--spring", "5"}, 1, "Enter the follower mass (kg) to calculate the dynamics.\n"},
      {{"--mass", "1"}, 1, "Enter the spring rate (N/mm) to calculate the dynamics.\n"},
      {{"--mass", "0", "--spring", "5"}, 1, "The follower mass must be greater than 0 kg.\n"},
      {{"--mass", "-1", "--spring", "5"}, 1, "The follower mass must be greater than 0 kg.\n"},
      {{"--mass", "1", "--spring", "-5"},
       1,
       "The spring rate, preload and damping may not be negative.\n"},
      {{"--mass", "1", "--spring", "5", "--safety", "0.5"},
       1,
       "The safety factor must be at least 1.\n"},
      {{"--mass", "1", "--spring", "5", "--speed", "0"},
       1,
       "The rotation speed must be greater than 0 to calculate the dynamics.\n"},
      {{"--mass", "heavy", "--spring", "5"}, 2, nullptr},
      {{"--mass", "1", "--spring", "5", "--format", "xml"}, 2, nullptr},
  };
  // Each case adds its options to example 3 with English forced, so messages can be compared
  // exactly. Rejected values exit with 1. An unparsable number or an unknown format exits with 2,
  // and there only the code is checked.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"dynamics", "--example", "3", "--lang", "en"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.message) {
      EXPECT_EQ(r.err, c.message);
    }
  }
  // With no mass given, the first missing-input message comes out in Portuguese, which shows the
  // check follows --lang.
  EXPECT_EQ(run({"dynamics", "--example", "3", "--lang", "pt"}).err,
            "Informe a massa do seguidor (kg) para calcular a dinâmica.\n");
}

}  // namespace
}  // namespace lobewright
