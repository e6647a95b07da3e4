// A correction run: the candidates of one correction method, solved as full cycles, kept only
// when continuous everywhere, measured (change from the user's data, motion peaks, cam size and
// pressure angle) and ranked by an objective. An empty outcome says why it is empty.
#pragma once

#include "correction/correction_solvers.h"
#include "correction/junctions.h"
#include "engine/cycle.h"
#include "model/enum_text.h"
#include "model/project.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

// The roller follower's cam data as numbers; a flat follower has none.
struct RollerParameters {
  double eccentricity = 0;                // mm, signed
  std::optional<double> primitiveRadius;  // pitch radius, mm
  std::optional<double> rollerRadius;     // mm
  RotationDirection rotationDirection = RotationDirection::clockwise;
};

// The project's roller: the typed pitch radius, else base plus roller radius; the typed
// eccentricity, else 0; the project's rotation direction. Nothing for a flat follower.
std::optional<RollerParameters> rollerParametersOf(const Project& project);

// What the ranking favours, in the order the correction window lists them.
enum class CorrectionObjective { acceleration, jerk, compact, change, pressure, all };

// Why a ranked solution is offered.
enum class CorrectionBadge { recommended, acceleration, jerk, compact, pressure };

// Lengths in mm, derivatives per radian of cam angle, angles in degrees.
struct CorrectionMetrics {
  double changeScore = 0;  // distance from the user's data; 0 when nothing changed
  std::size_t changedBetas = 0;
  std::size_t changedLengths = 0;
  std::size_t changedCurves = 0;
  bool changedEccentricity = false;
  double maximumVelocity = 0;
  double maximumAcceleration = 0;
  double maximumJerk = 0;
  double maximumJerkJump = 0;  // over every junction, the closing one included
  double minimumBaseRadius = 0;
  double minimumPrimitiveRadius = 0;  // for a 30° pressure angle at the solution's eccentricity
  double maximumPressureAngle = 0;
  double minimumCurvatureRadius = 0;  // smallest convex pitch-curve radius; NaN when none
};

// A candidate that solved to a continuous cycle, with its measures.
struct EvaluatedSolution {
  std::vector<Point> points;
  std::vector<std::string> curves;
  std::vector<CustomCurveDefinition> customCurves;  // displacement conditions follow the points
  CycleResult solution;                             // sampled at 4 samples per degree
  std::vector<JunctionDiagnostic> diagnostics;
  std::optional<double> rollerEccentricity;  // mm; absent for a flat follower
  CorrectionMetrics metrics;
};

struct RankedSolution : EvaluatedSolution {
  std::string id;  // "correction-<objective>-<rank from 0>-<candidate key>"
  CorrectionBadge badge = CorrectionBadge::recommended;
};

// Why a run has no solution: a structural jump the method cannot mend, the limits or locks the
// user chose, a cycle too long for a transition, or candidates none of which was continuous
// (or a method that had nothing to try).
enum class CorrectionFailure { none, structural, limits, noCandidate, tooManySegments };

struct CorrectionRunResult {
  std::vector<JunctionDiagnostic> diagnostics;  // of the user's configuration
  std::vector<RankedSolution> solutions;        // in rank order
  CorrectionFailure failure = CorrectionFailure::none;
};

// The ranked corrections of the options' method under the match mode (which overrides the
// options' own). Without roller parameters the follower is flat. The inputs are not changed.
// Candidates are evaluated as the method proposes them, the first accepted under each key, until
// 120 have been measured or the evaluations have solved 200000 segments in all; the method
// builds nothing past that, so a run's time and memory stay bounded on any cycle.
// Raises EngineError with calculationProblem's message when the points cannot be calculated,
// and CustomCurveError when one of the user's custom curves cannot be built.
CorrectionRunResult runCorrection(std::span<const Point> points,
                                  std::span<const std::string> curves,
                                  const CorrectionOptions& options,
                                  CorrectionObjective objective = CorrectionObjective::all,
                                  const std::optional<RollerParameters>& roller = std::nullopt,
                                  MatchMode matchMode = MatchMode::va,
                                  std::span<const CustomCurveDefinition> customCurves = {});

