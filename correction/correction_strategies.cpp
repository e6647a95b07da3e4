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
#include <functional>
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
// Candidates the methods that keep the laws propose at most: far more than a short cycle gives
// (a run evaluates 120), so that only long cycles, whose span solves have thousands of variants,
// are cut short.
constexpr std::size_t kKeepingCap = 5000;
constexpr std::size_t kTransitionCap = 140;
constexpr std::size_t kBetaPerSequence = 3;
constexpr std::size_t kLengthPerSequence = 1;
constexpr std::size_t kSearchPerSequence = 4;
// Multiply-adds the curves and transition methods may spend on all their searches and length
// solves together, on top of each search's own bound: thirty times what the short cycles of the
// tests spend.
constexpr double kMethodWork = 1e9;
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
template <class Code>
std::string collationKey(std::size_t count, Code code) {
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
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) add('|');
    for (char c : code(i)) add(c);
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
        closing_(closesByDwell(points, kCorrectionClosingThreshold)),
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

  // Per sequence found, the index of its choice on every segment.
  std::vector<std::vector<std::uint8_t>> run() {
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
      std::vector<std::uint8_t>& sequence = found_.emplace_back(n_);
      for (std::size_t i = 0; i < n_; ++i) sequence[i] = static_cast<std::uint8_t>(path_[i]);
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
  std::vector<std::vector<std::uint8_t>> found_;

 public:
  const std::vector<std::vector<std::string_view>>& choices() const { return choices_; }
};

// Law sequences as the choice each makes on every segment, one byte each, with the choices
// themselves: a long cycle's thousands of sequences would take a text per segment each.
struct SequenceList {
  std::vector<std::vector<std::string>> choices;  // per segment, the current curve first
  std::vector<std::vector<std::uint8_t>> picks;   // per sequence, in order

  std::size_t size() const { return picks.size(); }
  // Sequence s, one code per segment.
  void fill(std::size_t s, std::vector<std::string>& sequence) const {
    sequence.resize(choices.size());
    for (std::size_t k = 0; k < choices.size(); ++k) sequence[k] = choices[k][picks[s][k]];
  }
};

// The sequences of curveSequences, fewest changes first, then by their codes' collation.
SequenceList searchSequences(std::span<const Point> points, std::span<const std::string> curves,
                             const CorrectionOptions& options, std::size_t limit) {
  SequenceList list;
  if (!wellFormed(points, curves) || limit == 0) return list;
  SequenceSearch search(points, curves, options, limit);
  std::vector<std::vector<std::uint8_t>> found = search.run();
  for (const auto& segmentChoices : search.choices()) {
    list.choices.emplace_back(segmentChoices.begin(), segmentChoices.end());
  }
  // Sorted through their indexes; choice 0 is the current curve.
  std::vector<std::size_t> changes(found.size(), 0);
  std::vector<std::string> keys(found.size());
  for (std::size_t s = 0; s < found.size(); ++s) {
    for (std::uint8_t pick : found[s]) changes[s] += pick == 0 ? 0 : 1;
    keys[s] = collationKey(curves.size(), [&](std::size_t k) -> const std::string& {
      return list.choices[k][found[s][k]];
    });
  }
  std::vector<std::size_t> order(found.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (changes[a] != changes[b]) return changes[a] < changes[b];
    return keys[a] < keys[b];
  });
  list.picks.reserve(order.size());
  for (std::size_t s : order) list.picks.push_back(std::move(found[s]));
  return list;
}

// A method's candidates on their way to the visitor: each counted, then tested for continuity,
// until the method's cap is reached or the visitor wants no more. Nothing is built past that
// point, so that a method's cost follows its cap rather than the number of variants it could
// list.
class Proposals {
 public:
  Proposals(const CandidateVisitor& visit, std::size_t cap, MatchMode mode,
            std::span<const CustomCurveDefinition> customCurves)
      : visit_(visit), cap_(cap), mode_(mode), customCurves_(customCurves) {}

  // False once nothing more is wanted.
  bool offer(CorrectionCandidate candidate) {
    if (done()) return false;
    ++proposed_;
    if (continuousCandidate(candidate, mode_, customCurves_) && !visit_(std::move(candidate))) {
      stopped_ = true;
    }
    return !done();
  }
  // Offers the candidates of a list in order, at most `first` of them; false once nothing more is
  // wanted.
  bool offer(Candidates batch, std::size_t first = SIZE_MAX) {
    for (std::size_t i = 0; i < std::min(first, batch.size()); ++i) {
      if (!offer(std::move(batch[i]))) return false;
    }
    return !done();
  }
  // A visitor that offers at most `first` candidates of one batch.
  CandidateVisitor taking(std::size_t first) {
    return [this, first, taken = std::size_t{0}](CorrectionCandidate candidate) mutable {
      return offer(std::move(candidate)) && ++taken < first;
    };
  }
  bool done() const { return stopped_ || proposed_ >= cap_; }
  std::size_t proposed() const { return proposed_; }

