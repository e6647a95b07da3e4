/*
 * Tests how segmentPanelView turns a MainController's points, settings and solution mode into an
 * input table and a calculated table of segments. It also tests how SegmentPanelEdits feeds typed
 * counts, cells and curve choices back into the controller. Helpers flatten a grid into header and
 * cell texts, so a whole row is checked with one vector comparison. twoSegments builds the shared
 * fixture with three points and two display decimals. Each test calls segmentPanelView again after
 * changing the controller, because a view is a value built at the moment of the call.
 */
#include "workspace/segment_panel.h"

#include "engine/catalogue.h"
#include "tests/support/points.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::pointsOf;

// Collects the column headers in table order, so a whole header row is checked in one comparison.
std::vector<std::string> headers(const SegmentGrid& grid) {
  std::vector<std::string> out;
  for (const SegmentColumnView& column : grid.columns) out.push_back(column.header);
  return out;
}

std::vector<std::string> texts(const std::vector<SegmentCellView>& row) {
  std::vector<std::string> out;
  for (const SegmentCellView& cell : row) out.push_back(cell.text);
  return out;
}

// Finds a column by its cell kind rather than by position, so the field checks hold whichever
// column order the input modes produce.
const SegmentColumnView& columnOf(const SegmentGrid& grid, SegmentCell cell) {
  for (const SegmentColumnView& column : grid.columns) {
    if (column.cell == cell) return column;
  }
  throw std::logic_error("no such column");
}

// Points at 0°, 120° and 360° make two segments; the first rises 25.4 mm over 120°, which shows as
// exactly 1.00 when the unit is inches.
MainController twoSegments(AngleInputMode angles, DisplacementInputMode displacements,
                           MeasurementUnit unit) {
  MainController controller;
  ProjectSettings settings = controller.settings();
  settings.angleInputMode = angles;
  settings.displacementInputMode = displacements;
  settings.measurementUnit = unit;
  settings.displayDecimalPlaces = 2;
  controller.setSettings(settings);
  controller.setSolutionMode(SolutionMode::exact);
  controller.setPoints(pointsOf({{0, 0}, {120, 25.4}, {360, 0}}));
  return controller;
}

TEST(SegmentPanelView, TheTablesSplitTheNumbersByTheInputModes) {
  using A = AngleInputMode;
  using D = DisplacementInputMode;
  struct Case {
    A angles;
    D displacements;
    MeasurementUnit unit;
    std::vector<std::string> input, calculated;
    std::vector<std::string> firstRow, firstCalculatedRow;  // English
  };
  // Each case swaps which numbers are typed and which are derived. In beta/delta mode β = 120 and
  // ΔL = 25.40 are inputs, and θᵢ, θf, Lᵢ and Lf (0, 120, 0, 25.4) are calculated; theta/lengths
  // mode reverses the split and shows lengths in inches.
  const std::vector<Case> cases{
      {A::beta,
       D::delta,
       MeasurementUnit::mm,
       {"#", "β (°)", "ΔL (mm)", "Curve"},
       {"#", "θᵢ (°)", "θf (°)", "Lᵢ (mm)", "Lf (mm)"},
       {"1", "120.00", "25.40", "—"},
       {"1", "0.00", "120.00", "0.00", "25.40"}},
      {A::theta,
       D::lengths,
       MeasurementUnit::in,
       {"#", "θᵢ (°)", "θf (°)", "Lᵢ (in)", "Lf (in)", "Curve"},
       {"#", "β (°)", "ΔL (in)"},
       {"1", "0.00", "120.00", "0.00", "1.00", "—"},
       {"1", "120.00", "1.00"}},
  };
  for (const Case& c : cases) {
    const MainController controller = twoSegments(c.angles, c.displacements, c.unit);
    const SegmentPanelView view = segmentPanelView(controller, Language::en);
    EXPECT_EQ(headers(view.input), c.input);
    EXPECT_EQ(headers(view.calculated), c.calculated);
    // Two rows match the fixture's two segments, and the ASSERT stops the case before rows[0] is
    // read from an empty table.
    ASSERT_EQ(view.input.rows.size(), 2u);
    EXPECT_EQ(texts(view.input.rows[0]), c.firstRow);
    EXPECT_EQ(texts(view.calculated.rows[0]), c.firstCalculatedRow);
    // Every number of a segment is in exactly one of the two tables, beside two "#" and the law.
    EXPECT_EQ(view.input.columns.size() + view.calculated.columns.size(), 3u + 6u);
  }
}

