/*
 * Prepares and runs the editor for one custom curve law. From the main controller it builds the
 * editor's input for an existing curve or a new one, including the closed cycle around the edited
 * segment, and it writes that input as a snapshot record and reads it back. CurveEditor keeps a
 * working copy of the curve and the sorted interior stations that its conditions sit at. Every
 * change ends in edited(), which rebuilds the curve at once so that build_ always matches the
 * latest state. apply hands back the finished definition only while that build succeeded.
 */
#include "workspace/curve_editor.h"

#include "base/angles.h"
#include "base/decimal.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "engine/curve_conditions.h"
#include "engine/cycle.h"
#include "model/enum_text.h"
#include "model/units.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "workspace/length_units.h"
#include "workspace/main_controller.h"
#include "workspace/segment_edits.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace lobewright {

namespace {

// Positions closer than this are the same place, as the curve builder keys them.
constexpr double kSamePlace = 1e-10;

// The tolerance is absolute, so 0.5 and 0.5 + 1e-11 count as one place and therefore one station.
bool samePlace(double a, double b) {
  return std::fabs(a - b) <= kSamePlace;
}

// Positions 0 and 1 are end conditions, and only positions strictly between them become stations.
bool interior(double position) {
  return position > 0 && position < 1;
}

double endPosition(CurveEnd end) {
  return end == CurveEnd::initial ? 0.0 : 1.0;
}

long long nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The id is the curve id, the quantity's text, 0 for the initial end or 1 for the final end, and
// the current milliseconds, joined by dashes.
std::string endConditionId(const std::string& curveId, Derivative quantity, CurveEnd end) {
  return curveId + "-" + std::string(enumText(quantity)) + (end == CurveEnd::initial ? "0" : "1") +
         "-" + std::to_string(nowMilliseconds());
}

// Two interior conditions typed within one millisecond still get distinct ids.
std::string interiorConditionId(const std::string& curveId) {
  // There are 36 characters, so picks from 0 to 35 reach every one of them; the engine is seeded
  // once per thread.
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 35);
  std::string id = curveId + "-condition-" + std::to_string(nowMilliseconds()) + "-";
  for (int i = 0; i < 4; ++i) id += kDigits[pick(random)];
  return id;
}

// Returns 0 for an empty list, and so the callers' lower bounds take over.
int highestOrder(const std::vector<CurveCondition>& conditions) {
  int highest = 0;
  for (const CurveCondition& condition : conditions) {
    highest = std::max(highest, derivativeOrder(condition.derivative));
  }
  return highest;
}

// evenlySpaced(3) gives 0.25, 0.5 and 0.75, and a count of 0 or less gives an empty list.
std::vector<double> evenlySpaced(int count) {
  std::vector<double> knots;
  for (int i = 0; i < count; ++i) knots.push_back(static_cast<double>(i + 1) / (count + 1));
  return knots;
}

// A B-spline opens with every field the editor shows: degree, coefficients, mode and as many
// interior knots as the coefficients leave.
void normaliseBSpline(CustomCurveDefinition& curve) {
  // Example: with no degree and four conditions whose highest order is 2, the degree is 3, the
  // count is max(4, 4) = 4 and there are no interior knots. With six conditions the count is 6,
  // which leaves two knots at 1/3 and 2/3. Stored knots are kept only when there are already
  // exactly as many as needed.
  const int degree = curve.degree.value_or(std::max(3, highestOrder(curve.conditions)));
  const int count = std::max(
      degree + 1, curve.controlPointCount.value_or(static_cast<int>(curve.conditions.size())));
  curve.degree = degree;
  curve.controlPointCount = count;
  curve.bSplineKnotMode = curve.bSplineKnotMode.value_or(KnotMode::uniform);
  const int interiorCount = count - degree - 1;
  if (!curve.bSplineInteriorKnots ||
      static_cast<int>(curve.bSplineInteriorKnots->size()) != interiorCount) {
    curve.bSplineInteriorKnots = evenlySpaced(interiorCount);
  }
}

