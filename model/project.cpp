/*
 * Turns a Project into a JSON value tree, one helper per nested record, so that the project
 * becomes a single compact text. Enumerations are written as their EnumTexts strings, which are
 * the same strings the file reader parses back. Optional members leave their key out when absent.
 * Nullable members are written as an explicit null when empty.
 */
#include "model/project.h"

namespace lobewright {

namespace {

// A Nullable with a value becomes a JSON number, and an empty one becomes JSON null. The key is
// still written either way.
JsonValue nullable(const Nullable<double>& value) {
  return value ? JsonValue(*value) : JsonValue(nullptr);
}

// Looks the value up in its EnumTexts table. A value missing from that table would be written as
// an empty string.
template <class E>
JsonValue text(E value) {
  return JsonValue(std::string(enumText(value)));
}

// Each of v, a and j has three states. An absent optional leaves the key out, a present null
// writes null ("automatic"), and a number writes the number. Example: v unset and a set to null
// give keys x, y and "a": null, with no "v" and no "j".
JsonValue toJson(const Point& point) {
  JsonValue json = JsonValue::object();
  json["x"] = point.x;
  json["y"] = point.y;
  if (point.v) json["v"] = nullable(*point.v);
  if (point.a) json["a"] = nullable(*point.a);
  if (point.j) json["j"] = nullable(*point.j);
  return json;
}

JsonValue toJson(const CurveCondition& condition) {
  JsonValue json = JsonValue::object();
  json["id"] = condition.id;
  json["position"] = condition.position;
  json["derivative"] = text(condition.derivative);
  // Always written, null when blank, because the reader fails when the value key is missing.
  json["value"] = nullable(condition.value);
  return json;
}

JsonValue toJson(const ProjectSettings& settings) {
  JsonValue json = JsonValue::object();
  json["yStep"] = settings.yStep;
  json["xStep"] = settings.xStep;
  json["resultResolution"] = settings.resultResolution;
  json["displayDecimalPlaces"] = settings.displayDecimalPlaces;
  json["measurementUnit"] = text(settings.measurementUnit);
  json["rotationSpeedUnit"] = text(settings.rotationSpeedUnit);
  json["rotationDirection"] = text(settings.rotationDirection);
  json["angleInputMode"] = text(settings.angleInputMode);
  json["displacementInputMode"] = text(settings.displacementInputMode);
  json["considerImpulsiveEvents"] = settings.considerImpulsiveEvents;
  json["symmetricFlatFollower"] = settings.symmetricFlatFollower;
  json["disabledCurveNames"] = settings.disabledCurveNames;
  return json;
}

JsonValue toJson(const CamData& cam) {
  JsonValue json = JsonValue::object();
  json["follower"] = text(cam.follower);
  json["flatRadius"] = cam.flatRadius;
  // Absent and empty text stay distinct here: absent drops the key, while an empty string writes
  // "".
  if (cam.rollerBaseRadius) json["rollerBaseRadius"] = *cam.rollerBaseRadius;
  json["rollerPrimitiveRadius"] = cam.rollerPrimitiveRadius;
  json["rollerRadius"] = cam.rollerRadius;
  json["rollerEccentricity"] = cam.rollerEccentricity;
  json["rotationSpeed"] = cam.rotationSpeed;
  return json;
}

}  // namespace

Project defaultProject() {
  return Project{};
}

// Writes optional members only when set, so a curve read from a file without them writes back
// without those keys. Conditions keep their order.
JsonValue toJson(const CustomCurveDefinition& curve) {
  JsonValue json = JsonValue::object();
  json["id"] = curve.id;
  json["family"] = text(curve.family);
  if (curve.polynomialMode) json["polynomialMode"] = text(*curve.polynomialMode);
  if (curve.label) json["label"] = *curve.label;
  JsonValue conditions = JsonValue::array();
  for (const CurveCondition& condition : curve.conditions) conditions.push_back(toJson(condition));
  json["conditions"] = std::move(conditions);
  if (curve.degree) json["degree"] = *curve.degree;
  if (curve.controlPointCount) json["controlPointCount"] = *curve.controlPointCount;
  if (curve.bSplineKnotMode) json["bSplineKnotMode"] = text(*curve.bSplineKnotMode);
  if (curve.bSplineInteriorKnots) json["bSplineInteriorKnots"] = *curve.bSplineInteriorKnots;
  return json;
}

// Builds the record under the same keys the project reader looks for, nesting the helpers above.
// Points and custom curves keep their list order.
JsonValue toJson(const Project& project) {
  JsonValue json = JsonValue::object();
  JsonValue points = JsonValue::array();
  for (const Point& point : project.points) points.push_back(toJson(point));
  json["points"] = std::move(points);
  json["selectedCurves"] = project.selectedCurves;
  JsonValue curves = JsonValue::array();
  for (const CustomCurveDefinition& curve : project.customCurves) curves.push_back(toJson(curve));
  json["customCurves"] = std::move(curves);
  json["settings"] = toJson(project.settings);
  json["solutionMode"] = text(project.solutionMode);
  json["restrictPossibleCurves"] = project.restrictPossibleCurves;
  json["curveMatchMode"] = text(project.curveMatchMode);
  json["motionReference"] = text(project.motionReference);
  json["cam"] = toJson(project.cam);
  return json;
}

// The whole project as one compact JSON string, so two projects can be compared as plain text.
std::string canonicalText(const Project& project) {
  return writeJson(toJson(project), JsonStyle::compact);
}

}  // namespace lobewright
