/*
 * Turns report sections into PDF bytes in two stages. Layout walks the sections depth-first, wraps
 * text with the estimated widths of pdfTextWidth and wrapPdfText, and appends text, rectangle,
 * line and path operations to the current page, opening a new page whenever the next block would
 * go below kPdfBottom. pdfDocument then writes each page's operations through appendOperation into
 * a content stream with a footer, numbers the objects and records their byte offsets for the
 * cross-reference table. Text reaches the file as single Windows-1252 bytes, decoded by
 * nextCodePoint and mapped by winAnsiByte before escaping.
 */
#include "export/pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lobewright {

namespace {

// Fixed grey levels of the layout, as PDF RGB components between 0 and 1.
constexpr PdfColor kTitleRule{0.18, 0.18, 0.18};
constexpr PdfColor kProjectNameColor{0.35, 0.35, 0.35};
constexpr PdfColor kSectionRule{0.78, 0.78, 0.78};
constexpr PdfColor kLabelColor{0.12, 0.12, 0.12};
constexpr PdfColor kHeaderFill{0.94, 0.94, 0.94};
constexpr PdfColor kHeaderBorder{0.78, 0.78, 0.78};
constexpr PdfColor kBodyBorder{0.84, 0.84, 0.84};

// Returned for every malformed sequence; winAnsiByte has no byte for it, so it is written as '?'.
constexpr char32_t kInvalid = 0xFFFD;

// The next code point of UTF-8 text; a malformed byte reads as U+FFFD and is skipped alone.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // Callers keep i < text.size(); every path advances i by at least one byte, so the loops over a
  // text always end.
  const unsigned lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // Lead bytes C0, C1 and F5 to FF never start a valid sequence, and 80 to BF are continuation
  // bytes, so all of them get length 0; starting two-byte sequences at C2 already excludes their
  // overlong forms.
  const int length = lead >= 0xF0 && lead <= 0xF4   ? 4
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xC2 && lead <= 0xDF ? 2
                                                    : 0;
  // A sequence cut off by the end of the text consumes only its lead byte.
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return kInvalid;
  }
  // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as the
      // start of the next character.
      ++i;
      return kInvalid;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // Three- and four-byte overlong forms, values past U+10FFFF and UTF-16 surrogates are rejected
  // the same way, one byte at a time.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += static_cast<std::size_t>(length);
  return code;
}

// The UTF-8 length of the character starting at i (1 for a malformed byte).
std::size_t characterLength(std::string_view text, std::size_t i) {
  // Decodes on a copy of the index, so word cutting in wrapPdfText never splits a multi-byte
  // character.
  std::size_t next = i;
  nextCodePoint(text, next);
  return next - i;
}

// The advance of one character as a multiple of the font size; pdfTextWidth sums these and
// multiplies by the size. Example: "mil" is 0.82 + 0.25 + 0.25 = 1.32, so 13.2 points at size 10,
// or 14.256 in bold.
double characterWidth(char32_t c) {
  if (c == ' ') return 0.28;
  if (c < 128 && std::string_view("il.,:;|'!").find(static_cast<char>(c)) != std::string_view::npos)
    return 0.25;
  if (c < 128 && std::string_view("mwMW@#%").find(static_cast<char>(c)) != std::string_view::npos)
    return 0.82;
  return c > 127 ? 0.58 : 0.5;
}

// The Windows-1252 byte of a character, or '?' when the set has none.
unsigned char winAnsiByte(char32_t c) {
  // Code points up to 0xFF are returned as their own byte value; only higher ones are looked up in
  // the table, by a linear search.
  if (c <= 0xFF) return static_cast<unsigned char>(c);
  static constexpr std::pair<char32_t, unsigned char> kHigh[] = {
      {0x20AC, 128}, {0x201A, 130}, {0x0192, 131}, {0x201E, 132}, {0x2026, 133}, {0x2020, 134},
      {0x2021, 135}, {0x02C6, 136}, {0x2030, 137}, {0x0160, 138}, {0x2039, 139}, {0x0152, 140},
      {0x017D, 142}, {0x2018, 145}, {0x2019, 146}, {0x201C, 147}, {0x201D, 148}, {0x2022, 149},
      {0x2013, 150}, {0x2014, 151}, {0x02DC, 152}, {0x2122, 153}, {0x0161, 154}, {0x203A, 155},
      {0x0153, 156}, {0x017E, 158}, {0x0178, 159}};
  for (const auto& [code, value] : kHigh)
    if (code == c) return value;
  return '?';
}

