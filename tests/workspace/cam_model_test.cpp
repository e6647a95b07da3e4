/*
 * Tests CamModel, which holds the cam's typed texts and keeps untyped ones following the current
 * Solution. The tests cover roller base recommendations, rotation speed unit conversion, project
 * loading, warning language, profile errors and the length bound. The last test covers
 * followerMotion's shift and scaling of a Solution. Solutions come from example project 3, or from
 * needingBaseRadius when a test needs a known minimum base radius.
 */
#include "workspace/cam_model.h"
#include "geometry/follower_motion.h"

#include "i18n/number_text.h"
#include "project/examples.h"
#include "tests/support/solutions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lobewright {
namespace {

using test::needingBaseRadius;

// Gives each selected curve of example 3 as its own single-candidate list and takes the plot of
// the first solved result.
Solution example3() {
  const Project p = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& c : p.selectedCurves) candidates.push_back({c});
  return solveCycle(p.points, candidates).front().plot;
}

TEST(CamModel, UntypedFlatRadiusFollowsTheSolution) {
  CamModel model;
  model.setSolution(needingBaseRadius(62.5));
  // Untyped, the text is the solution's need. A smaller need of 12 fills "50" rather than "12".
  EXPECT_EQ(model.flatRadius(), "62,5");
  model.setSolution(needingBaseRadius(12));
  EXPECT_EQ(model.flatRadius(), "50");
  model.setFlatRadius("40");
  model.setSolution(needingBaseRadius(62.5));
  // Once typed, the radius no longer follows the solution, but the profile still carries the
  // solution's 62.5 minimum.
  EXPECT_EQ(model.flatRadius(), "40");
  ASSERT_TRUE(model.profile().has_value());
  EXPECT_EQ(model.profile()->baseRadius, 40);
  EXPECT_EQ(model.profile()->minimumBaseRadius, 62.5);
  EXPECT_EQ(model.baseRadius(), 40);
}

TEST(CamModel, SwitchingToRollerFillsTheRecommendedBaseRadiusOnce) {
  const Solution s = example3();
  CamModel model;
  model.setSolution(s);
  model.setRollerRadius("10");
  model.setFollower(FollowerType::roller);
  // The expected base is the recommendation with the typed roller radius of 10 and eccentricity 0,
  // formatted in Portuguese with 12 digits.
  const Profile recommended = rollerFollowerProfile(s, std::nullopt, 10.0, 0.0);
  EXPECT_EQ(model.rollerBaseRadius(), formatLocaleNumber(recommended.baseRadius, Language::pt, 12));
  EXPECT_FALSE(model.rollerBasePending());
  ASSERT_TRUE(model.profile().has_value());
  EXPECT_NEAR(*model.profile()->primitiveRadius, *recommended.primitiveRadius, 1e-9);
  EXPECT_EQ(model.pitchRadiusText(),
            formatLocaleNumber(*model.profile()->primitiveRadius, Language::pt, 12));

  CamModel typedFirst;
  typedFirst.setSolution(s);
  typedFirst.setRollerBaseRadius("70");
  typedFirst.setFollower(FollowerType::roller);
  // A base typed before the switch is kept and not replaced by the recommendation.
  EXPECT_EQ(typedFirst.rollerBaseRadius(), "70");
  // Without a typed roller radius the pitch radius is the base plus the default roller radius.
  const double defaultRoller =
      *rollerFollowerProfile(s, std::nullopt, std::nullopt, 0.0).rollerRadius;
  EXPECT_NEAR(*typedFirst.profile()->primitiveRadius, 70 + defaultRoller, 1e-9);
}

