#include "engine/coupling.h"

#include "engine/custom_curve.h"
#include "engine/cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lobewright {
namespace {

std::vector<Point> points(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<Point> result;
  for (const auto& [x, y] : xy) result.push_back(Point{x, y, {}, {}, {}});
  return result;
}

const CurveCondition* find(const CustomCurveDefinition& curve, double position, Derivative d) {
  for (const CurveCondition& c : curve.conditions) {
    if (c.position == position && c.derivative == d) return &c;
  }
  return nullptr;
}

// An automatic polynomial between a 3-4-5 rise and a dwell takes the neighbours' end values.
TEST(CoupleCustomCurves, AutomaticPolynomialTakesItsNeighboursEnds) {
  const auto p = points({{0, 0}, {90, 10}, {200, 3}, {360, 3}});
  CustomCurveDefinition poly =
      newCustomCurve(CurveFamily::generalPolynomial, 99, 99, MatchMode::va, "custom-p");
  poly.conditions[2].value = 5.0;  // a user's end velocity: automatic curves drop it
  const std::vector<std::string> curves = {"P345-S", "custom-p", "W"};

  const auto va = coupleCustomCurves(p, curves, std::vector{poly}, MatchMode::va);
  const CustomCurveDefinition& coupled = va.front();
  EXPECT_EQ(*find(coupled, 0, Derivative::s)->value, 10);  // displacements follow the points
  EXPECT_EQ(*find(coupled, 1, Derivative::s)->value, 3);
  for (const Derivative d : {Derivative::v, Derivative::a}) {
    for (const double end : {0.0, 1.0}) EXPECT_NEAR(*find(coupled, end, d)->value, 0, 1e-12);
  }
  EXPECT_EQ(find(coupled, 0, Derivative::j), nullptr);
  EXPECT_EQ(find(coupled, 0, Derivative::v)->id, "custom-p-coupled-v-0");
  EXPECT_EQ(find(coupled, 1, Derivative::a)->id, "custom-p-coupled-a-1");
  EXPECT_EQ(buildCustomCurve(coupled, 1).degree, 5);
  EXPECT_EQ(*poly.conditions[2].value, 5);  // the input is not changed

  const auto vaj = coupleCustomCurves(p, curves, std::vector{poly}, MatchMode::vaj);
  // The rise ends with jerk 60·L/β³, which the polynomial now starts with.
  const double beta = 90 * std::numbers::pi / 180;
  EXPECT_NEAR(*find(vaj.front(), 0, Derivative::j)->value, -60 * 10 / (beta * beta * beta) * -1,
              1e-9);
  EXPECT_NEAR(*find(vaj.front(), 1, Derivative::j)->value, 0, 1e-12);
  EXPECT_EQ(buildCustomCurve(vaj.front(), 1).degree, 7);
}

TEST(CoupleCustomCurves, ConditionDrivenPolynomialsOnlyFillTheirBlanks) {
  const auto p = points({{0, 0}, {180, 10}, {360, 0}});
  CustomCurveDefinition poly =
      newCustomCurve(CurveFamily::generalPolynomial, 0, 10, MatchMode::va, "custom-p");
  poly.polynomialMode = PolynomialMode::conditionDriven;
  poly.conditions[3].value = {};                       // end velocity left blank
  poly.conditions.erase(poly.conditions.begin() + 5);  // no end acceleration at all
  const std::vector<std::string> curves = {"custom-p", "C3"};
  const auto coupled = coupleCustomCurves(p, curves, std::vector{poly}, MatchMode::va);
  const CustomCurveDefinition& c = coupled.front();
  // C3 starts at rest: the blank end velocity becomes 0; the missing acceleration stays missing.
  ASSERT_TRUE(find(c, 1, Derivative::v)->value.has_value());
  EXPECT_NEAR(*find(c, 1, Derivative::v)->value, 0, 1e-12);
  EXPECT_EQ(find(c, 1, Derivative::a), nullptr);
  EXPECT_EQ(c.conditions.size(), 5u);
  EXPECT_NO_THROW(buildCustomCurve(c, 3));
}

TEST(CoupleCustomCurves, ABSplineMissingAnEndConditionBecomesOverconstrained) {
  const auto p = points({{0, 0}, {180, 10}, {360, 0}});
  CustomCurveDefinition spline =
      newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-b");
  spline.conditions.erase(spline.conditions.begin() + 3);  // the end velocity switched off
  spline.controlPointCount = 5;
  spline.degree = 4;
  EXPECT_NO_THROW(buildCustomCurve(spline, 3));
  try {
    solveCycle(p, std::vector<std::vector<std::string>>{{"custom-b"}, {"C6"}}, 1, false,
               MatchMode::va, std::vector{spline});
    FAIL() << "the coupled velocity makes six conditions for five control points";
  } catch (const CustomCurveError& e) {
    EXPECT_STREQ(e.what(), "overconstrained");
  }
}

// A cycle mixing a library rise, an automatic polynomial and a B-spline: the coupling makes every
// junction that touches a custom curve continuous in S, V, A (and J under vaj).
TEST(SolveCycle, MixedLibraryAndCustomLawsAreContinuousWhereCoupled) {
  const auto p = points({{0, 0}, {90, 20}, {200, 5}, {300, 0}, {360, 0}});
  const std::vector<std::string> curves = {"P345-S", "custom-p", "custom-b", "W"};
  for (const MatchMode mode : {MatchMode::va, MatchMode::vaj}) {
    const std::vector<CustomCurveDefinition> custom = {
        newCustomCurve(CurveFamily::generalPolynomial, 0, 0, mode, "custom-p"),
        newCustomCurve(CurveFamily::bSpline, 0, 0, mode, "custom-b")};
    std::vector<std::vector<std::string>> candidates;
    for (const std::string& c : curves) candidates.push_back({c});
    const auto results = solveCycle(p, candidates, 2, false, mode, custom);
    ASSERT_EQ(results.size(), 1u);
    // Under va the whole cycle is continuous; under vaj the 3-4-5 rise still starts with a jerk
    // after the dwell, which no coupling can change.
    EXPECT_EQ(results.front().isContinuous, mode == MatchMode::va);

    const auto coupled = coupleCustomCurves(p, curves, custom, mode);
    const std::vector<double> spans = {90, 110, 100, 60};
    const auto segments = evaluateSegments(curves, spans, p, coupled);
    for (std::size_t k = 0; k < 3; ++k) {
      const SegmentEvaluation& left = segments[k];
      const SegmentEvaluation& right = segments[k + 1];
      EXPECT_NEAR(left.end, right.start, 1e-8) << k;
      EXPECT_NEAR(left.endV, right.startV, 1e-8) << k;
      EXPECT_NEAR(left.endA, right.startA, 1e-8) << k;
      if (mode == MatchMode::vaj) {
        EXPECT_NEAR(left.endJ, right.startJ, 1e-6) << k;
      }
    }
    const Solution& s = results.front().plot;
    EXPECT_NEAR(s.S[180], 20, 1e-8);  // 90°: the polynomial starts where the rise ends
    EXPECT_NEAR(s.S[400], 5, 1e-8);   // 200°
    EXPECT_NEAR(s.S[600], 0, 1e-8);   // 300°
  }
}

TEST(SolveCycle, CustomCurveErrorsPassThroughUnchanged) {
  const auto p = points({{0, 0}, {180, 10}, {360, 0}});
  CustomCurveDefinition broken =
      newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-b");
  broken.degree = 12;
  try {
    solveCycle(p, std::vector<std::vector<std::string>>{{"custom-b"}, {"C6"}}, 1, true,
               MatchMode::va, std::vector{broken});
    FAIL();
  } catch (const CustomCurveError& e) {
    EXPECT_STREQ(e.what(), "degree");
  }
}

}  // namespace
}  // namespace lobewright
