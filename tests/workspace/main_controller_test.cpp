/*
 * Checks MainController, which holds the project being edited, solves it when laws are set or a
 * calculation is asked for, and tells a listener about state, tools-menu flags and requests for
 * the solutions window. The tests follow a user through manual law selection, refused
 * calculations, and the automatic search and its sequences. They cover settings and loading that
 * rewrite the project to workspace rules, and the correction window with its preview, reset,
 * cancel and apply. Further tests cover menu notices, clearing, language changes, an oversized
 * search and restricting laws to those that fit. Most checks compare canonicalText of the project,
 * or the displayed solution, before and after a call.
 */
#include "workspace/main_controller.h"

#include "engine/cycle.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lobewright {
namespace {

using test::pointsOf;

// Records what the controller tells the window.
struct Recorder : MainControllerListener {
  std::vector<std::pair<bool, bool>> menus;
  int changes = 0;
  int solutionsWindows = 0;
  void stateChanged() override { ++changes; }
  void toolsMenuChanged(bool calculate, bool correction) override {
    menus.emplace_back(calculate, correction);
  }
  void solutionsWindowRequested() override { ++solutionsWindows; }
};

// S of a Solution at an angle that is one of its samples.
double displacementAt(const Solution& solution, double theta) {
  // Exact equality is wanted, since the angle must be one of the solution's samples; a missing
  // angle fails the test and returns 0.
  for (std::size_t i = 0; i < solution.theta.size(); ++i) {
    if (solution.theta[i] == theta) return solution.S[i];
  }
  ADD_FAILURE() << "no sample at " << theta;
  return 0;
}

TEST(MainController, StartsAsANewProjectWithNothingSolved) {
  MainController controller;
  // A fresh controller holds the same project as defaultProject, compared through canonical text.
  EXPECT_EQ(canonicalText(controller.project()), canonicalText(defaultProject()));
  EXPECT_FALSE(controller.displayedSolution());
  EXPECT_FALSE(controller.errorMessage());
  EXPECT_FALSE(controller.calculateEnabled());
  EXPECT_FALSE(controller.correctionEnabled());
}

TEST(MainController, ManualSelectionClosesTheCycleWithADwellAndSaysNothing) {
  MainController controller;
  // The points stop at 240°, so the two laws cover the typed segments and the controller closes
  // the cycle.
  controller.setPoints(pointsOf({{0, 0}, {120, 10}, {240, 0}}));
  controller.setSelectedCurves({"C5", "C6"});
  ASSERT_TRUE(controller.displayedSolution());
  const Solution& s = *controller.displayedSolution();
  EXPECT_EQ(s.theta.back(), 360);
  EXPECT_DOUBLE_EQ(displacementAt(s, 120), 10);
  // At 300°, inside the closing dwell, the displacement is back at the first point's 0.
  EXPECT_DOUBLE_EQ(displacementAt(s, 300), 0);
  EXPECT_FALSE(controller.errorMessage());
  // The cam model follows the shown solution: an untyped flat radius is filled from it.
  EXPECT_TRUE(controller.camModel().profile());
}

TEST(MainController, CalculateRefusesPointsOutOfOrderOrBeyondATurn) {
  const struct {
    std::vector<Point> points;
    const char* key;
  } cases[] = {
      {pointsOf({{0, 0}, {200, 10}, {150, 0}}), "errorPositiveBeta"},
      {pointsOf({{0, 0}, {0, 10}, {360, 10}}), "errorPositiveBeta"},
      {pointsOf({{0, 0}, {200, 10}, {360.1, 0}}), "errorBetaTotal"},
  };
  for (const auto& c : cases) {
    MainController controller;
    controller.setPoints(c.points);
    // Each segment gets C5, so each refusal comes from the points alone; the keys match those
    // calculationProblem gives for the same lists.
    controller.setSelectedCurves(std::vector<std::string>(c.points.size() - 1, "C5"));
    controller.calculate();
    ASSERT_TRUE(controller.errorMessage()) << c.key;
    EXPECT_EQ(controller.errorMessage()->key, c.key);
    EXPECT_FALSE(controller.displayedSolution()) << c.key;
    // A refused calculation counts as no request at all.
    EXPECT_FALSE(controller.anyCalculationRequested());
  }
}

TEST(MainController, AutomaticSearchSelectsTheFirstSequenceAndAsksForTheWindowOnlyForTheUser) {
  MainController controller;
  Recorder recorder;
  controller.setListener(&recorder);
  controller.setPoints(pointsOf({{0, 0}, {90, 25}, {180, 25}, {270, 0}, {360, 0}}));
  // The exact mode enables Calculate even though no law has been chosen.
  controller.setSolutionMode(SolutionMode::exact);
  EXPECT_TRUE(controller.calculateEnabled());
  // A calculation started by the program solves without opening the solutions window; only one
  // started by the user asks for it, and only once.
  controller.calculate(CalculationSource::program);
  EXPECT_EQ(recorder.solutionsWindows, 0);
  controller.calculate(CalculationSource::user);
  EXPECT_EQ(recorder.solutionsWindows, 1);
  ASSERT_FALSE(controller.exactProfiles().empty());
  // The first sequence found is installed as the selected laws and solved.
  EXPECT_EQ(controller.selectedCurves(), controller.exactProfiles().front());
  ASSERT_TRUE(controller.exactSolution());
  ASSERT_TRUE(controller.displayedSolution());
  EXPECT_EQ(controller.displayedSolution()->S, controller.exactSolution()->S);

  // Choosing another sequence solves it; any edit drops the results.
  const CurveSequence second = controller.exactProfiles().at(1);
  controller.selectProfile(second);
  EXPECT_EQ(controller.selectedCurves(), second);
  EXPECT_TRUE(controller.exactSolution());
  // Any edit, here the match mode, drops both the exact solution and the list of sequences.
  controller.setMatchMode(MatchMode::vaj);
  EXPECT_FALSE(controller.exactSolution());
  EXPECT_TRUE(controller.exactProfiles().empty());
}

TEST(MainController, AutomaticSearchWithNothingAllowedClearsTheCurves) {
  MainController controller;
  controller.setPoints(pointsOf({{0, 0}, {180, 10}, {360, 0}}));
  controller.setSelectedCurves({"C5", "C6"});
  controller.setSolutionMode(SolutionMode::exact);
  ProjectSettings settings;
  for (const std::string_view option : curveOptions()) {
    // Disabling every option leaves the search nothing to choose from.
    settings.disabledCurveNames.emplace_back(option);
  }
  controller.setSettings(settings);
  controller.calculate();
  ASSERT_TRUE(controller.errorMessage());
  EXPECT_EQ(controller.errorMessage()->key, "errorNoSuggestedSolutions");
  // The failed search also clears the chosen laws, leaving one empty name per segment.
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(controller.displayedSolution());
}

TEST(MainController, SettingsRaiseTheResolutionAndClearDisabledLaws) {
  MainController controller;
  controller.setPoints(pointsOf({{0, 0}, {180, 10}, {360, 0}}));
  controller.setSelectedCurves({"C5", "C6"});
  ProjectSettings settings;
  settings.resultResolution = 0.05;
  settings.disabledCurveNames = {"C6"};
  controller.setSettings(settings);
  // 0.05 is raised to 0.1, and the disabled C6 is removed from the second segment.
  EXPECT_EQ(controller.settings().resultResolution, 0.1);
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"C5", ""}));
  ASSERT_TRUE(controller.displayedSolution());
  // At a resolution of 0.1 per degree, 360° gives 36 steps of 10°, so there are 37 samples with
  // both ends included.
  EXPECT_EQ(controller.displayedSolution()->theta.size(), 37u);  // 0.1 per degree
}