// Interior positions are sorted and merged within kSamePlace; for example 0.5, 0.25 and 0.5 give
// the stations 0.25 and 0.5.
std::vector<double> stationsOf(const std::vector<CurveCondition>& conditions) {
  std::vector<double> positions;
  for (const CurveCondition& condition : conditions) {
    if (interior(condition.position)) positions.push_back(condition.position);
  }
  std::sort(positions.begin(), positions.end());
  std::vector<double> stations;
  for (double position : positions) {
    if (stations.empty() || !samePlace(stations.back(), position)) stations.push_back(position);
  }
  return stations;
}

// Example: roundTo(12.345678, 2) scales to 1234.5678, rounds to 1235 and returns 12.35.
double roundTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// The cycle as the solve closes it, with the edited curve in its segment.
CurveEditorContext editorContext(const MainController& controller, std::size_t segment,
                                 const CustomCurveDefinition& instance) {
  const auto& points = controller.points();
  std::vector<std::string> curves = controller.selectedCurves();
  // Gives one law per segment: extra laws are dropped and missing ones are filled with empty
  // codes.
  curves.resize(points.empty() ? 0 : points.size() - 1);
  // The edited segment names the instance even when the curve is new and the controller does not
  // hold it yet.
  if (segment < curves.size()) curves[segment] = instance.id;
  ClosedCycle closed = closeCycle(points, curves, kWorkspaceClosingThreshold);
  CurveEditorContext context{std::move(closed.points), std::move(closed.curves),
                             controller.customCurves(), controller.curveMatchMode()};
  // The editor's working copy is the only definition of the edited curve, so any stored copy with
  // the same id is removed from the neighbours' list.
  std::erase_if(context.customCurves,
                [&](const CustomCurveDefinition& c) { return c.id == instance.id; });
  return context;
}

CurveEditorInput curveEditorInput(const MainController& controller, std::size_t segment,
                                  CustomCurveDefinition instance) {
  const auto& points = controller.points();
  const ProjectSettings& settings = controller.settings();
  CurveEditorContext context = editorContext(controller, segment, instance);
  // The span is the segment's rise in x, rounded by round9, or 0 when the segment has no following
  // point.
  return {segment,
          std::move(instance),
          segment + 1 < points.size() ? round9(points[segment + 1].x - points[segment].x) : 0.0,
          settings.displayDecimalPlaces,
          settings.measurementUnit,
          std::move(context)};
}

// An empty id never matches, even when some stored curve has an empty id.
std::optional<CustomCurveDefinition> curveNamed(const std::vector<CustomCurveDefinition>& curves,
                                                const std::string& id) {
  const auto found = std::find_if(curves.begin(), curves.end(),
                                  [&](const CustomCurveDefinition& c) { return c.id == id; });
  if (id.empty() || found == curves.end()) return std::nullopt;
  return *found;
}

std::optional<CurveEditorContext> readEditorContext(JsonView record) {
  const auto points = record.find("points");
  const auto curves = record.find("curves");
  const auto custom = record.find("customCurves");
  // points, curves and customCurves are required, and curves must be an array.
  if (!points || !curves || !curves->isArray() || !custom) return std::nullopt;
  CurveEditorContext context;
  auto pointList = readPointList(*points);
  auto customList = readCustomCurveList(*custom);
  if (!pointList || !customList) return std::nullopt;
  context.points = std::move(*pointList);
  context.customCurves = std::move(*customList);
  for (const JsonView code : *curves) {
    if (!code.isString()) return std::nullopt;
    context.curves.emplace_back(code.string());
  }
  // A context is kept only when it has exactly one law fewer than points; a missing or unreadable
  // match mode leaves the default.
  if (context.curves.size() + 1 != context.points.size()) return std::nullopt;
  if (const auto mode = record.find("curveMatchMode"); mode && mode->isString()) {
    context.matchMode = parseEnum<MatchMode>(mode->string()).value_or(MatchMode::va);
  }
  return context;
}

}  // namespace

std::optional<CurveEditorInput> customCurveEditorInput(const MainController& controller,
                                                       std::size_t segment) {
  const auto& selected = controller.selectedCurves();
  // Gives none when the segment has no law or its law names no custom curve.
  if (segment >= selected.size()) return std::nullopt;
  auto curve = curveNamed(controller.customCurves(), selected[segment]);
  if (!curve) return std::nullopt;
  return curveEditorInput(controller, segment, std::move(*curve));
}

