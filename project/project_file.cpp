#include "project/project_file.h"

#include "base/json_writer.h"
#include "engine/catalogue.h"
#include "i18n/dictionary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

namespace lobewright {

namespace {

using Json = nlohmann::json;

// Raised by the checks below; the reader turns it into the `invalid` failure.
struct InvalidProject {};

[[noreturn]] void refuse() {
  throw InvalidProject{};
}

void require(bool condition) {
  if (!condition) refuse();
}

// Points of the cycle may start this close to 0° and end this close past 360°.
constexpr double kAngleTolerance = 1e-6;
constexpr std::size_t kMaxCustomCurves = 100;
constexpr std::size_t kMaxCurveIdLength = 120;
constexpr std::size_t kMaxConditionIdLength = 160;
constexpr std::size_t kMaxLabelLength = 100;
constexpr std::size_t kMaxCamTextLength = 100;
constexpr std::size_t kMaxInteriorKnots = 20;

// Text lengths count UTF-16 code units, as the interface does: characters outside the Basic
// Multilingual Plane (four UTF-8 bytes) count twice, continuation bytes not at all.
std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

const Json* field(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

double finiteNumber(const Json& value) {
  require(value.is_number());
  const double number = value.get<double>();
  require(std::isfinite(number));
  return number;
}

// An integer by value: 2.0 counts as 2.
int integer(const Json& value, int lowest, int highest) {
  const double number = finiteNumber(value);
  require(number == std::floor(number) && number >= lowest && number <= highest);
  return static_cast<int>(number);
}

std::string text(const Json& value, std::size_t maxLength) {
  require(value.is_string());
  const std::string& s = value.get_ref<const std::string&>();
  require(utf16Length(s) <= maxLength);
  return s;
}

template <class E>
E choice(const Json& value) {
  require(value.is_string());
  const auto parsed = parseEnum<E>(value.get_ref<const std::string&>());
  require(parsed.has_value());
  return *parsed;
}

// A field that falls back to a default when absent.
template <class E>
E choiceOr(const Json& record, const char* key, E fallback) {
  const Json* value = field(record, key);
  return value ? choice<E>(*value) : fallback;
}

bool boolean(const Json& value) {
  require(value.is_boolean());
  return value.get<bool>();
}

const Json& required(const Json& record, const char* key) {
  const Json* value = field(record, key);
  require(value != nullptr);
  return *value;
}

std::optional<Nullable<double>> pointCondition(const Json& point, const char* key) {
  const Json* value = field(point, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_null()) return Nullable<double>();
  return Nullable<double>(finiteNumber(*value));
}

std::vector<Point> readPoints(const Json& project) {
  const Json& list = required(project, "points");
  require(list.is_array() && list.size() >= 2);
  std::vector<Point> points;
  points.reserve(list.size());
  for (const Json& item : list) {
    require(item.is_object());
    Point point;
    point.x = finiteNumber(required(item, "x"));
    point.y = finiteNumber(required(item, "y"));
    require(point.y >= 0);
    point.v = pointCondition(item, "v");
    point.a = pointCondition(item, "a");
    point.j = pointCondition(item, "j");
    require(points.empty() || point.x >= points.back().x);
    points.push_back(point);
  }
  require(std::fabs(points.front().x) <= kAngleTolerance);
  require(points.back().x <= 360 + kAngleTolerance);
  return points;
}

CurveCondition readCondition(const Json& item) {
  require(item.is_object());
  CurveCondition condition;
  condition.id = text(required(item, "id"), kMaxConditionIdLength);
  condition.position = finiteNumber(required(item, "position"));
  require(condition.position >= 0 && condition.position <= 1);
  condition.derivative = choice<Derivative>(required(item, "derivative"));
  const Json& value = required(item, "value");  // absent fails; null is a blank to fill
  if (!value.is_null()) condition.value = finiteNumber(value);
  return condition;
}

CustomCurveDefinition readCustomCurve(const Json& item) {
  require(item.is_object());
  CustomCurveDefinition curve;
  curve.id = text(required(item, "id"), kMaxCurveIdLength);
  require(curve.id.starts_with("custom-"));
  curve.family = choice<CurveFamily>(required(item, "family"));
  const bool polynomial = curve.family == CurveFamily::generalPolynomial;
  const auto mode = choiceOr(item, "polynomialMode", PolynomialMode::automatic);
  if (polynomial) curve.polynomialMode = mode;
  if (const Json* label = field(item, "label")) curve.label = text(*label, kMaxLabelLength);

  const Json& conditions = required(item, "conditions");
  require(conditions.is_array() && conditions.size() >= 2 && conditions.size() <= 20);
  std::set<std::string> conditionIds;
  for (const Json& c : conditions) {
    curve.conditions.push_back(readCondition(c));
    require(conditionIds.insert(curve.conditions.back().id).second);
  }
  if (const Json* degree = field(item, "degree"))
    curve.degree = integer(*degree, 1, polynomial ? 19 : 11);
  if (const Json* count = field(item, "controlPointCount"))
    curve.controlPointCount = integer(*count, 2, 24);
  const auto knotMode = choiceOr(item, "bSplineKnotMode", KnotMode::uniform);
  if (const Json* solution = field(item, "bSplineSolutionMode")) {
    // An older setting: still checked, no longer kept.
    require(solution->is_string() && (*solution == "norton" || *solution == "smooth"));
  }
  std::optional<std::vector<double>> knots;
  if (const Json* list = field(item, "bSplineInteriorKnots")) {
    require(list->is_array() && list->size() <= kMaxInteriorKnots);
    knots.emplace();
    for (const Json& k : *list) {
      const double knot = finiteNumber(k);
      require(knot > 0 && knot < 1 && (knots->empty() || knot >= knots->back()));
      knots->push_back(knot);
    }
  }
  if (!polynomial) {
    if (knotMode == KnotMode::manual) {
      require(knots && curve.degree && curve.controlPointCount);
      require(static_cast<int>(knots->size()) == *curve.controlPointCount - *curve.degree - 1);
    }
    curve.bSplineKnotMode = knotMode;
    curve.bSplineInteriorKnots = std::move(knots);
  }
  return curve;
}

std::vector<CustomCurveDefinition> readCustomCurves(const Json& project) {
  const Json* list = field(project, "customCurves");
  if (list == nullptr) return {};
  require(list->is_array() && list->size() <= kMaxCustomCurves);
  std::vector<CustomCurveDefinition> curves;
  std::set<std::string> ids;
  for (const Json& item : *list) {
    curves.push_back(readCustomCurve(item));
    require(ids.insert(curves.back().id).second);
  }
  return curves;
}

std::vector<std::string> readSelectedCurves(const Json& project, std::size_t segments,
                                            const std::vector<CustomCurveDefinition>& custom) {
  const Json& list = required(project, "selectedCurves");
  require(list.is_array() && list.size() == segments);
  std::vector<std::string> curves;
  for (const Json& item : list) {
    require(item.is_string());
    const std::string& code = item.get_ref<const std::string&>();
    const bool known = code.empty() || catalogueIndex(code) >= 0 ||
                       std::any_of(custom.begin(), custom.end(),
                                   [&](const CustomCurveDefinition& c) { return c.id == code; });
    require(known);
    curves.push_back(code);
  }
  return curves;
}

ProjectSettings readSettings(const Json& project) {
  const Json& record = required(project, "settings");
  require(record.is_object());
  ProjectSettings settings;
  settings.yStep = finiteNumber(required(record, "yStep"));
  settings.xStep = finiteNumber(required(record, "xStep"));
  settings.resultResolution = finiteNumber(required(record, "resultResolution"));
  require(settings.yStep >= 0 && settings.xStep >= 0 && settings.resultResolution > 0);
  if (const Json* places = field(record, "displayDecimalPlaces")) {
    settings.displayDecimalPlaces = integer(*places, 0, 8);
  }
  settings.measurementUnit = choiceOr(record, "measurementUnit", MeasurementUnit::mm);
  settings.rotationSpeedUnit = choice<RotationSpeedUnit>(required(record, "rotationSpeedUnit"));
  settings.rotationDirection = choiceOr(record, "rotationDirection", RotationDirection::clockwise);
  settings.angleInputMode = choiceOr(record, "angleInputMode", AngleInputMode::beta);
  settings.displacementInputMode =
      choiceOr(record, "displacementInputMode", DisplacementInputMode::delta);
  if (const Json* flag = field(record, "considerImpulsiveEvents")) {
    settings.considerImpulsiveEvents = boolean(*flag);
  }
  if (const Json* flag = field(record, "symmetricFlatFollower")) {
    settings.symmetricFlatFollower = boolean(*flag);
  }
  if (const Json* names = field(record, "disabledCurveNames")) {
    require(names->is_array());
    const auto options = curveOptions();
    for (const Json& name : *names) {
      require(name.is_string());
      const std::string& code = name.get_ref<const std::string&>();
      require(std::find(options.begin(), options.end(), code) != options.end());
      require(std::find(settings.disabledCurveNames.begin(), settings.disabledCurveNames.end(),
                        code) == settings.disabledCurveNames.end());
      settings.disabledCurveNames.push_back(code);
    }
  }
  return settings;
}

CamData readCam(const Json& project) {
  const Json& record = required(project, "cam");
  require(record.is_object());
  CamData cam;
  cam.follower = choice<FollowerType>(required(record, "follower"));
  cam.flatRadius = text(required(record, "flatRadius"), kMaxCamTextLength);
  cam.rollerBaseRadius.reset();
  if (const Json* base = field(record, "rollerBaseRadius")) {
    cam.rollerBaseRadius = text(*base, kMaxCamTextLength);
  }
  cam.rollerPrimitiveRadius = text(required(record, "rollerPrimitiveRadius"), kMaxCamTextLength);
  cam.rollerRadius = text(required(record, "rollerRadius"), kMaxCamTextLength);
  if (const Json* eccentricity = field(record, "rollerEccentricity")) {
    cam.rollerEccentricity = text(*eccentricity, kMaxCamTextLength);
  }
  cam.rotationSpeed = text(required(record, "rotationSpeed"), kMaxCamTextLength);
  return cam;
}

Project readProject(const Json& record) {
  require(record.is_object());
  Project project;
  project.points = readPoints(record);
  project.customCurves = readCustomCurves(record);
  project.selectedCurves =
      readSelectedCurves(record, project.points.size() - 1, project.customCurves);
  project.settings = readSettings(record);
  project.cam = readCam(record);
  project.curveMatchMode = choiceOr(record, "curveMatchMode", MatchMode::va);
  project.solutionMode = choice<SolutionMode>(required(record, "solutionMode"));
  project.restrictPossibleCurves = boolean(required(record, "restrictPossibleCurves"));
  project.motionReference = choice<MotionReference>(required(record, "motionReference"));
  return project;
}

std::string isoTimestamp(std::chrono::system_clock::time_point moment) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(moment - seconds).count();
  const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(milliseconds));
  return buffer;
}

}  // namespace

std::string writeProjectFile(const Project& project,
                             std::chrono::system_clock::time_point savedAt) {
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
  ProjectReadResult result;
  // A byte-order mark is not JSON; the parser would skip it silently.
  if (text.starts_with("\xEF\xBB\xBF")) return result;
  const Json file = Json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return result;
  const Json* format = field(file, "format");
  if (format == nullptr || !format->is_string() || *format != kProjectFormat) return result;
  const Json* version = field(file, "version");
  const bool known = version != nullptr && version->is_number() &&
                     (*version == 1 || *version == 2 || *version == 3 || *version == 4);
  if (!known) {
    result.failure = ProjectReadFailure::unsupported;
    return result;
  }
  const Json* project = field(file, "project");
  if (project == nullptr) return result;
  try {
    result.project = readProject(*project);
  } catch (const InvalidProject&) {
    result.project.reset();
  }
  return result;
}

std::string projectReadFailureMessage(ProjectReadFailure failure) {
  return translate(failure == ProjectReadFailure::unsupported ? "projectVersionUnsupported"
                                                              : "projectFileInvalid");
}

}  // namespace lobewright
