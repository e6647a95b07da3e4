/*
 * Holds the live project and turns each edit into a fresh displayed solution. Every setter changes
 * the project and calls changed(), which, unless told the solution cannot have changed, re-solves
 * through refreshDisplayed and solveDisplayed, diagnoses the junctions and hands the result to the
 * cam model; it then copies the cam texts back into the project and tells the listener.
 * Calculation either enumerates possible sequences and solves the first (exact mode) or marks the
 * manual selection as requested so that the display solves it. The correction protocol keeps a
 * snapshot of the project from the first opening, which preview and apply install over and reset
 * and cancel restore.
 */
#include "workspace/main_controller.h"

#include "engine/custom_curve.h"
#include "engine/errors.h"
#include "workspace/correction_policy.h"
#include "workspace/cycle_rules.h"
#include "workspace/segment_options.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobewright {

namespace {

// The most sequences one calculation keeps: enough for any real cam, few enough to list.
constexpr int kCalculationLimit = kDefaultSolutionLimit;

// A program whose displacement changes by no more than this (mm) anywhere only dwells: there is
// nothing to correct.
constexpr double kMovingChange = 1e-6;

// True when at least one segment has a law named; a list of empty names means nothing was chosen
// yet.
bool anyCurveChosen(const std::vector<std::string>& curves) {
  return std::any_of(curves.begin(), curves.end(), [](const std::string& c) { return !c.empty(); });
}

}  // namespace

// cam_ is built from project_.settings, which works because project_ is declared before cam_ and
// so is initialized first; the project then takes the cam model's first texts before the first
// solve.
MainController::MainController(Language language)
    : language_(language), cam_(project_.settings, language) {
  project_.cam = cam_.camData();
  refreshDisplayed();
}

void MainController::setListener(MainControllerListener* listener) {
  listener_ = listener;
  // Forgetting the last told state makes the new listener hear the menu state once, even if it
  // equals what a previous listener was told.
  toolsMenu_.reset();
  if (listener_) {
    toolsMenu_ = {calculateEnabled(), correctionEnabled()};
    listener_->toolsMenuChanged(toolsMenu_->first, toolsMenu_->second);
  }
}

bool MainController::pointsValid() const {
  return lobewright::pointsValid(project_.points);
}

bool MainController::calculateEnabled() const {
  return project_.solutionMode == SolutionMode::exact && spansPositive(project_.points);
}

bool MainController::correctionEnabled() const {
  if (!spansPositive(project_.points)) return false;
  bool moves = false;
  // moves turns true when any two neighbouring points differ in height by more than kMovingChange:
  // heights 0, 0, 5 give true, heights 2, 2, 2 give false.
  for (std::size_t k = 1; k < project_.points.size(); ++k) {
    moves = moves || std::fabs(project_.points[k].y - project_.points[k - 1].y) > kMovingChange;
  }
  if (!moves) return false;
  // Every segment needs a chosen law before a correction can start.
  if (std::any_of(project_.selectedCurves.begin(), project_.selectedCurves.end(),
                  [](const std::string& c) { return c.empty(); })) {
    return false;
  }
  const SegmentChoiceContext context{project_.points,         project_.selectedCurves,
                                     project_.customCurves,   project_.restrictPossibleCurves,
                                     project_.curveMatchMode, &project_.settings};
  // A segment with no offered law under the current points, mode, restriction and settings blocks
  // the correction too.
  for (std::size_t i = 0; i < project_.selectedCurves.size(); ++i) {
    if (segmentCurveOptions(i, context).empty()) return false;
  }
  return true;
}

std::optional<DynamicsOutcome> MainController::dynamicsOutcome() const {
  // None while nothing is displayed; the dynamics use the cam model's current angular velocity.
  if (!displayed_) return std::nullopt;
  return projectDynamics(project_.points, project_.dynamics, *displayed_, cam_.angularVelocity());
}

void MainController::setPoints(std::vector<Point> points) {
  project_.points = std::move(points);
  clearResults();
  changed();
}

void MainController::setSolutionMode(SolutionMode mode) {
  project_.solutionMode = mode;
  clearResults();
  changed();
}

void MainController::setMatchMode(MatchMode mode) {
  project_.curveMatchMode = mode;
  // Reconciling first drops the laws that no longer fit the new mode, so the re-solve in changed()
  // sees the cleaned selection.
  reconcile();
  clearResults();
  changed();
}

void MainController::setSelectedCurves(std::vector<std::string> curves) {
  project_.selectedCurves = std::move(curves);
  clearResults();
  changed();
}

