/*
 * Turns a ChartDrawing into SVG text. svgDocument writes the XML prolog and an svg root whose
 * width, height and viewBox all come from the drawing's size, so one user unit is one pixel. A
 * defs block follows with one clipPath per clip rectangle, named by its index ("clip0", "clip1"
 * and so on). Then every item is written in its order, so later items paint over earlier ones.
 * Coordinates pass through number and texts and colours through xmlEscaped; chartSvg draws the
 * figure with drawChart first.
 */
#include "export/svg.h"

#include "base/decimal.h"

namespace lobewright {

namespace {

// Two decimals without trailing zeros: a hundredth of a pixel is finer than any screen.
std::string number(double value) {
  return fixedDecimalText(value, 2, 0, '.');
}

// An empty colour is written as "none", so a blank fill or stroke paints nothing instead of taking
// SVG's default black fill.
std::string colorAttribute(std::string_view name, const std::string& color) {
  return " " + std::string(name) + "=\"" + (color.empty() ? "none" : xmlEscaped(color)) + "\"";
}

// Each run becomes one subpath that opens with M and, when filled, closes with Z; runs are joined
// by a space and the last space is dropped. Example: unfilled runs {(0,0),(1,2)} and {(3,4)} give
// d="M0 0 L1 2 M3 4".
void appendPath(std::string& out, const DrawPath& path) {
  out += "<path d=\"";
  for (const std::vector<DrawPoint>& run : path.runs) {
    for (std::size_t i = 0; i < run.size(); ++i) {
      out += i == 0 ? "M" : " L";
      out += number(run[i].x) + " " + number(run[i].y);
    }
    if (path.filled) out += " Z";
    out += ' ';
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  out += '"';
  // A filled path is never stroked; an outline gets its width and round joins and caps, and when
  // dashed, 5 units on and 3 off.
  if (path.filled) {
    out += colorAttribute("fill", path.color) + " stroke=\"none\"";
  } else {
    out += " fill=\"none\"" + colorAttribute("stroke", path.color) + " stroke-width=\"" +
           number(path.width) + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    if (path.dashed) out += " stroke-dasharray=\"5 3\"";
  }
  // A negative index leaves the path unclipped; a non-negative one must match a clipPath id that
  // svgDocument wrote from drawing.clips.
  if (path.clip >= 0) out += " clip-path=\"url(#clip" + std::to_string(path.clip) + ")\"";
  out += "/>\n";
}

// x and y are the anchor point; any anchor other than middle or end is written as start.
void appendText(std::string& out, const DrawText& text) {
  const char* anchor = text.anchor == DrawText::Anchor::middle ? "middle"
                       : text.anchor == DrawText::Anchor::end  ? "end"
                                                               : "start";
  out += "<text x=\"" + number(text.x) + "\" y=\"" + number(text.y) + "\" font-size=\"" +
         number(text.size) + "\" text-anchor=\"" + anchor + "\"" +
         colorAttribute("fill", text.color);
  if (text.bold) out += " font-weight=\"bold\"";
  out += ">" + xmlEscaped(text.text) + "</text>\n";
}

void appendRect(std::string& out, const DrawRect& rect) {
  out += "<rect x=\"" + number(rect.x) + "\" y=\"" + number(rect.y) + "\" width=\"" +
         number(rect.w) + "\" height=\"" + number(rect.h) + "\"" +
         colorAttribute("fill", rect.fill) + colorAttribute("stroke", rect.stroke) + "/>\n";
}

}  // namespace

// Escapes the four characters that matter inside element text and double-quoted attributes; the
// apostrophe is left as is because every attribute here uses double quotes. Bytes at 0x20 or above
// pass unchanged, so UTF-8 sequences survive; below that only the tab is kept, and newlines and
// carriage returns are dropped as well.
std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0; they carry nothing here.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

std::string svgDocument(const ChartDrawing& drawing) {
  const std::string width = number(drawing.width), height = number(drawing.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"Helvetica, Arial, sans-serif\">\n";
  // The defs block is written only when the drawing has clip rectangles.
  if (!drawing.clips.empty()) {
    out += "<defs>\n";
    for (std::size_t i = 0; i < drawing.clips.size(); ++i) {
      const DrawRect& clip = drawing.clips[i];
      out += "<clipPath id=\"clip" + std::to_string(i) + "\"><rect x=\"" + number(clip.x) +
             "\" y=\"" + number(clip.y) + "\" width=\"" + number(clip.w) + "\" height=\"" +
             number(clip.h) + "\"/></clipPath>\n";
    }
    out += "</defs>\n";
  }
  // Any item that is neither a path nor a text is read as a rectangle.
  for (const auto& item : drawing.items) {
    if (const auto* path = std::get_if<DrawPath>(&item)) {
      appendPath(out, *path);
    } else if (const auto* text = std::get_if<DrawText>(&item)) {
      appendText(out, *text);
    } else {
      appendRect(out, std::get<DrawRect>(item));
    }
  }
  out += "</svg>\n";
  return out;
}

std::string chartSvg(const ChartFigure& figure) {
  return svgDocument(drawChart(figure));
}

}  // namespace lobewright
