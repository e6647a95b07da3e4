/*
 * Tests solveCycle, closeCycle and the sampled plot they produce. The helpers build points that
 * carry only an angle and a displacement, candidate lists with one code per segment, and a solve
 * that must yield exactly one combination. The tests cover several behaviours: where samples fall,
 * which segment owns a junction sample, and how dwells and other laws anchor to their points. They
 * also cover the order of combinations, error keys with their translated messages, and continuity,
 * including the wrap from 360° back to 0°.
 */
#include "engine/cycle.h"

#include "engine/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using Candidates = std::vector<std::vector<std::string>>;

// Each pair becomes a Point with x as the angle and y as the displacement; the three remaining
// fields are value-initialised, so no point carries velocity or other conditions.
std::vector<Point> points(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<Point> result;
  for (const auto& [x, y] : xy) result.push_back(Point{x, y, {}, {}, {}});
  return result;
}

// Gives each segment a list of exactly one code, so solveCycle has a single combination to try.
Candidates single(std::initializer_list<std::string> codes) {
  Candidates result;
  for (const std::string& code : codes) result.push_back({code});
  return result;
}

// The fourth argument is passed as false. In the first test, true drops the combination that is
// not continuous under vaj, while false keeps it and flags it. Anything other than one result
// throws, so a test that expects a plot fails loudly instead of reading an empty vector.
Solution solveOne(const std::vector<Point>& p, const Candidates& c, double resolution = 1,
                  MatchMode mode = MatchMode::va) {
  const auto results = solveCycle(p, c, resolution, false, mode);
  if (results.size() != 1) throw std::runtime_error("expected one result");
  return results.front().plot;
}

TEST(SolveCycle, RiseAndReturnOfThe345Polynomial) {
  const auto p = points({{0, 0}, {180, 10}, {360, 0}});
  const Candidates c = single({"P345-S", "P345-D"});
  const Solution s = solveOne(p, c);
  // Resolution 1 means one sample per degree, so 0° to 360° inclusive gives 361 samples whose
  // angles equal their indices.
  ASSERT_EQ(s.theta.size(), 361u);
  for (std::size_t i = 0; i < s.theta.size(); ++i) EXPECT_EQ(s.theta[i], static_cast<double>(i));
  EXPECT_EQ(s.S[90], 5);
  EXPECT_EQ(s.S[180], 10);
  EXPECT_EQ(s.V[0], 0);
  // The sample at the junction belongs to the rise: its end jerk, not the return's start jerk.
  EXPECT_EQ(s.V[180], 0);
  EXPECT_EQ(s.A[180], 0);
  // An exact comparison against an eight-decimal figure passes only because the plot's values come
  // back rounded to that precision.
  EXPECT_EQ(s.J[180], 19.35092066);
  EXPECT_EQ(s.S[360], 0);

  // The same rise and return passes the continuity filter under va but not under vaj, since the
  // jerk jumps at 180°.
  EXPECT_EQ(solveCycle(p, c, 1, true, MatchMode::va).size(), 1u);
  EXPECT_TRUE(solveCycle(p, c, 1, true, MatchMode::vaj).empty());
  EXPECT_FALSE(solveCycle(p, c, 1, false, MatchMode::vaj).front().isContinuous);
}

TEST(SampleCycle, PlacesSamplesExactlyAndEndsAtTheCycleEnd) {
  const auto p = points({{0, 0}, {180, 10}, {360, 0}});
  const Candidates c = single({"C5", "C6"});
  const Solution third = solveOne(p, c, 0.33);
  // Resolution 0.33 gives a step of 1/0.33 ≈ 3.0303°. After 118 full steps the angle is 357.5758°,
  // so a 119th step of about 2.42° lands on 360°, for 120 samples in all.
  ASSERT_EQ(third.theta.size(), 120u);
  EXPECT_EQ(third.theta[1], 3.03030303);
  EXPECT_EQ(third.theta[118], 357.57575758);
  EXPECT_EQ(third.theta[119], 360);  // a short last step

  // Resolution 0.1 gives a step of 10°. Thirty-six steps reach 360° exactly, so there is no short
  // last step and every angle is a multiple of 10.
  const Solution tenth = solveOne(p, c, 0.1);
  ASSERT_EQ(tenth.theta.size(), 37u);
  for (std::size_t i = 0; i < 37; ++i) EXPECT_EQ(tenth.theta[i], 10.0 * static_cast<double>(i));

  // Resolution 10 gives 0.1° steps and 3601 samples. Index 1234 must read exactly 123.4.
  const Solution fine = solveOne(p, c, 10);
  ASSERT_EQ(fine.theta.size(), 3601u);
  EXPECT_EQ(fine.theta[1234], 123.4);
}