// ASCII whitespace only; any other Unicode space counts as part of a word.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

double lineHeight(double size) {
  // Rounded up to whole points: size 7 gives 10, 8 gives 11, 9 gives 13, 10 gives 14 and 18 gives
  // 25.
  return std::ceil(size * 1.35);
}

// The width of the widest blank-separated word: wrapping cuts no line narrower without cutting
// a word.
double widestWord(std::string_view text, double size, bool bold) {
  double widest = 0;
  // Leading, trailing or repeated blanks only yield empty pieces, which measure zero.
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !isBlank(text[end])) ++end;
    widest = std::max(widest, pdfTextWidth(text.substr(i, end - i), size, bold));
    i = end;
  }
  return widest;
}

// Pages being filled, and y, the top of the next thing to place.
// A cell's text, or none where a row is shorter than the header.
std::string_view tableCell(const std::vector<std::string>& row, std::size_t c) {
  // A missing cell reads as empty text, which measures zero and wraps to one empty line.
  return c < row.size() ? std::string_view(row[c]) : std::string_view();
}

// Each column as wide as its widest text, and never narrower than its widest word, so a short
// column ("Item") keeps its heading whole when a long one must wrap; the columns fill `width`.
std::vector<double> tableColumnWidths(const ReportTable& table, double width, double f) {
  // A column's natural width is its widest text plus 12 points of padding, at least 24; its
  // narrowest is its widest word plus padding, at least 24 and never above the natural width.
  // Spare room is then shared equally; when the natural widths overflow but the narrowest fit,
  // each column gives up part of its excess; when even the narrowest overflow, all widths are
  // scaled by width / total and words will be cut.
  const std::size_t columns = table.headers.size();
  std::vector<double> widths(columns), narrowest(columns);
  double total = 0, least = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    std::string_view widest = table.headers[c];
    // Header texts are measured bold, as they are drawn.
    double widestWidth = pdfTextWidth(widest, f, true);
    double word = widestWord(widest, f, true);
    for (const auto& row : table.rows) {
      const double w = pdfTextWidth(tableCell(row, c), f, false);
      if (w > widestWidth) {
        widest = tableCell(row, c);
        widestWidth = w;
      }
      word = std::max(word, widestWord(tableCell(row, c), f, false));
    }
    widths[c] = std::max(24.0, pdfTextWidth(widest, f, true) + 12);
    narrowest[c] = std::min(widths[c], std::max(24.0, word + 12));
    total += widths[c];
    least += narrowest[c];
  }
  if (total <= width) {
    // With no columns there is nothing to share, and the guard avoids dividing by zero.
    const double share = columns > 0 ? (width - total) / static_cast<double>(columns) : 0;
    for (double& w : widths) w += share;
  } else if (least < width) {
    // Only what the columns have beyond their widest word gives way, in proportion.
    const double kept = (width - least) / (total - least);
    for (std::size_t c = 0; c < columns; ++c) {
      widths[c] = narrowest[c] + (widths[c] - narrowest[c]) * kept;
    }
  } else {
    // Every column shrinks in the same ratio, so the widths still sum to width.
    for (double& w : widths) w *= width / total;
  }
  return widths;
}

// Places content top-down: y_ is the top of the next block and only falls as blocks are added.
// Every placing method passes the full height of a block to ensureRoom before adding it, so the
// block starts on a new page instead of crossing kPdfBottom. The constructor opens the first page,
// and take moves the pages out.
class Layout {
 public:
  Layout() { pageBreak(); }

  std::vector<PdfPage> take() { return std::move(pages_); }

