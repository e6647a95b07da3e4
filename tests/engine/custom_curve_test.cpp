/*
 * Checks how custom motion laws are built from conditions placed at positions u in [0, 1] of a
 * segment's span. It covers the dense solver under the fit, polynomial degree and coefficients
 * (including minimum-norm fits), default curves per family and match mode, and input refused with
 * a stable error code. It also checks duplicate merging and sorting, that both families meet their
 * conditions with consistent derivatives, and the messages of errors raised in a cycle or on their
 * own. buildCustomCurve(definition, β) returns the coefficients, the degree, the largest residual
 * and an evaluable definition. Failures throw CustomCurveError, whose code(), segment() and
 * asMessage() the last test reads.
 */
#include "engine/custom_curve.h"

#include "engine/bspline_curve.h"
#include "engine/cycle.h"
#include "engine/linear_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace lobewright {
namespace {

constexpr double kPi = std::numbers::pi;

// The default id uses std::to_string, which keeps six decimals, so 0.3 and 0.300000000000001 get
// the same id. Tests that put two conditions at one place pass explicit ids.
CurveCondition cond(double position, Derivative d, Nullable<double> value, std::string id = "") {
  if (id.empty()) id = "c" + std::to_string(position) + std::string(enumText(d));
  return {id, position, d, value};
}

// Every curve made here has the id "custom-test", which the cycle test names among its candidates.
CustomCurveDefinition polynomial(std::vector<CurveCondition> conditions) {
  CustomCurveDefinition curve;
  curve.id = "custom-test";
  curve.family = CurveFamily::generalPolynomial;
  curve.conditions = std::move(conditions);
  return curve;
}

// Turns a refusal into its code, or "built" when the curve builds; other exception types pass
// through.
std::string failure(const CustomCurveDefinition& curve, double beta) {
  try {
    buildCustomCurve(curve, beta);
  } catch (const CustomCurveError& e) {
    return e.code();
  }
  return "built";
}

// A rise from 0 to 10 at rest at both ends: six conditions fix the quintic 10(10u³ − 15u⁴ + 6u⁵).
const std::vector<CurveCondition> kRest345 = {
    cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 10.0), cond(0, Derivative::v, 0.0),
    cond(1, Derivative::v, 0.0), cond(0, Derivative::a, 0.0),  cond(1, Derivative::a, 0.0)};

TEST(LinearSystem, SolvesBadlyScaledSystemsAndRefusesSingularOnes) {
  Matrix m(3, 3);
  // Entries span 1e-8 to 4e6, so a solver that does not pivot or scale would lose the answer.
  const double values[] = {1e-8, 2e-8, 0, 3, 1, 4e6, 0, 5, 1e6};
  std::copy(std::begin(values), std::end(values), m.data.begin());
  const std::vector<double> x = {1, -2, 0.5};
  std::vector<double> b(3, 0.0);
  // b is computed from the chosen x through m(r, c), so the expected solution is known exactly
  // whatever the storage layout.
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) b[r] += m(r, c) * x[c];
  }
  const std::optional<std::vector<double>> solved = solveLinearSystem(m, b);
  ASSERT_TRUE(solved);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR((*solved)[c], x[c], 1e-10);

  Matrix dependent(2, 2);
  // The second row is twice the first, so the matrix is singular.
  dependent.data = {1, 2, 2, 4};
  EXPECT_FALSE(solveLinearSystem(dependent, {1, 2}));
  // Empty, non-square and size-mismatched systems give no solution rather than throwing.
  EXPECT_FALSE(solveLinearSystem(Matrix(0, 0), {}));
  EXPECT_FALSE(solveLinearSystem(Matrix(2, 3), {1, 2}));
  EXPECT_FALSE(solveLinearSystem(Matrix(2, 2), {1}));
}

