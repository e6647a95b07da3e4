// The cycle solver: a chain of points from 0° to 360° with one law per segment becomes the
// Solution, S, V, A and J sampled over one revolution.
#pragma once

#include "engine/law.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lobewright {

// Sampled motion over the cycle; derivatives per radian of cam angle. Every value is rounded to
// 8 decimals, and an angle appears once (a junction sample belongs to the segment on its left).
struct Solution {
  std::vector<double> theta;  // degrees
  std::vector<double> S;      // mm
  std::vector<double> V;      // mm/rad
  std::vector<double> A;      // mm/rad²
  std::vector<double> J;      // mm/rad³
};

struct CycleResult {
  std::string profile;  // the codes joined by " - "
  std::vector<std::string> curveNames;
  Solution plot;
  bool isContinuous = false;
};

// One segment as the solver sees it: its end values and the law with the arguments to call it.
struct SegmentEvaluation {
  double start = 0, end = 0;    // mm
  double startV = 0, endV = 0;  // mm/rad
  double startA = 0, endA = 0;  // mm/rad²
  double startJ = 0, endJ = 0;  // mm/rad³
  double length = 0;            // first argument handed to the law, mm
  double localStart = 0;        // the law's own displacement at θ = 0, mm
  Law definition;
};

struct ClosedCycle {
  std::vector<Point> points;
  std::vector<std::string> curves;
  bool closed = false;
};

// Samples a cycle may hold; a higher resolution is refused rather than exhausting memory.
inline constexpr std::size_t kMaxSamples = 1000000;

// How far below 360° the last point must lie for a dwell to close the cycle. The workspace, and
// whatever solves a project as the main window does, compares angles with 360° at the
// interface's tolerance; junction diagnostics and the correction engine use the engine's
// equality tolerance. A last point between 360 − 1e-6 and 360 − 1e-7 is therefore closed for
// the diagnosis but reaches the main window's solver as it stands.
inline constexpr double kWorkspaceClosingThreshold = 1e-6;
inline constexpr double kCorrectionClosingThreshold = 1e-7;

// True when the last point lies below 360° − threshold: a dwell back to the first point's
// displacement then closes the cycle. False for no points.
bool closesByDwell(std::span<const Point> points, double threshold);

// When the last point lies below 360° − threshold, a dwell back to the first point's
// displacement closes the cycle.
ClosedCycle closeCycle(std::span<const Point> points, std::span<const std::string> curves,
                       double threshold);

// The chain the main window solves for its points and chosen laws: a segment without a law
// dwells, and a cycle that stops short of 360° is closed at the workspace's threshold. Whatever
// describes a solved design (the exports) rebuilds its laws from this same chain.
ClosedCycle closeWorkspaceCycle(std::span<const Point> points,
                                std::span<const std::string> selectedCurves);

// Why the main window's solver would refuse these points, or nothing: fewer than two points
// (`addTwoPoints`), a last angle past 360° by more than the interface's tolerance
// (`errorBetaTotal`), an angle not after the one before (`errorPositiveBeta`), a first angle
// other than 0° or a last angle that neither is 360° nor lies below it by more than the
// workspace's closing threshold (`fullCycleRequired`). Every command and window that solves,
// diagnoses or corrects a project asks this one rule first, so that none of them works on points
// another refuses; once it holds, both closing thresholds close the same cycles.
std::optional<Message> calculationProblem(std::span<const Point> points);

std::vector<SegmentEvaluation> evaluateSegments(
    std::span<const std::string> curves, std::span<const double> spans,
    std::span<const Point> points, std::span<const CustomCurveDefinition> customCurves);

bool isCycleContinuous(std::span<const SegmentEvaluation> segments, MatchMode mode);

// The segments of a chain exactly as solveCycle evaluates them: the custom curves coupled to
// their neighbours under the match mode, then every law resolved over its span. Whatever
// measures a solved chain builds its laws through this. Raises like solveCycle.
std::vector<SegmentEvaluation> solvedSegments(std::span<const Point> points,
                                              std::span<const std::string> curves,
                                              std::span<const CustomCurveDefinition> customCurves,
                                              MatchMode mode);

Solution sampleCycle(std::span<const double> spans, std::span<const SegmentEvaluation> segments,
                     double resolution);

// The segments sampled at the given angles (degrees from the cycle's start, ascending, within
// the sum of the spans); a sample on a junction belongs to the segment on its left. Raises
// EngineError when a value overflows.
Solution sampleCycleAt(std::span<const double> spans, std::span<const SegmentEvaluation> segments,
                       std::vector<double> theta);

// Every combination of the candidate lists (first segment slowest), solved and sampled; when
// continuity is required the discontinuous ones are dropped. Raises EngineError.
std::vector<CycleResult> solveCycle(std::span<const Point> points,
                                    std::span<const std::vector<std::string>> candidates,
                                    double resolution = 1, bool requireContinuous = true,
                                    MatchMode mode = MatchMode::va,
                                    std::span<const CustomCurveDefinition> customCurves = {});

}  // namespace lobewright
