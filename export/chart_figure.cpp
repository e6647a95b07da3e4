/*
 * Lays a ChartFigure out as a ChartDrawing and carries figures to and from JSON. drawChart builds
 * a Painter around the figure and calls take once. take stacks the title, each panel and the x
 * title down the page, and each panel appends its legend, axis lines, clip rectangle, curves,
 * markers, arrows and frame to the drawing's item list in drawing order. The Painter keeps only a
 * reference to the figure, and take moves the drawing out. The JSON writer emits every field; the
 * reader requires every field and rejects the whole figure at the first missing or mistyped one.
 */
#include "export/chart_figure.h"

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "export/pdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lobewright {

namespace {

constexpr double kTitleSize = 13;
constexpr double kTextSize = 9;
constexpr double kMargin = 12;
constexpr double kTickLength = 4;
constexpr double kMarkerRadius = 2.6;
constexpr double kArrowSize = 6;
constexpr double kLegendSwatch = 16;

double textWidth(const std::string& text, double size, bool bold = false) {
  return pdfTextWidth(text, size, bold);
}

// Where a panel's plot area lies and how values map into it.
struct PlotArea {
  double left = 0, top = 0, width = 1, height = 1;
  double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;

  // px sends xLow to left and xHigh to left + width. py flips the axis so that yHigh lands on top:
  // with yLow 0, yHigh 10, top 20 and height 100, y = 10 maps to 20 and y = 0 maps to 120.
  // axisRange keeps both divisors from being zero.
  double px(double x) const { return left + (x - xLow) / (xHigh - xLow) * width; }
  double py(double y) const { return top + (yHigh - y) / (yHigh - yLow) * height; }
};

// The axis's range, never empty.
std::pair<double, double> axisRange(const FigureAxis& axis) {
  double low = axis.low, high = axis.high;
  // A NaN or infinite bound gives the unit range.
  if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
  // Equal or reversed bounds centre a two-unit range on low, so 5..5 and 5..2 both become 4..6;
  // the negated test also catches NaN.
  if (!(high > low)) return {low - 1, low + 1};
  return {low, high};
}

// A point kept within a few plot heights of the area, so that a huge value still draws a line
// that leaves the clip rectangle in the right direction without overflowing any number format.
DrawPoint mapped(const PlotArea& area, double x, double y) {
  // For a 400 × 200 area the limit is 2400, so x is clamped to [left − 2400, left + 2800].
  const double limit = 4 * (area.width + area.height);
  return {std::clamp(area.px(x), area.left - limit, area.left + area.width + limit),
          std::clamp(area.py(y), area.top - limit, area.top + area.height + limit)};
}

// A filled twelve-sided polygon stands in for a circle; the header closes filled paths, so the
// first point is not repeated.
DrawPath circlePath(double cx, double cy, double radius, const std::string& color) {
  DrawPath path;
  path.color = color;
  path.filled = true;
  std::vector<DrawPoint> run;
  for (int k = 0; k < 12; ++k) {
    const double t = 2 * std::numbers::pi * k / 12;
    run.push_back({cx + radius * std::cos(t), cy + radius * std::sin(t)});
  }
  path.runs.push_back(std::move(run));
  return path;
}

DrawPath linePath(double x1, double y1, double x2, double y2, const std::string& color,
                  double width) {
  DrawPath path;
  path.color = color;
  path.width = width;
  path.runs.push_back({{x1, y1}, {x2, y2}});
  return path;
}

class Painter {
 public:
  explicit Painter(const ChartFigure& figure) : figure_(figure) {
    drawing_.width = figure.width;
    drawing_.height = figure.height;
  }