  void pageBreak() {
    pages_.emplace_back();
    y_ = kPdfTop;
  }
  void ensureRoom(double height) {
    if (y_ - height < kPdfBottom) pageBreak();
  }
  void add(PdfOperation operation) { pages_.back().push_back(std::move(operation)); }

  // Wraps the text, reserves all its lines plus gap as one block, and sets each baseline one font
  // size below its line box, lines lh apart; gap is the space left below the block.
  void paragraph(std::string_view text, double x, double width, double size, bool bold,
                 std::optional<PdfColor> color, double gap) {
    const std::vector<std::string> lines = wrapPdfText(text, width, size, bold);
    const double lh = lineHeight(size);
    const double n = static_cast<double>(lines.size());
    ensureRoom(n * lh + gap);
    for (std::size_t k = 0; k < lines.size(); ++k)
      add(PdfText{lines[k], x, y_ - size - static_cast<double>(k) * lh, size, bold, color});
    y_ -= n * lh + gap;
  }

  void titleBlock(std::string_view title, std::string_view projectName) {
    // An 18-point bold title, then the project name in grey at 10 points ("-" when empty), then a
    // 1.4-point rule across the content width with 14 points of space below it.
    paragraph(title, kPdfMargin, kPdfContentWidth, 18, true, std::nullopt, 3);
    paragraph(projectName.empty() ? "-" : projectName, kPdfMargin, kPdfContentWidth, 10, false,
              kProjectNameColor, 4);
    add(PdfLine{kPdfMargin, y_, kPdfMargin + kPdfContentWidth, y_, kTitleRule, 1.4});
    y_ -= 14;
  }

  void section(const ReportSection& section, int level) {
    // Each nesting level indents by 12 points and narrows the column by as much. Level 0 titles
    // are 12 points with a rule beneath; deeper ones are 10 points without. ensureRoom reserves
    // the title and a little more, so a title is not left alone at a page foot. Content follows in
    // a fixed order: rows, tables, figures, then nested sections one level deeper.
    const double indent = 12.0 * level;
    const double x = kPdfMargin + indent;
    const double width = kPdfContentWidth - indent;
    const double titleSize = level == 0 ? 12 : 10;
    y_ -= level == 0 ? 8 : 5;
    ensureRoom(titleSize + 14);
    // Section titles are short by nature and stay on one line.
    add(PdfText{section.title, x, y_ - titleSize, titleSize, true, std::nullopt});
    y_ -= titleSize + 5;
    if (level == 0) {
      add(PdfLine{x, y_, x + width, y_, kSectionRule, 1});
      y_ -= 7;
    }
    if (!section.rows.empty()) rowBlock(section.rows, x, width, level);
    for (const ReportTable& table : section.tables) this->table(table, x, width);
    for (const ChartFigure& figure : section.figures) this->figure(figure, x, width);
    for (const ReportSection& nested : section.sections) this->section(nested, level + 1);
  }

 private:
  // A figure as wide as the column (never wider than a page's height allows), on one page.
  void figure(const ChartFigure& figure, double x, double width) {
    // A drawing without a positive width and height is skipped. The scale fits the column width
    // and is lowered when the scaled height would exceed kPdfTop - kPdfBottom (763.89 points); the
    // figure is then narrower than the column and centred in it. Example: 400 by 300 in a
    // 523.28-point column gives scale 1.3082 and height about 392.5.
    const ChartDrawing drawing = drawChart(figure);
    if (!(drawing.width > 0) || !(drawing.height > 0)) return;
    double scale = width / drawing.width;
    scale = std::min(scale, (kPdfTop - kPdfBottom) / drawing.height);
    const double height = drawing.height * scale;
    ensureRoom(height + 10);
    const double left = x + (width - drawing.width * scale) / 2;
    for (PdfOperation& operation : chartPdfOperations(drawing, left, y_, scale))
      add(std::move(operation));
    y_ -= height + 10;
  }

