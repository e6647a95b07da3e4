/*
 * Checks the junctions table and the markers for broken junctions. The helpers build a
 * MainController with the possible-curve restriction off and then set points and laws, so the
 * given laws are solved. The tests check each junction's angle, its neighbouring segments, its
 * gaps in the display unit and its verdict, as well as the Portuguese labels and the inch
 * conversion. They also check the message shown when nothing is solved, and that a broken junction
 * is marked at the same angle on the displacement diagram and on every SVAJ chart.
 */
#include "workspace/junctions_view.h"

#include "tests/support/points.h"
#include "workspace/displacement_chart.h"
#include "workspace/results_panel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lobewright {
namespace {

using test::pointsOf;

MainController solved(std::vector<Point> points, std::vector<std::string> curves,
                      Language language = Language::en,
                      MeasurementUnit unit = MeasurementUnit::mm) {
  MainController controller(language);
  // Starts from the controller's own settings, so only the unit changes.
  ProjectSettings settings = controller.settings();
  settings.measurementUnit = unit;
  controller.setSettings(settings);
  // The restriction is turned off so the given laws are kept as typed, even where they would not
  // fit a segment.
  controller.setRestrictPossibleCurves(false);
  controller.setPoints(std::move(points));
  controller.setSelectedCurves(std::move(curves));
  return controller;
}

// Keeps the angle of each marker and drops its height.
std::vector<double> xsOf(const std::vector<std::pair<double, double>>& markers) {
  std::vector<double> xs;
  for (const auto& marker : markers) xs.push_back(marker.first);
  return xs;
}

TEST(JunctionsView, EveryJunctionWithItsGapsAndVerdictTheClosingStepIncluded) {
  // A rise to 10 mm, a dwell to 240°, and the closing dwell back at 0 mm: a 10 mm step at 240°.
  const MainController controller =
      solved(pointsOf({{0, 0}, {120, 10}, {240, 10}}), {"C5", "W"}, Language::en);
  ASSERT_TRUE(controller.displayedSolution());
  const JunctionsTable table = junctionsTable(controller);
  ASSERT_FALSE(table.empty);
  EXPECT_EQ(table.headers,
            (std::vector<std::string>{"θ (°)", "From → To", "Verdict (V-A)", "ΔS (mm)",
                                      "ΔV (mm/rad)", "ΔA (mm/rad²)", "ΔJ (mm/rad³)"}));
  // Two typed segments plus the closing dwell give three junctions. They sit at 120°, at 240°
  // where the dwell meets the closing dwell, and at 360° where the cycle wraps back to segment 1.
  ASSERT_EQ(table.rows.size(), 3u);
  // Segments are named by position and code, with W shown as DW, and the closing dwell has its own
  // name; the 10 mm step at 240° is the only closure.
  const struct {
    double angle;
    std::string from, to;
    double displacementGap;
    JunctionKind kind;
    std::string verdict;
  } expected[] = {
      {120, "1 · C5", "2 · DW", 0, JunctionKind::continuous, "Continuous"},
      {240, "2 · DW", "Closing dwell", 10, JunctionKind::closure,
       "Closure step: ΔL, curves, transition, conditioned"},
      {360, "Closing dwell", "1 · C5", 0, JunctionKind::continuous, "Continuous"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const JunctionRow& row = table.rows[i];
    EXPECT_DOUBLE_EQ(row.angle, expected[i].angle) << i;
    EXPECT_EQ(row.from, expected[i].from) << i;
    EXPECT_EQ(row.to, expected[i].to) << i;
    // gaps[0] is the displacement gap, in mm here.
    EXPECT_NEAR(row.gaps[0], expected[i].displacementGap, 1e-9) << i;
    EXPECT_EQ(row.kind, expected[i].kind) << i;
    EXPECT_EQ(row.verdict, expected[i].verdict) << i;
  }
  // Only the closure counts as broken; the two continuous junctions are not listed.
  EXPECT_EQ(brokenJunctionAngles(controller), std::vector<double>{240});
  // The tooltip names the correction window's methods.
  EXPECT_NE(table.rows[1].verdictDetail.find("Change ΔL only"), std::string::npos);
  // A continuous junction carries no explanation.
  EXPECT_TRUE(table.rows[0].verdictDetail.empty());
}

TEST(JunctionsView, GapsInTheDisplayUnitAndVerdictUnderTheMatchMode) {
  // H1 ends its rise with velocity and acceleration; the dwell after it has neither.
  MainController controller = solved(pointsOf({{0, 0}, {120, 10}, {240, 10}, {360, 0}}),
                                     {"H1", "W", "C6"}, Language::pt, MeasurementUnit::in);
  ASSERT_TRUE(controller.displayedSolution());
  JunctionsTable table = junctionsTable(controller);
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.headers[1], "De → Para");
  EXPECT_EQ(table.headers[2], "Diagnóstico (V-A)");
  EXPECT_EQ(table.headers[3], "ΔE (pol)");
  EXPECT_EQ(table.headers[6], "ΔP (pol/rad³)");
  // The table is compared with controller.junctions(), so its first row is checked against the
  // first diagnostic.
  const JunctionDiagnostic& first = controller.junctions()[0];
  EXPECT_EQ(first.kind, JunctionKind::structural);
  EXPECT_NE(first.velocityGap, 0);
  // Gaps are shown in the display unit, so for inches the value in mm is divided by 25.4.
  EXPECT_DOUBLE_EQ(table.rows[0].gaps[1], first.velocityGap / 25.4);
  EXPECT_EQ(table.rows[0].verdict, "Estrutural: curvas, transição, condicionadas");
  EXPECT_EQ(table.rows[0].to, "2 · DW");
  // The last point is at 360°, so there is no closing dwell and the third junction returns to
  // segment 1.
  EXPECT_EQ(table.rows[2].to, "1 · H1");

  // Matching jerk as well changes the verdict heading from V-A to V-A-P.
  controller.setMatchMode(MatchMode::vaj);
  table = junctionsTable(controller);
  EXPECT_EQ(table.headers[2], "Diagnóstico (V-A-P)");
}

TEST(JunctionsView, WithoutASolutionTheTableSaysWhatToDo) {
  MainController controller(Language::en);
  controller.setPoints(pointsOf({{0, 0}, {120, 10}, {240, 0}}));
  const JunctionsTable table = junctionsTable(controller);
  // Points without laws give no rows, and the message key tells the user to pick laws.
  EXPECT_TRUE(table.rows.empty());
  ASSERT_TRUE(table.empty);
  EXPECT_EQ(table.empty->key, "selectCurveJunctions");
  EXPECT_TRUE(brokenJunctionAngles(controller).empty());
}

TEST(JunctionsView, BrokenJunctionsAreMarkedOnTheDiagramAndEverySvajChart) {
  const MainController controller =
      solved(pointsOf({{0, 0}, {120, 10}, {240, 10}}), {"C5", "W"}, Language::en);
  const DisplacementChartData plain = displacementChartData(controller);
  EXPECT_EQ(xsOf(plain.brokenJunctions), std::vector<double>{240});
  EXPECT_FALSE(plain.selectedJunction);
  // The step's marker sits on the diagram at one side of the jump.
  const double y = plain.brokenJunctions.front().second;
  EXPECT_TRUE(std::fabs(y - 10) < 1e-9 || std::fabs(y) < 1e-9) << y;

  // Index 0 selects the junction at 120°, which is placed at the displacement of 10 there.
  const DisplacementChartData selected = displacementChartData(controller, 0);
  ASSERT_TRUE(selected.selectedJunction);
  EXPECT_DOUBLE_EQ(selected.selectedJunction->first, 120);
  EXPECT_NEAR(selected.selectedJunction->second, 10, 1e-9);
  // Index 3 is past the three junctions, so nothing is selected.
  EXPECT_FALSE(displacementChartData(controller, 3).selectedJunction);

  for (const ChartChoice choice : {ChartChoice::svajCam, ChartChoice::svajFollower}) {
    const ResultCharts charts = resultCharts(controller, choice);
    // Each SVAJ choice gives four charts, and every one marks only the 240° step.
    ASSERT_EQ(charts.charts.size(), 4u);
    for (const ResultChart& chart : charts.charts) {
      EXPECT_EQ(xsOf(chart.brokenJunctions), std::vector<double>{240}) << chart.letter;
    }
  }
}

}  // namespace
}  // namespace lobewright
