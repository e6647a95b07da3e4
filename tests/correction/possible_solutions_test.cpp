#include "correction/possible_solutions.h"

#include "engine/catalogue.h"
#include "engine/errors.h"
#include "engine/law.h"
#include "engine/signs.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace lobewright {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

using test::pointsOf;

std::vector<std::string_view> libraryOnly() {
  std::vector<std::string_view> codes;
  for (const LibraryCurve& law : libraryCurves()) codes.push_back(law.name);
  return codes;
}

std::vector<std::string_view> everyOption() {
  return {curveOptions().begin(), curveOptions().end()};
}

// The enumeration worked out the slow way: the options of every segment written out from the
// direction rule, every combination in lexicographic order (first segment slowest) kept when all
// its junctions pass the junction rule.
class BruteForce {
 public:
  BruteForce(const std::vector<Point>& points, MatchMode mode, bool impulsive,
             const std::vector<std::string_view>& allowed)
      : mode_(mode), impulsive_(impulsive), closes_(points.back().x < 360 - 1e-7) {
    const auto isAllowed = [&](std::string_view option) {
      return std::find(allowed.begin(), allowed.end(), option) != allowed.end();
    };
    const std::string modeText = mode == MatchMode::va ? "va" : "vaj";
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      std::vector<Option> options;
      const double y0 = points[k].y, y1 = points[k + 1].y;
      for (const std::string_view code : possibleCurves(y0, y1, {mode, impulsive})) {
        if (isAllowed(code)) options.push_back({std::string(code), std::string(code)});
      }
      if (y0 != y1) {
        const bool rise = y1 > y0;
        const std::string proxy =
            mode == MatchMode::va ? (rise ? "P345-S" : "P345-D") : (rise ? "P4567-S" : "P4567-D");
        if (isAllowed("CUSTOM_POLYNOMIAL")) {
          options.push_back(
              {"custom-auto-general-polynomial-" + modeText + "-" + std::to_string(k), proxy});
        }
        if (isAllowed("CUSTOM_BSPLINE")) {
          options.push_back({"custom-auto-b-spline-" + modeText + "-" + std::to_string(k), proxy});
        }
      }
      options_.push_back(std::move(options));
    }
    forEachTuple(options_.size(), [&](const Tuple& tuple) {
      if (accepts(tuple)) accepted_.push_back(tuple);
    });
  }

  std::size_t total() const { return accepted_.size(); }

  std::vector<CurveSequence> sequences(std::size_t limit) const {
    std::vector<CurveSequence> result;
    for (std::size_t s = 0; s < std::min(limit, accepted_.size()); ++s) {
      CurveSequence sequence;
      for (std::size_t k = 0; k < options_.size(); ++k) {
        sequence.push_back(options_[k][accepted_[s][k]].code);
      }
      result.push_back(sequence);
    }
    return result;
  }

  // A search stopped at the limit has something left to try when, after the last sequence it
  // kept, some partial sequence of any length still passes every junction placed so far.
  bool stoppedAt(std::size_t limit) const {
    if (limit > accepted_.size()) return false;
    const Tuple& last = accepted_[limit - 1];
    bool more = false;
    for (std::size_t length = 1; length <= options_.size() && !more; ++length) {
      forEachTuple(length, [&](const Tuple& prefix) {
        more = more || (last < prefix && passesPlacedJunctions(prefix));
      });
    }
    return more;
  }

 private:
  using Tuple = std::vector<std::size_t>;
  struct Option {
    std::string code, proxy;
  };

  void forEachTuple(std::size_t length, const std::function<void(const Tuple&)>& visit) const {
    Tuple tuple(length, 0);
    for (std::size_t k = 0; k < length; ++k) {
      if (options_[k].empty()) return;
    }
    while (true) {
      visit(tuple);
      std::size_t k = length;
      while (k > 0) {
        --k;
        if (++tuple[k] < options_[k].size()) break;
        tuple[k] = 0;
        if (k == 0) return;
      }
      if (length == 0) return;
    }
  }

  bool compatible(const std::string& left, const std::string& right) const {
    return areCompatible(left, right, {mode_, impulsive_});
  }
  const std::string& proxy(const Tuple& t, std::size_t k) const { return options_[k][t[k]].proxy; }

  bool passesPlacedJunctions(const Tuple& t) const {
    if (closes_ && !compatible("W", proxy(t, 0))) return false;
    for (std::size_t k = 1; k < t.size(); ++k) {
      if (!compatible(proxy(t, k - 1), proxy(t, k))) return false;
    }
    return true;
  }

  bool accepts(const Tuple& t) const {
    if (!passesPlacedJunctions(t)) return false;
    return closes_ ? compatible(proxy(t, t.size() - 1), "W")
                   : compatible(proxy(t, t.size() - 1), proxy(t, 0));
  }

  MatchMode mode_;
  bool impulsive_;
  bool closes_;
  std::vector<std::vector<Option>> options_;
  std::vector<Tuple> accepted_;
};

