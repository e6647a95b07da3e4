// The charts of the main window as figures to be drawn without a screen: the displacement
// diagram, the SVAJ charts, the pressure angle, the radius of curvature and the cam with its
// follower at 0°, built from the same data the windows draw, at full view, in the controller's
// language and length unit. The SVG export, Save chart image as SVG and the report's pictures
// all come from here.
#pragma once

#include "export/chart_figure.h"
#include "i18n/dictionary.h"
#include "model/enum_text.h"
#include "workspace/main_controller.h"
#include "workspace/results_panel.h"

#include <array>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace lobewright {

enum class FigureKind { displacement, svaj, pressure, curvature, cam };

template <>
struct EnumTexts<FigureKind> {
  static constexpr std::array values{
      std::pair{FigureKind::displacement, std::string_view("displacement")},
      std::pair{FigureKind::svaj, std::string_view("svaj")},
      std::pair{FigureKind::pressure, std::string_view("pressure")},
      std::pair{FigureKind::curvature, std::string_view("curvature")},
      std::pair{FigureKind::cam, std::string_view("cam")}};
};

// The figure, or why it cannot be drawn (nothing solved, no cam profile, the pressure angle and
// curvature of a flat follower). `inverseCurvature` draws 1/ρ instead of ρ.
std::variant<ChartFigure, Message> chartFigure(const MainController& controller, FigureKind kind,
                                               bool inverseCurvature = false);

// Every figure the design has, in the order above: what the report shows.
std::vector<ChartFigure> reportFigures(const MainController& controller);

// One chart of the results panel as a figure of its own (Save chart image as SVG).
ChartFigure resultChartFigure(const ResultChart& chart, const std::string& title,
                              Language language);

}  // namespace lobewright