  void rowBlock(const std::vector<ReportRow>& rows, double x, double width, int level) {
    // The label column is 38% of the width, at most 210 points, followed by a 14-point gap and the
    // values. At level 0, width 523.28 gives 198.85 points for labels and 310.43 for values. Each
    // row is as tall as its longer side, 13 points per line plus 1, and is kept whole on one page.
    const double labelWidth = std::min(210.0, 0.38 * width);
    const double valueX = x + labelWidth + 14;
    const double valueWidth = width - labelWidth - 14;
    constexpr double kSize = 9, kLine = 13;
    // Labels are bold only at the first two levels.
    const bool boldLabels = level <= 1;
    for (const ReportRow& row : rows) {
      const auto labels = wrapPdfText(row.label, labelWidth, kSize, true);
      const auto values = wrapPdfText(row.value, valueWidth, kSize, false);
      const double height = kLine * static_cast<double>(std::max(labels.size(), values.size())) + 1;
      ensureRoom(height);
      for (std::size_t k = 0; k < labels.size(); ++k) {
        add(PdfText{labels[k], x, y_ - kSize - static_cast<double>(k) * kLine, kSize, boldLabels,
                    kLabelColor});
      }
      for (std::size_t k = 0; k < values.size(); ++k) {
        add(PdfText{values[k], valueX, y_ - kSize - static_cast<double>(k) * kLine, kSize, false,
                    std::nullopt});
      }
      y_ -= height;
    }
    y_ -= 3;
  }

  // A measured row, kept so the header can be drawn again after a page break without measuring it
  // anew.
  struct TableRow {
    std::vector<std::vector<std::string>> cells;  // the wrapped lines of each column
    double height = 0;
    bool header = false;
  };

  void table(const ReportTable& table, double x, double width) {
    const std::size_t columns = table.headers.size();
    // Tables of more than eight columns use 7-point text, others 8.
    const double f = columns > 8 ? 7 : 8;
    const double lh = lineHeight(f);
    const std::vector<double> widths = tableColumnWidths(table, width, f);

    // Cells are padded by 5 points on every side in the header and 4 in the body, and wrap within
    // the column width minus both paddings, never below 12 points. most starts at 1, so a row of
    // empty cells still takes one line: a one-line body row at size 8 is 11 + 8 = 19 points tall.
    const auto measure = [&](const std::vector<std::string>& texts, bool header) {
      const double p = header ? 5 : 4;
      TableRow row{{}, 0, header};
      std::size_t most = 1;
      for (std::size_t c = 0; c < columns; ++c) {
        row.cells.push_back(
            wrapPdfText(tableCell(texts, c), std::max(12.0, widths[c] - 2 * p), f, header));
        most = std::max(most, row.cells.back().size());
      }
      row.height = static_cast<double>(most) * lh + 2 * p;
      return row;
    };
    // Draws each cell's rectangle from y_ down by the row's height, filled only in the header,
    // then its lines with the first baseline padding plus font size below the top, and moves y_ to
    // the bottom of the row.
    const auto draw = [&](const TableRow& row) {
      const double p = row.header ? 5 : 4;
      double columnX = x;
      for (std::size_t c = 0; c < columns; ++c) {
        add(PdfRect{columnX, y_ - row.height, widths[c], row.height,
                    row.header ? std::optional<PdfColor>(kHeaderFill) : std::nullopt,
                    row.header ? kHeaderBorder : kBodyBorder});
        for (std::size_t k = 0; k < row.cells[c].size(); ++k) {
          add(PdfText{row.cells[c][k], columnX + p, y_ - p - f - static_cast<double>(k) * lh, f,
                      row.header, std::nullopt});
        }
        columnX += widths[c];
      }
      y_ -= row.height;
    };

    const TableRow header = measure(table.headers, true);
    if (table.title) {
      // A title goes with its header row: alone at the foot of a page it would name nothing.
      y_ -= 3;
      // Measured at the same width and size that paragraph uses, so the room reserved matches what
      // is drawn; 3 is paragraph's gap.
      const double titleHeight =
          static_cast<double>(wrapPdfText(*table.title, width, 9, true).size()) * lineHeight(9);
      ensureRoom(titleHeight + 3 + header.height);
      paragraph(*table.title, x, width, 9, true, std::nullopt, 3);
    }
    ensureRoom(header.height);
    draw(header);
    for (const auto& texts : table.rows) {
      const TableRow row = measure(texts, false);
      // Body rows are never split: a row that does not fit goes to a new page, which repeats the
      // header first.
      if (y_ - row.height < kPdfBottom) {
        pageBreak();
        draw(header);
      }
      draw(row);
    }
    y_ -= 8;
  }