void MainController::setCustomCurves(std::vector<CustomCurveDefinition> curves) {
  project_.customCurves = std::move(curves);
  clearResults();
  changed();
}

void MainController::setSegments(Segments segments) {
  project_.points = std::move(segments.points);
  project_.selectedCurves = std::move(segments.selectedCurves);
  project_.customCurves = std::move(segments.customCurves);
  clearResults();
  changed();
}

void MainController::setSettings(ProjectSettings settings) {
  // The settings are normalized first, then the laws they switch off are removed and the rest
  // reconciled; the cam model gets the final settings before changed() solves again.
  project_.settings = workspaceSettings(std::move(settings));
  project_.selectedCurves =
      withoutDisabledCurves(std::move(project_.selectedCurves), project_.settings);
  reconcile();
  cam_.setSettings(project_.settings);
  clearResults();
  changed();
}

void MainController::setRestrictPossibleCurves(bool restrict) {
  project_.restrictPossibleCurves = restrict;
  // Turning the restriction on keeps only the laws that fit; turning it off changes no law.
  const std::vector<std::string> before = project_.selectedCurves;
  reconcile();
  if (project_.selectedCurves == before) {
    changed(Resolve::no);
    return;
  }
  clearResults();
  changed();
}

void MainController::reconcile() {
  project_.selectedCurves = reconciledCurves(segments(), editRules());
}

void MainController::setMotionReference(MotionReference reference) {
  project_.motionReference = reference;
  changed(Resolve::no);
}

void MainController::setLanguage(Language language) {
  language_ = language;
  errorMessage_.reset();
  cam_.setLanguage(language);
  changed(Resolve::no);
}

void MainController::setFollower(FollowerType follower) {
  cam_.setFollower(follower);
  changed(Resolve::no);
}

void MainController::editCam(CamField field, std::string text) {
  switch (field) {
    case CamField::rotationSpeed:
      cam_.setRotationSpeed(std::move(text));
      break;
    case CamField::baseRadius:
      if (cam_.follower() == FollowerType::flat) {
        cam_.setFlatRadius(std::move(text));
      } else {
        cam_.setRollerBaseRadius(std::move(text));
      }
      break;
    case CamField::rollerRadius:
      cam_.setRollerRadius(std::move(text));
      break;
    case CamField::rollerEccentricity:
      cam_.setRollerEccentricity(std::move(text));
      break;
    default:
      // Returning here skips changed(), so a read-only field notifies nobody.
      return;  // read-only values
  }
  changed(Resolve::no);
}

void MainController::setDynamics(DynamicsData dynamics) {
  project_.dynamics = dynamics;
  changed(Resolve::no);
}

void MainController::calculate(CalculationSource source) {
  errorMessage_.reset();
  // Points that cannot be calculated become the message; changed() still re-solves so the display
  // reflects them.
  if (const std::optional<Message> problem = calculationProblem(project_.points)) {
    errorMessage_ = problem;
    changed();
    return;
  }
  try {
    if (project_.solutionMode == SolutionMode::exact) {
      // The enumeration keeps at most kCalculationLimit sequences, reports whether more existed
      // and returns the custom curves they use, which replace the project's.
      EnumerationResult found = enumeratePossibleSolutions(
          project_.points, kCalculationLimit,
          {project_.curveMatchMode, project_.settings.considerImpulsiveEvents},
          searchOptions(project_.settings));
      project_.customCurves = std::move(found.customCurves);
      exactProfiles_ = std::move(found.profiles);
      exactProfilesTruncated_ = found.truncated;
      exactSolution_.reset();
      if (exactProfiles_.empty()) {
        // With no sequence found every law is blanked, keeping one entry per segment, and the
        // common changed() below still runs.
        std::fill(project_.selectedCurves.begin(), project_.selectedCurves.end(), std::string());
        errorMessage_ = Message{"errorNoSuggestedSolutions", {}};
      } else {
        // The first sequence becomes the selection and is solved; returning early avoids a second
        // changed() at the end.
        project_.selectedCurves = exactProfiles_.front();
        solveExact(false, true);
        changed();
        if (source == CalculationSource::user && listener_) listener_->solutionsWindowRequested();
        return;
      }
    } else {
      // In the manual mode the result only shows that the selection solves; solveDisplayed,
      // reached through changed(), solves it again for the charts now that
      // anyCalculationRequested_ is set.
      const std::optional<CycleResult> result = solveWorkspaceCycle(
          project_.points, project_.selectedCurves, project_.settings.resultResolution, false,
          project_.curveMatchMode, project_.customCurves);
      if (result) {
        anyCalculationRequested_ = true;
      } else {
        errorMessage_ = Message{"errorNoSequenceSolution", {}};
      }
    }
  } catch (const EngineError& error) {
    // Engine errors carry their own message; any other exception becomes the generic solve error.
    errorMessage_ = error.asMessage();
  } catch (const std::exception&) {
    errorMessage_ = Message{"errorSolveCam", {}};
  }
  changed();
}

