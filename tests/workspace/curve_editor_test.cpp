/*
 * Tests for the curve editor, which works on a copy of a custom curve (a general polynomial or a
 * B-spline) and hands back an edited definition only when it builds. The helpers make an editor
 * input for segment 1 over a 90° span in millimetres and a default curve rising from 0 to 10. The
 * tests run in the order a window would use the editor: it normalises its settings on opening,
 * then stations, end conditions, B-spline orders and knots are edited, a live build is drawn from
 * them, and `apply` returns a definition. They also read snapshots back from JSON, open inputs
 * from a `MainController`, and map an applied curve to its segment.
 */
#include "workspace/curve_editor.h"

#include "base/json_reader.h"
#include "project/examples.h"
#include "workspace/main_controller.h"
#include "workspace/segment_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace lobewright {
namespace {

CurveCondition condition(std::string id, double position, Derivative d,
                         Nullable<double> value = 0.0) {
  return {std::move(id), position, d, value};
}

// The trailing `std::nullopt` gives the editor no neighbours, so an automatic polynomial builds
// from its own displacements alone.
CurveEditorInput input(CustomCurveDefinition curve, double beta = 90, int decimals = 2) {
  return {1, std::move(curve), beta, decimals, MeasurementUnit::mm, std::nullopt};
}

// With `MatchMode::va` the curve holds S, V and A at both ends, six conditions in all;
// `MatchMode::vaj` adds J for eight.
CustomCurveDefinition defaultCurve(CurveFamily family, MatchMode mode = MatchMode::va) {
  return newCustomCurve(family, 0, 10, mode, "custom-test");
}

// The curve's derivatives per radian at a fraction of the span, from the live build.
Svaj evaluated(const CurveEditor& editor, double fraction) {
  // The span is converted from degrees to radians, so 0.3 of a 90° span evaluates at 0.3·π/2 ≈
  // 0.471 rad from a start of 0.
  const double beta = editor.input().betaDegrees * std::numbers::pi / 180;
  return editor.build()->definition.evaluate(0, beta, fraction * beta);
}

TEST(CurveEditor, BSplinesAreNormalisedOnOpening) {
  struct Case {
    std::optional<int> degree;
    std::optional<int> count;
    std::optional<KnotMode> mode;
    std::optional<std::vector<double>> knots;
    int expectedDegree;
    int expectedCount;
    KnotMode expectedMode;
    std::vector<double> expectedKnots;
  };
  // A B-spline has as many interior knots as coefficients minus the order (degree + 1). With
  // degree 3 and six coefficients that gives 6 − 4 = 2 knots, at 1/3 and 2/3; with degree 5 it
  // gives none; with degree 3 and eight coefficients it gives four knots, at 0.2 to 0.8.
  const Case cases[] = {
      // No degree: at least cubic; six conditions give six coefficients, two interior knots.
      {std::nullopt,
       std::nullopt,
       std::nullopt,
       std::nullopt,
       3,
       6,
       KnotMode::uniform,
       {1.0 / 3, 2.0 / 3}},
      {5, std::nullopt, std::nullopt, std::nullopt, 5, 6, KnotMode::uniform, {}},
      // Too few coefficients for the degree.
      {5, 4, KnotMode::manual, std::nullopt, 5, 6, KnotMode::manual, {}},
      // A stored list of the right length is kept, a double knot included.
      {3,
       8,
       KnotMode::manual,
       std::vector<double>{0.3, 0.3, 0.9, 0.95},
       3,
       8,
       KnotMode::manual,
       {0.3, 0.3, 0.9, 0.95}},
      // The wrong length is replaced by evenly spaced knots.
      {3,
       8,
       KnotMode::manual,
       std::vector<double>{0.5},
       3,
       8,
       KnotMode::manual,
       {0.2, 0.4, 0.6, 0.8}},
  };
  // Each case starts from the same default B-spline and overrides only the stored fields, so the
  // expectations show what opening the editor fills in or corrects.
  for (const Case& c : cases) {
    CustomCurveDefinition curve = defaultCurve(CurveFamily::bSpline);
    curve.degree = c.degree;
    curve.controlPointCount = c.count;
    curve.bSplineKnotMode = c.mode;
    curve.bSplineInteriorKnots = c.knots;
    const CurveEditor editor(input(curve));
    EXPECT_EQ(editor.curve().degree, c.expectedDegree);
    EXPECT_EQ(editor.curve().controlPointCount, c.expectedCount);
    EXPECT_EQ(editor.curve().bSplineKnotMode, c.expectedMode);
    const std::vector<double> knots = editor.interiorKnots();
    ASSERT_EQ(knots.size(), c.expectedKnots.size());
    for (std::size_t i = 0; i < knots.size(); ++i) EXPECT_NEAR(knots[i], c.expectedKnots[i], 1e-15);
  }
}

TEST(CurveEditor, StationsAreTheDistinctInteriorPositions) {
  CustomCurveDefinition curve = defaultCurve(CurveFamily::generalPolynomial);
  curve.conditions.push_back(condition("c1", 0.7, Derivative::v));
  curve.conditions.push_back(condition("c2", 0.3, Derivative::s, 2.0));
  // 1e-12 past 0.3 counts as the same station, so c3's acceleration is read at station 0 instead
  // of making a third station.
  curve.conditions.push_back(condition("c3", 0.3 + 1e-12, Derivative::a));
  const CurveEditor editor(input(curve));
  ASSERT_EQ(editor.stations().size(), 2u);
  EXPECT_DOUBLE_EQ(editor.stations()[0], 0.3);
  EXPECT_DOUBLE_EQ(editor.stations()[1], 0.7);
  EXPECT_EQ(editor.interiorValue(0, Derivative::s), 2.0);
  EXPECT_EQ(editor.interiorValue(0, Derivative::a), 0.0);
  // Station 0.7 holds only a velocity, so its S field is blank.
  EXPECT_EQ(editor.interiorValue(1, Derivative::s), std::nullopt);
}

TEST(CurveEditor, StationsAreInsertedInTheMiddleOfTheirGap) {
  struct Case {
    int decimals;
    std::vector<double> stations;  // percent
    std::size_t before;
    bool allowed;
    double inserted;  // percent
  };
  // A new station goes midway between its neighbours (the span's 0 % and 100 % ends included),
  // rounded to the decimals. The minimum gap is one unit of the last decimal: 0.01 % at two
  // decimals, 1 % at none. Example {0, {1.5}}: the gap is 1.5 % but needs 2 % (two minimum gaps),
  // so the station is refused. Example {2, {10, 90}, 2}: the gap from 90 to 100 gives 95, while
  // `before` = 3 is past the last gap.
  const Case cases[] = {
      {2, {}, 0, true, 50},
      {2, {33.335}, 0, true, 16.67},     // the middle rounded to the decimals
      {2, {50, 50.015}, 1, false, 0},    // a gap below two minimum gaps
      {2, {50, 50.02}, 1, true, 50.01},  // exactly two minimum gaps
      {0, {3}, 0, true, 2},              // 1.5 rounds to 2, still a gap from the next
      {0, {1.5}, 0, false, 0},
      {2, {10, 90}, 2, true, 95},
      {2, {10, 90}, 3, false, 0},
  };
  for (const Case& c : cases) {
    CustomCurveDefinition curve = defaultCurve(CurveFamily::generalPolynomial);
    for (double station : c.stations) {
      // Each id comes from its position so that the S conditions at different stations stay
      // distinct.
      curve.conditions.push_back(
          condition("c" + std::to_string(station), station / 100, Derivative::s, 1.0));
    }
    CurveEditor editor(input(curve, 90, c.decimals));
    ASSERT_EQ(editor.stations().size(), c.stations.size());
    EXPECT_EQ(editor.canInsertStation(c.before), c.allowed) << c.before;
    // Inserting is tried even where it is refused, to show that a refused insert leaves the
    // stations unchanged.
    editor.insertStation(c.before);
    if (!c.allowed) {
      EXPECT_EQ(editor.stations().size(), c.stations.size());
      continue;
    }
    ASSERT_EQ(editor.stations().size(), c.stations.size() + 1);
    EXPECT_NEAR(editor.stations()[c.before] * 100, c.inserted, 1e-9);
    // A new station holds no condition until a value is typed there.
    for (Derivative d : {Derivative::s, Derivative::v, Derivative::a, Derivative::j}) {
      EXPECT_EQ(editor.interiorValue(c.before, d), std::nullopt);
    }
  }
}

TEST(CurveEditor, StationsMoveAndLeaveWithTheirConditions) {
  CustomCurveDefinition curve = defaultCurve(CurveFamily::generalPolynomial);
  curve.polynomialMode = PolynomialMode::conditionDriven;
  curve.conditions.push_back(condition("c1", 0.25, Derivative::s, 2.0));
  curve.conditions.push_back(condition("c2", 0.25, Derivative::v, 1.0));
  curve.conditions.push_back(condition("c3", 0.75, Derivative::s, 8.0));
  CurveEditor editor(input(curve));

  struct Move {
    std::size_t station;
    double percent;
    double expected;  // percent
  };
  // Positions are in percent and are clamped one minimum gap (0.01 %) inside the neighbouring
  // stations and the span's ends. Station 0 sent to 90 stops at 75 − 0.01, −5 becomes 0.01, and
  // station 1 sent to 100 stops at 99.99. The moves apply in order on the same editor.
  const Move moves[] = {
      {0, 40, 40}, {0, 90, 74.99},  // held below the next station by the minimum gap
      {0, 40, 40}, {0, -5, 0.01},  {1, 100, 99.99},
  };
  for (const Move& m : moves) {
    editor.setStationPosition(m.station, m.percent);
    EXPECT_NEAR(editor.stations()[m.station] * 100, m.expected, 1e-9);
  }
  // The conditions went along: the first station still holds S and V, and the curve passes
  // through them at its new place.
  EXPECT_EQ(editor.interiorValue(0, Derivative::s), 2.0);
  EXPECT_EQ(editor.interiorValue(0, Derivative::v), 1.0);
  // The stations go back to 40 % and 75 % so that the build below is checked where station 0's S
  // and V now sit.
  editor.setStationPosition(0, 40);
  editor.setStationPosition(1, 75);
  ASSERT_TRUE(editor.build());
  EXPECT_NEAR(evaluated(editor, 0.4).s, 2.0, 1e-7);
  EXPECT_NEAR(evaluated(editor, 0.4).v, 1.0, 1e-7);

  // Removing a station also removes every condition held there, here the S and V at 40 %.
  editor.removeStation(0);
  ASSERT_EQ(editor.stations().size(), 1u);
  EXPECT_EQ(editor.curve().conditions.size(), 7u);  // S, V, A at both ends and S at 75 %
  EXPECT_EQ(editor.interiorValue(0, Derivative::s), 8.0);

  // Typing and emptying an interior field.
  editor.setInteriorValue(0, Derivative::a, 3.0);
  EXPECT_EQ(editor.interiorValue(0, Derivative::a), 3.0);
  // Typing over an existing value replaces it, so the count rises by one (8) only for the first A
  // typed.
  editor.setInteriorValue(0, Derivative::a, 4.0);
  EXPECT_EQ(editor.interiorValue(0, Derivative::a), 4.0);
  EXPECT_EQ(editor.curve().conditions.size(), 8u);
  // Emptying the field removes the condition, bringing the count back to 7.
  editor.setInteriorValue(0, Derivative::a, std::nullopt);
  EXPECT_EQ(editor.interiorValue(0, Derivative::a), std::nullopt);
  EXPECT_EQ(editor.curve().conditions.size(), 7u);
}

TEST(CurveEditor, AutomaticPolynomialShowsDisplacementUntilItHasStations) {
  CurveEditor editor(input(defaultCurve(CurveFamily::generalPolynomial)));
  EXPECT_TRUE(editor.automaticPolynomial());
  // An automatic polynomial with no stations offers only the displacement row.
  EXPECT_EQ(editor.rows(), std::vector<Derivative>{Derivative::s});
  // Without its neighbours it builds as the straight line between its displacements.
  ASSERT_TRUE(editor.canApply());
  EXPECT_EQ(editor.build()->degree, 1);
  // A straight line over 90° has constant velocity 10 mm / (π/2 rad) ≈ 6.366 mm/rad.
  EXPECT_NEAR(evaluated(editor, 0.3).v, 10 / (std::numbers::pi / 2), 1e-9);
  EXPECT_EQ(editor.statusMessage(), std::nullopt);

  editor.insertStation(0);
  // Once a station exists, all four rows S, V, A and J can be edited.
  EXPECT_EQ(editor.rows().size(), 4u);
  EXPECT_TRUE(editor.endEditable(Derivative::s));
  EXPECT_FALSE(editor.endEditable(Derivative::v));
  // Its end velocity is the neighbours' business: nothing changes it here.
  editor.setEndValue(Derivative::v, CurveEnd::final, 5);
  EXPECT_EQ(editor.endValue(Derivative::v, CurveEnd::final), 0.0);

  const auto applied = editor.apply();
  ASSERT_TRUE(applied);
  // In automatic mode the degree is not stored and follows from the conditions.
  EXPECT_EQ(applied->degree, std::nullopt);
  EXPECT_EQ(applied->conditions.size(), 6u);  // its end V and A stay in the record
}

TEST(CurveEditor, ConditionDrivenEndsCanBeBlank) {
  CustomCurveDefinition curve = defaultCurve(CurveFamily::generalPolynomial);
  curve.label = "mine";
  CurveEditor editor(input(curve));
  editor.setPolynomialMode(PolynomialMode::conditionDriven);
  // Switching drops every end condition but the displacements.
  EXPECT_EQ(editor.curve().conditions.size(), 2u);
  // Two displacements give a line: the degree is the number of conditions minus one.
  EXPECT_EQ(editor.currentDegree(), 1);

  editor.setEndUsed(Derivative::v, CurveEnd::final, true);
  EXPECT_TRUE(editor.endUsed(Derivative::v, CurveEnd::final));
  EXPECT_EQ(editor.endValue(Derivative::v, CurveEnd::final), std::nullopt);
  // Ticking the final velocity adds a blank condition, so three conditions give a quadratic.
  EXPECT_EQ(editor.currentDegree(), 2);
  // The live build reads the blank as a velocity of 0.
  ASSERT_TRUE(editor.build());
  EXPECT_NEAR(evaluated(editor, 1).v, 0, 1e-9);

  editor.setEndValue(Derivative::v, CurveEnd::final, 3);
  EXPECT_EQ(editor.endValue(Derivative::v, CurveEnd::final), 3.0);
  EXPECT_NEAR(evaluated(editor, 1).v, 3, 1e-9);
  // Clearing reports success only for fields that may be left blank.
  EXPECT_TRUE(editor.clearEndValue(Derivative::v, CurveEnd::final));
  EXPECT_EQ(editor.endValue(Derivative::v, CurveEnd::final), std::nullopt);
  // A displacement cannot be left blank.
  EXPECT_FALSE(editor.clearEndValue(Derivative::s, CurveEnd::final));
  EXPECT_EQ(editor.endValue(Derivative::s, CurveEnd::final), 10.0);

  const auto applied = editor.apply();
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->degree, 2);
  // The stored label "mine" does not survive `apply`.
  EXPECT_EQ(applied->label, std::nullopt);
  EXPECT_EQ(applied->polynomialMode, PolynomialMode::conditionDriven);
  ASSERT_EQ(applied->conditions.size(), 3u);
  // The blank velocity is kept in the applied record as a condition without a value.
  EXPECT_EQ(applied->conditions[2].value, std::nullopt);

