// Where and how a cycle is broken: at every junction, the jumps in S, V, A and J between the end
// of one segment's law and the start of the next, taken from the laws' exact boundary values,
// and what kind of correction can remove them.
#pragma once

#include "model/enum_text.h"
#include "model/project.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

// The values of one segment's law at its two ends; derivatives per radian of cam angle.
struct BoundaryRecord {
  double start = 0, end = 0;    // mm
  double startV = 0, endV = 0;  // mm/rad
  double startA = 0, endA = 0;  // mm/rad²
  double startJ = 0, endJ = 0;  // mm/rad³
};

// The cycle as the diagnosis sees it: closed by a dwell back to the first displacement when it
// ends short of 360° (hasGhost), with the custom curves coupled to their neighbours.
struct EvaluatedConfiguration {
  std::vector<Point> points;
  std::vector<std::string> curves;
  bool hasGhost = false;
  std::vector<double> betas;  // degrees
  std::vector<CustomCurveDefinition> customCurves;
  std::vector<BoundaryRecord> evaluated;
};

enum class JunctionKind { continuous, adjustable, structural, closure };

// The corrections that can remove a junction's discontinuity.
enum class CorrectionMeans { beta, length, curve, transition, conditioned };

struct JunctionDiagnostic {
  std::size_t index = 0;
  std::size_t fromSegment = 0;
  std::size_t toSegment = 0;
  std::string fromCurve, toCurve;
  double displacementGap = 0;  // end of the left segment minus start of the right one, mm
  double velocityGap = 0;      // mm/rad
  double accelerationGap = 0;  // mm/rad²
  double jerkGap = 0;          // mm/rad³, under both match modes
  JunctionKind kind = JunctionKind::continuous;
  std::span<const CorrectionMeans> adjustableBy;
};

// Segment k runs from point k to point k+1 with curves[k]; a missing curve, like W or a code
// that names no law, holds the second point's displacement without motion. Raises
// CustomCurveError, told its segment and family, when a custom curve cannot be built.
EvaluatedConfiguration evaluateJunctions(std::span<const Point> points,
                                         std::span<const std::string> curves,
                                         std::span<const CustomCurveDefinition> customCurves,
                                         MatchMode mode);

// One diagnostic per junction, the last one wrapping around to segment 0 (through the closing
// dwell when there is one). Raises CustomCurveError like evaluateJunctions.
std::vector<JunctionDiagnostic> diagnoseJunctions(
    std::span<const Point> points, std::span<const std::string> curves,
    MatchMode mode = MatchMode::va, std::span<const CustomCurveDefinition> customCurves = {});

// Whether two boundary values disagree in sign, a value within 1e-10 of 0 having none: exactly
// one of them zero, or both non-zero with opposite signs. A value that is not a number (a law
// evaluated over a zero span) agrees with nothing.
bool signsMismatch(double a, double b);

template <>
struct EnumTexts<JunctionKind> {
  static constexpr std::array values{
      std::pair{JunctionKind::continuous, std::string_view("continuous")},
      std::pair{JunctionKind::adjustable, std::string_view("adjustable")},
      std::pair{JunctionKind::structural, std::string_view("structural")},
      std::pair{JunctionKind::closure, std::string_view("closure")}};
};

template <>
struct EnumTexts<CorrectionMeans> {
  static constexpr std::array values{
      std::pair{CorrectionMeans::beta, std::string_view("beta")},
      std::pair{CorrectionMeans::length, std::string_view("length")},
      std::pair{CorrectionMeans::curve, std::string_view("curve")},
      std::pair{CorrectionMeans::transition, std::string_view("transition")},
      std::pair{CorrectionMeans::conditioned, std::string_view("conditioned")}};
};

}  // namespace lobewright
