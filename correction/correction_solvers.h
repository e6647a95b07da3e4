// Direct solvers of the correction engine: new spans, or new displacement changes, that remove
// the velocity, acceleration (and under vaj jerk) jumps at the junctions while the laws stay.
//
// Everything rests on one relation: a library law with change L over a span β has, at an end, a
// q-th derivative u·L/β^q, u being the law's unit boundary value (its normalised form, L = 1 and
// β = 1 rad). Continuity at a junction therefore ties the two neighbouring spans by a fixed ratio
// and the two neighbouring changes linearly.
//
// Segment k runs from point k to point k+1 with curves[k]. A cycle whose last point lies below
// 360° − 1e-7 is closed by a dwell back to the first displacement. None of the functions changes
// its inputs or raises an error: an impossible request gives no solution or an empty list.
#pragma once

#include "model/enum_text.h"
#include "model/project.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

enum class CorrectionMode { beta, length, betaLength, curves, transition, conditioned };

// What a correction may change and within which limits; the defaults are the correction
// window's.
struct CorrectionOptions {
  CorrectionMode mode = CorrectionMode::beta;
  MatchMode curveMatchMode = MatchMode::va;
  std::vector<std::size_t> lockedSegments;  // ascending; their span and law stay
  std::vector<std::size_t> lockedLengths;   // ascending; their displacement change stays
  bool maximumVariationEnabled = false;
  double maximumBetaVariationPercent = 100;   // of 360°
  double maximumDeltaVariationPercent = 100;  // of the largest displacement
  double minimumBeta = 0.01;                  // degrees; the smallest span a solver may produce
  bool adjustEccentricity = false;
};

// A proposed correction: the whole point list and one code or custom-curve id per segment.
struct CorrectionCandidate {
  std::vector<Point> points;
  std::vector<std::string> curves;
  std::vector<CustomCurveDefinition> customCurves;
  std::optional<double> rollerEccentricity;  // mm; absent keeps the project's
};

// Receives candidates one at a time; false asks for no more, and the generation stops there.
using CandidateVisitor = std::function<bool(CorrectionCandidate)>;

// Identifies a candidate among others and in ranked ids: the codes joined by "|", "::", each
// point as "angle,displacement" with 5 decimals joined by "|", then "::e=" and the eccentricity
// with 6 decimals, or "::e=unchanged".
std::string candidateKey(const CorrectionCandidate& candidate);

// +1 for a rising library law, −1 for a falling one, 0 for W, custom-curve ids and unknown codes.
int curveDirection(std::string_view code);

// Velocity, acceleration and jerk (index order − 1) at both ends of a library law's normalised
// form; all zero for anything that is not a library law.
struct UnitBoundaryValues {
  std::array<double, 3> start{};
  std::array<double, 3> end{};
};
UnitBoundaryValues unitBoundaryValues(std::string_view code);

// The derivative orders that must agree at a junction: 1 and 2, and 3 under vaj.
int matchedOrders(MatchMode mode);

// Greatest displacement over all points, at least 0.
double largestDisplacement(std::span<const Point> points);

struct SpanBounds {
  double lower = 0, upper = 0;  // degrees
};

// Where a segment of span β may go: from the minimum span to 360°, narrowed to β ± 360·p/100 by
// a percentage p (the override, else the options' when their limits are on).
SpanBounds spanBounds(double beta, const CorrectionOptions& options,
                      std::optional<double> overridePercent = std::nullopt);

// Largest change of any displacement change, mm: p percent (the override, else the options' when
// their limits are on) of the largest displacement; none without a percentage.
std::optional<double> deltaLimit(std::span<const Point> points, const CorrectionOptions& options,
                                 std::optional<double> overridePercent = std::nullopt);

// Segments tied by junction ratios, scaled together: span of indexes[i] = scale · weights[i].
struct RatioComponent {
  std::vector<std::size_t> indexes;
  std::vector<double> weights;
  std::vector<double> originalBetas;  // degrees
  std::vector<double> penalties;
  double lowerScale = 0, upperScale = 0, scale = 0;
  bool locked = false;  // a locked member pins the scale
};

struct BetaSolveResult {
  std::vector<RatioComponent> components;
  std::vector<double> betas;  // degrees, one per segment
  double totalAngle = 0;      // degrees, the sum of the uncorrected spans
};