  std::vector<PdfPage> pages_;
  double y_ = kPdfTop;
};

// Two decimals without trailing zeros or point: 36, 799.89, 1.4, 0.
std::string number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string color(const PdfColor& c) {
  return number(c.r) + " " + number(c.g) + " " + number(c.b);
}

// Each operation becomes a PDF fragment without a final line end; contentStream adds the
// separators. Texts set the fill colour, font F1 or F2 (regular or bold Helvetica, as pdfDocument
// declares them) and a text matrix that puts the baseline origin at (x, y). Rectangles, lines and
// paths sit inside q and Q, so their colours, widths and clips do not carry over to later
// operations.
void appendOperation(std::string& out, const PdfOperation& operation) {
  if (const auto* text = std::get_if<PdfText>(&operation)) {
    // An absent colour becomes PdfColor{}, all components 0, which is black.
    out += "BT\n" + color(text->color.value_or(PdfColor{})) + " rg\n";
    out += std::string(text->bold ? "/F2 " : "/F1 ") + number(text->size) + " Tf\n";
    out += "1 0 0 1 " + number(text->x) + " " + number(text->y) + " Tm\n";
    out += pdfStringLiteral(text->text) + " Tj\nET";
  } else if (const auto* rect = std::get_if<PdfRect>(&operation)) {
    out += "q\n";
    // An unset fill or stroke leaves an empty line in the stream.
    out += (rect->fill ? color(*rect->fill) + " rg" : std::string()) + "\n";
    out += (rect->stroke ? color(*rect->stroke) + " RG" : std::string()) + "\n";
    out += number(rect->x) + " " + number(rect->y) + " " + number(rect->w) + " " + number(rect->h) +
           " re\n";
    // B fills and strokes, f only fills, S only strokes.
    out += rect->fill && rect->stroke ? "B" : rect->fill ? "f" : "S";
    out += "\nQ";
  } else if (const auto* line = std::get_if<PdfLine>(&operation)) {
    out += "q\n" + color(line->color) + " RG\n" + number(line->width) + " w\n";
    out += number(line->x1) + " " + number(line->y1) + " m\n";
    out += number(line->x2) + " " + number(line->y2) + " l\nS\nQ";
  } else if (const auto* path = std::get_if<PdfPath>(&operation)) {
    out += "q\n";
    // The clip rectangle is set with W and closed with n, so it limits what follows without being
    // painted.
    if (path->clip) {
      out += number(path->clip->x) + " " + number(path->clip->y) + " " + number(path->clip->w) +
             " " + number(path->clip->h) + " re W n\n";
    }
    if (path->filled) {
      out += color(path->color) + " rg\n";
    } else {
      // Stroked paths get round caps and joins; dashed ones a pattern of 5 points on and 3 off.
      out += color(path->color) + " RG\n" + number(path->width) + " w 1 J 1 j\n";
      if (path->dashed) out += "[5 3] 0 d\n";
    }
    for (const auto& run : path->runs) {
      for (std::size_t i = 0; i < run.size(); ++i) {
        // Each run begins a new subpath at its first point; a filled run is closed with h.
        out += number(run[i].first) + " " + number(run[i].second) + (i == 0 ? " m\n" : " l\n");
      }
      if (path->filled) out += "h\n";
    }
    out += path->filled ? "f\nQ" : "S\nQ";
  }
}

