/*
 * Tests building a SolutionsSnapshot from a calculated controller, writing it with
 * solutionsSnapshotJson and reading it back with readSolutionsSnapshot. Built-in example projects
 * check the round trip for a roller follower and a flat follower. Hand-built records then check
 * which fields may be left out and what defaults they take, and that one malformed field makes the
 * whole read fail.
 */
#include "workspace/solutions_snapshot.h"

#include "project/examples.h"
#include "workspace/main_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lobewright {
namespace {

// Loads a built-in example, switches to exact mode and calculates, so the snapshot has profiles to
// carry.
MainController calculatedExample(int number) {
  MainController controller(Language::en);
  controller.loadProject(exampleProject(number));
  controller.setSolutionMode(SolutionMode::exact);
  controller.calculate();
  return controller;
}

TEST(SolutionsSnapshot, Example3RoundTripsThroughItsText) {
  const MainController controller = calculatedExample(3);
  const SolutionsSnapshot snapshot = solutionsSnapshot(controller);
  ASSERT_FALSE(snapshot.profiles.empty());
  EXPECT_EQ(snapshot.profiles, controller.exactProfiles());
  // The snapshot preselects the first profile found.
  EXPECT_EQ(snapshot.selectedCurves, snapshot.profiles.front());
  EXPECT_FALSE(snapshot.customCurves.empty());  // the automatic families
  EXPECT_EQ(snapshot.follower, FollowerType::roller);
  ASSERT_TRUE(snapshot.rollerParameters);
  EXPECT_EQ(snapshot.rollerParameters->primitiveRadius, 100);
  EXPECT_EQ(snapshot.rollerParameters->eccentricity, 0);
  EXPECT_EQ(snapshot.rollerParameters->rotationDirection, RotationDirection::clockwise);

  const std::string text = solutionsSnapshotJson(snapshot);
  const auto read = readSolutionsSnapshot(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->profiles, snapshot.profiles);
  EXPECT_EQ(read->selectedCurves, snapshot.selectedCurves);
  ASSERT_EQ(read->points.size(), snapshot.points.size());
  EXPECT_EQ(read->points.back().x, 360);
  ASSERT_EQ(read->customCurves.size(), snapshot.customCurves.size());
  EXPECT_EQ(read->customCurves.front().id, snapshot.customCurves.front().id);
  EXPECT_EQ(read->truncated, snapshot.truncated);
  ASSERT_TRUE(read->rollerParameters);
  EXPECT_EQ(read->rollerParameters->primitiveRadius, 100);
  // Everything else through the text itself, once the absent polynomial mode is read as the
  // automatic one it stands for. (EXPECT_TRUE: the text is too long to print.)
  SolutionsSnapshot expected = snapshot;
  for (CustomCurveDefinition& curve : expected.customCurves) {
    if (curve.family == CurveFamily::generalPolynomial && !curve.polynomialMode)
      curve.polynomialMode = PolynomialMode::automatic;
  }
  EXPECT_TRUE(solutionsSnapshotJson(*read) == solutionsSnapshotJson(expected));
}

TEST(SolutionsSnapshot, FlatFollowerCarriesNoRoller) {
  const SolutionsSnapshot snapshot = solutionsSnapshot(calculatedExample(2));
  EXPECT_EQ(snapshot.follower, FollowerType::flat);
  EXPECT_FALSE(snapshot.rollerParameters);
  const std::string text = solutionsSnapshotJson(snapshot);
  // For a flat follower the key is left out of the text rather than written as null, and reading
  // it back gives no roller.
  EXPECT_EQ(text.find("rollerParameters"), std::string::npos);
  const auto read = readSolutionsSnapshot(text);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->rollerParameters);
}

// A valid record as its fields' JSON texts; each case below breaks or drops one of them.
const std::map<std::string, std::string> kValid = {
    {"profiles", R"([["P345-S","P345-D"],["custom-auto-b-spline-va-0","W"]])"},
    {"points", R"([{"x":0,"y":0},{"x":180,"y":10},{"x":360,"y":0}])"},
    {"selectedCurves", R"(["P345-S","P345-D"])"},
    {"customCurves", "[]"},
    {"truncated", "true"},
    {"curveMatchMode", R"("vaj")"},
    {"considerImpulsiveEvents", "false"},
    {"follower", R"("roller")"},
    {"rollerParameters",
     R"({"primitiveRadius":80,"eccentricity":5,"rotationDirection":"counterclockwise"})"},
};