// Solves and measures one candidate against the user's data; none when it is malformed, its
// points cannot be calculated, its solve fails, it is not continuous everywhere or a profile
// synthesis fails. With
// adjustEccentricity and roller parameters, the eccentricity is the one searchEccentricity finds.
std::optional<EvaluatedSolution> evaluateCandidate(std::span<const Point> points,
                                                   std::span<const std::string> curves,
                                                   const CorrectionCandidate& candidate,
                                                   const std::optional<RollerParameters>& roller,
                                                   bool adjustEccentricity, MatchMode matchMode);

// What a candidate's metrics and eccentricity search are measured on: its solve's samples at 4
// per degree and every segment's own two ends, and positions inside it when that step leaves it
// fewer than 64 (an angle on a junction once per side), ascending. The cycle is closed and its
// custom curves coupled as evaluateCandidate does it. Raises the engine's errors.
Solution measuredSamples(std::span<const Point> points, std::span<const std::string> curves,
                         std::span<const CustomCurveDefinition> customCurves, MatchMode matchMode);

// A configuration's motion figures on `samples` (as measuredSamples gives them): the peaks of V,
// A and J, and the largest jerk jump over `diagnostics`. The other fields stay at their defaults.
CorrectionMetrics motionMetrics(const Solution& samples,
                                std::span<const JunctionDiagnostic> diagnostics);

// Writes the cam figures of `samples` into `metrics`: the flat follower's smallest base radius,
// and for the roller at `eccentricity` (a centred one without a roller) the smallest primitive
// radius, the largest pressure angle and the smallest curvature radius (NaN when none). Raises
// EngineError when a cam cannot be synthesised.
void measureCam(const Solution& samples, const std::optional<RollerParameters>& roller,
                std::optional<double> eccentricity, CorrectionMetrics& metrics);

// How far a candidate lies from the user's data: changeScore, changedBetas, changedLengths,
// changedCurves and changedEccentricity; the other fields stay at their defaults.
CorrectionMetrics changeMetrics(std::span<const Point> points, std::span<const std::string> curves,
                                std::span<const Point> candidatePoints,
                                std::span<const std::string> candidateCurves,
                                std::optional<double> eccentricity,
                                std::optional<double> newEccentricity);

// The eccentricity within the pitch radius that gives the samples the lowest maximum pressure
// angle; the parameters' own when they have no positive pitch radius.
double searchEccentricity(const Solution& samples, const RollerParameters& roller);

// The solutions worth offering under the objective: the best of every ordering under `all`
// (pressure only with a roller follower), else the best 4 of the objective's ordering.
std::vector<RankedSolution> rankCandidates(std::span<const EvaluatedSolution> solutions,
                                           CorrectionObjective objective, bool rollerFollower);

// Dictionary keys of the labels and of the failure's explanation (empty for none).
std::string_view objectiveLabelKey(CorrectionObjective objective);
std::string_view badgeLabelKey(CorrectionBadge badge);
std::string_view correctionFailureKey(CorrectionFailure failure, MatchMode matchMode);

template <>
struct EnumTexts<CorrectionObjective> {
  static constexpr std::array values{
      std::pair{CorrectionObjective::acceleration, std::string_view("acceleration")},
      std::pair{CorrectionObjective::jerk, std::string_view("jerk")},
      std::pair{CorrectionObjective::compact, std::string_view("compact")},
      std::pair{CorrectionObjective::change, std::string_view("change")},
      std::pair{CorrectionObjective::pressure, std::string_view("pressure")},
      std::pair{CorrectionObjective::all, std::string_view("all")}};
};

template <>
struct EnumTexts<CorrectionBadge> {
  static constexpr std::array values{
      std::pair{CorrectionBadge::recommended, std::string_view("recommended")},
      std::pair{CorrectionBadge::acceleration, std::string_view("acceleration")},
      std::pair{CorrectionBadge::jerk, std::string_view("jerk")},
      std::pair{CorrectionBadge::compact, std::string_view("compact")},
      std::pair{CorrectionBadge::pressure, std::string_view("pressure")}};
};

template <>
struct EnumTexts<CorrectionFailure> {
  static constexpr std::array values{
      std::pair{CorrectionFailure::none, std::string_view("none")},
      std::pair{CorrectionFailure::structural, std::string_view("structural")},
      std::pair{CorrectionFailure::limits, std::string_view("limits")},
      std::pair{CorrectionFailure::noCandidate, std::string_view("no-candidate")},
      std::pair{CorrectionFailure::tooManySegments, std::string_view("too-many-segments")}};
};

}  // namespace lobewright