  ChartDrawing take() {
    // Inserted at the front so that the white background is painted beneath every other item.
    drawing_.items.insert(drawing_.items.begin(),
                          DrawRect{0, 0, figure_.width, figure_.height, "#ffffff", {}});
    double y = kMargin;
    if (!figure_.title.empty()) {
      text(figure_.title, figure_.width / 2, y + kTitleSize, kTitleSize, DrawText::Anchor::middle,
           true, kFigureInkColor);
      y += kTitleSize + 8;
    }
    const double left = leftMargin();
    // Four more units of margin on the right than on the left of the text.
    const double right = figure_.width - kMargin - 4;
    const double xTitleRoom = xTitle().empty() ? 0 : kTextSize + 8;
    const double bottom = figure_.height - kMargin - xTitleRoom;
    const std::size_t count = figure_.panels.size();
    // Above each plot area its y title and legend; below it the x tick labels.
    const double above = kTextSize + 8, below = kTextSize + 8;
    // Each panel's plot height is what remains after the title and x title, split evenly, minus
    // the label lines above and below. Height 360 with an x title and no title, two panels: (331 −
    // 12) / 2 − 34 = 125.5. With no panels the loop never runs, and the floor of 10 can push
    // panels past the bottom of a tiny figure.
    const double share = count == 0 ? 0 : (bottom - y) / static_cast<double>(count) - above - below;
    for (std::size_t i = 0; i < count; ++i) {
      const double top = y + above;
      panel(figure_.panels[i], left, top, std::max(10.0, right - left), std::max(10.0, share));
      y = top + std::max(10.0, share) + below;
    }
    if (!xTitle().empty()) {
      text(xTitle(), (left + right) / 2, figure_.height - kMargin, kTextSize,
           DrawText::Anchor::middle, false, kFigureInkColor);
    }
    return std::move(drawing_);
  }

 private:
  // The x title comes from the last panel only, because it is drawn once under the stack; the
  // static empty string keeps the returned reference valid when there are no panels.
  const std::string& xTitle() const {
    static const std::string none;
    return figure_.panels.empty() ? none : figure_.panels.back().x.title;
  }

  // Room for the widest y tick label.
  double leftMargin() const {
    // One left margin serves every panel, so their plot areas line up even when their labels
    // differ in width.
    double widest = 0;
    for (const FigurePanel& panel : figure_.panels) {
      for (const std::string& label : panel.y.labels)
        widest = std::max(widest, textWidth(label, kTextSize));
    }
    return kMargin + widest + kTickLength + 6;
  }

  void text(std::string value, double x, double y, double size, DrawText::Anchor anchor, bool bold,
            const std::string& color) {
    drawing_.items.push_back(DrawText{std::move(value), x, y, size, anchor, bold, color});
  }

  void panel(const FigurePanel& panel, double left, double top, double width, double height) {
    PlotArea area{left, top, width, height};
    std::tie(area.xLow, area.xHigh) = axisRange(panel.x);
    std::tie(area.yLow, area.yHigh) = axisRange(panel.y);
    if (panel.equalScale) {
      // The plot area shrinks along its longer side, centred, so that the ticks stay the axes'.
      const double perX = width / (area.xHigh - area.xLow);
      const double perY = height / (area.yHigh - area.yLow);
      const double scale = std::min(perX, perY);
      area.width = scale * (area.xHigh - area.xLow);
      area.height = scale * (area.yHigh - area.yLow);
      area.left = left + (width - area.width) / 2;
      area.top = top + (height - area.height) / 2;
    }

    // The y title at the left and the legend at the right, on the line above the plot area.
    text(panel.y.title, area.left, area.top - 6, kTextSize, DrawText::Anchor::start, true,
         kFigureInkColor);
    double legendRight = area.left + area.width;
    // The legend is filled from the right edge leftwards, walking the series backwards so that the
    // entries still read in series order. Each entry takes its padded label width, a 16-unit
    // swatch and a 20-unit gap. The swatch sits 3 units above the text baseline.
    for (auto it = panel.series.rbegin(); it != panel.series.rend(); ++it) {
      if (it->label.empty()) continue;
      // Readers substitute their own sans-serif font, often wider than Helvetica: leave room.
      const double w = 1.2 * textWidth(it->label, kTextSize);
      text(it->label, legendRight, area.top - 6, kTextSize, DrawText::Anchor::end, false,
           kFigureInkColor);
      DrawPath swatch = linePath(legendRight - w - 6 - kLegendSwatch, area.top - 9,
                                 legendRight - w - 6, area.top - 9, it->color, 2);
      swatch.dashed = it->dashed;
      drawing_.items.push_back(std::move(swatch));
      legendRight -= w + kLegendSwatch + 20;
    }

    axisLines(panel, area);
    // The clip's index is its position before the push, and curves and markers refer to it by that
    // index. Arrows and the frame stay unclipped, so arrow heads can sit on the edge.
    const int clip = static_cast<int>(drawing_.clips.size());
    drawing_.clips.push_back(DrawRect{area.left, area.top, area.width, area.height, {}, {}});
    for (const FigureSeries& series : panel.series) curve(series, area, clip);
    for (const FigureMarker& marker : panel.markers) {
      if (!std::isfinite(marker.x) || !std::isfinite(marker.y)) continue;
      // Only y is checked here; a marker beyond the x range is left to the clip.
      if (marker.y < area.yLow || marker.y > area.yHigh) continue;
      DrawPath dot =
          circlePath(area.px(marker.x), area.py(marker.y), kMarkerRadius, kFigureInkColor);
      dot.clip = clip;
      drawing_.items.push_back(std::move(dot));
    }
    for (const FigureArrow& arrow : panel.arrows) {
      if (!std::isfinite(arrow.x) || arrow.x < area.xLow || arrow.x > area.xHigh) continue;
      const double x = area.px(arrow.x);
      const double edge = arrow.up ? area.top : area.top + area.height;
      const double base = arrow.up ? edge + kArrowSize * 1.4 : edge - kArrowSize * 1.4;
      DrawPath head;
      head.color = arrow.color;
      head.filled = true;
      // The tip touches the edge and the base lies 8.4 units inside the area, so the head points
      // out of the plot.
      head.runs.push_back({{x, edge}, {x - kArrowSize / 2, base}, {x + kArrowSize / 2, base}});
      drawing_.items.push_back(std::move(head));
    }
    // Added last so that the frame strokes over the curve ends at the border.
    drawing_.items.push_back(
        DrawRect{area.left, area.top, area.width, area.height, {}, kFigureMutedColor});
  }