// Joins the fields as "key":value with commas and no comma before the first; std::map gives keys
// alphabetically, so {{"b","2"},{"a","1"}} becomes {"a":1,"b":2}.
std::string record(const std::map<std::string, std::string>& fields) {
  std::string text = "{";
  for (const auto& [key, value] : fields) {
    if (text.size() > 1) text += ',';
    text += '"' + key + "\":" + value;
  }
  return text + '}';
}

TEST(SolutionsSnapshot, ReadsOptionalFieldsAndTheirDefaults) {
  const auto full = readSolutionsSnapshot(record(kValid));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->profiles.size(), 2u);
  EXPECT_TRUE(full->truncated);
  EXPECT_EQ(full->curveMatchMode, MatchMode::vaj);
  ASSERT_TRUE(full->rollerParameters);
  EXPECT_EQ(full->rollerParameters->primitiveRadius, 80);
  EXPECT_EQ(full->rollerParameters->eccentricity, 5);
  EXPECT_EQ(full->rollerParameters->rotationDirection, RotationDirection::counterclockwise);

  // The three lists alone make a snapshot.
  const auto bare = readSolutionsSnapshot(
      record({{"profiles", "[]"}, {"points", kValid.at("points")}, {"selectedCurves", "[]"}}));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->profiles.empty());
  // Absent fields default to not truncated, va matching, a flat follower and no roller.
  EXPECT_FALSE(bare->truncated);
  EXPECT_EQ(bare->curveMatchMode, MatchMode::va);
  EXPECT_EQ(bare->follower, FollowerType::flat);
  EXPECT_FALSE(bare->rollerParameters);

  // A roller without a known pitch radius still sorts by everything but the pressure angle.
  auto fields = kValid;
  fields["rollerParameters"] = R"({"primitiveRadius":null})";
  const auto unknownRadius = readSolutionsSnapshot(record(fields));
  ASSERT_TRUE(unknownRadius);
  ASSERT_TRUE(unknownRadius->rollerParameters);
  // A null radius reads as an absent radius rather than failing the read.
  EXPECT_FALSE(unknownRadius->rollerParameters->primitiveRadius);
}

TEST(SolutionsSnapshot, RefusesMalformedText) {
  // Empty text, non-JSON text, a top-level array and a trailing comma after a valid record are all
  // refused.
  EXPECT_FALSE(readSolutionsSnapshot(""));
  EXPECT_FALSE(readSolutionsSnapshot("not json"));
  EXPECT_FALSE(readSolutionsSnapshot("[]"));
  EXPECT_FALSE(readSolutionsSnapshot(record(kValid) + ","));

  // Each case replaces or drops one field of kValid, and the read must fail as a whole. A null
  // eccentricity is refused even though a null primitiveRadius is accepted above, and a single
  // point or a negative y is refused.
  const struct {
    const char* key;
    const char* value;  // null: the field is dropped
  } cases[] = {
      {"profiles", nullptr},
      {"profiles", "{}"},
      {"profiles", R"(["P345-S"])"},
      {"profiles", "[[1]]"},
      {"points", nullptr},
      {"points", "null"},
      {"points", R"([{"x":0,"y":0}])"},
      {"points", R"([{"x":0,"y":0},{"x":360,"y":-1}])"},
      {"points", R"([{"x":0,"y":0},{"x":"360","y":0}])"},
      {"selectedCurves", nullptr},
      {"selectedCurves", R"("P345-S")"},
      {"selectedCurves", R"(["P345-S",null])"},
      {"customCurves", "{}"},
      {"customCurves", R"([{"id":"auto","family":"b-spline","conditions":[]}])"},
      {"truncated", R"("yes")"},
      {"curveMatchMode", R"("vajs")"},
      {"considerImpulsiveEvents", "1"},
      {"follower", R"("knife")"},
      {"rollerParameters", "[]"},
      {"rollerParameters", R"({"primitiveRadius":"80"})"},
      {"rollerParameters", R"({"eccentricity":null})"},
      {"rollerParameters", R"({"rotationDirection":"left"})"},
  };
  for (const auto& c : cases) {
    // Names the key and value on any failure in this iteration.
    SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value : "(absent)"));
    auto fields = kValid;
    // A null value in the table means the key is removed from the record instead of replaced.
    if (c.value) {
      fields[c.key] = c.value;
    } else {
      fields.erase(c.key);
    }
    EXPECT_FALSE(readSolutionsSnapshot(record(fields)));
  }
}

}  // namespace
}  // namespace lobewright
