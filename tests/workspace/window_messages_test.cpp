/*
 * Tests the messages passed between the main window and its auxiliary windows, built on the
 * project examples and a main controller. Settings messages must pass the project's own rules.
 * Correction snapshots carry roller parameters only for roller cams, and they read back as
 * correction candidates. The curve editor's reply must be a valid custom-curve record. Each test
 * pairs accepted inputs with a list of texts that must all read as nothing.
 */
#include "workspace/window_messages.h"

#include "base/json_reader.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "workspace/main_controller.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

// Comparing two snapshot texts compares every field the snapshot writes, so one string equality
// checks a whole round trip.
std::string settingsText(const ProjectSettings& settings) {
  return settingsSnapshotJson(settings);
}

TEST(WindowMessages, SettingsAreCheckedByTheProjectsRules) {
  ProjectSettings changed;
  changed.displayDecimalPlaces = 4;
  changed.measurementUnit = MeasurementUnit::in;
  changed.disabledCurveNames = {"C5", "CUSTOM_BSPLINE"};
  // A settings value written as a snapshot and read back must give the same snapshot text.
  const auto back = readSettingsMessage(settingsText(changed));
  ASSERT_TRUE(back);
  EXPECT_EQ(settingsText(*back), settingsText(changed));

  // Optional fields take their defaults.
  const auto minimal = readSettingsMessage(
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm"})");
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->displayDecimalPlaces, 2);
  EXPECT_EQ(minimal->angleInputMode, AngleInputMode::beta);
  EXPECT_TRUE(minimal->disabledCurveNames.empty());

  // Refused in turn: nine decimal places, a step given as text, an unknown speed unit, an unknown
  // measurement unit, a disabled curve named twice, an unknown curve name, a yes/no field given as
  // the number 1, an array root, and text that is not JSON.
  const char* refused[] = {
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm","displayDecimalPlaces":9})",
      R"({"yStep":"1","xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm"})",
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rps"})",
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm","measurementUnit":"cm"})",
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm","disabledCurveNames":["C5","C5"]})",
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm","disabledCurveNames":["XYZ"]})",
      R"({"yStep":1,"xStep":30,"resultResolution":1,"rotationSpeedUnit":"rpm","considerImpulsiveEvents":1})",
      R"([1,2])",
      "not json",
  };
  // Each failure prints its input, so the refused case can be identified.
  for (const char* text : refused) EXPECT_FALSE(readSettingsMessage(text)) << text;
}

TEST(WindowMessages, TheCorrectionSnapshotCarriesTheRollerOnlyForARoller) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(1));
  auto document = JsonDocument::parse(correctionSnapshotJson(controller));
  ASSERT_TRUE(document);
  // Example project 1 has a roller follower, so its snapshot holds these roller figures and three
  // curves.
  const JsonView roller = *document->root().find("rollerParameters");
  EXPECT_EQ(roller.find("eccentricity")->number(), 10);
  EXPECT_EQ(roller.find("primitiveRadius")->number(), 75);
  EXPECT_EQ(roller.find("rollerRadius")->number(), 15);
  EXPECT_EQ(roller.find("rotationDirection")->string(), "clockwise");
  EXPECT_EQ(document->root().find("curves")->size(), 3u);

  // Example project 2 has no roller, so the key is absent rather than empty, while the other
  // fields are still written.
  controller.loadProject(exampleProject(2));
  document = JsonDocument::parse(correctionSnapshotJson(controller));
  ASSERT_TRUE(document);
  EXPECT_FALSE(document->root().find("rollerParameters"));
  EXPECT_EQ(document->root().find("measurementUnit")->string(), "mm");
}

TEST(WindowMessages, ACorrectionCandidateNeedsPointsAndOneKnownLawPerSegment) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(3));
  // The snapshot itself is a valid candidate: the same motion.
  const auto candidate = readCorrectionCandidate(correctionSnapshotJson(controller));
  ASSERT_TRUE(candidate);
  EXPECT_EQ(candidate->curves, controller.selectedCurves());
  EXPECT_EQ(candidate->points.size(), controller.points().size());
  // This snapshot gives no eccentricity, so the candidate leaves it unset.
  EXPECT_FALSE(candidate->rollerEccentricity);

  const auto withEccentricity = readCorrectionCandidate(
      R"({"points":[{"x":0,"y":0},{"x":180,"y":10}],"curves":["C5"],"rollerEccentricity":2.5})");
  ASSERT_TRUE(withEccentricity);
  EXPECT_EQ(withEccentricity->rollerEccentricity, 2.5);

  // Refused: points without curves, curves without points, two laws for the one segment that two
  // points make, an unknown law, a custom curve's id, an eccentricity given as text, and points
  // that are not an array.
  const char* refused[] = {
      R"({"points":[{"x":0,"y":0},{"x":180,"y":10}]})",
      R"({"curves":["C5"]})",
      R"({"points":[{"x":0,"y":0},{"x":180,"y":10}],"curves":["C5","W"]})",
      R"({"points":[{"x":0,"y":0},{"x":180,"y":10}],"curves":["NOPE"]})",
      R"({"points":[{"x":0,"y":0},{"x":180,"y":10}],"curves":["custom-1"]})",
      R"({"points":[{"x":0,"y":0},{"x":180,"y":10}],"curves":["C5"],"rollerEccentricity":"2"})",
      R"({"points":"none","curves":[]})",
  };
  for (const char* text : refused) EXPECT_FALSE(readCorrectionCandidate(text)) << text;
}

TEST(WindowMessages, TheCurveEditorGivesBackACheckedCurve) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(1));
  Segments segments = controller.segments();
  // Adds a custom B-spline curve with the id "custom-b" on segment 1, so the project has a custom
  // curve to send.
  segments = withNewCustomCurve(segments, 1, CurveFamily::bSpline, "custom-b", MatchMode::va);
  controller.setSegments(segments);

  // What the editor sends back is a project's custom-curve record.
  JsonTextWriter w(JsonStyle::compact);
  // The first custom curve is written as compact JSON, the same form the editor sends back.
  writeJson(w, controller.customCurves().front());
  const auto edited = readEditedCurve(w.take());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->id, "custom-b");
  // A record with only an id and a family is refused, and so is malformed JSON.
  EXPECT_FALSE(readEditedCurve(R"({"id":"x","family":"general-polynomial"})"));
  EXPECT_FALSE(readEditedCurve("{}],[{"));
}

}  // namespace
}  // namespace lobewright
