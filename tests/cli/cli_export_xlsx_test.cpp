// lobewright-cli export xlsx: the workbook a spreadsheet opens, checked with openpyxl.
#include "tests/cli/cli_run.h"

#include "i18n/dictionary.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/python_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::lines;
using test::run;

// Each test runs the tool through run() and writes into the temporary folder that FolderTest
// provides, reached through path().
class CliExportXlsx : public test::FolderTest {
 protected:
  // The rows of `solve` for the project (a file or "--example", N), as numbers.
  static std::vector<std::vector<double>> solved(const std::vector<std::string>& project) {
    // Runs `solve` on the project and parses its CSV output. The first line is skipped as the
    // heading, and each later line is cut at every comma with each field read by std::stod, so
    // "0,1.5,2" becomes {0, 1.5, 2}. A failed run is only recorded by EXPECT_EQ, so parsing still
    // goes on over whatever was printed.
    std::vector<std::string> args{"solve"};
    args.insert(args.end(), project.begin(), project.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::vector<double>> rows;
    const auto text = lines(r.out);
    for (std::size_t i = 1; i < text.size(); ++i) {
      std::vector<double> row;
      std::size_t start = 0;
      for (std::size_t end; (end = text[i].find(',', start)) != std::string::npos;
           start = end + 1) {
        row.push_back(std::stod(text[i].substr(start, end - start)));
      }
      // The field after the last comma has no comma to stop it, so it is read here; a line with no
      // comma gives a one-element row.
      row.push_back(std::stod(text[i].substr(start)));
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(CliExportXlsx, WritesTheWorkbookInEitherLanguage) {
  struct Case {
    std::string example, language;
    std::vector<std::string> names;
    std::string svajHeader;
  };
  // Example 1 in English and example 2 in Portuguese. Example 2's workbook has no pitch-curve or
  // curvature sheet, so its list is shorter and its SVAJ sheet sits one place earlier.
  const std::vector<Case> cases{
      {"1",
       "en",
       {"Cam contour", "Pitch curve", "SVAJ (cam)", "SVAJ (follower)", "Pressure angle",
        "Radius of curvature", "Curve definitions"},
       "S (mm)"},
      {"2",
       "pt",
       {"Contorno do came", "EVAP (came)", "EVAP (seguidor)", "Ângulo de pressão",
        "Definições das curvas"},
       "E (mm)"},
  };
  for (const Case& c : cases) {
    const CliRun r = run(
        {"export", "--lang", c.language, "xlsx", "--example", c.example, "-o", path("data.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    // A successful export prints nothing on either stream; the workbook is its only output.
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty());
    const auto read = test::readXlsxWithOpenpyxl(path("data.xlsx"));
    ASSERT_TRUE(read);
    const nlohmann::json& sheets = (*read)["sheets"];
    std::vector<std::string> names;
    for (const auto& sheet : sheets) names.push_back(sheet["name"]);
    EXPECT_EQ(names, c.names);
    // Following the names above, the cam SVAJ sheet is the third sheet for example 1 and the
    // second for example 2.
    const nlohmann::json& svaj = c.example == "1" ? sheets[2] : sheets[1];
    EXPECT_EQ(svaj["header"][1]["value"], c.svajHeader);
    // Panes frozen at A2 keep the heading row in view while the data scrolls.
    EXPECT_EQ(svaj["frozen"], "A2");
    EXPECT_EQ(svaj["header"][0]["bold"], true);
    // The cam SVAJ sheet holds what `solve` prints, to the 16 significant digits libxlsxwriter
    // writes.
    const auto expected = solved({"--example", c.example});
    // Every solved sample must have a row, so the counts must match before any values are
    // compared.
    ASSERT_EQ(svaj["rows"].size(), expected.size());
    // Only every 37th row and its first five columns are compared, a spread of samples from the
    // start of the cycle on.
    for (std::size_t i = 0; i < expected.size(); i += 37) {
      for (std::size_t k = 0; k < 5; ++k) {
        const double value = expected[i][k];
        // The tolerance is relative to the expected value, so an expected 0 must come back as
        // exactly 0.
        EXPECT_NEAR(svaj["rows"][i][k].get<double>(), value, 6.2e-16 * std::abs(value))
            << "row " << i << " column " << k;
      }
    }
  }
  // Both cases wrote to the same path, and the folder's first listed entry must be that workbook.
  EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "data.xlsx");
}

TEST_F(CliExportXlsx, ACustomLawListsTheCoefficientsTheCycleWasSolvedWith) {
  // Example 1's return made an automatic polynomial that states only its displacements. The
  // cycle solves it coupled to the rise and the dwell beside it, not as the straight line those
  // two conditions alone describe.
  Project project = exampleProject(1);
  // An automatic polynomial with only two displacement conditions: 25 at the start of the segment
  // (x = 0) and 0 at its end (x = 1).
  CustomCurveDefinition polynomial;
  polynomial.id = "custom-general-polynomial-1";
  polynomial.polynomialMode = PolynomialMode::automatic;
  polynomial.conditions = {{"s0", 0, Derivative::s, 25.0}, {"s1", 1, Derivative::s, 0.0}};
  // Index 1 selects the second segment, the return, so the return uses this law instead of the
  // example's own.
  project.selectedCurves[1] = polynomial.id;
  project.customCurves = {polynomial};
  write("return.lbwp", writeProjectFile(project));
  const CliRun r =
      run({"export", "xlsx", path("return.lbwp"), "-o", path("c.xlsx"), "--lang", "en"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto read = test::readXlsxWithOpenpyxl(path("c.xlsx"));
  ASSERT_TRUE(read);
  std::vector<double> coefficients;
  // The last sheet is the curve definitions. Each row whose first cell is 2 and fifth cell is
  // "Coefficient" carries one coefficient in its tenth cell, read in order c0, c1, and so on.
  for (const auto& row : (*read)["sheets"].back()["rows"]) {
    if (row[0] == 2 && row[4] == "Coefficient") coefficients.push_back(row[9].get<double>());
  }
  ASSERT_EQ(coefficients.size(), 6u);  // S, V and A at both ends: a quintic

  // p(x) = Σ cᵢ xⁱ over x = (θ − 90°)/90° against what `solve` prints for 90° < θ ≤ 180°.
  const double beta = std::numbers::pi / 2;
  std::size_t checked = 0;
  for (const std::vector<double>& sample : solved({path("return.lbwp")})) {
    const double theta = sample[0];
    if (theta <= 90 || theta > 180) continue;
    const double x = (theta - 90) / 90;
    double s = 0, v = 0, a = 0;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
      const double n = static_cast<double>(i);
      s += coefficients[i] * std::pow(x, n);
      if (i >= 1) v += coefficients[i] * n * std::pow(x, n - 1) / beta;
      if (i >= 2) a += coefficients[i] * n * (n - 1) * std::pow(x, n - 2) / (beta * beta);
    }
    EXPECT_NEAR(s, sample[1], 1e-6) << theta;
    EXPECT_NEAR(v, sample[2], 1e-6) << theta;
    // Acceleration grows with 1/β², so its tolerance is absolute (1e-6) below magnitude 1 and
    // relative above it.
    EXPECT_NEAR(a, sample[3], 1e-6 * std::max(1.0, std::abs(sample[3]))) << theta;
    ++checked;
  }
  // 90 samples over 90° < θ ≤ 180° is one per degree, so every sample of the segment was checked.
  EXPECT_EQ(checked, 90u);
}

TEST_F(CliExportXlsx, HelpDocumentsTheCommand) {
  for (const std::string language : {"en", "pt"}) {
    const CliRun help = run({"export", "xlsx", "--help", "--lang", language});
    EXPECT_EQ(help.code, 0);
    // The help must be exactly the dictionary entry for that language, not the general usage.
    EXPECT_EQ(help.out,
              translate("cliHelpExportXlsx", {}, language == "en" ? Language::en : Language::pt));
    EXPECT_NE(help.out.find("export xlsx"), std::string::npos);
  }
  // The tool's own help must name the command as well.
  EXPECT_NE(run({"--help", "--lang", "en"}).out.find("(export xlsx)"), std::string::npos);
}

}  // namespace
}  // namespace lobewright