  void axisLines(const FigurePanel& panel, const PlotArea& area) {
    const double bottom = area.top + area.height;
    for (std::size_t i = 0; i < panel.x.ticks.size(); ++i) {
      const double value = panel.x.ticks[i];
      // The 1e-9 slack keeps ticks that fall on a bound after rounding; the negated test also
      // drops NaN ticks.
      if (!(value >= area.xLow - 1e-9 && value <= area.xHigh + 1e-9)) continue;
      const double x = area.px(value);
      drawing_.items.push_back(linePath(x, area.top, x, bottom, kFigureGridColor, 0.6));
      drawing_.items.push_back(
          linePath(x, bottom, x, bottom + kTickLength, kFigureMutedColor, 0.8));
      // Labels pair with ticks by index; a tick without a label still gets its grid line and tick
      // mark.
      if (i < panel.x.labels.size()) {
        text(panel.x.labels[i], x, bottom + kTickLength + kTextSize, kTextSize,
             DrawText::Anchor::middle, false, kFigureInkColor);
      }
    }
    for (std::size_t i = 0; i < panel.y.ticks.size(); ++i) {
      const double value = panel.y.ticks[i];
      if (!(value >= area.yLow - 1e-9 && value <= area.yHigh + 1e-9)) continue;
      const double y = area.py(value);
      // The zero line is drawn in the darker colour and thicker than the grid, so that it reads as
      // an axis.
      drawing_.items.push_back(linePath(area.left, y, area.left + area.width, y,
                                        value == 0 ? kFigureMutedColor : kFigureGridColor,
                                        value == 0 ? 0.8 : 0.6));
      drawing_.items.push_back(
          linePath(area.left - kTickLength, y, area.left, y, kFigureMutedColor, 0.8));
      if (i < panel.y.labels.size()) {
        // Lowering the baseline by 0.35 of the text size roughly centres the label's digits on the
        // tick.
        text(panel.y.labels[i], area.left - kTickLength - 3, y + kTextSize * 0.35, kTextSize,
             DrawText::Anchor::end, false, kFigureInkColor);
      }
    }
  }

  void curve(const FigureSeries& series, const PlotArea& area, int clip) {
    DrawPath path;
    path.color = series.color;
    path.width = series.width;
    path.dashed = series.dashed;
    path.clip = clip;
    std::vector<DrawPoint> run;
    // Only the common length of xs and ys is drawn; any surplus in the longer list is ignored.
    const std::size_t n = std::min(series.xs.size(), series.ys.size());
    for (std::size_t i = 0; i < n; ++i) {
      // A non-finite point ends the current run. Clearing after the move leaves the vector empty
      // for certain, and consecutive gaps never add empty runs.
      if (!std::isfinite(series.xs[i]) || !std::isfinite(series.ys[i])) {
        if (!run.empty()) path.runs.push_back(std::move(run));
        run.clear();
        continue;
      }
      run.push_back(mapped(area, series.xs[i], series.ys[i]));
    }
    if (!run.empty()) path.runs.push_back(std::move(run));
    // A series with no finite point adds nothing, not even an empty path.
    if (!path.runs.empty()) drawing_.items.push_back(std::move(path));
  }

