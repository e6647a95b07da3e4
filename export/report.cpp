/*
 * Builds the content of the project report and carries it to and from JSON. buildReportData
 * gathers, from a project and an optional calculated cycle and profile, the motion statistics,
 * profile figures and dynamics into a ReportData. reportSections turns that data into translated
 * sections of label and value rows, tables, nested sections and figures, all formatted through one
 * Format holding language, unit and decimals. reportDataJson writes a ReportData in a fixed member
 * order and readReportData reads it back, so a report can be rebuilt from text without calculating
 * again. Lengths stay in millimetres until they are displayed.
 */
#include "export/report.h"

#include "base/angles.h"
#include "base/decimal.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/text.h"
#include "engine/catalogue.h"
#include "geometry/follower_motion.h"
#include "i18n/number_text.h"
#include "model/units.h"
#include "project/project_file.h"
#include "project/project_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

namespace lobewright {

namespace {

// Shown wherever a value is absent, unreadable or not finite.
constexpr std::string_view kMissing = "-";

// The texts of one report: its language, display unit and decimals.
struct Format {
  // Filled from the project settings in reportSections; decimals governs lengths and segment
  // angles, while number defaults to at most 6 decimals.
  Language language;
  MeasurementUnit unit;
  int decimals;

  std::string operator()(std::string_view key) const { return translate(key, {}, language); }
  // Non-finite values come out as "-" and values near zero as "0", as reportNumber writes them.
  std::string number(double value, int maxDecimals = 6) const {
    return reportNumber(value, language, maxDecimals);
  }
  // No decimals, grouped by thousands: 1234 gives "1,234" in English and "1.234" in Portuguese.
  std::string count(double value) const { return number(value, 0); }
  std::string yesNo(bool value) const { return (*this)(value ? "reportYes" : "reportNo"); }
  std::string unitLabel() const {
    return unit == MeasurementUnit::mm ? "mm" : translate("inchUnit", {}, language);
  }
  // A displayed number of a stored length (or of a per-radian derivative of one).
  std::string scaled(double millimetres) const {
    // Multiplies by lengthDisplayScale, so one call serves millimetres and inches; a per-radian
    // derivative scales the same way, since the radian carries no length.
    return number(millimetres * lengthDisplayScale(unit), decimals);
  }
  std::string length(double millimetres) const {
    if (!std::isfinite(millimetres)) return std::string(kMissing);
    return scaled(millimetres) + " " + unitLabel();
  }
  std::string length(const std::optional<double>& millimetres) const {
    return millimetres ? length(*millimetres) : std::string(kMissing);
  }
  // A cam data text is read as the user typed it.
  std::string lengthText(std::string_view text) const {
    // A text that does not read as a number shows "-"; a readable one is formatted like a
    // calculated length, so the digits as typed are not kept.
    const std::optional<double> value = readLocaleNumber(text);
    return value ? length(*value) : std::string(kMissing);
  }
  // A point's condition: a number, "automatic" (null) or nothing at all.
  std::string condition(const std::optional<Nullable<double>>& value) const {
    // Three states: absent shows "-", a present null shows the translated automatic text, and a
    // number is scaled with no unit label, since the column heading carries the unit.
    if (!value) return std::string(kMissing);
    if (!*value) return (*this)("reportAutomaticContinuity");
    return std::isfinite(**value) ? scaled(**value) : std::string(kMissing);
  }
};

// Linear search by id; with repeated ids the first match wins.
const CustomCurveDefinition* findCustomCurve(const Project& project, std::string_view id) {
  for (const CustomCurveDefinition& curve : project.customCurves)
    if (curve.id == id) return &curve;
  return nullptr;
}

std::string familyName(CurveFamily family, const Format& f) {
  return f(family == CurveFamily::bSpline ? "reportBSpline" : "reportGeneralPolynomial");
}

// An empty code gives "-", and a code naming a custom curve shows its family code. Otherwise the
// catalogue's display name is used; the short form keeps only what precedes the first " - ", or,
// when there is none, the code with a trailing "-S" or "-D" removed.
std::string curveName(const Project& project, std::string_view code, const Format& f,
                      bool shortName) {
  if (code.empty()) return std::string(kMissing);
  if (const CustomCurveDefinition* curve = findCustomCurve(project, code))
    return std::string(customFamilyCode(curve->family));
  const std::string name = curveDisplayName(code, f.language);
  if (!shortName) return name;
  const std::size_t dash = name.find(" - ");
  if (dash != std::string::npos) return name.substr(0, dash);
  std::string_view bare = code;
  if (bare.ends_with("-S") || bare.ends_with("-D")) bare.remove_suffix(2);
  return std::string(bare);
}

// Bytes 0x80 and above count as word bytes, so a UTF-8 character right after "mm" keeps it from
// being a whole word: "mm²" is left as is.
bool isWordByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The whole word "mm" at text[i].
bool isMillimetreWord(const std::string& text, std::size_t i) {
  // Both neighbours must be non-word bytes or the ends of the text.
  return text.compare(i, 2, "mm") == 0 && (i == 0 || !isWordByte(text[i - 1])) &&
         (i + 2 >= text.size() || !isWordByte(text[i + 2]));
}

// A figure as the cam calculation writes it into its warnings, starting at text[i]: an optional
// minus, digits and at most one decimal comma or point (no grouping).
struct WrittenFigure {
  double value = 0;
  int decimals = 0;
  std::size_t end = 0;  // one past its last byte
};

// Nothing is returned when the figure would start inside a word, just after a separator or just
// after a minus, so in "5-3" neither "-3" nor "3" is taken. Example: "61.517" gives value 61.517,
// 3 decimals, and end one past the 7.
std::optional<WrittenFigure> writtenFigure(const std::string& text, std::size_t i) {
  const auto digit = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])) != 0;
  };
  const auto separator = [&](std::size_t k) { return text[k] == ',' || text[k] == '.'; };
  // Not from the middle of a word or of another number.
  if (i > 0 && (isWordByte(text[i - 1]) || separator(i - 1) || text[i - 1] == '-')) return {};
  std::size_t end = i;
  if (end < text.size() && text[end] == '-') ++end;
  if (!digit(end)) return {};
  while (digit(end)) ++end;
  int decimals = 0;
  // A separator counts as decimal only when a digit follows, so the point in "12." stays outside
  // the figure.
  if (end < text.size() && separator(end) && digit(end + 1)) {
    ++end;
    for (; digit(end); ++end) ++decimals;
  }
  // readLocaleNumber decides how the text reads; a figure it rejects is not converted.
  const std::optional<double> value = readLocaleNumber(std::string_view(text).substr(i, end - i));
  if (!value) return {};
  return WrittenFigure{*value, decimals, end};
}