  editor.setEndUsed(Derivative::v, CurveEnd::final, false);
  EXPECT_FALSE(editor.endUsed(Derivative::v, CurveEnd::final));
  // Unticking drops the velocity condition again, bringing the degree back to 1.
  EXPECT_EQ(editor.currentDegree(), 1);
  // In automatic mode the end derivatives come from the neighbours: nothing to tick.
  editor.setPolynomialMode(PolynomialMode::automatic);
  editor.setEndUsed(Derivative::v, CurveEnd::initial, true);
  EXPECT_FALSE(editor.endUsed(Derivative::v, CurveEnd::initial));
}

TEST(CurveEditor, BSplineBalanceFollowsKnotsAndConditions) {
  CustomCurveDefinition curve = defaultCurve(CurveFamily::bSpline);
  CurveEditor editor(input(curve));
  struct Step {
    const char* what;
    std::function<void(CurveEditor&)> edit;
    int order;
    int totalKnots;
    int interiorKnots;
    BalanceStatus status;
    Message message;
    bool builds;
  };
  // Total knots = 2·order + interior knots, and coefficients = order + interior. The total is
  // truncated, raised to at least 2·order and held to at most order + 24, and the order is held to
  // at most 12. For example, order 4 with 40 knots is held to 28, which gives 20 interior knots
  // and 24 coefficients against 7 conditions, so 17 are missing. The curve builds only when
  // conditions equal coefficients.
  const Step steps[] = {
      {"opened", [](CurveEditor&) {}, 6, 12, 0, BalanceStatus::determined,
       Message{"bSplineSystemDetermined", {{"conditions", "6"}, {"coefficients", "6"}}}, true},
      {"one knot more", [](CurveEditor& e) { e.setTotalKnots(13); }, 6, 13, 1,
       BalanceStatus::underdetermined,
       Message{"bSplineSystemMissingConditions", {{"missing", "1"}}}, false},
      {"a condition at a station",
       [](CurveEditor& e) {
         e.insertStation(0);
         e.setInteriorValue(0, Derivative::s, 5);
       },
       6, 13, 1, BalanceStatus::determined,
       Message{"bSplineSystemDetermined", {{"conditions", "7"}, {"coefficients", "7"}}}, true},
      {"11.9 knots: truncated, at least 2m", [](CurveEditor& e) { e.setTotalKnots(11.9); }, 6, 12,
       0, BalanceStatus::overdetermined,
       Message{"bSplineSystemExcessConditions", {{"excess", "1"}}}, false},
      {"order 4 keeps the interior count", [](CurveEditor& e) { e.setOrder(4); }, 4, 8, 0,
       BalanceStatus::overdetermined, Message{"bSplineSystemExcessConditions", {{"excess", "3"}}},
       false},
      {"total below 2m", [](CurveEditor& e) { e.setTotalKnots(7); }, 4, 8, 0,
       BalanceStatus::overdetermined, Message{"bSplineSystemExcessConditions", {{"excess", "3"}}},
       false},
      {"total above m + 24", [](CurveEditor& e) { e.setTotalKnots(40); }, 4, 28, 20,
       BalanceStatus::underdetermined,
       Message{"bSplineSystemMissingConditions", {{"missing", "17"}}}, false},
      {"order above 12", [](CurveEditor& e) { e.setOrder(13); }, 12, 36, 12,
       BalanceStatus::underdetermined,
       Message{"bSplineSystemMissingConditions", {{"missing", "17"}}}, false},
      {"total below 2m again", [](CurveEditor& e) { e.setTotalKnots(19); }, 12, 24, 0,
       BalanceStatus::underdetermined,
       Message{"bSplineSystemMissingConditions", {{"missing", "5"}}}, false},
      {"order 6, seven coefficients",
       [](CurveEditor& e) {
         e.setOrder(6);
         e.setTotalKnots(13);
       },
       6, 13, 1, BalanceStatus::determined,
       Message{"bSplineSystemDetermined", {{"conditions", "7"}, {"coefficients", "7"}}}, true},
  };
  // The steps run in order on one editor, so each expectation includes every earlier edit.
  for (const Step& step : steps) {
    step.edit(editor);
    const BSplineShape shape = editor.bSplineShape();
    EXPECT_EQ(shape.order, step.order) << step.what;
    EXPECT_EQ(shape.totalKnots, step.totalKnots) << step.what;
    EXPECT_EQ(shape.interiorKnots, step.interiorKnots) << step.what;
    EXPECT_EQ(shape.status, step.status) << step.what;
    EXPECT_EQ(editor.statusMessage(), step.message) << step.what;
    EXPECT_EQ(editor.canApply(), step.builds) << step.what;
    // The interior knot list is resized whenever the count changes.
    EXPECT_EQ(editor.interiorKnots().size(), static_cast<std::size_t>(shape.interiorKnots))
        << step.what;
  }
  // The curve passes through the condition typed at the station.
  EXPECT_NEAR(evaluated(editor, editor.stations()[0]).s, 5, 1e-7);
}