TEST(SampleCycle, AJunctionSampleBelongsToTheLeftSegment) {
  // C1 ends at full speed and C6 starts at rest, so V shows which segment a sample belongs to.
  const auto leftOwned = points({{0, 0}, {89.999999995, 10}, {360, 0}});
  // A junction only 5e-9° short of the 90° sample still owns that sample. The ownership test
  // therefore allows a small angular tolerance.
  const Solution left = solveOne(leftOwned, single({"C1", "C6"}));
  EXPECT_GT(left.V[90], 1);
  // At 2e-8° short, the same junction falls outside that tolerance, and the 90° sample goes to the
  // right segment.
  const auto rightOwned = points({{0, 0}, {89.99999998, 10}, {360, 0}});
  const Solution right = solveOne(rightOwned, single({"C1", "C6"}));
  EXPECT_LT(std::fabs(right.V[90]), 1e-3);
}

TEST(SolveCycle, DwellSitsAtItsSecondPoint) {
  // The second segment is a dwell from 90° to 180° whose points go from 0 to 5. It holds 5, the
  // value of its second point, over the whole segment.
  const auto p = points({{0, 0}, {90, 0}, {180, 5}, {360, 0}});
  const auto results = solveCycle(p, single({"W", "W", "C6"}), 1, false);
  const Solution& s = results.front().plot;
  for (int i = 91; i <= 180; ++i) EXPECT_EQ(s.S[static_cast<std::size_t>(i)], 5);
  EXPECT_FALSE(results.front().isContinuous);  // a 5 mm jump where the second dwell starts
}

TEST(SolveCycle, EverySegmentStartsAtItsOwnFirstPoint) {
  // A fall law on a rising segment runs from the start downwards and ends away from its point.
  const auto p = points({{0, 10}, {180, 20}, {360, 10}});
  const auto results = solveCycle(p, single({"C6", "C6"}), 1, false);
  const Solution& s = results.front().plot;
  EXPECT_EQ(s.S[0], 10);
  EXPECT_EQ(s.S[180], 0);
  EXPECT_EQ(s.S[360], 10);
  EXPECT_FALSE(results.front().isContinuous);
}

TEST(CloseCycle, AddsADwellBackToTheFirstDisplacement) {
  const auto p = points({{0, 0}, {90, 10}, {270, 4}});
  const std::vector<std::string> curves = {"C5", "C6"};
  // The cycle ends at 270°, well short of 360° within the 1e-6 tolerance. closeCycle therefore
  // appends a point at 360° with the first point's displacement, plus a matching W curve.
  const ClosedCycle closed = closeCycle(p, curves, 1e-6);
  ASSERT_TRUE(closed.closed);
  ASSERT_EQ(closed.points.size(), 4u);
  EXPECT_EQ(closed.points.back().x, 360);
  EXPECT_EQ(closed.points.back().y, 0);
  // The appended point's v is set, but it holds an empty inner optional, which differs from the
  // unset v of the points built here.
  EXPECT_TRUE(closed.points.back().v.has_value() && !closed.points.back().v->has_value());
  EXPECT_EQ(closed.curves.back(), "W");
  Candidates c;
  for (const auto& curve : closed.curves) c.push_back({curve});
  const auto results = solveCycle(closed.points, c, 1, false);
  const Solution& s = results.front().plot;
  EXPECT_EQ(s.S[270], 4);  // the fall ends at its own point ...
  EXPECT_EQ(s.S[271], 0);  // ... and the closing dwell jumps back to the first point
  EXPECT_FALSE(results.front().isContinuous);

  // This end lies 5e-7° from 360°, inside the 1e-6 tolerance. The cycle counts as closed already,
  // and nothing is appended.
  const auto nearlyClosed = points({{0, 0}, {359.9999995, 0}});
  const ClosedCycle untouched = closeCycle(nearlyClosed, std::vector<std::string>{"W"}, 1e-6);
  EXPECT_FALSE(untouched.closed);
  EXPECT_EQ(untouched.points.size(), 2u);
}

TEST(SolveCycle, CombinationsComeInLexicographicOrder) {
  const auto p = points({{0, 0}, {180, 10}, {360, 0}});
  const Candidates c = {{"P345-S", "C5"}, {"P345-D", "C6"}};
  // Combinations vary the last segment fastest: two candidates per segment give four profiles, and
  // each profile joins its codes with " - ".
  const auto results = solveCycle(p, c, 1, false);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].profile, "P345-S - P345-D");
  EXPECT_EQ(results[1].profile, "P345-S - C6");
  EXPECT_EQ(results[2].profile, "C5 - P345-D");
  EXPECT_EQ(results[3].profile, "C5 - C6");
  EXPECT_EQ(results[3].curveNames, (std::vector<std::string>{"C5", "C6"}));
  // A segment with no candidates leaves no combination to try, so the result is empty rather than
  // an error.
  EXPECT_TRUE(solveCycle(p, Candidates{{"C5"}, {}}, 1).empty());
}