// A warning in the report's unit. The calculation writes its lengths in millimetres ("61.517
// mm"): each whole word "mm" becomes the unit label, and the figure written just before it is
// converted with it. An inch is 25.4 mm, so the inch figure takes one decimal more than the
// millimetre one to keep about the same resolution; more would invent digits.
std::string warningInUnit(const std::string& text, const Format& f) {
  // A millimetre report keeps the text untouched.
  if (f.unit == MeasurementUnit::mm) return text;
  const std::string unit = f.unitLabel();
  const double scale = lengthDisplayScale(f.unit);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (isMillimetreWord(text, i)) {
      out += unit;
      i += 2;
      continue;
    }
    const std::optional<WrittenFigure> figure = writtenFigure(text, i);
    // Only the exact shape of figure, one space and the whole word "mm" is converted.
    if (figure && text.compare(figure->end, 1, " ") == 0 &&
        isMillimetreWord(text, figure->end + 1)) {
      // Example: "61.517 mm" in inches becomes 61.517 / 25.4 ≈ 2.42193, written with four decimals
      // as "2.4219" followed by the inch label.
      const int decimals = figure->decimals + 1;
      out += formatLocaleNumber(figure->value * scale, f.language, decimals, decimals) + " " + unit;
      // Skips the space and both letters of "mm".
      i = figure->end + 3;
      continue;
    }
    // Any other byte, including a figure with no "mm" after it, is copied and the scan goes on at
    // the next byte; a digit inside a number cannot start a figure, since it follows a word byte.
    out += text[i++];
  }
  return out;
}

// The separator goes only between items; an empty list gives empty text.
std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// The generation time is the stored ISO text, shown in local time by reportDate.
ReportSection identification(const ReportData& data, const Format& f) {
  return {
      f("reportIdentification"),
      {{f("reportProject"), data.projectName.empty() ? std::string(kMissing) : data.projectName},
       {f("reportGeneratedAt"), reportDate(data.generatedAt, data.lang)},
       {f("reportApplication"), "Lobewright"}},
      {},
      {}};
}

std::string followerType(const Project& project, const Format& f) {
  return f(project.cam.follower == FollowerType::roller ? "reportRoller" : "reportFlat");
}

ReportSection summary(const ReportData& data, const Format& f) {
  const Project& project = data.project;
  // The total angle is the last point's x; with no points it is 0 and the closure shows 360°.
  // Example: a last point at 300 gives a closure of "60° (DW)"; a remainder at or below 1e-9 needs
  // no closure.
  const double lastX = project.points.empty() ? 0.0 : project.points.back().x;
  const double open = 360.0 - lastX;
  return {
      f("reportSummary"),
      {{f("reportDefinedSegments"), f.count(static_cast<double>(project.selectedCurves.size()))},
       {f("reportTotalAngle"), f.number(lastX) + "°"},
       {f("reportAutomaticClosure"),
        open > 1e-9 ? f.number(open) + "° (DW)" : f("reportNotRequired")},
       {f("reportCustomCurves"), f.count(static_cast<double>(project.customCurves.size()))},
       {f("reportFollowerType"), followerType(project, f)},
       {f("reportCalculatedSolution"), f(data.analysis ? "reportAvailable" : "reportUnavailable")},
       {f("reportCalculatedSamples"), data.analysis
                                          ? f.count(static_cast<double>(data.analysis->sampleCount))
                                          : std::string(kMissing)}},
      {},
      {}};
}

ReportSection settings(const ReportData& data, const Format& f) {
  const Project& project = data.project;
  const ProjectSettings& s = project.settings;
  std::vector<std::string> disabled;
  for (const std::string& code : s.disabledCurveNames)
    disabled.push_back(curveDisplayName(code, f.language));
  // The compatibility mode is shown as its enum text in capitals, converted byte by byte.
  std::string match(enumText(project.curveMatchMode));
  std::transform(match.begin(), match.end(), match.begin(),
                 [](char c) { return static_cast<char>(std::toupper(c)); });
  return {
      f("reportSettings"),
      {{f("reportCalculationModel"),
        f(project.solutionMode == SolutionMode::exact ? "reportAutomaticSearch"
                                                      : "reportManualSelection")},
       {f("reportRestrictCurves"), f.yesNo(project.restrictPossibleCurves)},
       {f("reportCompatibility"), match},
       {f("reportDisplayedReference"),
        f(project.motionReference == MotionReference::cam ? "reportCam" : "reportFollower")},
       {f("reportMeasurementUnit"),
        f(s.measurementUnit == MeasurementUnit::in ? "reportInches" : "reportMillimeters")},
       {f("reportSpeedUnit"), std::string(enumText(s.rotationSpeedUnit))},
       {f("reportRotationDirection"),
        f(s.rotationDirection == RotationDirection::clockwise ? "reportClockwise"
                                                              : "reportCounterclockwise")},
       {f("reportAngularInput"),
        s.angleInputMode == AngleInputMode::beta ? "Beta" : f("reportThetaInput")},
       {f("reportDisplacementInput"), s.displacementInputMode == DisplacementInputMode::delta
                                          ? "Delta L"
                                          : f("reportLengthInput")},
       {f("reportYResolution"), f.number(s.yStep)},
       {f("reportXResolution"), f.number(s.xStep) + "°"},
       {f("reportSolutionResolution"),
        f.number(s.resultResolution) + " " + f("reportPointsPerDegree")},
       {f("reportDecimalPlaces"), f.count(s.displayDecimalPlaces)},
       {f("reportImpulsiveEvents"), f.yesNo(s.considerImpulsiveEvents)},
       {f("reportSymmetricFlat"), f.yesNo(s.symmetricFlatFollower)},
       {f("reportDisabledCurves"), disabled.empty() ? f("reportNone") : joined(disabled, ", ")}},
      {},
      {}};
}