TEST(GeneralPolynomial, DegreeAndCoefficients) {
  const struct {
    const char* name;
    std::vector<CurveCondition> conditions;
    std::vector<double> coefficients;
  } cases[] = {
      {"a straight line", {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 10.0)}, {0, 10}},
      {"the 3-4-5 law", kRest345, {0, 0, 0, 100, -150, 60}},
      // Three conditions, four coefficients: c0 = 0, c3 = 0, c1 + c2 = 10 at minimum norm.
      {"minimum norm",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 10.0), cond(0, Derivative::j, 0.0)},
       {0, 5, 5, 0}},
      {"the 4-5-6-7 law",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0), cond(0, Derivative::v, 0.0),
        cond(1, Derivative::v, 0.0), cond(0, Derivative::a, 0.0), cond(1, Derivative::a, 0.0),
        cond(0, Derivative::j, 0.0), cond(1, Derivative::j, 0.0)},
       {0, 0, 0, 0, 35, -84, 70, -20}},
  };
  for (const auto& c : cases) {
    // β = π/2 leaves the coefficients unchanged, since they are polynomial coefficients in u; β
    // only scales the derivatives.
    const BuiltCustomCurve built = buildCustomCurve(polynomial(c.conditions), kPi / 2);
    ASSERT_EQ(built.coefficients.size(), c.coefficients.size()) << c.name;
    EXPECT_EQ(built.degree, static_cast<int>(c.coefficients.size()) - 1);
    for (std::size_t i = 0; i < c.coefficients.size(); ++i) {
      EXPECT_NEAR(built.coefficients[i], c.coefficients[i], 1e-9) << c.name << " c" << i;
    }
  }
  const BuiltCustomCurve line = buildCustomCurve(
      polynomial({cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 10.0)}), kPi / 2);
  // V = (dS/du)/β = 10/(π/2) ≈ 6.366 at any θ, here 0.7.
  EXPECT_NEAR(line.definition.evaluate(0, 0, 0.7).v, 10 / (kPi / 2), 1e-12);
  EXPECT_EQ(line.definition.name(), "custom-test");
  // The boundary summary comes from the end conditions.
  const BuiltCustomCurve ends =
      buildCustomCurve(polynomial({cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 10.0),
                                   cond(1, Derivative::v, -2.0)}),
                       1);
  // The summary comes from the ends: s(0) = 0 gives "0", s(1) = 10 gives "L", and a negative end
  // velocity gives "-V".
  EXPECT_EQ(ends.definition.endpoints().startS, "0");
  EXPECT_EQ(ends.definition.endpoints().endS, "L");
  EXPECT_EQ(ends.definition.endpoints().startV, "0");
  EXPECT_EQ(ends.definition.endpoints().endV, "-V");
}

TEST(GeneralPolynomial, DefaultCurveIsThe345Law) {
  // Start 0, end 10 under va gives the six rest conditions, the same system as the 3-4-5 law.
  const CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::generalPolynomial, 0, 10, MatchMode::va, "custom-x");
  const BuiltCustomCurve built = buildCustomCurve(curve, 1.3);
  const LibraryCurve& p345 = *findLibraryCurve("P345-S");
  for (int i = 0; i <= 20; ++i) {
    const double theta = i / 20.0 * 1.3;
    const Svaj custom = built.definition.evaluate(99, 99, theta);  // L and β are ignored
    const Svaj library = p345.evaluate(10, 1.3, theta);
    EXPECT_NEAR(custom.s, library.s, 1e-9);
    EXPECT_NEAR(custom.v, library.v, 1e-8);
    EXPECT_NEAR(custom.a, library.a, 1e-7);
    EXPECT_NEAR(custom.j, library.j, 1e-6);
  }
  // Outside the span the position is clamped to its ends.
  EXPECT_NEAR(built.definition.evaluate(0, 0, -1).s, 0, 1e-12);
  EXPECT_NEAR(built.definition.evaluate(0, 0, 5).s, 10, 1e-12);
}

