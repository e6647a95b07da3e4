/*
 * Tests for the junction diagnosis, which gives one diagnostic per junction between consecutive
 * segments and wraps the last segment back to segment 0. When the points stop short of 360°, it
 * adds a closing dwell and that dwell's junctions. Each junction is classified as continuous,
 * adjustable, structural or closure under the va or vaj match mode. Each diagnostic carries the
 * displacement, velocity, acceleration and jerk gaps, taken as the outgoing law's end value minus
 * the incoming law's start value, and the means that could correct it. The tests check the gaps
 * against library laws evaluated directly through lawAt. They also check that custom curves are
 * coupled to their neighbours and that evaluateJunctions closes and evaluates the cycle.
 */
#include "correction/junctions.h"

#include "engine/catalogue.h"
#include "engine/custom_curve.h"
#include "engine/cycle.h"
#include "project/examples.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lobewright {

// Lets GoogleTest print a JunctionKind by its text instead of its raw value, so mismatched kind
// vectors read clearly in failure messages.
void PrintTo(JunctionKind kind, std::ostream* out) {
  *out << enumText(kind);
}

namespace {

using Curves = std::vector<std::string>;
using Kinds = std::vector<JunctionKind>;

// Short names keep the expected-kind rows of the case tables on one line.
constexpr auto kContinuous = JunctionKind::continuous;
constexpr auto kAdjustable = JunctionKind::adjustable;
constexpr auto kStructural = JunctionKind::structural;
constexpr auto kClosure = JunctionKind::closure;

using test::pointsOf;

// Keeps the diagnostics' order, so a whole classification can be compared in a single EXPECT_EQ.
Kinds kindsOf(const std::vector<JunctionDiagnostic>& diagnostics) {
  Kinds kinds;
  for (const JunctionDiagnostic& d : diagnostics) kinds.push_back(d.kind);
  return kinds;
}

// A library law evaluated directly at the start or end of its segment.
Svaj lawAt(const char* code, double y0, double y1, double spanDegrees, bool atEnd) {
  // Degrees to radians, so a span of 180 becomes pi and the end of the segment sits at beta.
  const double beta = spanDegrees * (std::numbers::pi / 180);
  // Only the size of the stroke is passed, so (0, 10) and (10, 0) evaluate the same law over a
  // stroke of 10. The code must name a library curve, because the lookup result is dereferenced
  // without a check.
  return findLibraryCurve(code)->evaluate(std::fabs(y1 - y0), beta, atEnd ? beta : 0);
}

// A polynomial through the given conditions, as the user would set it in the editor.
CustomCurveDefinition conditioned(std::string id, double y0, double y1,
                                  std::vector<std::pair<std::string, double>> ends) {
  // The two s conditions pin the displacement to y0 at position 0 and y1 at position 1; every
  // extra condition is appended after them.
  CustomCurveDefinition curve;
  curve.id = std::move(id);
  curve.family = CurveFamily::generalPolynomial;
  curve.polynomialMode = PolynomialMode::conditionDriven;
  curve.conditions = {{"s0", 0, Derivative::s, y0}, {"s1", 1, Derivative::s, y1}};
  for (const auto& [name, value] : ends) {
    // The first letter names the derivative and the second picks the end, so "j1" becomes the jerk
    // at position 1 and "a0" the acceleration at position 0. A first letter that does not parse
    // fails here, because the optional is dereferenced.
    const Derivative d = *parseEnum<Derivative>(name.substr(0, 1));
    curve.conditions.push_back({name, name[1] == '0' ? 0.0 : 1.0, d, value});
  }
  return curve;
}

// A P345 rise and fall agree in velocity and acceleration at both junctions, so va finds nothing
// to correct. Under vaj the jerk jump makes both junctions structural.
TEST(DiagnoseJunctions, RiseAndFallMeetSmoothlyExceptInJerk) {
  const auto points = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  const Curves curves = {"P345-S", "P345-D"};
  const auto va = diagnoseJunctions(points, curves, MatchMode::va);
  ASSERT_EQ(va.size(), 2u);
  EXPECT_EQ(kindsOf(va), (Kinds{kContinuous, kContinuous}));
  // A continuous junction offers no means of correction.
  EXPECT_TRUE(va[0].adjustableBy.empty());
  EXPECT_EQ(va[1].fromSegment, 1u);
  EXPECT_EQ(va[1].toSegment, 0u);
  EXPECT_EQ(va[1].fromCurve, "P345-D");
  EXPECT_EQ(va[1].toCurve, "P345-S");
  // The jerk still jumps, measured on the laws themselves.
  const double jump = lawAt("P345-S", 0, 10, 180, true).j - lawAt("P345-D", 10, 0, 180, false).j;
  EXPECT_GT(jump, 0);
  // The gap is the rise's end jerk minus the fall's start jerk, and it matches the direct
  // evaluation to rounding.
  EXPECT_NEAR(va[0].jerkGap, jump, 1e-12);

  const auto vaj = diagnoseJunctions(points, curves, MatchMode::vaj);
  EXPECT_EQ(kindsOf(vaj), (Kinds{kStructural, kStructural}));
  // A structural junction between library laws lists curve, transition and conditioned, in that
  // order, and never length.
  EXPECT_EQ(std::vector<CorrectionMeans>(vaj[0].adjustableBy.begin(), vaj[0].adjustableBy.end()),
            (std::vector<CorrectionMeans>{CorrectionMeans::curve, CorrectionMeans::transition,
                                          CorrectionMeans::conditioned}));
}

// Same-sign velocities that differ only in size (2 against 1) are adjustable, a nonzero velocity
// meeting zero is structural, and a jerk mismatch matters only under vaj.
TEST(DiagnoseJunctions, ClassifiesEachJunction) {
  const auto p345 = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  // A cycle ending short of 360° gains a closing dwell and so yields three kinds for two curves.
  // Empty or unknown curve entries hold the height and count as continuous.
  const struct {
    const char* name;
    std::vector<Point> points;
    Curves curves;
    std::vector<CustomCurveDefinition> custom;
    MatchMode mode;
    Kinds kinds;
  } cases[] = {
      {"a dwell at another height after a rise",
       pointsOf({{0, 0}, {180, 10}, {270, 12}, {360, 0}}),
       {"P345-S", "W", "P345-D"},
       {},
       MatchMode::va,
       {kStructural, kContinuous, kContinuous}},
      {"a cycle ending at 5 mm before 360°",
       pointsOf({{0, 0}, {150, 10}, {300, 5}}),
       {"P345-S", "P345-D"},
       {},
       MatchMode::va,
       {kContinuous, kClosure, kContinuous}},
      {"closure wins over a sign mismatch",
       pointsOf({{0, 0}, {150, 10}, {300, 5}}),
       {"P345-S", "C3"},
       {},
       MatchMode::va,
       {kContinuous, kClosure, kContinuous}},
      {"a closing dwell at the right height is no closure",
       pointsOf({{0, 0}, {150, 10}, {300, 0}}),
       {"P345-S", "C3"},
       {},
       MatchMode::va,
       {kContinuous, kStructural, kContinuous}},
      {"velocities 2 and 1: adjustable",
       p345,
       {"custom-up", "custom-down"},
       {conditioned("custom-up", 0, 10, {{"v0", 0}, {"v1", 2}, {"a0", 0}, {"a1", 0}}),
        conditioned("custom-down", 10, 0, {{"v0", 1}, {"v1", 0}, {"a0", 0}, {"a1", 0}})},
       MatchMode::va,
       {kAdjustable, kContinuous}},
      {"velocities 2 and 0: structural",
       p345,
       {"custom-up", "custom-down"},
       {conditioned("custom-up", 0, 10, {{"v0", 0}, {"v1", 2}, {"a0", 0}, {"a1", 0}}),
        conditioned("custom-down", 10, 0, {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}})},
       MatchMode::va,
       {kStructural, kContinuous}},
      {"jerk 3 then -4 under va",
       p345,
       {"custom-up", "custom-down"},
       {conditioned("custom-up", 0, 10, {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}, {"j1", 3}}),
        conditioned("custom-down", 10, 0,
                    {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}, {"j0", -4}})},
       MatchMode::va,
       {kContinuous, kContinuous}},
      {"jerk 3 then -4 under vaj",
       p345,
       {"custom-up", "custom-down"},
       {conditioned("custom-up", 0, 10,
                    {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}, {"j0", 0}, {"j1", 3}}),
        conditioned("custom-down", 10, 0,
                    {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}, {"j0", -4}, {"j1", 0}})},
       MatchMode::vaj,
       {kStructural, kContinuous}},
      {"jerk 3 then 4 under vaj: only magnitudes differ",
       p345,
       {"custom-up", "custom-down"},
       {conditioned("custom-up", 0, 10,
                    {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}, {"j0", 0}, {"j1", 3}}),
        conditioned("custom-down", 10, 0,
                    {{"v0", 0}, {"v1", 0}, {"a0", 0}, {"a1", 0}, {"j0", 4}, {"j1", 0}})},
       MatchMode::vaj,
       {kAdjustable, kContinuous}},
      {"empty and unknown entries hold the second point",
       pointsOf({{0, 0}, {180, 10}, {270, 10}, {300, 0}, {360, 0}}),
       {"P345-S", "", "P345-D", "custom-missing"},
       {},
       MatchMode::va,
       {kContinuous, kContinuous, kContinuous, kContinuous}},
      {"a zero-span dwell is a dwell",
       pointsOf({{0, 0}, {90, 10}, {90, 10}, {360, 0}}),
       {"P345-S", "W", "P345-D"},
       {},
       MatchMode::va,
       {kContinuous, kContinuous, kContinuous}},
      {"a law over a zero span cannot be adjusted",
       pointsOf({{0, 0}, {90, 10}, {90, 20}, {360, 0}}),
       {"P345-S", "P345-S", "P345-D"},
       {},
       MatchMode::va,
       {kStructural, kStructural, kContinuous}},
      {"a law over a zero span cannot be adjusted, whatever the signs beside it",
       pointsOf({{0, 20}, {90, 10}, {90, 0}, {360, 20}}),
       {"custom-down", "P345-D", "P345-S"},
       {conditioned("custom-down", 20, 10, {{"v0", 0}, {"v1", -1}, {"a0", 0}, {"a1", -1}})},
       MatchMode::va,
       {kStructural, kStructural, kContinuous}},
  };
  for (const auto& c : cases) {
    const auto diagnostics = diagnoseJunctions(c.points, c.curves, c.mode, c.custom);
    EXPECT_EQ(kindsOf(diagnostics), c.kinds) << c.name;
    for (const JunctionDiagnostic& d : diagnostics) {
      // In every case, a junction lists no means exactly when it is continuous.
      EXPECT_EQ(d.adjustableBy.empty(), d.kind == kContinuous) << c.name;
    }
  }
}

