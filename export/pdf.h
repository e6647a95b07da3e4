// The project report as a PDF file, without a PDF library: a small layout engine places the
// title and the report's sections on A4 pages as text, rectangles and lines, and a serializer
// writes the pages as PDF 1.4 with the two standard Helvetica fonts in the WinAnsi encoding.
// Measures are PDF points with the origin at the page's bottom-left corner, y growing upwards.
#pragma once

#include "export/report.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lobewright {

inline constexpr double kPdfPageWidth = 595.28;
inline constexpr double kPdfPageHeight = 841.89;
inline constexpr double kPdfMargin = 36;
inline constexpr double kPdfTop = 799.89;  // where the first line box starts
inline constexpr double kPdfBottom = 36;   // nothing but the footer goes below
inline constexpr double kPdfContentWidth = kPdfPageWidth - 2 * kPdfMargin;

struct PdfColor {
  double r = 0, g = 0, b = 0;
  bool operator==(const PdfColor&) const = default;
};

struct PdfText {
  std::string text;     // UTF-8
  double x = 0, y = 0;  // y is the baseline
  double size = 0;
  bool bold = false;
  std::optional<PdfColor> color;  // black when absent
};

struct PdfRect {
  double x = 0, y = 0, w = 0, h = 0;  // (x, y) is the bottom-left corner
  std::optional<PdfColor> fill, stroke;
};

struct PdfLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PdfColor color{0.78, 0.78, 0.78};
  double width = 1;
};

// Runs of straight segments, stroked or filled (a filled run is closed), optionally clipped to a
// rectangle.
struct PdfPath {
  std::vector<std::vector<std::pair<double, double>>> runs;
  PdfColor color;
  double width = 1;
  bool filled = false;
  bool dashed = false;
  std::optional<PdfRect> clip;  // only its position and size count
};

using PdfOperation = std::variant<PdfText, PdfRect, PdfLine, PdfPath>;
using PdfPage = std::vector<PdfOperation>;  // in drawing order

// The estimated advance of UTF-8 text: no font metrics, a few width classes per character.
double pdfTextWidth(std::string_view text, double size, bool bold);

// The lines `text` takes within `maxWidth`: whole words where they fit, a word too wide for an
// empty line cut character by character.
std::vector<std::string> wrapPdfText(std::string_view text, double maxWidth, double size,
                                     bool bold);

// A chart drawing scaled by `scale` with its top-left corner at (x, top): lines and shapes as
// paths, texts as text.
std::vector<PdfOperation> chartPdfOperations(const ChartDrawing& drawing, double x, double top,
                                             double scale);

// The report title block and the sections, each at level 0, on as many pages as they need.
std::vector<PdfPage> layoutReport(std::string_view title, std::string_view projectName,
                                  const std::vector<ReportSection>& sections);

// A PDF string literal of UTF-8 text: Windows-1252 codes, anything outside that set as "?", and
// every byte outside printable ASCII escaped, so that the file stays ASCII.
std::string pdfStringLiteral(std::string_view text);

// The whole file: catalog, pages, two fonts, one uncompressed content stream per page with its
// footer, the cross-reference table and the trailer.
std::string pdfDocument(const std::vector<PdfPage>& pages);

// The report of `data` as PDF bytes. Never touches the disk.
std::string writeReportPdf(const ReportData& data);

}  // namespace lobewright
