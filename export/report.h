// The project report: a snapshot of the design (the report data) and the document built from it,
// seven titled sections of label/value rows, tables and nested sections, every value already
// written as text in the report's language. The report window shows the sections and the PDF
// writer lays them out; both read the same data, also after a trip through the shared store.
#pragma once

#include "engine/cycle.h"
#include "export/chart_figure.h"
#include "geometry/dynamics.h"
#include "geometry/profile.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

struct MotionExtent {
  double minimum = 0, maximum = 0, maximumAbsolute = 0;
};

// Extents over the finite samples; all 0 when none is finite.
struct MotionStatistics {
  MotionExtent displacement, velocity, acceleration, jerk;
};

// The figures of a Profile the report prints. NaN stands for a figure without a value (a roller
// cam with nothing convex has no smallest convex radius).
struct ReportProfile {
  std::size_t contourPointCount = 0;
  std::size_t pitchPointCount = 0;  // 0 for a flat follower
  double baseRadius = 0;
  std::optional<double> primitiveRadius, rollerRadius, rollerEccentricity, initialFollowerDistance;
  double minimumBaseRadius = 0;
  std::optional<double> minimumPrimitiveRadius, maximumPressureAngle, minimumCurvatureRadius,
      followerLength, followerPositiveLength, followerNegativeLength;
  std::vector<std::string> warnings;  // in the report's language
};

struct ReportAnalysis {
  std::string profileName;  // the codes joined by " - "
  std::vector<std::string> curveNames;
  bool isContinuous = false;
  std::size_t sampleCount = 0;
  MotionStatistics camMotion;       // per radian of cam angle
  MotionStatistics followerMotion;  // in time units
  std::optional<ReportProfile> profile;
  // The follower's dynamics at the cam data's speed, when the project gives dynamic data: their
  // summary, or the key of the message saying why they could not be calculated.
  std::optional<DynamicsSummary> dynamics;
  std::optional<std::string> dynamicsProblem;
};

struct ReportData {
  Language lang = Language::pt;
  std::string generatedAt;  // ISO 8601, UTC
  std::string projectName;  // the export base name
  Project project;
  std::optional<ReportAnalysis> analysis;  // absent without a calculated cycle
  // The charts and the cam drawing as the main window draws them, in the report's language.
  std::vector<ChartFigure> figures{};
};

struct ReportRow {
  std::string label, value;
  bool operator==(const ReportRow&) const = default;
};

struct ReportTable {
  std::optional<std::string> title;
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;
  bool operator==(const ReportTable&) const = default;
};

struct ReportSection {
  std::string title;
  std::vector<ReportRow> rows;
  std::vector<ReportTable> tables;
  std::vector<ReportSection> sections;
  std::vector<ChartFigure> figures{};  // after the rows and tables
  bool operator==(const ReportSection&) const = default;
};

MotionStatistics motionStatistics(const Solution& solution);

// The snapshot of a design: `cycle` and `profile` are the main window's current results (none
// without a calculation), ω the angular velocity in rad/s for the follower's time units.
ReportData buildReportData(
    Language language, std::string exportBaseName, const Project& project, const CycleResult* cycle,
    const Profile* profile, double angularVelocity,
    std::chrono::system_clock::time_point generatedAt = std::chrono::system_clock::now());

// The sections in order: identification, summary, settings, cam data, segments and points,
// custom curves, results, and the charts when the data has any.
std::vector<ReportSection> reportSections(const ReportData& data);

std::string reportTitle(Language language);

// "<name>-report.pdf" / "<name>-relatorio.pdf", the name made safe for any file system.
std::string reportFileName(const ReportData& data);

// Number in the language's convention with digit grouping and at most `decimals` decimals; "-"
// when not finite, and 0 for magnitudes below 1e-12.
std::string reportNumber(double value, Language language, int decimals = 6);

// generatedAt as a local date and time; the raw text when it does not read, "-" when empty.
std::string reportDate(std::string_view isoText, Language language);

// The report data as the compact JSON the main window leaves for the report window; non-finite
// figures are written as null.
std::string reportDataJson(const ReportData& data);

// Reads that JSON back: nothing unless `lang` is "pt" or "en", `generatedAt` and `projectName`
// are texts and `project` is a project record whose points and curves are lists.
std::optional<ReportData> readReportData(std::string_view text);

}  // namespace lobewright