// The dynamic data as given and, once calculated, the figures at the cam data's speed.
std::optional<ReportSection> dynamicsSection(const ReportData& data, const Format& f) {
  // No section at all without dynamic input. The six inputs are always listed, "-" for each absent
  // one. Without an analysis only the inputs appear; a dynamics problem adds a row with its
  // translated key; calculated rows follow only when a summary exists.
  const DynamicsData& given = data.project.dynamics;
  if (given.empty()) return std::nullopt;
  ReportSection section{f("dynamicsTitle"), {}, {}, {}};
  auto& rows = section.rows;
  const std::pair<const char*, const std::optional<double>*> inputs[] = {
      {"dynamicsMass", &given.mass},
      {"dynamicsSpringRate", &given.springRate},
      {"dynamicsPreload", &given.preload},
      {"dynamicsDamping", &given.damping},
      {"dynamicsExternalLoad", &given.externalLoad},
      {"dynamicsSafetyFactor", &given.safetyFactor}};
  for (const auto& [key, value] : inputs) {
    rows.push_back({f(key), *value ? f.number(**value) : std::string(kMissing)});
  }
  if (!data.analysis) return section;
  if (data.analysis->dynamicsProblem) {
    rows.push_back({f("reportDynamicsNotCalculated"), f(*data.analysis->dynamicsProblem)});
  }
  if (!data.analysis->dynamics) return section;
  const DynamicsSummary& d = *data.analysis->dynamics;
  // Dynamics figures always take two decimals, whatever the display decimals setting.
  const auto fixed = [&](double value) { return f.number(value, 2); };
  rows.push_back({f("dynamicsMinimumContactForce"),
                  fixed(d.minimumContactForce) + " (" + fixed(d.minimumContactAngle) + "°)"});
  rows.push_back({f("dynamicsMaximumSafeSpeed"),
                  d.maximumSafeSpeed ? fixed(radiansPerSecondToRpm(*d.maximumSafeSpeed))
                                     : f("dynamicsNoLimit")});
  rows.push_back(
      {f("dynamicsTorqueRange"), fixed(d.minimumTorque) + " / " + fixed(d.maximumTorque)});
  rows.push_back({f("dynamicsRmsTorque"), fixed(d.rmsTorque)});
  rows.push_back({f("dynamicsNaturalFrequency"), fixed(d.naturalFrequency)});
  // The ratio of natural to cam frequency is computed at display time from the two stored
  // frequencies.
  rows.push_back({f("dynamicsFrequencyRatio"), fixed(d.naturalFrequency / d.camFrequency)});
  rows.push_back({f("dynamicsMinimumSpringRate"),
                  d.minimumSpringRate ? fixed(*d.minimumSpringRate) : std::string(kMissing)});
  rows.push_back({f("dynamicsMinimumPreload"), fixed(d.minimumPreload)});
  // Warnings are produced from the summary in the report's language with 2 decimals, and numbered
  // from 1 in the table.
  const std::vector<std::string> warnings = dynamicsWarnings(d, 2, f.language);
  if (!warnings.empty()) {
    ReportTable table{f("reportWarnings"), {f("reportItem"), f("reportWarning")}, {}};
    for (std::size_t i = 0; i < warnings.size(); ++i)
      table.rows.push_back({f.count(static_cast<double>(i + 1)), warnings[i]});
    section.tables.push_back(std::move(table));
  }
  return section;
}

ReportSection camData(const ReportData& data, const Format& f) {
  const CamData& cam = data.project.cam;
  // Entered values come from the cam data texts; calculated rows only when the analysis has a
  // profile. The dynamics section is nested before the calculated rows are appended, but the
  // layout draws rows before nested sections, so the page order is unaffected.
  const bool roller = cam.follower == FollowerType::roller;
  ReportSection section{f("reportCamData"), {}, {}, {}};
  auto& rows = section.rows;
  rows.push_back({f("reportFollowerType"), followerType(data.project, f)});
  rows.push_back({f("reportRotationSpeed"),
                  (cam.rotationSpeed.empty() ? std::string(kMissing) : cam.rotationSpeed) + " " +
                      std::string(enumText(data.project.settings.rotationSpeedUnit))});
  if (roller) {
    rows.push_back({f("reportEnteredBaseRadius"), f.lengthText(cam.rollerBaseRadius.value_or(""))});
    rows.push_back({f("reportPitchRadius"), f.lengthText(cam.rollerPrimitiveRadius)});
    rows.push_back({f("reportRollerRadius"), f.lengthText(cam.rollerRadius)});
    rows.push_back({f("reportEccentricity"), f.lengthText(cam.rollerEccentricity)});
  } else {
    rows.push_back({f("reportEnteredBaseRadius"), f.lengthText(cam.flatRadius)});
  }
  if (auto dynamics = dynamicsSection(data, f)) section.sections.push_back(std::move(*dynamics));
  if (!data.analysis || !data.analysis->profile) return section;
  const ReportProfile& p = *data.analysis->profile;
  // Shown only when present and finite, in degrees with up to 6 decimals.
  const std::string pressure = p.maximumPressureAngle && std::isfinite(*p.maximumPressureAngle)
                                   ? f.number(*p.maximumPressureAngle) + "°"
                                   : std::string(kMissing);
  rows.push_back({f("reportCalculatedBaseRadius"), f.length(p.baseRadius)});
  rows.push_back({f("reportMinimumBaseRadius"), f.length(p.minimumBaseRadius)});
  rows.push_back({f("reportMinimumPitchRadius"), f.length(p.minimumPrimitiveRadius)});
  rows.push_back({f("reportMaximumPressureAngle"), pressure});
  rows.push_back({f("reportMinimumCurvatureRadius"), f.length(p.minimumCurvatureRadius)});
  rows.push_back({f("reportFollowerLength"), f.length(p.followerLength)});
  rows.push_back({f("reportPositiveLength"), f.length(p.followerPositiveLength)});
  rows.push_back({f("reportNegativeLength"), f.length(p.followerNegativeLength)});
  rows.push_back({f("reportContourPoints"), f.count(static_cast<double>(p.contourPointCount))});
  rows.push_back({f("reportPitchPoints"), f.count(static_cast<double>(p.pitchPointCount))});
  if (!p.warnings.empty()) {
    ReportTable warnings{f("reportWarnings"), {f("reportItem"), f("reportWarning")}, {}};
    for (std::size_t i = 0; i < p.warnings.size(); ++i)
      warnings.rows.push_back(
          {f.count(static_cast<double>(i + 1)), warningInUnit(p.warnings[i], f)});
    section.tables.push_back(std::move(warnings));
  }
  return section;
}

