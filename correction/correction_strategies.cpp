#include "correction/correction_strategies.h"

#include "correction/junctions.h"
#include "correction/log_space_search.h"
#include "correction/tolerances.h"
#include "engine/catalogue.h"
#include "engine/curve_conditions.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/signs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

namespace lobewright {

namespace {

constexpr int kFullStartBudget = 48;
constexpr int kSequenceStartBudget = 12;
constexpr std::size_t kSequenceLimit = 5000;
constexpr std::size_t kCurvesCap = 160;
// Below this many candidates from the direct solvers the curves method also searches.
constexpr std::size_t kCurvesSearchThreshold = 80;
constexpr std::size_t kTransitionSequenceLimit = 1500;
constexpr std::size_t kTransitionCap = 140;
// A transition adds a segment; cycles this long already have enough of them.
constexpr std::size_t kTransitionSegmentLimit = 8;
constexpr std::size_t kBetaPerSequence = 3;
constexpr std::size_t kLengthPerSequence = 1;
constexpr std::size_t kSearchPerSequence = 4;
// Displacement nudges move a point by this fraction of the largest displacement at most.
constexpr double kNudgeStep = 0.1;

// A residual whose range over the bounds stays this far from zero cannot be solved.
constexpr double kUnreachable = 1e-6;

using Candidates = std::vector<CorrectionCandidate>;

bool contains(std::span<const std::size_t> list, std::size_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool wellFormed(std::span<const Point> points, std::span<const std::string> curves) {
  return !curves.empty() && points.size() == curves.size() + 1;
}

bool closesAutomatically(std::span<const Point> points) {
  return points.back().x < 360 - kCorrectionClosingThreshold;
}

const CustomCurveDefinition* findCustomCurve(std::span<const CustomCurveDefinition> customCurves,
                                             std::string_view id) {
  const auto it = std::find_if(customCurves.begin(), customCurves.end(),
                               [&](const CustomCurveDefinition& c) { return c.id == id; });
  return it == customCurves.end() ? nullptr : &*it;
}

// A straight line between the segment's two displacements, as the editor stores it.
bool isLinearCustomCurve(const CustomCurveDefinition& curve) {
  if (curve.family != CurveFamily::generalPolynomial ||
      curve.polynomialMode != PolynomialMode::conditionDriven || curve.degree != 1 ||
      curve.conditions.size() != 2) {
    return false;
  }
  const CurveCondition& a = curve.conditions[0];
  const CurveCondition& b = curve.conditions[1];
  if (a.derivative != Derivative::s || b.derivative != Derivative::s) return false;
  return (a.position == 0 && b.position == 1) || (a.position == 1 && b.position == 0);
}

// The curves the span and length solvers see: a linear custom curve moves at constant velocity,
// which is what VC-S and VC-D do, and a dwell when its segment does not move.
std::vector<std::string> solverCurves(std::span<const Point> points,
                                      std::span<const std::string> curves,
                                      std::span<const CustomCurveDefinition> customCurves) {
  std::vector<std::string> solver(curves.begin(), curves.end());
  for (std::size_t k = 0; k < solver.size(); ++k) {
    const CustomCurveDefinition* custom = findCustomCurve(customCurves, solver[k]);
    if (custom == nullptr || !isLinearCustomCurve(*custom)) continue;
    const double change = points[k + 1].y - points[k].y;
    solver[k] = std::fabs(change) <= kSignZero ? std::string(kDwellCode)
                : change > 0                   ? std::string("VC-S")
                                               : std::string("VC-D");
  }
  return solver;
}

void append(Candidates& to, Candidates from, std::size_t first = SIZE_MAX) {
  const std::size_t count = std::min(first, from.size());
  for (std::size_t i = 0; i < count; ++i) to.push_back(std::move(from[i]));
}

// Collects up to a cap, taking only the first few of each batch.
struct CappedCandidates {
  std::size_t cap;
  Candidates list;

  bool full() const { return list.size() >= cap; }
  void take(Candidates batch, std::size_t first) {
    append(list, std::move(batch), std::min(first, cap - std::min(cap, list.size())));
  }
};

// Span solutions after small moves of single displacements, which the exact changes may not
// have.
Candidates nudgedBetaCandidates(std::span<const Point> points, std::span<const std::string> curves,
                                const CorrectionOptions& options) {
  const std::size_t n = curves.size();
  const double step =
      options.maximumVariationEnabled
          ? std::min(kNudgeStep, std::max(0.0, options.maximumDeltaVariationPercent) / 100)
          : kNudgeStep;
  const double move = std::max(1.0, largestDisplacement(points)) * step;
  Candidates found;
  for (std::size_t h = 0; h < n; ++h) {
    if (contains(options.lockedLengths, (h + n - 1) % n) || contains(options.lockedLengths, h)) {
      continue;
    }
    for (const double sign : {-1.0, 1.0}) {
      std::vector<Point> nudged(points.begin(), points.end());
      nudged[h].y = std::max(0.0, nudged[h].y + sign * move);
      // The last point closes onto the first.
      if (h == 0) nudged.back().y = std::max(0.0, nudged.back().y + sign * move);
      append(found, betaCandidates(nudged, curves, options));
    }
  }
  return found;
}

// Spans only, changes only, or both, with the laws kept.
Candidates keepingCurves(std::span<const Point> points, std::span<const std::string> curves,
                         const CorrectionOptions& options,
                         std::span<const CustomCurveDefinition> customCurves) {
  const std::vector<std::string> solver = solverCurves(points, curves, customCurves);
  Candidates found;
  if (options.mode == CorrectionMode::beta) {
    append(found, searchWithLimitLadder(points, solver, options, kFullStartBudget, true, false));
    append(found, betaCandidates(points, solver, options));
  } else if (options.mode == CorrectionMode::length) {
    append(found, searchWithLimitLadder(points, solver, options, kFullStartBudget, false, true));
    append(found, lengthCandidates(points, solver, options));
  } else {
    append(found, searchWithLimitLadder(points, solver, options, kFullStartBudget, true, true));
    append(found, betaCandidates(points, solver, options));
    append(found, lengthCandidates(points, solver, options));
    append(found, lockedBetaRootSearch(points, solver, options));
    if (const auto corrected = solveLengths(points, solver, options)) {
      append(found, betaCandidates(*corrected, solver, options));
    }
    append(found, nudgedBetaCandidates(points, solver, options));
  }
  // The laws never change in these methods.
  for (CorrectionCandidate& c : found) c.curves.assign(curves.begin(), curves.end());
  return found;
}

// Whether the widest rung of the limit ladder can have a solution at all: the junction terms are
// linear in the logarithms and the sums monotone in them, so each residual's range over the
// bounds is exact, and one that excludes zero rules out every rung, whose bounds all lie inside.
// Under tight limits most other law sequences fail here, and the ladder would spend every start
// of every rung proving it.
bool ladderMayFind(std::span<const Point> points, std::span<const std::string> curves,
                   const CorrectionOptions& options) {
  const std::optional<LogSpaceProblem> problem = logSpaceProblem(points, curves, options);
  if (!problem) return false;
  const std::size_t n = problem->segments;
  const auto& lower = problem->lower;
  const auto& upper = problem->upper;
  const auto reachesZero = [](double low, double high) {
    return low <= kUnreachable && high >= -kUnreachable;
  };
  for (const auto& term : problem->junctions) {
    std::vector<double> coefficients(2 * n, 0.0);
    coefficients[n + term.from] += 1;
    coefficients[term.from] -= term.order;
    coefficients[n + term.to] -= 1;
    coefficients[term.to] += term.order;
    double low = term.logRatio, high = term.logRatio;
    for (std::size_t v = 0; v < 2 * n; ++v) {
      const double a = coefficients[v];
      low += a * (a > 0 ? lower[v] : upper[v]);
      high += a * (a > 0 ? upper[v] : lower[v]);
    }
    if (!reachesZero(low, high)) return false;
  }
  double spansLow = 0, spansHigh = 0, closureLow = 0, closureHigh = 0, riseLow = 0, riseHigh = 0;
  for (std::size_t k = 0; k < n; ++k) {
    spansLow += std::exp(lower[k]);
    spansHigh += std::exp(upper[k]);
    const int d = problem->directions[k];
    const double least = d > 0 ? std::exp(lower[n + k]) : -std::exp(upper[n + k]);
    const double most = d > 0 ? std::exp(upper[n + k]) : -std::exp(lower[n + k]);
    if (d == 0) continue;
    closureLow += least;
    closureHigh += most;
    if (problem->keepsRise && problem->inRise[k]) {
      riseLow += least;
      riseHigh += most;
    }
  }
  if (!reachesZero(spansLow / problem->totalSpan - 1, spansHigh / problem->totalSpan - 1))
    return false;
  if (!reachesZero(closureLow / problem->closureScale, closureHigh / problem->closureScale))
    return false;
  return !problem->keepsRise ||
         reachesZero(riseLow / problem->riseSize - 1, riseHigh / problem->riseSize - 1);
}

Candidates otherCurves(std::span<const Point> points, std::span<const std::string> curves,
                       const CorrectionOptions& options) {
  const auto sequences = curveSequences(points, curves, options, kSequenceLimit);
  CappedCandidates found{kCurvesCap, {}};
  for (const auto& sequence : sequences) {
    if (found.full()) break;
    found.take(betaCandidates(points, sequence, options), kBetaPerSequence);
    found.take(lengthCandidates(points, sequence, options), kLengthPerSequence);
  }
  if (found.list.size() < kCurvesSearchThreshold) {
    for (const auto& sequence : sequences) {
      if (found.full()) break;
      if (!ladderMayFind(points, sequence, options)) continue;
      found.take(searchWithLimitLadder(points, sequence, options, kSequenceStartBudget),
                 kSearchPerSequence);
    }
  }
  return std::move(found.list);
}

struct SplitVariant {
  std::vector<Point> points;
  CorrectionOptions options;
  std::vector<std::vector<std::string>> sequences;
};

// Segment u cut in two at its middle, both halves with its law, the locks behind it moved along.
SplitVariant splitVariant(std::span<const Point> points, std::span<const std::string> curves,
                          const CorrectionOptions& options, std::size_t u) {
  SplitVariant variant;
  variant.points.assign(points.begin(), points.end());
  const Point middle{(points[u].x + points[u + 1].x) / 2, (points[u].y + points[u + 1].y) / 2,
                     std::nullopt, std::nullopt, std::nullopt};
  variant.points.insert(variant.points.begin() + static_cast<std::ptrdiff_t>(u) + 1, middle);
  std::vector<std::string> split(curves.begin(), curves.end());
  split.insert(split.begin() + static_cast<std::ptrdiff_t>(u) + 1, curves[u]);
  variant.options = options;
  for (std::size_t& k : variant.options.lockedSegments) {
    if (k > u) ++k;
  }
  for (std::size_t& k : variant.options.lockedLengths) {
    if (k >= u) ++k;
  }
  variant.sequences =
      curveSequences(variant.points, split, variant.options, kTransitionSequenceLimit);
  return variant;
}

Candidates transitions(std::span<const Point> points, std::span<const std::string> curves,
                       const CorrectionOptions& options) {
  const std::size_t n = curves.size();
  if (n >= kTransitionSegmentLimit) return {};
  std::vector<SplitVariant> variants;
  for (std::size_t u = 0; u < n; ++u) {
    if (contains(options.lockedSegments, u) || contains(options.lockedLengths, u)) continue;
    if (std::fabs(points[u + 1].y - points[u].y) <= kTolerance) continue;
    variants.push_back(splitVariant(points, curves, options, u));
  }
  CappedCandidates found{kTransitionCap, {}};
  for (const SplitVariant& v : variants) {
    for (const auto& sequence : v.sequences) {
      if (found.full()) return std::move(found.list);
      found.take(betaCandidates(v.points, sequence, v.options), kBetaPerSequence);
      found.take(lengthCandidates(v.points, sequence, v.options), kLengthPerSequence);
    }
  }
  for (const SplitVariant& v : variants) {
    for (const auto& sequence : v.sequences) {
      if (found.full()) return std::move(found.list);
      if (!ladderMayFind(v.points, sequence, v.options)) continue;
      found.take(searchWithLimitLadder(v.points, sequence, v.options, kSequenceStartBudget),
                 kSearchPerSequence);
    }
  }
  return std::move(found.list);
}

// The id itself, unless a custom curve the candidate keeps is already so named (one kept from an
// earlier correction whose segment has since moved): then the first free "-2", "-3", … after it,
// since two curves under one id would both be solved as one of them.
std::string unusedId(const std::string& id, std::span<const std::string> curves,
                     std::span<const CustomCurveDefinition> customCurves) {
  const auto kept = [&](const std::string& name) {
    return std::find(curves.begin(), curves.end(), name) != curves.end() &&
           findCustomCurve(customCurves, name) != nullptr;
  };
  std::string free = id;
  for (int suffix = 2; kept(free); ++suffix) free = id + "-" + std::to_string(suffix);
  return free;
}

// Every free moving segment gets a new curve of the family whose end derivatives the solve
// couples to its neighbours; its own custom curves and locked laws stay, free dwells become W.
CorrectionCandidate conditionedCandidate(std::span<const Point> points,
                                         std::span<const std::string> curves,
                                         const CorrectionOptions& options,
                                         std::span<const CustomCurveDefinition> customCurves,
                                         CurveFamily family) {
  CorrectionCandidate candidate;
  candidate.points.assign(points.begin(), points.end());
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const double from = points[k].y, to = points[k + 1].y;
    if (const CustomCurveDefinition* own = findCustomCurve(customCurves, curves[k])) {
      candidate.curves.push_back(curves[k]);
      if (!findCustomCurve(candidate.customCurves, own->id)) candidate.customCurves.push_back(*own);
    } else if (contains(options.lockedSegments, k)) {
      candidate.curves.push_back(curves[k]);
    } else if (nearEqual(from, to)) {
      candidate.curves.emplace_back(kDwellCode);
    } else {
      CustomCurveDefinition curve = newCustomCurve(
          family, from, to, options.curveMatchMode,
          unusedId("custom-correction-" + std::string(enumText(family)) + "-" + std::to_string(k),
                   curves, customCurves));
      std::erase_if(curve.conditions,
                    [](const CurveCondition& c) { return c.derivative != Derivative::s; });
      candidate.curves.push_back(curve.id);
      candidate.customCurves.push_back(std::move(curve));
    }
  }
  return candidate;
}

// A candidate whose cycle the junction diagnosis does not find continuous is no correction: a
// law against its segment's motion, a changing dwell or contradicting locks leave jumps that no
// span or change removes. The run would refuse it after solving it.
bool continuousCandidate(const CorrectionCandidate& candidate, MatchMode mode,
                         std::span<const CustomCurveDefinition> userCustomCurves) {
  if (!wellFormed(candidate.points, candidate.curves)) return false;
  const std::span<const CustomCurveDefinition> customCurves =
      candidate.customCurves.empty()
          ? userCustomCurves
          : std::span<const CustomCurveDefinition>(candidate.customCurves);
  try {
    for (const JunctionDiagnostic& d :
         diagnoseJunctions(candidate.points, candidate.curves, mode, customCurves)) {
      if (d.kind != JunctionKind::continuous) return false;
    }
  } catch (const CustomCurveError&) {
    return false;
  }
  return true;
}

// The joined codes as a text whose byte order is their collation: '-' and '|' before digits,
// digits before letters. Codes hold nothing else; any other character follows them.
std::string collationKey(std::span<const std::string> sequence) {
  std::string key;
  const auto add = [&](char c) {
    if (c == '-') {
      key += '\x01';
    } else if (c == '|') {
      key += '\x02';
    } else if (c >= '0' && c <= '9') {
      key += static_cast<char>(3 + (c - '0'));
    } else if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(13 + (c - 'A'));
    } else {
      key += '\x7f';
      key += c;
    }
  };
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (i > 0) add('|');
    for (char c : sequence[i]) add(c);
  }
  return key;
}

