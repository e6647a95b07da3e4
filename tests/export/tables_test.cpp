/*
 * Checks the text exports of a solved cycle and a cam profile. Solution tables go out as CSV and
 * JSON and must read back to the very same doubles. A profile written block by block through
 * writeProfileCsv must equal the whole text from profileCsv. Cells with no finite value, or with
 * no column data, come out as words or blanks. The cells helper splits CSV text so each check
 * compares plain strings.
 */
#include "export/tables.h"

#include "project/examples.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace lobewright {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Splits on newlines, then on every comma, with no quoting, so a field holding a comma would break
// apart; "1,,2," gives {"1", "", "2", ""}.
std::vector<std::vector<std::string>> cells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;) {
      row.push_back(line.substr(start, comma - start));
      start = comma + 1;
    }
    row.push_back(line.substr(start));
    rows.push_back(row);
  }
  return rows;
}

TEST(Tables, SolutionRowsReadBackToTheSameNumbers) {
  // Three samples per column (theta, S, V, A, J), with tiny, huge and many-digit values, so the
  // header plus three rows make four lines.
  const Solution s{
      {0, 0.1, 359.9}, {0, 1e-7, 25.123456789}, {1, -2, 3}, {0.5, 1e21, -4}, {7, 8, 9}};
  const auto rows = cells(solutionCsv(s));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"theta", "S", "V", "A", "J"}));
  for (std::size_t i = 0; i < 3; ++i) {
    const double values[] = {s.theta[i], s.S[i], s.V[i], s.A[i], s.J[i]};
    // Exact equality after stod holds only if the writer prints enough digits for each double to
    // round-trip.
    for (std::size_t c = 0; c < 5; ++c) EXPECT_EQ(std::stod(rows[i + 1][c]), values[c]);
  }
  const auto json = nlohmann::json::parse(solutionJson(s));
  EXPECT_EQ(json["S"].get<std::vector<double>>(), s.S);
  EXPECT_EQ(json["A"][1].get<double>(), 1e21);
}

// The command line writes the table a block of rows at a time: the same text, block boundaries
// included.
TEST(Tables, ProfileWrittenInBlocksIsTheSameText) {
  const Project project = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& code : project.selectedCurves) candidates.push_back({code});
  // Each resolution gives a different sample count, so block boundaries fall on different rows.
  for (const double resolution : {0.5, 1.0, 10.0}) {
    const Solution s = solveCycle(project.points, candidates, resolution).front().plot;
    for (const Profile& profile :
         {rollerFollowerProfile(s, 100, 25, 10), flatFollowerProfile(s, 100)}) {
      std::ostringstream out;
      writeProfileCsv(s, profile, out);
      EXPECT_EQ(out.str(), profileCsv(s, profile)) << resolution;
    }
  }
}

TEST(Tables, ProfileCellsWithoutAValue) {
  Profile roller;
  roller.points = {{1, 2}, {3, 4}};
  roller.pitchPoints = std::vector<PlanePoint>{{5, 6}, {7, 8}};
  roller.pressureAngles = {10, -20};
  // Plus and minus infinity are written as words and NaN as an empty cell, as the expected rows
  // below show.
  roller.pitchCurvatureRadii = std::vector<double>{kInf, -kInf};
  roller.surfaceCurvatureRadii = std::vector<double>{std::nan(""), 2.5};
  roller.minimumCurvatureRadius = std::nan("");
  roller.baseRadius = 40;
  const Solution s{{0, 180}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  const auto rows = cells(profileCsv(s, roller));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "1", "2", "5", "6", "10", "Infinity", ""}));
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{"180", "3", "4", "7", "8", "-20", "-Infinity", "2.5"}));
  Profile flat = roller;
  // A flat profile lacks the optional pitch and radius columns; the row keeps its eight cells,
  // with blanks in their place.
  flat.pitchPoints.reset();
  flat.pitchCurvatureRadii.reset();
  flat.surfaceCurvatureRadii.reset();
  EXPECT_EQ(cells(profileCsv(s, flat))[1],
            (std::vector<std::string>{"0", "1", "2", "", "", "10", "", ""}));

  // The warnings are written in the language asked for, their numbers in its form.
  roller.warnings = {Message{"rollerRadiusWarning", {{"valueNumber", "12.500"}}}};
  const auto json = nlohmann::json::parse(
      profileJson(roller, FollowerType::roller, RotationDirection::counterclockwise, Language::pt));
  ASSERT_EQ(json["warnings"].size(), 1u);
  EXPECT_EQ(json["warnings"][0],
            "Para evitar pontas, o raio do rolete deve ser maior que 0 e menor que 12,500 mm. O "
            "desenho mantém o valor informado.");
  const auto english = nlohmann::json::parse(
      profileJson(roller, FollowerType::roller, RotationDirection::counterclockwise, Language::en));
  EXPECT_NE(english["warnings"][0].get<std::string>().find("less than 12.500 mm"),
            std::string::npos);
  EXPECT_EQ(json["follower"], "roller");
  EXPECT_EQ(json["rotationDirection"], "counterclockwise");
  // The NaN minimum radius becomes JSON null, and samples counts the two profile points.
  EXPECT_TRUE(json["minimumCurvatureRadius"].is_null());
  EXPECT_FALSE(json.contains("followerLength"));
  EXPECT_EQ(json["samples"], 2);
}

}  // namespace
}  // namespace lobewright
