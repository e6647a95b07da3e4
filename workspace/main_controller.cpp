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

bool anyCurveChosen(const std::vector<std::string>& curves) {
  return std::any_of(curves.begin(), curves.end(), [](const std::string& c) { return !c.empty(); });
}

}  // namespace

MainController::MainController(Language language)
    : points_(defaultProject().points),
      selectedCurves_(defaultProject().selectedCurves),
      language_(language),
      cam_(settings_, language) {
  refreshDisplayed();
}

void MainController::setListener(MainControllerListener* listener) {
  listener_ = listener;
  toolsMenu_.reset();
  if (listener_) {
    toolsMenu_ = {calculateEnabled(), correctionEnabled()};
    listener_->toolsMenuChanged(toolsMenu_->first, toolsMenu_->second);
  }
}

bool MainController::pointsValid() const {
  return lobewright::pointsValid(points_);
}

bool MainController::calculateEnabled() const {
  return solutionMode_ == SolutionMode::exact && spansPositive(points_);
}

bool MainController::correctionEnabled() const {
  if (!spansPositive(points_)) return false;
  bool moves = false;
  for (std::size_t k = 1; k < points_.size(); ++k) {
    moves = moves || std::fabs(points_[k].y - points_[k - 1].y) > kMovingChange;
  }
  if (!moves) return false;
  if (std::any_of(selectedCurves_.begin(), selectedCurves_.end(),
                  [](const std::string& c) { return c.empty(); })) {
    return false;
  }
  const SegmentChoiceContext context{points_,         selectedCurves_,
                                     customCurves_,   restrictPossibleCurves_,
                                     curveMatchMode_, &settings_};
  for (std::size_t i = 0; i < selectedCurves_.size(); ++i) {
    if (segmentCurveOptions(i, context).empty()) return false;
  }
  return true;
}

std::optional<DynamicsOutcome> MainController::dynamicsOutcome() const {
  if (!displayed_) return std::nullopt;
  return projectDynamics(points_, dynamics_, *displayed_, cam_.angularVelocity());
}

Project MainController::project() const {
  Project project;
  project.points = points_;
  project.selectedCurves = selectedCurves_;
  project.customCurves = customCurves_;
  project.settings = settings_;
  project.solutionMode = solutionMode_;
  project.restrictPossibleCurves = restrictPossibleCurves_;
  project.curveMatchMode = curveMatchMode_;
  project.motionReference = motionReference_;
  project.cam = cam_.camData();
  project.dynamics = dynamics_;
  return project;
}

void MainController::setPoints(std::vector<Point> points) {
  points_ = std::move(points);
  clearResults();
  changed();
}

void MainController::setSolutionMode(SolutionMode mode) {
  solutionMode_ = mode;
  clearResults();
  changed();
}

void MainController::setMatchMode(MatchMode mode) {
  curveMatchMode_ = mode;
  reconcile();
  clearResults();
  changed();
}

void MainController::setSelectedCurves(std::vector<std::string> curves) {
  selectedCurves_ = std::move(curves);
  clearResults();
  changed();
}

void MainController::setCustomCurves(std::vector<CustomCurveDefinition> curves) {
  customCurves_ = std::move(curves);
  clearResults();
  changed();
}

void MainController::setSegments(Segments segments) {
  points_ = std::move(segments.points);
  selectedCurves_ = std::move(segments.selectedCurves);
  customCurves_ = std::move(segments.customCurves);
  clearResults();
  changed();
}

void MainController::setSettings(ProjectSettings settings) {
  settings_ = workspaceSettings(std::move(settings));
  selectedCurves_ = withoutDisabledCurves(std::move(selectedCurves_), settings_);
  reconcile();
  cam_.setSettings(settings_);
  clearResults();
  changed();
}

void MainController::setRestrictPossibleCurves(bool restrict) {
  restrictPossibleCurves_ = restrict;
  // Turning the restriction on keeps only the laws that fit; turning it off changes no law.
  const std::vector<std::string> before = selectedCurves_;
  reconcile();
  if (selectedCurves_ == before) {
    changed(Resolve::no);
    return;
  }
  clearResults();
  changed();
}

void MainController::reconcile() {
  selectedCurves_ = reconciledCurves(segments(), editRules());
}