// Sets of change counts 0 … n−1, one bit each.
class CountSet {
 public:
  explicit CountSet(std::size_t bits = 0) : words_((bits + 63) / 64 + 1, 0) {}
  bool has(std::size_t count) const {
    return count / 64 < words_.size() && (words_[count / 64] >> (count % 64) & 1) != 0;
  }
  void add(std::size_t count) { words_[count / 64] |= std::uint64_t{1} << (count % 64); }
  // This set gains every count of the other one, plus `shift` (0 or 1).
  void unite(const CountSet& other, bool shift) {
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < words_.size(); ++w) {
      const std::uint64_t value = other.words_[w];
      words_[w] |= shift ? (value << 1 | carry) : value;
      carry = value >> 63;
    }
  }

 private:
  std::vector<std::uint64_t> words_;
};

// Depth-first search over the segments' choices, counting changes exactly. Without foresight a
// search for c changes can wander through every combination of choices that fail only at the
// wrap-around or the change count (a cycle whose laws are all custom must change every segment),
// so each step first checks, through sets of reachable change counts per choice, that the rest of
// the cycle can still be completed. The sequences found, and their order, are those of the plain
// search.
class SequenceSearch {
 public:
  SequenceSearch(std::span<const Point> points, std::span<const std::string> curves,
                 const CorrectionOptions& options, std::size_t limit)
      : rule_{options.curveMatchMode, false},
        closing_(closesAutomatically(points)),
        limit_(limit),
        n_(curves.size()) {
    std::vector<int> libraryDirections;
    for (const LibraryCurve& law : libraryCurves()) {
      libraryDirections.push_back(curveDirection(law.name));
    }
    choices_.resize(n_);
    for (std::size_t k = 0; k < n_; ++k) {
      choices_[k].push_back(curves[k]);
      if (contains(options.lockedSegments, k)) continue;
      const int direction = segmentDirection(points[k].y, points[k + 1].y);
      for (std::size_t i = 0; i < libraryCurves().size(); ++i) {
        const std::string_view code = libraryCurves()[i].name;
        if (libraryDirections[i] == direction && code != curves[k]) choices_[k].push_back(code);
      }
    }
    compatible_.resize(n_);
    for (std::size_t k = 0; k + 1 < n_; ++k) {
      for (std::string_view left : choices_[k]) {
        for (std::string_view right : choices_[k + 1]) {
          compatible_[k].push_back(areCompatible(left, right, rule_));
        }
      }
    }
  }

