// The correct command against the correction run it stands for, and the files it writes read
// back by the project reader.
#include "base/json_writer.h"
#include "correction/correction_run.h"
#include "i18n/dictionary.h"
#include "i18n/number_text.h"
#include "project/project_file.h"
#include "tests/cli/cli_run.h"
#include "tests/support/cycles.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/folder_test.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::run;

// Fixture over test::FolderTest whose write, read, path and folder members the tests use to keep
// each saved project and each corrected output in one folder.
class CliCorrect : public test::FolderTest {
 protected:
  // The project saved under `name`; its path.
  std::string saved(const std::string& name, const Project& project) const {
    // The project goes through writeProjectFile, so the command under test reads the file form of
    // the project rather than the in-memory Project the tests compare against.
    write(name, writeProjectFile(project));
    return path(name);
  }
};

// The same points and curves as the eight-segment roller with only the follower switched to flat,
// so roller and flat runs differ in nothing else this file sets.
Project flatEightSegments() {
  Project project = test::eightSegmentRoller();
  project.cam.follower = FollowerType::flat;
  return project;
}

// Keys come back in the order items() yields them; the tests compare them against ordered vectors,
// so member order in the printed JSON is checked as well as member names.
std::vector<std::string> keysOf(const JsonValue& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// For both followers, the JSON from the correct command is checked against a direct runCorrection
// call: three top-level members in order, diagnostics equal to the diagnose command's output, and
// every solution field by field, in rank order.
TEST_F(CliCorrect, JsonHoldsTheRunsRankedSolutions) {
  for (const Project& project : {test::eightSegmentRoller(), flatEightSegments()}) {
    // The follower decides both the expected solution count (5 for roller, 4 for flat) and whether
    // each solution carries rollerEccentricity.
    const bool roller = project.cam.follower == FollowerType::roller;
    SCOPED_TRACE(roller ? "roller" : "flat");
    const std::string file = saved("cycle.lbwp", project);
    const CliRun r = run({"correct", file, "--mode", "beta-length", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const JsonValue json = JsonValue::parse(r.out);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"failure", "diagnostics", "solutions"}));
    EXPECT_EQ(json["failure"], "none");
    // The embedded diagnostics must equal, as JSON values, what the diagnose command prints for
    // the same file.
    EXPECT_EQ(json["diagnostics"],
              JsonValue::parse(run({"diagnose", file, "--format", "json"}).out));

    // The command passes no --minimum-beta, no --objective and no --match, so the direct run must
    // use the values that stand for those defaults, or the two solution lists would not line up
    // index by index.
    CorrectionOptions options;
    options.mode = CorrectionMode::betaLength;
    options.minimumBeta = 0.01;  // two decimals shown
    const CorrectionRunResult direct =
        runCorrection(project.points, project.selectedCurves, options, CorrectionObjective::all,
                      rollerParametersOf(project), project.curveMatchMode, project.customCurves);
    const JsonValue& solutions = json["solutions"];
    // The roller offers one more solution than the flat follower; the flat count of 4 is also what
    // the out-of-range apply message reports further down.
    ASSERT_EQ(solutions.size(), roller ? 5u : 4u);
    // Equal counts first, because the loop below pairs CLI and direct solutions by index, which
    // checks the ranking order too.
    ASSERT_EQ(solutions.size(), direct.solutions.size());
    for (std::size_t i = 0; i < solutions.size(); ++i) {
      const JsonValue& s = solutions[i];
      const RankedSolution& expected = direct.solutions[i];
      EXPECT_EQ(s["id"], expected.id);
      EXPECT_EQ(s["badge"], std::string(enumText(expected.badge)));
      ASSERT_EQ(s["points"].size(), expected.points.size());
      for (std::size_t p = 0; p < expected.points.size(); ++p) {
        EXPECT_EQ(keysOf(s["points"][p]), (std::vector<std::string>{"x", "y"}));
        // Exact double equality: the JSON must carry coordinates at full precision, not rounded to
        // the display decimals.
        EXPECT_EQ(s["points"][p]["x"].get<double>(), expected.points[p].x);
        EXPECT_EQ(s["points"][p]["y"].get<double>(), expected.points[p].y);
      }
      EXPECT_EQ(s["curves"].get<std::vector<std::string>>(), expected.curves);
      // These projects yield no custom curves, so the member is present but always an empty array.
      EXPECT_EQ(s["customCurves"], JsonValue::array());
      EXPECT_EQ(s.contains("rollerEccentricity"), roller);
      if (roller) {
        // Dereferencing the optional is valid only because this branch runs for the roller, where
        // the member was just found present.
        EXPECT_EQ(s["rollerEccentricity"].get<double>(), *expected.rollerEccentricity);
      }
      const JsonValue& m = s["metrics"];
      // All thirteen metric names are checked in order, but only the four values below are
      // compared against the direct run.
      EXPECT_EQ(keysOf(m),
                (std::vector<std::string>{"changeScore", "changedBetas", "changedLengths",
                                          "changedCurves", "changedEccentricity", "maximumVelocity",
                                          "maximumAcceleration", "maximumJerk", "maximumJerkJump",
                                          "minimumBaseRadius", "minimumPrimitiveRadius",
                                          "maximumPressureAngle", "minimumCurvatureRadius"}));
      EXPECT_EQ(m["changeScore"].get<double>(), expected.metrics.changeScore);
      EXPECT_EQ(m["changedBetas"].get<std::size_t>(), expected.metrics.changedBetas);
      EXPECT_EQ(m["maximumJerk"].get<double>(), expected.metrics.maximumJerk);
      EXPECT_EQ(m["maximumPressureAngle"].get<double>(), expected.metrics.maximumPressureAngle);
    }
  }
}

