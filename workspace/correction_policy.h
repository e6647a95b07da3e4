// What a correction may do and how a chosen one enters a project, decided once for the
// correction window, the main window and the command line: the bounds of the variation limits,
// the smallest span a correction may produce, what belongs to a roller follower, the text a
// corrected eccentricity is stored as, and a candidate's records.
#pragma once

#include "base/json_writer.h"
#include "correction/correction_run.h"
#include "model/project.h"

#include <optional>
#include <string>

namespace lobewright {

// The largest variation limits: a span may change by all of itself, a displacement change by a
// hundred times the largest displacement.
inline constexpr double kMaximumBetaVariationPercent = 100;
inline constexpr double kMaximumDeltaVariationPercent = 10000;

// The smallest span a correction may produce is the smallest one the window can show with
// `places` decimals: 10^-d, d the whole part of `places` within 0 to 8 (2 when not a number).
double minimumBetaForDecimals(double places);

// The pressure angle, and so its objective and the eccentricity search, belong to a roller.
bool objectiveNeedsRoller(CorrectionObjective objective);

// The candidate a ranked solution proposes: its points, laws, custom curves and eccentricity.
CorrectionCandidate candidateOf(const RankedSolution& solution);

// The cam data's eccentricity text a candidate's eccentricity is stored as: with a decimal point
// and 9 decimals, as a typed value is kept. None when it keeps the project's (absent or not a
// number).
std::optional<std::string> appliedEccentricityText(std::optional<double> eccentricity);

// The project with the candidate in place of its points, laws and custom curves, and its
// eccentricity in the cam data when it has one.
Project withCandidateApplied(Project project, const CorrectionCandidate& candidate);

// A solution as the main window receives it for a preview or to apply: its id, points, curves,
// custom curves and, for a roller follower, its eccentricity.
std::string correctionCandidateJson(const RankedSolution& solution);

// A ranked solution as the command line lists it: the id, the badge, the points (x and y), the
// curves, the custom curves as a project file holds them, the eccentricity when there is one and
// every metric (null where one cannot be measured).
JsonValue rankedSolutionJson(const RankedSolution& solution);

}  // namespace lobewright
