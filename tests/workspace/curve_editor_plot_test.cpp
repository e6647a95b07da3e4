#include "workspace/curve_editor_plot.h"

#include "i18n/number_text.h"
#include "tests/support/points.h"
#include "workspace/main_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lobewright {
namespace {

using test::pointsOf;

std::vector<std::string> warningKeys(const CurveEditorPlot& plot) {
  std::vector<std::string> keys;
  for (const Message& warning : plot.warnings) keys.push_back(warning.key);
  return keys;
}

double largest(const std::vector<double>& values) {
  double peak = 0;
  for (const double value : values) peak = std::max(peak, std::fabs(value));
  return peak;
}

// A rise of 20 mm over 90° between a 3-4-5 return and a dwell, its law a new custom curve.
MainController riseBetweenNeighbours() {
  MainController controller(Language::en);
  controller.setRestrictPossibleCurves(false);
  controller.setPoints(pointsOf({{0, 0}, {90, 20}, {180, 20}, {360, 0}}));
  controller.setSelectedCurves({"", "W", "P345-D"});
  return controller;
}

TEST(CurveEditorPlot, AnAutomaticPolynomialIsDrawnCoupledToItsNeighbours) {
  const MainController controller = riseBetweenNeighbours();
  const auto input = newCurveEditorInput(controller, 0, CurveFamily::generalPolynomial);
  ASSERT_TRUE(input && input->context);
  const CurveEditor editor(*input);
  ASSERT_TRUE(editor.automaticPolynomial());
  const CurveEditorPlot plot = curveEditorPlot(editor, Language::pt);
  ASSERT_FALSE(plot.xs.empty());
  EXPECT_DOUBLE_EQ(plot.xs.front(), 0);
  EXPECT_DOUBLE_EQ(plot.xs.back(), 90);
  EXPECT_EQ(plot.quantities[0].title, "E (mm)");
  EXPECT_EQ(plot.quantities[3].title, "P (mm/rad³)");
  // Zero velocity and acceleration on both sides make it the 3-4-5 polynomial: peak acceleration
  // 10√3/3 · h/β², reached between the 400 samples within 0.1 %.
  const double beta = std::numbers::pi / 2;
  EXPECT_NEAR(largest(plot.quantities[2].ys), 10 * std::sqrt(3.0) / 3 * 20 / (beta * beta), 0.05);
  EXPECT_NEAR(plot.quantities[1].ys.front(), 0, 1e-9);
  EXPECT_NEAR(plot.quantities[0].ys.back(), 20, 1e-9);
  // The ends' V and A come from the neighbours and are drawn as such; S is the typed one.
  for (const std::size_t q : {1u, 2u}) {
    ASSERT_EQ(plot.quantities[q].conditions.size(), 2u) << q;
    for (const CurvePlotCondition& point : plot.quantities[q].conditions) {
      EXPECT_TRUE(point.coupled);
      EXPECT_NEAR(point.y, 0, 1e-12);
    }
  }
  ASSERT_EQ(plot.quantities[0].conditions.size(), 2u);
  EXPECT_FALSE(plot.quantities[0].conditions[0].coupled);
  EXPECT_TRUE(plot.warnings.empty());

  // The window's copy of the input draws the same curve.
  const auto read = readCurveEditorSnapshot(curveEditorSnapshotJson(*input));
  ASSERT_TRUE(read && read->context);
  EXPECT_EQ(read->context->curves, input->context->curves);
  EXPECT_EQ(curveEditorPlot(CurveEditor(*read), Language::pt).quantities[2].ys,
            plot.quantities[2].ys);
}

TEST(CurveEditorPlot, OvershootReversalAndASteepAccelerationAreWarned) {
  const MainController controller = riseBetweenNeighbours();
  CurveEditorInput input = *newCurveEditorInput(controller, 0, CurveFamily::generalPolynomial);
  input.measurementUnit = MeasurementUnit::in;
  CurveEditor editor(input);
  editor.setPolynomialMode(PolynomialMode::conditionDriven);
  editor.insertStation(0);
  ASSERT_EQ(editor.stations().size(), 1u);
  // Half the rise at mid-span keeps the curve symmetric and sound; 40 mm on a 20 mm rise does not.
  editor.setInteriorValue(0, Derivative::s, 10);
  EXPECT_TRUE(curveEditorPlot(editor, Language::en).warnings.empty());
  editor.setInteriorValue(0, Derivative::s, 40);
  const CurveEditorPlot plot = curveEditorPlot(editor, Language::en);
  ASSERT_FALSE(plot.xs.empty());
  EXPECT_EQ(warningKeys(plot), (std::vector<std::string>{"curvePlotOvershoot", "curvePlotReversal",
                                                         "curvePlotAcceleration"}));
  const Message& overshoot = plot.warnings[0];
  EXPECT_EQ(overshoot.text(Language::en)
                .rfind("In the rise, S leaves the range between its ends "
                       "(0 to 0.79 in)",
                       0),
            0u)
      << overshoot.text(Language::en);
  // The peak S is at least the 40 mm typed at mid-span.
  EXPECT_GE(*std::max_element(plot.quantities[0].ys.begin(), plot.quantities[0].ys.end()),
            40 / 25.4 - 1e-12);

  // The acceleration is S's second derivative (central differences over the samples), and the
  // ratio is taken against the cycloidal law's 2π·h/β² for 20 mm over 90°.
  const std::vector<double>& s = plot.quantities[0].ys;
  const double step = (plot.xs[1] - plot.xs[0]) * std::numbers::pi / 180;
  double peak = 0;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    const double second = (s[i + 1] - 2 * s[i] + s[i - 1]) / (step * step);
    EXPECT_NEAR(second, plot.quantities[2].ys[i], 1e-3 * largest(plot.quantities[2].ys));
    peak = std::max(peak, std::fabs(second));
  }
  const double beta = std::numbers::pi / 2;
  const double cycloidal = 2 * std::numbers::pi * (20 / 25.4) / (beta * beta);
  const auto& params = plot.warnings[2].params;
  const auto named = std::find_if(params.begin(), params.end(),
                                  [](const auto& param) { return param.first == "ratio"; });
  ASSERT_NE(named, params.end());
  const auto ratio = readLocaleNumber(named->second);
  ASSERT_TRUE(ratio);
  EXPECT_NEAR(*ratio, peak / cycloidal, 0.06);
  EXPECT_GT(*ratio, kAccelerationWarningRatio);
}