TEST(CurveEditor, ManualKnotsStayInOrderInsideTheSpan) {
  CustomCurveDefinition curve = defaultCurve(CurveFamily::bSpline);
  curve.conditions.push_back(condition("c1", 0.3, Derivative::s, 2));
  curve.conditions.push_back(condition("c2", 0.7, Derivative::s, 8));
  CurveEditor editor(input(curve));
  // At order 6, 14 knots leave two interior knots and eight coefficients, matching the six end
  // conditions plus the two at 0.3 and 0.7.
  editor.setTotalKnots(14);
  // Switching to manual starts the list from the uniform spacing.
  editor.setKnotMode(KnotMode::manual);
  EXPECT_EQ(editor.interiorKnots(), (std::vector<double>{1.0 / 3, 2.0 / 3}));

  struct Case {
    std::size_t knot;
    double percent;
    std::vector<double> expected;
  };
  // A knot is clamped between its neighbours, so it can meet one and form a double knot but never
  // pass it. It stays 0.0001 (0.01 %) inside the span's ends. The cases apply in order on the same
  // list.
  const Case cases[] = {
      {0, 40, {0.4, 2.0 / 3}},     {0, 80, {2.0 / 3, 2.0 / 3}},  // a double knot at the next one
      {1, 10, {2.0 / 3, 2.0 / 3}},                               // never before the previous one
      {0, -3, {0.0001, 2.0 / 3}},  // the minimum gap from the span's start
      {1, 100, {0.0001, 0.9999}},  {1, 50, {0.0001, 0.5}},      {0, 20, {0.2, 0.5}},
  };
  for (const Case& c : cases) {
    editor.setInteriorKnot(c.knot, c.percent);
    const std::vector<double> knots = editor.interiorKnots();
    ASSERT_EQ(knots.size(), 2u);
    EXPECT_NEAR(knots[0], c.expected[0], 1e-15) << c.percent;
    EXPECT_NEAR(knots[1], c.expected[1], 1e-15) << c.percent;
  }
  // The live build uses them: its knot vector carries them between the clamped ends.
  ASSERT_TRUE(editor.build());
  const std::vector<double>& built = editor.build()->knots;
  // Order 6 gives six clamped knots at each end, so the interior knots sit at indices 6 and 7 of
  // the 14.
  ASSERT_EQ(built.size(), 14u);
  EXPECT_DOUBLE_EQ(built[6], 0.2);
  EXPECT_DOUBLE_EQ(built[7], 0.5);
  EXPECT_NEAR(evaluated(editor, 0.3).s, 2, 1e-7);
  EXPECT_NEAR(evaluated(editor, 0.7).s, 8, 1e-7);

  // Uniform mode keeps the list for later, unused by the build.
  editor.setKnotMode(KnotMode::uniform);
  EXPECT_EQ(editor.interiorKnots(), (std::vector<double>{0.2, 0.5}));
  // In uniform mode the build spaces the interior knots evenly and ignores the stored manual ones.
  EXPECT_DOUBLE_EQ(editor.build()->knots[6], 1.0 / 3);
  const auto applied = editor.apply();
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->degree, 5);
  EXPECT_EQ(applied->controlPointCount, 8);
  EXPECT_EQ(applied->bSplineKnotMode, KnotMode::uniform);
  EXPECT_EQ(applied->bSplineInteriorKnots, (std::vector<double>{0.2, 0.5}));
}