TEST(SegmentPanelView, FieldsTakeTheWindowsDecimalsUnitAndBounds) {
  const MainController controller =
      twoSegments(AngleInputMode::theta, DisplacementInputMode::lengths, MeasurementUnit::in);
  const SegmentPanelView view = segmentPanelView(controller, Language::pt);
  // In theta mode the end angle is typed directly, bounded to 0..360 with no separate limit and no
  // unit scaling.
  const NumericFieldOptions angle = columnOf(view.input, SegmentCell::endAngle).field;
  EXPECT_EQ(angle.minimum, 0);
  EXPECT_EQ(angle.maximum, 360);
  EXPECT_EQ(angle.displayScale, 1);
  EXPECT_FALSE(angle.limit);
  // A length has no fixed maximum, only the kMaxLength limit. Its display scale of 1/25.4 turns
  // the stored 25.4 mm into 1.00 shown in inches.
  const NumericFieldOptions lift = columnOf(view.input, SegmentCell::endDisplacement).field;
  EXPECT_EQ(lift.minimum, 0);
  EXPECT_FALSE(lift.maximum);
  EXPECT_EQ(lift.limit, kMaxLength);
  EXPECT_EQ(lift.unit, "pol");
  EXPECT_DOUBLE_EQ(lift.displayScale, 1 / 25.4);
  EXPECT_EQ(lift.minDecimals, 2);
  EXPECT_EQ(lift.maxDecimals, 2);
  // Values are stored in millimetres and shown in the window's language.
  EXPECT_EQ(view.input.rows[0][4].value, 25.4);
  EXPECT_EQ(view.input.rows[0][4].text, "1,00");
  // The first point's angle is always 0°: its cell is the only number that cannot be edited.
  EXPECT_FALSE(view.input.rows[0][1].editable);
  EXPECT_TRUE(view.input.rows[1][1].editable);
  EXPECT_TRUE(view.input.rows[0][2].editable);
  // On the calculated side the β cell of the first row is read-only.
  EXPECT_FALSE(view.calculated.rows[0][1].editable);
}

