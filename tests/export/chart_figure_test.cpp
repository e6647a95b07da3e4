// Chart figures: the drawing's layout, the SVG document read back by Python's XML parser and
// rendered by rsvg-convert, the figure's JSON round trip and the PDF pages that carry it, checked
// by qpdf and pdftotext.
#include "export/chart_figure.h"

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "export/pdf.h"
#include "export/svg.h"
#include "tests/support/folder_test.h"
#include "tests/support/pdf_readers.h"
#include "tests/support/python_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lobewright {
namespace {

// A sine over the cycle with `samples` points, labelled in the figure's own texts.
ChartFigure sineFigure(std::size_t samples) {
  FigurePanel panel;
  panel.x = {"Angle (°)", 0, 360, {0, 90, 180, 270, 360}, {"0", "90", "180", "270", "360"}};
  panel.y = {"S (mm)", -12, 12, {-10, 0, 10}, {"-10", "0", "10"}};
  FigureSeries series;
  series.label = "S";
  for (std::size_t i = 0; i < samples; ++i) {
    // Dividing by samples − 1 puts the first sample at 0° and the last at 360°, so at least two
    // samples are needed.
    const double x = 360.0 * static_cast<double>(i) / static_cast<double>(samples - 1);
    series.xs.push_back(x);
    series.ys.push_back(10 * std::sin(x * std::numbers::pi / 180));
  }
  panel.series.push_back(series);
  panel.markers.push_back({180, 0});
  ChartFigure figure;
  // The title contains <, & and >, so the SVG and PDF tests check that it survives escaping.
  figure.title = "Displacement <S & V>";
  figure.panels.push_back(std::move(panel));
  return figure;
}

const DrawPath* curveOf(const ChartDrawing& drawing, const std::string& color) {
  for (const auto& item : drawing.items) {
    const auto* path = std::get_if<DrawPath>(&item);
    // A negative clip marks a path that is not clipped to a plot area, so only curve lines
    // qualify.
    if (path && path->color == color && !path->filled && path->clip >= 0) return path;
  }
  return nullptr;
}

TEST(ChartDrawing, PlacesEverySampleInsideThePlotArea) {
  const ChartDrawing drawing = drawChart(sineFigure(361));
  ASSERT_EQ(drawing.clips.size(), 1u);
  const DrawRect& area = drawing.clips[0];
  const DrawPath* curve = curveOf(drawing, kFigureCurveColor);
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->runs.size(), 1u);
  ASSERT_EQ(curve->runs[0].size(), 361u);
  // The ends of the cycle fall on the plot area's sides; the peak 10 of ±12 lies 1/12 of the
  // height below the top.
  EXPECT_NEAR(curve->runs[0].front().x, area.x, 1e-9);
  EXPECT_NEAR(curve->runs[0].back().x, area.x + area.w, 1e-9);
  // Sample 90 is at 90°, where the sine peaks. Sample 270 is the trough at −10, two units above
  // the bottom of the ±12 range, which is 11/12 of the height down.
  EXPECT_NEAR(curve->runs[0][90].y, area.y + area.h / 12, 1e-9);
  EXPECT_NEAR(curve->runs[0][270].y, area.y + area.h * 11 / 12, 1e-9);
}

TEST(ChartDrawing, BreaksLinesAtMissingValuesAndKeepsHugeOnesBounded) {
  ChartFigure figure = sineFigure(10);
  std::vector<double>& ys = figure.panels[0].series[0].ys;
  ys[3] = std::nan("");
  ys[6] = std::numeric_limits<double>::infinity();
  ys[8] = 1e300;
  const DrawPath* curve = nullptr;
  const ChartDrawing drawing = drawChart(figure);
  curve = curveOf(drawing, kFigureCurveColor);
  ASSERT_NE(curve, nullptr);
  // With ten samples, NaN at index 3 and infinity at index 6 each end a run, giving runs of 0–2,
  // 4–5 and 7–9. The value 1e300 at index 8 does not break the line.
  ASSERT_EQ(curve->runs.size(), 3u);
  EXPECT_EQ(curve->runs[0].size(), 3u);
  EXPECT_EQ(curve->runs[1].size(), 2u);
  EXPECT_EQ(curve->runs[2].size(), 3u);
  // Far above the plot area but a number any reader can take.
  EXPECT_LT(curve->runs[2][1].y, drawing.clips[0].y - drawing.clips[0].h);
  EXPECT_GT(curve->runs[2][1].y, -1e5);
}

