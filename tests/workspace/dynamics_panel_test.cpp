/*
 * Checks the dynamics panel of the workspace. It covers which typed texts withDynamicsText accepts
 * into DynamicsData, and how dynamicsPanelView labels fields and shows notes, figures and warnings
 * from a computed outcome. It also checks how the same outcome reaches the force charts, the force
 * table and the report. A MainController loaded with example 3 supplies the outcome, and editing
 * the cam's rotation speed makes the follower jump. The report is written to JSON and read back
 * before its sections are checked.
 */
#include "workspace/dynamics_panel.h"

#include "export/report.h"
#include "project/examples.h"
#include "workspace/main_controller.h"
#include "workspace/results_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lobewright {
namespace {

// Texts typed one after another into a box, and the value the project holds after each.
TEST(DynamicsPanel, TypedTextsTheProjectCanKeepAndOnlyThose) {
  const struct {
    DynamicsField field;
    const char* text;
    std::optional<double> kept;  // nullopt: the edit is not taken
  } cases[] = {
      {DynamicsField::mass, "0", std::nullopt},
      {DynamicsField::mass, "-", std::nullopt},
      {DynamicsField::mass, "0,35", 0.35},
      {DynamicsField::mass, "1.5", 1.5},
      {DynamicsField::springRate, "0", 0.0},
      {DynamicsField::springRate, "-2", std::nullopt},
      {DynamicsField::preload, "12,5", 12.5},
      {DynamicsField::damping, "-0,1", std::nullopt},
      {DynamicsField::externalLoad, "-40", -40.0},
      {DynamicsField::safetyFactor, "0,9", std::nullopt},
      {DynamicsField::safetyFactor, "1", 1.0},
      {DynamicsField::safetyFactor, "x", std::nullopt},
  };
  // The cases show the rules: mass must be above zero, spring rate and damping may not be
  // negative, and external load may be negative. The safety factor must be at least 1, commas are
  // decimal separators, and non-numbers are refused.
  for (const auto& c : cases) {
    const std::optional<DynamicsData> edited = withDynamicsText({}, c.field, c.text);
    EXPECT_EQ(edited.has_value(), c.kept.has_value()) << c.text;
    // A refused edit has nothing to show, so only accepted edits are checked through the view.
    if (!edited || !c.kept) continue;
    // With no outcome the view still shows each field's text, and that text parsed back must equal
    // the value kept.
    const DynamicsPanelView view = dynamicsPanelView(*edited, nullptr, 2, Language::en);
    for (const DynamicsFieldView& field : view.fields) {
      if (field.field == c.field) {
        EXPECT_EQ(std::stod(field.text), *c.kept) << c.text;
      }
    }
  }
  DynamicsData given;
  given.mass = 2;
  // Blank text clears the field instead of being refused; with only the mass given, the data are
  // left empty.
  const auto cleared = withDynamicsText(given, DynamicsField::mass, "  ");
  ASSERT_TRUE(cleared.has_value());
  EXPECT_TRUE(cleared->empty());
}

// Returns a controller on example 3 carrying the given dynamics data. It is the source of outcomes
// for the tests below.
MainController withDynamics(DynamicsData data, Language language = Language::en) {
  MainController controller(language);
  controller.loadProject(exampleProject(3));
  controller.setDynamics(data);
  return controller;
}

TEST(DynamicsPanel, ShowsWhyNothingIsCalculatedUntilMassAndSpringAreGiven) {
  const MainController controller = withDynamics({});
  const auto outcome = controller.dynamicsOutcome();
  // Even with no data an outcome exists, and the view turns it into a note rather than figures.
  ASSERT_TRUE(outcome.has_value());
  const DynamicsPanelView view =
      dynamicsPanelView(controller.dynamics(), &*outcome, 2, Language::en);
  ASSERT_EQ(view.fields.size(), 6u);
  EXPECT_EQ(view.fields[0].label, "Follower mass (kg)");
  // The mass field has no placeholder, while the safety factor field shows its default.
  EXPECT_EQ(view.fields[0].placeholder, "");
  EXPECT_EQ(view.fields[5].placeholder, "1.5");  // the default safety factor
  EXPECT_EQ(view.note, "Enter the follower mass (kg) to calculate the dynamics.");
  EXPECT_TRUE(view.figures.empty());
  // The charts and the table give the same empty key as the reason the panel's note explains.
  EXPECT_EQ(resultCharts(controller, ChartChoice::forces).empty->key, "dynamicsMassNeeded");
  EXPECT_EQ(resultTable(controller, TableChoice::forces).empty->key, "dynamicsMassNeeded");
}

// Example 3 turns at 10 rpm: a 1 kg follower on a soft spring stays on, and at 2000 rpm (set in
// the cam data) it jumps, which the panel, the charts and the report all say.
TEST(DynamicsPanel, FiguresWarningsChartsAndReportAgree) {
  DynamicsData data;
  data.mass = 1;
  data.springRate = 0.5;
  MainController controller = withDynamics(data);
  const auto slow = controller.dynamicsOutcome();
  const DynamicsPanelView calm = dynamicsPanelView(data, &*slow, 2, Language::en);
  // With mass and spring rate given, the note disappears and eight figures are shown.
  EXPECT_FALSE(calm.note.has_value());
  ASSERT_EQ(calm.figures.size(), 8u);
  EXPECT_EQ(calm.figures[1].label, "Highest speed without jump (rpm)");

  // The speed is raised through the cam data, not the dynamics data, and the outcome is expected
  // to change to one with a jump.
  controller.editCam(CamField::rotationSpeed, "2000");
  const auto fast = controller.dynamicsOutcome();
  // The same data viewed in Portuguese give the warning text in that language.
  const DynamicsPanelView jumping = dynamicsPanelView(data, &*fast, 2, Language::pt);
  ASSERT_FALSE(jumping.warnings.empty());
  EXPECT_TRUE(jumping.warnings[0].starts_with("O seguidor perde o contato com o came de "));

  const ResultCharts charts = resultCharts(controller, ChartChoice::forces);
  ASSERT_EQ(charts.charts.size(), 2u);
  EXPECT_EQ(charts.charts[0].yTitle, "Contact force (N)");
  EXPECT_EQ(charts.charts[1].yTitle, "Camshaft torque (N·m)");
  EXPECT_LT(charts.charts[0].yLow, 0);  // the jump shows as a negative force
  const ResultTable table = resultTable(controller, TableChoice::forces);
  EXPECT_EQ(table.headers.size(), 3u);
  // The table has three columns and one row for each angle sample of the displayed solution.
  EXPECT_EQ(table.rows(), controller.displayedSolution()->theta.size());

  // The report carries the same figures, also after its trip through the shared store.
  CycleResult cycle;
  // The report is built from the displayed solution wrapped in a CycleResult, together with the
  // profile and angular velocity of the controller's cam model.
  cycle.plot = *controller.displayedSolution();
  const ReportData report =
      buildReportData(Language::en, "cam", controller.project(), &cycle,
                      &*controller.camModel().profile(), controller.camModel().angularVelocity());
  // Writing the report to JSON and reading it back must keep the dynamics analysis and its jumps.
  const std::optional<ReportData> again = readReportData(reportDataJson(report));
  ASSERT_TRUE(again && again->analysis && again->analysis->dynamics);
  EXPECT_EQ(again->analysis->dynamics->jumps.size(),
            std::get<Dynamics>(*fast).summary.jumps.size());
  const std::vector<ReportSection> sections = reportSections(*again);
  // The fourth section is the cam section. Its single subsection is expected to be Dynamics, with
  // one table whose first row states the jump.
  const ReportSection& cam = sections[3];
  ASSERT_EQ(cam.sections.size(), 1u);
  EXPECT_EQ(cam.sections[0].title, "Dynamics");
  ASSERT_EQ(cam.sections[0].tables.size(), 1u);
  EXPECT_TRUE(
      cam.sections[0].tables[0].rows[0][1].starts_with("The follower leaves the cam from "));
}

}  // namespace
}  // namespace lobewright