TEST(DiagnoseJunctions, GapsAreTheLawsOwnBoundaryValues) {
  const auto points = pointsOf({{0, 0}, {180, 10}, {270, 12}, {360, 0}});
  const auto d = diagnoseJunctions(points, Curves{"P345-S", "W", "P345-D"});
  // The rise ends at 10 and the dwell holds 12, so the gap is 10 − 12 = −2.
  EXPECT_NEAR(d[0].displacementGap, -2, 1e-12);
  // The dwell has no velocity, so the gap is just the rise's end velocity, and it matches exactly.
  EXPECT_EQ(d[0].velocityGap, lawAt("P345-S", 0, 10, 180, true).v);

  // Closing at 300°: the last point at 5 mm, the closing dwell at the first point's 0 mm.
  const auto open =
      diagnoseJunctions(pointsOf({{0, 0}, {150, 10}, {300, 5}}), Curves{"P345-S", "C3"});
  ASSERT_EQ(open.size(), 3u);
  // C3 ends the last segment at 5 while the closing dwell sits at the first point's 0, giving 5 −
  // 0 = 5.
  EXPECT_NEAR(open[1].displacementGap, 5, 1e-12);
  // The added closing dwell is reported under the code "W", and its junction wraps back to segment
  // 0.
  EXPECT_EQ(open[1].toCurve, "W");
  EXPECT_EQ(open[2].fromCurve, "W");
  EXPECT_EQ(open[2].toSegment, 0u);
  EXPECT_EQ(open[1].velocityGap, lawAt("C3", 10, 5, 150, true).v);
  // Unlike a structural junction, a closure junction can also be corrected by length.
  EXPECT_EQ(
      std::vector<CorrectionMeans>(open[1].adjustableBy.begin(), open[1].adjustableBy.end()),
      (std::vector<CorrectionMeans>{CorrectionMeans::length, CorrectionMeans::curve,
                                    CorrectionMeans::transition, CorrectionMeans::conditioned}));

  // Example 3: every junction from the laws evaluated one by one.
  const Project example = exampleProject(3);
  const auto three = diagnoseJunctions(example.points, example.selectedCurves, MatchMode::vaj);
  // Example 3 has eight segments and reaches 360°, so there is no closing dwell and there are
  // exactly eight junctions.
  ASSERT_EQ(three.size(), 8u);
  const auto& p = example.points;
  // Rebuilds each segment's boundary values. A dwell holds its end height with zero derivatives. A
  // law is shifted so that its own start lands on p[k].y, which is why s is p[k].y + value.s −
  // origin.s.
  const auto ends = [&](std::size_t k, bool atEnd) {
    const std::string& code = example.selectedCurves[k];
    if (code == "W") return Svaj{p[k + 1].y, 0, 0, 0};
    const Svaj value = lawAt(code.c_str(), p[k].y, p[k + 1].y, p[k + 1].x - p[k].x, atEnd);
    const Svaj origin = lawAt(code.c_str(), p[k].y, p[k + 1].y, p[k + 1].x - p[k].x, false);
    return Svaj{p[k].y + value.s - origin.s, value.v, value.a, value.j};
  };
  for (std::size_t k = 0; k < 8; ++k) {
    const Svaj left = ends(k, true);
    // The modulo sends the last segment's junction back to segment 0.
    const Svaj right = ends((k + 1) % 8, false);
    // Only the displacement needs a tolerance, because the shift adds rounding; the derivatives
    // come straight from the laws and must match exactly.
    EXPECT_NEAR(three[k].displacementGap, left.s - right.s, 1e-12) << k;
    EXPECT_EQ(three[k].velocityGap, left.v - right.v) << k;
    EXPECT_EQ(three[k].accelerationGap, left.a - right.a) << k;
    EXPECT_EQ(three[k].jerkGap, left.j - right.j) << k;
  }
  EXPECT_EQ(kindsOf(three), (Kinds{kStructural, kStructural, kStructural, kStructural, kStructural,
                                   kContinuous, kContinuous, kStructural}));
  // Without a mode argument the same eight junctions all count as continuous, while under vaj only
  // two of them do.
  EXPECT_EQ(kindsOf(diagnoseJunctions(example.points, example.selectedCurves)),
            Kinds(8, kContinuous));
}

