#include "correction/possible_solutions.h"

#include "base/angles.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "engine/law.h"
#include "geometry/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace lobewright {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct AutomaticFamily {
  CurveFamily family;
  std::string_view option;
};

// The automatic custom curves, in the order they are offered.
constexpr AutomaticFamily kFamilies[] = {
    {CurveFamily::generalPolynomial, kCustomPolynomialOption},
    {CurveFamily::bSpline, kCustomBSplineOption},
};

// An option of one segment: what the sequence holds, and the library law that stands for it at
// the junctions (an automatic custom curve is as smooth at its ends as these polynomials).
struct Option {
  std::string_view code;
  int proxy;  // catalogue index
};

using SegmentOptions = std::vector<std::vector<Option>>;

// Option indices are stored as bytes: a segment has at most every library law and both families.
static_assert(kLibraryCurveCount + std::size(kFamilies) <= 255);
using OptionIndex = std::uint8_t;

int proxyFor(int direction, MatchMode mode) {
  if (mode == MatchMode::va) return catalogueIndex(direction > 0 ? "P345-S" : "P345-D");
  return catalogueIndex(direction > 0 ? "P4567-S" : "P4567-D");
}

CustomCurveDefinition automaticCurve(CurveFamily family, MatchMode mode, std::size_t segment,
                                     double y0, double y1) {
  std::string id = "custom-auto-";
  id += enumText(family);
  id += '-';
  id += enumText(mode);
  id += '-';
  id += std::to_string(segment);
  CustomCurveDefinition curve = newCustomCurve(family, y0, y1, mode, std::move(id));
  curve.polynomialMode.reset();  // absent reads as automatic
  return curve;
}

std::vector<AutomaticFamily> allowedFamilies(std::span<const std::string_view> allowedOptions) {
  std::vector<AutomaticFamily> families;
  for (const AutomaticFamily& family : kFamilies) {
    if (std::find(allowedOptions.begin(), allowedOptions.end(), family.option) !=
        allowedOptions.end()) {
      families.push_back(family);
    }
  }
  return families;
}

std::vector<int> segmentDirections(std::span<const Point> points) {
  std::vector<int> directions(points.size() - 1);
  for (std::size_t k = 0; k < directions.size(); ++k) {
    directions[k] = segmentDirection(points[k].y, points[k + 1].y);
  }
  return directions;
}

// Every moving segment's automatic curves, segment by segment in family order.
std::vector<CustomCurveDefinition> automaticCurves(std::span<const Point> points,
                                                   const std::vector<int>& directions,
                                                   const std::vector<AutomaticFamily>& families,
                                                   MatchMode mode) {
  std::vector<CustomCurveDefinition> curves;
  for (std::size_t k = 0; k < directions.size(); ++k) {
    if (directions[k] == 0) continue;
    for (const AutomaticFamily& family : families) {
      curves.push_back(automaticCurve(family.family, mode, k, points[k].y, points[k + 1].y));
    }
  }
  return curves;
}

// Each segment's options: its allowed possible library laws, then its automatic curves (whose
// ids the options refer to). Nothing when some segment has no option at all.
std::optional<SegmentOptions> segmentOptions(std::span<const Point> points,
                                             const std::vector<int>& directions,
                                             std::size_t familyCount,
                                             const std::vector<CustomCurveDefinition>& custom,
                                             MatchRule rule,
                                             std::span<const std::string_view> allowedOptions) {
  SegmentOptions options(directions.size());
  std::size_t next = 0;
  for (std::size_t k = 0; k < directions.size(); ++k) {
    for (const std::string_view code : possibleCurves(points[k].y, points[k + 1].y, rule)) {
      if (std::find(allowedOptions.begin(), allowedOptions.end(), code) != allowedOptions.end()) {
        options[k].push_back({code, catalogueIndex(code)});
      }
    }
    if (directions[k] != 0) {
      for (std::size_t f = 0; f < familyCount; ++f) {
        options[k].push_back({custom[next++].id, proxyFor(directions[k], rule.mode)});
      }
    }
    if (options[k].empty()) return std::nullopt;
  }
  return options;
}