TEST(SegmentPanelView, TheModelDecidesTheLawColumnAndWhatIsShownBelow) {
  MainController controller;
  controller.setSolutionMode(SolutionMode::exact);
  // Four points make three segments, which is why three curve slots are passed to
  // setSelectedCurves further down.
  controller.setPoints(pointsOf({{0, 0}, {120, 10}, {240, 10}, {360, 0}}));
  SegmentPanelView exact = segmentPanelView(controller, Language::en);
  EXPECT_FALSE(exact.manual);
  EXPECT_FALSE(exact.input.columns.back().curve);
  ASSERT_TRUE(exact.note);
  EXPECT_FALSE(exact.summary);
  EXPECT_TRUE(exact.cycleComplete);
  EXPECT_TRUE(exact.calculateEnabled);
  // A summary appears only after calculate, and its text begins with the number of exact profiles
  // found.
  controller.calculate();
  exact = segmentPanelView(controller, Language::en);
  ASSERT_TRUE(exact.summary);
  EXPECT_EQ(exact.summary->find(std::to_string(controller.exactProfiles().size()) +
                                " possible solutions · "),
            0u)
      << *exact.summary;

  controller.setSolutionMode(SolutionMode::any);
  // Only the first segment gets a law; the empty entries leave the other segments unset, and their
  // cells show the Portuguese placeholder.
  controller.setSelectedCurves({"C5", "", ""});
  const SegmentPanelView manual = segmentPanelView(controller, Language::pt);
  EXPECT_TRUE(manual.manual);
  EXPECT_TRUE(manual.input.columns.back().curve);
  EXPECT_FALSE(manual.note);
  EXPECT_TRUE(manual.resetEnabled);
  const SegmentCellView& chosen = manual.input.rows[0].back();
  EXPECT_TRUE(chosen.editable);
  EXPECT_FALSE(chosen.pencil);
  EXPECT_FALSE(chosen.toolTip.empty());
  EXPECT_EQ(manual.input.rows[1].back().text, "Selecionar");

  // The list offers what the row offers, with the chosen law current.
  const CurveListView list = segmentCurveList(controller, manual.rows[0], Language::en);
  // The list holds one item more than the row's options: the "Select" placeholder at index 0.
  ASSERT_EQ(list.items.size(), manual.rows[0].options.size() + 1);
  EXPECT_EQ(list.items[0].label, "Select");
  EXPECT_TRUE(list.enabled);
  EXPECT_EQ(list.items[list.current].code, "C5");
}

TEST(SegmentPanelEdits, CountsAreReadAsTypedAndOnlyACommitRemovesSegments) {
  MainController controller;
  controller.setPoints(pointsOf({{0, 0}, {90, 5}, {180, 5}, {270, 0}, {360, 0}}));
  SegmentPanelEdits edits(controller);
  // Empty, non-numeric, fractional, zero, very large and negative counts are each refused while
  // typing, and none of them touches the points.
  for (const char* junk : {"", "x", "2.5", "0", "1000", "-3"}) {
    edits.typeCount(junk);
    EXPECT_FALSE(edits.countTyping()) << junk;
    EXPECT_EQ(controller.points().size(), 5u) << junk;
  }
  // Surrounding spaces are ignored and 2 is accepted while typing, but the five points stay until
  // the count is committed.
  edits.typeCount(" 2 ");
  EXPECT_TRUE(edits.countTyping());
  EXPECT_EQ(controller.points().size(), 5u);  // shrinking waits for the commit
  // commitCount returns the count it applied; two segments leave three points.
  EXPECT_EQ(edits.commitCount(2), 2);
  EXPECT_FALSE(edits.countTyping());
  EXPECT_EQ(controller.points().size(), 3u);
}

TEST(SegmentPanelEdits, ACustomFamilyIsAskedForAndALawIsChosen) {
  MainController controller;
  controller.setSolutionMode(SolutionMode::any);
  controller.setPoints(pointsOf({{0, 0}, {180, 10}, {360, 0}}));
  SegmentPanelEdits edits(controller);
  // Picking a custom family returns that family and leaves the selection empty, while a catalogue
  // code such as C5 returns nullopt and is stored.
  EXPECT_EQ(edits.chooseCurve(0, std::string(kCustomBSplineOption)), CurveFamily::bSpline);
  EXPECT_EQ(edits.chooseCurve(0, std::string(kCustomPolynomialOption)),
            CurveFamily::generalPolynomial);
  EXPECT_TRUE(controller.selectedCurves()[0].empty());
  EXPECT_EQ(edits.chooseCurve(0, "C5"), std::nullopt);
  EXPECT_EQ(controller.selectedCurves()[0], "C5");
  // Segment 0 starts at y = 0, so a change of 12 moves its end point, points[1], from 10 to 12.
  edits.typeCell(SegmentCell::change, 0, 12);
  EXPECT_EQ(controller.points()[1].y, 12);
  edits.resetCurves();
  EXPECT_TRUE(controller.selectedCurves()[0].empty());
}

}  // namespace
}  // namespace lobewright