// Two runs of each mode with the same arguments must agree in exit code and in every byte of
// output, solution ids included, and listing must leave the source file's bytes untouched.
TEST_F(CliCorrect, RunsAreRepeatableAndTheSourceStays) {
  const std::string file = saved("roller.lbwp", test::eightSegmentRoller());
  const std::string before = read("roller.lbwp");
  for (const char* mode : {"beta", "curves", "transition", "conditioned"}) {
    const std::vector<std::string> args = {"correct",  file,   "--mode",  mode,
                                           "--format", "json", "--match", "vaj"};
    const CliRun first = run(args);
    const CliRun second = run(args);
    EXPECT_EQ(first.code, second.code) << mode;
    EXPECT_EQ(first.out, second.out) << mode;
  }
  // Checked once after all eight runs, so no listing in any mode may write to the source.
  EXPECT_EQ(read("roller.lbwp"), before);
}

// Every ranked solution applied in turn: the file is written exactly when the project reader
// takes it, and then holds the solution.
TEST_F(CliCorrect, AppliesARankedSolutionToANewFile) {
  const Project project = test::eightSegmentRoller();
  const std::string file = saved("roller.lbwp", project);
  const std::string before = read("roller.lbwp");
  // Listing and applying share these arguments, so that --apply N names the same Nth solution the
  // listing printed.
  const std::vector<std::string> common = {"correct",
                                           file,
                                           "--mode",
                                           "beta-length",
                                           "--objective",
                                           "pressure",
                                           "--adjust-eccentricity",
                                           "--format",
                                           "json"};
  const CliRun listed = run(common);
  ASSERT_EQ(listed.code, 0) << listed.err;
  const JsonValue solutions = JsonValue::parse(listed.out)["solutions"];
  // With the pressure objective and eccentricity adjustment, this project lists four solutions.
  ASSERT_EQ(solutions.size(), 4u);
  std::size_t written = 0;
  for (std::size_t rank = 1; rank <= solutions.size(); ++rank) {
    SCOPED_TRACE(rank);
    const JsonValue& solution = solutions[rank - 1];
    // Each rank writes its own file, so a file left by an earlier rank cannot satisfy a later
    // rank's checks.
    const std::string out = "fixed" + std::to_string(rank) + ".lbwp";
    std::vector<std::string> apply = common;
    // --lang en makes the error text comparable with translate(..., Language::en).
    apply.insert(apply.end(), {"--apply", std::to_string(rank), "-o", path(out), "--lang", "en"});
    const CliRun applied = run(apply);
    // Applying prints nothing on stdout, whether it writes the file or refuses.
    EXPECT_TRUE(applied.out.empty());
    EXPECT_EQ(read("roller.lbwp"), before);
    bool readable = true;
    // A solution counts as readable only when none of its points has a negative displacement; such
    // a solution must be refused with code 1 and no output file.
    for (const JsonValue& point : solution["points"]) readable = readable && point["y"] >= 0;
    if (!readable) {
      EXPECT_EQ(applied.code, 1);
      EXPECT_EQ(applied.err, translate("cliCorrectionNotWritable", {}, Language::en) + "\n");
      EXPECT_FALSE(std::filesystem::exists(path(out)));
      continue;
    }
    ASSERT_EQ(applied.code, 0) << applied.err;
    // Counts the ranks that really produced a file, checked at the end.
    ++written;
    EXPECT_EQ(run({"check", path(out)}).code, 0);
    // The local named read hides the fixture's read member from here on, hence this->read.
    const ProjectReadResult read = readProjectFile(this->read(out));
    ASSERT_TRUE(read.project);
    const Project& fixed = *read.project;
    // The written project must itself solve to a continuous cycle under its own curves and match
    // mode.
    EXPECT_TRUE(test::continuous(fixed.points, fixed.selectedCurves, fixed.curveMatchMode,
                                 fixed.customCurves));
    EXPECT_EQ(fixed.selectedCurves, solution["curves"].get<std::vector<std::string>>());
    ASSERT_EQ(fixed.points.size(), solution["points"].size());
    for (std::size_t i = 0; i < fixed.points.size(); ++i) {
      EXPECT_EQ(fixed.points[i].x, solution["points"][i]["x"].get<double>());
      EXPECT_EQ(fixed.points[i].y, solution["points"][i]["y"].get<double>());
    }
    const double eccentricity = solution["rollerEccentricity"].get<double>();
    // The eccentricity is stored as text: English formatting with 9 decimals, which reads back
    // within 1e-9 of the listed double.
    EXPECT_EQ(fixed.cam.rollerEccentricity, formatLocaleNumber(eccentricity, Language::en, 9));
    EXPECT_NEAR(*readLocaleNumber(fixed.cam.rollerEccentricity), eccentricity, 1e-9);
    // Everything else is the project's own.
    EXPECT_EQ(fixed.cam.rollerPrimitiveRadius, project.cam.rollerPrimitiveRadius);
    EXPECT_EQ(fixed.settings.displayDecimalPlaces, project.settings.displayDecimalPlaces);
  }
  // At least one rank must have been written; otherwise the loop would have exercised only the
  // refusal path.
  EXPECT_GT(written, 0u);
}