// A sequence made of one family's automatic curves alone (dwells elsewhere), with the option
// indices that spell it, if the search can spell it at all.
struct CustomOnlySequence {
  std::vector<std::string_view> codes;
  std::optional<std::vector<std::size_t>> indices;
};

std::vector<CustomOnlySequence> customOnlySequences(
    const std::vector<int>& directions, std::size_t familyCount,
    const std::vector<CustomCurveDefinition>& custom, const SegmentOptions& options) {
  std::vector<CustomOnlySequence> sequences;
  for (std::size_t f = 0; f < familyCount; ++f) {
    CustomOnlySequence sequence;
    sequence.codes.reserve(directions.size());
    sequence.indices.emplace();
    std::size_t next = f;
    for (std::size_t k = 0; k < directions.size(); ++k) {
      const std::vector<Option>& list = options[k];
      if (directions[k] == 0) {
        sequence.codes.push_back(kDwellCode);
        const auto dwell = std::find_if(list.begin(), list.end(),
                                        [](const Option& o) { return o.code == kDwellCode; });
        if (dwell == list.end()) {
          sequence.indices.reset();
        } else if (sequence.indices) {
          sequence.indices->push_back(static_cast<std::size_t>(dwell - list.begin()));
        }
      } else {
        sequence.codes.push_back(custom[next].id);
        next += familyCount;
        // The automatic curves close each moving segment's options, in family order.
        if (sequence.indices) sequence.indices->push_back(list.size() - familyCount + f);
      }
    }
    const bool repeated =
        std::any_of(sequences.begin(), sequences.end(),
                    [&](const CustomOnlySequence& s) { return s.codes == sequence.codes; });
    if (!repeated) sequences.push_back(std::move(sequence));
  }
  return sequences;
}

// The junction rule between catalogue positions, asked of areCompatible once per pair.
class JunctionRule {
 public:
  explicit JunctionRule(MatchRule rule) : rule_(rule) { known_.fill(-1); }

  bool compatible(int left, int right) {
    signed char& known = known_[static_cast<std::size_t>(left) * kLibraryCurveCount +
                                static_cast<std::size_t>(right)];
    if (known < 0) {
      const auto laws = libraryCurves();
      known = areCompatible(laws[static_cast<std::size_t>(left)].name,
                            laws[static_cast<std::size_t>(right)].name, rule_)
                  ? 1
                  : 0;
    }
    return known == 1;
  }

 private:
  MatchRule rule_;
  std::array<signed char, kLibraryCurveCount * kLibraryCurveCount> known_;
};

// The depth-first search over the segments' options. Each junction is tested as soon as both of
// its options are placed. Besides, a branch none of whose completions can pass the junction rule
// everywhere (the closing junction included) is not entered: it could only cost time, which with
// many segments and few usable laws grows without bound. Skipping it changes neither the
// sequences found nor their order, and the truncation flag is decided on the unpruned rule.
class Search {
 public:
  Search(const SegmentOptions& options, bool closesAutomatically, JunctionRule& rule,
         std::size_t limit)
      : options_(options),
        n_(options.size()),
        closes_(closesAutomatically),
        rule_(rule),
        limit_(limit),
        dwell_(catalogueIndex(kDwellCode)),
        next_(n_, 0),
        chosen_(n_, 0),
        viable_(n_) {
    for (std::size_t k = 0; k < n_; ++k) viable_[k].assign(options_[k].size(), 0);
    if (closes_) markViable(dwell_);
  }

  bool truncated() const { return truncated_; }