  std::vector<std::vector<std::string>> run() {
    path_.assign(n_, 0);
    for (std::size_t c = 0; c <= n_ && found_.size() < limit_; ++c) {
      for (std::size_t first = 0; first < choices_[0].size() && found_.size() < limit_; ++first) {
        const std::string_view code = choices_[0][first];
        if (closing_ && !areCompatible(kDwellCode, code, rule_)) continue;
        const std::size_t changed = first == 0 ? 0 : 1;
        if (changed > c) continue;
        reach_ = &reachFor(code);
        if (!(*reach_)[0][first].has(c - changed)) continue;
        path_[0] = first;
        extend(1, c - changed);
      }
    }
    return std::move(found_);
  }

 private:
  bool compatible(std::size_t k, std::size_t left, std::size_t right) const {
    return compatible_[k][left * choices_[k + 1].size() + right] != 0;
  }

  bool closes(std::string_view last, std::string_view first) const {
    if (closing_) return areCompatible(last, kDwellCode, rule_);
    return areCompatible(last, first, rule_);
  }

  // Per segment and choice: the change counts the segments after it can still make, the cycle
  // closing onto `first`. Choices of the last segment that close the same way share the sets.
  const std::vector<std::vector<CountSet>>& reachFor(std::string_view first) {
    std::vector<bool> closing;
    for (std::string_view last : choices_[n_ - 1]) closing.push_back(closes(last, first));
    auto [it, inserted] = reachByClosing_.try_emplace(closing);
    if (!inserted) return it->second;
    auto& reach = it->second;
    reach.resize(n_);
    for (std::size_t o = 0; o < choices_[n_ - 1].size(); ++o) {
      reach[n_ - 1].emplace_back(n_);
      if (closing[o]) reach[n_ - 1][o].add(0);
    }
    for (std::size_t k = n_ - 1; k-- > 0;) {
      for (std::size_t o = 0; o < choices_[k].size(); ++o) {
        CountSet counts(n_);
        for (std::size_t next = 0; next < choices_[k + 1].size(); ++next) {
          if (compatible(k, o, next)) counts.unite(reach[k + 1][next], next != 0);
        }
        reach[k].push_back(std::move(counts));
      }
    }
    return reach;
  }