struct SearchCase {
  const char* name;
  std::vector<Point> points;
  MatchMode mode;
  bool impulsive;
  std::vector<std::string_view> allowed;
};

std::vector<SearchCase> searchCases() {
  const std::vector<std::string_view> few = {
      "C1",     "C2", "H2", "VC-S", "C3",      "C4",      "H4", "VC-D", "P345-S",
      "P345-D", "H5", "H6", "P2",   "P4567-S", "P4567-D", "W",  "DH-S", "CUSTOM_BSPLINE"};
  return {
      {"rise fall", pointsOf({{0, 0}, {180, 10}, {360, 0}}), MatchMode::va, false, everyOption()},
      {"rise fall vaj", pointsOf({{0, 0}, {180, 10}, {360, 0}}), MatchMode::vaj, false,
       everyOption()},
      {"rise fall impulsive", pointsOf({{0, 0}, {180, 10}, {360, 0}}), MatchMode::va, true,
       everyOption()},
      {"rise dwell fall, closed by a dwell", pointsOf({{0, 0}, {120, 10}, {240, 10}, {300, 0}}),
       MatchMode::va, false, everyOption()},
      {"ends at 5 mm before 360", pointsOf({{0, 0}, {90, 10}, {200, 0}, {300, 5}}), MatchMode::vaj,
       false, everyOption()},
      {"rise rise fall fall", pointsOf({{0, 0}, {90, 10}, {180, 20}, {270, 10}, {360, 0}}),
       MatchMode::va, false, few},
      {"rise rise fall fall vaj impulsive",
       pointsOf({{0, 0}, {90, 10}, {180, 20}, {270, 10}, {360, 0}}), MatchMode::vaj, true, few},
      {"five segments closed by a dwell",
       pointsOf({{0, 0}, {60, 10}, {120, 20}, {180, 20}, {240, 5}, {300, 5}}), MatchMode::va, false,
       few},
      {"one rise wrapping onto itself", pointsOf({{0, 0}, {360, 10}}), MatchMode::va, false,
       everyOption()},
      {"one rise closed by a dwell", pointsOf({{0, 0}, {200, 10}}), MatchMode::vaj, false,
       everyOption()},
      {"one dwell", pointsOf({{0, 3}, {360, 3}}), MatchMode::va, false, everyOption()},
  };
}

TEST(EnumeratePossibleSolutions, FindsExactlyTheCompatibleCombinationsInSearchOrder) {
  for (const SearchCase& c : searchCases()) {
    const BruteForce brute(c.points, c.mode, c.impulsive, c.allowed);
    const EnumerationResult result =
        enumeratePossibleSolutions(c.points, 1000000, {c.mode, c.impulsive}, c.allowed);
    EXPECT_EQ(result.profiles, brute.sequences(brute.total())) << c.name;
    EXPECT_FALSE(result.truncated) << c.name;
  }
}

TEST(EnumeratePossibleSolutions, StopsAtTheLimitExactlyAsTheSearchWould) {
  // Library laws only, so that no custom-only sequence is appended.
  const std::vector<std::string_view> library = libraryOnly();
  for (SearchCase c : searchCases()) {
    c.allowed.erase(std::remove_if(c.allowed.begin(), c.allowed.end(),
                                   [](std::string_view o) { return o.starts_with("CUSTOM_"); }),
                    c.allowed.end());
    const BruteForce brute(c.points, c.mode, c.impulsive, c.allowed);
    const std::size_t total = brute.total();
    std::vector<std::size_t> limits = {1, 7, total + 1};
    if (total > 1) limits.push_back(total - 1);
    if (total > 0) limits.push_back(total);
    for (const std::size_t limit : limits) {
      const EnumerationResult result = enumeratePossibleSolutions(c.points, static_cast<int>(limit),
                                                                  {c.mode, c.impulsive}, c.allowed);
      EXPECT_EQ(result.profiles, brute.sequences(limit)) << c.name << " limit " << limit;
      EXPECT_EQ(result.truncated, brute.stoppedAt(limit)) << c.name << " limit " << limit;
    }
  }
}