TEST(CurveEditor, ApplyHandsNothingOverWhileTheCurveFails) {
  CustomCurveDefinition curve = defaultCurve(CurveFamily::generalPolynomial);
  curve.polynomialMode = PolynomialMode::conditionDriven;
  curve.conditions.push_back(condition("c1", 0.2, Derivative::j, 1));
  curve.conditions.push_back(condition("c2", 0.8, Derivative::j, 2));
  // S at both ends and J at two places: a cubic's constant jerk cannot take both values.
  curve.conditions.erase(curve.conditions.begin() + 2, curve.conditions.begin() + 6);
  CurveEditor editor(input(curve));
  // The editor is unusable from opening, so `apply` returns nothing and raises the
  // "customCurveInvalid" alert.
  EXPECT_FALSE(editor.canApply());
  EXPECT_EQ(editor.apply(), std::nullopt);
  EXPECT_EQ(editor.alert(), (Message{"customCurveInvalid", {}}));
  // Any edit clears the alert; this one also makes the system solvable.
  editor.setInteriorValue(1, Derivative::j, 1);
  EXPECT_EQ(editor.alert(), std::nullopt);
  EXPECT_FALSE(editor.canApply());
  editor.removeStation(1);
  // With the second jerk condition gone, the remaining conditions can be met.
  EXPECT_TRUE(editor.canApply());

  // No span, no curve.
  CurveEditor flat(input(defaultCurve(CurveFamily::bSpline), 0));
  EXPECT_FALSE(flat.canApply());
}

