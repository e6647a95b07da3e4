/*
 * Writes a Project and its parts as JSON through a JsonTextWriter, key by key in a fixed order, so
 * the same record gives the same text. The public writeJson overloads nest: the Project writer
 * calls those for points, custom curves and settings, and uses private helpers for conditions, the
 * cam and dynamics. Optional fields are left out when absent, while Nullable values that are
 * present but empty are written as null. canonicalText runs the same writers in compact style to
 * give a text for comparing projects.
 */
#include "project/project_text.h"

namespace lobewright {

namespace {

// Writes the number, or JSON null when the Nullable holds nothing. The caller must already have
// written the key, or be inside an array.
void writeNullable(JsonTextWriter& w, const Nullable<double>& value) {
  if (value) {
    w.value(*value);
  } else {
    w.null();
  }
}

// Enumerations are stored as their enumText words rather than their underlying numbers.
template <class E>
void writeText(JsonTextWriter& w, const char* key, E value) {
  w.key(key);
  w.value(enumText(value));
}

void writeNumber(JsonTextWriter& w, const char* key, double value) {
  w.key(key);
  w.value(value);
}

void writeString(JsonTextWriter& w, const char* key, std::string_view value) {
  w.key(key);
  w.value(value);
}

void writeFlag(JsonTextWriter& w, const char* key, bool value) {
  w.key(key);
  w.value(value);
}

void writeCondition(JsonTextWriter& w, const CurveCondition& condition) {
  w.beginObject();
  writeString(w, "id", condition.id);
  writeNumber(w, "position", condition.position);
  writeText(w, "derivative", condition.derivative);
  w.key("value");
  writeNullable(w, condition.value);
  w.endObject();
}

void writeCam(JsonTextWriter& w, const CamData& cam) {
  w.beginObject();
  writeText(w, "follower", cam.follower);
  writeString(w, "flatRadius", cam.flatRadius);
  // rollerBaseRadius is the one cam field written conditionally here: when it is absent, its key
  // is left out rather than written as null.
  if (cam.rollerBaseRadius) writeString(w, "rollerBaseRadius", *cam.rollerBaseRadius);
  writeString(w, "rollerPrimitiveRadius", cam.rollerPrimitiveRadius);
  writeString(w, "rollerRadius", cam.rollerRadius);
  writeString(w, "rollerEccentricity", cam.rollerEccentricity);
  writeString(w, "rotationSpeed", cam.rotationSpeed);
  w.endObject();
}

void writeDynamics(JsonTextWriter& w, const DynamicsData& dynamics) {
  w.beginObject();
  // Each dynamics field is optional and is skipped when it holds no value, so a record with only
  // mass set writes just {"mass": …}. The pairs carry pointers to the fields, which is why the
  // value is dereferenced twice.
  for (const auto& [key, value] :
       {std::pair{"mass", &dynamics.mass}, std::pair{"springRate", &dynamics.springRate},
        std::pair{"preload", &dynamics.preload}, std::pair{"damping", &dynamics.damping},
        std::pair{"externalLoad", &dynamics.externalLoad},
        std::pair{"safetyFactor", &dynamics.safetyFactor}}) {
    if (*value) writeNumber(w, key, **value);
  }
  w.endObject();
}

}  // namespace

void writeJson(JsonTextWriter& w, const Point& point) {
  w.beginObject();
  writeNumber(w, "x", point.x);
  writeNumber(w, "y", point.y);
  // v, a and j each have two levels. An empty outer optional drops the key altogether, while a
  // present outer value holding a null writes "v": null. This keeps the two states distinct in the
  // text.
  for (const auto& [key, condition] :
       {std::pair{"v", &point.v}, std::pair{"a", &point.a}, std::pair{"j", &point.j}}) {
    if (!condition->has_value()) continue;
    w.key(key);
    writeNullable(w, **condition);
  }
  w.endObject();
}

void writeJson(JsonTextWriter& w, const CustomCurveDefinition& curve) {
  w.beginObject();
  writeString(w, "id", curve.id);
  writeText(w, "family", curve.family);
  // Each optional curve field below is written only when the curve carries it, so a curve without
  // a degree has no "degree" key.
  if (curve.polynomialMode) writeText(w, "polynomialMode", *curve.polynomialMode);
  if (curve.label) writeString(w, "label", *curve.label);
  w.key("conditions");
  w.beginArray();
  for (const CurveCondition& condition : curve.conditions) writeCondition(w, condition);
  w.endArray();
  if (curve.degree) {
    w.key("degree");
    w.value(*curve.degree);
  }
  if (curve.controlPointCount) {
    w.key("controlPointCount");
    w.value(*curve.controlPointCount);
  }
  if (curve.bSplineKnotMode) writeText(w, "bSplineKnotMode", *curve.bSplineKnotMode);
  if (curve.bSplineInteriorKnots) {
    w.key("bSplineInteriorKnots");
    w.beginArray();
    for (const double knot : *curve.bSplineInteriorKnots) w.value(knot);
    w.endArray();
  }
  w.endObject();
}

void writeJson(JsonTextWriter& w, const ProjectSettings& settings) {
  w.beginObject();
  writeNumber(w, "yStep", settings.yStep);
  writeNumber(w, "xStep", settings.xStep);
  writeNumber(w, "resultResolution", settings.resultResolution);
  w.key("displayDecimalPlaces");
  w.value(settings.displayDecimalPlaces);
  writeText(w, "measurementUnit", settings.measurementUnit);
  writeText(w, "rotationSpeedUnit", settings.rotationSpeedUnit);
  writeText(w, "rotationDirection", settings.rotationDirection);
  writeText(w, "angleInputMode", settings.angleInputMode);
  writeText(w, "displacementInputMode", settings.displacementInputMode);
  writeFlag(w, "considerImpulsiveEvents", settings.considerImpulsiveEvents);
  writeFlag(w, "symmetricFlatFollower", settings.symmetricFlatFollower);
  w.key("disabledCurveNames");
  w.beginArray();
  for (const std::string& name : settings.disabledCurveNames) w.value(name);
  w.endArray();
  w.endObject();
}

// The key order here fixes the order in the file and in the canonical text. Reordering it changes
// the text that every project is written as.
void writeJson(JsonTextWriter& w, const Project& project) {
  w.beginObject();
  w.key("points");
  w.beginArray();
  for (const Point& point : project.points) writeJson(w, point);
  w.endArray();
  w.key("selectedCurves");
  w.beginArray();
  for (const std::string& curve : project.selectedCurves) w.value(curve);
  w.endArray();
  w.key("customCurves");
  w.beginArray();
  for (const CustomCurveDefinition& curve : project.customCurves) writeJson(w, curve);
  w.endArray();
  w.key("settings");
  writeJson(w, project.settings);
  writeText(w, "solutionMode", project.solutionMode);
  writeFlag(w, "restrictPossibleCurves", project.restrictPossibleCurves);
  writeText(w, "curveMatchMode", project.curveMatchMode);
  writeText(w, "motionReference", project.motionReference);
  w.key("cam");
  writeCam(w, project.cam);
  // An empty dynamics record is left out entirely, so a project without dynamic data has no
  // "dynamics" key rather than an empty object.
  if (!project.dynamics.empty()) {
    w.key("dynamics");
    writeDynamics(w, project.dynamics);
  }
  w.endObject();
}

// Compact style adds no layout whitespace, so two projects give the same text exactly when their
// written values and fixed key order agree.
std::string canonicalText(const Project& project) {
  JsonTextWriter writer(JsonStyle::compact);
  writeJson(writer, project);
  return writer.take();
}

}  // namespace lobewright
