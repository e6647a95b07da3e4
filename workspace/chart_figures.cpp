/*
 * Turns the controller's results into ChartFigure descriptions (axes with tick labels in the
 * window's language, series, markers and arrows), or into a Message key when a figure cannot be
 * drawn. chartFigure chooses by FigureKind between the displacement diagram, the result charts of
 * a ChartChoice and the cam drawing at angle 0, built from camScene and camFrame. reportFigures
 * asks for every kind in turn and keeps only those that yield a figure.
 */
#include "workspace/chart_figures.h"

#include "i18n/number_text.h"
#include "model/units.h"
#include "workspace/cam_view.h"
#include "workspace/chart_scales.h"
#include "workspace/displacement_chart.h"
#include "workspace/length_units.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

constexpr double kAngleStep = 30;
constexpr const char* kRayColor = "#94a3b8";

FigureAxis valueAxis(std::string title, double low, double high, Language language) {
  FigureAxis axis{std::move(title), low, high, {}, {}};
  const AxisTicks ticks = axisTicks(low, high);
  axis.ticks = ticks.values;
  for (const double value : ticks.values) {
    // Every label uses the decimals axisTicks chose for the whole axis.
    axis.labels.push_back(formatLocaleNumber(value, language, ticks.decimals, ticks.decimals));
  }
  return axis;
}

FigureAxis angleAxis(Language language, double high = 360) {
  // The angle axis defaults to a full turn; ticks every kAngleStep degrees, labels in whole
  // degrees.
  FigureAxis axis{translate("angle", {}, language) + " (°)", 0, high, {}, {}};
  axis.ticks = tickValues(0, high, kAngleStep);
  for (const double value : axis.ticks)
    axis.labels.push_back(formatLocaleNumber(value, language, 0, 0));
  return axis;
}

FigurePanel chartPanel(const ResultChart& chart, Language language) {
  FigurePanel panel;
  panel.x = angleAxis(language);
  panel.y = valueAxis(chart.yTitle, chart.yLow, chart.yHigh, language);
  // Series are named only when there are several, so a lone curve gets no legend entry.
  const bool legend = chart.series.size() > 1;
  for (const ChartSeries& series : chart.series) {
    panel.series.push_back({legend ? series.label : std::string(), series.xs, series.ys,
                            series.color.empty() ? kFigureCurveColor : series.color, 1.4, false});
  }
  for (const auto& [x, y] : chart.markers) panel.markers.push_back({x, y});
  for (const ChartArrow& arrow : chart.arrows) {
    panel.arrows.push_back(
        {arrow.x, arrow.up, arrow.color.empty() ? kFigureCurveColor : arrow.color});
  }
  return panel;
}

std::variant<ChartFigure, Message> displacementFigure(const MainController& controller) {
  const Language language = controller.language();
  // Fewer than two points yield the message without computing any chart data.
  if (controller.points().size() < 2) return Message{"addTwoPoints", {}};
  const DisplacementChartData data = displacementChartData(controller);
  // The y title carries the length unit label of the project's measurement unit in the window's
  // language.
  const std::string unit(lengthUnitLabel(controller.settings().measurementUnit, language));
  ChartFigure figure;
  figure.title = translate("displacementDiagram", {}, language);
  FigurePanel panel;
  panel.x = angleAxis(language, data.xHigh);
  panel.y = valueAxis(translate("displacementLetter", {}, language) + " (" + unit + ")", data.yLow,
                      data.yHigh, language);
  panel.series.push_back({{}, data.xs, data.ys, kFigureCurveColor, 1.6, false});
  for (const auto& [x, y] : data.markers) panel.markers.push_back({x, y});
  figure.panels.push_back(std::move(panel));
  return figure;
}

std::variant<ChartFigure, Message> resultFigure(const MainController& controller,
                                                ChartChoice choice, int chart,
                                                std::string_view titleKey) {
  const ResultCharts charts = resultCharts(controller, choice);
  // A Message from resultCharts passes straight through in place of a figure.
  if (charts.empty) return *charts.empty;
  ChartFigure figure;
  figure.title = translate(titleKey, {}, controller.language());
  for (std::size_t i = 0; i < charts.charts.size(); ++i) {
    // A chart index of −1 keeps every chart; an index with no chart leaves the figure without
    // panels.
    if (chart >= 0 && static_cast<int>(i) != chart) continue;
    figure.panels.push_back(chartPanel(charts.charts[i], controller.language()));
  }
  // Stacked panels get 170 each: 4 panels make the figure 680 high; a single panel keeps the
  // default height.
  if (figure.panels.size() > 1) figure.height = 170.0 * static_cast<double>(figure.panels.size());
  return figure;
}

