/*
 * Checks typed cam points against the interface's angle and length limits, solves points and
 * chosen laws as one cycle, and adapts settings and projects as the workspace takes them in. The
 * three point checks share lastAngleWithinTurn. pointsProblem reports the first problem in a fixed
 * order: the turn, then each segment's order and span, then the lengths. Disabled laws are matched
 * by exact name through isDisabled, both when a project's chosen curves are cleared and when
 * search options are filtered.
 */
#include "workspace/cycle_rules.h"

#include "i18n/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace lobewright {

namespace {

bool lastAngleWithinTurn(std::span<const Point> points) {
  // An empty list passes; with the tolerance, a last angle of 360.0000005 still counts as within
  // the turn.
  return points.empty() || points.back().x <= 360 + kInterfaceAngleTolerance;
}

bool isDisabled(std::string_view curve, const ProjectSettings& settings) {
  const auto& disabled = settings.disabledCurveNames;
  return std::find(disabled.begin(), disabled.end(), curve) != disabled.end();
}

}  // namespace

bool pointsValid(std::span<const Point> points) {
  if (!lastAngleWithinTurn(points)) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Written as a negated > so that a NaN angle fails instead of passing.
    if (!(points[i].x > points[i - 1].x)) return false;
  }
  return true;
}

bool spansPositive(std::span<const Point> points) {
  if (!lastAngleWithinTurn(points)) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Spans must exceed the tolerance: 10 then 10.0000005 passes pointsValid but fails here.
    if (!(points[i].x - points[i - 1].x > kInterfaceAngleTolerance)) return false;
  }
  return true;
}

std::optional<Message> pointsProblem(std::span<const Point> points) {
  if (!lastAngleWithinTurn(points)) return Message{"errorBetaTotal", {}};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double start = points[i - 1].x;
    const double end = points[i].x;
    // Segments are numbered from 1, so the span between points 0 and 1 is segment 1.
    const std::string segment = std::to_string(i);
    if (end < start) {
      return Message{"errorSegmentReversed",
                     {{"segment", segment},
                      {"startNumber", numberParameter(start)},
                      {"endNumber", numberParameter(end)}}};
    }
    // Reached for equal angles and for NaN, since neither comparison holds for them; reversed
    // spans were already caught above.
    if (!(end > start)) return Message{"errorZeroSpan", {{"segment", segment}}};
  }
  for (const Point& point : points) {
    // Negated so that NaN and infinite displacements are refused too.
    if (!(std::fabs(point.y) <= kMaxLength)) {
      return Message{"errorLengthTooLarge", {{"limitNumber", numberParameter(kMaxLength)}}};
    }
  }
  return std::nullopt;
}

std::string numberParameter(double value) {
  // Fixed notation: the message reads its numbers back with the locale reader, which has no
  // exponents.
  const double rounded = std::round(value * 1e9) / 1e9;
  // Rounding to nine decimals turns 0.1 + 0.2 into 0.3 rather than 0.30000000000000004. The
  // 400-character buffer holds any double in fixed notation, whose largest values have about 309
  // integer digits.
  std::array<char, 400> buffer{};
  // A rounded value equal to zero, including -0.0 from a tiny negative, is written as 0.0 so that
  // no "-0" appears.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    rounded == 0 ? 0.0 : rounded, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::optional<CycleResult> solveWorkspaceCycle(
    std::span<const Point> points, std::span<const std::string> selectedCurves, double resolution,
    bool requireContinuous, MatchMode mode, std::span<const CustomCurveDefinition> customCurves) {
  // Each segment gets exactly one candidate law, so solveCycle has one combination to try, and its
  // first result is that combination's.
  const ClosedCycle cycle = closeWorkspaceCycle(points, selectedCurves);
  std::vector<std::vector<std::string>> candidates;
  candidates.reserve(cycle.curves.size());
  for (const std::string& curve : cycle.curves) candidates.push_back({curve});
  std::vector<CycleResult> results =
      solveCycle(cycle.points, candidates, resolution, requireContinuous, mode, customCurves);
  if (results.empty()) return std::nullopt;
  return std::move(results.front());
}

ProjectSettings workspaceSettings(ProjectSettings settings) {
  // A project storing 0.05 samples per degree is raised to 0.1; a higher resolution is kept.
  settings.resultResolution = std::max(kMinimumResolution, settings.resultResolution);
  return settings;
}

std::vector<std::string> withoutDisabledCurves(std::vector<std::string> curves,
                                               const ProjectSettings& settings) {
  for (std::string& curve : curves) {
    // Entries are cleared rather than erased so that each one still lines up with its segment's
    // index.
    if (isDisabled(curve, settings)) curve.clear();
  }
  return curves;
}

Project loadedInWorkspace(Project project) {
  project.settings = workspaceSettings(std::move(project.settings));
  project.selectedCurves =
      withoutDisabledCurves(std::move(project.selectedCurves), project.settings);
  return project;
}

std::vector<std::string_view> searchOptions(const ProjectSettings& settings) {
  std::vector<std::string_view> allowed;
  for (const std::string_view option : curveOptions()) {
    if (!isDisabled(option, settings)) allowed.push_back(option);
  }
  return allowed;
}

std::optional<SortRollerData> sortRollerData(const CamData& cam, const ProjectSettings& settings) {
  if (cam.follower != FollowerType::roller) return std::nullopt;
  SortRollerData roller;
  roller.primitiveRadius = readLocaleNumber(cam.rollerPrimitiveRadius);
  // Falls back to base plus roller radius only when the pitch radius does not read as a number and
  // a base radius is present; if either of those two does not read, the primitive radius stays
  // empty.
  if (!roller.primitiveRadius && cam.rollerBaseRadius) {
    const auto base = readLocaleNumber(*cam.rollerBaseRadius);
    const auto radius = readLocaleNumber(cam.rollerRadius);
    if (base && radius) roller.primitiveRadius = *base + *radius;
  }
  // An eccentricity that does not read as a number counts as 0.
  roller.eccentricity = readLocaleNumber(cam.rollerEccentricity).value_or(0);
  roller.rotationDirection = settings.rotationDirection;
  return roller;
}

}  // namespace lobewright