  // Hands each sequence found, as one option index per segment, to `found`.
  template <class Found>
  void run(Found&& found) {
    std::size_t count = 0;
    std::size_t level = 0;
    while (true) {
      const std::vector<Option>& list = options_[level];
      std::size_t& i = next_[level];
      while (i < list.size() && !(followsRule(level, list[i].proxy) && isViable(level, i))) ++i;
      if (i == list.size()) {
        if (level == 0) return;
        --level;
        continue;
      }
      chosen_[level] = i++;
      if (level == 0 && !closes_ && n_ > 1) markViable(list[chosen_[0]].proxy);
      if (level + 1 < n_) {
        ++level;
        next_[level] = 0;
        continue;
      }
      if (!accepts()) continue;
      found(std::span<const std::size_t>(chosen_));
      if (++count == limit_) {
        // The search would stop before its next extension, if there is one.
        truncated_ = anyUntriedExtension();
        return;
      }
    }
  }

 private:
  int proxyAt(std::size_t level) const { return options_[level][chosen_[level]].proxy; }

  // The junction rule toward the option placed before (the closing dwell before segment 0).
  bool followsRule(std::size_t level, int proxy) {
    if (level > 0) return rule_.compatible(proxyAt(level - 1), proxy);
    return !closes_ || rule_.compatible(dwell_, proxy);
  }

  bool isViable(std::size_t level, std::size_t i) const {
    // Segment 0 of a cycle closed at 360° is checked by the marking its choice starts.
    if (level == 0 && !closes_) return true;
    return viable_[level][i] != 0;
  }

  // Marks, from the last segment back, the options from which some continuation reaches a last
  // option that may precede `closing` (the closing dwell, or the chosen first option).
  void markViable(int closing) {
    for (std::size_t k = n_; k-- > (closes_ ? 0 : 1);) {
      for (std::size_t i = 0; i < options_[k].size(); ++i) {
        const int proxy = options_[k][i].proxy;
        bool viable = false;
        if (k + 1 == n_) {
          viable = rule_.compatible(proxy, closing);
        } else {
          for (std::size_t j = 0; j < options_[k + 1].size() && !viable; ++j) {
            viable = viable_[k + 1][j] != 0 && rule_.compatible(proxy, options_[k + 1][j].proxy);
          }
        }
        viable_[k][i] = viable ? 1 : 0;
      }
    }
  }

  bool accepts() {
    if (closes_) return rule_.compatible(proxyAt(n_ - 1), dwell_);
    return rule_.compatible(proxyAt(n_ - 1), proxyAt(0));
  }

  // Whether the search without pruning would still extend a partial sequence: some option not
  // yet tried at a level of the current path passes the junction rule toward its predecessor.
  bool anyUntriedExtension() {
    for (std::size_t level = 0; level < n_; ++level) {
      for (std::size_t i = chosen_[level] + 1; i < options_[level].size(); ++i) {
        if (followsRule(level, options_[level][i].proxy)) return true;
      }
    }
    return false;
  }

  const SegmentOptions& options_;
  std::size_t n_;
  bool closes_;
  JunctionRule& rule_;
  std::size_t limit_;
  int dwell_;
  std::vector<std::size_t> next_, chosen_;
  std::vector<std::vector<char>> viable_;
  bool truncated_ = false;
};

// Puts the search's sequences in list order and hands them over: the found ones first, then the
// custom-only ones the search did not find. The custom-only sequences are kept within the limit
// by dropping found ones from the end, so the last few found (as many as there are custom-only
// sequences) are held back until the search is over; one that the search found itself is
// appended again if that trimming dropped it, so the list holds each exactly once.
class ListOrder {
 public:
  ListOrder(const SegmentOptions& options, std::vector<CustomOnlySequence> customOnly,
            std::size_t limit, const SequenceVisitor& visit)
      : options_(options),
        customOnly_(std::move(customOnly)),
        foundAt_(customOnly_.size()),
        limit_(limit),
        safe_(limit > customOnly_.size() ? limit - customOnly_.size() : 0),
        visit_(visit),
        codes_(options.size()) {}