TEST(CurveEditor, SnapshotsAreReadOnlyWhenUsable) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(1));
  CurveEditorInput written = *newCurveEditorInput(controller, 1, CurveFamily::bSpline);
  // The instance is swapped for a `vaj` curve to check that all eight of its conditions go through
  // the snapshot.
  written.instance = defaultCurve(CurveFamily::bSpline, MatchMode::vaj);
  const auto read = readCurveEditorSnapshot(curveEditorSnapshotJson(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->segmentIndex, 1u);
  EXPECT_EQ(read->betaDegrees, 90);
  EXPECT_EQ(read->instance.id, "custom-test");
  EXPECT_EQ(read->instance.conditions.size(), 8u);
  // Writing the snapshot that was read back gives identical JSON.
  EXPECT_EQ(curveEditorSnapshotJson(*read), curveEditorSnapshotJson(written));

  const std::string curve = R"({"id":"custom-x","family":"b-spline","conditions":[)"
                            R"({"id":"a","position":0,"derivative":"s","value":0},)"
                            R"({"id":"b","position":1,"derivative":"s","value":null}]})";
  // Each snapshot wraps the same minimal B-spline, whose final displacement is null, so only the
  // surrounding fields decide whether the snapshot can be used.
  const auto snapshot = [&](const std::string& rest) {
    return R"({"instance":)" + curve + "," + rest + "}";
  };
  struct Case {
    std::string text;
    bool usable;
  };
  // A snapshot is unusable without a positive span, with a segment index that is not a
  // non-negative whole number, with a missing index, with a null instance or an unknown curve
  // family, or when the JSON is malformed.
  const Case cases[] = {
      {snapshot(R"("segmentIndex":0,"betaDegrees":45)"), true},
      {snapshot(R"("segmentIndex":0,"betaDegrees":0)"), false},
      {snapshot(R"("segmentIndex":0,"betaDegrees":-3)"), false},
      {snapshot(R"("segmentIndex":-1,"betaDegrees":45)"), false},
      {snapshot(R"("segmentIndex":1.5,"betaDegrees":45)"), false},
      {snapshot(R"("segmentIndex":"1","betaDegrees":45)"), false},
      {snapshot(R"("betaDegrees":45)"), false},
      {R"({"instance":null,"segmentIndex":0,"betaDegrees":45})", false},
      {R"({"instance":{"id":"custom-x","family":"circle","conditions":[]},"segmentIndex":0,)"
       R"("betaDegrees":45})",
       false},
      {"{", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readCurveEditorSnapshot(c.text).has_value(), c.usable) << c.text;
  // Decimals and unit default when absent, decimals clamped when out of range.
  auto defaults = readCurveEditorSnapshot(snapshot(R"("segmentIndex":0,"betaDegrees":45)"));
  EXPECT_EQ(defaults->displayDecimalPlaces, 2);
  EXPECT_EQ(defaults->measurementUnit, MeasurementUnit::mm);
  auto clamped = readCurveEditorSnapshot(snapshot(
      R"("segmentIndex":0,"betaDegrees":45,"displayDecimalPlaces":12,"measurementUnit":"in")"));
  // 12 decimals are clamped to 8.
  EXPECT_EQ(clamped->displayDecimalPlaces, 8);
  EXPECT_EQ(clamped->measurementUnit, MeasurementUnit::in);
}

TEST(CurveEditor, OpensOnTheSegmentsCurveOrANewOne) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(1));
  const std::string before = controller.project().selectedCurves[1];
  const auto fresh = newCurveEditorInput(controller, 1, CurveFamily::generalPolynomial);
  ASSERT_TRUE(fresh);
  // The new curve runs between the segment's own displacements and stays out of the project.
  const auto& points = controller.points();
  // Conditions 0 and 1 of the new curve are its start and end displacements, taken from points 1
  // and 2, and its span is the difference between their x values.
  EXPECT_EQ(fresh->instance.conditions[0].value, points[1].y);
  EXPECT_EQ(fresh->instance.conditions[1].value, points[2].y);
  EXPECT_EQ(fresh->betaDegrees, points[2].x - points[1].x);
  EXPECT_TRUE(controller.customCurves().empty());
  EXPECT_EQ(controller.project().selectedCurves[1], before);
  // No input is made for a segment index past the end.
  EXPECT_FALSE(newCurveEditorInput(controller, 9, CurveFamily::bSpline));

  // A library law has no curve to edit; an installed custom curve opens as a copy.
  EXPECT_FALSE(customCurveEditorInput(controller, 1));
  // Installing the new curve on segment 1 makes it the custom curve that opens for that segment.
  controller.setSegments(withEditedCustomCurve(controller.segments(), 1, fresh->instance));
  const auto edited = customCurveEditorInput(controller, 1);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->instance.id, fresh->instance.id);
  EXPECT_EQ(edited->segmentIndex, 1u);
  // Segment 0 still uses a library law, so it has nothing to edit.
  EXPECT_FALSE(customCurveEditorInput(controller, 0));
}

