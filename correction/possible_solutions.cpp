#include "correction/possible_solutions.h"

#include "engine/custom_curve.h"
#include "engine/law.h"
#include "engine/signs.h"
#include "geometry/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>
#include <unordered_map>

namespace lobewright {

namespace {

// A cycle whose last point lies this far below 360° is closed by a dwell, which then takes part
// in the junction tests as W.
constexpr double kClosureThreshold = 1e-7;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::string_view kDwell = "W";

struct AutomaticFamily {
  CurveFamily family;
  std::string_view option;
};

// The automatic custom curves, in the order they are offered.
constexpr AutomaticFamily kFamilies[] = {
    {CurveFamily::generalPolynomial, "CUSTOM_POLYNOMIAL"},
    {CurveFamily::bSpline, "CUSTOM_BSPLINE"},
};

// An option of one segment: what the sequence holds, and the library law that stands for it at
// the junctions (an automatic custom curve is as smooth at its ends as these polynomials).
struct Option {
  std::string_view code;
  int proxy;  // catalogue index
};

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

// The junction rule between catalogue positions, asked of areCompatible once per pair.
class JunctionRule {
 public:
  JunctionRule(MatchMode mode, bool considerImpulsiveEvents)
      : mode_(mode), impulsive_(considerImpulsiveEvents) {
    known_.fill(-1);
  }

  bool compatible(int left, int right) {
    signed char& known = known_[static_cast<std::size_t>(left) * kLibraryCurveCount +
                                static_cast<std::size_t>(right)];
    if (known < 0) {
      const auto laws = libraryCurves();
      known = areCompatible(laws[static_cast<std::size_t>(left)].name,
                            laws[static_cast<std::size_t>(right)].name, mode_, impulsive_)
                  ? 1
                  : 0;
    }
    return known == 1;
  }

 private:
  MatchMode mode_;
  bool impulsive_;
  std::array<signed char, kLibraryCurveCount * kLibraryCurveCount> known_;
};

// The depth-first search over the segments' options. Each junction is tested as soon as both of
// its options are placed. Besides, a branch none of whose completions can pass the junction rule
// everywhere (the closing junction included) is not entered: it could only cost time, which with
// many segments and few usable laws grows without bound. Skipping it changes neither the
// sequences found nor their order, and the truncation flag is decided on the unpruned rule.
class Search {
 public:
  Search(const std::vector<std::vector<Option>>& options, bool closesAutomatically,
         JunctionRule& rule, std::size_t limit)
      : options_(options),
        n_(options.size()),
        closes_(closesAutomatically),
        rule_(rule),
        limit_(limit),
        dwell_(catalogueIndex(kDwell)),
        next_(n_, 0),
        chosen_(n_, 0),
        viable_(n_) {
    for (std::size_t k = 0; k < n_; ++k) viable_[k].assign(options_[k].size(), 0);
    if (closes_) markViable(dwell_);
  }

  // Found sequences, n option indices each, in search order.
  const std::vector<OptionIndex>& found() const { return found_; }
  std::size_t foundCount() const { return n_ == 0 ? 0 : found_.size() / n_; }
  bool truncated() const { return truncated_; }