// A correction found under another match mode than the project's: the file written solves, as
// the main window solves it, to exactly the listed solution, jerk included.
TEST_F(CliCorrect, AnAppliedSolutionSolvesToWhatWasListed) {
  // The project is saved under va while the correction below runs under vaj, so the written file
  // must take over the correction's match mode.
  Project project = test::discontinuousExample(1);
  project.curveMatchMode = MatchMode::va;
  const std::string file = saved("one.lbwp", project);
  CorrectionOptions options;
  options.mode = CorrectionMode::conditioned;
  options.minimumBeta = 0.01;
  // The direct run under vaj is the reference list the applied files are compared against rank by
  // rank.
  const CorrectionRunResult listed =
      runCorrection(project.points, project.selectedCurves, options, CorrectionObjective::all,
                    rollerParametersOf(project), MatchMode::vaj, project.customCurves);
  ASSERT_FALSE(listed.solutions.empty());
  for (std::size_t rank = 1; rank <= listed.solutions.size(); ++rank) {
    SCOPED_TRACE(rank);
    // A full path for -o; the same file is read back below by its bare name through the fixture.
    const std::string out = path("fixed" + std::to_string(rank) + ".lbwp");
    const CliRun applied = run({"correct", file, "--mode", "conditioned", "--match", "vaj",
                                "--apply", std::to_string(rank), "-o", out});
    ASSERT_EQ(applied.code, 0) << applied.err;
    const ProjectReadResult read =
        readProjectFile(this->read("fixed" + std::to_string(rank) + ".lbwp"));
    ASSERT_TRUE(read.project);
    // loadedInWorkspace prepares the project the way the main window does before
    // solveWorkspaceCycle runs on it.
    const Project fixed = loadedInWorkspace(*read.project);
    EXPECT_EQ(fixed.curveMatchMode, MatchMode::vaj);
    const std::optional<CycleResult> solved = solveWorkspaceCycle(
        fixed.points, fixed.selectedCurves, 4, false, fixed.curveMatchMode, fixed.customCurves);
    ASSERT_TRUE(solved);
    const Solution& expected = listed.solutions[rank - 1].solution.plot;
    // The solved theta, S, A and J arrays must equal the listed solution's exactly, not just
    // within a tolerance.
    EXPECT_EQ(solved->plot.theta, expected.theta);
    EXPECT_EQ(solved->plot.S, expected.S);
    EXPECT_EQ(solved->plot.A, expected.A);
    EXPECT_EQ(solved->plot.J, expected.J);
    EXPECT_TRUE(solved->isContinuous);
  }
}