TEST(CurveEditor, AppliedCurveGoesToItsSegment) {
  const std::vector<std::string> curves{"C5", "custom-a", "", "custom-b"};
  struct Case {
    std::string id;
    std::optional<std::size_t> openedFor;
    std::optional<std::size_t> segment;
  };
  // The id is looked up among the segments' curves first; otherwise the segment the editor was
  // opened for is used, if it exists. Index 4 is past the four segments, so it gives nothing.
  const Case cases[] = {
      {"custom-b", std::nullopt, 3},
      {"custom-a", 2, 1},  // the segment using it wins over a stale opening
      {"custom-new", 2, 2},
      {"custom-new", 0, 0},  // a new curve replaces the segment's library law
      {"custom-new", 4, std::nullopt},
      {"custom-new", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editedCurveSegment(curves, c.id, c.openedFor), c.segment) << c.id;
  }
}

TEST(CurveEditor, HeadingsAndRowLabels) {
  // Headings show segments numbered from 1, so index 1 is "Segment 2".
  EXPECT_EQ(curveEditorHeading(1, CurveFamily::bSpline, Language::en), "Segment 2 · BS - B-Spline");
  EXPECT_EQ(curveEditorHeading(0, CurveFamily::generalPolynomial, Language::pt),
            "Segmento 1 · PO - Polinômio geral");
  EXPECT_EQ(curveEditorWindowTitle(CurveFamily::bSpline, Language::en),
            "Curve conditions — B-Spline");
  struct Case {
    Derivative quantity;
    MeasurementUnit unit;
    Language language;
    std::string label;
  };
  // Portuguese labels use E and P for S and J and "pol" for inches, while the units per radian are
  // the same in both languages.
  const Case cases[] = {
      {Derivative::s, MeasurementUnit::mm, Language::en, "S (mm)"},
      {Derivative::s, MeasurementUnit::mm, Language::pt, "E (mm)"},
      {Derivative::v, MeasurementUnit::in, Language::en, "V (in/rad)"},
      {Derivative::a, MeasurementUnit::in, Language::pt, "A (pol/rad²)"},
      {Derivative::j, MeasurementUnit::mm, Language::pt, "P (mm/rad³)"},
      {Derivative::j, MeasurementUnit::in, Language::en, "J (in/rad³)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(conditionRowLabel(c.quantity, c.unit, c.language), c.label);
  }
}

}  // namespace
}  // namespace lobewright
