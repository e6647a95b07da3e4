/*
 * Turns the main controller's displayed solution, cam profile and dynamics into chart series and
 * table columns for the results panel, scaled to the display length unit. Each request first goes
 * through shownChartChoice or shownTableChoice, so a choice the follower cannot offer falls back
 * to the cam's SVAJ charts or to the contour table. Every builder checks its inputs first and,
 * when something is missing, fills `empty` through emptyMessage instead of data. Value vectors and
 * angle vectors of different lengths are cut with head to the shorter one, so every series and
 * table column pairs each angle with one value.
 */
#include "workspace/results_panel.h"

#include "geometry/follower_motion.h"
#include "i18n/number_text.h"
#include "workspace/displacement_chart.h"
#include "workspace/junctions_view.h"
#include "workspace/length_units.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace lobewright {

namespace {

// Series colours as "#rrggbb": SVAJ, force and pressure lines share the first; the two
// radius-of-curvature lines use the other two.
constexpr const char* kSvajColor = "#2563eb";
constexpr const char* kPitchRadiusColor = "#7c3aed";
constexpr const char* kSurfaceRadiusColor = "#ea580c";

// Below this a scaled value is noise of the calculation and shows as 0.
constexpr double kCellZero = 5e-7;

// Multiplies each model length by the display scale; every length series passes through here
// before it reaches a chart or table, while angles never do.
std::vector<double> scaled(const std::vector<double>& values, double scale) {
  std::vector<double> result(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) result[i] = values[i] * scale;
  return result;
}

// The cam's motion, or the follower's in time units.
Solution shownSolution(const MainController& controller, MotionReference reference) {
  // Dereferences the displayed solution without a check; both callers return early with an empty
  // message when there is none.
  const Solution& solution = *controller.displayedSolution();
  // For the follower the derivatives are turned into time units with the cam model's angular
  // velocity; the cam reference returns the solution as it is.
  return reference == MotionReference::follower
             ? followerMotion(solution, controller.camModel().angularVelocity())
             : solution;
}

std::string lengthLabel(const MainController& controller) {
  return std::string(lengthUnitLabel(controller.settings().measurementUnit, controller.language()));
}

// The units of S, V, A and J: per radian powers of the cam angle, or per second.
std::array<std::string, 4> svajUnits(const MainController& controller, MotionReference reference) {
  const std::string length = lengthLabel(controller);
  if (reference == MotionReference::follower) {
    // With a millimetre label this gives mm, mm/s, mm/s², mm/s³; the cam reference below gives
    // mm/rad, mm/rad², mm/rad³.
    return {length, length + "/s", length + "/s²", length + "/s³"};
  }
  return {length, length + "/rad", length + "/rad²", length + "/rad³"};
}

std::string translated(const MainController& controller, std::string_view key) {
  // Puts the current length unit into a translated text, as in the curvature series labels and
  // table headers.
  return withLengthUnit(translate(key, {}, controller.language()), lengthLabel(controller));
}

std::vector<std::vector<double>> pointColumns(const std::vector<double>& theta,
                                              const std::vector<PlanePoint>& points, double scale) {
  // Rows stop at the shorter input: 360 angles and 359 points give 359 rows. Only x and y are
  // scaled; the angle column stays as it is.
  const std::size_t n = std::min(theta.size(), points.size());
  std::vector<std::vector<double>> columns(3, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    columns[0][i] = theta[i];
    columns[1][i] = points[i].x * scale;
    columns[2][i] = points[i].y * scale;
  }
  return columns;
}

std::vector<double> head(const std::vector<double>& values, std::size_t n) {
  // Copies at most the first n values; when n is larger than the vector, all of it is copied.
  return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(n, values.size()))};
}

