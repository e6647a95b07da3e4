// Spans and displacement changes corrected together: a damped least-squares iteration in the
// logarithms of the spans and of the change magnitudes, from many deterministic starts, and a
// ladder of widening variation limits around it. In logarithms every junction condition
// u_end·L_k/β_k^q = u_start·L_next/β_next^q becomes linear, which is what makes the iteration
// converge from far away.
//
// Neither search changes its inputs or raises an error; an impossible request gives an empty
// list.
#pragma once

#include "correction/correction_solvers.h"
#include "model/project.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lobewright {

// Multiply-adds the damped steps of the searches sharing it may still spend. A step costs about
// the cube of the problem's residual count, so a long cycle's search would otherwise run for
// hours; a short cycle's never comes near the amount.
class SearchWork {
 public:
  explicit SearchWork(double amount) : left_(amount) {}
  // Takes the amount when it is left; false (and nothing left) otherwise.
  bool spend(double amount) {
    if (amount > left_) {
      left_ = 0;
      return false;
    }
    left_ -= amount;
    return true;
  }
  bool exhausted() const { return left_ <= 0; }

 private:
  double left_;
};

// What one search with its limit ladder may spend when it shares nothing: ten times what the
// search on the eight-segment cams of the tests spends.
inline constexpr double kSearchWork = 2e8;

// The iteration's problem: 2n variables, log β_k (degrees) for k < n, then log |ΔL_k| (mm),
// each between its bounds; the residual terms are fixed at construction.
struct LogSpaceProblem {
  std::size_t segments = 0;
  std::vector<double> uncorrected;  // the user's values, before clamping to the bounds
  std::vector<double> initial;      // the uncorrected values, clamped to the bounds
  std::vector<double> lower, upper;
  std::vector<std::size_t> movable;  // variables free to move, ascending
  std::vector<int> directions;       // per segment: +1 rise, −1 fall, 0 none
  struct JunctionTerm {
    std::size_t from = 0, to = 0;
    int order = 1;
    double logRatio = 0;  // log|unit end of from| − log|unit start of to|
  };
  std::vector<JunctionTerm> junctions;
  double totalSpan = 0;      // uncorrected Σβ, degrees
  double closureScale = 1;   // G
  bool keepsRise = false;    // the rise from the lowest to the highest point keeps its size
  std::vector<bool> inRise;  // per segment: between the lowest and the highest point
  double riseSize = 0;       // R
};

// The problem for a cycle, or none when it cannot have a solution: malformed input, crossing
// span bounds, a changing dwell, a change against its law's direction, or a junction whose two
// sides cannot agree in sign.
std::optional<LogSpaceProblem> logSpaceProblem(std::span<const Point> points,
                                               std::span<const std::string> curves,
                                               const CorrectionOptions& options,
                                               bool varySpans = true, bool varyChanges = true,
                                               std::optional<double> spanPercent = std::nullopt,
                                               std::optional<double> deltaPercent = std::nullopt);

// Junction residuals (per junction, per matched order), total span, displacement closure and,
// when kept, the rise.
std::vector<double> logSpaceResiduals(const LogSpaceProblem& problem,
                                      std::span<const double> variables);

// Row per residual, column per movable variable.
std::vector<std::vector<double>> logSpaceJacobian(const LogSpaceProblem& problem,
                                                  std::span<const double> variables);

// Up to 80 candidates with new spans and/or changes, curves copied, from the uncorrected
// values, the middle of the bounds and randomStarts pseudo-random starts, in that order. The
// percentages override the options' own limits for spans and for changes. The steps spend
// `work` (kSearchWork of its own when none is given); the search ends when it runs out.
std::vector<CorrectionCandidate> searchLogSpace(
    std::span<const Point> points, std::span<const std::string> curves,
    const CorrectionOptions& options, int randomStarts = 48, bool varySpans = true,
    bool varyChanges = true, std::optional<double> spanPercent = std::nullopt,
    std::optional<double> deltaPercent = std::nullopt, SearchWork* work = nullptr);

// The union of searches under widening limits: fractions of the options' limits when they are
// on, otherwise from none up to far beyond the cycle and then unlimited, so that the smallest
// corrections are found first. Every rung spends `work` (kSearchWork of its own when none is
// given), so that a method can bound all its searches together.
std::vector<CorrectionCandidate> searchWithLimitLadder(std::span<const Point> points,
                                                       std::span<const std::string> curves,
                                                       const CorrectionOptions& options,
                                                       int startBudget = 48, bool varySpans = true,
                                                       bool varyChanges = true,
                                                       SearchWork* work = nullptr);

}  // namespace lobewright
