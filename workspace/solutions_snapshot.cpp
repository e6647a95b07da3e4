/*
 * Converts a SolutionsSnapshot to compact JSON and back, and builds one from the main controller.
 * The writer emits every field, but writes the roller block only for a roller follower that has
 * parameters. The reader walks the parsed document with the local helpers and returns nothing at
 * the first field of the wrong kind, so a partly valid record never yields a partial snapshot.
 * Points and custom curves go through the project file's own readers and writers, so both sides
 * share those forms.
 */
#include "workspace/solutions_snapshot.h"

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "workspace/cycle_rules.h"
#include "workspace/main_controller.h"
#include "workspace/record_fields.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

void writeSequence(JsonTextWriter& w, const CurveSequence& sequence) {
  w.beginArray();
  for (const std::string& code : sequence) w.value(code);
  w.endArray();
}

// Anything other than an array of strings is rejected as a whole; an empty array gives an empty
// sequence.
std::optional<CurveSequence> readSequence(JsonView list) {
  if (!list.isArray()) return std::nullopt;
  CurveSequence sequence;
  sequence.reserve(list.size());
  for (const JsonView code : list) {
    if (!code.isString()) return std::nullopt;
    sequence.emplace_back(code.string());
  }
  return sequence;
}

std::optional<SortRollerData> readRoller(JsonView record) {
  if (!record.isObject()) return std::nullopt;
  SortRollerData roller;
  // An absent or null radius stays unset, matching the null the writer emits for a missing one.
  // Any other value that is not a number rejects the record.
  if (const auto radius = record.find("primitiveRadius"); radius && !radius->isNull()) {
    if (!radius->isNumber()) return std::nullopt;
    roller.primitiveRadius = radius->number();
  }
  // An absent eccentricity keeps the SortRollerData default.
  if (const auto eccentricity = record.find("eccentricity")) {
    if (!eccentricity->isNumber()) return std::nullopt;
    roller.eccentricity = eccentricity->number();
  }
  // A false from readChoice rejects the roller block, and with it the whole snapshot.
  if (!readChoice(record, "rotationDirection", roller.rotationDirection)) return std::nullopt;
  return roller;
}

std::optional<SolutionsSnapshot> readSnapshot(JsonView record) {
  if (!record.isObject()) return std::nullopt;
  SolutionsSnapshot snapshot;

  const auto profiles = record.find("profiles");
  // profiles, points and selectedCurves are required; if any is missing, the record is rejected.
  if (!profiles || !profiles->isArray()) return std::nullopt;
  snapshot.profiles.reserve(profiles->size());
  for (const JsonView item : *profiles) {
    auto sequence = readSequence(item);
    if (!sequence) return std::nullopt;
    snapshot.profiles.push_back(std::move(*sequence));
  }

  const auto points = record.find("points");
  if (!points) return std::nullopt;
  auto pointList = readPointList(*points);
  if (!pointList) return std::nullopt;
  snapshot.points = std::move(*pointList);

  const auto selected = record.find("selectedCurves");
  if (!selected) return std::nullopt;
  auto selectedCurves = readSequence(*selected);
  if (!selectedCurves) return std::nullopt;
  snapshot.selectedCurves = std::move(*selectedCurves);

  // Absent custom curves leave the list empty, but a list that is present and fails to read
  // rejects the record.
  if (const auto custom = record.find("customCurves")) {
    auto curves = readCustomCurveList(*custom);
    if (!curves) return std::nullopt;
    snapshot.customCurves = std::move(*curves);
  }
  if (!readFlag(record, "truncated", snapshot.truncated) ||
      !readFlag(record, "considerImpulsiveEvents", snapshot.considerImpulsiveEvents) ||
      !readChoice(record, "curveMatchMode", snapshot.curveMatchMode) ||
      !readChoice(record, "follower", snapshot.follower)) {
    return std::nullopt;
  }
  // The figures' decimals and unit; a snapshot without them shows millimetres to 2 decimals.
  if (const auto decimals = record.find("displayDecimalPlaces")) {
    if (!decimals->isNumber() || !std::isfinite(decimals->number())) return std::nullopt;
    // Clamped to 0–8 and then truncated by the cast: 2.7 reads as 2 and 12 as 8.
    snapshot.displayDecimalPlaces = static_cast<int>(std::clamp(decimals->number(), 0.0, 8.0));
  }
  if (!readChoice(record, "measurementUnit", snapshot.measurementUnit)) return std::nullopt;
  // The follower was read above, so this check can use it. For any other follower, a
  // rollerParameters field is skipped without being read.
  if (snapshot.follower == FollowerType::roller) {
    if (const auto roller = record.find("rollerParameters"); roller && !roller->isNull()) {
      snapshot.rollerParameters = readRoller(*roller);
      if (!snapshot.rollerParameters) return std::nullopt;
    }
  }
  return snapshot;
}

}  // namespace

