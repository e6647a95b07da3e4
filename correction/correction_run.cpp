#include "correction/correction_run.h"

#include "correction/correction_strategies.h"
#include "engine/errors.h"

#include <algorithm>
#include <set>

namespace lobewright {

namespace {

// Successful evaluations a run collects before it ranks them.
constexpr std::size_t kMaximumEvaluated = 120;
// Segments a run's evaluations may solve and measure in all, successful or not: thousands of
// evaluations of a short cycle, a couple of hundred of a cycle of a thousand segments.
constexpr std::size_t kEvaluationWork = 200000;

bool isBroken(const JunctionDiagnostic& junction) {
  return junction.kind == JunctionKind::structural || junction.kind == JunctionKind::closure;
}

}  // namespace

CorrectionRunResult runCorrection(std::span<const Point> points,
                                  std::span<const std::string> curves,
                                  const CorrectionOptions& options, CorrectionObjective objective,
                                  const std::optional<RollerParameters>& roller,
                                  MatchMode matchMode,
                                  std::span<const CustomCurveDefinition> customCurves) {
  if (const std::optional<Message> problem = calculationProblem(points)) {
    throw EngineError(problem->key, problem->params);
  }
  CorrectionOptions runOptions = options;
  runOptions.curveMatchMode = matchMode;

  CorrectionRunResult result;
  result.diagnostics = diagnoseJunctions(points, curves, matchMode, customCurves);
  const bool broken = std::any_of(result.diagnostics.begin(), result.diagnostics.end(), isBroken);
  const bool continuous =
      std::all_of(result.diagnostics.begin(), result.diagnostics.end(),
                  [](const JunctionDiagnostic& d) { return d.kind == JunctionKind::continuous; });

  // Candidates are evaluated as the method proposes them, the first accepted under each key,
  // until the run has enough: the method stops building as soon as the run asks for no more.
  const bool search =
      roller && runOptions.adjustEccentricity && objective == CorrectionObjective::pressure;
  std::set<std::string, std::less<>> seen;
  std::vector<EvaluatedSolution> evaluated;
  std::size_t attempts =
      std::max<std::size_t>(1, kEvaluationWork / std::max<std::size_t>(1, curves.size()));
  bool anyCandidate = false;
  const CandidateVisitor consider = [&](CorrectionCandidate candidate) {
    anyCandidate = true;
    if (candidate.customCurves.empty()) {
      candidate.customCurves.assign(customCurves.begin(), customCurves.end());
    }
    if (!acceptCandidate(points, curves, candidate, runOptions)) return true;
    // One evaluation per key: a candidate equal to an earlier one to 5 decimals adds nothing.
    if (!seen.insert(candidateKey(candidate)).second) return true;
    --attempts;
    if (std::optional<EvaluatedSolution> solution =
            evaluateCandidate(points, curves, candidate, roller, search, matchMode)) {
      evaluated.push_back(std::move(*solution));
    }
    return evaluated.size() < kMaximumEvaluated && attempts > 0;
  };
  bool wanted = true;
  if (continuous) {
    wanted = consider(CorrectionCandidate{{points.begin(), points.end()},
                                          {curves.begin(), curves.end()},
                                          {customCurves.begin(), customCurves.end()},
                                          std::nullopt});
  }
  const std::size_t proposed =
      wanted ? visitCandidates(points, curves, runOptions, customCurves, consider) : 0;

  result.solutions = rankCandidates(evaluated, objective, roller.has_value());
  const bool limited = runOptions.maximumVariationEnabled || !runOptions.lockedSegments.empty() ||
                       !runOptions.lockedLengths.empty();
  if (!result.solutions.empty()) {
    result.failure = CorrectionFailure::none;
  } else if (broken && (runOptions.mode == CorrectionMode::beta ||
                        runOptions.mode == CorrectionMode::length ||
                        runOptions.mode == CorrectionMode::betaLength)) {
    result.failure = CorrectionFailure::structural;
  } else if (runOptions.mode == CorrectionMode::transition && proposed == 0 &&
             curves.size() >= kTransitionSegmentLimit) {
    result.failure = CorrectionFailure::tooManySegments;
  } else if (!anyCandidate && proposed == 0 && limited) {
    // Only limits and locks the user chose can be blamed for a method that had nothing to try;
    // candidates that were tried and failed are the method's own failure.
    result.failure = CorrectionFailure::limits;
  } else {
    result.failure = CorrectionFailure::noCandidate;
  }
  return result;
}

}  // namespace lobewright