// One curve for two segments, ending at 300°: the missing curve becomes "", and a closing dwell to
// (360, 0) is appended and flagged by hasGhost.
TEST(EvaluateJunctions, ClosesCouplesAndEvaluates) {
  // The closing dwell lands after the last point even when curves are missing.
  const EvaluatedConfiguration config = evaluateJunctions(pointsOf({{0, 0}, {180, 10}, {300, 10}}),
                                                          Curves{"P345-S"}, {}, MatchMode::va);
  EXPECT_TRUE(config.hasGhost);
  EXPECT_EQ(config.curves, (Curves{"P345-S", "", "W"}));
  ASSERT_EQ(config.points.size(), 4u);
  EXPECT_EQ(config.points[3].x, 360);
  EXPECT_EQ(config.points[3].y, 0);
  // The betas are the spans in degrees: 180 − 0, 300 − 180 and 360 − 300.
  EXPECT_EQ(config.betas, (std::vector<double>{180, 120, 60}));
  ASSERT_EQ(config.evaluated.size(), 3u);
  // The segment with an empty curve starts at the previous end height of 10.
  EXPECT_EQ(config.evaluated[1].start, 10);
  EXPECT_EQ(config.evaluated[2].start, 0);
  EXPECT_EQ(config.evaluated[2].end, 0);

  const EvaluatedConfiguration closed = evaluateJunctions(
      pointsOf({{0, 0}, {180, 10}, {360, 0}}), Curves{"P345-S", "P345-D"}, {}, MatchMode::va);
  // A cycle that already reaches 360° at its starting height gets no added dwell.
  EXPECT_FALSE(closed.hasGhost);
  EXPECT_EQ(closed.evaluated.size(), 2u);
}