std::optional<CurveEditorInput> newCurveEditorInput(const MainController& controller,
                                                    std::size_t segment, CurveFamily family) {
  // The controller is left unchanged: the new curve exists only in the Segments built here until
  // the editor applies it.
  const std::string id = generateCustomCurveId(family);
  const Segments segments =
      withNewCustomCurve(controller.segments(), segment, family, id, controller.curveMatchMode());
  auto curve = curveNamed(segments.customCurves, id);
  if (!curve) return std::nullopt;
  return curveEditorInput(controller, segment, std::move(*curve));
}

// readCurveEditorSnapshot reads this record back; the context member is written only when the
// input has one.
std::string curveEditorSnapshotJson(const CurveEditorInput& input) {
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  w.key("segmentIndex");
  w.value(static_cast<int>(input.segmentIndex));
  w.key("instance");
  writeJson(w, input.instance);
  w.key("betaDegrees");
  w.value(input.betaDegrees);
  w.key("displayDecimalPlaces");
  w.value(input.displayDecimalPlaces);
  w.key("measurementUnit");
  w.value(enumText(input.measurementUnit));
  if (input.context) {
    w.key("context");
    w.beginObject();
    w.key("points");
    w.beginArray();
    for (const Point& point : input.context->points) writeJson(w, point);
    w.endArray();
    w.key("curves");
    w.beginArray();
    for (const std::string& code : input.context->curves) w.value(code);
    w.endArray();
    w.key("customCurves");
    w.beginArray();
    for (const CustomCurveDefinition& curve : input.context->customCurves) writeJson(w, curve);
    w.endArray();
    w.key("curveMatchMode");
    w.value(enumText(input.context->matchMode));
    w.endObject();
  }
  w.endObject();
  return w.take();
}

std::optional<CurveEditorInput> readCurveEditorSnapshot(std::string_view json) {
  const auto document = JsonDocument::parse(json);
  if (!document || !document->root().isObject()) return std::nullopt;
  const JsonView record = document->root();
  const auto instance = record.find("instance");
  const auto segment = record.find("segmentIndex");
  const auto beta = record.find("betaDegrees");
  if (!instance || !instance->isObject() || !segment || !segment->isNumber() || !beta ||
      !beta->isNumber()) {
    return std::nullopt;
  }
  // The index must be a whole number from 0 to 1e9, so 2.5, -1 and NaN are all rejected.
  const double index = segment->number();
  if (!std::isfinite(index) || index < 0 || index != std::floor(index) || index > 1e9) {
    return std::nullopt;
  }
  // The span must be finite and positive, because the editor builds the curve over it.
  if (!std::isfinite(beta->number()) || beta->number() <= 0) return std::nullopt;
  auto curve = readCustomCurveRecord(*instance);
  if (!curve) return std::nullopt;
  CurveEditorInput input{static_cast<std::size_t>(index),
                         std::move(*curve),
                         beta->number(),
                         2,
                         MeasurementUnit::mm,
                         std::nullopt};
  if (const auto decimals = record.find("displayDecimalPlaces"); decimals && decimals->isNumber()) {
    const double d = decimals->number();
    // The cast truncates after the clamp, so 3.9 gives 3 and 12 gives 8.
    if (std::isfinite(d)) input.displayDecimalPlaces = static_cast<int>(std::clamp(d, 0.0, 8.0));
  }
  if (const auto unit = record.find("measurementUnit"); unit && unit->isString()) {
    input.measurementUnit =
        parseEnum<MeasurementUnit>(unit->string()).value_or(MeasurementUnit::mm);
  }
  // A context that breaks its rules is left out: the curve is then drawn on its own.
  if (const auto context = record.find("context"); context && context->isObject()) {
    input.context = readEditorContext(*context);
  }
  return input;
}

// Finds the segment that receives a saved curve: the first segment whose law already uses its id,
// otherwise the segment it was opened for while that segment still exists, otherwise none.
std::optional<std::size_t> editedCurveSegment(const std::vector<std::string>& selectedCurves,
                                              const std::string& curveId,
                                              std::optional<std::size_t> openedFor) {
  const auto used = std::find(selectedCurves.begin(), selectedCurves.end(), curveId);
  if (used != selectedCurves.end()) return static_cast<std::size_t>(used - selectedCurves.begin());
  if (openedFor && *openedFor < selectedCurves.size()) return openedFor;
  return std::nullopt;
}