TEST(EnumeratePossibleSolutions, TruncatedMeansStoppedNotThatMoreExist) {
  const std::vector<std::string_view> library = libraryOnly();
  // Rise then fall closed at 360°: the last combination in search order (WE13-S, WE13-D) is
  // itself accepted, so a search that finds them all has nothing left to try.
  const auto closed = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  const std::size_t all =
      enumeratePossibleSolutions(closed, 100000, {MatchMode::va, false}, library).profiles.size();
  const EnumerationResult exact =
      enumeratePossibleSolutions(closed, static_cast<int>(all), {MatchMode::va, false}, library);
  EXPECT_EQ(exact.profiles.size(), all);
  EXPECT_FALSE(exact.truncated);

  // Rise then fall closed by a dwell. After the one sequence (P345-S, P345-D) the search would
  // still place P5DRRD-S (it may follow the dwell) and H3 after it, only to find that H3, ending
  // with velocity, cannot precede the dwell. Stopped at a limit of one, it is truncated although
  // nothing more would be found.
  const auto open = pointsOf({{0, 0}, {180, 10}, {300, 0}});
  const std::vector<std::string_view> allowed = {"P345-S", "P5DRRD-S", "P345-D", "H3"};
  const EnumerationResult full =
      enumeratePossibleSolutions(open, 2, {MatchMode::va, false}, allowed);
  ASSERT_EQ(full.profiles, (std::vector<CurveSequence>{{"P345-S", "P345-D"}}));
  EXPECT_FALSE(full.truncated);
  const EnumerationResult stopped =
      enumeratePossibleSolutions(open, 1, {MatchMode::va, false}, allowed);
  EXPECT_EQ(stopped.profiles, full.profiles);
  EXPECT_TRUE(stopped.truncated);
}

TEST(EnumeratePossibleSolutions, EmptyResults) {
  const auto rise = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  EXPECT_TRUE(enumeratePossibleSolutions(rise, 0).profiles.empty());
  EXPECT_TRUE(enumeratePossibleSolutions(rise, 0).customCurves.empty());
  EXPECT_TRUE(enumeratePossibleSolutions(rise, -3).profiles.empty());
  EXPECT_TRUE(enumeratePossibleSolutions(pointsOf({{0, 0}})).profiles.empty());
  EXPECT_TRUE(enumeratePossibleSolutions({}).profiles.empty());

  // A dwell with W switched off has no option: nothing is proposed, not even the custom-only
  // sequences, but the automatic curves of the moving segments are still reported.
  const auto withDwell = pointsOf({{0, 0}, {90, 10}, {180, 10}, {360, 0}});
  std::vector<std::string_view> noDwell = everyOption();
  std::erase(noDwell, std::string_view("W"));
  const EnumerationResult none =
      enumeratePossibleSolutions(withDwell, 5000, {MatchMode::va, false}, noDwell);
  EXPECT_TRUE(none.profiles.empty());
  EXPECT_FALSE(none.truncated);
  EXPECT_EQ(none.customCurves.size(), 4u);
}

TEST(EnumeratePossibleSolutions, AllDwellsGiveOneSequenceAndNoCustomCurve) {
  const EnumerationResult result =
      enumeratePossibleSolutions(pointsOf({{0, 0}, {120, 0}, {360, 0}}));
  EXPECT_EQ(result.profiles, (std::vector<CurveSequence>{{"W", "W"}}));
  EXPECT_FALSE(result.truncated);
  EXPECT_TRUE(result.customCurves.empty());
}