TEST(CustomCurves, RefuseBadInputWithTheirCode) {
  std::vector<CurveCondition> many;
  // 21 conditions at distinct positions u = 0, 0.05, …, 1, so only their number can make the build
  // fail.
  for (int i = 0; i < 21; ++i) many.push_back(cond(i / 20.0, Derivative::s, 1.0));
  const struct {
    const char* name;
    std::vector<CurveCondition> conditions;
    double beta;
    const char* code;
  } cases[] = {
      {"21 conditions", many, 1, "conditions"},
      {"one condition", {cond(0, Derivative::s, 0.0)}, 1, "conditions"},
      {"no displacement at the end",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::v, 0.0)},
       1,
       "conditions"},
      {"a blank value", {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, {})}, 1, "conditions"},
      {"an empty id", {cond(0, Derivative::s, 0.0), {"", 1, Derivative::s, 1.0}}, 1, "conditions"},
      {"a position past the end",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0), cond(1.5, Derivative::s, 1.0)},
       1,
       "conditions"},
      {"a NaN position",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0), cond(NAN, Derivative::s, 1.0)},
       1,
       "conditions"},
      {"an infinite value",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, INFINITY)},
       1,
       "conditions"},
      {"conflicting values at one place",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0),
        cond(0.5, Derivative::s, 3.0, "a"), cond(0.5, Derivative::s, 3.001, "b")},
       1,
       "conditions"},
      {"places equal to 12 decimals conflict",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0),
        cond(0.3, Derivative::v, 1.0, "a"), cond(0.300000000000001, Derivative::v, 2.0, "b")},
       1,
       "conditions"},
      {"minus zero is the start",
       {cond(0, Derivative::s, 0.0, "a"), cond(-0.0, Derivative::s, 1.0, "b"),
        cond(1, Derivative::s, 1.0)},
       1,
       "conditions"},
      {"values that creep apart by small steps",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0),
        cond(0.5, Derivative::s, 3.0, "a"), cond(0.5, Derivative::s, 3.00000000006, "b"),
        cond(0.5, Derivative::s, 3.00000000012, "c")},
       1,
       "conditions"},
      {"a zero span", kRest345, 0, "conditions"},
      {"a NaN span", kRest345, NAN, "conditions"},
      // Meets both ends, but its velocity over a short span exceeds every double.
      {"a curve that overflows between its conditions",
       {cond(0, Derivative::s, 0.25), cond(1, Derivative::s, -1.7976931348623157e308)},
       0.01,
       "residual"},
      {"a constant jerk twice",
       {cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0), cond(0.2, Derivative::j, 1.0),
        cond(0.8, Derivative::j, 2.0)},
       1,
       "singular"},
  };
  // Each case runs through failure; a case that builds reports "built" instead of its code.
  for (const auto& c : cases)
    EXPECT_EQ(failure(polynomial(c.conditions), c.beta), c.code) << c.name;

  CustomCurveDefinition unknownDegree = polynomial(kRest345);
  // In condition-driven mode the stated degree is used. Six conditions need at least degree 5, so
  // 4 is refused, and so is 20.
  unknownDegree.polynomialMode = PolynomialMode::conditionDriven;
  unknownDegree.degree = 4;  // below the minimum of 5
  EXPECT_EQ(failure(unknownDegree, 1), "degree");
  unknownDegree.degree = 20;
  EXPECT_EQ(failure(unknownDegree, 1), "degree");
  // Degree 7 leaves two coefficients free, which the fit settles at minimum norm.
  unknownDegree.degree = 7;  // above the minimum: minimum-norm coefficients
  EXPECT_EQ(buildCustomCurve(unknownDegree, 1).degree, 7);
  unknownDegree.polynomialMode = PolynomialMode::automatic;  // the degree is only read when driven
  unknownDegree.degree = 2;
  // In automatic mode the degree comes from the conditions: six conditions give degree 5, and the
  // stored 2 is ignored.
  EXPECT_EQ(buildCustomCurve(unknownDegree, 1).degree, 5);
}

TEST(ValidateConditions, MergesDuplicatesAndSorts) {
  // At u = 0.5 the two s values differ by 5e-11 and merge into one. Yet in the "creep apart" case
  // above, steps of 6e-11 across three values are refused.
  const std::vector<CurveCondition> valid = validateConditions(
      {cond(1, Derivative::s, 10.0, "end"), cond(0.5, Derivative::v, 1.0, "mid-v"),
       cond(0.5, Derivative::s, 3.0, "mid-a"), cond(0, Derivative::s, 0.0, "start"),
       cond(0.5, Derivative::s, 3.00000000005, "mid-b")});
  ASSERT_EQ(valid.size(), 4u);
  EXPECT_EQ(valid[0].id, "start");
  // Results are sorted by position; at u = 0.5 the merged s entry comes before the v entry.
  EXPECT_EQ(valid[1].id, "mid-b");  // the later duplicate replaces the earlier
  EXPECT_EQ(valid[2].id, "mid-v");
  EXPECT_EQ(valid[3].id, "end");
}