 private:
  const CandidateVisitor& visit_;
  std::size_t cap_;
  MatchMode mode_;
  std::span<const CustomCurveDefinition> customCurves_;
  std::size_t proposed_ = 0;
  bool stopped_ = false;
};

// Span solutions after small moves of single displacements, which the exact changes may not
// have.
void nudgedBetaCandidates(std::span<const Point> points, std::span<const std::string> curves,
                          const CorrectionOptions& options, const CandidateVisitor& visit) {
  const std::size_t n = curves.size();
  const double step =
      options.maximumVariationEnabled
          ? std::min(kNudgeStep, std::max(0.0, options.maximumDeltaVariationPercent) / 100)
          : kNudgeStep;
  const double move = std::max(1.0, largestDisplacement(points)) * step;
  std::vector<Point> nudged;
  for (std::size_t h = 0; h < n; ++h) {
    if (contains(options.lockedLengths, (h + n - 1) % n) || contains(options.lockedLengths, h)) {
      continue;
    }
    for (const double sign : {-1.0, 1.0}) {
      nudged.assign(points.begin(), points.end());
      nudged[h].y = std::max(0.0, nudged[h].y + sign * move);
      // The last point closes onto the first.
      if (h == 0) nudged.back().y = std::max(0.0, nudged.back().y + sign * move);
      if (!visitBetaCandidates(nudged, curves, options, visit)) return;
    }
  }
}

std::size_t capOf(CorrectionMode mode) {
  switch (mode) {
    case CorrectionMode::curves:
      return kCurvesCap;
    case CorrectionMode::transition:
      return kTransitionCap;
    case CorrectionMode::beta:
    case CorrectionMode::length:
    case CorrectionMode::betaLength:
    case CorrectionMode::conditioned:
      break;
  }
  return kKeepingCap;
}

// Spans only, changes only, or both, with the laws kept.
void keepingCurves(std::span<const Point> points, std::span<const std::string> curves,
                   const CorrectionOptions& options,
                   std::span<const CustomCurveDefinition> customCurves, Proposals& proposals) {
  const std::vector<std::string> solver = solverCurves(points, curves, customCurves);
  // The laws never change in these methods.
  const CandidateVisitor offer = [&](CorrectionCandidate c) {
    c.curves.assign(curves.begin(), curves.end());
    return proposals.offer(std::move(c));
  };
  const auto offerAll = [&](Candidates batch) {
    for (CorrectionCandidate& c : batch) {
      if (!offer(std::move(c))) return false;
    }
    return true;
  };
  if (options.mode == CorrectionMode::beta) {
    if (offerAll(searchWithLimitLadder(points, solver, options, kFullStartBudget, true, false))) {
      visitBetaCandidates(points, solver, options, offer);
    }
  } else if (options.mode == CorrectionMode::length) {
    if (offerAll(searchWithLimitLadder(points, solver, options, kFullStartBudget, false, true))) {
      offerAll(lengthCandidates(points, solver, options));
    }
  } else {
    if (!offerAll(searchWithLimitLadder(points, solver, options, kFullStartBudget, true, true)) ||
        !visitBetaCandidates(points, solver, options, offer) ||
        !offerAll(lengthCandidates(points, solver, options)) ||
        !visitLockedBetaRootSearch(points, solver, options, offer)) {
      return;
    }
    if (const auto corrected = solveLengths(points, solver, options)) {
      if (!visitBetaCandidates(*corrected, solver, options, offer)) return;
    }
    nudgedBetaCandidates(points, solver, options, offer);
  }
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
    // The term's four coefficients, those on one variable added together.
    std::pair<std::size_t, double> coefficients[] = {
        {n + term.from, 1.0}, {term.from, -term.order}, {n + term.to, -1.0}, {term.to, term.order}};
    double low = term.logRatio, high = term.logRatio;
    for (std::size_t i = 0; i < std::size(coefficients); ++i) {
      auto [v, a] = coefficients[i];
      bool counted = false;
      for (std::size_t j = 0; j < i; ++j) counted = counted || coefficients[j].first == v;
      if (counted) continue;
      for (std::size_t j = i + 1; j < std::size(coefficients); ++j) {
        if (coefficients[j].first == v) a += coefficients[j].second;
      }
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

// What a length solve costs: an elimination over the displacements and up to three junction
// conditions per segment; nothing for a cycle it does not take.
double lengthSolveWork(std::span<const std::string> curves) {
  if (curves.size() > kLargestLengthSolve) return 0;
  const double size = 3.0 * static_cast<double>(curves.size());
  return size * size * size;
}

// The first candidates of the span and length solves for a law sequence; false once nothing
// more is wanted.
bool offerSolved(std::span<const Point> points, std::span<const std::string> sequence,
                 const CorrectionOptions& options, SearchWork& work, Proposals& proposals) {
  visitBetaCandidates(points, sequence, options, proposals.taking(kBetaPerSequence));
  if (proposals.done()) return false;
  if (work.spend(lengthSolveWork(sequence))) {
    proposals.offer(lengthCandidates(points, sequence, options), kLengthPerSequence);
  }
  return !proposals.done();
}

// The first candidates of the limit ladder for a law sequence that may have any; false once
// nothing more is wanted.
bool offerSearched(std::span<const Point> points, std::span<const std::string> sequence,
                   const CorrectionOptions& options, SearchWork& work, Proposals& proposals) {
  if (work.exhausted()) return false;
  if (!ladderMayFind(points, sequence, options)) return true;
  proposals.offer(
      searchWithLimitLadder(points, sequence, options, kSequenceStartBudget, true, true, &work),
      kSearchPerSequence);
  return !proposals.done();
}

void otherCurves(std::span<const Point> points, std::span<const std::string> curves,
                 const CorrectionOptions& options, Proposals& proposals) {
  const SequenceList sequences = searchSequences(points, curves, options, kSequenceLimit);
  SearchWork work(kMethodWork);
  std::vector<std::string> sequence;
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    sequences.fill(s, sequence);
    if (!offerSolved(points, sequence, options, work, proposals)) return;
  }
  if (proposals.proposed() >= kCurvesSearchThreshold) return;
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    sequences.fill(s, sequence);
    if (!offerSearched(points, sequence, options, work, proposals)) return;
  }
}