  const ChartFigure& figure_;
  ChartDrawing drawing_;
};

// JSON has no NaN or infinity, so those are written as null. numberOf reads null back as NaN, so
// an infinity returns as NaN, which breaks a line the same way.
void writeNumbers(JsonTextWriter& w, const std::vector<double>& values) {
  w.beginArray();
  for (const double value : values) {
    if (std::isfinite(value)) {
      w.value(value);
    } else {
      w.null();
    }
  }
  w.endArray();
}

void writeAxis(JsonTextWriter& w, const FigureAxis& axis) {
  w.beginObject();
  w.key("title");
  w.value(axis.title);
  w.key("low");
  w.value(axis.low);
  w.key("high");
  w.value(axis.high);
  w.key("ticks");
  writeNumbers(w, axis.ticks);
  w.key("labels");
  w.beginArray();
  for (const std::string& label : axis.labels) w.value(label);
  w.endArray();
  w.endObject();
}

// A number, with null (a value that was not finite) read as NaN; nothing for another kind.
std::optional<double> numberOf(const JsonView& value) {
  // Every null becomes NaN, including for fields such as width; readFigureJson's size test then
  // rejects a NaN width or height.
  if (value.isNull()) return std::nan("");
  if (!value.isNumber()) return std::nullopt;
  return value.number();
}

// The target is cleared before reading. A failure can leave it partly filled, but every caller
// then discards the whole figure.
bool readNumbers(const std::optional<JsonView>& list, std::vector<double>& values) {
  if (!list || !list->isArray()) return false;
  values.clear();
  values.reserve(list->size());
  for (const JsonView item : *list) {
    const std::optional<double> number = numberOf(item);
    if (!number) return false;
    values.push_back(*number);
  }
  return true;
}

bool readText(const JsonView& record, std::string_view key, std::string& text) {
  const auto value = record.find(key);
  if (!value || !value->isString()) return false;
  text = std::string(value->string());
  return true;
}

bool readNumber(const JsonView& record, std::string_view key, double& number) {
  const auto value = record.find(key);
  if (!value) return false;
  const std::optional<double> read = numberOf(*value);
  if (!read) return false;
  number = *read;
  return true;
}

bool readFlag(const JsonView& record, std::string_view key, bool& flag) {
  const auto value = record.find(key);
  if (!value || !value->isBoolean()) return false;
  flag = value->boolean();
  return true;
}

// Each of the five keys must be present with the right kind; labels are appended, which relies on
// the axis being freshly made.
bool readAxis(const std::optional<JsonView>& record, FigureAxis& axis) {
  if (!record || !record->isObject()) return false;
  if (!readText(*record, "title", axis.title) || !readNumber(*record, "low", axis.low) ||
      !readNumber(*record, "high", axis.high) || !readNumbers(record->find("ticks"), axis.ticks))
    return false;
  const auto labels = record->find("labels");
  if (!labels || !labels->isArray()) return false;
  for (const JsonView label : *labels) {
    if (!label.isString()) return false;
    axis.labels.emplace_back(label.string());
  }
  return true;
}

bool readPanel(const JsonView& record, FigurePanel& panel) {
  if (!record.isObject() || !readAxis(record.find("x"), panel.x) ||
      !readAxis(record.find("y"), panel.y) || !readFlag(record, "equalScale", panel.equalScale))
    return false;
  const auto series = record.find("series");
  const auto markers = record.find("markers");
  const auto arrows = record.find("arrows");
  if (!series || !series->isArray() || !markers || !markers->isArray() || !arrows ||
      !arrows->isArray())
    return false;
  for (const JsonView item : *series) {
    FigureSeries read;
    if (!item.isObject() || !readText(item, "label", read.label) ||
        !readNumbers(item.find("xs"), read.xs) || !readNumbers(item.find("ys"), read.ys) ||
        !readText(item, "color", read.color) || !readNumber(item, "width", read.width) ||
        !readFlag(item, "dashed", read.dashed))
      return false;
    panel.series.push_back(std::move(read));
  }
  for (const JsonView item : *markers) {
    std::vector<double> pair;
    // A marker travels as a two-number array [x, y], the same form writeNumbers gives it in
    // writeFigureJson.
    if (!readNumbers(item, pair) || pair.size() != 2) return false;
    panel.markers.push_back({pair[0], pair[1]});
  }
  for (const JsonView item : *arrows) {
    FigureArrow read;
    if (!item.isObject() || !readNumber(item, "x", read.x) || !readFlag(item, "up", read.up) ||
        !readText(item, "color", read.color))
      return false;
    panel.arrows.push_back(std::move(read));
  }
  return true;
}

// Returns −1 for anything that is not a hex digit, which figureRgb treats as a malformed colour.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The Painter is a temporary holding a reference to figure, which lives through the whole call.
ChartDrawing drawChart(const ChartFigure& figure) {
  return Painter(figure).take();
}

void writeFigureJson(JsonTextWriter& w, const ChartFigure& figure) {
  w.beginObject();
  w.key("title");
  w.value(figure.title);
  w.key("width");
  w.value(figure.width);
  w.key("height");
  w.value(figure.height);
  w.key("panels");
  w.beginArray();
  for (const FigurePanel& panel : figure.panels) {
    w.beginObject();
    w.key("x");
    writeAxis(w, panel.x);
    w.key("y");
    writeAxis(w, panel.y);
    w.key("equalScale");
    w.value(panel.equalScale);
    w.key("series");
    w.beginArray();
    for (const FigureSeries& series : panel.series) {
      w.beginObject();
      w.key("label");
      w.value(series.label);
      w.key("xs");
      writeNumbers(w, series.xs);
      w.key("ys");
      writeNumbers(w, series.ys);
      w.key("color");
      w.value(series.color);
      w.key("width");
      w.value(series.width);
      w.key("dashed");
      w.value(series.dashed);
      w.endObject();
    }
    w.endArray();
    w.key("markers");
    w.beginArray();
    // Markers go through writeNumbers, so a non-finite coordinate is written as null.
    for (const FigureMarker& marker : panel.markers) writeNumbers(w, {marker.x, marker.y});
    w.endArray();
    w.key("arrows");
    w.beginArray();
    for (const FigureArrow& arrow : panel.arrows) {
      w.beginObject();
      w.key("x");
      w.value(arrow.x);
      w.key("up");
      w.value(arrow.up);
      w.key("color");
      w.value(arrow.color);
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

// Panels are read into fresh FigurePanel values and appended in order; one bad panel rejects the
// figure.
std::optional<ChartFigure> readFigureJson(const JsonView& record) {
  ChartFigure figure;
  if (!record.isObject() || !readText(record, "title", figure.title) ||
      !readNumber(record, "width", figure.width) || !readNumber(record, "height", figure.height))
    return std::nullopt;
  // A picture must have a size that can be laid out.
  if (!(figure.width > 0 && figure.width < 1e5 && figure.height > 0 && figure.height < 1e5))
    return std::nullopt;
  const auto panels = record.find("panels");
  if (!panels || !panels->isArray()) return std::nullopt;
  for (const JsonView item : *panels) {
    FigurePanel panel;
    if (!readPanel(item, panel)) return std::nullopt;
    figure.panels.push_back(std::move(panel));
  }
  return figure;
}

FigureRgb figureRgb(const std::string& color) {
  // Exactly "#" followed by six hex digits, in either case; anything else yields black.
  if (color.size() != 7 || color[0] != '#') return {};
  double parts[3];
  for (int k = 0; k < 3; ++k) {
    const int high = hexDigit(color[static_cast<std::size_t>(1 + 2 * k)]);
    const int low = hexDigit(color[static_cast<std::size_t>(2 + 2 * k)]);
    if (high < 0 || low < 0) return {};
    // Each pair is one byte scaled to 0..1: for "#ff8000" that is 255/255 = 1, 128/255 ≈ 0.502 and
    // 0.
    parts[k] = (high * 16 + low) / 255.0;
  }
  return {parts[0], parts[1], parts[2]};
}

}  // namespace lobewright
