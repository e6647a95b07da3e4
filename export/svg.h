// A chart drawing as a standalone SVG 1.1 document: every curve a path through all of its
// points, texts as text in a generic sans-serif font, clip rectangles as clip paths.
#pragma once

#include "export/chart_figure.h"

#include <string>
#include <string_view>

namespace lobewright {

std::string svgDocument(const ChartDrawing& drawing);

// The figure drawn and written: what `export svg` and Save chart image as SVG write.
std::string chartSvg(const ChartFigure& figure);

// Text made safe inside an SVG element or attribute.
std::string xmlEscaped(std::string_view text);

}  // namespace lobewright