// The instance is copied into curve_, and a B-spline is first filled out with every field the
// editor shows. The stations are then read from the conditions, and one build runs so that the
// opening state already has a build or lacks one.
CurveEditor::CurveEditor(CurveEditorInput input)
    : input_(std::move(input)), curve_(input_.instance) {
  if (bSpline()) normaliseBSpline(curve_);
  stations_ = stationsOf(curve_.conditions);
  edited();
}

// A polynomial with no mode stored is not condition-driven.
bool CurveEditor::conditionDriven() const {
  return !bSpline() && curve_.polynomialMode == PolynomialMode::conditionDriven;
}

// Example: six conditions whose highest order is 3 give max(1, 5, 3) = 5; no conditions give 1.
int CurveEditor::currentDegree() const {
  return std::max(
      {1, static_cast<int>(curve_.conditions.size()) - 1, highestOrder(curve_.conditions)});
}

// Example: degree 5 with 8 coefficients gives order 6, 14 knots and 2 interior knots. With 10
// conditions the balance is -2, which is overdetermined.
BSplineShape CurveEditor::bSplineShape() const {
  BSplineShape shape;
  shape.order = curve_.degree.value_or(0) + 1;
  shape.coefficients = curve_.controlPointCount.value_or(0);
  shape.totalKnots = shape.coefficients + shape.order;
  shape.interiorKnots = std::max(0, shape.totalKnots - 2 * shape.order);
  shape.balance = shape.coefficients - static_cast<int>(curve_.conditions.size());
  shape.status = shape.balance == 0  ? BalanceStatus::determined
                 : shape.balance > 0 ? BalanceStatus::underdetermined
                                     : BalanceStatus::overdetermined;
  return shape;
}

// The gap is measured in percent: 2 decimals give 0.01 percent between stations or from the ends.
int CurveEditor::decimals() const {
  return std::clamp(input_.displayDecimalPlaces, 0, 8);
}

double CurveEditor::minimumGap() const {
  return std::pow(10.0, -decimals());
}

std::vector<Derivative> CurveEditor::rows() const {
  // An automatic polynomial takes its end derivatives from its neighbours, so without stations
  // only displacement has anything to edit.
  if (automaticPolynomial() && stations_.empty()) return {Derivative::s};
  return {Derivative::s, Derivative::v, Derivative::a, Derivative::j};
}

bool CurveEditor::endEditable(Derivative quantity) const {
  return quantity == Derivative::s || !automaticPolynomial();
}

std::vector<CurveCondition>::iterator CurveEditor::findCondition(double position,
                                                                 Derivative quantity) {
  // Returns the first condition with this quantity at the same place within kSamePlace.
  return std::find_if(curve_.conditions.begin(), curve_.conditions.end(),
                      [&](const CurveCondition& c) {
                        return c.derivative == quantity && samePlace(c.position, position);
                      });
}

std::vector<CurveCondition>::const_iterator CurveEditor::findCondition(double position,
                                                                       Derivative quantity) const {
  return std::find_if(curve_.conditions.begin(), curve_.conditions.end(),
                      [&](const CurveCondition& c) {
                        return c.derivative == quantity && samePlace(c.position, position);
                      });
}

bool CurveEditor::endUsed(Derivative quantity, CurveEnd end) const {
  return findCondition(endPosition(end), quantity) != curve_.conditions.end();
}

std::optional<double> CurveEditor::endValue(Derivative quantity, CurveEnd end) const {
  const auto found = findCondition(endPosition(end), quantity);
  return found == curve_.conditions.end() ? std::nullopt : found->value;
}

std::optional<double> CurveEditor::interiorValue(std::size_t station, Derivative quantity) const {
  if (station >= stations_.size()) return std::nullopt;
  const auto found = findCondition(stations_[station], quantity);
  return found == curve_.conditions.end() ? std::nullopt : found->value;
}

std::vector<double> CurveEditor::interiorKnots() const {
  return curve_.bSplineInteriorKnots.value_or(std::vector<double>());
}

