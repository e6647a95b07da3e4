/*
 * Writes sampled results as text tables. The CSV writers append numbers to one string that is
 * reserved up front, and the JSON writers build a JsonValue tree and hand it to writeJson. The
 * solution, the profile and the dynamics each have a CSV and a JSON form. The profile rows come
 * from appendProfileCsvRows, so profileCsv and the block-wise writeProfileCsv give the same text.
 * Each table reads its lists at the same index, so every list must be at least as long as theta.
 */
#include "export/tables.h"

#include "base/angles.h"
#include "base/decimal.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

// Builds one cell through appendCsvNumber, so the single-cell and appended forms cannot differ.
std::string csvNumber(double value) {
  std::string text;
  appendCsvNumber(text, value);
  return text;
}

// NaN appends nothing, leaving the cell between its commas empty. An infinity is spelled out, so
// -inf gives "-Infinity", and finite values get appendEcmaNumber's text.
void appendCsvNumber(std::string& text, double value) {
  if (std::isnan(value)) return;
  if (std::isinf(value)) {
    text += value > 0 ? "Infinity" : "-Infinity";
    return;
  }
  appendEcmaNumber(text, value);
}

namespace {

// Room for a row of `cells` numbers, so that a table's text is allocated once.
constexpr std::size_t kCellBytes = 20;

}  // namespace

// Used by every JSON figure that may be non-finite. For example, a 0/0 ratio or an infinite radius
// becomes null rather than text JSON readers reject.
JsonValue jsonNumber(double value) {
  return std::isfinite(value) ? JsonValue(value) : JsonValue(nullptr);
}

// The reserve assumes 5 cells of about 20 bytes per row; for 3600 samples that is 360,000 bytes
// plus the header. Longer cells only make the string grow. These cells go straight to
// appendEcmaNumber, not through appendCsvNumber.
std::string solutionCsv(const Solution& solution) {
  std::string text = "theta,S,V,A,J\n";
  text.reserve(text.size() + solution.theta.size() * 5 * kCellBytes);
  for (std::size_t i = 0; i < solution.theta.size(); ++i) {
    for (const double value : {solution.theta[i], solution.S[i], solution.V[i], solution.A[i]}) {
      appendEcmaNumber(text, value);
      text += ',';
    }
    appendEcmaNumber(text, solution.J[i]);
    text += '\n';
  }
  return text;
}

// Each list becomes a JSON array of the same length as the solution's sample vectors.
std::string solutionJson(const Solution& solution) {
  JsonValue json = JsonValue::object();
  json["theta"] = solution.theta;
  json["S"] = solution.S;
  json["V"] = solution.V;
  json["A"] = solution.A;
  json["J"] = solution.J;
  return writeJson(json, JsonStyle::compact);
}

namespace {

// Eight columns in the order appendProfileCsvRows writes them; kProfileCsvCells must stay equal to
// that count.
constexpr std::string_view kProfileCsvHeader =
    "theta,x,y,pitchX,pitchY,pressureAngle,pitchCurvatureRadius,surfaceCurvatureRadius\n";
constexpr std::size_t kProfileCsvCells = 8;

// The rows of samples [first, end).
void appendProfileCsvRows(std::string& text, const Solution& solution, const Profile& profile,
                          std::size_t first, std::size_t end) {
  // A cell of a list the follower type does not have stays empty.
  const auto optionalCell = [&text](const auto& list, std::size_t k, auto field) {
    // The comma is written even when the list is absent, so every row keeps eight columns. With no
    // pitch points a row reads "θ,x,y,,,α,ρp,ρs".
    text += ',';
    if (list) appendCsvNumber(text, field((*list)[k]));
  };
  // The radius lists hold plain numbers, so their projection returns the value unchanged; the
  // pitch points need x or y picked out.
  const auto same = [](double v) { return v; };
  for (std::size_t i = first; i < end; ++i) {
    appendCsvNumber(text, solution.theta[i]);
    text += ',';
    appendCsvNumber(text, profile.points[i].x);
    text += ',';
    appendCsvNumber(text, profile.points[i].y);
    optionalCell(profile.pitchPoints, i, [](const PlanePoint& p) { return p.x; });
    optionalCell(profile.pitchPoints, i, [](const PlanePoint& p) { return p.y; });
    text += ',';
    appendCsvNumber(text, profile.pressureAngles[i]);
    optionalCell(profile.pitchCurvatureRadii, i, same);
    optionalCell(profile.surfaceCurvatureRadii, i, same);
    text += '\n';
  }
}

}  // namespace

std::string profileCsv(const Solution& solution, const Profile& profile) {
  std::string text(kProfileCsvHeader);
  text.reserve(text.size() + solution.theta.size() * kProfileCsvCells * kCellBytes);
  appendProfileCsvRows(text, solution, profile, 0, solution.theta.size());
  return text;
}

// The header is written first, then rows in blocks of 128 through one reused buffer. For 300
// samples the blocks are [0,128), [128,256) and [256,300). clear() keeps the capacity, so the
// buffer is allocated once.
void writeProfileCsv(const Solution& solution, const Profile& profile, std::ostream& out) {
  // A few hundred rows at a time through one buffer: the whole table would be memory the
  // program touches once (and, for a short-lived process, pays a page fault per page for).
  constexpr std::size_t kRows = 128;
  std::string text;
  text.reserve(kRows * kProfileCsvCells * kCellBytes);
  out << kProfileCsvHeader;
  for (std::size_t first = 0; first < solution.theta.size(); first += kRows) {
    text.clear();
    appendProfileCsvRows(text, solution, profile, first,
                         std::min(first + kRows, solution.theta.size()));
    out << text;
  }
}