ReportSection segmentsAndPoints(const ReportData& data, const Format& f) {
  const Project& project = data.project;
  const std::string u = f.unitLabel();
  // Headings carry the unit, with an optional per-radian suffix: "L i (mm)" or "V (mm/rad)".
  const auto withUnit = [&](std::string_view name, std::string_view suffix = "") {
    return std::string(name) + " (" + u + std::string(suffix) + ")";
  };
  // Angles take the display decimals and a degree sign.
  const auto angle = [&](double degrees) { return f.number(degrees, f.decimals) + "°"; };

  ReportTable segments{f("reportSegmentList"),
                       {"#", "Theta i", "Theta f", "Beta", withUnit("L i"), withUnit("L f"),
                        withUnit("Delta L"), f("reportCurve")},
                       {}};
  // Segment k runs from point k to point k + 1, so n points give n - 1 rows; a segment without a
  // selected curve shows "-" as its curve.
  for (std::size_t k = 0; k + 1 < project.points.size(); ++k) {
    const Point& from = project.points[k];
    const Point& to = project.points[k + 1];
    const std::string code = k < project.selectedCurves.size() ? project.selectedCurves[k] : "";
    segments.rows.push_back({f.count(static_cast<double>(k + 1)), angle(from.x), angle(to.x),
                             angle(to.x - from.x), f.scaled(from.y), f.scaled(to.y),
                             f.scaled(to.y - from.y), curveName(project, code, f, false)});
  }
  // With fewer than two points a single "-" row remains; its other cells read as empty in the
  // layout.
  if (segments.rows.empty()) segments.rows.push_back({std::string(kMissing)});

  ReportTable points{f("reportPointConditions"),
                     {"#", "Theta", withUnit("L"), withUnit("V", "/rad"), withUnit("A", "/rad²"),
                      f("reportJerk") + " (" + u + "/rad³)"},
                     {}};
  for (std::size_t k = 0; k < project.points.size(); ++k) {
    const Point& point = project.points[k];
    points.rows.push_back({f.count(static_cast<double>(k + 1)), angle(point.x), f.scaled(point.y),
                           f.condition(point.v), f.condition(point.a), f.condition(point.j)});
  }
  return {f("reportSegments"), {}, {std::move(segments), std::move(points)}, {}};
}

std::string derivativeLetter(Derivative derivative, const Format& f) {
  switch (derivative) {
    case Derivative::s:
      return "S";
    case Derivative::v:
      return "V";
    case Derivative::a:
      return "A";
    case Derivative::j:
      // The jerk letter follows the language: "P" in Portuguese.
      return f.language == Language::pt ? "P" : "J";
  }
  // Reached only for a value outside the enumerators.
  return {};
}

ReportSection customCurve(std::size_t index, const CustomCurveDefinition& curve, const Format& f) {
  const bool bSpline = curve.family == CurveFamily::bSpline;
  // A label of only blanks counts as none and falls back to the family name.
  std::string label(trimSpace(curve.label.value_or("")));
  if (label.empty()) label = familyName(curve.family, f);
  const auto optionalCount = [&](const std::optional<int>& value) {
    return value ? f.number(*value) : std::string(kMissing);
  };
  // Section titles are numbered from 1: "2. " followed by the label.
  ReportSection section{f.count(static_cast<double>(index + 1)) + ". " + label, {}, {}, {}};
  section.rows.push_back({"ID", curve.id});
  section.rows.push_back({f("reportFamily"), familyName(curve.family, f)});
  if (bSpline) {
    // An absent knot mode shows as uniform; an absent degree or control point count as "-".
    const KnotMode knots = curve.bSplineKnotMode.value_or(KnotMode::uniform);
    std::vector<std::string> interior;
    for (const double knot : curve.bSplineInteriorKnots.value_or(std::vector<double>{}))
      interior.push_back(f.number(knot));
    section.rows.push_back({f("reportDegree"), optionalCount(curve.degree)});
    section.rows.push_back({f("reportControlPoints"), optionalCount(curve.controlPointCount)});
    section.rows.push_back({f("reportKnotDistribution"),
                            f(knots == KnotMode::manual ? "reportManual" : "reportUniform")});
    section.rows.push_back({f("reportInteriorKnots"),
                            interior.empty() ? std::string(kMissing) : joined(interior, ", ")});
  } else {
    const PolynomialMode mode = curve.polynomialMode.value_or(PolynomialMode::automatic);
    section.rows.push_back(
        {f("reportPolynomialMode"),
         f(mode == PolynomialMode::conditionDriven ? "reportConditionDriven" : "reportAutomatic")});
    section.rows.push_back({f("reportDegree"), optionalCount(curve.degree)});
  }
  ReportTable conditions{
      f("reportConditions"), {"#", f("reportPosition"), f("reportQuantity"), f("reportValue")}, {}};
  for (std::size_t i = 0; i < curve.conditions.size(); ++i) {
    const CurveCondition& condition = curve.conditions[i];
    conditions.rows.push_back({f.count(static_cast<double>(i + 1)),
                               f.number(condition.position * 100) + "%",
                               derivativeLetter(condition.derivative, f),
                               f.condition(std::optional<Nullable<double>>(condition.value))});
  }
  section.tables.push_back(std::move(conditions));
  return section;
}

