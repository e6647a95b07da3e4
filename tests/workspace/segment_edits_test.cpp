#include "workspace/segment_edits.h"

#include "engine/custom_curve.h"
#include "tests/support/points.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace lobewright {
namespace {

using test::pointsOf;

std::vector<double> displacements(const Segments& s) {
  std::vector<double> ys;
  for (const Point& p : s.points) ys.push_back(p.y);
  return ys;
}

std::vector<double> angles(const Segments& s) {
  std::vector<double> xs;
  for (const Point& p : s.points) xs.push_back(p.x);
  return xs;
}

TEST(SegmentEdits, DisplacementChangesAreRunningSumsShiftedToZero) {
  Segments s{pointsOf({{0, 0}, {90, 10}, {180, 0}, {360, 0}}), {"", "", ""}, {}};
  const EditRules rules;
  s = withDisplacementChange(s, 1, -30, rules);
  s = withDisplacementChange(s, 2, 20, rules);
  EXPECT_EQ(displacements(s), (std::vector<double>{20, 30, 0, 20}));
  // A change that is not a number reads 0; sums are kept to 9 decimals.
  s = withDisplacementChange(s, 0, std::numeric_limits<double>::quiet_NaN(), rules);
  EXPECT_EQ(displacements(s), (std::vector<double>{30, 30, 0, 20}));
  s = withDisplacementChange(s, 0, 0.1, rules);
  s = withDisplacementChange(s, 1, 0.2, rules);
  EXPECT_EQ(s.points[2].y, 0.3);
  // One typed displacement: never below 0.
  s = withDisplacement(s, 3, -5, rules);
  EXPECT_EQ(s.points[3].y, 0);
}

TEST(SegmentEdits, SpansMoveEveryLaterPointAndAnglesStayWithinATurn) {
  Segments s{pointsOf({{0, 0}, {100, 10}, {200, 0}}), {"", ""}, {}};
  s = withSpan(s, 0, 90);
  EXPECT_EQ(angles(s), (std::vector<double>{0, 90, 190}));
  s = withSpan(s, 1, -30.1);
  EXPECT_EQ(angles(s), (std::vector<double>{0, 90, 120.1}));
  s = withAngle(s, 2, 400);
  EXPECT_EQ(s.points[2].x, 360);
  s = withAngle(s, 1, -3);
  EXPECT_EQ(s.points[1].x, 0);
}

TEST(SegmentEdits, ReconcilingKeepsOnlyLawsThatStillFitWhileRestricted) {
  const Segments rising{pointsOf({{0, 0}, {180, 10}, {360, 0}}), {"C5", "C6"}, {}};
  EditRules rules;
  // Segment 0 now falls (20 to 10): its rise law goes; segment 1 still falls and keeps its law.
  const Segments fallen = withDisplacementChange(rising, 0, -10, rules);
  EXPECT_EQ(displacements(fallen), (std::vector<double>{20, 10, 0}));
  EXPECT_EQ(fallen.selectedCurves, (std::vector<std::string>{"", "C6"}));
  rules.restrictPossibleCurves = false;
  EXPECT_EQ(withDisplacementChange(rising, 0, -10, rules).selectedCurves, rising.selectedCurves);
  // Laws switched off go even when they fit.
  rules.restrictPossibleCurves = true;
  rules.settings.disabledCurveNames = {"C6"};
  EXPECT_EQ(reconciledCurves(rising, rules), (std::vector<std::string>{"C5", ""}));
}

TEST(SegmentEdits, CustomCurvesFollowThePointsAndStayInTheirSegments) {
  Segments s{pointsOf({{0, 0}, {180, 10}, {360, 0}}), {"", "C6"}, {}};
  s = withNewCustomCurve(s, 0, CurveFamily::generalPolynomial, "custom-test", MatchMode::va);
  ASSERT_EQ(s.customCurves.size(), 1u);
  EXPECT_EQ(s.selectedCurves[0], "custom-test");
  // The custom curve survives a reconcile and its end conditions follow the new displacement.
  s = withDisplacementChange(s, 0, 25, EditRules{});
  EXPECT_EQ(s.selectedCurves[0], "custom-test");
  double end = -1;
  for (const CurveCondition& c : s.customCurves[0].conditions) {
    if (c.derivative == Derivative::s && c.position == 1) end = *c.value;
  }
  EXPECT_EQ(end, 25);

  // The editor's result moves the points from its displacement conditions.
  CustomCurveDefinition edited = s.customCurves[0];
  for (CurveCondition& c : edited.conditions) {
    if (c.derivative == Derivative::s && c.position == 1) c.value = 40;
  }
  s = withEditedCustomCurve(s, 0, edited);
  EXPECT_EQ(s.points[1].y, 40);
  EXPECT_EQ(s.customCurves.size(), 1u);

  // A library law in its place drops the unused curve; so does a resize, which clears custom
  // curves like every law that it cannot check.
  EXPECT_TRUE(withLibraryCurve(s, 0, "C5").customCurves.empty());
  EXPECT_TRUE(withSegmentCount(s, 1, EditRules{}).customCurves.empty());
  const Segments reset = withoutCurves(s);
  EXPECT_EQ(reset.selectedCurves, (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(reset.customCurves.empty());
}

TEST(SegmentEdits, SegmentCountGrowsToAFullTurnAndShrinks) {
  Segments s{pointsOf({{0, 0}, {120, 10}}), {"C5"}, {}};
  s = withSegmentCount(s, 3, EditRules{});
  EXPECT_EQ(angles(s), (std::vector<double>{0, 120, 360, 360}));
  EXPECT_EQ(s.selectedCurves, (std::vector<std::string>{"C5", "", ""}));
  s = withSegmentCount(s, 0, EditRules{});
  EXPECT_EQ(segmentCount(s.points), 1u);
}

// The closing dwell holds the first point's displacement (the solver's rule, kept); the line says
// so, and names the step it makes as the discontinuity it is.
TEST(SegmentEdits, TheCycleLineSaysWhatTheClosureDoes) {
  ProjectSettings inches;
  inches.measurementUnit = MeasurementUnit::in;
  const struct {
    std::vector<Point> points;
    std::vector<std::string> curves;
    ProjectSettings settings;
    bool step;
    const char* en;
    const char* pt;
  } cases[] = {
      {pointsOf({{0, 0}, {90, 25}, {180, 25}, {270, 25}}),
       {"C5", "", ""},
       {},
       true,
       "Σ β ≠ 360° — automatic closure: dwell of 90° at the first point's displacement (0 mm); the "
       "step from 25 to 0 mm at 270° is a discontinuity",
       "Σ β ≠ 360° — fechamento automático: parada de 90° no deslocamento do primeiro ponto (0 "
       "mm); "
       "o degrau de 25 para 0 mm em 270° é uma descontinuidade"},
      {pointsOf({{0, 5}, {100, 30}, {247.5, 5}}),
       {"C5", "C5"},
       {},
       false,
       "Σ β ≠ 360° — automatic closure: dwell of 112.5° at the first point's displacement (5 mm)",
       "Σ β ≠ 360° — fechamento automático: parada de 112,5° no deslocamento do primeiro ponto (5 "
       "mm)"},
      {pointsOf({{0, 0}, {120, 25.4}, {300, 12.7}}),
       {"C5", "C5"},
       inches,
       true,
       "Σ β ≠ 360° — automatic closure: dwell of 60° at the first point's displacement (0 in); the "
       "step from 0.5 to 0 in at 300° is a discontinuity",
       "Σ β ≠ 360° — fechamento automático: parada de 60° no deslocamento do primeiro ponto (0 "
       "pol); "
       "o degrau de 0,5 para 0 pol em 300° é uma descontinuidade"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cycleLine(c.points).closingStep, c.step) << c.en;
    EXPECT_EQ(cycleLineText(c.points, c.settings, Language::en), c.en);
    EXPECT_EQ(cycleLineText(c.points, c.settings, Language::pt), c.pt);
    // The solver does what the line says: a dwell at the first displacement to 360°.
    const auto solved = solveWorkspaceCycle(c.points, c.curves, 1, false, MatchMode::va, {});
    ASSERT_TRUE(solved);
    const Solution& plot = solved->plot;
    for (std::size_t k = 0; k < plot.theta.size(); ++k) {
      if (plot.theta[k] > c.points.back().x) {
        EXPECT_NEAR(plot.S[k], c.points.front().y, 1e-9);
      }
    }
    EXPECT_EQ(solved->isContinuous && c.step, false);
  }
}

TEST(SegmentEdits, CycleLine) {
  const struct {
    double last;
    CycleState state;
    double closing;
  } cases[] = {{360, CycleState::complete, 0},
               {359.9999995, CycleState::complete, 0},
               {240, CycleState::automaticClosure, 120},
               {359.5, CycleState::automaticClosure, 0.5},
               {360.01, CycleState::exceeds, 0}};
  for (const auto& c : cases) {
    const CycleLine line = cycleLine(pointsOf({{0, 0}, {c.last, 0}}));
    EXPECT_EQ(line.state, c.state) << c.last;
    EXPECT_EQ(line.closingSpan, c.closing) << c.last;
  }
}

}  // namespace
}  // namespace lobewright