// samples is the number of contour points. The follower type and the direction are written as
// their enumText names.
std::string profileJson(const Profile& profile, FollowerType follower,
                        RotationDirection rotationDirection, Language language) {
  JsonValue json = JsonValue::object();
  json["follower"] = std::string(enumText(follower));
  json["rotationDirection"] = std::string(enumText(rotationDirection));
  json["samples"] = profile.points.size();
  json["baseRadius"] = jsonNumber(profile.baseRadius);
  json["minimumBaseRadius"] = jsonNumber(profile.minimumBaseRadius);
  // The table of name and field pairs lets one loop skip absent figures. A figure that is present
  // but non-finite still appears, as null.
  const std::pair<const char*, const std::optional<double>*> optional[] = {
      {"primitiveRadius", &profile.primitiveRadius},
      {"minimumPrimitiveRadius", &profile.minimumPrimitiveRadius},
      {"rollerRadius", &profile.rollerRadius},
      {"rollerEccentricity", &profile.rollerEccentricity},
      {"initialFollowerDistance", &profile.initialFollowerDistance},
      {"maximumPressureAngle", &profile.maximumPressureAngle},
      {"minimumCurvatureRadius", &profile.minimumCurvatureRadius},
      {"followerLength", &profile.followerLength},
      {"followerPositiveLength", &profile.followerPositiveLength},
      {"followerNegativeLength", &profile.followerNegativeLength}};
  for (const auto& [name, value] : optional) {
    if (value->has_value()) json[name] = jsonNumber(**value);
  }
  std::vector<std::string> warnings;
  // Warnings are stored as messages and are rendered in the requested language only here.
  for (const Message& warning : profile.warnings) warnings.push_back(warning.text(language));
  json["warnings"] = warnings;
  return writeJson(json, JsonStyle::indented);
}

// Three cells per row, reserved at the same 20-byte estimate as the solution table.
std::string dynamicsCsv(const Dynamics& dynamics) {
  std::string text = "theta,contact force,torque\n";
  text.reserve(text.size() + dynamics.theta.size() * 3 * kCellBytes);
  for (std::size_t i = 0; i < dynamics.theta.size(); ++i) {
    appendEcmaNumber(text, dynamics.theta[i]);
    text += ',';
    appendEcmaNumber(text, dynamics.contactForce[i]);
    text += ',';
    appendEcmaNumber(text, dynamics.torque[i]);
    text += '\n';
  }
  return text;
}

// The speed lambda writes each speed twice, as rpm through radiansPerSecondToRpm and as rad/s, so
// the given speed and the safe speed have the same shape.
std::string dynamicsJson(const Dynamics& dynamics, const DynamicsInputs& inputs,
                         double angularVelocity) {
  const DynamicsSummary& s = dynamics.summary;
  const auto speed = [&](double radPerSecond) {
    JsonValue value = JsonValue::object();
    value["rpm"] = jsonNumber(radiansPerSecondToRpm(radPerSecond));
    value["radPerSecond"] = jsonNumber(radPerSecond);
    return value;
  };
  JsonValue json = JsonValue::object();
  JsonValue given = JsonValue::object();
  given["mass"] = jsonNumber(inputs.mass);
  given["springRate"] = jsonNumber(inputs.springRate);
  given["preload"] = jsonNumber(inputs.preload);
  given["damping"] = jsonNumber(inputs.damping);
  given["externalLoad"] = jsonNumber(inputs.externalLoad);
  given["safetyFactor"] = jsonNumber(inputs.safetyFactor);
  json["inputs"] = std::move(given);
  json["speed"] = speed(angularVelocity);
  json["samples"] = dynamics.theta.size();
  json["minimumContactForce"] = jsonNumber(s.minimumContactForce);
  json["minimumContactAngle"] = jsonNumber(s.minimumContactAngle);
  JsonValue jumps = JsonValue::array();
  for (const AngleRange& range : s.jumps) {
    JsonValue jump = JsonValue::object();
    jump["from"] = jsonNumber(range.from);
    jump["to"] = jsonNumber(range.to);
    jumps.push_back(std::move(jump));
  }
  json["jumps"] = std::move(jumps);
  // With no limit, the field gets a default JsonValue, written as null.
  json["maximumSafeSpeed"] = s.maximumSafeSpeed ? speed(*s.maximumSafeSpeed) : JsonValue();
  JsonValue torque = JsonValue::object();
  torque["maximum"] = jsonNumber(s.maximumTorque);
  torque["minimum"] = jsonNumber(s.minimumTorque);
  torque["rms"] = jsonNumber(s.rmsTorque);
  json["torque"] = std::move(torque);
  json["naturalFrequency"] = jsonNumber(s.naturalFrequency);
  json["camFrequency"] = jsonNumber(s.camFrequency);
  // The ratio is computed here, for example a natural frequency of 60 over a cam frequency of 20
  // gives 3. A zero cam frequency gives an infinity or NaN, which jsonNumber turns into null.
  json["frequencyRatio"] = jsonNumber(s.naturalFrequency / s.camFrequency);
  json["motionFrequency"] = jsonNumber(s.motionFrequency);
  json["nearResonance"] = s.nearResonance;
  JsonValue sizing = JsonValue::object();
  // An absent minimum spring rate gets the same default value as the safe speed, while the minimum
  // preload is always a number or null.
  sizing["minimumSpringRate"] =
      s.minimumSpringRate ? jsonNumber(*s.minimumSpringRate) : JsonValue();
  sizing["minimumPreload"] = jsonNumber(s.minimumPreload);
  json["springSizing"] = std::move(sizing);
  return writeJson(json, JsonStyle::indented);
}

}  // namespace lobewright