  void found(std::span<const std::size_t> chosen) {
    const std::size_t index = found_++;
    for (std::size_t c = 0; c < customOnly_.size(); ++c) {
      const auto& indices = customOnly_[c].indices;
      if (!foundAt_[c] && indices && std::equal(chosen.begin(), chosen.end(), indices->begin())) {
        foundAt_[c] = index;
      }
    }
    if (index < safe_) {
      hand(chosen);
    } else {
      heldBack_.emplace_back(chosen.begin(), chosen.end());
    }
  }

  // Hands over what was held back and the custom-only sequences; returns whether found
  // sequences were dropped to make room for them.
  bool finish() {
    std::size_t kept = found_;
    bool trimmed = false;
    while (kept > 0 && kept + missingAmong(kept) > limit_) {
      --kept;
      trimmed = true;
    }
    for (std::size_t h = 0; safe_ + h < kept; ++h) hand(heldBack_[h]);
    for (std::size_t c = 0; c < customOnly_.size(); ++c) {
      if (isAmong(c, kept) || handed_ >= limit_) continue;
      visit_(customOnly_[c].codes);
      ++handed_;
    }
    return trimmed;
  }

  std::size_t handed() const { return handed_; }

 private:
  bool isAmong(std::size_t c, std::size_t first) const {
    return foundAt_[c] && *foundAt_[c] < first;
  }

  std::size_t missingAmong(std::size_t first) const {
    std::size_t missing = 0;
    for (std::size_t c = 0; c < customOnly_.size(); ++c) missing += isAmong(c, first) ? 0 : 1;
    return missing;
  }

  void hand(std::span<const std::size_t> chosen) {
    for (std::size_t k = 0; k < chosen.size(); ++k) codes_[k] = options_[k][chosen[k]].code;
    visit_(codes_);
    ++handed_;
  }

  const SegmentOptions& options_;
  std::vector<CustomOnlySequence> customOnly_;
  std::vector<std::optional<std::size_t>> foundAt_;  // search position of each custom-only one
  std::size_t limit_;
  std::size_t safe_;  // found sequences before this position are always kept
  const SequenceVisitor& visit_;
  std::vector<std::string_view> codes_;
  std::vector<std::vector<std::size_t>> heldBack_;
  std::size_t found_ = 0, handed_ = 0;
};

// The larger of two metric values; a value that is not a number counts as +∞.
double worse(double a, double b) {
  if (std::isnan(b)) return kInfinity;
  return std::max(a, b);
}

PossibleSolutionMetrics unknownMetrics() {
  return {kInfinity, kInfinity, kInfinity, kInfinity, kInfinity};
}

// Sampled pressure angles need a pitch radius at least as large as the eccentricity.
std::optional<double> initialDistance(const std::optional<SortRollerData>& roller) {
  if (!roller || !roller->primitiveRadius) return std::nullopt;
  const double radius = *roller->primitiveRadius;
  const double e = roller->eccentricity;
  if (!std::isfinite(radius) || !(radius >= std::fabs(e))) return std::nullopt;
  return std::sqrt(std::max(0.0, radius * radius - e * e));
}

double pressureAngle(double displacement, double velocity, std::optional<double> distance,
                     const std::optional<SortRollerData>& roller) {
  if (!distance) return kInfinity;
  const double angle = signedPressureAngle(velocity, displacement, *distance, roller->eccentricity,
                                           roller->rotationDirection);
  return toDegrees(std::fabs(angle));
}

}  // namespace