ReportSection customCurves(const ReportData& data, const Format& f) {
  const Project& project = data.project;
  ReportSection section{
      f("reportCustomCurves"),
      {{f("reportCount"), f.count(static_cast<double>(project.customCurves.size()))}},
      {},
      {}};
  for (std::size_t i = 0; i < project.customCurves.size(); ++i)
    section.sections.push_back(customCurve(i, project.customCurves[i], f));
  return section;
}

// One row per quantity: displacement in the length unit, then velocity, acceleration and jerk per
// `per`, per `per`² and per `per`³. Letters follow the language, "E" and "P" in Portuguese for
// displacement and jerk. All values go through scaled, so they take the display unit and decimals.
ReportTable extremaTable(std::string title, const MotionStatistics& motion, std::string_view per,
                         const Format& f) {
  const std::string u = f.unitLabel();
  ReportTable table{std::move(title),
                    {f("reportQuantity"), f("reportMinimum"), f("reportMaximum"),
                     f("reportAbsoluteMaximum"), f("reportUnit")},
                    {}};
  const bool pt = f.language == Language::pt;
  const std::string perUnit = u + "/" + std::string(per);
  const std::pair<std::string, std::pair<const MotionExtent*, std::string>> rows[] = {
      {pt ? "E" : "S", {&motion.displacement, u}},
      {"V", {&motion.velocity, perUnit}},
      {"A", {&motion.acceleration, perUnit + "²"}},
      {pt ? "P" : "J", {&motion.jerk, perUnit + "³"}},
  };
  for (const auto& [letter, extent] : rows) {
    table.rows.push_back({letter, f.scaled(extent.first->minimum), f.scaled(extent.first->maximum),
                          f.scaled(extent.first->maximumAbsolute), extent.second});
  }
  return table;
}

ReportSection results(const ReportData& data, const Format& f) {
  ReportSection section{f("reportResults"), {}, {}, {}};
  if (!data.analysis) {
    section.rows.push_back({f("reportStatus"), f("reportNoSolution")});
    return section;
  }
  const ReportAnalysis& analysis = *data.analysis;
  std::vector<std::string> names;
  // Short curve names joined by " - "; without any, the cycle's profile name is shown.
  for (const std::string& code : analysis.curveNames)
    names.push_back(curveName(data.project, code, f, true));
  std::string profile = joined(names, " - ");
  if (profile.empty()) profile = analysis.profileName;
  section.rows = {{f("reportSolutionProfile"), profile},
                  {f("reportContinuity"), f.yesNo(analysis.isContinuous)},
                  {f("reportSamples"), f.count(static_cast<double>(analysis.sampleCount))}};
  section.tables.push_back(extremaTable(f("reportCamExtrema"), analysis.camMotion, "rad", f));
  section.tables.push_back(
      extremaTable(f("reportFollowerExtrema"), analysis.followerMotion, "s", f));
  return section;
}

// Non-finite values are skipped, and the first finite one seeds all three figures; with no finite
// value the result stays default-constructed.
MotionExtent extent(const std::vector<double>& values) {
  MotionExtent result;
  bool any = false;
  for (const double value : values) {
    if (!std::isfinite(value)) continue;
    if (!any) {
      result = {value, value, std::fabs(value)};
      any = true;
      continue;
    }
    result.minimum = std::min(result.minimum, value);
    result.maximum = std::max(result.maximum, value);
    result.maximumAbsolute = std::max(result.maximumAbsolute, std::fabs(value));
  }
  return result;
}

// Warnings become text in the given language here, so a stored report keeps that wording.
ReportProfile reportProfile(const Profile& profile, Language language) {
  ReportProfile p;
  p.contourPointCount = profile.points.size();
  p.pitchPointCount = profile.pitchPoints ? profile.pitchPoints->size() : 0;
  p.baseRadius = profile.baseRadius;
  p.primitiveRadius = profile.primitiveRadius;
  p.rollerRadius = profile.rollerRadius;
  p.rollerEccentricity = profile.rollerEccentricity;
  p.initialFollowerDistance = profile.initialFollowerDistance;
  p.minimumBaseRadius = profile.minimumBaseRadius;
  p.minimumPrimitiveRadius = profile.minimumPrimitiveRadius;
  p.maximumPressureAngle = profile.maximumPressureAngle;
  p.minimumCurvatureRadius = profile.minimumCurvatureRadius;
  p.followerLength = profile.followerLength;
  p.followerPositiveLength = profile.followerPositiveLength;
  p.followerNegativeLength = profile.followerNegativeLength;
  for (const Message& warning : profile.warnings) p.warnings.push_back(warning.text(language));
  return p;
}

// JSON of the analysis. Members appear in a fixed order; absent figures are left out.
void writeNumberMember(JsonTextWriter& w, const char* key, double value) {
  // A non-finite value is written as null, since JSON has no NaN or infinity; numberMember reads
  // null back as NaN.
  w.key(key);
  if (std::isfinite(value)) {
    w.value(value);
  } else {
    w.null();
  }
}

void writeNumberMember(JsonTextWriter& w, const char* key, const std::optional<double>& value) {
  // An absent optional writes neither key nor value.
  if (value) writeNumberMember(w, key, *value);
}

void writeStatistics(JsonTextWriter& w, const MotionStatistics& motion) {
  w.beginObject();
  for (const auto& [key, extent] :
       {std::pair{"displacement", &motion.displacement}, std::pair{"velocity", &motion.velocity},
        std::pair{"acceleration", &motion.acceleration}, std::pair{"jerk", &motion.jerk}}) {
    w.key(key);
    w.beginObject();
    writeNumberMember(w, "minimum", extent->minimum);
    writeNumberMember(w, "maximum", extent->maximum);
    writeNumberMember(w, "maximumAbsolute", extent->maximumAbsolute);
    w.endObject();
  }
  w.endObject();
}