void CurveEditor::setEndValue(Derivative quantity, CurveEnd end, double value) {
  // Changes are ignored for ends that cannot be edited and for non-finite values; otherwise an
  // existing condition is updated, or a new one is added with a fresh id.
  if (!endEditable(quantity) || !std::isfinite(value)) return;
  if (const auto found = findCondition(endPosition(end), quantity);
      found != curve_.conditions.end()) {
    found->value = value;
  } else {
    curve_.conditions.push_back(
        {endConditionId(curve_.id, quantity, end), endPosition(end), quantity, value});
  }
  edited();
}

void CurveEditor::setEndUsed(Derivative quantity, CurveEnd end, bool used) {
  // Displacement is required at both ends: it has no check box.
  if (quantity == Derivative::s || !endEditable(quantity)) return;
  const auto found = findCondition(endPosition(end), quantity);
  // When the condition already is or is not there as asked, nothing changes and no rebuild runs.
  if (used == (found != curve_.conditions.end())) return;
  if (used) {
    // A blank in a condition-driven polynomial keeps the junction smooth until a value is typed.
    curve_.conditions.push_back({endConditionId(curve_.id, quantity, end), endPosition(end),
                                 quantity, conditionDriven() ? Nullable<double>() : 0.0});
  } else {
    curve_.conditions.erase(found);
  }
  edited();
}

bool CurveEditor::clearEndValue(Derivative quantity, CurveEnd end) {
  // Only a condition-driven polynomial can blank an end derivative. The condition stays in place
  // with no value and is built as zero, and false means nothing changed.
  if (!conditionDriven() || quantity == Derivative::s) return false;
  const auto found = findCondition(endPosition(end), quantity);
  if (found == curve_.conditions.end()) return false;
  found->value.reset();
  edited();
  return true;
}

void CurveEditor::setInteriorValue(std::size_t station, Derivative quantity,
                                   std::optional<double> value) {
  // An empty value removes this quantity's condition at the station. The station itself stays in
  // stations_ even when no condition is left there.
  if (station >= stations_.size() || (value && !std::isfinite(*value))) return;
  const double position = stations_[station];
  const auto found = findCondition(position, quantity);
  if (!value) {
    if (found == curve_.conditions.end()) return;
    curve_.conditions.erase(found);
  } else if (found != curve_.conditions.end()) {
    found->value = *value;
  } else {
    curve_.conditions.push_back({interiorConditionId(curve_.id), position, quantity, *value});
  }
  edited();
}

void CurveEditor::setStationPosition(std::size_t station, double percent) {
  if (station >= stations_.size() || !std::isfinite(percent)) return;
  const double gap = minimumGap();
  // Example: with 2 decimals and stations 0.25 and 0.5, moving station 0 to 60 percent clamps to
  // 49.99, which is stored as 0.4999.
  const double low = (station > 0 ? stations_[station - 1] * 100 : 0.0) + gap;
  const double high = (station + 1 < stations_.size() ? stations_[station + 1] * 100 : 100.0) - gap;
  // Neighbours already closer than two gaps (from a file) leave no room to move.
  if (low > high) return;
  const double position = std::clamp(percent, low, high) / 100;
  const double old = stations_[station];
  // Every interior condition at the old place moves with the station, so all rows of the column
  // stay together.
  for (CurveCondition& condition : curve_.conditions) {
    if (interior(condition.position) && samePlace(condition.position, old)) {
      condition.position = position;
    }
  }
  stations_[station] = position;
  edited();
}

// before may equal the station count, which inserts after the last station, up to 100 percent.
bool CurveEditor::canInsertStation(std::size_t before) const {
  if (before > stations_.size()) return false;
  const double start = before > 0 ? stations_[before - 1] * 100 : 0.0;
  const double end = before < stations_.size() ? stations_[before] * 100 : 100.0;
  // Percent values come from fractions × 100; a gap of exactly two minimum gaps must not fail by
  // a rounding error.
  return end - start >= 2 * minimumGap() - 1e-9;
}

void CurveEditor::insertStation(std::size_t before) {
  if (!canInsertStation(before)) return;
  const double start = before > 0 ? stations_[before - 1] * 100 : 0.0;
  const double end = before < stations_.size() ? stations_[before] * 100 : 100.0;
  const double gap = minimumGap();
  // Example: with one station at 0.25, inserting before it takes the middle of 0 and 25, which is
  // 12.5 percent, kept at least one gap from each side, and the station 0.125 is added. The new
  // station holds no conditions yet.
  const double middle =
      std::max(start + gap, std::min(roundTo((start + end) / 2, decimals()), end - gap));
  stations_.insert(stations_.begin() + static_cast<std::ptrdiff_t>(before), middle / 100);
  edited();
}