// What an empty chart or table says: why nothing could be solved or synthesised, and only when
// nothing is wrong, which law to choose.
Message emptyMessage(const MainController& controller, const char* selectKey) {
  // Precedence: the controller's display problem first, then a profile error, then the prompt for
  // the given key.
  if (controller.displayProblem()) return *controller.displayProblem();
  const std::optional<std::string>& profileError = controller.camModel().profileError();
  // A profile error is reported only when a solution is displayed; without one the prompt to
  // choose a law is shown instead.
  if (controller.displayedSolution() && profileError) {
    return Message{"profileUnavailable", {{"reason", *profileError}}};
  }
  return Message{selectKey, {}};
}

}  // namespace

// The dictionary keys of the choices; the forces choice uses "forcesTorque". The return after the
// switch covers values outside the enumerators.
std::string_view tableChoiceKey(TableChoice choice) {
  switch (choice) {
    case TableChoice::contour:
      return "contour";
    case TableChoice::pitch:
      return "pitch";
    case TableChoice::svajCam:
      return "svajCam";
    case TableChoice::svajFollower:
      return "svajFollower";
    case TableChoice::pressure:
      return "pressure";
    case TableChoice::curvature:
      return "curvature";
    case TableChoice::forces:
      return "forcesTorque";
  }
  return "contour";
}

std::string_view chartChoiceKey(ChartChoice choice) {
  switch (choice) {
    case ChartChoice::svajCam:
      return "svajCam";
    case ChartChoice::svajFollower:
      return "svajFollower";
    case ChartChoice::pressureCurvature:
      return "pressureCurvature";
    case ChartChoice::pressureInverseCurvature:
      return "pressureInverseCurvature";
    case ChartChoice::forces:
      return "forcesTorque";
  }
  return "svajCam";
}

// Pitch needs pitch points and curvature needs pitch radii in the profile; pressure depends only
// on a roller follower; every other table is always offered.
bool tableChoiceAvailable(const MainController& controller, TableChoice choice) {
  const std::optional<Profile>& profile = controller.camModel().profile();
  switch (choice) {
    case TableChoice::pitch:
      return profile && profile->pitchPoints.has_value();
    case TableChoice::pressure:
      return controller.camModel().follower() == FollowerType::roller;
    case TableChoice::curvature:
      return profile && profile->pitchCurvatureRadii.has_value();
    default:
      return true;
  }
}

// Only the two pressure-and-curvature charts need a roller follower; SVAJ and force charts are
// always available.
bool chartChoiceAvailable(const MainController& controller, ChartChoice choice) {
  return (choice != ChartChoice::pressureCurvature &&
          choice != ChartChoice::pressureInverseCurvature) ||
         controller.camModel().follower() == FollowerType::roller;
}

TableChoice shownTableChoice(const MainController& controller, TableChoice choice) {
  return tableChoiceAvailable(controller, choice) ? choice : TableChoice::contour;
}

ChartChoice shownChartChoice(const MainController& controller, ChartChoice choice) {
  return chartChoiceAvailable(controller, choice) ? choice : ChartChoice::svajCam;
}

std::array<std::string_view, 4> svajLetters(Language language) {
  if (language == Language::pt) return {"E", "V", "A", "P"};
  return {"S", "V", "A", "J"};
}

namespace {

// The contact force and the torque of the shown solution, or what is missing.
DynamicsOutcome shownDynamics(const MainController& controller) {
  // Without a dynamics outcome the forces prompt, or whatever emptyMessage puts before it, is
  // returned instead.
  const std::optional<DynamicsOutcome> outcome = controller.dynamicsOutcome();
  if (!outcome) return emptyMessage(controller, "selectCurveForces");
  return *outcome;
}

// Builds two charts, contact force in N and camshaft torque in N·m, each with a widened y range
// and markers at the segment boundaries. Forces are not scaled by the length unit.
ResultCharts forceCharts(const MainController& controller) {
  ResultCharts result;
  auto shown = shownDynamics(controller);
  if (const auto* problem = std::get_if<Message>(&shown)) {
    result.empty = *problem;
    return result;
  }
  const Dynamics& dynamics = std::get<Dynamics>(shown);
  const std::vector<double> boundaries = boundaryAngles(controller);
  const std::pair<const char*, const char*> kinds[] = {{"contactForce", "N"},
                                                       {"camshaftTorque", "N·m"}};
  for (const auto& [key, unit] : kinds) {
    ResultChart chart;
    chart.unit = unit;
    chart.yTitle = translate(key, {}, controller.language()) + " (" + unit + ")";
    // The key picks the data vector, so the order of `kinds` sets the chart order: force first,
    // then torque.
    const std::vector<double>& ys =
        std::string_view(key) == "contactForce" ? dynamics.contactForce : dynamics.torque;
    ChartSeries series{chart.yTitle, dynamics.theta, ys, kSvajColor};
    std::tie(chart.yLow, chart.yHigh) = widenedRange(series.ys, 0.1);
    chart.markers = boundaryMarkers(series.xs, series.ys, boundaries);
    chart.series.push_back(std::move(series));
    result.charts.push_back(std::move(chart));
  }
  return result;
}

}  // namespace