EnumerationSummary visitPossibleSolutions(std::span<const Point> points, int limit, MatchRule rule,
                                          std::span<const std::string_view> allowedOptions,
                                          const SequenceVisitor& visit) {
  EnumerationSummary summary;
  if (points.size() < 2 || limit <= 0) return summary;
  const std::vector<AutomaticFamily> families = allowedFamilies(allowedOptions);
  const std::vector<int> directions = segmentDirections(points);
  summary.customCurves = automaticCurves(points, directions, families, rule.mode);
  // The options refer to the custom curves' ids, which stay in place from here on.
  const std::optional<SegmentOptions> options = segmentOptions(
      points, directions, families.size(), summary.customCurves, rule, allowedOptions);
  if (!options) return summary;

  JunctionRule junctions(rule);
  // The closing dwell takes part in the junction tests as W.
  const bool closesAutomatically = closesByDwell(points, kCorrectionClosingThreshold);
  const auto cap = static_cast<std::size_t>(limit);
  ListOrder list(*options,
                 customOnlySequences(directions, families.size(), summary.customCurves, *options),
                 cap, visit);
  Search search(*options, closesAutomatically, junctions, cap);
  search.run([&](std::span<const std::size_t> chosen) { list.found(chosen); });
  const bool trimmed = list.finish();
  summary.truncated = search.truncated() || trimmed;
  summary.count = list.handed();
  return summary;
}

EnumerationResult enumeratePossibleSolutions(std::span<const Point> points, int limit,
                                             MatchRule rule,
                                             std::span<const std::string_view> allowedOptions) {
  const std::size_t n = points.size() > 1 ? points.size() - 1 : 0;
  if (n > 0 && static_cast<std::size_t>(std::max(limit, 0)) > kMaxEnumeratedCodes / n) {
    // Counted first, holding nothing, so that a list beyond the budget is refused before any of
    // it is built: the search alone costs a small part of building the strings.
    struct OverBudget {};
    std::size_t count = 0;
    try {
      visitPossibleSolutions(points, limit, rule, allowedOptions,
                             [&](std::span<const std::string_view>) {
                               if (++count > kMaxEnumeratedCodes / n) throw OverBudget{};
                             });
    } catch (const OverBudget&) {
      throw EngineError("tooManySuggestedCodes", {{"limit", std::to_string(kMaxEnumeratedCodes)}});
    }
  }
  EnumerationResult result;
  EnumerationSummary summary = visitPossibleSolutions(
      points, limit, rule, allowedOptions, [&](std::span<const std::string_view> sequence) {
        result.profiles.emplace_back(sequence.begin(), sequence.end());
      });
  result.truncated = summary.truncated;
  result.customCurves = std::move(summary.customCurves);
  return result;
}

PossibleSolutionMetrics segmentMetrics(std::span<const Point> points, std::size_t segment,
                                       std::string_view code,
                                       std::span<const CustomCurveDefinition> customCurves,
                                       const std::optional<SortRollerData>& roller) {
  if (segment + 1 >= points.size()) return unknownMetrics();
  const double y0 = points[segment].y;
  const double y1 = points[segment + 1].y;
  const std::optional<double> distance = initialDistance(roller);
  if (code == kDwellCode) {
    // A dwell has no motion, whatever its span (a zero span is a valid dwell).
    return {0, 0, std::max(0.0, -y1), pressureAngle(y0, 0, distance, roller), 0};
  }
  const double span = points[segment + 1].x - points[segment].x;
  if (!(span > 0)) return unknownMetrics();
  const double beta = toRadians(span);
  std::optional<Law> law;
  try {
    law = resolveCurve(code, beta, customCurves);
  } catch (const CustomCurveError&) {
    // Sorting has no error path: a curve that cannot be built is as bad as an unknown one.
  }
  if (!law) return unknownMetrics();

  const double length = std::fabs(y1 - y0);
  const double samples = std::max(1.0, std::ceil(span / 0.25));
  const auto n = static_cast<std::size_t>(samples);
  const double s0 = law->evaluate(length, beta, 0).s;
  PossibleSolutionMetrics metrics;
  double radius = -kInfinity;
  for (std::size_t i = 0; i <= n; ++i) {
    const Svaj value = law->evaluate(length, beta, beta * static_cast<double>(i) / samples);
    const double s = y0 + value.s - s0;
    metrics.maximumVelocity = worse(metrics.maximumVelocity, std::fabs(value.v));
    metrics.maximumAcceleration = worse(metrics.maximumAcceleration, std::fabs(value.a));
    metrics.maximumJerk = worse(metrics.maximumJerk, std::fabs(value.j));
    radius = worse(radius, std::fabs(value.v) / kTan30 - s);
    metrics.maximumPressureAngle =
        worse(metrics.maximumPressureAngle, pressureAngle(s, value.v, distance, roller));
  }
  metrics.minimumPrimitiveRadius = std::max(0.0, radius);
  return metrics;
}