void CurveEditor::removeStation(std::size_t station) {
  if (station >= stations_.size()) return;
  const double position = stations_[station];
  // Every condition at the station's place is deleted along with it, whatever its quantity.
  std::erase_if(curve_.conditions, [&](const CurveCondition& c) {
    return interior(c.position) && samePlace(c.position, position);
  });
  stations_.erase(stations_.begin() + static_cast<std::ptrdiff_t>(station));
  edited();
}

void CurveEditor::setPolynomialMode(PolynomialMode mode) {
  // An absent mode counts as automatic, so choosing automatic for such a curve changes nothing.
  if (bSpline() || mode == curve_.polynomialMode.value_or(PolynomialMode::automatic)) return;
  curve_.polynomialMode = mode;
  // The other mode gives the end derivatives another meaning: they start over from nothing.
  std::erase_if(curve_.conditions, [](const CurveCondition& c) {
    return !interior(c.position) && c.derivative != Derivative::s;
  });
  edited();
}

// Knots are reset to even spacing only when their number changes, and then any hand-placed
// positions are lost.
void CurveEditor::resizeInteriorKnots(int count) {
  if (!curve_.bSplineInteriorKnots ||
      static_cast<int>(curve_.bSplineInteriorKnots->size()) != count) {
    curve_.bSplineInteriorKnots = evenlySpaced(count);
  }
}

void CurveEditor::setOrder(double order) {
  if (!bSpline() || !std::isfinite(order)) return;
  // Example: a requested order of 4 with 2 interior knots gives 10 total knots, and setTotalKnots
  // then clamps that again.
  const int m = std::clamp(static_cast<int>(std::clamp(std::trunc(order), -1e6, 1e6)),
                           kMinBSplineOrder, kMaxBSplineOrder);
  const int interiorKnots = bSplineShape().interiorKnots;
  curve_.degree = m - 1;
  setTotalKnots(2 * m + interiorKnots);
}

void CurveEditor::setTotalKnots(double total) {
  if (!bSpline() || !std::isfinite(total)) return;
  // A B-spline with no degree counts as order 6 here. k ranges from 2m up to m +
  // kMaxBSplineCoefficients.
  const int m = curve_.degree.value_or(5) + 1;
  const int k = std::clamp(static_cast<int>(std::clamp(std::trunc(total), -1e6, 1e6)), 2 * m,
                           m + kMaxBSplineCoefficients);
  curve_.degree = m - 1;
  // Example: order 6 with 14 total knots gives 8 coefficients and 2 interior knots.
  curve_.controlPointCount = k - m;
  resizeInteriorKnots(k - 2 * m);
  edited();
}

void CurveEditor::setKnotMode(KnotMode mode) {
  if (!bSpline()) return;
  curve_.bSplineKnotMode = mode;
  // Switching to manual makes sure there is one stored knot per interior knot of the shape.
  if (mode == KnotMode::manual) resizeInteriorKnots(bSplineShape().interiorKnots);
  edited();
}

void CurveEditor::setInteriorKnot(std::size_t knot, double percent) {
  if (!bSpline() || !curve_.bSplineInteriorKnots || !std::isfinite(percent)) return;
  std::vector<double>& knots = *curve_.bSplineInteriorKnots;
  if (knot >= knots.size()) return;
  // The gap is a fraction here, for example 0.0001 with 2 decimals. It keeps knots off the ends
  // but not apart from their neighbours.
  const double gap = minimumGap() / 100;
  const double low = knot > 0 ? knots[knot - 1] : gap;
  const double high = knot + 1 < knots.size() ? knots[knot + 1] : 1 - gap;
  // Example: with knots 0.3 and 0.6, setting knot 0 to 70 percent is held at 0.6, its right
  // neighbour.
  knots[knot] = std::max(low, std::min(percent / 100, high));
  edited();
}