TEST(MainController, LoadingTakesTheProjectAsTheWorkspaceUsesIt) {
  Project project = exampleProject(3);
  project.settings.disabledCurveNames = {"C6"};
  project.settings.resultResolution = 0.05;
  MainController controller;
  controller.loadProject(project);
  // Disabling C6 empties the third law of example 3 on loading, and the resolution is raised to
  // 0.1 just as setSettings does.
  EXPECT_EQ(controller.selectedCurves()[2], "");
  EXPECT_EQ(controller.settings().resultResolution, 0.1);
  // Loading counts as a request and solves at once.
  EXPECT_TRUE(controller.anyCalculationRequested());
  EXPECT_TRUE(controller.displayedSolution());
  // The roller base radius comes from the stored pitch and roller radii.
  EXPECT_EQ(controller.camModel().rollerBaseRadius(), "75");

  // An automatic project with a law on every segment is solved at once, without a search.
  Project exact = exampleProject(1);
  exact.solutionMode = SolutionMode::exact;
  controller.loadProject(exact);
  EXPECT_TRUE(controller.exactSolution());
  // The sequence list stays empty because no search ran.
  EXPECT_TRUE(controller.exactProfiles().empty());
  // One that cannot be solved shows nothing and says nothing.
  exact.selectedCurves[0] = "custom-missing";
  // An unknown law name leaves no exact solution and no error message.
  controller.loadProject(exact);
  EXPECT_FALSE(controller.exactSolution());
  EXPECT_FALSE(controller.errorMessage());
}