// Returns the error's key, a colon, and its English message. It returns "no error" when solveCycle
// does not throw, so a missing error still gives a readable mismatch.
std::string errorKey(const std::vector<Point>& p, const Candidates& c, double resolution = 1) {
  try {
    solveCycle(p, c, resolution, false);
  } catch (const EngineError& e) {
    return e.key() + ": " + e.message(Language::en);
  }
  return "no error";
}

TEST(SolveCycle, RaisesTranslatedErrors) {
  // A single point cannot form a segment. The call reaches the check with no candidates at all.
  EXPECT_EQ(errorKey(points({{0, 0}}), {}), "addTwoPoints: Add at least two points.");
  // 359.9999995° is not accepted as 360° here, although closeCycle treats it as closed.
  EXPECT_EQ(errorKey(points({{0, 0}, {359.9999995, 0}}), single({"W"})),
            "fullCycleRequired: The cycle must start at 0° and end at 360°.");
  EXPECT_EQ(errorKey(points({{1, 0}, {360, 0}}), single({"W"})),
            "fullCycleRequired: The cycle must start at 0° and end at 360°.");
  EXPECT_EQ(errorKey(points({{0, 0}, {180, 10}, {360, 0}}), single({"C5", "XYZ"})),
            "unknownCurve: Unknown curve: XYZ");
  EXPECT_EQ(errorKey(points({{0, 0}, {0, 10}, {360, 0}}), single({"C5", "C6"})),
            "orderedAngles: Point angles must be in ascending order.");
  // Resolution 1e6 would need 360 × 1e6 + 1 samples, far above the 1,000,000 limit in the message.
  EXPECT_EQ(errorKey(points({{0, 0}, {180, 0}, {360, 0}}), single({"W", "W"}), 1e6),
            "tooManySamples: The solution resolution is too high: the cycle would have more than "
            "1000000 samples.");
  // A segment of 1e-110° turns the jerk of a 10 mm rise into more than any double holds.
  EXPECT_EQ(errorKey(points({{0, 0}, {1e-110, 10}, {360, 0}}), single({"C5", "C6"})),
            "nonFiniteMotion: The motion cannot be computed: its values exceed the range of "
            "numbers. Check very short segments and very large displacements.");
  // 5^8 = 390625 combinations exceed the limit of 250000.
  std::vector<Point> many;
  Candidates wide;
  // Nine points 45° apart make eight segments, each with five dwell candidates.
  for (int k = 0; k <= 8; ++k) many.push_back(Point{45.0 * k, 0, {}, {}, {}});
  for (int k = 0; k < 8; ++k) wide.push_back({"W", "W", "W", "W", "W"});
  // Only the first 20 characters are compared, which is exactly the key and its colon, so the
  // message text can change freely.
  EXPECT_EQ(errorKey(many, wide).substr(0, 20), "tooManyCombinations:");
}

// An error carries its key and parameters; whoever shows it picks the language.
TEST(SolveCycle, ErrorsAreTranslatedWhereTheyAreShown) {
  try {
    solveCycle(points({{0, 0}, {180, 10}, {360, 0}}), single({"C5", "XYZ"}));
    FAIL();
  } catch (const EngineError& e) {
    // what() yields only the key. The message is built in whichever language the caller asks for.
    EXPECT_STREQ(e.what(), "unknownCurve");
    EXPECT_EQ(e.message(Language::pt), "Curva desconhecida: XYZ");
    EXPECT_EQ(e.message(Language::en), "Unknown curve: XYZ");
  }
}

TEST(SolveCycle, ADwellMayHaveAnEmptySpan) {
  // A dwell from 0° to 0° has zero width, yet the plot still has all 361 samples.
  const Solution s = solveOne(points({{0, 0}, {0, 0}, {360, 0}}), single({"W", "W"}));
  EXPECT_EQ(s.theta.size(), 361u);
}

TEST(IsCycleContinuous, TheWrapAroundJunctionCounts) {
  const auto p = points({{0, 0}, {180, 10}, {360, 10}});
  // The rise ends at 10 and the dwell holds 10, but 360° meets 0° with a 10 mm jump.
  EXPECT_FALSE(solveCycle(p, single({"P345-S", "W"}), 1, false).front().isContinuous);
}

}  // namespace
}  // namespace lobewright