struct SplitVariant {
  std::vector<Point> points;
  CorrectionOptions options;
  SequenceList sequences;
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
      searchSequences(variant.points, split, variant.options, kTransitionSequenceLimit);
  return variant;
}

void transitions(std::span<const Point> points, std::span<const std::string> curves,
                 const CorrectionOptions& options, Proposals& proposals) {
  const std::size_t n = curves.size();
  if (n >= kTransitionSegmentLimit) return;
  std::vector<SplitVariant> variants;
  for (std::size_t u = 0; u < n; ++u) {
    if (contains(options.lockedSegments, u) || contains(options.lockedLengths, u)) continue;
    if (std::fabs(points[u + 1].y - points[u].y) <= kTolerance) continue;
    variants.push_back(splitVariant(points, curves, options, u));
  }
  SearchWork work(kMethodWork);
  std::vector<std::string> sequence;
  for (const SplitVariant& v : variants) {
    for (std::size_t s = 0; s < v.sequences.size(); ++s) {
      v.sequences.fill(s, sequence);
      if (!offerSolved(v.points, sequence, v.options, work, proposals)) return;
    }
  }
  for (const SplitVariant& v : variants) {
    for (std::size_t s = 0; s < v.sequences.size(); ++s) {
      v.sequences.fill(s, sequence);
      if (!offerSearched(v.points, sequence, v.options, work, proposals)) return;
    }
  }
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

}  // namespace

std::size_t visitCandidates(std::span<const Point> points, std::span<const std::string> curves,
                            const CorrectionOptions& options,
                            std::span<const CustomCurveDefinition> customCurves,
                            const CandidateVisitor& visit) {
  if (!wellFormed(points, curves)) return 0;
  Proposals proposals(visit, capOf(options.mode), options.curveMatchMode, customCurves);
  switch (options.mode) {
    case CorrectionMode::beta:
    case CorrectionMode::length:
    case CorrectionMode::betaLength:
      keepingCurves(points, curves, options, customCurves, proposals);
      break;
    case CorrectionMode::curves:
      otherCurves(points, curves, options, proposals);
      break;
    case CorrectionMode::transition:
      transitions(points, curves, options, proposals);
      break;
    case CorrectionMode::conditioned:
      for (const CurveFamily family : {CurveFamily::generalPolynomial, CurveFamily::bSpline}) {
        if (!proposals.offer(conditionedCandidate(points, curves, options, customCurves, family)))
          break;
      }
      break;
  }
  return proposals.proposed();
}

std::vector<CorrectionCandidate> generateCandidates(
    std::span<const Point> points, std::span<const std::string> curves,
    const CorrectionOptions& options, std::span<const CustomCurveDefinition> customCurves) {
  Candidates found;
  visitCandidates(points, curves, options, customCurves, [&](CorrectionCandidate candidate) {
    found.push_back(std::move(candidate));
    return true;
  });
  return found;
}

std::vector<std::vector<std::string>> curveSequences(std::span<const Point> points,
                                                     std::span<const std::string> curves,
                                                     const CorrectionOptions& options,
                                                     std::size_t limit) {
  const SequenceList list = searchSequences(points, curves, options, limit);
  std::vector<std::vector<std::string>> sequences(list.size());
  for (std::size_t s = 0; s < list.size(); ++s) list.fill(s, sequences[s]);
  return sequences;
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