// Independent check: the built law meets every condition, and its S, V, A agree with central
// differences of the law itself, for both families.
TEST(CustomCurves, MeetConditionsAndHaveConsistentDerivatives) {
  // Eight conditions: rest at both ends from 2 to 12, plus S = 8 and V = 9 at u = 0.4.
  const std::vector<CurveCondition> conditions = {
      cond(0, Derivative::s, 2.0),   cond(1, Derivative::s, 12.0),  cond(0, Derivative::v, 0.0),
      cond(1, Derivative::v, 0.0),   cond(0, Derivative::a, 0.0),   cond(1, Derivative::a, 0.0),
      cond(0.4, Derivative::s, 8.0), cond(0.4, Derivative::v, 9.0),
  };
  CustomCurveDefinition spline = polynomial(conditions);
  spline.family = CurveFamily::bSpline;
  // The spline has degree 5 and eight control points, one per condition, with a double interior
  // knot at u = 0.4, where the two inner conditions sit.
  spline.degree = 5;
  spline.controlPointCount = 8;
  spline.bSplineKnotMode = KnotMode::manual;
  spline.bSplineInteriorKnots = std::vector<double>{0.4, 0.4};
  const double beta = 1.7;
  for (const CustomCurveDefinition& curve : {polynomial(conditions), spline}) {
    const BuiltCustomCurve built = buildCustomCurve(curve, beta);
    // The residual is how far the fitted curve misses its worst condition, and the build reports
    // it.
    EXPECT_LE(built.maximumConditionResidual, 1e-9);
    for (const CurveCondition& c : conditions) {
      const Svaj value = built.definition.evaluate(0, 0, c.position * beta);
      // The list has no jerk conditions, so every other case reads the acceleration.
      const double got = c.derivative == Derivative::s   ? value.s
                         : c.derivative == Derivative::v ? value.v
                                                         : value.a;
      EXPECT_NEAR(got, *c.value, 1e-7) << enumText(curve.family) << " " << c.id;
    }
    // h is a fixed angle step, and tolerances scale with 1 + |value|, so both small and large
    // derivatives are checked.
    const double h = 1e-5;
    for (int i = 1; i < 40; ++i) {
      const double theta = (i + 0.37) / 41 * beta;
      const Svaj mid = built.definition.evaluate(0, 0, theta);
      const Svaj before = built.definition.evaluate(0, 0, theta - h);
      const Svaj after = built.definition.evaluate(0, 0, theta + h);
      EXPECT_NEAR((after.s - before.s) / (2 * h), mid.v, 1e-5 * (1 + std::fabs(mid.v)));
      EXPECT_NEAR((after.v - before.v) / (2 * h), mid.a, 1e-5 * (1 + std::fabs(mid.a)));
      EXPECT_NEAR((after.a - before.a) / (2 * h), mid.j, 1e-4 * (1 + std::fabs(mid.j)));
    }
  }
}

TEST(NewCustomCurve, DefaultConditionsPerFamilyAndMode) {
  // Ids are the curve id plus the derivative letter and end; the end displacement takes the given
  // 7.
  const CustomCurveDefinition poly =
      newCustomCurve(CurveFamily::generalPolynomial, 2, 7, MatchMode::va, "custom-p");
  ASSERT_EQ(poly.conditions.size(), 6u);
  EXPECT_EQ(poly.conditions[0].id, "custom-p-s0");
  EXPECT_EQ(poly.conditions[1].id, "custom-p-s1");
  EXPECT_EQ(*poly.conditions[1].value, 7);
  EXPECT_EQ(poly.conditions[5].id, "custom-p-a1");
  // An automatic polynomial leaves its degree unset; the build derives it.
  EXPECT_EQ(poly.polynomialMode, PolynomialMode::automatic);
  EXPECT_FALSE(poly.degree.has_value());

  const CustomCurveDefinition spline =
      newCustomCurve(CurveFamily::bSpline, 0, 5, MatchMode::vaj, "custom-b");
  ASSERT_EQ(spline.conditions.size(), 8u);
  EXPECT_EQ(spline.conditions[7].id, "custom-b-j1");
  EXPECT_EQ(spline.degree, 7);
  EXPECT_EQ(spline.controlPointCount, 8);
  EXPECT_EQ(spline.bSplineKnotMode, KnotMode::uniform);
  EXPECT_TRUE(spline.bSplineInteriorKnots->empty());

  // Generated ids start with the family prefix and end in a 7-character part after the last dash.
  // Two calls in a row differ.
  const std::string id = generateCustomCurveId(CurveFamily::bSpline);
  EXPECT_EQ(id.rfind("custom-b-spline-", 0), 0u);
  EXPECT_EQ(id.size() - id.rfind('-') - 1, 7u);
  EXPECT_NE(id, generateCustomCurveId(CurveFamily::bSpline));
}

}  // namespace
}  // namespace lobewright