void MainController::selectProfile(CurveSequence sequence) {
  errorMessage_.reset();
  project_.selectedCurves = std::move(sequence);
  solveExact(false, true);
  changed();
}

void MainController::solveExact(bool requireContinuous, bool messageOnFailure) {
  // Cleared first, so a failed solve leaves no stale exact solution; with messageOnFailure false,
  // as in loadProject, failures stay silent, and requireContinuous is true only for installed
  // correction candidates.
  exactSolution_.reset();
  try {
    std::optional<CycleResult> result = solveWorkspaceCycle(
        project_.points, project_.selectedCurves, project_.settings.resultResolution,
        requireContinuous, project_.curveMatchMode, project_.customCurves);
    if (result) {
      exactSolution_ = std::move(result->plot);
    } else if (messageOnFailure) {
      errorMessage_ = Message{"errorNoSuggestedSolutions", {}};
    }
  } catch (const EngineError& error) {
    if (messageOnFailure) errorMessage_ = error.asMessage();
  } catch (const std::exception&) {
    if (messageOnFailure) errorMessage_ = Message{"errorSolveCam", {}};
  }
}

void MainController::clear() {
  project_ = defaultProject();
  anyCalculationRequested_ = false;
  snapshot_.reset();
  clearResults();
  // The cam model is reset with the default project's settings, after project_ has been replaced.
  cam_.reset(project_.settings);
  changed();
}

void MainController::loadProject(const Project& stored) {
  project_ = loadedInWorkspace(stored);
  snapshot_.reset();
  clearResults();
  // A manual-mode project with at least one law counts as already calculated, so its display
  // solves at once.
  anyCalculationRequested_ =
      project_.solutionMode == SolutionMode::any && anyCurveChosen(project_.selectedCurves);
  // Complete means one law per span and none empty: 4 points with 3 named laws qualify; 4 points
  // with 2 laws, or with one blank law, do not.
  const bool complete = project_.selectedCurves.size() + 1 == project_.points.size() &&
                        std::none_of(project_.selectedCurves.begin(), project_.selectedCurves.end(),
                                     [](const std::string& c) { return c.empty(); });
  // Solved silently, so a loaded project never opens with an error message.
  if (project_.solutionMode == SolutionMode::exact && complete) solveExact(false, false);
  refreshDisplayed();
  // The loaded texts go in with the loaded project's solution, so that no automatic fill uses
  // the previous project's.
  cam_.load(project_.cam, project_.settings, displayed_);
  // refreshDisplayed already ran and cam_.load took its result, so changed() must not solve again.
  changed(Resolve::no);
}

void MainController::openCorrection() {
  // Opened again while a preview shows: the project from before the first opening is the one to
  // correct and to come back to, not the preview.
  if (snapshot_) restoreSnapshot();
  // The eccentricity is kept as the cam model's text, since preview and apply may rewrite it.
  snapshot_ = Snapshot{project_.points,          project_.selectedCurves, project_.customCurves,
                       project_.solutionMode,    project_.curveMatchMode, exactSolution_,
                       exactProfiles_,           exactProfilesTruncated_, anyCalculationRequested_,
                       cam_.rollerEccentricity()};
  changed();
}

void MainController::installCandidate(CorrectionCandidate candidate) {
  project_.points = std::move(candidate.points);
  project_.selectedCurves = std::move(candidate.curves);
  project_.customCurves = std::move(candidate.customCurves);
  // The eccentricity is written only when the candidate's value yields a text; otherwise the cam
  // data keep theirs.
  if (auto text = appliedEccentricityText(candidate.rollerEccentricity)) {
    cam_.setRollerEccentricity(std::move(*text));
  }
  // The candidate's own sequence becomes the only possible profile, and it is solved requiring
  // continuity, with failures reported.
  exactProfiles_ = {project_.selectedCurves};
  exactProfilesTruncated_ = false;
  anyCalculationRequested_ = false;
  errorMessage_.reset();
  solveExact(true, true);
}

