/*
 * Turns the JSON texts the auxiliary windows send into project values, and writes the compact JSON
 * records those windows read when they open. Each reader parses the whole text first and returns
 * nothing at the first rule broken, so a caller gets a complete value or none. The correction
 * snapshot is written with the file's helpers for points, curve lists and display units, and its
 * `points`, `curves` and `customCurves` keys are the ones readCorrectionCandidate reads back.
 */
#include "workspace/window_messages.h"

#include "base/decimal.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "engine/catalogue.h"
#include "i18n/number_text.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "workspace/cycle_rules.h"
#include "workspace/main_controller.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

// A law of the candidate: none, a library code or one of its own custom curves.
bool knownCurve(std::string_view code, const std::vector<CustomCurveDefinition>& custom) {
  // A negative catalogueIndex means the library lacks the code, so the candidate's own custom
  // curve ids are tried last.
  return code.empty() || catalogueIndex(code) >= 0 ||
         std::any_of(custom.begin(), custom.end(),
                     [&](const CustomCurveDefinition& curve) { return curve.id == code; });
}

void writeCurveList(JsonTextWriter& w, const std::vector<CustomCurveDefinition>& curves) {
  w.beginArray();
  for (const CustomCurveDefinition& curve : curves) writeJson(w, curve);
  w.endArray();
}

void writePoints(JsonTextWriter& w, const std::vector<Point>& points) {
  w.beginArray();
  for (const Point& point : points) writeJson(w, point);
  w.endArray();
}

// How the window shows numbers: its decimals and its length unit.
void writeDisplayUnits(JsonTextWriter& w, const ProjectSettings& settings) {
  w.key("displayDecimalPlaces");
  w.value(settings.displayDecimalPlaces);
  w.key("measurementUnit");
  w.value(enumText(settings.measurementUnit));
}

}  // namespace

std::optional<ProjectSettings> readSettingsMessage(std::string_view json) {
  const auto document = JsonDocument::parse(json);
  if (!document) return std::nullopt;
  return readSettingsRecord(document->root());
}

std::optional<CorrectionCandidate> readCorrectionCandidate(std::string_view json) {
  const auto document = JsonDocument::parse(json);
  if (!document || !document->root().isObject()) return std::nullopt;
  const JsonView record = document->root();
  const auto points = record.find("points");
  const auto curves = record.find("curves");
  if (!points || !curves || !curves->isArray()) return std::nullopt;
  CorrectionCandidate candidate;
  auto pointList = readPointList(*points);
  // Curves lie between consecutive points, so fewer than two points leave no segment to describe.
  if (!pointList || pointList->size() < 2) return std::nullopt;
  candidate.points = std::move(*pointList);
  // The custom curves are read before the codes because knownCurve checks each code against them.
  if (const auto custom = record.find("customCurves")) {
    auto list = readCustomCurveList(*custom);
    if (!list) return std::nullopt;
    candidate.customCurves = std::move(*list);
  }
  // One code per segment: four points need exactly three codes. The subtraction cannot wrap, since
  // at least two points were required above.
  if (curves->size() != candidate.points.size() - 1) return std::nullopt;
  for (const JsonView code : *curves) {
    if (!code.isString() || !knownCurve(code.string(), candidate.customCurves)) {
      return std::nullopt;
    }
    candidate.curves.emplace_back(code.string());
  }
  // A null eccentricity counts as absent and leaves the candidate's field as it was.
  if (const auto eccentricity = record.find("rollerEccentricity");
      eccentricity && !eccentricity->isNull()) {
    // A non-finite number is refused rather than passed on to the solvers.
    if (!eccentricity->isNumber() || !std::isfinite(eccentricity->number())) return std::nullopt;
    candidate.rollerEccentricity = eccentricity->number();
  }
  return candidate;
}

std::optional<CustomCurveDefinition> readEditedCurve(std::string_view json) {
  // One curve read by the rules of a project's list of them.
  const std::string list = "[" + std::string(json) + "]";
  const auto document = JsonDocument::parse(list);
  if (!document) return std::nullopt;
  auto curves = readCustomCurveList(document->root());
  if (!curves || curves->size() != 1) return std::nullopt;
  return std::move(curves->front());
}

std::string correctionSnapshotJson(const MainController& controller) {
  const Project& project = controller.project();
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  w.key("points");
  writePoints(w, project.points);
  w.key("curves");
  w.beginArray();
  for (const std::string& code : project.selectedCurves) w.value(code);
  w.endArray();
  w.key("customCurves");
  writeCurveList(w, project.customCurves);
  w.key("curveMatchMode");
  w.value(enumText(project.curveMatchMode));
  // The roller record is written only when sortRollerData yields one; otherwise the key is left
  // out.
  if (const auto roller = sortRollerData(project.cam, project.settings)) {
    w.key("rollerParameters");
    w.beginObject();
    w.key("eccentricity");
    w.value(roller->eccentricity);
    w.key("primitiveRadius");
    if (roller->primitiveRadius) {
      w.value(*roller->primitiveRadius);
    } else {
      w.null();
    }
    w.key("rollerRadius");
    // The radius is read from the cam's locale text, and text that does not read as a number is
    // written as null, so the key is still there.
    if (const auto radius = readLocaleNumber(project.cam.rollerRadius)) {
      w.value(*radius);
    } else {
      w.null();
    }
    w.key("rotationDirection");
    w.value(enumText(roller->rotationDirection));
    w.endObject();
  }
  // The display units come last, as plain members of the same top-level object.
  writeDisplayUnits(w, project.settings);
  w.endObject();
  return w.take();
}

std::string settingsSnapshotJson(const ProjectSettings& settings) {
  JsonTextWriter w(JsonStyle::compact);
  writeJson(w, settings);
  return w.take();
}

}  // namespace lobewright
