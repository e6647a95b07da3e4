/*
 * Tests how segments are classified and matched to catalogue laws. segmentDirection classifies a
 * segment as rising, falling or flat. possibleCurves and isPossibleCurve list the laws allowed for
 * that direction, and areCompatible decides whether two laws may meet at a junction under a match
 * mode and the impulsive flag. curveEvents reports the impulsive events of a law, and these events
 * are what the impulsive flag excludes.
 */
#include "engine/signs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobewright {
namespace {

TEST(SegmentDirection, UsesARelativeToleranceAboveOneMillimetre) {
  const struct {
    double a, b;
    int direction;
  } cases[] = {
      {100, 100.000005, 0}, {0, 5e-8, 0}, {0, 2e-7, 1}, {10, 0, -1}, {5, 5, 0}, {100, 100.0001, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(segmentDirection(c.a, c.b), c.direction) << c.a << "→" << c.b;
}

std::vector<std::string_view> list(double a, double b, bool impulsive = false) {
  // Always uses match mode va; the impulsive flag is the only thing that varies.
  const auto span = possibleCurves(a, b, {MatchMode::va, impulsive});
  return {span.begin(), span.end()};
}

TEST(PossibleCurves, ListsLawsOfTheSegmentsDirectionInCatalogueOrder) {
  const auto rises = list(0, 10);
  ASSERT_EQ(rises.size(), 32u);
  const std::vector<std::string_view> head(rises.begin(), rises.begin() + 11);
  EXPECT_EQ(head, (std::vector<std::string_view>{"C1", "C2", "C5", "H1", "H2", "H5", "P1", "VC-S",
                                                 "PAR-S", "DH-S", "CB1-S"}));
  const auto falls = list(10, 0);
  ASSERT_EQ(falls.size(), 32u);
  EXPECT_EQ(falls.front(), "C3");
  EXPECT_EQ(falls.back(), "WE13-D");
  // A flat segment allows only the dwell, whether or not impulsive laws are excluded.
  EXPECT_EQ(list(5, 5), std::vector<std::string_view>{"W"});
  EXPECT_EQ(list(5, 5, true), std::vector<std::string_view>{"W"});

  // Excluding impulsive laws drops three codes from each direction, taking 32 down to 29. The
  // dropped rises are the -S forms of the laws that have events in the last test.
  const auto restrictedRises = list(0, 10, true);
  const auto restrictedFalls = list(10, 0, true);
  EXPECT_EQ(restrictedRises.size(), 29u);
  EXPECT_EQ(restrictedFalls.size(), 29u);
  for (const std::string_view dropped : {"VC-S", "PAR-S", "CB1-S"}) {
    EXPECT_EQ(std::count(restrictedRises.begin(), restrictedRises.end(), dropped), 0);
  }
  // The match mode does not change the list.
  EXPECT_EQ(possibleCurves(0, 10, {MatchMode::vaj}).size(), 32u);
}

TEST(PossibleCurves, Membership) {
  EXPECT_TRUE(isPossibleCurve("P345-S", 0, 10, {MatchMode::va, false}));
  EXPECT_FALSE(isPossibleCurve("P345-D", 0, 10, {MatchMode::va, false}));
  EXPECT_FALSE(isPossibleCurve("W", 0, 10, {MatchMode::va, false}));
  EXPECT_TRUE(isPossibleCurve("W", 3, 3, {MatchMode::va, false}));
  EXPECT_FALSE(isPossibleCurve("VC-D", 10, 0, {MatchMode::va, true}));
  // An unknown code such as a custom name is never possible, even on a rising segment.
  EXPECT_FALSE(isPossibleCurve("custom-x", 0, 10, {MatchMode::va, false}));
}

TEST(AreCompatible, JunctionRule) {
  const struct {
    const char *left, *right;
    MatchMode mode;
    bool impulsive, compatible;
  } cases[] = {
      {"W", "C5", MatchMode::va, false, true},
      {"W", "C5", MatchMode::vaj, false, false},
      {"W", "P4567-S", MatchMode::vaj, false, true},
      {"C1", "C2", MatchMode::vaj, false, true},
      {"C1", "VC-S", MatchMode::va, false, true},
      {"H5", "H6", MatchMode::va, false, true},
      {"H5", "C6", MatchMode::va, false, false},
      {"H5", "PAR-D", MatchMode::va, false, true},
      {"P345-S", "P345-D", MatchMode::va, false, true},
      {"P345-S", "P345-D", MatchMode::vaj, false, false},
      {"P4567-S", "P4567-D", MatchMode::vaj, false, true},
      {"VC-S", "VC-S", MatchMode::va, true, false},
      {"VC-S", "VC-S", MatchMode::va, false, true},
      {"PAR-S", "PAR-D", MatchMode::va, true, false},
      {"PAR-S", "PAR-D", MatchMode::va, false, true},
      {"W", "VC-S", MatchMode::va, true, false},  // the right law's start events count
      {"W", "custom-general-polynomial-1", MatchMode::va, false, false},
      {"custom-general-polynomial-1", "W", MatchMode::va, false, false},
      {"", "W", MatchMode::va, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(areCompatible(c.left, c.right, {c.mode, c.impulsive}), c.compatible)
        << c.left << " → " << c.right << (c.mode == MatchMode::vaj ? " vaj" : " va")
        << (c.impulsive ? " impulsive" : "");
  }
}

TEST(ImpulsiveEvents, OnlySixLawsHaveThem) {
  int withEvents = 0;
  for (const std::string_view code : {"VC-S", "VC-D", "PAR-S", "PAR-D", "CB1-S", "CB1-D"}) {
    // Each of the six codes must report at least one event.
    EXPECT_TRUE(curveEvents(code)->any()) << code;
  }
  const auto vc = *curveEvents("VC-S");
  // VC-S has two start events. Its interior list is empty, so its events sit only at the ends.
  ASSERT_EQ(vc.start.size(), 2u);
  EXPECT_EQ(impulsiveEventText(vc.start[0]), "infinite");
  EXPECT_EQ(impulsiveEventText(vc.end[1]), "undefined");
  EXPECT_TRUE(vc.interior.empty());
  const auto par = *curveEvents("CB1-D");
  ASSERT_EQ(par.interior.size(), 2u);
  EXPECT_EQ(impulsiveEventText(par.interior[1]), "acceleration-jump");
  // Counts events among laws that should have none, so a single stray event shows as a nonzero
  // total.
  for (const std::string_view code : {"W", "C1", "P345-S", "MSA2-D", "WE13-D"}) {
    withEvents += curveEvents(code)->any() ? 1 : 0;
  }
  EXPECT_EQ(withEvents, 0);
  // An unknown code gives no value at all, rather than an empty event set.
  EXPECT_FALSE(curveEvents("custom-x").has_value());
}

}  // namespace
}  // namespace lobewright