PossibleSolutionMetrics sequenceMetrics(std::span<const Point> points,
                                        const CurveSequence& sequence,
                                        std::span<const CustomCurveDefinition> customCurves,
                                        const std::optional<SortRollerData>& roller) {
  PossibleSolutionMetrics metrics;
  metrics.minimumPrimitiveRadius = points.empty() ? 0.0 : std::max(0.0, -points[0].y);
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    const PossibleSolutionMetrics segment =
        segmentMetrics(points, k, sequence[k], customCurves, roller);
    metrics.maximumVelocity = worse(metrics.maximumVelocity, segment.maximumVelocity);
    metrics.maximumAcceleration = worse(metrics.maximumAcceleration, segment.maximumAcceleration);
    metrics.maximumJerk = worse(metrics.maximumJerk, segment.maximumJerk);
    metrics.minimumPrimitiveRadius =
        worse(metrics.minimumPrimitiveRadius, segment.minimumPrimitiveRadius);
    metrics.maximumPressureAngle =
        worse(metrics.maximumPressureAngle, segment.maximumPressureAngle);
  }
  return metrics;
}

std::vector<CurveSequence> sortPossibleSolutions(
    std::span<const Point> points, std::span<const CurveSequence> sequences,
    SortCriterion criterion, std::span<const CustomCurveDefinition> customCurves,
    const std::optional<SortRollerData>& roller) {
  const auto pick = [criterion](const PossibleSolutionMetrics& m) {
    switch (criterion) {
      case SortCriterion::acceleration:
        return m.maximumAcceleration;
      case SortCriterion::jerk:
        return m.maximumJerk;
      case SortCriterion::pressure:
        return m.maximumPressureAngle;
      case SortCriterion::compact:
        break;
    }
    return m.minimumPrimitiveRadius;
  };
  // Each pair of segment and code is measured once, however many sequences share it. Sequences
  // in search order share long beginnings, so the previous sequence's values are tried first.
  std::vector<std::unordered_map<std::string_view, double>> measured;
  const CurveSequence* previous = nullptr;
  std::vector<double> previousValues;
  const double start =
      criterion == SortCriterion::compact && !points.empty() ? std::max(0.0, -points[0].y) : 0.0;
  std::vector<double> keys;
  keys.reserve(sequences.size());
  for (const CurveSequence& sequence : sequences) {
    if (measured.size() < sequence.size()) {
      measured.resize(sequence.size());
      previousValues.resize(sequence.size());
    }
    double key = start;
    bool samePrefix = previous != nullptr;
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      samePrefix = samePrefix && k < previous->size() && (*previous)[k] == sequence[k];
      if (!samePrefix) {
        auto [it, inserted] = measured[k].try_emplace(sequence[k], 0.0);
        if (inserted) {
          it->second = pick(segmentMetrics(points, k, sequence[k], customCurves, roller));
        }
        previousValues[k] = it->second;
      }
      key = worse(key, previousValues[k]);
    }
    previous = &sequence;
    keys.push_back(key);
  }
  std::vector<std::size_t> order(sequences.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<CurveSequence> sorted;
  sorted.reserve(sequences.size());
  for (const std::size_t i : order) sorted.push_back(sequences[i]);
  return sorted;
}

}  // namespace lobewright