TEST(CurveEditorPlot, AReturnWithoutFaultsAndACurveThatDoesNotBuild) {
  // A return drawn on its own (no neighbours known): velocity and acceleration zero at its ends.
  CurveEditorInput input{0,
                         newCustomCurve(CurveFamily::bSpline, 20, 0, MatchMode::va, "custom-r"),
                         120,
                         2,
                         MeasurementUnit::mm,
                         std::nullopt};
  const CurveEditorPlot plot = curveEditorPlot(CurveEditor(input), Language::en);
  ASSERT_FALSE(plot.xs.empty());
  EXPECT_TRUE(plot.warnings.empty()) << plot.warnings.front().text(Language::en);
  EXPECT_NEAR(plot.quantities[0].ys.back(), 0, 1e-9);
  for (const CurvePlotCondition& point : plot.quantities[1].conditions) {
    EXPECT_FALSE(point.coupled);
  }

  // An over-determined B-spline has no curve: nothing is drawn and nothing is warned.
  CurveEditor broken(input);
  broken.setOrder(4);
  broken.setTotalKnots(8);
  broken.insertStation(0);
  broken.setInteriorValue(0, Derivative::s, 10);
  broken.setInteriorValue(0, Derivative::v, -1);
  broken.setInteriorValue(0, Derivative::a, 3);
  ASSERT_FALSE(broken.canApply());
  const CurveEditorPlot none = curveEditorPlot(broken, Language::en);
  EXPECT_TRUE(none.xs.empty());
  EXPECT_TRUE(none.warnings.empty());
  EXPECT_EQ(none.quantities[0].title, "S (mm)");
}

}  // namespace
}  // namespace lobewright