void writeProfile(JsonTextWriter& w, const ReportProfile& p) {
  w.beginObject();
  // Counts go through the double helper; countMember turns them back into sizes.
  writeNumberMember(w, "contourPointCount", static_cast<double>(p.contourPointCount));
  writeNumberMember(w, "pitchPointCount", static_cast<double>(p.pitchPointCount));
  writeNumberMember(w, "baseRadius", p.baseRadius);
  writeNumberMember(w, "primitiveRadius", p.primitiveRadius);
  writeNumberMember(w, "rollerRadius", p.rollerRadius);
  writeNumberMember(w, "rollerEccentricity", p.rollerEccentricity);
  writeNumberMember(w, "initialFollowerDistance", p.initialFollowerDistance);
  writeNumberMember(w, "minimumBaseRadius", p.minimumBaseRadius);
  writeNumberMember(w, "minimumPrimitiveRadius", p.minimumPrimitiveRadius);
  writeNumberMember(w, "maximumPressureAngle", p.maximumPressureAngle);
  writeNumberMember(w, "minimumCurvatureRadius", p.minimumCurvatureRadius);
  writeNumberMember(w, "followerLength", p.followerLength);
  writeNumberMember(w, "followerPositiveLength", p.followerPositiveLength);
  writeNumberMember(w, "followerNegativeLength", p.followerNegativeLength);
  w.key("warnings");
  w.beginArray();
  for (const std::string& warning : p.warnings) w.value(warning);
  w.endArray();
  w.endObject();
}

void writeDynamics(JsonTextWriter& w, const DynamicsSummary& d) {
  w.beginObject();
  writeNumberMember(w, "minimumContactForce", d.minimumContactForce);
  writeNumberMember(w, "minimumContactAngle", d.minimumContactAngle);
  w.key("jumps");
  w.beginArray();
  // Each jump is a two-element array [from, to].
  for (const AngleRange& jump : d.jumps) {
    w.beginArray();
    w.value(jump.from);
    w.value(jump.to);
    w.endArray();
  }
  w.endArray();
  writeNumberMember(w, "maximumSafeSpeed", d.maximumSafeSpeed);
  writeNumberMember(w, "maximumTorque", d.maximumTorque);
  writeNumberMember(w, "minimumTorque", d.minimumTorque);
  writeNumberMember(w, "rmsTorque", d.rmsTorque);
  writeNumberMember(w, "naturalFrequency", d.naturalFrequency);
  writeNumberMember(w, "camFrequency", d.camFrequency);
  writeNumberMember(w, "motionFrequency", d.motionFrequency);
  w.key("nearResonance");
  w.value(d.nearResonance);
  writeNumberMember(w, "minimumSpringRate", d.minimumSpringRate);
  writeNumberMember(w, "minimumPreload", d.minimumPreload);
  w.endObject();
}

// Reading back: a member that is missing stays absent, null reads as NaN, anything else that is
// not a number makes the member unusable (absent).
std::optional<double> numberMember(JsonView record, std::string_view key) {
  // A record that is not an object has no members.
  const auto value = record.isObject() ? record.find(key) : std::nullopt;
  if (!value) return std::nullopt;
  if (value->isNull()) return std::numeric_limits<double>::quiet_NaN();
  if (value->isNumber()) return value->number();
  return std::nullopt;
}

double numberOr(JsonView record, std::string_view key, double fallback) {
  return numberMember(record, key).value_or(fallback);
}

std::size_t countMember(JsonView record, std::string_view key) {
  // Absent, null (NaN), negative and values above 1e12 all give 0, since every comparison with NaN
  // is false; fractions are truncated.
  const double value = numberOr(record, key, 0);
  return value >= 0 && value <= 1e12 ? static_cast<std::size_t>(value) : 0;
}

MotionStatistics readStatistics(JsonView record) {
  MotionStatistics motion;
  for (const auto& [key, extent] :
       {std::pair{"displacement", &motion.displacement}, std::pair{"velocity", &motion.velocity},
        std::pair{"acceleration", &motion.acceleration}, std::pair{"jerk", &motion.jerk}}) {
    // A quantity absent from the record keeps its default extent; a present one takes NaN for each
    // figure it lacks.
    const auto member = record.isObject() ? record.find(key) : std::nullopt;
    if (!member) continue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    *extent = {numberOr(*member, "minimum", nan), numberOr(*member, "maximum", nan),
               numberOr(*member, "maximumAbsolute", nan)};
  }
  return motion;
}

ReportProfile readProfile(JsonView record) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ReportProfile p;
  p.contourPointCount = countMember(record, "contourPointCount");
  p.pitchPointCount = countMember(record, "pitchPointCount");
  // Plain double figures fall back to NaN, which the report shows as "-"; optional ones stay
  // absent.
  p.baseRadius = numberOr(record, "baseRadius", nan);
  p.primitiveRadius = numberMember(record, "primitiveRadius");
  p.rollerRadius = numberMember(record, "rollerRadius");
  p.rollerEccentricity = numberMember(record, "rollerEccentricity");
  p.initialFollowerDistance = numberMember(record, "initialFollowerDistance");
  p.minimumBaseRadius = numberOr(record, "minimumBaseRadius", nan);
  p.minimumPrimitiveRadius = numberMember(record, "minimumPrimitiveRadius");
  p.maximumPressureAngle = numberMember(record, "maximumPressureAngle");
  p.minimumCurvatureRadius = numberMember(record, "minimumCurvatureRadius");
  p.followerLength = numberMember(record, "followerLength");
  p.followerPositiveLength = numberMember(record, "followerPositiveLength");
  p.followerNegativeLength = numberMember(record, "followerNegativeLength");
  if (const auto warnings = record.find("warnings"); warnings && warnings->isArray()) {
    // Warnings that are not strings are skipped.
    for (const JsonView warning : *warnings)
      if (warning.isString()) p.warnings.emplace_back(warning.string());
  }
  return p;
}

