// The suggest and diagnose commands against the engine calls they stand for.
#include "base/decimal.h"
#include "base/json_writer.h"
#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "engine/signs.h"
#include "i18n/dictionary.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "tests/cli/cli_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::lines;
using test::run;

// Joins each sequence's codes with " - ", the form suggest prints one sequence per line; an empty
// sequence becomes an empty line.
std::vector<std::string> joined(const std::vector<CurveSequence>& sequences) {
  std::vector<std::string> result;
  for (const CurveSequence& sequence : sequences) {
    std::string line;
    for (const std::string& code : sequence) line += (line.empty() ? "" : " - ") + code;
    result.push_back(line);
  }
  return result;
}

TEST(CliSuggest, PrintsTheSearchsSequencesThenTheTruncatedFlag) {
  const Project example = exampleProject(3);
  const CliRun r = run({"suggest", "--example", "3", "--limit", "12"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The same limit of 12 goes to the direct search; the trailing flag says example 3 has more
  // sequences than that.
  std::vector<std::string> expected =
      joined(enumeratePossibleSolutions(example.points, 12).profiles);
  expected.push_back("truncated: true");
  EXPECT_EQ(lines(r.out), expected);

  // Options reach the search and the sort; example 3 has a roller of pitch radius 100 mm.
  const EnumerationResult vaj =
      enumeratePossibleSolutions(example.points, 30, {MatchMode::vaj, true});
  const std::vector<CurveSequence> sorted =
      sortPossibleSolutions(example.points, vaj.profiles, SortCriterion::pressure, vaj.customCurves,
                            SortRollerData{100.0, 0, RotationDirection::clockwise});
  // The sort must really reorder the list, so that a match below proves --sort reached the sort
  // and was not ignored.
  ASSERT_NE(sorted, vaj.profiles);
  const CliRun options = run({"suggest", "--example", "3", "--limit", "30", "--match", "vaj",
                              "--impulsive", "--sort", "pressure"});
  ASSERT_EQ(options.code, 0) << options.err;
  expected = joined(sorted);
  expected.push_back("truncated: true");
  EXPECT_EQ(lines(options.out), expected);

  // Every sequence of a small cycle fits under the default limit.
  const std::vector<std::string> all = lines(run({"suggest", "--example", "1"}).out);
  // Only the final flag is checked here.
  EXPECT_EQ(all.back(), "truncated: false");
}

TEST(CliSuggest, NoSequenceIsARefusal) {
  Project project = exampleProject(1);
  project.settings.disabledCurveNames = {"CUSTOM_POLYNOMIAL", "CUSTOM_BSPLINE"};
  // Every code possibleCurves returns for these arguments is disabled, along with both custom
  // kinds, so no sequence can remain.
  for (const std::string_view code : possibleCurves(0, 25)) {
    project.settings.disabledCurveNames.emplace_back(code);
  }
  // The process id in the temporary name keeps test processes from sharing one file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("lobewright-suggest-" + std::to_string(::getpid()) + ".lbwp");
  std::ofstream(path, std::ios::binary) << writeProjectFile(project);
  const CliRun r = run({"suggest", path.string(), "--lang", "en"});
  // Removed before the checks, so a failing expectation does not leave the file behind.
  std::filesystem::remove(path);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "No curve sequence matches the velocity and acceleration signs for these "
            "displacements.\n");
}

TEST(CliSuggest, LongCyclesAreListedOrRefusedNeverAborted) {
  // Rise and fall in turn: the search runs to the limit, so its list costs segments × limit.
  const auto alternating = [](int segments) {
    Project project = exampleProject(1);
    project.points.clear();
    for (int k = 0; k <= segments; ++k) {
      // Points sit at equal steps of 360 / segments with displacements alternating 0 and 10; for 2
      // segments that gives (0, 0), (180, 10), (360, 0).
      project.points.push_back(Point{360.0 * k / segments, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
    }
    // One blank curve name per segment, leaving every choice to the search.
    project.selectedCurves.assign(static_cast<std::size_t>(segments), "");
    return project;
  };
  const auto path = std::filesystem::temp_directory_path() /
                    ("lobewright-suggest-long-" + std::to_string(::getpid()) + ".lbwp");

  // Printed as found: 5000 lines of 1000 codes, never held as one list.
  std::ofstream(path, std::ios::binary) << writeProjectFile(alternating(1000));
  const CliRun listed = run({"suggest", path.string()});
  ASSERT_EQ(listed.code, 0) << listed.err;
  const std::vector<std::string> printed = lines(listed.out);
  // 5000 sequences plus the truncated flag.
  ASSERT_EQ(printed.size(), 5001u);
  EXPECT_EQ(printed.back(), "truncated: true");
  std::size_t junctions = 0;
  // Counts " - " separators in the first line; 1000 codes give 999.
  for (std::size_t at = printed.front().find(" - "); at != std::string::npos;
       at = printed.front().find(" - ", at + 3)) {
    ++junctions;
  }
  EXPECT_EQ(junctions, 999u);

  // Sorting must hold all 5000 sequences of 8000 segments: beyond the search's budget.
  std::ofstream(path, std::ios::binary) << writeProjectFile(alternating(8000));
  const CliRun sorted = run({"suggest", path.string(), "--sort", "jerk", "--lang", "en"});
  std::filesystem::remove(path);
  // Sorting would need every sequence held at once, so it is refused with code 1 and a message
  // naming kMaxEnumeratedCodes.
  EXPECT_EQ(sorted.code, 1);
  EXPECT_TRUE(sorted.out.empty());
  EXPECT_EQ(sorted.err, translate("tooManySuggestedCodes",
                                  {{"limit", std::to_string(kMaxEnumeratedCodes)}}, Language::en) +
                            "\n");
}

TEST(CliDiagnose, PrintsOneLinePerJunction) {
  const Project example = exampleProject(3);
  const CliRun va = run({"diagnose", "--example", "3"});
  ASSERT_EQ(va.code, 0) << va.err;
  const auto vaLines = lines(va.out);
  // Example 3 has eight junctions, one printed line each.
  ASSERT_EQ(vaLines.size(), 8u);
  // Only the prefix is fixed; the rest of the line holds the gaps.
  EXPECT_EQ(vaLines[0].substr(0, 24), "0 MSA-S -> W continuous ");

  const CliRun vaj = run({"diagnose", "--example", "3", "--match", "vaj"});
  const auto vajLines = lines(vaj.out);
  const std::vector<JunctionDiagnostic> d =
      diagnoseJunctions(example.points, example.selectedCurves, MatchMode::vaj);
  ASSERT_EQ(vajLines.size(), 8u);
  EXPECT_EQ(vajLines[0],
            "0 MSA-S -> W structural dS=0 dV=0 dA=0 dJ=" + ecmaNumberText(round8(d[0].jerkGap)));
  EXPECT_EQ(vajLines[5].substr(0, 26), "5 W -> P4567-D continuous ");

  const CliRun json = run({"diagnose", "--example", "1", "--format", "json"});
  ASSERT_EQ(json.code, 0) << json.err;
  const JsonValue list = JsonValue::parse(json.out);
  // The last of example 1's three junctions wraps round to segment 0.
  ASSERT_EQ(list.size(), 3u);
  const JsonValue& last = list[2];
  std::vector<std::string> keys;
  for (const auto& [key, value] : last.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"index", "fromSegment", "toSegment", "fromCurve",
                                            "toCurve", "displacementGap", "velocityGap",
                                            "accelerationGap", "jerkGap", "kind", "adjustableBy"}));
  EXPECT_EQ(last["toSegment"], 0);
  EXPECT_EQ(last["fromCurve"], "W");
  EXPECT_EQ(last["kind"], "continuous");
  // A continuous junction has nothing to adjust, so adjustableBy is an empty array.
  EXPECT_EQ(last["adjustableBy"], JsonValue::array());
}

TEST(CliCorrection, WrongUsageAndHelp) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"suggest"},
                                             {"suggest", "--example", "3", "--limit", "0"},
                                             {"suggest", "--example", "3", "--limit", "2.5"},
                                             {"suggest", "--example", "3", "--limit", "many"},
                                             {"suggest", "--example", "3", "--limit", "100001"},
                                             {"suggest", "--example", "3", "--sort", "fastest"},
                                             {"suggest", "--example", "3", "--match", "v"},
                                             {"suggest", "--example", "3", "--impulsive", "yes"},
                                             {"diagnose"},
                                             {"diagnose", "--example", "3", "--format", "csv"},
                                             {"diagnose", "--example", "3", "--impulsive"}}) {
    // Each argument list is a usage error with code 2 and no stdout; diagnose does not take
    // --impulsive.
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 2) << args.back();
    EXPECT_TRUE(r.out.empty());
  }
  for (const char* command : {"suggest", "diagnose"}) {
    const CliRun help = run({command, "--help"});
    EXPECT_EQ(help.code, 0);
    // Each command's help starts with its own usage line.
    EXPECT_EQ(help.out.rfind(std::string("usage: lobewright-cli ") + command, 0), 0u);
  }
}

}  // namespace
}  // namespace lobewright
