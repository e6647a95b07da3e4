/*
 * Exercises the helpers that list, check and resize the laws chosen for each segment of a cam
 * cycle. Each helper sees segments through a starting displacement and one end displacement per
 * segment, so ends {10, 0} from 0 mean a rise 0→10 then a fall 10→0. A flag says whether a dwell
 * closes the cycle after the last segment, and the match settings pair the mode (va or vaj) with
 * an impulsive flag. Law codes compare as lists, and an empty code stands for no law.
 */
#include "correction/segment_helpers.h"

#include "engine/signs.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobewright {
namespace {

using Codes = std::vector<std::string_view>;
using Curves = std::vector<std::string>;

using test::pointsOf;

TEST(PossibleCurvesForSegment, NeighboursRestrictTheDirectionsLaws) {
  // Rise then fall, closed at 360°: segment 1 sits between the end of H5 (velocity 0,
  // acceleration −) and, across 360°, the start of H5 (velocity 0, acceleration +).
  const double ends[] = {10, 0};
  const Curves h5 = {"H5", ""};
  const auto curves = [&](MatchMode mode, bool impulsive) {
    // Fixes segment 1 of 2, a start at 0 mm and no closing dwell, so each call differs only in the
    // match mode and the impulsive flag.
    return possibleCurvesForSegment(1, 2, h5, 0, ends, false, {mode, impulsive});
  };
  EXPECT_EQ(curves(MatchMode::va, false), (Codes{"H6", "PAR-D", "CB2-D"}));
  // Matching jerk as well as velocity and acceleration drops CB2-D from the va list.
  EXPECT_EQ(curves(MatchMode::vaj, false), (Codes{"H6", "PAR-D"}));
  EXPECT_EQ(curves(MatchMode::va, true), (Codes{"H6", "CB2-D"}));

  // Empty entries and custom curves restrict nothing.
  const auto falls = possibleCurves(10, 0);
  const Codes allFalls(falls.begin(), falls.end());
  // The last selection is shorter than the segment count, so its missing entries count as empty.
  for (const Curves& selected :
       {Curves{"", ""}, Curves{"custom-general-polynomial-1", ""}, Curves{}}) {
    EXPECT_EQ(possibleCurvesForSegment(1, 2, selected, 0, ends, false, {MatchMode::va, false}),
              allFalls);
  }

  // No such segment, or no displacement for it.
  EXPECT_TRUE(possibleCurvesForSegment(2, 2, h5, 0, ends, false, {MatchMode::va, false}).empty());
  // Segment 2 lies within a count of 3, but ends holds only two entries, so it has no end
  // displacement and gets no laws.
  EXPECT_TRUE(possibleCurvesForSegment(2, 3, h5, 0, ends, false, {MatchMode::va, false}).empty());
}

// With the closing dwell, segment 0 follows the dwell across 360° and segment 1 precedes it, so W
// must be compatible before every code for segment 0 and after every code for segment 1.
TEST(PossibleCurvesForSegment, TheClosingDwellStandsBesideBothEnds) {
  // 0°/0 mm, 100°/10 mm, 200°/0 mm, closed by a dwell from 200° to 360°.
  const double ends[] = {10, 0};
  const Curves none = {"", ""};
  const Codes first = possibleCurvesForSegment(0, 2, none, 0, ends, true, {MatchMode::va, false});
  const Codes last = possibleCurvesForSegment(1, 2, none, 0, ends, true, {MatchMode::va, false});
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(last.empty());
  for (const std::string_view code : first) {
    EXPECT_TRUE(isPossibleCurve(code, 0, 10)) << code;
    EXPECT_TRUE(areCompatible("W", code)) << code;
  }
  for (const std::string_view code : last) EXPECT_TRUE(areCompatible(code, "W")) << code;
  EXPECT_NE(std::find(first.begin(), first.end(), "P345-S"), first.end());
  EXPECT_EQ(std::find(first.begin(), first.end(), "H5"), first.end());
  EXPECT_EQ(std::find(last.begin(), last.end(), "C3"), last.end());
}

TEST(PossibleCurvesForSegment, SegmentZeroStartsAtTheFirstPoint) {
  // 0°/0 mm, 100°/10 mm, 200°/10 mm: segment 0 rises, although the cycle ends at 10 mm.
  const double ends[] = {10, 10};
  // Selecting W for segment 1 does not change where segment 0 starts: it still runs from the first
  // displacement 0 up to 10.
  const Codes first =
      possibleCurvesForSegment(0, 2, Curves{"", "W"}, 0, ends, true, {MatchMode::va, false});
  ASSERT_FALSE(first.empty());
  for (const std::string_view code : first) EXPECT_TRUE(isPossibleCurve(code, 0, 10)) << code;
  // Segment 1 is flat at 10 mm between P345-S and the closing dwell, so W is the only candidate.
  EXPECT_EQ(
      possibleCurvesForSegment(1, 2, Curves{"P345-S", ""}, 0, ends, true, {MatchMode::va, false}),
      Codes{"W"});
}

// Each case gives the first displacement, the ends, the closing flag, the mode and the selected
// codes, and expects the codes that survive, with a cleared law left as an empty code.
TEST(ReconcileCurves, ClearsLawsThatNoLongerFit) {
  const struct {
    const char* name;
    double first;
    std::vector<double> ends;
    bool closes;
    MatchMode mode;
    Curves selected, expected;
  } cases[] = {
      {"a rise law on a falling segment",
       0,
       {10, 0},
       false,
       MatchMode::va,
       {"P345-S", "P345-S"},
       {"P345-S", ""}},
      {"both sides of each bad junction, nothing else",
       0,
       {10, 10, 0, 0},
       false,
       MatchMode::va,
       {"P345-S", "W", "H3", "W"},
       {"P345-S", "", "", ""}},
      {"a compatible cycle stays",
       0,
       {10, 10, 0, 0},
       false,
       MatchMode::va,
       {"P345-S", "W", "P345-D", "W"},
       {"P345-S", "W", "P345-D", "W"}},
      {"jerk counts under vaj",
       0,
       {10, 10, 0, 0},
       false,
       MatchMode::vaj,
       {"P4567-S", "W", "P345-D", "W"},
       {"P4567-S", "", "", ""}},
      {"only the user's side of the closing dwell",
       0,
       {10, 0},
       true,
       MatchMode::va,
       {"P345-S", "C3"},
       {"P345-S", ""}},
      {"only the user's side of the dwell before segment 0",
       0,
       {10, 0},
       true,
       MatchMode::va,
       {"H5", "P2"},
       {"", "P2"}},
      {"custom curves never pass",
       0,
       {10, 0},
       false,
       MatchMode::va,
       {"custom-b-spline-1", "P345-D"},
       {"", "P345-D"}},
      {"padded to the segment count",
       0,
       {10, 0, 0},
       false,
       MatchMode::va,
       {"P345-S"},
       {"P345-S", "", ""}},
      {"segment 0 rises from the first point",
       0,
       {10, 10},
       true,
       MatchMode::va,
       {"P345-S", "W"},
       {"P345-S", "W"}},
      {"a segment without displacement loses its law",
       0,
       {10},
       false,
       MatchMode::va,
       {"P345-S", "P345-D"},
       {"P345-S", ""}},
  };
  for (const auto& c : cases) {
    // The segment count comes from the expected list, which is how the padding case asks for three
    // segments while selecting one law.
    const std::size_t n = c.expected.size();
    EXPECT_EQ(reconcileCurves(c.selected, n, c.first, c.ends, c.closes, {c.mode, false}),
              c.expected)
        << c.name;
  }
}

// resizeSegments returns count + 1 points and one code per segment; growing {0°/0, 100°/10,
// 200°/10} from 2 to 4 segments appends two points at 360° that keep the last height 10, with
// empty laws for them.
TEST(ResizeSegments, GrowsToThreeSixtyWithEmptySegments) {
  const auto points = pointsOf({{0, 0}, {100, 10}, {200, 10}});
  const ResizedSegments grown =
      resizeSegments(points, Curves{"P345-S", "W"}, 4, {MatchMode::va, false});
  ASSERT_EQ(grown.points.size(), 5u);
  for (const std::size_t k : {3u, 4u}) {
    EXPECT_EQ(grown.points[k].x, 360);
    EXPECT_EQ(grown.points[k].y, 10);
    // v and a are nested optionals: each new point has the outer one set around an empty inner
    // value, so both levels are checked.
    ASSERT_TRUE(grown.points[k].v.has_value());
    EXPECT_FALSE(grown.points[k].v->has_value());
    ASSERT_TRUE(grown.points[k].a.has_value());
    EXPECT_FALSE(grown.points[k].a->has_value());
  }
  EXPECT_EQ(grown.selectedCurves, (Curves{"P345-S", "W", "", ""}));

  // The gap is rounded to 9 decimals; a cycle whose spans are all empty grows in place.
  const auto nearly = pointsOf({{0, 0}, {123.4567890123, 10}});
  // Growing one segment that ends at 123.4567890123° to two must place the new point at exactly
  // 360 under plain equality.
  EXPECT_EQ(resizeSegments(nearly, Curves{""}, 2, {MatchMode::va, false}).points[2].x, 360);
  const ResizedSegments flat =
      resizeSegments(pointsOf({{0, 0}, {0, 0}}), Curves{""}, 3, {MatchMode::va, false});
  ASSERT_EQ(flat.points.size(), 4u);
  EXPECT_EQ(flat.points[3].x, 0);
}

// Each case resizes a cycle to a count and expects the codes kept; a law dropped by a cut or by a
// new neighbour becomes empty, and the point list must hold count + 1 entries.
TEST(ResizeSegments, KeepsOnlyCompatibleLaws) {
  const auto four = pointsOf({{0, 0}, {90, 10}, {180, 20}, {270, 10}, {360, 0}});
  const struct {
    const char* name;
    std::vector<Point> points;
    Curves curves;
    std::size_t count;
    Curves expected;
  } cases[] = {
      {"same count: copies", four, {"C1", "C2", "P345-D", "H3"}, 4, {"C1", "C2", "P345-D", "H3"}},
      {"cut: the last law must now end before the closing dwell",
       four,
       {"C1", "C2", "", ""},
       1,
       {""}},
      {"cut: a law that may end there stays", four, {"P345-S", "C5", "", ""}, 2, {"P345-S", "C5"}},
      {"grown: the older law gives way to nothing, the appended one is emptied",
       pointsOf({{0, 0}, {360, 10}}),
       {"C1"},
       2,
       {"", ""}},
      {"grown: a law that may precede a dwell stays",
       pointsOf({{0, 0}, {360, 10}}),
       {"P345-S"},
       2,
       {"P345-S", ""}},
      {"grown: custom curves are emptied",
       pointsOf({{0, 0}, {360, 10}}),
       {"custom-x"},
       2,
       {"", ""}},
      {"cut: at a bad pair the later law goes, then the first must follow the dwell",
       pointsOf({{0, 0}, {90, 10}, {180, 0}, {270, 0}, {360, 0}}),
       {"H5", "C6", "W", "W"},
       3,
       {"", "", "W"}},
      {"cut to 360: a compatible wrap-around stays",
       pointsOf({{0, 0}, {180, 10}, {360, 0}, {360, 0}}),
       {"H5", "H6", "W"},
       2,
       {"H5", "H6"}},
      {"cut to 360: at a bad wrap-around segment 0 goes",
       pointsOf({{0, 0}, {180, 10}, {360, 0}, {360, 0}}),
       {"H5", "P2", "W"},
       2,
       {"", "P2"}},
  };
  for (const auto& c : cases) {
    const ResizedSegments resized =
        resizeSegments(c.points, c.curves, c.count, {MatchMode::va, false});
    EXPECT_EQ(resized.selectedCurves, c.expected) << c.name;
    EXPECT_EQ(resized.points.size(), c.count + 1) << c.name;
  }

  // Growing a cycle closed at 360° checks the new last segment against segment 0.
  const ResizedSegments wrapped = resizeSegments(pointsOf({{0, 0}, {180, 10}, {360, 10}}),
                                                 Curves{"H5", "W"}, 3, {MatchMode::va, false});
  EXPECT_EQ(wrapped.selectedCurves, (Curves{"", "", ""}));
}

}  // namespace
}  // namespace lobewright
