// The curve editor's small S, V, A and J plot without its widgets: the curve being typed, coupled
// to its neighbours as a solve would couple it, over the segment's own span, the conditions it
// must meet as points, and the warnings a designer must not miss.
#pragma once

#include "i18n/dictionary.h"
#include "workspace/curve_editor.h"

#include <array>
#include <string>
#include <vector>

namespace lobewright {

// A peak acceleration above this many times the cycloidal law's (2π·h/β² for a lift h over a
// span β) is far above what a classical law needs for the same span and lift: the usual rise
// laws peak between 4 h/β² (constant acceleration) and 7.5 h/β² (4-5-6-7 polynomial), at most
// 1.2 times the cycloidal law's.
inline constexpr double kAccelerationWarningRatio = 1.5;

struct CurvePlotCondition {
  double x = 0, y = 0;   // degrees from the segment's start; display unit
  bool coupled = false;  // set by the neighbours, not typed
};

struct CurvePlotQuantity {
  std::string title;  // "S (mm)", "A (in/rad²)"
  std::vector<double> ys;
  std::vector<CurvePlotCondition> conditions;
};

struct CurveEditorPlot {
  std::vector<double> xs;  // degrees over the segment's span; empty when the curve does not build
  std::array<CurvePlotQuantity, 4> quantities;  // S, V, A, J
  std::vector<Message> warnings;
};

CurveEditorPlot curveEditorPlot(const CurveEditor& editor, Language language);

}  // namespace lobewright
