/*
 * Reads and writes project files. Writing wraps the Project in an envelope holding a format, a
 * version and a save time. Reading parses the JSON, checks the envelope and then passes the record
 * to readProject. readProject reads each part with helpers that throw InvalidProject or
 * InvalidDynamics as soon as any rule breaks. The public entry points catch these exceptions and
 * return an empty result, so a broken file never yields a partly filled Project. The order in
 * readProject matters: points must be read before selected curves, and custom curves before
 * selected curves.
 */
#include "project/project_file.h"
#include "project/project_text.h"

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "engine/bspline_curve.h"
#include "engine/catalogue.h"
#include "engine/custom_curve.h"
#include "i18n/dictionary.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <set>

namespace lobewright {

namespace {

// Raised by the checks below; the reader turns it into the `invalid` failure.
struct InvalidProject {};
// Raised when only the dynamic data break their rules, so the message can say which part.
struct InvalidDynamics {};

// Marked noreturn so that a failed check unwinds the whole read straight away.
[[noreturn]] void refuse() {
  throw InvalidProject{};
}

void require(bool condition) {
  if (!condition) refuse();
}

// Points of the cycle may start this close to 0° and end this close past 360°.
constexpr double kAngleTolerance = 1e-6;
// These caps apply to list sizes and to text lengths; text lengths are counted by utf16Length.
constexpr std::size_t kMaxCustomCurves = 100;
constexpr std::size_t kMaxLabelLength = 100;
constexpr std::size_t kMaxCamTextLength = 100;

// Text lengths count UTF-16 code units, as the interface does: characters outside the Basic
// Multilingual Plane (four UTF-8 bytes) count twice, continuation bytes not at all.
std::size_t utf16Length(std::string_view text) {
  // Example: "é" is bytes C3 A9. C3 counts 1 and A9 is a continuation byte that counts 0, giving 1
  // unit. A four-byte character's lead byte is at least F0 and counts 2.
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::optional<JsonView> field(JsonView record, std::string_view key) {
  return record.find(key);
}

double finiteNumber(JsonView value) {
  // Strings, booleans, null, arrays and objects all fail the read.
  require(value.isNumber());
  return value.number();  // the parser holds only finite numbers
}

// An integer by value: 2.0 counts as 2.
int integer(JsonView value, int lowest, int highest) {
  const double number = finiteNumber(value);
  // 2.5 fails the floor test, and 9 fails with a range of 0 to 8. The range is checked before the
  // cast, so the cast always fits in an int.
  require(number == std::floor(number) && number >= lowest && number <= highest);
  return static_cast<int>(number);
}

std::string text(JsonView value, std::size_t maxLength) {
  require(value.isString());
  // The length limit is in UTF-16 units, so a 100-unit limit allows 50 four-byte characters.
  require(utf16Length(value.string()) <= maxLength);
  return std::string(value.string());
}

template <class E>
E choice(JsonView value) {
  require(value.isString());
  // Matching against the enumeration's texts is exact, so an unknown or differently cased text
  // fails.
  const auto parsed = parseEnum<E>(value.string());
  require(parsed.has_value());
  return *parsed;
}

// A field that falls back to a default when absent.
template <class E>
E choiceOr(JsonView record, std::string_view key, E fallback) {
  const auto value = field(record, key);
  // Only an absent key falls back. A present key with the wrong type or an unknown text still
  // fails.
  return value ? choice<E>(*value) : fallback;
}

bool boolean(JsonView value) {
  require(value.isBoolean());
  return value.boolean();
}

JsonView required(JsonView record, std::string_view key) {
  const auto value = field(record, key);
  require(value.has_value());
  return *value;
}

// Mirrors how points are written: absent gives nullopt, null gives an empty Nullable, and a number
// gives that number.
std::optional<Nullable<double>> pointCondition(JsonView point, std::string_view key) {
  const auto value = field(point, key);
  if (!value) return std::nullopt;
  if (value->isNull()) return Nullable<double>();
  return Nullable<double>(finiteNumber(*value));
}

std::vector<Point> readPointArray(JsonView list) {
  // At least two points are needed, which makes at least one segment.
  require(list.isArray() && list.size() >= 2);
  std::vector<Point> points;
  points.reserve(list.size());
  for (const JsonView item : list) {
    require(item.isObject());
    Point point;
    point.x = finiteNumber(required(item, "x"));
    point.y = finiteNumber(required(item, "y"));
    // Follower displacement may not be negative.
    require(point.y >= 0);
    point.v = pointCondition(item, "v");
    point.a = pointCondition(item, "a");
    point.j = pointCondition(item, "j");
    // Angles may repeat but never decrease; 90 followed by 90 passes, while 90 followed by 80
    // fails.
    require(points.empty() || point.x >= points.back().x);
    points.push_back(point);
  }
  // The first angle must be 0 within the tolerance, and the last need not reach 360. Example: a
  // first x of 0.0000005 passes, while 0.01 fails.
  require(std::fabs(points.front().x) <= kAngleTolerance);
  require(points.back().x <= 360 + kAngleTolerance);
  return points;
}

std::vector<Point> readPoints(JsonView project) {
  return readPointArray(required(project, "points"));
}

CurveCondition readCondition(JsonView item) {
  require(item.isObject());
  CurveCondition condition;
  // Condition ids are limited to kMaxConditionIdLength UTF-16 units.
  condition.id = text(required(item, "id"), kMaxConditionIdLength);
  condition.position = finiteNumber(required(item, "position"));
  require(condition.position >= 0 && condition.position <= 1);
  condition.derivative = choice<Derivative>(required(item, "derivative"));
  const JsonView value = required(item, "value");  // absent fails; null is a blank to fill
  if (!value.isNull()) condition.value = finiteNumber(value);
  return condition;
}

CustomCurveDefinition readCustomCurve(JsonView item) {
  require(item.isObject());
  CustomCurveDefinition curve;
  curve.id = text(required(item, "id"), kMaxCustomCurveIdLength);
  // Selected-curve codes are later matched against these ids.
  require(curve.id.starts_with("custom-"));
  curve.family = choice<CurveFamily>(required(item, "family"));
  const bool polynomial = curve.family == CurveFamily::generalPolynomial;
  // The mode is read and checked for both families but kept only for polynomial curves.
  const auto mode = choiceOr(item, "polynomialMode", PolynomialMode::automatic);
  if (polynomial) curve.polynomialMode = mode;
  if (const auto label = field(item, "label")) curve.label = text(*label, kMaxLabelLength);

  const JsonView conditions = required(item, "conditions");
  // The condition count must lie between kMinConditions and kMaxConditions, both inclusive.
  require(conditions.isArray() && conditions.size() >= kMinConditions &&
          conditions.size() <= kMaxConditions);
  std::set<std::string> conditionIds;
  for (const JsonView c : conditions) {
    curve.conditions.push_back(readCondition(c));
    // insert reports false for an id already in the set, so two conditions sharing an id fail the
    // read.
    require(conditionIds.insert(curve.conditions.back().id).second);
  }
  if (const auto degree = field(item, "degree")) {
    // The allowed degree range depends on the family.
    curve.degree = polynomial ? integer(*degree, kMinPolynomialDegree, kMaxPolynomialDegree)
                              : integer(*degree, kMinBSplineDegree, kMaxBSplineDegree);
  }
  if (const auto count = field(item, "controlPointCount"))
    curve.controlPointCount = integer(*count, kMinControlPoints, kMaxControlPoints);
  // The knot mode is read and checked for both families but kept only for B-spline curves.
  const auto knotMode = choiceOr(item, "bSplineKnotMode", KnotMode::uniform);
  if (const auto solution = field(item, "bSplineSolutionMode")) {
    // An older setting: still checked, no longer kept.
    require(solution->string() == "norton" || solution->string() == "smooth");
  }
  std::optional<std::vector<double>> knots;
  if (const auto list = field(item, "bSplineInteriorKnots")) {
    // Knots must lie strictly between 0 and 1 in non-decreasing order, so repeats pass; [0.25,
    // 0.25, 0.5] is valid.
    require(list->isArray() && list->size() <= kMaxInteriorKnots);
    knots.emplace();
    for (const JsonView k : *list) {
      const double knot = finiteNumber(k);
      require(knot > 0 && knot < 1 && (knots->empty() || knot >= knots->back()));
      knots->push_back(knot);
    }
  }
  if (!polynomial) {
    if (knotMode == KnotMode::manual) {
      // Manual knots need the knot list, the degree and the control-point count together. Example:
      // 7 control points of degree 3 need 7 − 3 − 1 = 3 interior knots.
      require(knots && curve.degree && curve.controlPointCount);
      require(static_cast<int>(knots->size()) == *curve.controlPointCount - *curve.degree - 1);
    }
    curve.bSplineKnotMode = knotMode;
    // Polynomial curves skip this branch, so any knot fields in their record are dropped.
    curve.bSplineInteriorKnots = std::move(knots);
  }
  return curve;
}

std::vector<CustomCurveDefinition> readCustomCurveArray(JsonView list) {
  // Curve ids must be unique across the whole list, as well as each curve's condition ids within
  // it.
  require(list.isArray() && list.size() <= kMaxCustomCurves);
  std::vector<CustomCurveDefinition> curves;
  std::set<std::string> ids;
  for (const JsonView item : list) {
    curves.push_back(readCustomCurve(item));
    require(ids.insert(curves.back().id).second);
  }
  return curves;
}

std::vector<CustomCurveDefinition> readCustomCurves(JsonView project) {
  const auto list = field(project, "customCurves");
  // An absent customCurves key gives an empty list. A present one must pass every check.
  return list ? readCustomCurveArray(*list) : std::vector<CustomCurveDefinition>();
}

std::vector<std::string> readSelectedCurves(JsonView project, std::size_t segments,
                                            const std::vector<CustomCurveDefinition>& custom) {
  // There is one code per segment. Each code is empty ("no law yet"), a catalogue code
  // (catalogueIndex not negative) or the id of a curve read above.
  const JsonView list = required(project, "selectedCurves");
  require(list.isArray() && list.size() == segments);
  std::vector<std::string> curves;
  curves.reserve(segments);
  for (const JsonView item : list) {
    require(item.isString());
    const std::string_view code = item.string();
    const bool known = code.empty() || catalogueIndex(code) >= 0 ||
                       std::any_of(custom.begin(), custom.end(),
                                   [&](const CustomCurveDefinition& c) { return c.id == code; });
    require(known);
    curves.emplace_back(code);
  }
  return curves;
}

ProjectSettings readSettingsFields(JsonView record) {
  require(record.isObject());
  ProjectSettings settings;
  settings.yStep = finiteNumber(required(record, "yStep"));
  settings.xStep = finiteNumber(required(record, "xStep"));
  settings.resultResolution = finiteNumber(required(record, "resultResolution"));
  // Steps may be zero, but the result resolution must be above zero.
  require(settings.yStep >= 0 && settings.xStep >= 0 && settings.resultResolution > 0);
  if (const auto places = field(record, "displayDecimalPlaces")) {
    settings.displayDecimalPlaces = integer(*places, 0, 8);
  }
  settings.measurementUnit = choiceOr(record, "measurementUnit", MeasurementUnit::mm);
  // rotationSpeedUnit is required, unlike the other choices in settings, which fall back when
  // absent.
  settings.rotationSpeedUnit = choice<RotationSpeedUnit>(required(record, "rotationSpeedUnit"));
  settings.rotationDirection = choiceOr(record, "rotationDirection", RotationDirection::clockwise);
  settings.angleInputMode = choiceOr(record, "angleInputMode", AngleInputMode::beta);
  settings.displacementInputMode =
      choiceOr(record, "displacementInputMode", DisplacementInputMode::delta);
  if (const auto flag = field(record, "considerImpulsiveEvents")) {
    settings.considerImpulsiveEvents = boolean(*flag);
  }
  if (const auto flag = field(record, "symmetricFlatFollower")) {
    settings.symmetricFlatFollower = boolean(*flag);
  }
  if (const auto names = field(record, "disabledCurveNames")) {
    require(names->isArray());
    // Each disabled name must be one of curveOptions() and appear only once; a repeat fails the
    // read.
    const auto options = curveOptions();
    for (const JsonView name : *names) {
      require(name.isString());
      const std::string_view code = name.string();
      require(std::find(options.begin(), options.end(), code) != options.end());
      require(std::find(settings.disabledCurveNames.begin(), settings.disabledCurveNames.end(),
                        code) == settings.disabledCurveNames.end());
      settings.disabledCurveNames.emplace_back(code);
    }
  }
  return settings;
}

ProjectSettings readSettings(JsonView project) {
  return readSettingsFields(required(project, "settings"));
}

CamData readCam(JsonView project) {
  const JsonView record = required(project, "cam");
  require(record.isObject());
  CamData cam;
  cam.follower = choice<FollowerType>(required(record, "follower"));
  cam.flatRadius = text(required(record, "flatRadius"), kMaxCamTextLength);
  // Reset so that a missing key stays absent instead of taking the default empty text.
  cam.rollerBaseRadius.reset();
  if (const auto base = field(record, "rollerBaseRadius")) {
    cam.rollerBaseRadius = text(*base, kMaxCamTextLength);
  }
  cam.rollerPrimitiveRadius = text(required(record, "rollerPrimitiveRadius"), kMaxCamTextLength);
  cam.rollerRadius = text(required(record, "rollerRadius"), kMaxCamTextLength);
  // When the key is absent, the eccentricity keeps its default "0".
  if (const auto eccentricity = field(record, "rollerEccentricity")) {
    cam.rollerEccentricity = text(*eccentricity, kMaxCamTextLength);
  }
  cam.rotationSpeed = text(required(record, "rotationSpeed"), kMaxCamTextLength);
  return cam;
}

// A dynamic value: absent, or a finite number within its physical range.
std::optional<double> dynamicsValue(JsonView record, std::string_view key, double lowest,
                                    bool lowestIncluded) {
  // The lowest value is inclusive or exclusive depending on lowestIncluded. Example: springRate 0
  // passes, but mass 0 fails. safetyFactor must be at least 1. externalLoad has an exclusive lower
  // bound of minus infinity, so every finite number passes.
  const auto value = field(record, key);
  if (!value) return std::nullopt;
  if (!value->isNumber()) throw InvalidDynamics{};
  const double number = value->number();
  if (lowestIncluded ? number < lowest : number <= lowest) throw InvalidDynamics{};
  return number;
}

DynamicsData readDynamics(JsonView project) {
  // An absent dynamics record gives an empty DynamicsData.
  const auto record = field(project, "dynamics");
  DynamicsData dynamics;
  if (!record) return dynamics;
  // Errors here throw InvalidDynamics rather than InvalidProject, so the file reader can name the
  // dynamics as the failing part.
  if (!record->isObject()) throw InvalidDynamics{};
  constexpr double kUnbounded = -std::numeric_limits<double>::infinity();
  dynamics.mass = dynamicsValue(*record, "mass", 0, false);
  dynamics.springRate = dynamicsValue(*record, "springRate", 0, true);
  dynamics.preload = dynamicsValue(*record, "preload", 0, true);
  dynamics.damping = dynamicsValue(*record, "damping", 0, true);
  dynamics.externalLoad = dynamicsValue(*record, "externalLoad", kUnbounded, false);
  dynamics.safetyFactor = dynamicsValue(*record, "safetyFactor", 1, true);
  return dynamics;
}

// Points come first because the number of segments is the number of points minus 1; four points
// need three selected codes. Custom curves come before selected curves so their ids can be found.
Project readProject(JsonView record) {
  require(record.isObject());
  Project project;
  project.points = readPoints(record);
  project.customCurves = readCustomCurves(record);
  project.selectedCurves =
      readSelectedCurves(record, project.points.size() - 1, project.customCurves);
  project.settings = readSettings(record);
  project.cam = readCam(record);
  // curveMatchMode falls back to va when absent. The next three fields are required.
  project.curveMatchMode = choiceOr(record, "curveMatchMode", MatchMode::va);
  project.solutionMode = choice<SolutionMode>(required(record, "solutionMode"));
  project.restrictPossibleCurves = boolean(required(record, "restrictPossibleCurves"));
  project.motionReference = choice<MotionReference>(required(record, "motionReference"));
  // Dynamics are read last, so an earlier InvalidProject always wins, and invalidDynamics is
  // reported only when everything else passed.
  project.dynamics = readDynamics(record);
  return project;
}

}  // namespace

std::string isoTimestamp(std::chrono::system_clock::time_point moment) {
  // floor keeps the millisecond remainder between 0 and 999, even for moments before the epoch.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(moment - seconds).count();
  const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
  // gmtime_r, a POSIX function, fills the broken-down fields in UTC.
  gmtime_r(&whole, &utc);
  char buffer[80];
  // tm counts years from 1900 and months from 0, hence the +1900 and +1.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(milliseconds));
  return buffer;
}

std::string writeProjectFile(const Project& project,
                             std::chrono::system_clock::time_point savedAt) {
  // The envelope keys are written in the order format, version, savedAt and project, with
  // indentation.
  JsonTextWriter writer(JsonStyle::indented);
  writer.beginObject();
  writer.key("format");
  writer.value(kProjectFormat);
  writer.key("version");
  writer.value(kProjectFileVersion);
  writer.key("savedAt");
  writer.value(isoTimestamp(savedAt));
  writer.key("project");
  writeJson(writer, project);
  writer.endObject();
  return writer.take();
}

ProjectReadResult readProjectFile(std::string_view text) {
  // Returned as it stands on each early exit; only the version check and the dynamics check set
  // failure explicitly.
  ProjectReadResult result;
  // A byte-order mark is not JSON.
  const auto document = JsonDocument::parse(text);
  if (!document || !document->root().isObject()) return result;
  const JsonView file = document->root();
  const auto format = field(file, "format");
  if (!format || !format->isString() || format->string() != kProjectFormat) return result;
  const auto version = field(file, "version");
  // Only whole numbers from 1 to 4 are accepted. A missing version, 2.5 or 5 all count as
  // unsupported, while a wrong format does not.
  const bool known = version && version->isNumber() && version->number() >= 1 &&
                     version->number() <= 4 && version->number() == std::floor(version->number());
  if (!known) {
    result.failure = ProjectReadFailure::unsupported;
    return result;
  }
  const auto project = field(file, "project");
  if (!project) return result;
  try {
    // Any broken rule ends the read here and leaves the result without a project.
    result.project = readProject(*project);
  } catch (const InvalidProject&) {
    result.project.reset();
  } catch (const InvalidDynamics&) {
    result.project.reset();
    result.failure = ProjectReadFailure::invalidDynamics;
  }
  return result;
}

// Both kinds of failure become nullopt, so a caller cannot tell whether the dynamics were at
// fault.
std::optional<Project> readProjectRecord(JsonView record) {
  try {
    return readProject(record);
  } catch (const InvalidProject&) {
    return std::nullopt;
  } catch (const InvalidDynamics&) {
    return std::nullopt;
  }
}

// Catches only InvalidProject, since the point reader never throws InvalidDynamics.
std::optional<std::vector<Point>> readPointList(JsonView list) {
  try {
    return readPointArray(list);
  } catch (const InvalidProject&) {
    return std::nullopt;
  }
}

// Catches only InvalidProject, since the settings reader never throws InvalidDynamics.
std::optional<ProjectSettings> readSettingsRecord(JsonView record) {
  try {
    return readSettingsFields(record);
  } catch (const InvalidProject&) {
    return std::nullopt;
  }
}

// Catches only InvalidProject, since the custom-curve reader never throws InvalidDynamics.
std::optional<std::vector<CustomCurveDefinition>> readCustomCurveList(JsonView list) {
  try {
    return readCustomCurveArray(list);
  } catch (const InvalidProject&) {
    return std::nullopt;
  }
}

// Catches only InvalidProject, since the custom-curve reader never throws InvalidDynamics.
std::optional<CustomCurveDefinition> readCustomCurveRecord(JsonView record) {
  try {
    return readCustomCurve(record);
  } catch (const InvalidProject&) {
    return std::nullopt;
  }
}

// invalid, and any value outside the listed cases, falls through to the general key.
std::string_view projectReadFailureKey(ProjectReadFailure failure) {
  switch (failure) {
    case ProjectReadFailure::unsupported:
      return "projectVersionUnsupported";
    case ProjectReadFailure::invalidDynamics:
      return "projectDynamicsInvalid";
    case ProjectReadFailure::invalid:
      break;
  }
  return "projectFileInvalid";
}

std::string projectReadFailureMessage(ProjectReadFailure failure, Language language) {
  // The key needs no parameters. Per translate's contract, a key missing from the dictionary comes
  // back as the key itself.
  return translate(projectReadFailureKey(failure), {}, language);
}

}  // namespace lobewright