DynamicsSummary readDynamics(JsonView record) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  DynamicsSummary d;
  d.minimumContactForce = numberOr(record, "minimumContactForce", nan);
  d.minimumContactAngle = numberOr(record, "minimumContactAngle", nan);
  if (const auto jumps = record.find("jumps"); jumps && jumps->isArray()) {
    for (const JsonView jump : *jumps) {
      // Only arrays of exactly two numbers count as jumps; anything else is skipped.
      if (jump.isArray() && jump.size() == 2 && jump[0].isNumber() && jump[1].isNumber())
        d.jumps.push_back({jump[0].number(), jump[1].number()});
    }
  }
  d.maximumSafeSpeed = numberMember(record, "maximumSafeSpeed");
  d.maximumTorque = numberOr(record, "maximumTorque", nan);
  d.minimumTorque = numberOr(record, "minimumTorque", nan);
  d.rmsTorque = numberOr(record, "rmsTorque", nan);
  d.naturalFrequency = numberOr(record, "naturalFrequency", nan);
  d.camFrequency = numberOr(record, "camFrequency", nan);
  d.motionFrequency = numberOr(record, "motionFrequency", nan);
  // nearResonance keeps its default unless a boolean is stored.
  if (const auto near = record.find("nearResonance"); near && near->isBoolean())
    d.nearResonance = near->boolean();
  d.minimumSpringRate = numberMember(record, "minimumSpringRate");
  d.minimumPreload = numberOr(record, "minimumPreload", nan);
  return d;
}

ReportAnalysis readAnalysis(JsonView record) {
  ReportAnalysis analysis;
  // Members of the wrong type are ignored and leave the defaults in place.
  if (const auto name = record.find("profileName"); name && name->isString())
    analysis.profileName = name->string();
  if (const auto names = record.find("curveNames"); names && names->isArray()) {
    for (const JsonView code : *names)
      if (code.isString()) analysis.curveNames.emplace_back(code.string());
  }
  if (const auto continuous = record.find("isContinuous"); continuous && continuous->isBoolean())
    analysis.isContinuous = continuous->boolean();
  analysis.sampleCount = countMember(record, "sampleCount");
  // camMotion and followerMotion are read without an object check; readStatistics finds no members
  // in anything else and returns defaults.
  if (const auto cam = record.find("camMotion")) analysis.camMotion = readStatistics(*cam);
  if (const auto follower = record.find("followerMotion"))
    analysis.followerMotion = readStatistics(*follower);
  if (const auto profile = record.find("profile"); profile && profile->isObject())
    analysis.profile = readProfile(*profile);
  if (const auto dynamics = record.find("dynamics"); dynamics && dynamics->isObject())
    analysis.dynamics = readDynamics(*dynamics);
  if (const auto problem = record.find("dynamicsProblem"); problem && problem->isString())
    analysis.dynamicsProblem = std::string(problem->string());
  return analysis;
}

}  // namespace

// Writes the number with '.' and no grouping first, then rebuilds it: a group mark goes every
// three digits counted back from the point, and the point becomes the language's decimal mark.
// Example: plain text "1234567.5" becomes "1,234,567.5" in English and "1.234.567,5" in
// Portuguese. Magnitudes under 1e-12 give "0", so no "-0" appears; negative decimals count as 0.
std::string reportNumber(double value, Language language, int decimals) {
  if (!std::isfinite(value)) return std::string(kMissing);
  if (std::fabs(value) < 1e-12) return "0";
  const std::string plain = fixedDecimalText(value, std::max(0, decimals), 0, '.');
  const bool pt = language == Language::pt;
  const char group = pt ? '.' : ',';
  // A leading minus is copied before grouping, so it never counts as a digit.
  const std::size_t digitsStart = plain.front() == '-' ? 1 : 0;
  std::size_t point = plain.find('.');
  if (point == std::string::npos) point = plain.size();
  std::string out = plain.substr(0, digitsStart);
  for (std::size_t i = digitsStart; i < point; ++i) {
    if (i > digitsStart && (point - i) % 3 == 0) out += group;
    out += plain[i];
  }
  if (point < plain.size()) {
    out += pt ? ',' : '.';
    out += plain.substr(point + 1);
  }
  return out;
}

std::string reportDate(std::string_view isoText, Language language) {
  // Accepts only UTC text of the form YYYY-MM-DDTHH:MM:SS with an optional fraction and a final
  // "Z"; anything else, a time zone offset included, is returned unchanged, and blank text gives
  // "-".
  if (trimSpace(isoText).empty()) return std::string(kMissing);
  const std::string text(isoText);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day,
                                 &hour, &minute, &second, &consumed);
  // %n is stored only when all six fields match; otherwise the rest is the whole text, which
  // cannot equal "Z".
  std::string_view rest = std::string_view(text).substr(fields == 6 ? consumed : 0);
  if (rest.starts_with('.')) {
    rest.remove_prefix(1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    // A point with no digits after it makes the rest "?", which fails the check below.
    if (digits == 0) rest = "?";
    rest.remove_prefix(std::min(digits, rest.size()));
  }
  const bool valid = fields == 6 && rest == "Z" && month >= 1 && month <= 12 && day >= 1 &&
                     day <= 31 && hour <= 23 && minute <= 59 && second <= 60;
  if (!valid) return text;
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, and localtime_r turns the moment into the local time zone.
  const std::time_t moment = timegm(&utc);
  std::tm local{};
  if (localtime_r(&moment, &local) == nullptr) return text;
  char buffer[64];
  if (language == Language::pt) {
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d, %02d:%02d:%02d", local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec);
  } else {
    // Twelve-hour clock in English: hour 0 shows as 12 AM, 12 as 12 PM, 13 as 1 PM; Portuguese
    // uses day/month order and 24 hours.
    const int twelve = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d, %d:%02d:%02d %s", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, twelve, local.tm_min, local.tm_sec,
                  local.tm_hour < 12 ? "AM" : "PM");
  }
  return buffer;
}

MotionStatistics motionStatistics(const Solution& solution) {
  // Extents in the order displacement, velocity, acceleration, jerk.
  return {extent(solution.S), extent(solution.V), extent(solution.A), extent(solution.J)};
}