TEST(EnumeratePossibleSolutions, CreatesTheAutomaticCustomCurves) {
  const auto points = pointsOf({{0, 2}, {180, 10}, {360, 2}});
  const EnumerationResult va = enumeratePossibleSolutions(points);
  ASSERT_EQ(va.customCurves.size(), 4u);
  const char* ids[] = {"custom-auto-general-polynomial-va-0", "custom-auto-b-spline-va-0",
                       "custom-auto-general-polynomial-va-1", "custom-auto-b-spline-va-1"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(va.customCurves[i].id, ids[i]);
  EXPECT_EQ(va.profiles.back(),
            (CurveSequence{"custom-auto-b-spline-va-0", "custom-auto-b-spline-va-1"}));
  EXPECT_NE(std::find(va.profiles.begin(), va.profiles.end(), CurveSequence{ids[0], ids[2]}),
            va.profiles.end());

  const CustomCurveDefinition& polynomial = va.customCurves[2];
  EXPECT_EQ(polynomial.family, CurveFamily::generalPolynomial);
  EXPECT_FALSE(polynomial.polynomialMode.has_value());
  EXPECT_FALSE(polynomial.degree.has_value());
  const struct {
    const char* suffix;
    double position;
    Derivative derivative;
    double value;
  } expected[] = {{"-s0", 0, Derivative::s, 10}, {"-s1", 1, Derivative::s, 2},
                  {"-v0", 0, Derivative::v, 0},  {"-v1", 1, Derivative::v, 0},
                  {"-a0", 0, Derivative::a, 0},  {"-a1", 1, Derivative::a, 0}};
  ASSERT_EQ(polynomial.conditions.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const CurveCondition& c = polynomial.conditions[i];
    EXPECT_EQ(c.id, std::string(ids[2]) + expected[i].suffix);
    EXPECT_EQ(c.position, expected[i].position);
    EXPECT_EQ(c.derivative, expected[i].derivative);
    EXPECT_EQ(c.value, expected[i].value);
  }

  const EnumerationResult vaj = enumeratePossibleSolutions(points, 5000, {MatchMode::vaj});
  const CustomCurveDefinition& spline = vaj.customCurves[1];
  EXPECT_EQ(spline.id, "custom-auto-b-spline-vaj-0");
  ASSERT_EQ(spline.conditions.size(), 8u);
  EXPECT_EQ(spline.conditions[6].id, "custom-auto-b-spline-vaj-0-j0");
  EXPECT_EQ(spline.conditions[7].id, "custom-auto-b-spline-vaj-0-j1");
  EXPECT_EQ(spline.degree, 7);
  EXPECT_EQ(spline.controlPointCount, 8);
  EXPECT_EQ(spline.bSplineKnotMode, KnotMode::uniform);
  EXPECT_EQ(spline.bSplineInteriorKnots, std::vector<double>{});
  EXPECT_EQ(va.customCurves[1].degree, 5);

  // Only the allowed families, general polynomial first.
  const std::vector<std::string_view> splineOnly = {"P345-S", "P345-D", "CUSTOM_BSPLINE"};
  const EnumerationResult one =
      enumeratePossibleSolutions(points, 5000, {MatchMode::va, false}, splineOnly);
  ASSERT_EQ(one.customCurves.size(), 2u);
  EXPECT_EQ(one.customCurves[0].family, CurveFamily::bSpline);
}

TEST(EnumeratePossibleSolutions, KeepsTheCustomOnlySequencesWithinTheLimit) {
  // Eight alternating segments: far more than 50 sequences.
  std::vector<Point> points;
  for (int k = 0; k <= 8; ++k)
    points.push_back(Point{45.0 * k, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
  const EnumerationResult result = enumeratePossibleSolutions(points, 50);
  ASSERT_EQ(result.profiles.size(), 50u);
  EXPECT_TRUE(result.truncated);
  CurveSequence polynomial, spline;
  for (int k = 0; k < 8; ++k) {
    polynomial.push_back("custom-auto-general-polynomial-va-" + std::to_string(k));
    spline.push_back("custom-auto-b-spline-va-" + std::to_string(k));
  }
  EXPECT_EQ(result.profiles[48], polynomial);
  EXPECT_EQ(result.profiles[49], spline);
  // The rest is the search's own beginning.
  const EnumerationResult longer = enumeratePossibleSolutions(points, 1000);
  EXPECT_TRUE(
      std::equal(result.profiles.begin(), result.profiles.begin() + 48, longer.profiles.begin()));

  // A limit of one leaves room for the all-polynomial sequence only.
  const EnumerationResult single = enumeratePossibleSolutions(points, 1);
  EXPECT_EQ(single.profiles, std::vector<CurveSequence>{polynomial});
  EXPECT_TRUE(single.truncated);
}

TEST(EnumeratePossibleSolutions, NeverLosesACustomOnlySequenceThatTheSearchFoundLast) {
  // When the limit falls just on the all-polynomial sequence, making room for the all-B-spline
  // one must not drop the all-polynomial one.
  const auto points = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  const EnumerationResult all = enumeratePossibleSolutions(points);
  const CurveSequence polynomial = {"custom-auto-general-polynomial-va-0",
                                    "custom-auto-general-polynomial-va-1"};
  const CurveSequence spline = {"custom-auto-b-spline-va-0", "custom-auto-b-spline-va-1"};
  const auto at = std::find(all.profiles.begin(), all.profiles.end(), polynomial);
  ASSERT_NE(at, all.profiles.end());
  const auto limit = static_cast<std::size_t>(at - all.profiles.begin()) + 1;

  const EnumerationResult cut = enumeratePossibleSolutions(points, static_cast<int>(limit));
  ASSERT_EQ(cut.profiles.size(), limit);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.profiles[limit - 2], polynomial);
  EXPECT_EQ(cut.profiles[limit - 1], spline);
  EXPECT_TRUE(std::equal(cut.profiles.begin(), cut.profiles.end() - 2, all.profiles.begin()));
}

// The list made the plain way from everything the search finds: its first `limit` sequences,
// trimmed from the end until the custom-only sequences missing from them fit after them.
struct ExpectedList {
  std::vector<CurveSequence> profiles;
  bool trimmed = false;
};

ExpectedList expectedList(const SearchCase& c, const BruteForce& brute, std::size_t limit) {
  const auto isAllowed = [&](std::string_view option) {
    return std::find(c.allowed.begin(), c.allowed.end(), option) != c.allowed.end();
  };
  const std::string mode = c.mode == MatchMode::va ? "va" : "vaj";
  std::vector<CurveSequence> customOnly;
  for (const char* family : {"general-polynomial", "b-spline"}) {
    if (!isAllowed(std::string(family) == "b-spline" ? "CUSTOM_BSPLINE" : "CUSTOM_POLYNOMIAL")) {
      continue;
    }
    CurveSequence sequence;
    for (std::size_t k = 0; k + 1 < c.points.size(); ++k) {
      sequence.push_back(c.points[k].y == c.points[k + 1].y
                             ? std::string("W")
                             : "custom-auto-" + std::string(family) + "-" + mode + "-" +
                                   std::to_string(k));
    }
    if (std::find(customOnly.begin(), customOnly.end(), sequence) == customOnly.end()) {
      customOnly.push_back(sequence);
    }
  }
  ExpectedList list{brute.sequences(limit)};
  const auto listed = [&](const CurveSequence& sequence) {
    return std::find(list.profiles.begin(), list.profiles.end(), sequence) != list.profiles.end();
  };
  const auto missing = [&] {
    return static_cast<std::size_t>(std::count_if(
        customOnly.begin(), customOnly.end(), [&](const CurveSequence& s) { return !listed(s); }));
  };
  while (!list.profiles.empty() && list.profiles.size() + missing() > limit) {
    list.profiles.pop_back();
    list.trimmed = true;
  }
  for (const CurveSequence& sequence : customOnly) {
    if (!listed(sequence) && list.profiles.size() < limit) list.profiles.push_back(sequence);
  }
  return list;
}

TEST(EnumeratePossibleSolutions, ListsTheCustomOnlySequencesLastAtEveryLimit) {
  // The search hands its sequences over as it finds them and holds back only the last few, so
  // every limit, around the custom-only sequences' own places too, must give the plain list.
  for (const SearchCase& c : searchCases()) {
    const BruteForce brute(c.points, c.mode, c.impulsive, c.allowed);
    const std::size_t total = brute.total();
    for (std::size_t limit = 1; limit <= total + 2; ++limit) {
      if (limit > 60 && limit + 3 < total) limit = total - 3;  // the middle adds nothing
      const ExpectedList expected = expectedList(c, brute, limit);
      const auto cap = static_cast<int>(limit);
      const EnumerationResult held =
          enumeratePossibleSolutions(c.points, cap, {c.mode, c.impulsive}, c.allowed);
      EXPECT_EQ(held.profiles, expected.profiles) << c.name << " limit " << limit;
      EXPECT_EQ(held.truncated, expected.trimmed || brute.stoppedAt(limit))
          << c.name << " limit " << limit;

      std::vector<CurveSequence> streamed;
      const EnumerationSummary summary =
          visitPossibleSolutions(c.points, cap, {c.mode, c.impulsive}, c.allowed,
                                 [&](std::span<const std::string_view> sequence) {
                                   streamed.emplace_back(sequence.begin(), sequence.end());
                                 });
      EXPECT_EQ(streamed, held.profiles) << c.name << " limit " << limit;
      EXPECT_EQ(summary.count, streamed.size()) << c.name << " limit " << limit;
      EXPECT_EQ(summary.truncated, held.truncated) << c.name << " limit " << limit;
      EXPECT_EQ(summary.customCurves.size(), held.customCurves.size()) << c.name;
    }
  }
}

// Rise and fall in turn over the whole cycle: compatible sequences beyond counting.
std::vector<Point> alternatingCycle(int segments) {
  std::vector<Point> points;
  for (int k = 0; k <= segments; ++k) {
    points.push_back(Point{360.0 * k / segments, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
  }
  return points;
}

// One law or automatic curve per segment that fits it, every junction (the closing one too)
// passing the junction rule wherever both sides are library laws.
void expectWellFormed(std::span<const std::string_view> sequence, std::span<const Point> points) {
  const std::size_t n = points.size() - 1;
  ASSERT_EQ(sequence.size(), n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string_view code = sequence[k];
    if (code.starts_with("custom-auto-")) {
      EXPECT_TRUE(code.ends_with("-va-" + std::to_string(k))) << code;
    } else {
      EXPECT_TRUE(isPossibleCurve(code, points[k].y, points[k + 1].y)) << k << ' ' << code;
    }
    const std::string_view next = sequence[(k + 1) % n];
    if (catalogueIndex(code) >= 0 && catalogueIndex(next) >= 0) {
      EXPECT_TRUE(areCompatible(code, next)) << k << ' ' << code << " -> " << next;
    }
  }
}

TEST(EnumeratePossibleSolutions, LongCyclesStayWithinTheCodeBudget) {
  // 1000 segments at the default limit: 5,000,000 codes, just within the budget.
  const std::vector<Point> thousand = alternatingCycle(1000);
  const EnumerationResult held = enumeratePossibleSolutions(thousand);
  ASSERT_EQ(held.profiles.size(), 5000u);
  EXPECT_TRUE(held.truncated);
  EXPECT_EQ(held.customCurves.size(), 2000u);
  for (std::size_t s = 0; s < held.profiles.size(); s += 97) {
    const std::vector<std::string_view> codes(held.profiles[s].begin(), held.profiles[s].end());
    expectWellFormed(codes, thousand);
  }
  EXPECT_TRUE(held.profiles[4998].front().starts_with("custom-auto-general-polynomial-"));
  EXPECT_TRUE(held.profiles[4999].back().starts_with("custom-auto-b-spline-"));

  std::size_t index = 0;
  bool same = true;
  const EnumerationSummary summary = visitPossibleSolutions(
      thousand, kDefaultSolutionLimit, {}, curveOptions(),
      [&](std::span<const std::string_view> sequence) {
        same = same && index < held.profiles.size() &&
               std::equal(sequence.begin(), sequence.end(), held.profiles[index].begin(),
                          held.profiles[index].end());
        ++index;
      });
  EXPECT_TRUE(same);
  EXPECT_EQ(summary.count, 5000u);

  // 8000 segments: holding 5000 sequences would pass the budget, so the held list is refused;
  // handed over one at a time, the same sequences need no more than one in hand.
  const std::vector<Point> eightThousand = alternatingCycle(8000);
  try {
    enumeratePossibleSolutions(eightThousand);
    ADD_FAILURE() << "40,000,000 codes were held";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.key(), "tooManySuggestedCodes");
    EXPECT_EQ(e.params(), (MessageParams{{"limit", std::to_string(kMaxEnumeratedCodes)}}));
  }
  std::size_t handed = 0;
  const EnumerationSummary streamed =
      visitPossibleSolutions(eightThousand, kDefaultSolutionLimit, {}, curveOptions(),
                             [&](std::span<const std::string_view> sequence) {
                               if (handed++ % 499 == 0) expectWellFormed(sequence, eightThousand);
                             });
  EXPECT_EQ(streamed.count, 5000u);
  EXPECT_EQ(handed, 5000u);
  EXPECT_TRUE(streamed.truncated);
}

TEST(EnumeratePossibleSolutions, ACycleClosedByADwellStartsAfterTheDwell) {
  const auto points = pointsOf({{0, 0}, {150, 10}, {300, 0}});
  const EnumerationResult result = enumeratePossibleSolutions(points, 5000, {MatchMode::vaj});
  ASSERT_FALSE(result.profiles.empty());
  for (const CurveSequence& sequence : result.profiles) {
    if (sequence.front().starts_with("custom-")) continue;
    EXPECT_TRUE(areCompatible("W", sequence.front(), {MatchMode::vaj})) << sequence.front();
    EXPECT_NE(sequence.front(), "C5");
  }
}

TEST(EnumeratePossibleSolutions, GivesUpQuicklyOnBranchesThatCannotClose) {
  // A dwell, eighteen falls and a rise, closed by a dwell. The only rise allowed, C1, ends
  // moving and cannot precede the closing dwell, so no sequence exists; the falls alone make
  // some 10^20 compatible prefixes, which the search must not walk to find that out.
  std::vector<Point> points = pointsOf({{0, 100}, {15, 100}});
  for (int k = 1; k <= 18; ++k)
    points.push_back(Point{15.0 + 15.0 * k, 100.0 - 5.0 * k, {}, {}, {}});
  points.push_back(Point{300, 20, {}, {}, {}});
  std::vector<std::string_view> allowed = libraryOnly();
  std::erase_if(allowed,
                [](std::string_view code) { return code != "C1" && isPossibleCurve(code, 0, 1); });
  ASSERT_EQ(std::count(allowed.begin(), allowed.end(), std::string_view("C1")), 1);
  const EnumerationResult result =
      enumeratePossibleSolutions(points, 5000, {MatchMode::va, false}, allowed);
  EXPECT_TRUE(result.profiles.empty());
  EXPECT_FALSE(result.truncated);
}

TEST(SegmentMetrics, MeasuresTheLawBySampling) {
  const auto points = pointsOf({{0, 0}, {90, 20}, {90, 20}, {360, 0}});
  const double beta = std::numbers::pi / 2;
  // P345: peak acceleration 10√3/3 · L/β², peak jerk 60 · L/β³ at both ends.
  const PossibleSolutionMetrics p345 = segmentMetrics(points, 0, "P345-S");
  EXPECT_NEAR(p345.maximumAcceleration, 10 * std::sqrt(3.0) / 3 * 20 / (beta * beta), 1e-3);
  EXPECT_NEAR(p345.maximumJerk, 60 * 20 / (beta * beta * beta), 1e-9);
  // Peak velocity 15/8 · L/β at mid-span, which the 0.25° sampling hits.
  EXPECT_NEAR(p345.maximumVelocity, 15.0 / 8 * 20 / beta, 1e-9);
  EXPECT_EQ(p345.maximumPressureAngle, kInf);  // no roller

  // A dwell over a zero span is a valid dwell; other laws need a span.
  const PossibleSolutionMetrics dwell = segmentMetrics(points, 1, "W");
  EXPECT_EQ(dwell.maximumAcceleration, 0);
  EXPECT_EQ(dwell.maximumJerk, 0);
  EXPECT_EQ(dwell.minimumPrimitiveRadius, 0);
  EXPECT_EQ(segmentMetrics(points, 1, "P345-S").maximumAcceleration, kInf);
  EXPECT_EQ(segmentMetrics(points, 3, "W").maximumJerk, kInf);  // no point 4
  EXPECT_EQ(segmentMetrics(points, 0, "custom-none").minimumPrimitiveRadius, kInf);

  // A pitch radius below the eccentricity makes pressure angles unknowable.
  const SortRollerData tight{5.0, 6.0, RotationDirection::clockwise};
  EXPECT_EQ(segmentMetrics(points, 0, "P345-S", {}, tight).maximumPressureAngle, kInf);
  const SortRollerData roller{50.0, 0.0, RotationDirection::clockwise};
  EXPECT_EQ(segmentMetrics(points, 1, "W", {}, roller).maximumPressureAngle, 0);

  // A custom curve that cannot be built counts as unknown instead of failing the sort.
  CustomCurveDefinition broken;
  broken.id = "custom-broken";
  broken.family = CurveFamily::bSpline;
  broken.degree = 3;
  broken.controlPointCount = 4;
  broken.conditions = {{"s0", 0, Derivative::s, 0.0}, {"s1", 1, Derivative::s, 20.0}};
  EXPECT_EQ(segmentMetrics(points, 0, "custom-broken", {&broken, 1}).maximumJerk, kInf);
}

// The sort key of a sequence worked out directly: every law sampled every 0.25° from its start
// to its end (the spans below are multiples of 0.25°), the criterion's measure taken at each
// sample, the largest kept.
double sampledKey(const std::vector<Point>& points, const CurveSequence& sequence,
                  SortCriterion criterion, const std::vector<CustomCurveDefinition>& custom,
                  const SortRollerData& roller) {
  const double d0 = std::sqrt(*roller.primitiveRadius * *roller.primitiveRadius -
                              roller.eccentricity * roller.eccentricity);
  const auto measure = [&](double s, double v, double a, double j) {
    switch (criterion) {
      case SortCriterion::acceleration:
        return std::fabs(a);
      case SortCriterion::jerk:
        return std::fabs(j);
      case SortCriterion::pressure:  // clockwise
        return std::fabs(std::atan2(v - roller.eccentricity, d0 + s)) * 180 / std::numbers::pi;
      case SortCriterion::compact:
        break;
    }
    return std::fabs(v) / std::tan(std::numbers::pi / 6) - s;
  };
  double key = 0;
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    const double y0 = points[k].y;
    if (sequence[k] == "W") {
      key = std::max(key, measure(y0, 0, 0, 0));
      continue;
    }
    const double span = points[k + 1].x - points[k].x;
    const double beta = span * std::numbers::pi / 180;
    const Law law = *resolveCurve(sequence[k], beta, custom);
    const double length = std::fabs(points[k + 1].y - y0);
    const double s0 = law.evaluate(length, beta, 0).s;
    for (int i = 0; i <= static_cast<int>(span / 0.25); ++i) {
      const Svaj value = law.evaluate(length, beta, (0.25 * i) * std::numbers::pi / 180);
      key = std::max(key, measure(y0 + value.s - s0, value.v, value.a, value.j));
    }
  }
  return key;
}

TEST(SortPossibleSolutions, OrdersByTheSampledKeys) {
  const auto points = pointsOf({{0, 5}, {120, 20}, {180, 20}, {360, 5}});
  const EnumerationResult found = enumeratePossibleSolutions(points);
  ASSERT_GT(found.profiles.size(), 100u);
  const SortRollerData roller{60.0, 8.0, RotationDirection::clockwise};
  for (const SortCriterion criterion : {SortCriterion::acceleration, SortCriterion::jerk,
                                        SortCriterion::pressure, SortCriterion::compact}) {
    const std::vector<CurveSequence> sorted =
        sortPossibleSolutions(points, found.profiles, criterion, found.customCurves, roller);
    ASSERT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), found.profiles.begin(),
                                    found.profiles.end()));
    double previous = 0;
    for (const CurveSequence& sequence : sorted) {
      const double key = sampledKey(points, sequence, criterion, found.customCurves, roller);
      EXPECT_GE(key, previous - 1e-9 * std::max(1.0, previous)) << enumText(criterion);
      previous = std::max(previous, key);
    }
  }
}