// Points solve refuses are refused by every command that calculates, with solve's reason, and
// no correction of them is written.
TEST_F(CliCorrect, EveryCommandRefusesWhatSolveRefuses) {
  // The last angle is moved 5e-7 below and 5e-7 above 360; both must be refused as not a full
  // cycle.
  for (const double last : {359.9999995, 360.0000005}) {
    SCOPED_TRACE(last);
    Project project = test::discontinuousExample(1);
    project.points.back().x = last;
    const std::string file = saved("short.lbwp", project);
    const std::string reason = translate("fullCycleRequired", {}, Language::en) + "\n";
    const std::vector<std::vector<std::string>> commands = {
        {"solve", file},
        {"diagnose", file},
        {"suggest", file},
        {"correct", file, "--mode", "curves"},
        {"correct", file, "--mode", "conditioned", "--format", "json"},
        {"correct", file, "--mode", "curves", "--apply", "1", "-o", path("out.lbwp")},
    };
    // The command is taken by value, so appending --lang does not change the list for the next
    // case.
    for (std::vector<std::string> command : commands) {
      SCOPED_TRACE(command.front());
      command.insert(command.end(), {"--lang", "en"});
      const CliRun r = run(command);
      EXPECT_EQ(r.code, 1);
      EXPECT_TRUE(r.out.empty());
      // Standard error holds solve's reason and nothing more, and standard output stays empty.
      EXPECT_EQ(r.err, reason);
    }
    // Checked after every command, the applying one included, has run.
    EXPECT_FALSE(std::filesystem::exists(path("out.lbwp")));
  }
}

// However -o spells the source, nothing is corrected and the source keeps its bytes.
TEST_F(CliCorrect, ApplyRefusesToWriteOverTheSource) {
  const std::string file = saved("roller.lbwp", test::eightSegmentRoller());
  const std::string before = read("roller.lbwp");
  std::filesystem::create_directories(folder / "sub");
  // The symlink's target is relative, so it resolves inside the folder to the source file.
  std::filesystem::create_symlink("roller.lbwp", folder / "link.lbwp");
  // Five spellings of the source: the same path, a "." segment, "sub/..", "gone/.." where gone
  // does not exist, and the symlink.
  for (const std::string& output :
       {file, (folder / "." / "roller.lbwp").string(),
        (folder / "sub" / ".." / "roller.lbwp").string(),
        (folder / "gone" / ".." / "roller.lbwp").string(), path("link.lbwp")}) {
    const CliRun r = run(
        {"correct", file, "--mode", "beta-length", "--apply", "1", "-o", output, "--lang", "en"});
    // Writing over the source is a usage error with code 2, not the code 1 used for refused
    // calculations.
    EXPECT_EQ(r.code, 2) << output;
    EXPECT_TRUE(r.out.empty()) << output;
    EXPECT_EQ(r.err, translate("cliOutputIsSource", {}, Language::en) + "\n") << output;
    EXPECT_EQ(read("roller.lbwp"), before) << output;
  }
  // The link must still be a symlink: refusing must not replace it with a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.lbwp"));
  // A relative -o is the source too when it names the same place.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The working directory is process-wide state, so it is restored straight after the run and
  // before the checks that use paths.
  std::filesystem::current_path(folder);
  const CliRun relative =
      run({"correct", "roller.lbwp", "--mode", "beta", "--apply", "1", "-o", "sub/../roller.lbwp"});
  std::filesystem::current_path(cwd);
  EXPECT_EQ(relative.code, 2);
  EXPECT_EQ(read("roller.lbwp"), before);

  // The same file name in another folder is accepted, so the refusal depends on the place named,
  // not on the name.
  const CliRun other = run(
      {"correct", file, "--mode", "beta-length", "--apply", "1", "-o", path("sub/roller.lbwp")});
  EXPECT_EQ(other.code, 0) << other.err;
  EXPECT_TRUE(readProjectFile(read("sub/roller.lbwp")).project);
}

