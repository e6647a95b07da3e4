// The six correction methods: what each may change (spans, displacement changes, laws, the
// number of segments) and which solvers propose its candidates, the search for other law
// sequences that keep the motion directions, and the rules every candidate must pass before it is
// evaluated. None of the functions changes its inputs or raises an error: an impossible request
// simply gives no candidate.
#pragma once

#include "correction/correction_solvers.h"
#include "model/project.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lobewright {

// A transition adds a segment; cycles this long already have enough of them and get none.
inline constexpr std::size_t kTransitionSegmentLimit = 8;

// The candidates of the options' method, in the order the method's solvers produce them, keeping
// only those the junction diagnosis finds continuous (with the candidate's custom curves, else the
// given ones). The options' match mode is the one the candidates must satisfy.
std::vector<CorrectionCandidate> generateCandidates(
    std::span<const Point> points, std::span<const std::string> curves,
    const CorrectionOptions& options, std::span<const CustomCurveDefinition> customCurves = {});

// The same candidates handed to the visitor one at a time, each built only once the visitor has
// taken the ones before it; returns how many the method proposed, those the junction diagnosis
// refused included (0: the method had nothing to try). Every method proposes a bounded number:
// 160 for curves, 140 for transition, 5000 for the others, which a short cycle never reaches.
std::size_t visitCandidates(std::span<const Point> points, std::span<const std::string> curves,
                            const CorrectionOptions& options,
                            std::span<const CustomCurveDefinition> customCurves,
                            const CandidateVisitor& visit);

// Law sequences, one code per segment, that keep every segment's motion direction and are
// compatible at every junction: the fewest changed segments first, then by their codes.
std::vector<std::vector<std::string>> curveSequences(std::span<const Point> points,
                                                     std::span<const std::string> curves,
                                                     const CorrectionOptions& options,
                                                     std::size_t limit = 5000);

// Whether a candidate changes only what the options' method, locks and limits allow. A cycle
// without one law per segment (user's or candidate's) is refused.
bool acceptCandidate(std::span<const Point> points, std::span<const std::string> curves,
                     const CorrectionCandidate& candidate, const CorrectionOptions& options);

}  // namespace lobewright