std::string solutionsSnapshotJson(const SolutionsSnapshot& snapshot) {
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  w.key("profiles");
  w.beginArray();
  for (const CurveSequence& sequence : snapshot.profiles) writeSequence(w, sequence);
  w.endArray();
  w.key("points");
  w.beginArray();
  for (const Point& point : snapshot.points) writeJson(w, point);
  w.endArray();
  w.key("selectedCurves");
  writeSequence(w, snapshot.selectedCurves);
  // Always written, even when empty, although the reader also accepts the field when it is absent.
  w.key("customCurves");
  w.beginArray();
  for (const CustomCurveDefinition& curve : snapshot.customCurves) writeJson(w, curve);
  w.endArray();
  w.key("truncated");
  w.value(snapshot.truncated);
  w.key("curveMatchMode");
  w.value(enumText(snapshot.curveMatchMode));
  w.key("considerImpulsiveEvents");
  w.value(snapshot.considerImpulsiveEvents);
  w.key("follower");
  w.value(enumText(snapshot.follower));
  if (snapshot.follower == FollowerType::roller && snapshot.rollerParameters) {
    const SortRollerData& roller = *snapshot.rollerParameters;
    w.key("rollerParameters");
    w.beginObject();
    w.key("primitiveRadius");
    // A missing radius is written as null, which readRoller accepts.
    if (roller.primitiveRadius) {
      w.value(*roller.primitiveRadius);
    } else {
      w.null();
    }
    w.key("eccentricity");
    w.value(roller.eccentricity);
    w.key("rotationDirection");
    w.value(enumText(roller.rotationDirection));
    w.endObject();
  }
  w.key("displayDecimalPlaces");
  w.value(snapshot.displayDecimalPlaces);
  w.key("measurementUnit");
  w.value(enumText(snapshot.measurementUnit));
  w.endObject();
  return w.take();
}

std::optional<SolutionsSnapshot> readSolutionsSnapshot(std::string_view text) {
  const auto document = JsonDocument::parse(text);
  if (!document) return std::nullopt;
  // Text that fails to parse gives nothing, the same result as a record that breaks a rule.
  return readSnapshot(document->root());
}

SolutionsSnapshot solutionsSnapshot(const MainController& controller) {
  const Project& project = controller.project();
  SolutionsSnapshot snapshot;
  snapshot.profiles = controller.exactProfiles();
  snapshot.points = project.points;
  snapshot.selectedCurves = project.selectedCurves;
  snapshot.customCurves = project.customCurves;
  snapshot.truncated = controller.exactProfilesTruncated();
  snapshot.curveMatchMode = project.curveMatchMode;
  snapshot.considerImpulsiveEvents = project.settings.considerImpulsiveEvents;
  snapshot.follower = project.cam.follower;
  // Whatever sortRollerData returns is kept for any follower, but solutionsSnapshotJson writes it
  // only for a roller, so only a roller snapshot carries it through a round trip.
  snapshot.rollerParameters = sortRollerData(project.cam, project.settings);
  snapshot.displayDecimalPlaces = project.settings.displayDecimalPlaces;
  snapshot.measurementUnit = project.settings.measurementUnit;
  return snapshot;
}

}  // namespace lobewright