TEST(SequenceMetrics, AreTheKeysTheSortOrdersBy) {
  const auto points = pointsOf({{0, 5}, {120, 20}, {180, 20}, {360, 5}});
  const EnumerationResult found = enumeratePossibleSolutions(points, 30);
  ASSERT_FALSE(found.profiles.empty());
  const SortRollerData roller{60.0, 8.0, RotationDirection::clockwise};
  for (const CurveSequence& sequence : found.profiles) {
    const PossibleSolutionMetrics m = sequenceMetrics(points, sequence, found.customCurves, roller);
    const auto key = [&](SortCriterion criterion) {
      return sampledKey(points, sequence, criterion, found.customCurves, roller);
    };
    const auto near = [](double a, double b) {
      return std::fabs(a - b) <= 1e-9 * std::max(1.0, b);
    };
    EXPECT_TRUE(near(m.maximumAcceleration, key(SortCriterion::acceleration)));
    EXPECT_TRUE(near(m.maximumJerk, key(SortCriterion::jerk)));
    EXPECT_TRUE(near(m.maximumPressureAngle, key(SortCriterion::pressure)));
    EXPECT_TRUE(near(m.minimumPrimitiveRadius, key(SortCriterion::compact)));
    // The velocity peak is the largest sampled |V| over the segments.
    double velocity = 0;
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      velocity = std::max(
          velocity, segmentMetrics(points, k, sequence[k], found.customCurves).maximumVelocity);
    }
    EXPECT_DOUBLE_EQ(m.maximumVelocity, velocity);
    EXPECT_GT(m.maximumVelocity, 0);
  }
}