  void extend(std::size_t k, std::size_t remaining) {
    if (k == n_) {
      std::vector<std::string> sequence;
      for (std::size_t i = 0; i < n_; ++i) sequence.emplace_back(choices_[i][path_[i]]);
      found_.push_back(std::move(sequence));
      return;
    }
    for (std::size_t o = 0; o < choices_[k].size() && found_.size() < limit_; ++o) {
      if (!compatible(k - 1, path_[k - 1], o)) continue;
      const std::size_t changed = o == 0 ? 0 : 1;
      if (changed > remaining || !(*reach_)[k][o].has(remaining - changed)) continue;
      path_[k] = o;
      extend(k + 1, remaining - changed);
    }
  }

  MatchRule rule_;
  bool closing_;
  std::size_t limit_;
  std::size_t n_;
  std::vector<std::vector<std::string_view>> choices_;  // the current curve first
  std::vector<std::vector<char>> compatible_;           // choice k × choice k+1
  std::map<std::vector<bool>, std::vector<std::vector<CountSet>>> reachByClosing_;
  const std::vector<std::vector<CountSet>>* reach_ = nullptr;
  std::vector<std::size_t> path_;
  std::vector<std::vector<std::string>> found_;
};

}  // namespace

std::vector<CorrectionCandidate> generateCandidates(
    std::span<const Point> points, std::span<const std::string> curves,
    const CorrectionOptions& options, std::span<const CustomCurveDefinition> customCurves) {
  if (!wellFormed(points, curves)) return {};
  Candidates found;
  switch (options.mode) {
    case CorrectionMode::beta:
    case CorrectionMode::length:
    case CorrectionMode::betaLength:
      found = keepingCurves(points, curves, options, customCurves);
      break;
    case CorrectionMode::curves:
      found = otherCurves(points, curves, options);
      break;
    case CorrectionMode::transition:
      found = transitions(points, curves, options);
      break;
    case CorrectionMode::conditioned:
      found.push_back(conditionedCandidate(points, curves, options, customCurves,
                                           CurveFamily::generalPolynomial));
      found.push_back(
          conditionedCandidate(points, curves, options, customCurves, CurveFamily::bSpline));
      break;
  }
  std::erase_if(found, [&](const CorrectionCandidate& c) {
    return !continuousCandidate(c, options.curveMatchMode, customCurves);
  });
  return found;
}