// Joins the page's operations by line ends and adds a footer in 8-point grey regular type at the
// left margin, 24 points up, below the content limit: "Lobewright - 2/5" on the second of five
// pages.
std::string contentStream(const PdfPage& page, std::size_t number1, std::size_t count) {
  std::string out;
  for (const PdfOperation& operation : page) {
    appendOperation(out, operation);
    out += '\n';
  }
  out += "BT\n0.45 0.45 0.45 rg\n/F1 8 Tf\n1 0 0 1 " + number(kPdfMargin) + " 24 Tm\n";
  out += pdfStringLiteral("Lobewright - " + std::to_string(number1) + "/" + std::to_string(count));
  out += " Tj\nET";
  return out;
}

}  // namespace

// Sums the width classes of the decoded code points and multiplies by the size; bold text counts
// 8% wider.
double pdfTextWidth(std::string_view text, double size, bool bold) {
  double units = 0;
  for (std::size_t i = 0; i < text.size();) units += characterWidth(nextCodePoint(text, i));
  return units * size * (bold ? 1.08 : 1.0);
}

std::vector<std::string> wrapPdfText(std::string_view text, double maxWidth, double size,
                                     bool bold) {
  // Text that fits whole comes back unchanged as one line, blanks and line breaks included.
  // Otherwise words are joined greedily by single spaces, each line taking words while the joined
  // text fits.
  const auto fits = [&](std::string_view piece) {
    return pdfTextWidth(piece, size, bold) <= maxWidth;
  };
  if (fits(text)) return {std::string(text)};
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !isBlank(text[end])) ++end;
    // Only trailing blanks lead here.
    if (end == i) break;
    const std::string_view word = text.substr(i, end - i);
    i = end;
    // With a line under way, a word that does not fit starts the next line as it stands.
    if (!current.empty()) {
      const std::string joined = current + " " + std::string(word);
      if (fits(joined)) {
        current = joined;
      } else {
        lines.push_back(std::move(current));
        current = std::string(word);
      }
      continue;
    }
    if (fits(word)) {
      current = std::string(word);
      continue;
    }
    // Too wide even alone: as many characters per line as fit, at least one.
    std::size_t start = 0;
    // Only a word that reaches an empty line and is too wide on its own is cut. Each piece takes
    // its first character unconditionally and then grows by whole characters while it fits, so the
    // loop always advances.
    while (start < word.size()) {
      std::size_t stop = start + characterLength(word, start);
      while (stop < word.size()) {
        const std::size_t next = stop + characterLength(word, stop);
        if (!fits(word.substr(start, next - start))) break;
        stop = next;
      }
      lines.emplace_back(word.substr(start, stop - start));
      start = stop;
    }
  }
  if (!current.empty()) lines.push_back(std::move(current));
  // Text made only of blanks that did not fit whole has no words and is returned as one line.
  if (lines.empty()) lines.emplace_back(text);
  return lines;
}