void MainController::previewCorrection(CorrectionCandidate candidate) {
  // A correction window left open after its correction ended (a new project, say) holds the old
  // project's cycle: it must not come back without a way to undo it.
  if (!snapshot_) return;
  installCandidate(std::move(candidate));
  changed();
}

void MainController::resetCorrectionPreview() {
  if (!snapshot_) return;
  restoreSnapshot();
  changed();
}

void MainController::applyCorrection(CorrectionCandidate candidate) {
  if (!snapshot_) return;
  installCandidate(std::move(candidate));
  // Dropping the snapshot makes the candidate the project: reset and cancel are ignored from now
  // on.
  snapshot_.reset();
  changed();
}

void MainController::cancelCorrection() {
  if (!snapshot_) return;
  restoreSnapshot();
  snapshot_.reset();
  changed();
}

void MainController::restoreSnapshot() {
  const Snapshot& s = *snapshot_;
  project_.points = s.points;
  project_.selectedCurves = s.selectedCurves;
  project_.customCurves = s.customCurves;
  project_.solutionMode = s.solutionMode;
  project_.curveMatchMode = s.curveMatchMode;
  exactSolution_ = s.exactSolution;
  exactProfiles_ = s.exactProfiles;
  exactProfilesTruncated_ = s.exactProfilesTruncated;
  anyCalculationRequested_ = s.anyCalculationRequested;
  errorMessage_.reset();
  if (cam_.rollerEccentricity() != s.rollerEccentricity) {
    cam_.setRollerEccentricity(s.rollerEccentricity);
  }
}

void MainController::clearResults() {
  exactSolution_.reset();
  exactProfiles_.clear();
  exactProfilesTruncated_ = false;
  errorMessage_.reset();
}

void MainController::refreshDisplayed() {
  solveDisplayed();
  // Cleared before the early return, so the junctions are empty whenever nothing is displayed.
  junctions_.clear();
  if (!displayed_) return;
  try {
    junctions_ = diagnoseJunctions(project_.points, project_.selectedCurves,
                                   project_.curveMatchMode, project_.customCurves);
  } catch (const CustomCurveError&) {
    // The solve built every custom curve: a curve that fails here leaves no junction to show.
  }
}

void MainController::solveDisplayed() {
  // Defaults for every path: continuous and without a problem unless a solve below says otherwise.
  displayedContinuous_ = true;
  displayProblem_.reset();
  // The exact model shows the stored solution as it is; without one, the points' own problem, if
  // any, explains the empty charts.
  if (project_.solutionMode == SolutionMode::exact) {
    displayed_ = exactSolution_;
    if (!displayed_) displayProblem_ = pointsProblem(project_.points);
    return;
  }
  displayed_.reset();
  // Without a law the window asks for one; with laws, what keeps the points from being solved.
  if (!anyCurveChosen(project_.selectedCurves) && !anyCalculationRequested_) return;
  // The assignment stores the points' problem and stops when there is one.
  if ((displayProblem_ = pointsProblem(project_.points))) return;
  try {
    std::optional<CycleResult> result = solveWorkspaceCycle(
        project_.points, project_.selectedCurves, project_.settings.resultResolution, false,
        project_.curveMatchMode, project_.customCurves);
    if (result) {
      // Only the manual model reports continuity; the exact path leaves it true.
      displayedContinuous_ = result->isContinuous;
      displayed_ = std::move(result->plot);
    }
  } catch (const EngineError& e) {
    displayProblem_ = e.asMessage();
  } catch (const std::exception&) {
    displayProblem_ = Message{"errorSolveCam", {}};
  }
}

void MainController::changed(Resolve resolve) {
  if (resolve == Resolve::yes) {
    // Re-solving also rebuilds the junction diagnosis; the cam model is then handed the new
    // displayed solution, or none.
    refreshDisplayed();
    cam_.setSolution(displayed_);
  }
  // The cam data are edited as texts in the cam model; the project carries what they now read.
  project_.cam = cam_.camData();
  if (!listener_) return;
  const std::pair<bool, bool> menu{calculateEnabled(), correctionEnabled()};
  // The menu is told only when either availability differs from what the listener last heard;
  // stateChanged follows every change.
  if (toolsMenu_ != menu) {
    toolsMenu_ = menu;
    listener_->toolsMenuChanged(menu.first, menu.second);
  }
  listener_->stateChanged();
}

}  // namespace lobewright