namespace {

// S, V, A and J of the shown solution as the cam or the follower moves, one chart each.
void addSvajCharts(ResultCharts& result, const MainController& controller, ChartChoice choice,
                   double scale) {
  // Only svajCam and svajFollower reach here, so any choice other than the cam's means the
  // follower.
  const MotionReference reference =
      choice == ChartChoice::svajCam ? MotionReference::cam : MotionReference::follower;
  const Solution shown = shownSolution(controller, reference);
  const auto letters = svajLetters(controller.language());
  const auto units = svajUnits(controller, reference);
  const std::vector<double> boundaries = boundaryAngles(controller);
  const std::vector<double> broken = brokenJunctionAngles(controller);
  // The four quantities in order S, V, A, J, matching the letters and units arrays by index.
  const std::vector<double>* values[4] = {&shown.S, &shown.V, &shown.A, &shown.J};
  for (int q = 0; q < 4; ++q) {
    ResultChart chart;
    chart.svaj = true;
    chart.letter = letters[q];
    chart.unit = units[q];
    chart.yTitle = chart.letter + " (" + chart.unit + ")";
    ChartSeries series{chart.letter, shown.theta, scaled(*values[q], scale), kSvajColor};
    std::tie(chart.yLow, chart.yHigh) = widenedRange(series.ys, 0.1);
    chart.markers = boundaryMarkers(series.xs, series.ys, boundaries);
    // Broken junction angles become markers the same way as the boundaries, but in their own list
    // so they can be drawn in the warning colour.
    chart.brokenJunctions = boundaryMarkers(series.xs, series.ys, broken);
    chart.series.push_back(std::move(series));
    result.charts.push_back(std::move(chart));
  }
}

// The radius of curvature of the pitch curve and of the surface, or with `inverse` the curvature
// (1/ρ). The radius axis ends at three times the pitch curve's largest radius, with arrows where
// a curve runs beyond.
ResultChart curvatureChart(const MainController& controller, const Profile& profile, bool inverse,
                           double scale) {
  // resultCharts checks that a solution is displayed before calling this.
  const std::vector<double>& theta = controller.displayedSolution()->theta;
  ResultChart curvature;
  const std::string length = lengthLabel(controller);
  curvature.unit = inverse ? "1/" + length : length;
  curvature.yTitle =
      inverse
          ? translate("curvatureInverse", {}, controller.language()) + " (" + curvature.unit + ")"
          : translate("curvatureRadiusOption", {}, controller.language()) + " (" + length + ")";
  // Pairs each optional radius list with its label key and colour; a missing list, usually the
  // surface's, is skipped and gives no series.
  const std::pair<const std::optional<std::vector<double>>*, std::pair<const char*, const char*>>
      radii[] = {
          {&profile.pitchCurvatureRadii,
           {inverse ? "pitchCurvatureInverse" : "pitchCurvatureRadius", kPitchRadiusColor}},
          {&profile.surfaceCurvatureRadii,
           {inverse ? "surfaceCurvatureInverse" : "surfaceCurvatureRadius", kSurfaceRadiusColor}}};
  for (const auto& [values, style] : radii) {
    if (!*values) continue;
    // Radii are cut to the angle count and then scaled; the angles are then cut to the radii's
    // length, so both sides match.
    std::vector<double> ys = scaled(head(**values, theta.size()), scale);
    // 1/ρ: a straight stretch (ρ infinite) has no curvature.
    if (inverse) {
      // Inversion happens after scaling, so 1/ρ is in 1/display unit: a 20 mm radius gives 0.05
      // 1/mm.
      for (double& y : ys) y = std::isinf(y) ? 0 : 1 / y;
    }
    curvature.series.push_back(
        {translated(controller, style.first), head(theta, ys.size()), std::move(ys), style.second});
  }
  if (inverse) {
    std::vector<double> all;
    for (const ChartSeries& series : curvature.series)
      all.insert(all.end(), series.ys.begin(), series.ys.end());
    // The inverse chart takes its range from every value with no clipping and no arrows.
    std::tie(curvature.yLow, curvature.yHigh) = niceRange(all);
  } else {
    // Starts at 0 and skips non-finite values, so negative or missing lifts never lower the limit.
    double largestLift = 0;
    for (const double s : controller.displayedSolution()->S) {
      if (std::isfinite(s)) largestLift = std::max(largestLift, s);
    }
    // Uses the primitive radius when the profile has one, otherwise the base radius.
    const double pitch = profile.primitiveRadius.value_or(profile.baseRadius);
    // Primitive radius 30, largest lift 10 and scale 1 give a limit of 3 × 40 = 120, so the axis
    // ends at ±120.
    const double limit = kCurvatureAxisFactor * std::fabs(pitch + largestLift) * scale;
    std::vector<double> kept;
    for (const ChartSeries& series : curvature.series) {
      for (const double y : series.ys) {
        // Clamping keeps huge radii near straight stretches from stretching the range past the
        // limit; non-finite radii are left out.
        if (std::isfinite(y)) kept.push_back(std::clamp(y, -limit, limit));
      }
    }
    std::tie(curvature.yLow, curvature.yHigh) = niceRange(kept);
    // niceRange can round outward past the limit, so both ends are cut back to ±limit.
    curvature.yLow = std::max(curvature.yLow, -limit);
    curvature.yHigh = std::min(curvature.yHigh, limit);
    // If the cut leaves an empty or inverted range, or a NaN end, the unclipped nice range is used
    // instead.
    if (!(curvature.yHigh > curvature.yLow))
      std::tie(curvature.yLow, curvature.yHigh) = niceRange(kept);
    // Each series gets arrows for its stretches outside the final range, infinite radii included.
    for (const ChartSeries& series : curvature.series) {
      const auto arrows =
          clippedArrows(series.xs, series.ys, curvature.yLow, curvature.yHigh, series.color);
      curvature.arrows.insert(curvature.arrows.end(), arrows.begin(), arrows.end());
    }
  }
  return curvature;
}

}  // namespace