// New spans, displacements unchanged, that make every matched derivative continuous and keep the
// total angle, changing the spans as little as possible in relative terms, every span within its
// bounds. With relaxLocks the locked spans are only held by a heavy penalty instead of exactly;
// otherwise they stay exactly, and none when that would take a free span out of its bounds.
std::optional<BetaSolveResult> solveBetaRatios(std::span<const Point> points,
                                               std::span<const std::string> curves,
                                               const CorrectionOptions& options,
                                               bool relaxLocks = false);

// The solved spans first, then exchanges of ±12% and ±25% of scale between every two unlocked
// components that keep the total: continuity holds inside components, so every variant keeps it.
// There are 1 + 4·C(C−1)/2 of them for C components: at most `limit` are built.
std::vector<std::vector<double>> betaVariants(const BetaSolveResult& result,
                                              std::size_t limit = SIZE_MAX);

// Point 0 at 0°, each following point but the last at the running sum of the spans, keeping its
// displacement and conditions; the last point keeps its angle and takes the first displacement.
// A point that only typed spans separate from either end keeps its typed angle exactly. The
// points come back unchanged when there is not one span per segment.
std::vector<Point> rebuildAngles(std::span<const Point> points, std::span<const double> spans);

// Which of the n + 1 points a solver hands back with the user's displacement, exactly: the
// anchors (point indexes), and every point joined to one by segments whose change the solver
// keeps, the last point joined to the first when the user's two are equal. Sums and
// eliminations would leave them a rounding error away from what was typed.
std::vector<bool> keptDisplacements(std::span<const Point> points,
                                    const std::vector<bool>& keptChanges,
                                    std::span<const std::size_t> anchors);

// One candidate per variant of the strict span solve, in betaVariants' order: new spans only,
// the curves copied; at most `limit` of them.
std::vector<CorrectionCandidate> betaCandidates(std::span<const Point> points,
                                                std::span<const std::string> curves,
                                                const CorrectionOptions& options,
                                                std::size_t limit = SIZE_MAX);

// betaCandidates handed to the visitor one at a time, each variant built only when the visitor
// asks for it; false when the visitor asked for no more.
bool visitBetaCandidates(std::span<const Point> points, std::span<const std::string> curves,
                         const CorrectionOptions& options, const CandidateVisitor& visit);

// Segments beyond which the length solve gives nothing: its elimination costs the cube of three
// times the segments, per displacement it has to pin at 0.
inline constexpr std::size_t kLargestLengthSolve = 128;

// New displacements, spans unchanged: the points closest to the original ones (relative to their
// size) whose changes make every matched derivative continuous, keeping the locked changes, the
// lowest and the highest displacement, no displacement below 0 and every law's direction. The
// last point returns to the first displacement; a cycle that closes automatically starts at 0.
// None for a cycle of more than kLargestLengthSolve segments.
std::optional<std::vector<Point>> solveLengths(std::span<const Point> points,
                                               std::span<const std::string> curves,
                                               const CorrectionOptions& options);

// The length solve as zero or one candidate, the curves copied.
std::vector<CorrectionCandidate> lengthCandidates(std::span<const Point> points,
                                                  std::span<const std::string> curves,
                                                  const CorrectionOptions& options);

// For locked spans that contradict the junction ratios at the current changes: moves of change
// between two free segments, and of single points, under which the span solve with relaxed locks
// keeps a locked span exactly; at each such move, the strict solve's candidates (new changes and
// new spans). Nothing without locked segments. Moves stay within the ΔL limit; a move that runs
// a law against its segment's direction, or makes a dwell change, gives no candidate. The
// search stops once its span solves have handled kRootSearchWork segments in all, which only
// long cycles reach.
std::vector<CorrectionCandidate> lockedBetaRootSearch(std::span<const Point> points,
                                                      std::span<const std::string> curves,
                                                      const CorrectionOptions& options);

// The same candidates handed to the visitor one at a time; false when it asked for no more.
bool visitLockedBetaRootSearch(std::span<const Point> points, std::span<const std::string> curves,
                               const CorrectionOptions& options, const CandidateVisitor& visit);

inline constexpr std::size_t kRootSearchWork = 1000000;

template <>
struct EnumTexts<CorrectionMode> {
  static constexpr std::array values{
      std::pair{CorrectionMode::beta, std::string_view("beta")},
      std::pair{CorrectionMode::length, std::string_view("length")},
      std::pair{CorrectionMode::betaLength, std::string_view("beta-length")},
      std::pair{CorrectionMode::curves, std::string_view("curves")},
      std::pair{CorrectionMode::transition, std::string_view("transition")},
      std::pair{CorrectionMode::conditioned, std::string_view("conditioned")}};
};

}  // namespace lobewright
