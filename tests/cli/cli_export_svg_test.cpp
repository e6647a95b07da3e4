// lobewright-cli export svg: each chart as an SVG file, read back by Python's XML parser and
// rendered by rsvg-convert.
#include "tests/cli/cli_run.h"

#include "project/examples.h"
#include "project/project_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/pdf_readers.h"
#include "tests/support/python_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::run;

// Fixture whose helpers run export svg into the test folder and read the written file back as JSON
// through a Python XML reader. curveRuns and hasText then query that JSON.
class CliExportSvg : public test::FolderTest {
 protected:
  // Requires exit 0 with nothing on either stream, then returns the parsed SVG, or an empty
  // optional when the Python reader fails.
  std::optional<nlohmann::json> exported(const std::vector<std::string>& extra,
                                         const std::string& name) {
    std::vector<std::string> args{"export", "svg", "-o", path(name)};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
    return test::readSvgWithPython(path(name));
  }

  // The longest run of the curves clipped to a plot area: a chart's data.
  static std::vector<int> curveRuns(const nlohmann::json& svg) {
    std::vector<int> runs;
    for (const auto& path : svg["paths"]) {
      // Skips paths without a clip, which lie outside the plot areas, and filled paths. Only
      // stroked curves inside a panel count. Each entry is the sum of that path's run lengths.
      if (path["clip"].is_null() || path["fill"] != "none") continue;
      int points = 0;
      for (const auto& run : path["runs"]) points += run.get<int>();
      runs.push_back(points);
    }
    return runs;
  }

  static bool hasText(const nlohmann::json& svg, const std::string& text) {
    const auto& texts = svg["texts"];
    // Compares whole text elements, so a label matches only exactly, not as a substring.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(CliExportSvg, EveryChartIsAStandaloneSvgWithEverySample) {
  const CliRun solved = run({"solve", "--example", "3"});
  ASSERT_EQ(solved.code, 0);
  // The header line is subtracted: a header plus N data rows gives N samples.
  const int samples = static_cast<int>(test::lines(solved.out).size()) - 1;  // less the header
  ASSERT_GT(samples, 100);
  struct Case {
    std::string chart;
    std::size_t panels;
    std::vector<std::string> texts;  // en
  };
  const std::vector<Case> cases{
      {"displacement", 1, {"Displacement diagram", "S (mm)", "Angle (°)", "0", "180", "360"}},
      {"svaj", 4, {"SVAJ (cam)", "S (mm)", "V (mm/rad)", "A (mm/rad²)", "J (mm/rad³)"}},
      {"pressure", 1, {"Pressure angle", "Pressure angle (°)"}},
      {"curvature", 1, {"Radius of curvature", "Pitch-curve radius (mm)"}},
      {"cam", 1, {"Cam and follower at 0°", "X (mm)", "Y (mm)", "Cam contour", "Follower"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chart);
    const auto svg =
        exported({"--example", "3", "--chart", c.chart, "--lang", "en"}, c.chart + ".svg");
    ASSERT_TRUE(svg);
    EXPECT_EQ((*svg)["version"], "1.1");
    // One clip per plot panel: the svaj chart has four, the others one.
    EXPECT_EQ((*svg)["clips"].size(), c.panels);
    for (const std::string& text : c.texts) EXPECT_TRUE(hasText(*svg, text)) << text;
    // Every sample of the solution is a point of the curve (the cam's contour too).
    const std::vector<int> runs = curveRuns(*svg);
    // The cam chart draws several stroked curves, and only one of them needs the full sample
    // count. The other charts need exactly one full curve per panel.
    if (c.chart == "cam") {
      EXPECT_NE(std::find(runs.begin(), runs.end(), samples), runs.end());
    } else if (c.chart != "curvature") {  // a straight stretch leaves gaps in the radius
      EXPECT_EQ(std::count(runs.begin(), runs.end(), samples), static_cast<long>(c.panels));
    }
    // Renders each file to a 2000-pixel-wide PNG with rsvg-convert; a successful run shows the SVG
    // can be drawn.
    EXPECT_TRUE(test::runReader(
        LOBEWRIGHT_RSVG,
        "-w 2000 -o '" + path(c.chart + ".png") + "' '" + path(c.chart + ".svg") + "'",
        "rsvg-convert"));
  }
}

TEST_F(CliExportSvg, FollowsTheLanguageAndTheUnit) {
  // Portuguese labels and inch units must both appear, including the cubed unit of the jerk axis.
  const auto pt =
      exported({"--example", "1", "--chart", "svaj", "--lang", "pt", "--unit", "in"}, "pt.svg");
  ASSERT_TRUE(pt);
  for (const char* text : {"EVAP (came)", "E (pol)", "P (pol/rad³)", "Ângulo (°)"})
    EXPECT_TRUE(hasText(*pt, text)) << text;
  // The options may come before the format's name.
  std::vector<std::string> args{"export",  "--lang", "en",     "svg", "--example", "1",
                                "--chart", "cam",    "--unit", "in",  "-o",        path("en.svg")};
  const CliRun r = run(args);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto en = test::readSvgWithPython(path("en.svg"));
  ASSERT_TRUE(en);
  for (const char* text : {"X (in)", "Y (in)", "Base circle"})
    EXPECT_TRUE(hasText(*en, text)) << text;
}

TEST_F(CliExportSvg, RefusesWhatItCannotDrawAndKeepsTheOldFile) {
  // A pre-existing file serves as a sentinel: every refused export must leave its content "old".
  write("keep.svg", "old");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;  // en
  };
  // Example 2 cannot draw a pressure chart and exits with 1. A missing chart, an unknown chart or
  // an unknown unit is a usage error with code 2. Each message is matched as a substring of
  // stderr.
  const std::vector<Case> cases{
      {{"--example", "2", "--chart", "pressure"},
       1,
       "The pressure chart cannot be drawn: the pressure-angle and curvature charts belong to a "
       "roller follower"},
      {{"--example", "2"}, 2, "--chart"},
      {{"--example", "2", "--chart", "torque"}, 2, "--chart"},
      {{"--example", "2", "--chart", "cam", "--unit", "cm"}, 2, "--unit"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"export", "svg", "-o", path("keep.svg"), "--lang", "en"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(read("keep.svg"), "old");
  }
  // Never over the project it read.
  write("p.lbwp", writeProjectFile(exampleProject(3)));
  const std::string project = read("p.lbwp");
  // The output path is the project being read. This is refused with code 2, and the project's
  // bytes stay unchanged.
  const CliRun over =
      run({"export", "svg", path("p.lbwp"), "--chart", "cam", "-o", path("p.lbwp")});
  EXPECT_EQ(over.code, 2);
  EXPECT_EQ(read("p.lbwp"), project);
  // Help in either language.
  const CliRun help = run({"export", "svg", "--help", "--lang", "pt"});
  EXPECT_EQ(help.code, 0);
  // The help lists the five chart names, in the order the command accepts them.
  EXPECT_NE(help.out.find("--chart displacement|svaj|pressure|curvature|cam"), std::string::npos);
}

}  // namespace
}  // namespace lobewright