TEST(SortPossibleSolutions, EqualKeysKeepTheirOrder) {
  // The steep rise dominates every key; the falls differ but never decide.
  const auto points = pointsOf({{0, 0}, {10, 10}, {360, 0}});
  std::vector<CurveSequence> given;
  for (const std::string_view fall : possibleCurves(10, 0)) {
    given.push_back({"P345-S", std::string(fall)});
  }
  EXPECT_EQ(sortPossibleSolutions(points, given, SortCriterion::acceleration), given);
  std::vector<CurveSequence> reversed(given.rbegin(), given.rend());
  EXPECT_EQ(sortPossibleSolutions(points, reversed, SortCriterion::jerk), reversed);

  // Without a usable pitch radius every pressure key is infinite: the order stays.
  EXPECT_EQ(sortPossibleSolutions(points, reversed, SortCriterion::pressure), reversed);
  EXPECT_EQ(sortPossibleSolutions(points, reversed, SortCriterion::pressure, {},
                                  SortRollerData{std::nullopt, 0, RotationDirection::clockwise}),
            reversed);

  // Unknown codes and sequences longer than the points go last, in their order.
  const std::vector<CurveSequence> mixed = {
      {"P345-S", "nothing"}, {"P345-S", "C6", "W"}, {"C5", "C6"}, {"P345-S", "C6"}};
  const std::vector<CurveSequence> expected = {
      {"P345-S", "C6"}, {"C5", "C6"}, {"P345-S", "nothing"}, {"P345-S", "C6", "W"}};
  EXPECT_EQ(sortPossibleSolutions(points, mixed, SortCriterion::acceleration), expected);
}

}  // namespace
}  // namespace lobewright
