// A chart as plain data (its curves, axes, ticks and texts, already in the language and unit it
// is shown in) and its drawing: the figure laid out once into lines, filled shapes and texts on
// a light background, which the SVG writer and the report's PDF pages both put on paper as they
// are. Measures of the drawing are in its own units (px for SVG, pt in the PDF), with the origin
// at the top-left corner and y growing downwards.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lobewright {

class JsonTextWriter;
class JsonView;

// The light theme's colours, whatever theme the interface uses.
inline constexpr const char* kFigureCurveColor = "#2563eb";
inline constexpr const char* kFigureWarningColor = "#b3261e";
inline constexpr const char* kFigureInkColor = "#1f2937";
inline constexpr const char* kFigureMutedColor = "#6b7280";
inline constexpr const char* kFigureGridColor = "#e5e7eb";

struct FigureSeries {
  std::string label;           // in the legend; empty keeps it out
  std::vector<double> xs, ys;  // a value that is not finite breaks the line
  std::string color = kFigureCurveColor;
  double width = 1.4;
  bool dashed = false;
  friend bool operator==(const FigureSeries&, const FigureSeries&) = default;
};

struct FigureAxis {
  std::string title;  // with its unit, e.g. "S (mm)"
  double low = 0, high = 1;
  std::vector<double> ticks;
  std::vector<std::string> labels;  // one per tick
  friend bool operator==(const FigureAxis&, const FigureAxis&) = default;
};

// A value beyond the axis: an arrow at the edge, at angle x, pointing out of the plot.
struct FigureArrow {
  double x = 0;
  bool up = true;
  std::string color = kFigureCurveColor;
  friend bool operator==(const FigureArrow&, const FigureArrow&) = default;
};

struct FigureMarker {
  double x = 0, y = 0;
  friend bool operator==(const FigureMarker&, const FigureMarker&) = default;
};

// One plot area with its two axes.
struct FigurePanel {
  FigureAxis x, y;
  std::vector<FigureSeries> series;
  std::vector<FigureMarker> markers;  // the segment boundaries
  std::vector<FigureArrow> arrows;
  bool equalScale = false;  // a unit as long across as up (the cam drawing)
  friend bool operator==(const FigurePanel&, const FigurePanel&) = default;
};

// Panels are stacked from top to bottom and share the width.
struct ChartFigure {
  std::string title;
  std::vector<FigurePanel> panels;
  double width = 640, height = 360;
  friend bool operator==(const ChartFigure&, const ChartFigure&) = default;
};

struct DrawPoint {
  double x = 0, y = 0;
};

// Runs of points joined by straight lines; a filled path is closed and has no stroke.
struct DrawPath {
  std::vector<std::vector<DrawPoint>> runs;
  std::string color;
  double width = 1;
  bool filled = false;
  bool dashed = false;
  int clip = -1;  // the clip rectangle it is drawn within (its index), or none
};

struct DrawText {
  enum class Anchor { start, middle, end };
  std::string text;
  double x = 0, y = 0;  // y is the baseline
  double size = 9;
  Anchor anchor = Anchor::start;
  bool bold = false;
  std::string color = kFigureInkColor;
};

struct DrawRect {
  double x = 0, y = 0, w = 0, h = 0;  // (x, y) is the top-left corner
  std::string fill, stroke;           // empty for none
};

struct ChartDrawing {
  double width = 0, height = 0;
  std::vector<DrawRect> clips;
  std::vector<std::variant<DrawRect, DrawPath, DrawText>> items;  // in drawing order
};

// The figure laid out at its size: a white background, the title, for each panel its y title
// and legend above the plot area, grid lines, ticks with their labels, the curves clipped to the
// plot area, the markers and the arrows; the x axis's title under the last panel.
ChartDrawing drawChart(const ChartFigure& figure);

// The figure as a JSON object (values that are not finite as null) and back: how the report's
// pictures travel to the report window. Reading gives nothing for a record that is not a figure.
void writeFigureJson(JsonTextWriter& writer, const ChartFigure& figure);
std::optional<ChartFigure> readFigureJson(const JsonView& record);

// "#rrggbb" as three fractions; black for anything else.
struct FigureRgb {
  double r = 0, g = 0, b = 0;
};
FigureRgb figureRgb(const std::string& color);

}  // namespace lobewright