namespace lobewright {
namespace {

// A solveCycle failure names the segment in the error. segment() counts from 0, while the message
// says "Segment 3"; the Portuguese text writes 0,5 with a decimal comma.
TEST(CustomCurveFailures, SayWhichSegmentFailedAndWhatItMeans) {
  // A polynomial on the third segment with two values at u = 0.5.
  CustomCurveDefinition curve =
      polynomial({cond(0, Derivative::s, 10.0), cond(1, Derivative::s, 0.0),
                  cond(0.5, Derivative::s, 3.0, "a"), cond(0.5, Derivative::s, 4.0, "b")});
  const std::vector<Point> points = {{0, 0, {}, {}, {}},
                                     {90, 10, {}, {}, {}},
                                     {180, 10, {}, {}, {}},
                                     {270, 0, {}, {}, {}},
                                     {360, 0, {}, {}, {}}};
  // One candidate per segment; "custom-test" matches the id set by polynomial, putting the curve
  // on the third segment.
  const std::vector<std::vector<std::string>> candidates = {{"C5"}, {"W"}, {"custom-test"}, {"W"}};
  try {
    solveCycle(points, candidates, 1, false, MatchMode::va, std::vector{curve});
    FAIL() << "the cycle solved";
  } catch (const CustomCurveError& e) {
    EXPECT_EQ(e.code(), "conditions");  // files and callers rely on the code
    EXPECT_EQ(e.segment(), 2u);
    EXPECT_EQ(e.asMessage().text(Language::en),
              "Segment 3 (General polynomial): the conditions contradict each other at u = 0.5 "
              "(code conditions).");
    EXPECT_EQ(e.asMessage().text(Language::pt),
              "Segmento 3 (Polinômio geral): as condições se contradizem em u = 0,5 "
              "(código conditions).");
  }

  // A call site that catches the engine's one error type reads the same located message, and
  // the code stays the error's text.
  try {
    // The same failure is caught here through EngineError: what() still gives the code, and key()
    // gives the message key.
    solveCycle(points, candidates, 1, false, MatchMode::va, std::vector{curve});
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "conditions");
    EXPECT_EQ(e.key(), "curveFailureConflict");
    EXPECT_EQ(e.message(Language::en),
              "Segment 3 (General polynomial): the conditions contradict each other at u = 0.5 "
              "(code conditions).");
  }

  // Every failure has a text of its own, also for a curve built outside a cycle.
  const struct {
    std::vector<CurveCondition> conditions;
    double beta;
    const char* key;
  } cases[] = {
      {{cond(0, Derivative::s, 0.0)}, 1, "curveFailureCount"},
      {{cond(0, Derivative::s, 0.0), cond(1, Derivative::s, {})}, 1, "curveFailureBlank"},
      {{cond(0, Derivative::s, 0.0), cond(1, Derivative::v, 0.0)}, 1, "curveFailureEnds"},
      {kRest345, 0, "curveFailureSpan"},
      {{cond(0, Derivative::s, 0.0), cond(1, Derivative::s, 1.0), cond(0.2, Derivative::j, 1.0),
        cond(0.8, Derivative::j, 2.0)},
       1,
       "curveFailureSingular"},
  };
  for (const auto& c : cases) {
    try {
      // Built outside a cycle there is no segment, so the message starts with "Custom curve"
      // instead of a segment number.
      buildCustomCurve(polynomial(c.conditions), c.beta);
      ADD_FAILURE() << c.key << ": built";
    } catch (const CustomCurveError& e) {
      const Message message = e.asMessage();
      EXPECT_EQ(message.key, c.key);
      const std::string text = message.text(Language::en);
      EXPECT_TRUE(text.starts_with("Custom curve (General polynomial): ")) << text;
      // No '{' remains, so every placeholder in the text was filled.
      EXPECT_EQ(text.find('{'), std::string::npos) << text;
      // The Portuguese text must differ, so neither language falls back to the other.
      EXPECT_NE(message.text(Language::pt), text);
    }
  }
}

}  // namespace
}  // namespace lobewright