ReportData buildReportData(Language language, std::string exportBaseName, const Project& project,
                           const CycleResult* cycle, const Profile* profile, double angularVelocity,
                           std::chrono::system_clock::time_point generatedAt) {
  // Without a cycle the data holds only the project. With one, counts and cam statistics come from
  // its plot, and follower statistics come from the plot converted with angularVelocity. The
  // profile is optional. Dynamics are calculated only for projects with dynamic input, keeping
  // either the summary or the failing message's key.
  ReportData data{language, isoTimestamp(generatedAt), std::move(exportBaseName), project, {}};
  if (cycle == nullptr) return data;
  ReportAnalysis analysis;
  analysis.profileName = cycle->profile;
  analysis.curveNames = cycle->curveNames;
  analysis.isContinuous = cycle->isContinuous;
  analysis.sampleCount = cycle->plot.theta.size();
  analysis.camMotion = motionStatistics(cycle->plot);
  analysis.followerMotion = motionStatistics(followerMotion(cycle->plot, angularVelocity));
  if (profile != nullptr) analysis.profile = reportProfile(*profile, language);
  if (!project.dynamics.empty()) {
    DynamicsOutcome dynamics =
        projectDynamics(project.points, project.dynamics, cycle->plot, angularVelocity);
    if (auto* calculated = std::get_if<Dynamics>(&dynamics)) {
      analysis.dynamics = std::move(calculated->summary);
    } else {
      analysis.dynamicsProblem = std::get<Message>(dynamics).key;
    }
  }
  data.analysis = std::move(analysis);
  return data;
}

std::vector<ReportSection> reportSections(const ReportData& data) {
  // One Format for the whole report, so every section shows the project's unit and decimals in the
  // data's language.
  const Format f{data.lang, data.project.settings.measurementUnit,
                 data.project.settings.displayDecimalPlaces};
  std::vector<ReportSection> sections;
  sections.push_back(identification(data, f));
  sections.push_back(summary(data, f));
  sections.push_back(settings(data, f));
  sections.push_back(camData(data, f));
  sections.push_back(segmentsAndPoints(data, f));
  sections.push_back(customCurves(data, f));
  sections.push_back(results(data, f));
  // The charts section exists only when there are figures, and holds them with no rows.
  if (!data.figures.empty()) {
    ReportSection charts{translate("reportCharts", {}, data.lang), {}, {}, {}, data.figures};
    sections.push_back(std::move(charts));
  }
  return sections;
}

std::string reportTitle(Language language) {
  return translate("reportTitle", {}, language);
}

std::string reportFileName(const ReportData& data) {
  const std::string fallback = translate("reportUntitledFile", {}, data.lang);
  const auto clean = [](std::string_view name) {
    std::string out;
    bool blank = false;
    for (const char c : name) {
      if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        blank = true;
        continue;
      }
      if (blank && !out.empty()) out += ' ';
      blank = false;
      out += std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos ? '_' : c;
    }
    return out;
  };
  std::string name = clean(data.projectName.empty() ? fallback : data.projectName);
  if (name.empty()) name = fallback;
  // The result reads "<name>-<translated word>.pdf".
  return name + "-" + translate("reportFileWord", {}, data.lang) + ".pdf";
}

std::string reportDataJson(const ReportData& data) {
  // Compact JSON in a fixed member order; analysis, profile, dynamics, dynamicsProblem and figures
  // appear only when present, which readReportData accepts as optional.
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  w.key("lang");
  w.value(languageCode(data.lang));
  w.key("generatedAt");
  w.value(data.generatedAt);
  w.key("projectName");
  w.value(data.projectName);
  w.key("project");
  writeJson(w, data.project);
  if (data.analysis) {
    const ReportAnalysis& analysis = *data.analysis;
    w.key("analysis");
    w.beginObject();
    w.key("profileName");
    w.value(analysis.profileName);
    w.key("curveNames");
    w.beginArray();
    for (const std::string& code : analysis.curveNames) w.value(code);
    w.endArray();
    w.key("isContinuous");
    w.value(analysis.isContinuous);
    writeNumberMember(w, "sampleCount", static_cast<double>(analysis.sampleCount));
    w.key("camMotion");
    writeStatistics(w, analysis.camMotion);
    w.key("followerMotion");
    writeStatistics(w, analysis.followerMotion);
    if (analysis.profile) {
      w.key("profile");
      writeProfile(w, *analysis.profile);
    }
    if (analysis.dynamics) {
      w.key("dynamics");
      writeDynamics(w, *analysis.dynamics);
    }
    if (analysis.dynamicsProblem) {
      w.key("dynamicsProblem");
      w.value(*analysis.dynamicsProblem);
    }
    w.endObject();
  }
  if (!data.figures.empty()) {
    w.key("figures");
    w.beginArray();
    for (const ChartFigure& figure : data.figures) writeFigureJson(w, figure);
    w.endArray();
  }
  w.endObject();
  return w.take();
}

std::optional<ReportData> readReportData(std::string_view text) {
  const auto document = JsonDocument::parse(text);
  // Text that does not parse, or whose root is not an object, gives no data.
  if (!document || !document->root().isObject()) return std::nullopt;
  const JsonView root = document->root();
  const auto lang = root.find("lang");
  const auto generatedAt = root.find("generatedAt");
  const auto projectName = root.find("projectName");
  const auto projectRecord = root.find("project");
  if (!lang || !lang->isString() || !generatedAt || !generatedAt->isString() || !projectName ||
      !projectName->isString() || !projectRecord || !projectRecord->isObject()) {
    return std::nullopt;
  }
  const std::optional<Language> language = parseLanguage(lang->string());
  // The language text must equal the code of the language it parses to, so any other accepted
  // spelling is refused.
  if (!language || lang->string() != languageCode(*language)) return std::nullopt;
  // An unreadable project record makes the whole report unreadable.
  std::optional<Project> project = readProjectRecord(*projectRecord);
  if (!project) return std::nullopt;
  ReportData data{*language,
                  std::string(generatedAt->string()),
                  std::string(projectName->string()),
                  std::move(*project),
                  {}};
  // The analysis is optional; one that is not an object is ignored.
  if (const auto analysis = root.find("analysis"); analysis && analysis->isObject())
    data.analysis = readAnalysis(*analysis);
  // A picture that does not read is left out; the report's text stands without it.
  if (const auto figures = root.find("figures"); figures && figures->isArray()) {
    for (const JsonView item : *figures) {
      if (std::optional<ChartFigure> figure = readFigureJson(item))
        data.figures.push_back(std::move(*figure));
    }
  }
  return data;
}

}  // namespace lobewright