TEST(CamModel, RotationSpeedFollowsItsUnit) {
  ProjectSettings settings;
  CamModel model(settings, Language::en);
  model.setRotationSpeed("60");
  settings.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  model.setSettings(settings);
  // 60 rpm times π/30 gives 6.2831853…, stored with six decimals.
  EXPECT_EQ(model.rotationSpeed(), "6.283185");
  EXPECT_NEAR(model.angularVelocity(), 6.283185, 1e-12);
  settings.rotationSpeedUnit = RotationSpeedUnit::rpm;
  model.setSettings(settings);
  // Converting "6.283185" back by 30/π gives 59.999997, so repeated unit switches can drift.
  EXPECT_EQ(model.rotationSpeed(), "59.999997");  // converted from the 6-decimal text

  CamModel untouched(settings, Language::en);
  settings.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  untouched.setSettings(settings);
  EXPECT_EQ(untouched.rotationSpeed(), "6,28");
  settings.rotationSpeedUnit = RotationSpeedUnit::rpm;
  untouched.setSettings(settings);
  // An untouched default speed shows "6,28" in rad/s and returns to exactly "10" in rpm.
  EXPECT_EQ(untouched.rotationSpeed(), "10");
  EXPECT_NEAR(untouched.angularVelocity(), 10 * std::numbers::pi / 30, 1e-12);

  settings.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  untouched.reset(settings);
  EXPECT_EQ(untouched.rotationSpeed(), "6.283185");
  untouched.setRotationSpeed("fast");
  // Unreadable speed text gives an angular velocity of 0.
  EXPECT_EQ(untouched.angularVelocity(), 0);
}

TEST(CamModel, LoadingAProjectThatStoresOnlyThePitchRadius) {
  const Project example = exampleProject(1);  // pitch 75, roller 15, eccentricity 10
  CamModel model;
  model.load(example.cam, example.settings, std::nullopt);
  // With no roller base stored, it is derived as pitch minus roller, 75 − 15 = 60, and counts as
  // typed.
  EXPECT_EQ(model.rollerBaseRadius(), "60");
  EXPECT_TRUE(model.typed().rollerBaseRadius);
  EXPECT_FALSE(model.rollerBasePending());
  EXPECT_FALSE(model.loading());
  // No Solution was passed, so there is no profile yet, though the texts are filled.
  EXPECT_FALSE(model.profile().has_value());
  EXPECT_EQ(model.pitchRadiusText(), "75");
  EXPECT_EQ(model.baseRadius(), 60);

  CamData roller = example.cam;
  // With pitch and roller radius blank, the base must come from the Solution passed with the load.
  roller.rollerPrimitiveRadius = "";
  roller.rollerRadius = "";
  CamModel pending;
  pending.load(roller, example.settings, example3());
  EXPECT_FALSE(pending.typed().rollerBaseRadius);
  EXPECT_FALSE(pending.rollerBasePending());  // the Solution arrived with the load: filled
  EXPECT_FALSE(pending.rollerBaseRadius().empty());

  // The stored speed is taken as it is even though its unit differs from the last one.
  ProjectSettings radians = example.settings;
  radians.rotationSpeedUnit = RotationSpeedUnit::radPerSecond;
  CamData speed = example.cam;
  speed.rotationSpeed = "3";
  CamModel loaded;
  loaded.load(speed, radians, example3());
  EXPECT_EQ(loaded.rotationSpeed(), "3");
  // The flat radius keeps its stored "50" instead of taking the loaded solution's need.
  EXPECT_EQ(loaded.flatRadius(), "50");  // not refilled while loading
}

TEST(CamModel, LoadingFillsFromTheLoadedSolutionWhateverTheDirection) {
  const Project example = exampleProject(1);
  CamData roller = example.cam;
  roller.rollerPrimitiveRadius = "";
  roller.rollerRadius = "";
  roller.rollerEccentricity = "0";
  CamModel fresh;
  fresh.load(roller, example.settings, example3());

  CamModel reused;
  ProjectSettings other = example.settings;
  other.rotationDirection = RotationDirection::counterclockwise;
  // Loading a different project first checks that nothing from an earlier load or direction
  // affects the fill.
  reused.load(example.cam, other, needingBaseRadius(5));  // another project, other direction
  reused.load(roller, example.settings, example3());
  EXPECT_EQ(reused.rollerBaseRadius(), fresh.rollerBaseRadius());
}