ResultCharts resultCharts(const MainController& controller, ChartChoice choice) {
  ResultCharts result;
  choice = shownChartChoice(controller, choice);
  const double scale = lengthDisplayScale(controller.settings().measurementUnit);
  // Force charts return straight away; they need neither the length scale nor the displayed
  // solution.
  if (choice == ChartChoice::forces) return forceCharts(controller);
  const bool inverse = choice == ChartChoice::pressureInverseCurvature;
  // Both SVAJ choices share this branch and need only a displayed solution, not a profile.
  if (choice != ChartChoice::pressureCurvature && !inverse) {
    if (!controller.displayedSolution()) {
      result.empty =
          emptyMessage(controller, choice == ChartChoice::svajCam ? "selectCurveCamSvaj"
                                                                  : "selectCurveFollowerSvaj");
      return result;
    }
    addSvajCharts(result, controller, choice, scale);
    return result;
  }

  const std::optional<Profile>& profile = controller.camModel().profile();
  if (!controller.displayedSolution() || !profile) {
    result.empty = emptyMessage(controller, "selectCurvePressureCurvature");
    return result;
  }
  const std::vector<double>& theta = controller.displayedSolution()->theta;
  ResultChart pressure;
  pressure.yTitle = translate("pressureAngleDegrees", {}, controller.language());
  pressure.unit = "°";
  // Angles and pressure angles are each cut to the other's length; pressure angles stay in degrees
  // without scaling.
  pressure.series.push_back({pressure.yTitle, head(theta, profile->pressureAngles.size()),
                             head(profile->pressureAngles, theta.size()), kSvajColor});
  std::tie(pressure.yLow, pressure.yHigh) = niceRange(pressure.series[0].ys);
  result.charts.push_back(std::move(pressure));

  result.charts.push_back(curvatureChart(controller, *profile, inverse, scale));
  return result;
}