TEST(MainController, PreviewResetAndCancelRestoreTheStateBeforeTheCorrection) {
  MainController controller;
  controller.loadProject(exampleProject(1));
  // The eccentricity is changed before opening, so the saved state differs from the example and a
  // restore can be seen.
  controller.editCam(CamField::rollerEccentricity, "10");
  const std::string before = canonicalText(controller.project());
  const Solution shown = *controller.displayedSolution();
  // Opening the correction keeps the state at this moment for reset and cancel to return to.
  controller.openCorrection();
  EXPECT_TRUE(controller.correctionOpen());

  // The preview installs the candidate's points, laws and eccentricity at once. It writes 4.5 into
  // the cam model as text and leaves one sequence.
  controller.previewCorrection(
      {pointsOf({{0, 0}, {90, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, 4.5});
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"C5", "C6", "W"}));
  EXPECT_EQ(controller.camModel().rollerEccentricity(), "4.5");
  EXPECT_EQ(controller.exactProfiles().size(), 1u);
  // Reset returns to the saved state and leaves the window open.
  controller.resetCorrectionPreview();
  EXPECT_EQ(canonicalText(controller.project()), before);
  EXPECT_TRUE(controller.correctionOpen());

  controller.previewCorrection(
      {pointsOf({{0, 0}, {100, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, std::nullopt});
  // Cancel restores the saved state, closes the window and solves the old project again, giving
  // the same displacements.
  controller.cancelCorrection();
  EXPECT_FALSE(controller.correctionOpen());
  EXPECT_EQ(canonicalText(controller.project()), before);
  ASSERT_TRUE(controller.displayedSolution());
  EXPECT_EQ(controller.displayedSolution()->S, shown.S);
}

TEST(MainController, OpeningAgainDuringAPreviewKeepsTheStateBeforeTheFirstOpening) {
  MainController controller;
  controller.loadProject(exampleProject(1));
  controller.editCam(CamField::rollerEccentricity, "10");
  const std::string before = canonicalText(controller.project());
  controller.openCorrection();
  controller.previewCorrection(
      {pointsOf({{0, 0}, {90, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, 4.5});
  // Opening again while a preview is shown puts the project back to the state saved at the first
  // opening. That same state is still the one cancel returns to.
  controller.openCorrection();
  EXPECT_EQ(canonicalText(controller.project()), before);
  controller.previewCorrection(
      {pointsOf({{0, 0}, {100, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, 2});
  controller.cancelCorrection();
  EXPECT_EQ(canonicalText(controller.project()), before);
}

TEST(MainController, ACorrectionThatEndedTakesNoMorePreviews) {
  MainController controller;
  controller.loadProject(exampleProject(1));
  controller.openCorrection();
  // clear ends the correction, so later previews and applies change nothing.
  controller.clear();  // a new project while the correction window is still open
  const std::string fresh = canonicalText(controller.project());
  controller.previewCorrection(
      {pointsOf({{0, 0}, {90, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, std::nullopt});
  EXPECT_EQ(canonicalText(controller.project()), fresh);
  controller.applyCorrection(
      {pointsOf({{0, 0}, {90, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, std::nullopt});
  EXPECT_EQ(canonicalText(controller.project()), fresh);
  // An apply after the end still leaves the window closed.
  EXPECT_FALSE(controller.correctionOpen());
}

TEST(MainController, ApplyInstallsAContinuousCandidateAndEndsTheCorrection) {
  MainController controller;
  controller.loadProject(exampleProject(1));
  controller.openCorrection();
  // A candidate whose laws join continuously is installed and solved with no message.
  controller.applyCorrection(
      {pointsOf({{0, 0}, {90, 25}, {180, 0}, {360, 0}}), {"C5", "C6", "W"}, {}, std::nullopt});
  EXPECT_FALSE(controller.correctionOpen());
  EXPECT_TRUE(controller.exactSolution());
  EXPECT_FALSE(controller.errorMessage());
  // A candidate that is not continuous has no solution under the continuity rule.
  controller.openCorrection();
  controller.applyCorrection(
      {pointsOf({{0, 0}, {90, 25}, {180, 0}, {360, 0}}), {"C5", "DH-D", "W"}, {}, std::nullopt});
  EXPECT_FALSE(controller.exactSolution());
}

TEST(MainController, ToolsMenuIsToldAtStartAndOnlyWhenAFlagChanges) {
  MainController controller;
  Recorder recorder;
  controller.setListener(&recorder);
  // setListener reports the current flags at once, before any edit.
  ASSERT_EQ(recorder.menus.size(), 1u);
  EXPECT_EQ(recorder.menus.back(), std::make_pair(false, false));
  controller.setPoints(pointsOf({{0, 0}, {180, 10}, {360, 0}}));
  controller.setSelectedCurves({"C5", "C6"});
  // With points and laws in place, correction becomes available while Calculate stays off in
  // manual mode.
  EXPECT_EQ(recorder.menus.back(), std::make_pair(false, true));
  const std::size_t told = recorder.menus.size();
  controller.editCam(CamField::rotationSpeed, "20");
  controller.setMotionReference(MotionReference::follower);
  // Edits that leave both flags unchanged send no new notice.
  EXPECT_EQ(recorder.menus.size(), told);
  controller.setSolutionMode(SolutionMode::exact);
  // Exact mode turns Calculate on.
  EXPECT_EQ(recorder.menus.back(), std::make_pair(true, true));
  // State changes are reported separately from the menu notices.
  EXPECT_GT(recorder.changes, 0);
}

TEST(MainController, ClearStartsANewProject) {
  MainController controller;
  controller.loadProject(exampleProject(3));
  controller.openCorrection();
  // clear also closes an open correction.
  controller.clear();
  EXPECT_EQ(canonicalText(controller.project()), canonicalText(defaultProject()));
  EXPECT_FALSE(controller.correctionOpen());
  EXPECT_FALSE(controller.displayedSolution());
}

TEST(MainController, LanguageChangeDropsTheMessage) {
  MainController controller;
  controller.setPoints(pointsOf({{0, 0}, {200, 10}, {150, 0}}));
  controller.calculate();
  ASSERT_TRUE(controller.errorMessage());
  // Out-of-order points give the errorPositiveBeta message, read here in English.
  EXPECT_EQ(controller.errorMessage()->text(Language::en), "All β values must be greater than 0°.");
  // Setting the language, even to the one already in use, drops the message.
  controller.setLanguage(Language::en);
  EXPECT_FALSE(controller.errorMessage());
}

}  // namespace
}  // namespace lobewright

namespace lobewright {
namespace {

TEST(MainController, AutomaticSearchOnAHugeProgramIsRefusedWithAMessage) {
  // 2000 segments rising and falling in turn: 5000 sequences of 2000 laws are more than the
  // search may hold, so Calculate says so instead of exhausting memory.
  std::vector<Point> points;
  // 2001 points spaced 360·k/2000 apart and alternating between 0 and 10 give 2000 segments rising
  // and falling in turn.
  for (int k = 0; k <= 2000; ++k) {
    points.push_back(Point{360.0 * k / 2000, k % 2 == 0 ? 0.0 : 10.0, {}, {}, {}});
  }
  MainController controller;
  controller.setPoints(points);
  controller.setSolutionMode(SolutionMode::exact);
  controller.calculate();
  ASSERT_TRUE(controller.errorMessage());
  // The search is refused with tooManySuggestedCodes, and nothing is shown.
  EXPECT_EQ(controller.errorMessage()->key, "tooManySuggestedCodes");
  EXPECT_FALSE(controller.displayedSolution());
}

}  // namespace
}  // namespace lobewright

namespace lobewright {
namespace {

TEST(MainController, RestrictingTheListsClearsLawsThatDoNotFit) {
  MainController controller;
  // With the restriction off, a fall law on the rise and a rise law on the fall are both kept.
  controller.setRestrictPossibleCurves(false);
  controller.setPoints(test::pointsOf({{0, 0}, {180, 10}, {360, 0}}));
  controller.setSelectedCurves({"C6", "C5"});  // a fall on the rise and a rise on the fall
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"C6", "C5"}));
  // Turning the restriction on clears both laws.
  controller.setRestrictPossibleCurves(true);
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"", ""}));

  // Laws that fit stay through new settings; matching jerk too, the cycloids' junctions no
  // longer agree and both go.
  controller.setSelectedCurves({"C5", "C6"});
  controller.setSettings(ProjectSettings{});
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"C5", "C6"}));
  // reconciledCurves shows ahead of time what the controller will do to the laws with the
  // restriction on and jerk matched.
  EXPECT_EQ(reconciledCurves(controller.segments(), {true, MatchMode::vaj, ProjectSettings{}}),
            (std::vector<std::string>{"", ""}));
  controller.setMatchMode(MatchMode::vaj);
  EXPECT_EQ(controller.selectedCurves(), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace lobewright
