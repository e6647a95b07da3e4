// What the results panel shows without drawing it: the SVAJ series of the cam or of the follower,
// the pressure-angle and curvature series, the tables with their headers and cell texts, and the
// rules for choices that the current follower cannot offer.
#pragma once

#include "workspace/chart_scales.h"
#include "workspace/main_controller.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

enum class ResultsTab { charts, tables, junctions };
enum class TableChoice { contour, pitch, svajCam, svajFollower, pressure, curvature, forces };
enum class ChartChoice {
  svajCam,
  svajFollower,
  pressureCurvature,
  pressureInverseCurvature,
  forces
};

// The choices in the order they are offered, with their dictionary keys.
inline constexpr std::array<TableChoice, 7> kTableChoices = {
    TableChoice::contour,  TableChoice::pitch,     TableChoice::svajCam, TableChoice::svajFollower,
    TableChoice::pressure, TableChoice::curvature, TableChoice::forces};
inline constexpr std::array<ChartChoice, 5> kChartChoices = {
    ChartChoice::svajCam, ChartChoice::svajFollower, ChartChoice::pressureCurvature,
    ChartChoice::pressureInverseCurvature, ChartChoice::forces};
std::string_view tableChoiceKey(TableChoice choice);
std::string_view chartChoiceKey(ChartChoice choice);

// Whether the controller's state offers the choice; one that it does not falls back to the
// contour table or to the cam's SVAJ charts.
bool tableChoiceAvailable(const MainController& controller, TableChoice choice);
bool chartChoiceAvailable(const MainController& controller, ChartChoice choice);
TableChoice shownTableChoice(const MainController& controller, TableChoice choice);
ChartChoice shownChartChoice(const MainController& controller, ChartChoice choice);

// One line of a chart, in display units.
struct ChartSeries {
  std::string label;
  std::vector<double> xs, ys;  // degrees; display unit
  std::string color;           // "#rrggbb"
};

// A stretch of a series beyond the chart's range: an arrow at the edge, at its middle angle.
struct ChartArrow {
  double x = 0;    // degrees
  bool up = true;  // above the range, else below
  std::string color;
  friend bool operator==(const ChartArrow&, const ChartArrow&) = default;
};

// The radius-of-curvature axis ends at ±this many times the pitch curve's largest radius (the
// pitch radius plus the largest lift): the dwells' circles and every tight bend stay in view,
// while the near-straight stretches, whose radius grows without bound, end in arrows.
inline constexpr double kCurvatureAxisFactor = 3;

// The arrows of the stretches of `ys` above `high` or below `low` (infinite values included).
std::vector<ChartArrow> clippedArrows(const std::vector<double>& xs, const std::vector<double>& ys,
                                      double low, double high, const std::string& color);

// One chart of the panel: its series, the full y range before the shared viewport cuts it, the
// markers at the segment boundaries, and how its values are named.
struct ResultChart {
  std::vector<ChartSeries> series;
  std::vector<std::pair<double, double>> markers;
  std::vector<ChartArrow> arrows;                          // values beyond the range
  std::vector<std::pair<double, double>> brokenJunctions;  // SVAJ charts, in the warning colour
  double yLow = -1, yHigh = 1;                             // the range at full view
  std::string letter;  // SVAJ charts: S/V/A/J (E/V/A/P in Portuguese)
  std::string unit;    // of the values, e.g. "mm/rad²"
  std::string yTitle;
  bool svaj = false;
};

// The charts for a choice (four SVAJ charts, pressure angle and radius of curvature or curvature
// 1/ρ, or contact force and camshaft torque), or the text shown instead when there is nothing to
// draw: why nothing can be solved, or else what to choose or to enter.
struct ResultCharts {
  std::vector<ResultChart> charts;
  std::optional<Message> empty;
};

ResultCharts resultCharts(const MainController& controller, ChartChoice choice);

// A table as columns of numbers (in display units), formatted one cell at a time so that a long
// table costs nothing until a cell is shown.
struct ResultTable {
  std::vector<std::string> headers;
  std::vector<std::vector<double>> columns;  // columns[c][row]
  std::optional<Message> empty;              // no data: the text shown instead
  std::size_t rows() const { return columns.empty() ? 0 : columns.front().size(); }
};

ResultTable resultTable(const MainController& controller, TableChoice choice);

// A cell's text: "—" when not finite, 0 below 5e-7, else `decimals` decimals in the language.
std::string tableCellText(double value, int decimals, Language language);

// The axis letters: S, V, A, J in English, E, V, A, P in Portuguese.
std::array<std::string_view, 4> svajLetters(Language language);

}  // namespace lobewright