std::vector<ChartArrow> clippedArrows(const std::vector<double>& xs, const std::vector<double>& ys,
                                      double low, double high, const std::string& color) {
  std::vector<ChartArrow> arrows;
  const std::size_t n = std::min(xs.size(), ys.size());
  // NaN compares false on both sides and counts as in range, so it ends a run of values outside.
  const auto side = [&](double y) { return y > high ? 1 : y < low ? -1 : 0; };  // NaN: 0
  for (std::size_t i = 0; i < n;) {
    const int beyond = side(ys[i]);
    if (beyond == 0) {
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < n && side(ys[last + 1]) == beyond) ++last;
    // One arrow per run at the middle angle: ys {1, 5, 6, 2} with high 4 give a single upward
    // arrow at (xs[1] + xs[2]) / 2.
    arrows.push_back({(xs[i] + xs[last]) / 2, beyond > 0, color});
    i = last + 1;
  }
  return arrows;
}

namespace {

constexpr char kAngleHeader[] = "θ (°)";

// The contour's or the pitch curve's points, by angle.
ResultTable pointTable(const MainController& controller, bool pitch) {
  ResultTable table;
  const std::optional<Solution>& solution = controller.displayedSolution();
  const std::optional<Profile>& profile = controller.camModel().profile();
  // The pitch table also needs pitch points, which holds even when the caller skips
  // tableChoiceAvailable.
  if (!solution || !profile || (pitch && !profile->pitchPoints)) {
    table.empty = emptyMessage(controller, pitch ? "selectCurvePitch" : "selectCurveContour");
    return table;
  }
  const double scale = lengthDisplayScale(controller.settings().measurementUnit);
  const std::string length = lengthLabel(controller);
  table.headers = {translate("angle", {}, controller.language()) + " (°)", "X (" + length + ")",
                   "Y (" + length + ")"};
  table.columns =
      pointColumns(solution->theta, pitch ? *profile->pitchPoints : profile->points, scale);
  return table;
}

ResultTable svajTable(const MainController& controller, MotionReference reference) {
  ResultTable table;
  if (!controller.displayedSolution()) {
    table.empty =
        emptyMessage(controller, reference == MotionReference::cam ? "selectCurveCamSvaj"
                                                                   : "selectCurveFollowerSvaj");
    return table;
  }
  const double scale = lengthDisplayScale(controller.settings().measurementUnit);
  const Solution shown = shownSolution(controller, reference);
  const auto letters = svajLetters(controller.language());
  const auto units = svajUnits(controller, reference);
  table.headers.push_back(kAngleHeader);
  table.columns.push_back(shown.theta);
  const std::vector<double>* values[4] = {&shown.S, &shown.V, &shown.A, &shown.J};
  for (int q = 0; q < 4; ++q) {
    table.headers.push_back(std::string(letters[q]) + " (" + units[q] + ")");
    // Each value column is cut to the angle count, and rows() counts the angle column.
    table.columns.push_back(scaled(head(*values[q], shown.theta.size()), scale));
  }
  return table;
}

ResultTable pressureTable(const MainController& controller) {
  ResultTable table;
  const std::optional<Solution>& solution = controller.displayedSolution();
  const std::optional<Profile>& profile = controller.camModel().profile();
  if (!solution || !profile) {
    table.empty = emptyMessage(controller, "selectCurvePressure");
    return table;
  }
  table.headers = {kAngleHeader, translate("pressureAngleDegrees", {}, controller.language())};
  // Both columns are cut to the shorter of angles and pressure angles.
  table.columns = {head(solution->theta, profile->pressureAngles.size()),
                   head(profile->pressureAngles, solution->theta.size())};
  return table;
}

// The pitch curve's and the surface's radii of curvature; a surface without them shows dashes.
ResultTable curvatureTable(const MainController& controller) {
  ResultTable table;
  const std::optional<Solution>& solution = controller.displayedSolution();
  const std::optional<Profile>& profile = controller.camModel().profile();
  if (!solution || !profile || !profile->pitchCurvatureRadii) {
    table.empty = emptyMessage(controller, "selectCurveCurvature");
    return table;
  }
  const double scale = lengthDisplayScale(controller.settings().measurementUnit);
  const std::vector<double>& pitch = *profile->pitchCurvatureRadii;
  // A surface without radii gets a NaN column the length of the pitch radii, which tableCellText
  // shows as dashes.
  const std::vector<double> surface = profile->surfaceCurvatureRadii
                                          ? *profile->surfaceCurvatureRadii
                                          : std::vector<double>(pitch.size(), std::nan(""));
  // Rows are the shortest of angles, pitch radii and surface radii.
  const std::size_t n = std::min({solution->theta.size(), pitch.size(), surface.size()});
  table.headers = {kAngleHeader, translated(controller, "pitchCurvatureRadius"),
                   translated(controller, "surfaceCurvatureRadius")};
  table.columns = {head(solution->theta, n), scaled(head(pitch, n), scale),
                   scaled(head(surface, n), scale)};
  return table;
}

ResultTable forceTable(const MainController& controller) {
  ResultTable table;
  auto shown = shownDynamics(controller);
  if (const auto* problem = std::get_if<Message>(&shown)) {
    table.empty = *problem;
    return table;
  }
  // Non-const so the three vectors can be moved out of the local copy instead of copied.
  Dynamics& dynamics = std::get<Dynamics>(shown);
  table.headers = {kAngleHeader, translate("contactForce", {}, controller.language()) + " (N)",
                   translate("camshaftTorque", {}, controller.language()) + " (N·m)"};
  table.columns = {std::move(dynamics.theta), std::move(dynamics.contactForce),
                   std::move(dynamics.torque)};
  return table;
}

}  // namespace