TEST(ChartDrawing, EqualScaleKeepsAUnitAsLongAcrossAsUp) {
  FigurePanel panel;
  panel.equalScale = true;
  panel.x = {"X (mm)", -100, 100, {-100, 0, 100}, {"-100", "0", "100"}};
  panel.y = {"Y (mm)", -50, 50, {-50, 0, 50}, {"-50", "0", "50"}};
  ChartFigure figure;
  figure.width = 500;
  figure.height = 500;
  figure.panels.push_back(panel);
  const ChartDrawing drawing = drawChart(figure);
  ASSERT_EQ(drawing.clips.size(), 1u);
  // The x range of 200 units and the y range of 100 units get the same length per unit.
  EXPECT_NEAR(drawing.clips[0].w / 200, drawing.clips[0].h / 100, 1e-9);
}

TEST(ChartDrawing, ArrowsSitOnTheEdgeTheyPointThrough) {
  ChartFigure figure = sineFigure(5);
  // The first arrow points up and the second points down. Their heads are found below in the same
  // order.
  figure.panels[0].arrows = {{90, true, kFigureWarningColor}, {270, false, kFigureWarningColor}};
  const ChartDrawing drawing = drawChart(figure);
  const DrawRect& area = drawing.clips[0];
  std::vector<const DrawPath*> heads;
  for (const auto& item : drawing.items) {
    const auto* path = std::get_if<DrawPath>(&item);
    if (path && path->filled && path->color == kFigureWarningColor) heads.push_back(path);
  }
  ASSERT_EQ(heads.size(), 2u);
  // The tip is the first point of a head, and the point after it lies inside the plot area.
  EXPECT_NEAR(heads[0]->runs[0][0].y, area.y, 1e-9);  // the tip on the top edge
  EXPECT_GT(heads[0]->runs[0][1].y, area.y);
  EXPECT_NEAR(heads[1]->runs[0][0].y, area.y + area.h, 1e-9);
  EXPECT_LT(heads[1]->runs[0][1].y, area.y + area.h);
  // 90° on a 0–360 axis is a quarter of the width from the left edge.
  EXPECT_NEAR(heads[0]->runs[0][0].x, area.x + area.w / 4, 1e-9);
}

TEST(FigureRgb, ReadsHexColours) {
  const FigureRgb blue = figureRgb("#2563eb");
  EXPECT_NEAR(blue.r, 0x25 / 255.0, 1e-12);
  EXPECT_NEAR(blue.g, 0x63 / 255.0, 1e-12);
  EXPECT_NEAR(blue.b, 0xeb / 255.0, 1e-12);
  // The bad values are an empty string, five hex digits, no leading #, and non-hex characters.
  // Each reads as black.
  for (const char* bad : {"", "#12345", "2563eb0", "#zz63eb"}) {
    const FigureRgb black = figureRgb(bad);
    EXPECT_EQ(black.r + black.g + black.b, 0) << bad;
  }
}

TEST(FigureJson, RoundTripsAndRefusesWhatIsNotAFigure) {
  ChartFigure figure = sineFigure(7);
  figure.panels[0].arrows = {{45, false, "#123456"}};
  figure.panels[0].equalScale = true;
  JsonTextWriter writer(JsonStyle::compact);
  writeFigureJson(writer, figure);
  const std::string text = writer.take();
  const auto document = JsonDocument::parse(text);
  ASSERT_TRUE(document);
  const std::optional<ChartFigure> read = readFigureJson(document->root());
  ASSERT_TRUE(read);
  // The round trip must keep every field, including arrows and equalScale, equal to the original.
  EXPECT_EQ(*read, figure);

  // A value that was not finite comes back as a gap.
  figure.panels[0].series[0].ys[2] = std::numeric_limits<double>::infinity();
  writeFigureJson(writer, figure);
  const auto gap = JsonDocument::parse(writer.take());
  ASSERT_TRUE(gap);
  // An infinite value is written as something the reader turns into NaN, which the drawing shows
  // as a gap.
  EXPECT_TRUE(std::isnan(readFigureJson(gap->root())->panels[0].series[0].ys[2]));

  // The rejected inputs are a non-object root, zero width, a panel missing its fields, and a
  // non-string title.
  for (const char* bad : {R"([])", R"({"title":"t","width":0,"height":1,"panels":[]})",
                          R"({"title":"t","width":10,"height":10,"panels":[{}]})",
                          R"({"title":1,"width":10,"height":10,"panels":[]})"}) {
    const auto parsed = JsonDocument::parse(bad);
    ASSERT_TRUE(parsed) << bad;
    EXPECT_FALSE(readFigureJson(parsed->root())) << bad;
  }
}

