#include "workspace/segment_edits.h"
#include "workspace/segment_rows.h"
#include "workspace/segment_typing.h"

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

TEST(SegmentEdits, ATypedCountRemovesNothingUntilItIsCommitted) {
  const Segments eight{
      pointsOf(
          {{0, 0}, {40, 10}, {80, 10}, {120, 0}, {160, 5}, {200, 5}, {240, 0}, {300, 0}, {360, 0}}),
      {"C5", "W", "C6", "C5", "W", "C6", "W", "W"},
      {}};
  const EditRules rules;
  EXPECT_TRUE(sameSegments(withTypedSegmentCount(eight, 1, rules), eight));
  EXPECT_TRUE(sameSegments(withTypedSegmentCount(eight, 8, rules), eight));
  EXPECT_EQ(segmentCount(withTypedSegmentCount(eight, 12, rules).points), 12u);

  // "12" typed over the selected 8 passes through 1; then the field commits 12.
  TypedSegmentEdit edit;
  const SegmentField count{};
  Segments shown = withTypedSegmentCount(edit.base(eight, count), 1, rules);
  edit.applied(shown);
  EXPECT_TRUE(sameSegments(shown, eight));
  shown = withTypedSegmentCount(edit.base(shown, count), 12, rules);
  edit.applied(shown);
  const Segments committed = withSegmentCount(edit.base(shown, count), 12, rules);
  edit.commit();
  EXPECT_TRUE(sameSegments(committed, shown));
  EXPECT_EQ(std::vector<std::string>(committed.selectedCurves.begin(),
                                     committed.selectedCurves.begin() + 8),
            eight.selectedCurves);
  // "12", then the 2 erased and a 0 typed: 10 from the eight segments, nothing left of the twelve.
  shown = withTypedSegmentCount(edit.base(eight, count), 12, rules);
  edit.applied(shown);
  shown = withTypedSegmentCount(edit.base(shown, count), 1, rules);
  edit.applied(shown);
  EXPECT_TRUE(sameSegments(shown, eight));
  shown = withTypedSegmentCount(edit.base(shown, count), 10, rules);
  EXPECT_TRUE(sameSegments(shown, withSegmentCount(eight, 10, rules)));
  // Committing a smaller count is what removes segments.
  edit.commit();
  EXPECT_EQ(segmentCount(withSegmentCount(edit.base(eight, count), 5, rules).points), 5u);
}

TEST(SegmentEdits, ALawReconciledAwayByATransientValueComesBack) {
  // A rise, a dwell, a fall: typing 0,5 as the rise's change passes through 0 (a dwell).
  const Segments s{pointsOf({{0, 0}, {120, 10}, {240, 10}, {360, 0}}), {"C5", "W", "C6"}, {}};
  const EditRules rules;
  const SegmentField rise{SegmentCell::change, 0};
  TypedSegmentEdit edit;
  Segments shown = withCellValue(edit.base(s, rise), SegmentCell::change, 0, 0, rules);
  edit.applied(shown);
  EXPECT_EQ(shown.selectedCurves[0], "");  // a dwell cannot rise
  shown = withCellValue(edit.base(shown, rise), SegmentCell::change, 0, 0.5, rules);
  edit.applied(shown);
  EXPECT_EQ(shown.selectedCurves, s.selectedCurves);
  EXPECT_EQ(displacements(shown), (std::vector<double>{9.5, 10, 10, 0}));

  // Committed at 0, the law stays cleared: the next edit starts from what is shown.
  shown = withCellValue(edit.base(s, rise), SegmentCell::change, 0, 0, rules);
  edit.applied(shown);
  edit.commit();
  shown = withCellValue(edit.base(shown, rise), SegmentCell::change, 0, 0.5, rules);
  EXPECT_EQ(shown.selectedCurves[0], "");

  // Another field, or a change from elsewhere (an Undo) between keystrokes, begins a new edit.
  shown = withCellValue(edit.base(s, rise), SegmentCell::change, 0, 0, rules);
  edit.applied(shown);
  const SegmentField fall{SegmentCell::change, 2};
  EXPECT_TRUE(sameSegments(edit.base(shown, fall), shown));
  edit.applied(shown);
  const Segments undone = withLibraryCurve(shown, 1, "");
  EXPECT_TRUE(sameSegments(edit.base(undone, fall), undone));
}

TEST(SegmentEdits, InputCellsFollowTheInputModes) {
  using enum SegmentCell;
  EXPECT_EQ(segmentInputCells(AngleInputMode::beta, DisplacementInputMode::delta),
            (std::vector<SegmentCell>{span, change}));
  EXPECT_EQ(segmentInputCells(AngleInputMode::theta, DisplacementInputMode::lengths),
            (std::vector<SegmentCell>{startAngle, endAngle, startDisplacement, endDisplacement}));
  Segments s{pointsOf({{0, 0}, {100, 10}, {200, 0}}), {"", ""}, {}};
  const EditRules rules;
  EXPECT_EQ(angles(withCellValue(s, endAngle, 0, 90, rules)), (std::vector<double>{0, 90, 200}));
  EXPECT_EQ(angles(withCellValue(s, startAngle, 1, 150, rules)),
            (std::vector<double>{0, 150, 200}));
  EXPECT_EQ(displacements(withCellValue(s, endDisplacement, 1, 4, rules)),
            (std::vector<double>{0, 10, 4}));
  EXPECT_EQ(displacements(withCellValue(s, startDisplacement, 1, 7, rules)),
            (std::vector<double>{0, 7, 0}));
  EXPECT_EQ(angles(withCellValue(s, span, 1, 50, rules)), (std::vector<double>{0, 100, 150}));

  // Equality sees every part: a point condition, a law, a custom curve's condition.
  Segments other = s;
  EXPECT_TRUE(sameSegments(s, other));
  other.points[1].v = Nullable<double>(2.0);
  EXPECT_FALSE(sameSegments(s, other));
  other = withNewCustomCurve(s, 0, CurveFamily::bSpline, "custom-x", MatchMode::va);
  Segments moved = other;
  moved.customCurves[0].conditions[0].position = 0.5;
  EXPECT_FALSE(sameSegments(other, moved));
  EXPECT_FALSE(sameSegments(s, other));
}

TEST(SegmentRows, TabWalksDownEachColumnAndSkipsWhatCannotBeEdited) {
  // Three segments in θ input: #, θi, θf, ΔL, curve; the first θi is fixed at 0°, the second
  // segment's law list has nothing to offer.
  const auto editable = [](const TableCell& c) {
    return c.column > 0 && !(c.column == 1 && c.row == 0) && !(c.column == 4 && c.row == 1);
  };
  const struct {
    TableCell from;
    bool forward;
    std::optional<TableCell> to;
  } cases[] = {
      {{-1, 0}, true, TableCell{1, 1}},  // into the table: the first cell that can be edited
      {{1, 1}, true, TableCell{2, 1}},   // down the column
      {{2, 1}, true, TableCell{0, 2}},   // past its foot, the top of the next
      {{2, 3}, true, TableCell{0, 4}},
      {{0, 4}, true, TableCell{2, 4}},   // over the list with nothing in it
      {{2, 4}, true, std::nullopt},      // out of the table
      {{3, 4}, false, TableCell{2, 4}},  // back into it from below
      {{0, 2}, false, TableCell{2, 1}},
      {{1, 1}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextTabCell(c.from, c.forward, 3, 5, editable), c.to)
        << c.from.row << "," << c.from.column << (c.forward ? " forward" : " back");
  }
  EXPECT_EQ(nextTabCell({-1, 0}, true, 0, 5, editable), std::nullopt);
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