TEST(DiagnoseJunctions, CustomCurvesAreCoupledToTheirNeighbours) {
  // An automatic polynomial fall after a P345 rise takes the rise's end values as its start and
  // the rise's start values as its end, jerk included under vaj.
  const auto points = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  for (const MatchMode mode : {MatchMode::va, MatchMode::vaj}) {
    CustomCurveDefinition fall =
        newCustomCurve(CurveFamily::generalPolynomial, 10, 0, mode, "custom-auto-fall");
    // Clearing the mode leaves the polynomial without a condition-driven setting, which is the
    // automatic case described above.
    fall.polynomialMode.reset();
    const auto d = diagnoseJunctions(points, Curves{"P345-S", "custom-auto-fall"}, mode,
                                     std::vector<CustomCurveDefinition>{fall});
    // The mode is streamed into the message so a failure names which pass broke.
    EXPECT_EQ(kindsOf(d), (Kinds{kContinuous, kContinuous})) << enumText(mode);
  }

  // A curve that cannot be built fails the diagnosis with its own error, told its segment and
  // family exactly as the cycle solver tells them.
  CustomCurveDefinition broken;
  // A B-spline given only its two s conditions. The cycle solver below must reject it, or the test
  // stops at the ASSERT.
  broken.id = "custom-broken";
  broken.family = CurveFamily::bSpline;
  broken.degree = 3;
  broken.controlPointCount = 4;
  broken.conditions = {{"s0", 0, Derivative::s, 10.0}, {"s1", 1, Derivative::s, 0.0}};
  const Curves curves = {"P345-S", "custom-broken"};
  const std::vector<CustomCurveDefinition> custom = {broken};
  std::optional<CustomCurveError> solved;
  try {
    // Each curve is given as its own single-entry list for its segment.
    solveCycle(points, std::vector<Curves>{{curves[0]}, {curves[1]}}, 1, false, MatchMode::vaj,
               custom);
  } catch (const CustomCurveError& e) {
    solved = e;
  }
  // This only checks that the solver failed; its error is then the reference for what the
  // diagnosis must raise.
  ASSERT_TRUE(solved.has_value());
  try {
    diagnoseJunctions(points, curves, MatchMode::vaj, custom);
    // Reaching this line means the diagnosis returned instead of throwing.
    FAIL() << "the broken curve was diagnosed";
  } catch (const CustomCurveError& e) {
    EXPECT_EQ(e.code(), solved->code());
    // The broken curve is the second entry, so its segment index is 1.
    EXPECT_EQ(e.segment(), std::optional<std::size_t>(1));
    EXPECT_EQ(e.family(), std::optional(CurveFamily::bSpline));
    EXPECT_EQ(e.asMessage().text(Language::en), solved->asMessage().text(Language::en));
  }
}

}  // namespace
}  // namespace lobewright