class ChartFiles : public test::FolderTest {};

TEST_F(ChartFiles, SvgReadsBackWithEverySampleAndItsTickLabels) {
  const std::string file = path("sine.svg");
  write("sine.svg", chartSvg(sineFigure(1441)));
  const auto svg = test::readSvgWithPython(file);
  ASSERT_TRUE(svg);
  EXPECT_EQ((*svg)["version"], "1.1");
  EXPECT_EQ((*svg)["width"], "640");
  std::vector<int> curves;
  for (const auto& path : (*svg)["paths"]) {
    // Only strokes in the curve colour clipped to the first plot area are counted; each run adds
    // its point count.
    if (path["stroke"] == kFigureCurveColor && path["clip"] == "url(#clip0)") {
      for (const auto& run : path["runs"]) curves.push_back(run.get<int>());
    }
  }
  EXPECT_EQ(curves, std::vector<int>{1441});
  const auto& texts = (*svg)["texts"];
  for (const char* label : {"-10", "0", "10", "90", "180", "270", "360", "S (mm)", "Angle (°)",
                            "Displacement <S & V>"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
  // One panel yields exactly one clip path, with the id clip0.
  EXPECT_EQ((*svg)["clips"], nlohmann::json::array({"clip0"}));

  // librsvg draws it: a PNG of the asked width.
  const auto rendered = test::runReader(
      LOBEWRIGHT_RSVG, "-w 1280 -o '" + path("sine.png") + "' '" + file + "'", "rsvg-convert");
  ASSERT_TRUE(rendered);
  const std::string png = read("sine.png");
  ASSERT_GT(png.size(), 24u);
  // A PNG begins with a signature byte followed by the letters PNG.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // The IHDR chunk stores the width at byte 16 and the height at byte 20, both as big-endian
  // 32-bit numbers.
  EXPECT_EQ(be32(16), 1280u);
  EXPECT_EQ(be32(20), 720u);
}

TEST_F(ChartFiles, PdfPagesCarryTheDrawingAsPathsAndText) {
  // The figure goes in the fifth field of the section; the other lists are left empty.
  ReportSection section{"Charts", {}, {}, {}, {sineFigure(361)}};
  const std::vector<PdfPage> pages = layoutReport("Report", "sine", {section});
  ASSERT_EQ(pages.size(), 1u);
  std::size_t points = 0;
  for (const PdfOperation& operation : pages[0]) {
    // Only clipped paths are checked, so these are plot contents rather than frames or text.
    if (const auto* drawn = std::get_if<PdfPath>(&operation); drawn && drawn->clip) {
      for (const auto& run : drawn->runs) points = std::max(points, run.size());
      // Inside the printable area.
      for (const auto& run : drawn->runs) {
        for (const auto& [x, y] : run) {
          // Every plotted x stays between the page margins, allowing a 1e-9 rounding slack.
          EXPECT_GE(x, kPdfMargin - 1e-9);
          EXPECT_LE(x, kPdfPageWidth - kPdfMargin + 1e-9);
        }
      }
    }
  }
  // The longest run must hold all 361 samples, so no point was dropped on the way to the page.
  EXPECT_EQ(points, 361u);

  write("charts.pdf", pdfDocument(pages));
  EXPECT_TRUE(test::qpdfAccepts(path("charts.pdf")));
  const auto text = test::pdfText(path("charts.pdf"));
  ASSERT_TRUE(text);
  for (const char* shown : {"Displacement <S & V>", "S (mm)", "Angle (°)", "-10", "270"}) {
    EXPECT_NE(text->find(shown), std::string::npos) << shown;
  }
  // Every curve sample is one "l" (or the first "m") in the content stream.
  const std::string bytes = read("charts.pdf");
  std::size_t lines = 0;
  for (std::size_t at = bytes.find(" l\n"); at != std::string::npos;
       at = bytes.find(" l\n", at + 1))
    ++lines;
  // 361 samples give one move and 360 lines, so at least 360 lines must appear.
  EXPECT_GE(lines, 360u);
  // Renders page 1 to an image as a final check that a reader can draw the file.
  EXPECT_TRUE(test::renderPdfPage(path("charts.pdf"), 1, path("page")));
}

}  // namespace
}  // namespace lobewright
