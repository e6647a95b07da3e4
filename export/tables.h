// The sampled cycle and the cam contour as tables: CSV rows and JSON documents, for the
// command-line tool and the desktop's exports alike.
#pragma once

#include "base/json_writer.h"
#include "engine/cycle.h"
#include "geometry/dynamics.h"
#include "geometry/profile.h"
#include "model/project.h"

#include <iosfwd>
#include <string>

namespace lobewright {

// A number for CSV readers: shortest round-trip form, ±Infinity, NaN as an empty cell.
std::string csvNumber(double value);
// The same text appended to `text`.
void appendCsvNumber(std::string& text, double value);
// JSON has no infinities or NaN: they are written as null.
JsonValue jsonNumber(double value);

// "theta,S,V,A,J" then one row per sample.
std::string solutionCsv(const Solution& solution);
// One compact JSON object of the five lists.
std::string solutionJson(const Solution& solution);

// One row per sample: theta, contour x and y, pitch x and y (empty for a flat follower),
// pressure angle, pitch and surface radius of curvature.
std::string profileCsv(const Solution& solution, const Profile& profile);
// The same text written to `out` a block of rows at a time.
void writeProfileCsv(const Solution& solution, const Profile& profile, std::ostream& out);
// The figures of a profile as an indented JSON object; optional figures appear only when known.
// The warnings are written in `language`.
std::string profileJson(const Profile& profile, FollowerType follower,
                        RotationDirection rotationDirection, Language language);

// "theta,contact force,torque" (degrees, N, N·m), then one row per sample.
std::string dynamicsCsv(const Dynamics& dynamics);
// The summary of the dynamics at angular velocity `angularVelocity` (rad/s) with the inputs they
// were calculated from, as an indented JSON object. A safe speed without limit is null.
std::string dynamicsJson(const Dynamics& dynamics, const DynamicsInputs& inputs,
                         double angularVelocity);

}  // namespace lobewright
