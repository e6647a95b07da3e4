/*
 * Tests canonicalText, which writes a Project as compact JSON with keys in a fixed order, and the
 * enum text helpers. A default project and a richer one from richProject are turned to text. The
 * text is checked whole or by substring, and a copied project is changed to show that the
 * original's text stays the same.
 */
#include "project/project_text.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

TEST(Project, DefaultCanonicalText) {
  // In the default project, blank cam values such as roller radii are written as empty strings
  // rather than left out.
  EXPECT_EQ(
      canonicalText(defaultProject()),
      R"({"points":[{"x":0,"y":0},{"x":0,"y":0}],"selectedCurves":[""],"customCurves":[],)"
      R"("settings":{"yStep":10,"xStep":30,"resultResolution":1,"displayDecimalPlaces":2,)"
      R"("measurementUnit":"mm","rotationSpeedUnit":"rpm","rotationDirection":"clockwise",)"
      R"("angleInputMode":"beta","displacementInputMode":"delta",)"
      R"("considerImpulsiveEvents":false,"symmetricFlatFollower":true,"disabledCurveNames":[]},)"
      R"("solutionMode":"any","restrictPossibleCurves":true,"curveMatchMode":"va",)"
      R"("motionReference":"cam","cam":{"follower":"flat","flatRadius":"50",)"
      R"("rollerBaseRadius":"","rollerPrimitiveRadius":"","rollerRadius":"",)"
      R"("rollerEccentricity":"0","rotationSpeed":"10"}})");
}

Project richProject() {
  Project project;
  // An explicit Nullable<double>() writes "v":null, while {} leaves that key out entirely, as the
  // next test expects.
  project.points = {Point{0, 0, {}, {}, {}}, Point{90, 12.5, Nullable<double>(), 0.25, {}},
                    Point{360, 0, {}, {}, {}}};
  project.selectedCurves = {"custom-a", "W"};
  CustomCurveDefinition curve;
  curve.id = "custom-a";
  curve.family = CurveFamily::bSpline;
  curve.label = "Blend";
  // A condition's blank value {} is written as "value":null, not omitted.
  curve.conditions = {{"custom-a-s0", 0, Derivative::s, 0.0},
                      {"custom-a-v1", 1, Derivative::v, {}}};
  curve.degree = 3;
  curve.controlPointCount = 5;
  curve.bSplineKnotMode = KnotMode::manual;
  curve.bSplineInteriorKnots = std::vector<double>{0.5};
  project.customCurves = {curve};
  project.settings.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  project.settings.disabledCurveNames = {"C1", "CUSTOM_BSPLINE"};
  // Resetting the radius drops its key, so the cam text runs from flatRadius straight to
  // rollerPrimitiveRadius.
  project.cam.rollerBaseRadius.reset();
  return project;
}

TEST(Project, CanonicalTextKeepsNullsAndLeavesAbsentFieldsOut) {
  const std::string text = canonicalText(richProject());
  // The point has no "j" key because its fifth field was left absent.
  EXPECT_NE(text.find(R"({"x":90,"y":12.5,"v":null,"a":0.25})"), std::string::npos);
  EXPECT_NE(
      text.find(R"("customCurves":[{"id":"custom-a","family":"b-spline","label":"Blend",)"
                R"("conditions":[{"id":"custom-a-s0","position":0,"derivative":"s","value":0},)"
                R"({"id":"custom-a-v1","position":1,"derivative":"v","value":null}],)"
                R"("degree":3,"controlPointCount":5,"bSplineKnotMode":"manual",)"
                R"("bSplineInteriorKnots":[0.5]}])"),
      std::string::npos);
  EXPECT_NE(text.find(R"("rotationSpeedUnit":"rad/s")"), std::string::npos);
  EXPECT_NE(text.find(R"("cam":{"follower":"flat","flatRadius":"50","rollerPrimitiveRadius")"),
            std::string::npos);
}

TEST(Project, CopiesShareNothing) {
  const Project original = richProject();
  Project copy = original;
  EXPECT_EQ(canonicalText(copy), canonicalText(original));
  // Each change reaches a different nested level: a point, a condition inside a curve, the
  // optional knot list, a settings list and a cam string.
  copy.points[1].y = 99;
  copy.customCurves[0].conditions[0].value = 4.0;
  copy.customCurves[0].bSplineInteriorKnots->push_back(0.75);
  copy.settings.disabledCurveNames.clear();
  copy.cam.rollerRadius = "15";
  // Comparing with a freshly built project shows that the copy's changes never reached the
  // original.
  EXPECT_EQ(canonicalText(original), canonicalText(richProject()));
  EXPECT_NE(canonicalText(copy), canonicalText(original));
}

TEST(Project, EnumTextsRoundTrip) {
  EXPECT_EQ(enumText(PolynomialMode::conditionDriven), "condition-driven");
  EXPECT_EQ(parseEnum<CurveFamily>("general-polynomial"), CurveFamily::generalPolynomial);
  EXPECT_EQ(parseEnum<RotationSpeedUnit>("rad/s"), RotationSpeedUnit::radPerSecond);
  // Parsing is case-sensitive, so "VA" does not match the text "va".
  EXPECT_EQ(parseEnum<MatchMode>("VA"), std::nullopt);
}

}  // namespace
}  // namespace lobewright