// Pressure angles and the eccentricity belong to a roller: a flat follower refuses both.
TEST_F(CliCorrect, PressureAndEccentricityNeedARoller) {
  const std::string flat = saved("flat.lbwp", flatEightSegments());
  const std::string roller = saved("roller.lbwp", test::eightSegmentRoller());
  // option is the text the refusal message quotes; when both roller-only options are given, the
  // pressure objective is the one reported.
  const struct {
    std::vector<std::string> extra;
    const char* option;
  } cases[] = {
      {{"--objective", "pressure"}, "--objective pressure"},
      {{"--adjust-eccentricity"}, "--adjust-eccentricity"},
      {{"--objective", "pressure", "--adjust-eccentricity"}, "--objective pressure"},
      {{"--adjust-eccentricity", "--apply", "1", "-o", "out.lbwp"}, "--adjust-eccentricity"},
  };
  for (const auto& c : cases) {
    for (const Language language : {Language::en, Language::pt}) {
      std::vector<std::string> args = {
          "correct", flat, "--mode", "beta-length", "--lang", std::string(languageCode(language))};
      args.insert(args.end(), c.extra.begin(), c.extra.end());
      const CliRun r = run(args);
      EXPECT_EQ(r.code, 2) << c.option;
      EXPECT_TRUE(r.out.empty()) << c.option;
      // The message is translated in each language with the offending option filled in.
      EXPECT_EQ(r.err, translate("cliRollerOnly", {{"option", c.option}}, language) + "\n");
    }
    std::vector<std::string> args = {"correct", roller, "--mode", "beta-length"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // For the roller the relative output is made a path inside the folder, so the successful apply
    // writes there.
    std::replace(args.begin(), args.end(), std::string("out.lbwp"), path("out.lbwp"));
    EXPECT_EQ(run(args).code, 0) << c.option;
  }
  // The jerk objective needs no roller and is accepted for a flat follower.
  EXPECT_EQ(run({"correct", flat, "--mode", "beta-length", "--objective", "jerk"}).code, 0);
}

// What a method keeps is printed and written exactly as typed: the displacements under beta
// (25, not 24.999999999999996), the angles under length, both under conditioned.
TEST_F(CliCorrect, WhatTheMethodKeepsIsPrintedAndWrittenAsTyped) {
  // keepsAngles and keepsDisplacements say which coordinate the method must leave exactly as
  // typed.
  struct Case {
    const char* name;
    Project project;
    const char* mode;
    bool keepsAngles, keepsDisplacements;
  };
  // The typed-decimals project goes through three methods, each keeping a different set of
  // coordinates.
  const Case cases[] = {
      {"stretched rise", test::stretchedRise(), "beta", false, true},
      {"decimals", test::typedDecimals(), "beta", false, true},
      {"decimals", test::typedDecimals(), "length", true, false},
      {"decimals", test::typedDecimals(), "conditioned", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + c.mode);
    const std::vector<Point>& typed = c.project.points;
    // Only the coordinates the method keeps are compared, and exactly, so a value like 25 must not
    // come back as 24.999999999999996.
    const auto expectKept = [&](const std::vector<Point>& points) {
      ASSERT_EQ(points.size(), typed.size());
      for (std::size_t k = 0; k < typed.size(); ++k) {
        if (c.keepsAngles) {
          EXPECT_EQ(points[k].x, typed[k].x) << k;
        }
        if (c.keepsDisplacements) {
          EXPECT_EQ(points[k].y, typed[k].y) << k;
        }
      }
    };
    const std::string file = saved("typed.lbwp", c.project);
    const std::vector<std::string> common = {"correct", file, "--mode", c.mode};
    std::vector<std::string> listing = common;
    listing.insert(listing.end(), {"--format", "json"});
    const CliRun listed = run(listing);
    ASSERT_EQ(listed.code, 0) << listed.err;
    const JsonValue solutions = JsonValue::parse(listed.out)["solutions"];
    ASSERT_FALSE(solutions.empty());
    for (const JsonValue& solution : solutions) {
      std::vector<Point> points;
      for (const JsonValue& p : solution["points"]) {
        // Only x and y come from the JSON; the other three Point members stay empty.
        points.push_back(Point{p["x"].get<double>(), p["y"].get<double>(), {}, {}, {}});
      }
      expectKept(points);
    }

    // The applied file is checked too, so the kept values survive both printing and the project
    // writer.
    std::vector<std::string> apply = common;
    apply.insert(apply.end(), {"--apply", "1", "-o", path("applied.lbwp")});
    const CliRun applied = run(apply);
    ASSERT_EQ(applied.code, 0) << applied.err;
    const ProjectReadResult read = readProjectFile(this->read("applied.lbwp"));
    ASSERT_TRUE(read.project);
    expectKept(read.project->points);
  }
}

TEST_F(CliCorrect, LocksCountSegmentsFromOneAndLimitsHold) {
  const Project project = test::eightSegmentRoller();
  const std::string file = saved("roller.lbwp", project);
  // Segments 4 and 8 are the dwells at the top and at the bottom.
  const CliRun r = run({"correct", file, "--mode", "beta", "--lock-segment", "4", "--lock-segment",
                        "8", "--max-beta-percent", "10", "--format", "json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const JsonValue solutions = JsonValue::parse(r.out)["solutions"];
  ASSERT_FALSE(solutions.empty());
  // spans[3] and spans[7] are the spans of segments 4 and 8, so matching them proves the lock
  // numbers count from one.
  const std::vector<double> spans = test::spansOf(project.points);
  for (const JsonValue& s : solutions) {
    std::vector<Point> points;
    for (const JsonValue& p : s["points"]) {
      points.push_back(Point{p["x"].get<double>(), p["y"].get<double>(), {}, {}, {}});
    }
    const std::vector<double> newSpans = test::spansOf(points);
    EXPECT_NEAR(newSpans[3], spans[3], 1e-7);
    EXPECT_NEAR(newSpans[7], spans[7], 1e-7);
    for (std::size_t k = 0; k < spans.size(); ++k) {
      // Each span may move by at most 36, that is 10 percent of a 360-degree cycle, plus a small
      // tolerance.
      EXPECT_LE(std::fabs(newSpans[k] - spans[k]), 36 + 1e-7);
    }
  }
}

TEST_F(CliCorrect, TextListsTheSolutionsOrExplainsWhyThereIsNone) {
  const std::string file = saved("one.lbwp", test::discontinuousExample(1));
  const CliRun listed = run({"correct", file, "--mode", "curves", "--lang", "en"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  const JsonValue json =
      JsonValue::parse(run({"correct", file, "--mode", "curves", "--format", "json"}).out);
  const std::vector<std::string> lines = test::lines(listed.out);
  ASSERT_FALSE(lines.empty());
  // Text output opens with rank 1 and its badge; the fifth badge appears somewhere further down.
  EXPECT_EQ(lines[0], "1. Lowest acceleration");
  EXPECT_EQ(lines[1], "id: " + json["solutions"][0]["id"].get<std::string>());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "5. Smallest change to input data"), lines.end());

  // New spans cannot mend the parabola's acceleration steps.
  for (const Language language : {Language::en, Language::pt}) {
    const std::string code(languageCode(language));
    // Changing only the spans is refused with the structural-failure reason in both languages.
    const CliRun refused = run({"correct", file, "--mode", "beta", "--lang", code});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(refused.err, translate("correctionStructuralFailure", {}, language) + "\n");
  }
  const CliRun refusedJson = run({"correct", file, "--mode", "beta", "--format", "json"});
  EXPECT_EQ(refusedJson.code, 1);
  // Refused in JSON form still prints a JSON object on stdout with code 1, naming the failure and
  // holding an empty solution list beside the diagnostics.
  const JsonValue failed = JsonValue::parse(refusedJson.out);
  EXPECT_EQ(failed["failure"], "structural");
  EXPECT_EQ(failed["solutions"], JsonValue::array());
  // One diagnostic per junction of this project.
  EXPECT_EQ(failed["diagnostics"].size(), 3u);

  // Other laws mend the cycle, but no cam fits an eccentricity beyond the pitch radius; under
  // vaj the explanation names the jerk.
  Project misfit = test::discontinuousExample(1);
  // An eccentricity of 30 against a primitive radius of 20 leaves the roller with no fitting cam.
  misfit.cam.follower = FollowerType::roller;
  misfit.cam.rollerPrimitiveRadius = "20";
  misfit.cam.rollerEccentricity = "30";
  const CliRun none = run({"correct", saved("misfit.lbwp", misfit), "--mode", "curves", "--match",
                           "vaj", "--lang", "en"});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, translate("correctionCandidateFailureVaj", {}, Language::en) + "\n");

  // There is no fifth solution for a flat follower, and nothing is written.
  const CliRun beyond = run({"correct", saved("flat.lbwp", flatEightSegments()), "--mode", "curves",
                             "--apply", "5", "-o", path("out.lbwp"), "--lang", "en"});
  EXPECT_EQ(beyond.code, 1);
  // This message is fixed English text, not a dictionary entry.
  EXPECT_EQ(beyond.err, "there is no solution 5: the correction offers 4\n");
  EXPECT_FALSE(std::filesystem::exists(path("out.lbwp")));
}

TEST(CliCorrectUsage, WrongUsageAndHelp) {
  // --example 3 supplies a project, so each extra argument below is the only thing wrong.
  const std::vector<std::string> base = {"correct", "--example", "3", "--mode", "beta"};
  const std::vector<std::vector<std::string>> extras = {
      {"--mode", "sideways"},
      {"--objective", "cheapest"},
      {"--match", "vajs"},
      {"--lock-segment", "0"},
      {"--lock-segment", "9"},  // example 3 has eight segments
      {"--lock-segment", "1.5"},
      {"--lock-length", "x"},
      {"--max-beta-percent", "101"},
      {"--max-beta-percent", "-1"},
      {"--max-delta-percent", "10001"},
      {"--max-delta-percent", "many"},
      {"--minimum-beta", "0"},
      {"--minimum-beta", "-0.5"},
      {"--format", "csv"},
      {"--apply", "1"},
      {"-o", "out.lbwp"},
      {"--apply", "0", "-o", "out.lbwp"},
      {"--apply", "1.5", "-o", "out.lbwp"},
      {"--apply", "6", "-o", "out.lbwp"},
      {"--adjust-eccentricity", "yes"},
      {"--bogus"},
  };
  for (const std::vector<std::string>& extra : extras) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun r = run(args);
    // Every case is a usage error with code 2 and nothing on stdout; --apply and -o are each
    // refused without the other.
    EXPECT_EQ(r.code, 2) << extra.front() << " " << extra.back();
    EXPECT_TRUE(r.out.empty()) << extra.front();
  }
  EXPECT_EQ(run({"correct", "--example", "3"}).code, 2);  // no method
  EXPECT_EQ(run({"correct", "--mode", "beta"}).code, 2);  // no project

  const CliRun help = run({"correct", "--help", "--lang", "en"});
  EXPECT_EQ(help.code, 0);
  // rfind with position 0 checks that the help text starts with the usage line.
  EXPECT_EQ(help.out.rfind("usage: lobewright-cli correct", 0), 0u);
  // The top-level help lists the correct command on an indented line.
  EXPECT_NE(run({"--help"}).out.find("  correct "), std::string::npos);
}

}  // namespace
}  // namespace lobewright
