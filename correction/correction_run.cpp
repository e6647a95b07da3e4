#include "correction/correction_run.h"

#include "correction/correction_strategies.h"

#include <algorithm>
#include <map>

namespace lobewright {

namespace {

// Successful evaluations a run collects before it ranks them.
constexpr std::size_t kMaximumEvaluated = 120;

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
  CorrectionOptions runOptions = options;
  runOptions.curveMatchMode = matchMode;

  CorrectionRunResult result;
  result.diagnostics = diagnoseJunctions(points, curves, matchMode, customCurves);
  const bool broken = std::any_of(result.diagnostics.begin(), result.diagnostics.end(), isBroken);
  const bool continuous =
      std::all_of(result.diagnostics.begin(), result.diagnostics.end(),
                  [](const JunctionDiagnostic& d) { return d.kind == JunctionKind::continuous; });

  std::vector<CorrectionCandidate> candidates;
  if (continuous) {
    candidates.push_back(CorrectionCandidate{{points.begin(), points.end()},
                                             {curves.begin(), curves.end()},
                                             {customCurves.begin(), customCurves.end()},
                                             std::nullopt});
  }
  for (CorrectionCandidate& candidate :
       generateCandidates(points, curves, runOptions, customCurves)) {
    if (candidate.customCurves.empty()) {
      candidate.customCurves.assign(customCurves.begin(), customCurves.end());
    }
    candidates.push_back(std::move(candidate));
  }
  const bool anyCandidate = !candidates.empty();

  // One entry per key, where the key first appeared, holding the last candidate under it.
  std::vector<CorrectionCandidate> unique;
  std::map<std::string, std::size_t, std::less<>> places;
  for (CorrectionCandidate& candidate : candidates) {
    const auto [place, added] = places.try_emplace(candidateKey(candidate), unique.size());
    if (added) {
      unique.push_back(std::move(candidate));
    } else {
      unique[place->second] = std::move(candidate);
    }
  }

  const bool search =
      roller && runOptions.adjustEccentricity && objective == CorrectionObjective::pressure;
  std::vector<EvaluatedSolution> evaluated;
  for (const CorrectionCandidate& candidate : unique) {
    if (evaluated.size() >= kMaximumEvaluated) break;
    if (!acceptCandidate(points, curves, candidate, runOptions)) continue;
    if (std::optional<EvaluatedSolution> solution =
            evaluateCandidate(points, curves, candidate, roller, search, matchMode)) {
      evaluated.push_back(std::move(*solution));
    }
  }

  result.solutions = rankCandidates(evaluated, objective, roller.has_value());
  if (!result.solutions.empty()) {
    result.failure = CorrectionFailure::none;
  } else if (broken && (runOptions.mode == CorrectionMode::beta ||
                        runOptions.mode == CorrectionMode::length ||
                        runOptions.mode == CorrectionMode::betaLength)) {
    result.failure = CorrectionFailure::structural;
  } else if (!anyCandidate) {
    result.failure = CorrectionFailure::limits;
  } else {
    result.failure = CorrectionFailure::noCandidate;
  }
  return result;
}

}  // namespace lobewright
