/*
 * Checks the functions that turn a loaded MainController into the results panel's tables and
 * charts. It covers choices a flat follower cannot offer falling back to ones it can, the message
 * shown when there is no solution or the design cannot be solved, headers carrying the unit and
 * language, values scaled to inches while angles stay in degrees, cell text formatting, chart
 * ranges and markers, and axis ticks with distinct labels. The loaded helper builds an example and
 * applies the measurement unit through the settings, so every view is produced from controller
 * state.
 */
#include "workspace/results_panel.h"

#include "geometry/follower_motion.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "tests/support/points.h"
#include "workspace/chart_scales.h"
#include "workspace/displacement_chart.h"
#include "workspace/segment_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace lobewright {
namespace {

// Example 2 has a flat follower, example 3 a roller.
MainController loaded(int example, Language language = Language::en,
                      MeasurementUnit unit = MeasurementUnit::mm) {
  MainController controller(language);
  controller.loadProject(exampleProject(example));
  // Copies the settings, changes only the unit, and writes them back through setSettings, so the
  // unit change takes the same path as a user edit.
  ProjectSettings settings = controller.settings();
  settings.measurementUnit = unit;
  controller.setSettings(settings);
  return controller;
}

// A flat follower has no pitch, pressure or curvature tables, so those choices fall back to its
// contour; a roller keeps every choice. The chart choice works the same way, falling back from
// pressure/curvature to the cam's SVAJ chart.
TEST(ResultsPanel, ChoicesTheFollowerCannotOfferFallBack) {
  const MainController flat = loaded(2);
  const MainController roller = loaded(3);
  ASSERT_TRUE(flat.camModel().profile() && roller.camModel().profile());
  const struct {
    TableChoice choice;
    TableChoice flat, roller;
  } tables[] = {
      {TableChoice::contour, TableChoice::contour, TableChoice::contour},
      {TableChoice::pitch, TableChoice::contour, TableChoice::pitch},
      {TableChoice::svajCam, TableChoice::svajCam, TableChoice::svajCam},
      {TableChoice::svajFollower, TableChoice::svajFollower, TableChoice::svajFollower},
      {TableChoice::pressure, TableChoice::contour, TableChoice::pressure},
      {TableChoice::curvature, TableChoice::contour, TableChoice::curvature},
  };
  for (const auto& c : tables) {
    EXPECT_EQ(shownTableChoice(flat, c.choice), c.flat) << tableChoiceKey(c.choice);
    EXPECT_EQ(shownTableChoice(roller, c.choice), c.roller) << tableChoiceKey(c.choice);
  }
  EXPECT_EQ(shownChartChoice(flat, ChartChoice::pressureCurvature), ChartChoice::svajCam);
  EXPECT_EQ(shownChartChoice(roller, ChartChoice::pressureCurvature),
            ChartChoice::pressureCurvature);
  EXPECT_EQ(shownChartChoice(flat, ChartChoice::svajFollower), ChartChoice::svajFollower);
  // The fallback is what is shown: the flat cam's pressure table is its contour.
  EXPECT_EQ(resultTable(flat, TableChoice::pressure).headers,
            resultTable(flat, TableChoice::contour).headers);
}

// A fresh controller with a roller follower has no curve laws and so no solution. Each view's
// empty state is a message key with no arguments, with zero rows and no charts.
TEST(ResultsPanel, WithoutASolutionEveryViewSaysWhatToDo) {
  MainController controller(Language::en);
  controller.setFollower(FollowerType::roller);
  const struct {
    TableChoice choice;
    const char* key;
  } tables[] = {{TableChoice::contour, "selectCurveContour"},
                {TableChoice::svajCam, "selectCurveCamSvaj"},
                {TableChoice::svajFollower, "selectCurveFollowerSvaj"},
                {TableChoice::pressure, "selectCurvePressure"}};
  for (const auto& c : tables) {
    const ResultTable table = resultTable(controller, c.choice);
    EXPECT_EQ(table.empty, (Message{c.key, {}}));
    EXPECT_EQ(table.rows(), 0u);
  }
  const struct {
    ChartChoice choice;
    const char* key;
  } charts[] = {{ChartChoice::svajCam, "selectCurveCamSvaj"},
                {ChartChoice::svajFollower, "selectCurveFollowerSvaj"},
                {ChartChoice::pressureCurvature, "selectCurvePressureCurvature"}};
  for (const auto& c : charts) {
    const ResultCharts shown = resultCharts(controller, c.choice);
    EXPECT_EQ(shown.empty, (Message{c.key, {}}));
    EXPECT_TRUE(shown.charts.empty());
  }
}

// The cases show how headers vary: Portuguese writes E and P for S and J, and "pol" for inches.
// Cam SVAJ units are per radian, while follower SVAJ units are per second.
TEST(ResultsPanel, TableHeadersCarryTheirUnits) {
  const struct {
    int example;
    Language language;
    MeasurementUnit unit;
    TableChoice choice;
    std::vector<std::string> headers;
  } cases[] = {
      {3,
       Language::en,
       MeasurementUnit::in,
       TableChoice::svajCam,
       {"θ (°)", "S (in)", "V (in/rad)", "A (in/rad²)", "J (in/rad³)"}},
      {3,
       Language::pt,
       MeasurementUnit::mm,
       TableChoice::svajFollower,
       {"θ (°)", "E (mm)", "V (mm/s)", "A (mm/s²)", "P (mm/s³)"}},
      {2,
       Language::en,
       MeasurementUnit::mm,
       TableChoice::contour,
       {"Angle (°)", "X (mm)", "Y (mm)"}},
      {3,
       Language::pt,
       MeasurementUnit::in,
       TableChoice::pitch,
       {"Ângulo (°)", "X (pol)", "Y (pol)"}},
      {3,
       Language::en,
       MeasurementUnit::mm,
       TableChoice::pressure,
       {"θ (°)", "Pressure angle (°)"}},
      {3,
       Language::pt,
       MeasurementUnit::in,
       TableChoice::curvature,
       {"θ (°)", "Raio da curva primitiva (pol)", "Raio da superfície (pol)"}},
  };
  for (const auto& c : cases) {
    const MainController controller = loaded(c.example, c.language, c.unit);
    const ResultTable table = resultTable(controller, c.choice);
    EXPECT_EQ(table.headers, c.headers) << tableChoiceKey(c.choice);
    EXPECT_EQ(table.columns.size(), c.headers.size());
    // Every table has one row per θ sample of the displayed solution.
    EXPECT_EQ(table.rows(), controller.displayedSolution()->theta.size());
  }
}

TEST(ResultsPanel, TablesHoldValuesInTheDisplayUnit) {
  const MainController controller = loaded(3, Language::en, MeasurementUnit::in);
  const Solution& solution = *controller.displayedSolution();
  const Profile& profile = *controller.camModel().profile();
  // Picks a sample a third of the way through, so a single interior index is checked across every
  // table.
  const std::size_t i = solution.theta.size() / 3;

  const ResultTable cam = resultTable(controller, TableChoice::svajCam);
  EXPECT_DOUBLE_EQ(cam.columns[0][i], solution.theta[i]);
  // Lengths in inches are millimetres divided by 25.4; θ in column 0 stays in degrees.
  EXPECT_DOUBLE_EQ(cam.columns[1][i], solution.S[i] / 25.4);
  EXPECT_DOUBLE_EQ(cam.columns[4][i], solution.J[i] / 25.4);

  // The follower's time-based motion comes from followerMotion with the cam's angular velocity,
  // and its velocity column is then scaled to inches like any other length.
  const Solution follower = followerMotion(solution, controller.camModel().angularVelocity());
  const ResultTable time = resultTable(controller, TableChoice::svajFollower);
  EXPECT_DOUBLE_EQ(time.columns[2][i], follower.V[i] / 25.4);

  const ResultTable contour = resultTable(controller, TableChoice::contour);
  EXPECT_DOUBLE_EQ(contour.columns[1][i], profile.points[i].x / 25.4);
  EXPECT_DOUBLE_EQ(contour.columns[2][i], profile.points[i].y / 25.4);

  const ResultTable pressure = resultTable(controller, TableChoice::pressure);
  EXPECT_DOUBLE_EQ(pressure.columns[1][i], profile.pressureAngles[i]);  // degrees, not scaled
}

// Non-finite values print as a dash. A tiny negative value rounds to "0.000" without a minus sign,
// and Portuguese uses a decimal comma with no thousands grouping. The cases show exact halves
// going away from zero (2.5 → "3", -7.25 → "-7.3"), and a request for 12 decimals printing only
// 10.
TEST(ResultsPanel, CellTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int decimals;
    Language language;
    const char* text;
  } cases[] = {
      {std::nan(""), 2, Language::pt, "—"},  {inf, 2, Language::en, "—"},
      {-inf, 0, Language::en, "—"},          {4e-7, 2, Language::pt, "0,00"},
      {-4e-7, 3, Language::en, "0.000"},     {12.3456, 3, Language::en, "12.346"},
      {12.3456, 3, Language::pt, "12,346"},  {-7.25, 1, Language::en, "-7.3"},
      {1e6, 1, Language::en, "1000000.0"},   {2.5, 0, Language::en, "3"},
      {3, 12, Language::en, "3.0000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tableCellText(c.value, c.decimals, c.language), c.text) << c.value;
  }
}

// With the laws chosen, an empty view names what keeps the design from being solved instead of
// asking for a law; the cycle line under the segment table says the same.
using test::pointsOf;

// Every segment gets law "C5", so a law is always chosen and the empty message must name the real
// cause rather than ask for a law. The out-of-order case uses θ input so the points read as
// absolute angles. In the absurd-lift case the cycle line still reads complete, because only the
// displacement is at fault.
TEST(ResultsPanel, AnEmptyViewNamesItsTrueCause) {
  ProjectSettings theta;
  theta.angleInputMode = AngleInputMode::theta;
  const struct {
    const char* name;
    std::vector<Point> points;
    ProjectSettings settings;
    const char* en;
    const char* pt;
    const char* cycleEn;
    const char* cyclePt;
  } cases[] = {
      {"beyond a turn",
       pointsOf({{0, 0}, {200, 20}, {400, 0}}),
       {},
       "The sum of the β values cannot exceed 360°.",
       "A soma dos valores de β não pode ultrapassar 360°.",
       "Σ β ≠ 360° — cannot exceed 360°",
       "Σ β ≠ 360° — não pode ultrapassar 360°"},
      {"a span of 0°",
       pointsOf({{0, 0}, {180, 20}, {180, 20}, {360, 0}}),
       {},
       "Segment 2 spans 0°: every β must be greater than 0°.",
       "O segmento 2 tem β = 0°: todos os valores de β devem ser maiores que 0°.",
       "Σ β = 360° — segment 2 spans 0°",
       "Σ β = 360° — o segmento 2 tem β = 0°"},
      {"angles out of order", pointsOf({{0, 0}, {200, 20}, {150, 10}, {360, 0}}), theta,
       "Segment 2 ends before it starts (θf 150° < θᵢ 200°): each segment must end after the one "
       "before.",
       "O segmento 2 termina antes de começar (θf 150° < θᵢ 200°): cada segmento deve terminar "
       "depois do anterior.",
       "Σ β = 360° — segment 2 ends before it starts (θf 150° < θᵢ 200°)",
       "Σ β = 360° — o segmento 2 termina antes de começar (θf 150° < θᵢ 200°)"},
      {"an absurd lift",
       pointsOf({{0, 0}, {180, 1e12}, {360, 0}}),
       {},
       "A displacement exceeds the limit of 1000000 mm: correct it to calculate the cam.",
       "Um deslocamento passa do limite de 1000000 mm: corrija-o para calcular o came.",
       "Σ β = 360° — complete cycle",
       "Σ β = 360° — ciclo completo"},
  };
  for (const auto& c : cases) {
    MainController controller(Language::en);
    controller.setSettings(c.settings);
    controller.setSegments({c.points, std::vector<std::string>(c.points.size() - 1, "C5"), {}});
    EXPECT_FALSE(controller.displayedSolution()) << c.name;
    ASSERT_TRUE(controller.displayProblem()) << c.name;
    EXPECT_EQ(controller.displayProblem()->text(Language::en), c.en) << c.name;
    EXPECT_EQ(controller.displayProblem()->text(Language::pt), c.pt) << c.name;
    for (const ChartChoice choice : kChartChoices) {
      // Every chart and every table must carry the controller's problem as its empty message.
      EXPECT_EQ(resultCharts(controller, choice).empty, controller.displayProblem()) << c.name;
    }
    for (const TableChoice choice : kTableChoices) {
      EXPECT_EQ(resultTable(controller, choice).empty, controller.displayProblem()) << c.name;
    }
    EXPECT_EQ(cycleLineText(controller.points(), controller.settings(), Language::en), c.cycleEn)
        << c.name;
    EXPECT_EQ(cycleLineText(controller.points(), controller.settings(), Language::pt), c.cyclePt)
        << c.name;
  }
}

// In Portuguese the cam's four SVAJ charts use E, V, A and P titles per radian. The S chart's
// range and its nine boundary markers are checked against example 3's lift of 25.
TEST(ResultsPanel, SvajChartsOfTheCamAndOfTheFollower) {
  const MainController controller = loaded(3, Language::pt);
  const ResultCharts cam = resultCharts(controller, ChartChoice::svajCam);
  ASSERT_EQ(cam.charts.size(), 4u);
  EXPECT_FALSE(cam.empty);
  const char* titles[] = {"E (mm)", "V (mm/rad)", "A (mm/rad²)", "P (mm/rad³)"};
  for (int q = 0; q < 4; ++q) EXPECT_EQ(cam.charts[q].yTitle, titles[q]);
  const ResultChart& s = cam.charts[0];
  // S runs from 0 to 25: widened by a tenth of the top, the bottom kept at 0.
  EXPECT_DOUBLE_EQ(s.yLow, 0);
  EXPECT_NEAR(s.yHigh, 27.5, 1e-9);
  // A marker at every boundary of the cycle, on the curve.
  ASSERT_EQ(s.markers.size(), 9u);
  EXPECT_NEAR(s.markers[1].first, 50, 1e-12);
  EXPECT_NEAR(s.markers[1].second, 25, 1e-9);
  EXPECT_NEAR(s.markers[3].second, 0, 1e-9);

  const ResultCharts follower = resultCharts(controller, ChartChoice::svajFollower);
  ASSERT_EQ(follower.charts.size(), 4u);
  EXPECT_EQ(follower.charts[1].yTitle, "V (mm/s)");
  const double omega = controller.camModel().angularVelocity();
  const std::size_t i = cam.charts[1].series[0].ys.size() / 5;
  // The follower's velocity is the cam's velocity per radian times ω, checked at the sample a
  // fifth of the way through.
  EXPECT_NEAR(follower.charts[1].series[0].ys[i], omega * cam.charts[1].series[0].ys[i], 1e-9);
}

TEST(ResultsPanel, PressureAndCurvatureCharts) {
  const MainController controller = loaded(3, Language::en, MeasurementUnit::in);
  const ResultCharts shown = resultCharts(controller, ChartChoice::pressureCurvature);
  ASSERT_EQ(shown.charts.size(), 2u);
  EXPECT_EQ(shown.charts[0].yTitle, "Pressure angle (°)");
  EXPECT_EQ(shown.charts[0].series.size(), 1u);
  EXPECT_EQ(shown.charts[1].yTitle, "Radius of curvature (in)");
  ASSERT_EQ(shown.charts[1].series.size(), 2u);
  EXPECT_EQ(shown.charts[1].series[0].label, "Pitch-curve radius (in)");
  // The test pins the colours of the two curvature series so that they differ.
  EXPECT_EQ(shown.charts[1].series[0].color, "#7c3aed");
  EXPECT_EQ(shown.charts[1].series[1].color, "#ea580c");
  // The nice range holds every finite value and 0 (the radius of curvature ends at its limit,
  // checked with the arrows beyond it in the chart figures' tests).
  for (const ResultChart& chart : {shown.charts[0]}) {
    EXPECT_LE(chart.yLow, 0);
    for (const ChartSeries& series : chart.series) {
      for (const double y : series.ys) {
        if (std::isfinite(y)) {
          EXPECT_GE(y, chart.yLow);
          EXPECT_LE(y, chart.yHigh);
        }
      }
    }
  }
}

// Every value axis of every chart of the examples, in millimetres and in inches, shows three
// ticks or more whose labels differ: the acceleration and jerk charts used to show a lone "0".
TEST(ResultsPanel, EveryChartAxisShowsThreeDistinctLabels) {
  // Builds ticks for a range and formats each one with the ticks' own decimal count. The set drops
  // duplicates, so equal sizes mean every label is distinct.
  const auto check = [](double low, double high, const std::string& what) {
    const AxisTicks ticks = axisTicks(low, high);
    EXPECT_GE(ticks.values.size(), 3u) << what << " " << low << " " << high;
    std::set<std::string> labels;
    for (const double value : ticks.values) {
      labels.insert(formatLocaleNumber(value, Language::en, ticks.decimals, ticks.decimals));
    }
    EXPECT_EQ(labels.size(), ticks.values.size()) << what;
  };
  for (const int example : {1, 2, 3}) {
    for (const MeasurementUnit unit : {MeasurementUnit::mm, MeasurementUnit::in}) {
      const MainController controller = loaded(example, Language::en, unit);
      const std::string name =
          "example " + std::to_string(example) + (unit == MeasurementUnit::in ? " in" : " mm");
      for (const ChartChoice choice : kChartChoices) {
        // Skips choices the example cannot show, such as pressure/curvature for the flat follower.
        if (!chartChoiceAvailable(controller, choice)) continue;
        for (const ResultChart& chart : resultCharts(controller, choice).charts) {
          check(chart.yLow, chart.yHigh, name + " " + chart.yTitle);
        }
      }
      // The displacement chart has its own step, so its ticks come from tickValues with that step
      // rather than from axisTicks.
      const DisplacementChartData displacement = displacementChartData(controller);
      EXPECT_GE(tickValues(displacement.yLow, displacement.yHigh, displacement.yStep).size(), 3u)
          << name;
    }
  }
}

}  // namespace
}  // namespace lobewright
