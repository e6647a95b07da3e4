// A Project as JSON text: the record's fields in their stored order, the form both the project
// file and the canonical text (equality, unsaved changes, undo) are written in.
#pragma once

#include "base/json_writer.h"
#include "model/project.h"

#include <string>

namespace lobewright {

// Absent fields are left out; nulls are written as null.
void writeJson(JsonTextWriter& writer, const Project& project);
void writeJson(JsonTextWriter& writer, const Point& point);
void writeJson(JsonTextWriter& writer, const CustomCurveDefinition& curve);
void writeJson(JsonTextWriter& writer, const ProjectSettings& settings);

// Compact JSON of the record: two Projects are equal exactly when their canonical texts are.
std::string canonicalText(const Project& project);

}  // namespace lobewright