std::vector<std::vector<std::string>> curveSequences(std::span<const Point> points,
                                                     std::span<const std::string> curves,
                                                     const CorrectionOptions& options,
                                                     std::size_t limit) {
  if (!wellFormed(points, curves) || limit == 0) return {};
  std::vector<std::vector<std::string>> sequences =
      SequenceSearch(points, curves, options, limit).run();

  // Sorted through their indexes: moving the sequences themselves would dominate the search.
  std::vector<std::size_t> changes(sequences.size(), 0);
  std::vector<std::string> keys(sequences.size());
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    for (std::size_t i = 0; i < curves.size(); ++i) {
      if (sequences[s][i] != curves[i]) ++changes[s];
    }
    keys[s] = collationKey(sequences[s]);
  }
  std::vector<std::size_t> order(sequences.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (changes[a] != changes[b]) return changes[a] < changes[b];
    return keys[a] < keys[b];
  });
  std::vector<std::vector<std::string>> sorted;
  sorted.reserve(order.size());
  for (std::size_t s : order) sorted.push_back(std::move(sequences[s]));
  return sorted;
}

bool acceptCandidate(std::span<const Point> points, std::span<const std::string> curves,
                     const CorrectionCandidate& candidate, const CorrectionOptions& options) {
  // A candidate that is not a cycle of one law per segment is never taken.
  if (!wellFormed(points, curves) || !wellFormed(candidate.points, candidate.curves)) return false;
  const std::size_t n = curves.size();
  if (candidate.curves.size() != n) return options.mode == CorrectionMode::transition;

  std::vector<double> spanChange(n), lengthChange(n);
  bool sameCurves = true, sameSpans = true, sameChanges = true;
  for (std::size_t k = 0; k < n; ++k) {
    const double span = points[k + 1].x - points[k].x;
    const double newSpan = candidate.points[k + 1].x - candidate.points[k].x;
    const double change = points[k + 1].y - points[k].y;
    const double newChange = candidate.points[k + 1].y - candidate.points[k].y;
    spanChange[k] = newSpan - span;
    lengthChange[k] = newChange - change;
    sameCurves = sameCurves && candidate.curves[k] == curves[k];
    sameSpans = sameSpans && nearEqual(newSpan, span);
    sameChanges = sameChanges && nearEqual(newChange, change);
  }

  const CorrectionMode mode = options.mode;
  if (mode == CorrectionMode::beta && (!sameCurves || !sameChanges)) return false;
  if (mode == CorrectionMode::length && (!sameCurves || !sameSpans)) return false;
  if (mode == CorrectionMode::betaLength && !sameCurves) return false;
  if (mode == CorrectionMode::conditioned && (!sameSpans || !sameChanges)) return false;
  if (mode == CorrectionMode::length || mode == CorrectionMode::betaLength) {
    // The displacement list leaves out the last point, which repeats the first.
    const auto range = [n](std::span<const Point> list) {
      const auto [low, high] =
          std::minmax_element(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n),
                              [](const Point& a, const Point& b) { return a.y < b.y; });
      return std::pair{low->y, high->y};
    };
    const auto [low, high] = range(points);
    const auto [newLow, newHigh] = range(candidate.points);
    if (!nearEqual(low, newLow) || !nearEqual(high, newHigh)) return false;
  }

  for (std::size_t k : options.lockedSegments) {
    if (k >= n) continue;
    if (candidate.curves[k] != curves[k]) return false;
    if (!nearEqual(candidate.points[k + 1].x - candidate.points[k].x,
                   points[k + 1].x - points[k].x))
      return false;
  }
  for (std::size_t k : options.lockedLengths) {
    if (k >= n) continue;
    if (!nearEqual(candidate.points[k + 1].y - candidate.points[k].y,
                   points[k + 1].y - points[k].y))
      return false;
  }

  if (options.maximumVariationEnabled) {
    const double spanReach = 360 * std::max(0.0, options.maximumBetaVariationPercent) / 100;
    const double lengthReach = deltaLimit(points, options).value_or(0);
    for (std::size_t k = 0; k < n; ++k) {
      if (!contains(options.lockedSegments, k) && std::fabs(spanChange[k]) > spanReach + kTolerance)
        return false;
      if (!contains(options.lockedLengths, k) &&
          std::fabs(lengthChange[k]) > lengthReach + kTolerance)
        return false;
    }
  }
  return true;
}

}  // namespace lobewright
