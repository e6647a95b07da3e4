// The automatic search: every sequence of laws, one per segment, whose velocity and acceleration
// signs (and jerk signs under vaj) agree at every junction of the cycle, with two families of
// automatically conditioned custom curves beside the library laws; and the ordering of those
// sequences by how hard the cam they describe would be.
#pragma once

#include "engine/catalogue.h"
#include "engine/signs.h"
#include "model/enum_text.h"
#include "model/project.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

// One curve code or custom-curve id per segment, in segment order.
using CurveSequence = std::vector<std::string>;

struct EnumerationResult {
  std::vector<CurveSequence> profiles;
  bool truncated = false;                           // the search was stopped at the limit
  std::vector<CustomCurveDefinition> customCurves;  // the automatic curves the profiles refer to
};

inline constexpr int kDefaultSolutionLimit = 5000;

// Codes a held list of sequences may hold in all (segments × sequences). The limit counts
// sequences, whatever their length: thousands of segments times the default limit would hold
// tens of millions of strings, gigabytes, and take seconds to build. This bound keeps the list
// near 200 MB at worst.
inline constexpr std::size_t kMaxEnumeratedCodes = 5'000'000;

// Depth first over the segments, options in order: the segment's possible library laws that are
// allowed, then its automatic custom curves (general polynomial, B-spline) when their markers
// CUSTOM_POLYNOMIAL and CUSTOM_BSPLINE are allowed. Never more than `limit` sequences; the
// sequences made only of automatic custom curves come last and are always kept within the limit.
// Raises EngineError("tooManySuggestedCodes") rather than hold more than kMaxEnumeratedCodes.
EnumerationResult enumeratePossibleSolutions(
    std::span<const Point> points, int limit = kDefaultSolutionLimit, MatchRule rule = {},
    std::span<const std::string_view> allowedOptions = curveOptions());

// What the search reports besides the sequences it hands over.
struct EnumerationSummary {
  std::size_t count = 0;   // sequences handed over
  bool truncated = false;  // as in EnumerationResult
  std::vector<CustomCurveDefinition> customCurves;
};

// The sequence being handed over; its codes stay valid only during the call.
using SequenceVisitor = std::function<void(std::span<const std::string_view> sequence)>;

// The sequences enumeratePossibleSolutions lists, in the same order, handed to `visit` as the
// search finds them. Only the sequence in hand (and at most two held back near the limit) is
// kept, so no code budget applies: the work is proportional to what is handed over.
EnumerationSummary visitPossibleSolutions(std::span<const Point> points, int limit, MatchRule rule,
                                          std::span<const std::string_view> allowedOptions,
                                          const SequenceVisitor& visit);

enum class SortCriterion { acceleration, jerk, pressure, compact };

// What the pressure-angle metric needs of a roller follower. Without a finite pitch radius of at
// least |eccentricity| no pressure angle can be estimated.
struct SortRollerData {
  std::optional<double> primitiveRadius;  // mm
  double eccentricity = 0;                // mm
  RotationDirection rotationDirection = RotationDirection::clockwise;
};

// Estimates of one segment or one sequence; +∞ where they cannot be computed.
struct PossibleSolutionMetrics {
  double maximumAcceleration = 0;     // mm/rad²
  double maximumJerk = 0;             // mm/rad³
  double minimumPrimitiveRadius = 0;  // mm, keeping every pressure angle within 30°
  double maximumPressureAngle = 0;    // degrees
  double maximumVelocity = 0;         // mm/rad
};

// Segment k (point k to point k+1) driven by `code`, sampled at least every 0.25°. A custom curve
// is built for the segment's span as it stands (no coupling); one that cannot be built counts as
// unknown.
PossibleSolutionMetrics segmentMetrics(std::span<const Point> points, std::size_t segment,
                                       std::string_view code,
                                       std::span<const CustomCurveDefinition> customCurves = {},
                                       const std::optional<SortRollerData>& roller = std::nullopt);

// A sequence's estimates: over its segments, the worst of each segment's (the largest peaks and
// pressure angle, the largest primitive radius), the values sortPossibleSolutions orders by.
PossibleSolutionMetrics sequenceMetrics(std::span<const Point> points,
                                        const CurveSequence& sequence,
                                        std::span<const CustomCurveDefinition> customCurves = {},
                                        const std::optional<SortRollerData>& roller = std::nullopt);

// The sequences in ascending order of the criterion's metric; equal keys (two infinite ones too)
// keep their given order. Each pair of segment and code is measured once per call.
std::vector<CurveSequence> sortPossibleSolutions(
    std::span<const Point> points, std::span<const CurveSequence> sequences,
    SortCriterion criterion, std::span<const CustomCurveDefinition> customCurves = {},
    const std::optional<SortRollerData>& roller = std::nullopt);

template <>
struct EnumTexts<SortCriterion> {
  static constexpr std::array values{
      std::pair{SortCriterion::acceleration, std::string_view("acceleration")},
      std::pair{SortCriterion::jerk, std::string_view("jerk")},
      std::pair{SortCriterion::pressure, std::string_view("pressure")},
      std::pair{SortCriterion::compact, std::string_view("compact")}};
};

}  // namespace lobewright