  void run() {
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
      for (const std::size_t c : chosen_) found_.push_back(static_cast<OptionIndex>(c));
      if (foundCount() == limit_) {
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

  const std::vector<std::vector<Option>>& options_;
  std::size_t n_;
  bool closes_;
  JunctionRule& rule_;
  std::size_t limit_;
  int dwell_;
  std::vector<std::size_t> next_, chosen_;
  std::vector<std::vector<char>> viable_;
  std::vector<OptionIndex> found_;
  bool truncated_ = false;
};

double toRadians(double degrees) {
  return degrees * (std::numbers::pi / 180);
}

// The larger of two metric values; a value that is not a number counts as +∞.
double worse(double a, double b) {
  if (std::isnan(b)) return kInfinity;
  return std::max(a, b);
}

PossibleSolutionMetrics unknownMetrics() {
  return {kInfinity, kInfinity, kInfinity, kInfinity};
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
  return std::fabs(angle) * (180 / std::numbers::pi);
}

}  // namespace

EnumerationResult enumeratePossibleSolutions(std::span<const Point> points, int limit,
                                             MatchMode mode, bool considerImpulsiveEvents,
                                             std::span<const std::string_view> allowedOptions) {
  EnumerationResult result;
  if (points.size() < 2 || limit <= 0) return result;
  const auto allowed = [&](std::string_view option) {
    return std::find(allowedOptions.begin(), allowedOptions.end(), option) != allowedOptions.end();
  };
  std::vector<AutomaticFamily> families;
  for (const AutomaticFamily& family : kFamilies) {
    if (allowed(family.option)) families.push_back(family);
  }

  const std::size_t n = points.size() - 1;
  std::vector<int> directions(n);
  for (std::size_t k = 0; k < n; ++k) {
    directions[k] = segmentDirection(points[k].y, points[k + 1].y);
    if (directions[k] == 0) continue;
    for (const AutomaticFamily& family : families) {
      result.customCurves.push_back(
          automaticCurve(family.family, mode, k, points[k].y, points[k + 1].y));
    }
  }

  // The options refer to the custom curves' ids, which stay in place from here on.
  std::vector<std::vector<Option>> options(n);
  std::size_t custom = 0;
  for (std::size_t k = 0; k < n; ++k) {
    for (const std::string_view code :
         possibleCurves(points[k].y, points[k + 1].y, mode, considerImpulsiveEvents)) {
      if (allowed(code)) options[k].push_back({code, catalogueIndex(code)});
    }
    if (directions[k] != 0) {
      for (std::size_t f = 0; f < families.size(); ++f) {
        options[k].push_back({result.customCurves[custom++].id, proxyFor(directions[k], mode)});
      }
    }
    if (options[k].empty()) return result;
  }

  JunctionRule rule(mode, considerImpulsiveEvents);
  const bool closesAutomatically = points.back().x < 360 - kClosureThreshold;
  const auto cap = static_cast<std::size_t>(limit);
  Search search(options, closesAutomatically, rule, cap);
  search.run();
  result.truncated = search.truncated();

  std::vector<CurveSequence> found(search.foundCount());
  const std::vector<OptionIndex>& indices = search.found();
  for (std::size_t s = 0; s < found.size(); ++s) {
    found[s].reserve(n);
    for (std::size_t k = 0; k < n; ++k) found[s].emplace_back(options[k][indices[s * n + k]].code);
  }

  // One sequence per family made of its automatic curves alone (dwells elsewhere); they are
  // offered even when the search found nothing else.
  std::vector<CurveSequence> customOnly;
  custom = 0;
  for (std::size_t f = 0; f < families.size(); ++f) {
    CurveSequence sequence;
    sequence.reserve(n);
    std::size_t index = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (directions[k] == 0) {
        sequence.emplace_back(kDwell);
      } else {
        sequence.push_back(result.customCurves[index + f].id);
        index += families.size();
      }
    }
    if (std::find(customOnly.begin(), customOnly.end(), sequence) == customOnly.end()) {
      customOnly.push_back(std::move(sequence));
    }
  }

  // The custom-only sequences are kept within the limit by dropping found ones from the end.
  // One that the search found itself is appended again if the trimming dropped it, so that the
  // list holds every custom-only sequence exactly once.
  const auto isFound = [&](const CurveSequence& sequence) {
    return std::find(found.begin(), found.end(), sequence) != found.end();
  };
  const auto missing = [&] {
    return static_cast<std::size_t>(
        std::count_if(customOnly.begin(), customOnly.end(),
                      [&](const CurveSequence& sequence) { return !isFound(sequence); }));
  };
  while (!found.empty() && found.size() + missing() > cap) {
    found.pop_back();
    result.truncated = true;
  }
  std::vector<CurveSequence> appended;
  for (CurveSequence& sequence : customOnly) {
    if (!isFound(sequence) && found.size() + appended.size() < cap) {
      appended.push_back(std::move(sequence));
    }
  }
  result.profiles = std::move(found);
  for (CurveSequence& sequence : appended) result.profiles.push_back(std::move(sequence));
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
  if (code == kDwell) {
    // A dwell has no motion, whatever its span (a zero span is a valid dwell).
    return {0, 0, std::max(0.0, -y1), pressureAngle(y0, 0, distance, roller)};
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
  const double tan30 = std::tan(std::numbers::pi / 6);
  const double s0 = law->evaluate(length, beta, 0).s;
  PossibleSolutionMetrics metrics;
  double radius = -kInfinity;
  for (std::size_t i = 0; i <= n; ++i) {
    const Svaj value = law->evaluate(length, beta, beta * static_cast<double>(i) / samples);
    const double s = y0 + value.s - s0;
    metrics.maximumAcceleration = worse(metrics.maximumAcceleration, std::fabs(value.a));
    metrics.maximumJerk = worse(metrics.maximumJerk, std::fabs(value.j));
    radius = worse(radius, std::fabs(value.v) / tan30 - s);
    metrics.maximumPressureAngle =
        worse(metrics.maximumPressureAngle, pressureAngle(s, value.v, distance, roller));
  }
  metrics.minimumPrimitiveRadius = std::max(0.0, radius);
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