std::vector<PdfOperation> chartPdfOperations(const ChartDrawing& drawing, double x, double top,
                                             double scale) {
  // Drawing colours are strings that figureRgb turns into RGB components.
  const auto pdfColor = [](const std::string& text) {
    const FigureRgb rgb = figureRgb(text);
    return PdfColor{rgb.r, rgb.g, rgb.b};
  };
  // The drawing's y grows downwards, the page's upwards.
  const auto px = [&](double value) { return x + value * scale; };
  // Points scale about (x, top): drawing point (10, 20) at scale 2 lands at (x + 20, top - 40).
  const auto py = [&](double value) { return top - value * scale; };
  std::vector<PdfOperation> operations;
  for (const auto& item : drawing.items) {
    if (const auto* rect = std::get_if<DrawRect>(&item)) {
      // The drawing gives a rectangle by its top-left corner, while PdfRect needs the bottom-left,
      // which is py of the lower edge y + h.
      PdfRect placed{px(rect->x), py(rect->y + rect->h), rect->w * scale, rect->h * scale, {}, {}};
      if (!rect->fill.empty()) placed.fill = pdfColor(rect->fill);
      if (!rect->stroke.empty()) placed.stroke = pdfColor(rect->stroke);
      // A rectangle with neither fill nor stroke would paint nothing and is dropped.
      if (placed.fill || placed.stroke) operations.emplace_back(placed);
    } else if (const auto* path = std::get_if<DrawPath>(&item)) {
      PdfPath placed;
      placed.color = pdfColor(path->color);
      placed.width = path->width * scale;
      placed.filled = path->filled;
      placed.dashed = path->dashed;
      // A negative or out-of-range clip index leaves the path unclipped.
      if (path->clip >= 0 && static_cast<std::size_t>(path->clip) < drawing.clips.size()) {
        const DrawRect& clip = drawing.clips[static_cast<std::size_t>(path->clip)];
        placed.clip =
            PdfRect{px(clip.x), py(clip.y + clip.h), clip.w * scale, clip.h * scale, {}, {}};
      }
      for (const std::vector<DrawPoint>& run : path->runs) {
        std::vector<std::pair<double, double>> points;
        points.reserve(run.size());
        for (const DrawPoint& point : run) points.emplace_back(px(point.x), py(point.y));
        placed.runs.push_back(std::move(points));
      }
      operations.emplace_back(std::move(placed));
    } else {
      const DrawText& text = std::get<DrawText>(item);
      const double size = text.size * scale;
      const double width = pdfTextWidth(text.text, size, text.bold);
      // A PDF text always starts at its origin, so middle- and end-anchored texts move left by
      // half or all of their estimated width.
      const double shift = text.anchor == DrawText::Anchor::middle ? width / 2
                           : text.anchor == DrawText::Anchor::end  ? width
                                                                   : 0;
      operations.emplace_back(PdfText{text.text, px(text.x) - shift, py(text.y), size, text.bold,
                                      pdfColor(text.color)});
    }
  }
  return operations;
}

// A fresh Layout on each call: the title block first, then every section at level 0, in order.
std::vector<PdfPage> layoutReport(std::string_view title, std::string_view projectName,
                                  const std::vector<ReportSection>& sections) {
  Layout layout;
  layout.titleBlock(title, projectName);
  for (const ReportSection& section : sections) layout.section(section, 0);
  return layout.take();
}

// Each code point becomes one Windows-1252 byte, which is written as is, escaped with a backslash
// when it is '(', ')' or '\', or as a three-digit octal escape outside 32 to 126. Example: "é" is
// U+00E9, byte 233, written "\351".
std::string pdfStringLiteral(std::string_view text) {
  std::string out = "(";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = winAnsiByte(nextCodePoint(text, i));
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += ')';
  return out;
}

// Objects are numbered from 1 in push order: 1 catalog, 2 page tree, 3 Helvetica (F1), 4
// Helvetica-Bold (F2), then for page k from 0 its page object at 5 + 2k and its content stream at
// 6 + 2k. The Kids list and each /Contents reference depend on this order; with three pages the
// kids are 5, 7 and 9.
std::string pdfDocument(const std::vector<PdfPage>& pages) {
  const std::size_t count = pages.size();
  std::vector<std::string> objects;
  objects.emplace_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) kids += ' ';
    kids += std::to_string(5 + 2 * k) + " 0 R";
  }
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  objects.emplace_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  objects.emplace_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
  for (std::size_t k = 0; k < count; ++k) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(kPdfPageWidth) + " " +
                      number(kPdfPageHeight) +
                      "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                      std::to_string(6 + 2 * k) + " 0 R >>");
    const std::string stream = contentStream(pages[k], k + 1, count);
    // /Length is the byte count of the stream text alone, without the line ends around it.
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                      "\nendstream");
  }

  std::string file = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Each object's byte offset from the start of the file is recorded before it is written, for
    // the cross-reference table.
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = file.size();
  // /Size counts object 0, the head of the free list, and every written object.
  const std::string size = std::to_string(objects.size() + 1);
  file += "xref\n0 " + size + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[32];
    // Every entry is exactly 20 bytes: a ten-digit offset, a space, generation 00000, a space,
    // 'n', a space and a line end.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
          "\n%%EOF\n";
  return file;
}

// Chains reportSections, layoutReport and pdfDocument, with the title in the report's language.
std::string writeReportPdf(const ReportData& data) {
  return pdfDocument(layoutReport(reportTitle(data.lang), data.projectName, reportSections(data)));
}

}  // namespace lobewright
