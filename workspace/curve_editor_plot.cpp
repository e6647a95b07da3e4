#include "workspace/curve_editor_plot.h"

#include "engine/coupling.h"
#include "engine/curve_conditions.h"
#include "engine/custom_curve.h"
#include "i18n/number_text.h"
#include "model/units.h"
#include "workspace/length_units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lobewright {

namespace {

// Samples over the span: enough for a smooth small plot and to find a peak within 0.1 %.
constexpr int kPlotSamples = 400;

bool samePlace(double a, double b) {
  return std::fabs(a - b) <= 1e-10;
}

// The working curve as the solve would build it: coupled to the neighbours when the editor knows
// them (an automatic polynomial's end derivatives, blanks and missing ends from the laws beside
// it), the blanks left then read as 0 as the live build reads them.
CustomCurveDefinition coupledCurve(const CurveEditor& editor) {
  CustomCurveDefinition curve = editor.curve();
  if (const auto& context = editor.input().context) {
    std::vector<CustomCurveDefinition> custom = context->customCurves;
    custom.push_back(curve);
    const std::vector<CustomCurveDefinition> coupled =
        coupleCustomCurves(context->points, context->curves, custom, context->matchMode);
    const auto found =
        std::find_if(coupled.begin(), coupled.end(),
                     [&](const CustomCurveDefinition& c) { return c.id == curve.id; });
    if (found != coupled.end()) curve = *found;
  }
  for (CurveCondition& condition : curve.conditions) {
    if (!condition.value) condition.value = 0.0;
  }
  if (editor.conditionDriven()) curve.degree = editor.currentDegree();
  return curve;
}

// Whether the user's curve holds this condition with this value. An automatic polynomial's end
// derivatives are always its neighbours', whatever its record keeps.
bool typed(const CurveEditor& editor, const CurveCondition& condition) {
  if (editor.automaticPolynomial() && !editor.endEditable(condition.derivative) &&
      (samePlace(condition.position, 0) || samePlace(condition.position, 1))) {
    return false;
  }
  const CustomCurveDefinition& curve = editor.curve();
  return std::any_of(
      curve.conditions.begin(), curve.conditions.end(), [&](const CurveCondition& c) {
        return c.derivative == condition.derivative && samePlace(c.position, condition.position) &&
               c.value && condition.value && *c.value == *condition.value;
      });
}

std::string number(double value, Language language, int decimals) {
  return formatLocaleNumber(value, language, decimals);
}

// What the plot warns of a rise or a return (the displacement ends differ) over `beta` radians:
// S leaving the range between its ends, a velocity against the motion, an acceleration peak well
// above the cycloidal law's for the same span and lift.
void addMotionWarnings(CurveEditorPlot& plot, const CurveEditorInput& input, double beta,
                       Language language) {
  // The warnings concern a rise or a return: the displacement ends differ.
  const std::vector<double>& s = plot.quantities[0].ys;
  const double start = s.front(), end = s.back();
  const double lift = std::fabs(end - start);
  if (!(lift > 1e-9 * std::max(1.0, std::fabs(start)))) return;
  const int decimals = input.displayDecimalPlaces;
  const std::string unit(lengthUnitLabel(input.measurementUnit, language));
  const std::string motion =
      translate(end > start ? "curvePlotRise" : "curvePlotReturn", {}, language);

  // S leaving the range between its ends: the follower overshoots and comes back.
  const double low = std::min(start, end), high = std::max(start, end);
  const double tolerance = 1e-6 * lift;
  const auto [lowest, highest] = std::minmax_element(s.begin(), s.end());
  const auto outside = *highest - high >= low - *lowest ? highest : lowest;
  if (*highest > high + tolerance || *lowest < low - tolerance) {
    const auto at = static_cast<std::size_t>(outside - s.begin());
    plot.warnings.push_back(Message{"curvePlotOvershoot",
                                    {{"motion", motion},
                                     {"value", number(*outside, language, decimals)},
                                     {"angle", number(plot.xs[at], language, decimals)},
                                     {"low", number(low, language, decimals)},
                                     {"high", number(high, language, decimals)},
                                     {"unit", unit}}});
  }

  // A velocity against the motion inside the span: the follower turns back on its way.
  const std::vector<double>& v = plot.quantities[1].ys;
  double fastest = 0;
  for (const double value : v) fastest = std::max(fastest, std::fabs(value));
  const double direction = end > start ? 1.0 : -1.0;
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    if (direction * v[i] < -1e-6 * fastest) {
      plot.warnings.push_back(
          Message{"curvePlotReversal",
                  {{"motion", motion}, {"angle", number(plot.xs[i], language, decimals)}}});
      break;
    }
  }

  // The acceleration peak against the cycloidal law's for the same span and lift.
  double peak = 0;
  for (const double value : plot.quantities[2].ys) peak = std::max(peak, std::fabs(value));
  const double cycloidal = 2 * std::numbers::pi * lift / (beta * beta);
  if (peak > kAccelerationWarningRatio * cycloidal) {
    plot.warnings.push_back(Message{"curvePlotAcceleration",
                                    {{"peak", number(peak, language, decimals)},
                                     {"unit", unit + "/rad²"},
                                     {"ratio", number(peak / cycloidal, language, 1)},
                                     {"cycloidal", number(cycloidal, language, decimals)}}});
  }
}

}  // namespace

CurveEditorPlot curveEditorPlot(const CurveEditor& editor, Language language) {
  CurveEditorPlot plot;
  const CurveEditorInput& input = editor.input();
  const double scale = lengthDisplayScale(input.measurementUnit);
  for (const Derivative q : {Derivative::s, Derivative::v, Derivative::a, Derivative::j}) {
    plot.quantities[static_cast<std::size_t>(q)].title =
        conditionRowLabel(q, input.measurementUnit, language);
  }
  const double spanDegrees = input.betaDegrees;
  const double beta = spanDegrees * std::numbers::pi / 180;
  if (!(beta > 0) || !std::isfinite(beta)) return plot;

  const CustomCurveDefinition curve = coupledCurve(editor);
  std::optional<BuiltCustomCurve> built;
  try {
    built = buildCustomCurve(curve, beta);
  } catch (const CustomCurveError&) {
    // Coupled it cannot be built (the neighbours over-determine it): the live build is shown.
  }
  if (!built) built = editor.build();
  if (!built) return plot;

  plot.xs.reserve(kPlotSamples + 1);
  for (auto& quantity : plot.quantities) quantity.ys.reserve(kPlotSamples + 1);
  for (int i = 0; i <= kPlotSamples; ++i) {
    const double fraction = static_cast<double>(i) / kPlotSamples;
    const Svaj value = built->definition.evaluate(0, beta, beta * fraction);
    plot.xs.push_back(spanDegrees * fraction);
    plot.quantities[0].ys.push_back(value.s * scale);
    plot.quantities[1].ys.push_back(value.v * scale);
    plot.quantities[2].ys.push_back(value.a * scale);
    plot.quantities[3].ys.push_back(value.j * scale);
  }
  for (const CurveCondition& condition : curve.conditions) {
    if (!condition.value || !std::isfinite(*condition.value)) continue;
    plot.quantities[static_cast<std::size_t>(condition.derivative)].conditions.push_back(
        {condition.position * spanDegrees, *condition.value * scale, !typed(editor, condition)});
  }

  addMotionWarnings(plot, editor.input(), beta, language);
  return plot;
}

}  // namespace lobewright