TEST(CamModel, WarningsAreShownInTheShowingLanguage) {
  CamModel model(ProjectSettings{}, Language::en);
  model.setSolution(needingBaseRadius(62.5));
  model.setFlatRadius("40");
  const std::vector<Message>& warnings = model.profile()->warnings;
  // The cusp warning follows the radius warning, so the checks rely on this order.
  ASSERT_EQ(warnings.size(), 2u);  // the radius, then the cusp it leaves
  EXPECT_EQ(warnings[1].text(Language::en).find("The contour forms a cusp"), 0u);
  EXPECT_EQ(warnings[0].text(Language::en).find("The specified base radius"), 0u);
  EXPECT_NE(warnings[0].text(Language::en).find("62.500 mm"), std::string::npos);
  // The same Message renders with a comma in Portuguese and a point in English.
  EXPECT_NE(warnings[0].text(Language::pt).find("62,500 mm"), std::string::npos);
}

TEST(CamModel, ProfileErrorsAndLanguage) {
  CamModel model;
  model.setSolution(example3());
  model.setFollower(FollowerType::roller);
  model.setRollerBaseRadius("5");
  model.setRollerRadius("1");
  model.setRollerEccentricity("20");
  EXPECT_FALSE(model.profile().has_value());
  // With base 5 and roller 1, eccentricity 20 exceeds the pitch radius, so no profile is built and
  // the error is given in Portuguese.
  EXPECT_EQ(*model.profileError(),
            "O módulo da excentricidade não pode ser maior que o raio primitivo.");
  model.setRollerEccentricity("2,5");
  EXPECT_TRUE(model.profile().has_value());
  EXPECT_FALSE(model.profileError().has_value());
  model.setLanguage(Language::en);
  // A language change reformats readable texts with the new separator.
  EXPECT_EQ(model.rollerEccentricity(), "2.5");
  model.setRollerRadius("abc");
  model.setLanguage(Language::pt);
  EXPECT_EQ(model.rollerRadius(), "abc");  // unreadable texts stay as typed
  // Switching back restores "2,5", which is also the text camData saves.
  EXPECT_EQ(model.camData().rollerEccentricity, "2,5");
}

// A radius far beyond any cam is not synthesised: the error names the bound, and a length within
// it brings the profile back.
TEST(CamModel, RefusesLengthsBeyondTheBound) {
  // Each case pairs a follower with the setter of one length and a value inside the bound.
  const struct {
    FollowerType follower;
    void (CamModel::*set)(std::string);
    const char* within;
  } cases[] = {{FollowerType::flat, &CamModel::setFlatRadius, "80"},
               {FollowerType::roller, &CamModel::setRollerBaseRadius, "80"},
               {FollowerType::roller, &CamModel::setRollerRadius, "10"},
               {FollowerType::roller, &CamModel::setRollerEccentricity, "2,5"}};
  for (const auto& c : cases) {
    CamModel model;
    model.setSolution(example3());
    model.setFollower(c.follower);
    (model.*c.set)("1000000,001");
    EXPECT_FALSE(model.profile().has_value());
    EXPECT_EQ(model.profileError(),
              "Um comprimento do came passa do limite de 1000000 mm: corrija-o para calcular o "
              "came.");
    (model.*c.set)(c.within);
    EXPECT_TRUE(model.profile().has_value()) << c.within;
  }
}

TEST(FollowerMotion, ShiftsDisplacementAndScalesDerivatives) {
  Solution s;
  s.theta = {0, 180, 360};
  s.S = {5, 7, 5};
  s.V = {1, -2, 1};
  s.A = {1, 0, -1};
  s.J = {2, 0, 1};
  // Theta is unchanged and S drops by 5, giving {0, 2, 0}. V, A and J are multiplied by 2, 4 and
  // 8, the factor raised to the order of each derivative: J {2, 0, 1} becomes {16, 0, 8}.
  const Solution m = followerMotion(s, 2);
  EXPECT_EQ(m.theta, s.theta);
  EXPECT_EQ(m.S, (std::vector<double>{0, 2, 0}));
  EXPECT_EQ(m.V, (std::vector<double>{2, -4, 2}));
  EXPECT_EQ(m.A, (std::vector<double>{4, 0, -4}));
  EXPECT_EQ(m.J, (std::vector<double>{16, 0, 8}));
  // An empty solution gives empty series, not an error.
  EXPECT_TRUE(followerMotion(Solution{}, 3).S.empty());
}

}  // namespace
}  // namespace lobewright