void MainController::setMotionReference(MotionReference reference) {
  motionReference_ = reference;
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

void MainController::setFlatRadius(std::string text) {
  cam_.setFlatRadius(std::move(text));
  changed(Resolve::no);
}

void MainController::setRollerBaseRadius(std::string text) {
  cam_.setRollerBaseRadius(std::move(text));
  changed(Resolve::no);
}

void MainController::setRollerRadius(std::string text) {
  cam_.setRollerRadius(std::move(text));
  changed(Resolve::no);
}

void MainController::setRollerEccentricity(std::string text) {
  cam_.setRollerEccentricity(std::move(text));
  changed(Resolve::no);
}

void MainController::setRotationSpeed(std::string text) {
  cam_.setRotationSpeed(std::move(text));
  changed(Resolve::no);
}

void MainController::setDynamics(DynamicsData dynamics) {
  dynamics_ = dynamics;
  changed(Resolve::no);
}

void MainController::calculate(CalculationSource source) {
  errorMessage_.reset();
  if (const std::optional<Message> problem = calculationProblem(points_)) {
    errorMessage_ = problem;
    changed();
    return;
  }
  try {
    if (solutionMode_ == SolutionMode::exact) {
      EnumerationResult found = enumeratePossibleSolutions(
          points_, kCalculationLimit, {curveMatchMode_, settings_.considerImpulsiveEvents},
          searchOptions(settings_));
      customCurves_ = std::move(found.customCurves);
      exactProfiles_ = std::move(found.profiles);
      exactProfilesTruncated_ = found.truncated;
      exactSolution_.reset();
      if (exactProfiles_.empty()) {
        std::fill(selectedCurves_.begin(), selectedCurves_.end(), std::string());
        errorMessage_ = Message{"errorNoSuggestedSolutions", {}};
      } else {
        selectedCurves_ = exactProfiles_.front();
        solveExact(false, true);
        changed();
        if (source == CalculationSource::user && listener_) listener_->solutionsWindowRequested();
        return;
      }
    } else {
      const std::optional<CycleResult> result =
          solveWorkspaceCycle(points_, selectedCurves_, settings_.resultResolution, false,
                              curveMatchMode_, customCurves_);
      if (result) {
        anyCalculationRequested_ = true;
      } else {
        errorMessage_ = Message{"errorNoSequenceSolution", {}};
      }
    }
  } catch (const EngineError& error) {
    errorMessage_ = error.asMessage();
  } catch (const std::exception&) {
    errorMessage_ = Message{"errorSolveCam", {}};
  }
  changed();
}

void MainController::selectProfile(CurveSequence sequence) {
  errorMessage_.reset();
  selectedCurves_ = std::move(sequence);
  solveExact(false, true);
  changed();
}

void MainController::solveExact(bool requireContinuous, bool messageOnFailure) {
  exactSolution_.reset();
  try {
    std::optional<CycleResult> result =
        solveWorkspaceCycle(points_, selectedCurves_, settings_.resultResolution, requireContinuous,
                            curveMatchMode_, customCurves_);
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
  const Project fresh = defaultProject();
  points_ = fresh.points;
  settings_ = fresh.settings;
  solutionMode_ = fresh.solutionMode;
  curveMatchMode_ = fresh.curveMatchMode;
  selectedCurves_ = fresh.selectedCurves;
  customCurves_.clear();
  restrictPossibleCurves_ = fresh.restrictPossibleCurves;
  motionReference_ = fresh.motionReference;
  dynamics_ = fresh.dynamics;
  anyCalculationRequested_ = false;
  snapshot_.reset();
  clearResults();
  cam_.reset(settings_);
  changed();
}

void MainController::loadProject(const Project& stored) {
  const Project project = loadedInWorkspace(stored);
  restrictPossibleCurves_ = project.restrictPossibleCurves;
  motionReference_ = project.motionReference;
  points_ = project.points;
  selectedCurves_ = project.selectedCurves;
  customCurves_ = project.customCurves;
  settings_ = project.settings;
  solutionMode_ = project.solutionMode;
  curveMatchMode_ = project.curveMatchMode;
  dynamics_ = project.dynamics;
  snapshot_.reset();
  clearResults();
  anyCalculationRequested_ = solutionMode_ == SolutionMode::any && anyCurveChosen(selectedCurves_);
  const bool complete = selectedCurves_.size() + 1 == points_.size() &&
                        std::none_of(selectedCurves_.begin(), selectedCurves_.end(),
                                     [](const std::string& c) { return c.empty(); });
  if (solutionMode_ == SolutionMode::exact && complete) solveExact(false, false);
  refreshDisplayed();
  // The loaded texts go in with the loaded project's solution, so that no automatic fill uses
  // the previous project's.
  cam_.load(project.cam, settings_, displayed_);
  changed(Resolve::no);
}

void MainController::openCorrection() {
  // Opened again while a preview shows: the project from before the first opening is the one to
  // correct and to come back to, not the preview.
  if (snapshot_) restoreSnapshot();
  snapshot_ = Snapshot{points_,
                       selectedCurves_,
                       customCurves_,
                       solutionMode_,
                       curveMatchMode_,
                       exactSolution_,
                       exactProfiles_,
                       exactProfilesTruncated_,
                       anyCalculationRequested_,
                       cam_.rollerEccentricity()};
  changed();
}

void MainController::installCandidate(std::vector<Point> points, std::vector<std::string> curves,
                                      std::vector<CustomCurveDefinition> customCurves,
                                      std::optional<double> rollerEccentricity) {
  points_ = std::move(points);
  selectedCurves_ = std::move(curves);
  customCurves_ = std::move(customCurves);
  if (auto text = appliedEccentricityText(rollerEccentricity)) {
    cam_.setRollerEccentricity(std::move(*text));
  }
  exactProfiles_ = {selectedCurves_};
  exactProfilesTruncated_ = false;
  anyCalculationRequested_ = false;
  errorMessage_.reset();
  solveExact(true, true);
}

void MainController::previewCorrection(std::vector<Point> points, std::vector<std::string> curves,
                                       std::vector<CustomCurveDefinition> customCurves,
                                       std::optional<double> rollerEccentricity) {
  // A correction window left open after its correction ended (a new project, say) holds the old
  // project's cycle: it must not come back without a way to undo it.
  if (!snapshot_) return;
  installCandidate(std::move(points), std::move(curves), std::move(customCurves),
                   rollerEccentricity);
  changed();
}

void MainController::resetCorrectionPreview() {
  if (!snapshot_) return;
  restoreSnapshot();
  changed();
}

void MainController::applyCorrection(std::vector<Point> points, std::vector<std::string> curves,
                                     std::vector<CustomCurveDefinition> customCurves,
                                     std::optional<double> rollerEccentricity) {
  if (!snapshot_) return;
  installCandidate(std::move(points), std::move(curves), std::move(customCurves),
                   rollerEccentricity);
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
  points_ = s.points;
  selectedCurves_ = s.selectedCurves;
  customCurves_ = s.customCurves;
  solutionMode_ = s.solutionMode;
  curveMatchMode_ = s.curveMatchMode;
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
  junctions_.clear();
  if (!displayed_) return;
  try {
    junctions_ = diagnoseJunctions(points_, selectedCurves_, curveMatchMode_, customCurves_);
  } catch (const CustomCurveError&) {
    // The solve built every custom curve: a curve that fails here leaves no junction to show.
  }
}

void MainController::solveDisplayed() {
  displayedContinuous_ = true;
  displayProblem_.reset();
  if (solutionMode_ == SolutionMode::exact) {
    displayed_ = exactSolution_;
    if (!displayed_) displayProblem_ = pointsProblem(points_);
    return;
  }
  displayed_.reset();
  // Without a law the window asks for one; with laws, what keeps the points from being solved.
  if (!anyCurveChosen(selectedCurves_) && !anyCalculationRequested_) return;
  if ((displayProblem_ = pointsProblem(points_))) return;
  try {
    std::optional<CycleResult> result =
        solveWorkspaceCycle(points_, selectedCurves_, settings_.resultResolution, false,
                            curveMatchMode_, customCurves_);
    if (result) {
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
    refreshDisplayed();
    cam_.setSolution(displayed_);
  }
  if (!listener_) return;
  const std::pair<bool, bool> menu{calculateEnabled(), correctionEnabled()};
  if (toolsMenu_ != menu) {
    toolsMenu_ = menu;
    listener_->toolsMenuChanged(menu.first, menu.second);
  }
  listener_->stateChanged();
}

}  // namespace lobewright
