// The charts as figures (what the SVG export and the report draw), the radius-of-curvature axis
// and its 1/ρ view, and the stretches where the contour undercuts, measured from the contour.
#include "workspace/chart_figures.h"

#include "geometry/profile.h"
#include "project/examples.h"
#include "workspace/cam_view.h"
#include "workspace/results_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace lobewright {
namespace {

// Example 2 has a flat follower, examples 1 and 3 a roller.
MainController loaded(int example, Language language = Language::en,
                      MeasurementUnit unit = MeasurementUnit::mm) {
  MainController controller(language);
  Project project = exampleProject(example);
  project.settings.measurementUnit = unit;
  controller.loadProject(project);
  return controller;
}

// By value: the figures are temporaries, and a reference into one would outlive it.
ChartFigure drawn(std::variant<ChartFigure, Message> figure) {
  EXPECT_TRUE(std::holds_alternative<ChartFigure>(figure));
  if (auto* chart = std::get_if<ChartFigure>(&figure)) return std::move(*chart);
  return ChartFigure();
}

TEST(ChartFigures, EveryChartCarriesEverySampleInTheLanguageAndUnit) {
  for (const Language language : {Language::pt, Language::en}) {
    const MainController controller = loaded(3, language, MeasurementUnit::in);
    const Solution& solution = *controller.displayedSolution();
    const std::size_t samples = solution.theta.size();
    const std::vector<ChartFigure> figures = reportFigures(controller);
    ASSERT_EQ(figures.size(), 5u);
    const bool pt = language == Language::pt;
    EXPECT_EQ(figures[0].title, pt ? "Diagrama de deslocamento" : "Displacement diagram");
    EXPECT_EQ(figures[1].title, pt ? "EVAP (came)" : "SVAJ (cam)");
    EXPECT_EQ(figures[4].title, pt ? "Came e seguidor a 0°" : "Cam and follower at 0°");

    // The displacement in inches, sample by sample.
    const FigurePanel& displacement = figures[0].panels.at(0);
    EXPECT_EQ(displacement.y.title, pt ? "E (pol)" : "S (in)");
    ASSERT_EQ(displacement.series.at(0).ys.size(), samples);
    EXPECT_NEAR(displacement.series[0].ys[samples / 3], solution.S[samples / 3] / 25.4, 1e-12);

    // Four SVAJ panels, each with its letter and every sample; at least three labelled ticks.
    ASSERT_EQ(figures[1].panels.size(), 4u);
    const char* letters = pt ? "EVAP" : "SVAJ";
    for (std::size_t q = 0; q < 4; ++q) {
      const FigurePanel& panel = figures[1].panels[q];
      EXPECT_EQ(panel.y.title.front(), letters[q]);
      EXPECT_NE(panel.y.title.find(pt ? "pol" : "in"), std::string::npos) << panel.y.title;
      EXPECT_EQ(panel.series.at(0).xs.size(), samples);
      EXPECT_GE(panel.y.ticks.size(), 3u);
      EXPECT_EQ(panel.y.labels.size(), panel.y.ticks.size());
      EXPECT_EQ(panel.x.labels.front(), "0");
      EXPECT_EQ(panel.x.labels.back(), "360");
    }
    // The cam at 0°: contour sample by sample, in inches, a unit as long across as up.
    const FigurePanel& cam = figures[4].panels.at(0);
    EXPECT_TRUE(cam.equalScale);
    EXPECT_EQ(cam.x.title, pt ? "X (pol)" : "X (in)");
    const Profile& profile = *controller.camModel().profile();
    const auto contour = std::find_if(cam.series.begin(), cam.series.end(),
                                      [](const auto& s) { return s.color == kFigureCurveColor; });
    ASSERT_NE(contour, cam.series.end());
    ASSERT_EQ(contour->xs.size(), profile.points.size());
    EXPECT_NEAR(contour->xs[7], profile.points[7].x / 25.4, 1e-12);
    EXPECT_NEAR(contour->ys[7], profile.points[7].y / 25.4, 1e-12);
  }
}

TEST(ChartFigures, SayWhyAChartCannotBeDrawn) {
  const MainController flat = loaded(2);
  for (const FigureKind kind : {FigureKind::pressure, FigureKind::curvature}) {
    const auto figure = chartFigure(flat, kind);
    ASSERT_TRUE(std::holds_alternative<Message>(figure));
    EXPECT_EQ(std::get<Message>(figure).key, "chartNeedsRoller");
  }
  EXPECT_EQ(reportFigures(flat).size(), 3u);  // displacement, SVAJ, cam

  MainController empty(Language::en);
  empty.setPoints({});
  EXPECT_EQ(std::get<Message>(chartFigure(empty, FigureKind::displacement)).key, "addTwoPoints");
  EXPECT_TRUE(std::holds_alternative<Message>(chartFigure(empty, FigureKind::svaj)));
  EXPECT_TRUE(std::holds_alternative<Message>(chartFigure(empty, FigureKind::cam)));
  EXPECT_TRUE(reportFigures(empty).empty());

  EXPECT_EQ(parseEnum<FigureKind>("cam"), FigureKind::cam);
  EXPECT_EQ(parseEnum<FigureKind>("svaj"), FigureKind::svaj);
  EXPECT_EQ(parseEnum<FigureKind>("SVAJ"), std::nullopt);
}

TEST(CurvatureChart, LimitsTheAxisAndMarksWhatLiesBeyondWithArrows) {
  // Example 3's pitch curve has near-straight stretches whose radius grows without bound.
  const MainController controller = loaded(3);
  const Profile& profile = *controller.camModel().profile();
  const Solution& solution = *controller.displayedSolution();
  const ResultCharts charts = resultCharts(controller, ChartChoice::pressureCurvature);
  ASSERT_EQ(charts.charts.size(), 2u);
  const ResultChart& curvature = charts.charts[1];
  const double lift = *std::max_element(solution.S.begin(), solution.S.end());
  const double limit = kCurvatureAxisFactor * (*profile.primitiveRadius + lift);
  EXPECT_LE(curvature.yHigh, limit + 1e-9);
  EXPECT_GE(curvature.yLow, -limit - 1e-9);
  // Without the limit the range would reach thousands of mm.
  const std::vector<double>& pitch = *profile.pitchCurvatureRadii;
  double largest = 0;
  for (const double r : pitch) {
    if (std::isfinite(r)) largest = std::max(largest, std::fabs(r));
  }
  ASSERT_GT(largest, 4 * limit);

  // One arrow per stretch beyond the range, at its middle, pointing the way the values go.
  ASSERT_FALSE(curvature.arrows.empty());
  for (const ChartArrow& arrow : curvature.arrows) {
    const auto i = static_cast<std::size_t>(
        std::lower_bound(solution.theta.begin(), solution.theta.end(), arrow.x) -
        solution.theta.begin());
    ASSERT_LT(i, solution.theta.size());
    bool beyond = false;
    for (const ChartSeries& series : curvature.series) {
      if (series.color != arrow.color) continue;
      const double y = series.ys[i];
      beyond = arrow.up ? y > curvature.yHigh : y < curvature.yLow;
    }
    EXPECT_TRUE(beyond) << arrow.x;
  }
  // Every stretch of the pitch radius above the range has its arrow.
  std::size_t above = 0;
  for (std::size_t i = 0; i < pitch.size(); ++i) {
    if (pitch[i] > curvature.yHigh && (i == 0 || !(pitch[i - 1] > curvature.yHigh))) ++above;
  }
  const auto pitchArrows = std::count_if(
      curvature.arrows.begin(), curvature.arrows.end(),
      [&](const ChartArrow& a) { return a.up && a.color == curvature.series[0].color; });
  EXPECT_EQ(static_cast<std::size_t>(pitchArrows), above);

  // The figure carries the same arrows.
  const ChartFigure figure = drawn(chartFigure(controller, FigureKind::curvature));
  EXPECT_EQ(figure.panels.at(0).arrows.size(), curvature.arrows.size());
}

TEST(CurvatureChart, InverseViewIsOneOverTheRadiusAndZeroWhereStraight) {
  const MainController controller = loaded(3, Language::en, MeasurementUnit::in);
  ASSERT_TRUE(chartChoiceAvailable(controller, ChartChoice::pressureInverseCurvature));
  ASSERT_FALSE(chartChoiceAvailable(loaded(2), ChartChoice::pressureInverseCurvature));
  const Profile& profile = *controller.camModel().profile();
  const ResultCharts charts = resultCharts(controller, ChartChoice::pressureInverseCurvature);
  ASSERT_EQ(charts.charts.size(), 2u);
  const ResultChart& inverse = charts.charts[1];
  EXPECT_EQ(inverse.unit, "1/in");
  EXPECT_TRUE(inverse.arrows.empty());
  const std::vector<double>& pitch = *profile.pitchCurvatureRadii;
  const std::vector<double>& ys = inverse.series.at(0).ys;
  ASSERT_EQ(ys.size(), pitch.size());
  bool straight = false;
  for (std::size_t i = 0; i < pitch.size(); ++i) {
    if (std::isinf(pitch[i])) {
      straight = true;
      EXPECT_EQ(ys[i], 0);
    } else {
      EXPECT_NEAR(ys[i], 25.4 / pitch[i], 1e-12 * std::fabs(ys[i]) + 1e-15);
    }
    EXPECT_GE(ys[i], inverse.yLow);
    EXPECT_LE(ys[i], inverse.yHigh);
  }
  EXPECT_GT(pitch.size(), 0u);
  (void)straight;  // some designs have no exactly straight sample; the rule holds either way
}

// How the contour travels at sample i along the flat face touching it there (the face lies across
// the follower's axis turned to s·θ): a swallowtail runs backwards along the face.
double travelAlongFace(const Profile& profile, const Solution& solution, int s, std::size_t i) {
  const double a = s * solution.theta[i] * std::acos(-1.0) / 180;
  const PlanePoint& before = profile.points[i - 1];
  const PlanePoint& after = profile.points[i + 1];
  return (after.x - before.x) * -std::sin(a) + (after.y - before.y) * std::cos(a);
}

TEST(Undercut, AFlatFollowersSwallowtailIsFoundAndNamed) {
  MainController controller = loaded(2);
  const double minimum = controller.camModel().profile()->minimumBaseRadius;
  ASSERT_TRUE(controller.camModel().profile()->undercuts.empty());
  controller.editCam(CamField::baseRadius, "10");
  ASSERT_LT(10, minimum);
  const Profile& profile = *controller.camModel().profile();
  const Solution& solution = *controller.displayedSolution();
  ASSERT_FALSE(profile.undercuts.empty());
  // The rule: base radius + S + A below zero exactly inside the stretches.
  for (std::size_t i = 0; i < solution.theta.size(); ++i) {
    const bool inside =
        std::any_of(profile.undercuts.begin(), profile.undercuts.end(),
                    [&](const ContourRange& r) { return i >= r.first && i <= r.last; });
    EXPECT_EQ(inside, 10 + solution.S[i] + solution.A[i] < -1e-6) << i;
  }
  // Measured from the points: outside the stretches the contour runs one way along the face,
  // in the middle of a swallowtail the other way.
  const int s = directionSign(controller.camModel().rotationDirection());
  const ContourRange& range = profile.undercuts.front();
  ASSERT_GT(range.last, range.first + 2);
  const std::size_t middle = (range.first + range.last) / 2;
  std::size_t outside = 1;
  while (outside >= range.first && outside <= range.last) ++outside;
  EXPECT_LT(travelAlongFace(profile, solution, s, outside) *
                travelAlongFace(profile, solution, s, middle),
            0);

  // The warning names the range in each language.
  const Message warning = undercutWarning(profile.undercuts, false);
  const std::string en = warning.text(Language::en);
  const std::string pt = warning.text(Language::pt);
  char from[32];
  std::snprintf(from, sizeof from, "%.1f°", range.from);
  EXPECT_NE(en.find(from), std::string::npos) << en;
  EXPECT_NE(en.find("cusp"), std::string::npos) << en;
  std::string fromPt = from;
  std::replace(fromPt.begin(), fromPt.end(), '.', ',');
  EXPECT_NE(pt.find(fromPt), std::string::npos) << pt;
  EXPECT_NE(std::find(profile.warnings.begin(), profile.warnings.end(), warning),
            profile.warnings.end());
}

TEST(Undercut, ARollerLargerThanTheConvexPitchRadiusIsMarkedOnTheCam) {
  MainController controller = loaded(1);
  ASSERT_TRUE(controller.camModel().profile()->undercuts.empty());
  // A small base circle under a large roller: the pitch curve bends tighter than the roller.
  controller.editCam(CamField::baseRadius, "5");
  controller.editCam(CamField::rollerRadius, "60");
  const Profile& profile = *controller.camModel().profile();
  const double roller = *profile.rollerRadius;
  ASSERT_GT(roller, *profile.minimumCurvatureRadius);
  ASSERT_FALSE(profile.undercuts.empty());
  const std::vector<double>& pitch = *profile.pitchCurvatureRadii;
  for (std::size_t i = 0; i < pitch.size(); ++i) {
    const bool inside =
        std::any_of(profile.undercuts.begin(), profile.undercuts.end(),
                    [&](const ContourRange& r) { return i >= r.first && i <= r.last; });
    // The surface radius (pitch radius − roller) crosses zero inside, on a convex stretch.
    EXPECT_EQ(inside, pitch[i] > 0 && pitch[i] < roller - 1e-6) << i;
  }
  // The cam drawing traces those stretches of the contour in the warning colour.
  const std::optional<CamScene> scene = camScene(controller);
  ASSERT_TRUE(scene);
  std::size_t expected = 0;
  for (const ContourRange& range : profile.undercuts) expected += range.last - range.first + 1;
  const auto finite = std::count_if(scene->undercut.xs.begin(), scene->undercut.xs.end(),
                                    [](double x) { return std::isfinite(x); });
  EXPECT_EQ(static_cast<std::size_t>(finite), expected);
  const CamFrame frame = camFrame(*scene, 90);
  EXPECT_EQ(frame.undercut.xs.size(), scene->undercut.xs.size());

  const ChartFigure figure = drawn(chartFigure(controller, FigureKind::cam));
  const auto& series = figure.panels.at(0).series;
  const auto marked = std::find_if(series.begin(), series.end(), [](const FigureSeries& s) {
    return s.color == kFigureWarningColor;
  });
  ASSERT_NE(marked, series.end());
  EXPECT_EQ(marked->label, "Undercut / cusp");
  const Message warning = undercutWarning(profile.undercuts, true);
  EXPECT_NE(warning.text(Language::en).find("undercuts"), std::string::npos);
  EXPECT_NE(std::find(profile.warnings.begin(), profile.warnings.end(), warning),
            profile.warnings.end());
}

}  // namespace
}  // namespace lobewright