ResultTable resultTable(const MainController& controller, TableChoice choice) {
  // The fallback is applied first, so an unavailable pitch, pressure or curvature request shows
  // the contour table.
  switch (shownTableChoice(controller, choice)) {
    case TableChoice::contour:
      return pointTable(controller, false);
    case TableChoice::pitch:
      return pointTable(controller, true);
    case TableChoice::svajCam:
      return svajTable(controller, MotionReference::cam);
    case TableChoice::svajFollower:
      return svajTable(controller, MotionReference::follower);
    case TableChoice::pressure:
      return pressureTable(controller);
    case TableChoice::curvature:
      return curvatureTable(controller);
    case TableChoice::forces:
      return forceTable(controller);
  }
  // Reached only for a value outside the enumerators: no headers, no columns and no empty message.
  return {};
}

std::string tableCellText(double value, int decimals, Language language) {
  // NaN and infinities, such as the NaN surface radii or infinite radii, show as a dash.
  if (!std::isfinite(value)) return "—";
  // Any value within ±5e-7 counts as zero, so 3e-7 is printed as 0.
  if (std::fabs(value) < kCellZero) value = 0;
  // Decimals outside 0 to 10 are clamped: 12 becomes 10 and −1 becomes 0.
  decimals = std::clamp(decimals, 0, 10);
  return formatLocaleNumber(value, language, decimals, decimals);
}

}  // namespace lobewright