std::optional<Message> CurveEditor::statusMessage() const {
  // Polynomials have no balance to report; a B-spline reports its balance with the counts filled
  // into the message.
  if (!bSpline()) return std::nullopt;
  const BSplineShape shape = bSplineShape();
  switch (shape.status) {
    case BalanceStatus::determined:
      return Message{"bSplineSystemDetermined",
                     {{"conditions", std::to_string(curve_.conditions.size())},
                      {"coefficients", std::to_string(shape.coefficients)}}};
    case BalanceStatus::underdetermined:
      return Message{"bSplineSystemMissingConditions",
                     {{"missing", std::to_string(shape.balance)}}};
    case BalanceStatus::overdetermined:
      return Message{"bSplineSystemExcessConditions", {{"excess", std::to_string(-shape.balance)}}};
  }
  return std::nullopt;
}

void CurveEditor::edited() {
  // The alert and the old build are dropped first, so a span that is not positive or not finite
  // leaves no build, and apply then refuses.
  alert_.reset();
  build_.reset();
  const double beta = toRadians(input_.betaDegrees);
  if (!(beta > 0) || !std::isfinite(beta)) return;
  CustomCurveDefinition built = curve_;
  // An automatic polynomial is solved with its neighbours' end values, unknown here: its own
  // displacements and interior conditions are what it promises on its own.
  if (automaticPolynomial()) {
    std::erase_if(built.conditions, [](const CurveCondition& c) {
      return !interior(c.position) && c.derivative != Derivative::s;
    });
  }
  for (CurveCondition& condition : built.conditions) {
    // Blank values are built as zero, and the working copy keeps them blank.
    if (!condition.value) condition.value = 0.0;
  }
  if (conditionDriven()) built.degree = currentDegree();
  try {
    build_ = buildCustomCurve(built, beta);
  } catch (const CustomCurveError&) {
    build_.reset();
  }
}

std::optional<CustomCurveDefinition> CurveEditor::apply() {
  // With no build, the alert is set and the working copy stays as it is for further editing.
  if (!build_) {
    alert_ = Message{"customCurveInvalid", {}};
    return std::nullopt;
  }
  CustomCurveDefinition finished = curve_;
  // The label is removed from the finished definition.
  finished.label.reset();
  if (bSpline()) {
    // A B-spline stores its interior knots, or an empty list when it has none.
    finished.bSplineInteriorKnots = interiorKnots();
  } else {
    // A polynomial drops every B-spline field, and it stores a degree only in condition-driven
    // mode.
    finished.degree = conditionDriven() ? std::optional<int>(currentDegree()) : std::nullopt;
    finished.controlPointCount.reset();
    finished.bSplineKnotMode.reset();
    finished.bSplineInteriorKnots.reset();
  }
  return finished;
}

std::string curveEditorHeading(std::size_t segmentIndex, CurveFamily family, Language language) {
  const bool bSpline = family == CurveFamily::bSpline;
  // The segment index counts from 0 and is shown from 1.
  return translate("correctionSegment", {}, language) + " " + std::to_string(segmentIndex + 1) +
         " · " + std::string(customFamilyCode(family)) + " - " +
         translate(bSpline ? "bSplinePlain" : "generalPolynomialPlain", {}, language);
}

std::string curveEditorWindowTitle(CurveFamily family, Language language) {
  return translate("customCurveEditorTitle", {}, language) + " — " +
         translate(family == CurveFamily::bSpline ? "bSplinePlain" : "generalPolynomialPlain", {},
                   language);
}

std::string conditionRowLabel(Derivative quantity, MeasurementUnit unit, Language language) {
  // Portuguese uses its own letters for displacement and jerk; the other quantities share theirs.
  const bool pt = language == Language::pt;
  static constexpr const char* kUnits[] = {"mm", "mm/rad", "mm/rad²", "mm/rad³"};
  const auto order = static_cast<std::size_t>(derivativeOrder(quantity));
  std::string letter;
  switch (quantity) {
    case Derivative::s:
      letter = pt ? "E" : "S";
      break;
    case Derivative::v:
      letter = "V";
      break;
    case Derivative::a:
      letter = "A";
      break;
    case Derivative::j:
      letter = pt ? "P" : "J";
      break;
  }
  // The unit text is chosen by the derivative's order, and its length part goes through
  // withLengthUnit with the project's unit label.
  return letter + " (" + withLengthUnit(kUnits[order], lengthUnitLabel(unit, language)) + ")";
}

}  // namespace lobewright