FigureSeries pathSeries(const CamPath& path, double scale, std::string label, const char* color,
                        double width, bool dashed = false) {
  // The path is copied and scaled from mm into the display unit.
  FigureSeries series{std::move(label), path.xs, path.ys, color, width, dashed};
  for (double& x : series.xs) x *= scale;
  for (double& y : series.ys) y *= scale;
  return series;
}

std::variant<ChartFigure, Message> camFigure(const MainController& controller) {
  const Language language = controller.language();
  const std::optional<CamScene> scene = camScene(controller);
  if (!scene) {
    const ResultTable contour = resultTable(controller, TableChoice::contour);
    // Without a scene, the contour table's empty message is shown if it has one, else a prompt to
    // select a curve.
    return contour.empty.value_or(Message{"selectCurvePreview", {}});
  }
  const MeasurementUnit unit = controller.settings().measurementUnit;
  const double scale = lengthDisplayScale(unit);
  const std::string label(lengthUnitLabel(unit, language));
  const CamFrame frame = camFrame(*scene, 0);

  FigurePanel panel;
  panel.equalScale = true;
  // Both axes span the extent rounded up to whole major steps, in the display unit, so the drawing
  // sits centred and square.
  const double half = std::ceil(scene->extent / scene->majorStep) * scene->majorStep * scale;
  panel.x = valueAxis("X (" + label + ")", -half, half, language);
  panel.y = valueAxis("Y (" + label + ")", -half, half, language);
  for (const CamPath& ray : frame.rays) {
    panel.series.push_back(pathSeries(ray, scale, {}, kRayColor, 0.8, true));
  }
  panel.series.push_back(pathSeries(scene->baseCircle, scale, translate("baseCircle", {}, language),
                                    kFigureMutedColor, 1, true));
  panel.series.push_back(
      pathSeries(frame.contour, scale, translate("contour", {}, language), kFigureCurveColor, 1.6));
  // The undercut series is added only when some stretch exists.
  if (!frame.undercut.xs.empty()) {
    panel.series.push_back(pathSeries(frame.undercut, scale,
                                      translate("undercutLegend", {}, language),
                                      kFigureWarningColor, 3.2));
  }
  panel.series.push_back(pathSeries(frame.follower, scale, translate("follower", {}, language),
                                    kFigureInkColor,
                                    scene->follower == FollowerType::flat ? 3 : 1.6));
  panel.series.push_back(pathSeries(frame.stem, scale, {}, kFigureInkColor, 3));

  ChartFigure figure;
  figure.title = translate("camDrawingAtZero", {}, language);
  figure.width = 560;
  figure.height = 560;
  figure.panels.push_back(std::move(panel));
  return figure;
}

}  // namespace

std::variant<ChartFigure, Message> chartFigure(const MainController& controller, FigureKind kind,
                                               bool inverseCurvature) {
  // The pressure and curvature figures exist only for a roller follower.
  const bool roller = controller.camModel().follower() == FollowerType::roller;
  switch (kind) {
    case FigureKind::displacement:
      return displacementFigure(controller);
    case FigureKind::svaj:
      return resultFigure(controller, ChartChoice::svajCam, -1, "svajCam");
    case FigureKind::pressure:
      if (!roller) return Message{"chartNeedsRoller", {}};
      // Pressure is chart 0 of its choice and curvature chart 1, so each figure shows one panel.
      return resultFigure(controller, ChartChoice::pressureCurvature, 0, "pressure");
    case FigureKind::curvature:
      if (!roller) return Message{"chartNeedsRoller", {}};
      return resultFigure(
          controller,
          inverseCurvature ? ChartChoice::pressureInverseCurvature : ChartChoice::pressureCurvature,
          1, inverseCurvature ? "curvatureInverse" : "curvature");
    case FigureKind::cam:
      return camFigure(controller);
  }
  // Reached only for a FigureKind value outside the listed ones.
  return Message{"addTwoPoints", {}};
}

std::vector<ChartFigure> reportFigures(const MainController& controller) {
  std::vector<ChartFigure> figures;
  for (const FigureKind kind : {FigureKind::displacement, FigureKind::svaj, FigureKind::pressure,
                                FigureKind::curvature, FigureKind::cam}) {
    auto figure = chartFigure(controller, kind);
    // Kinds that give a Message, such as pressure for a flat follower, are left out of the report.
    if (auto* drawn = std::get_if<ChartFigure>(&figure)) figures.push_back(std::move(*drawn));
  }
  return figures;
}

ChartFigure resultChartFigure(const ResultChart& chart, const std::string& title,
                              Language language) {
  ChartFigure figure;
  figure.title = title;
  // A single panel, with the caller's title used as it is.
  figure.panels.push_back(chartPanel(chart, language));
  return figure;
}

}  // namespace lobewright
