// The main window's state while the user works, and the rules that turn every edit into a new
// solution: the live project, the calculation in both models, the possible sequences, the
// correction preview and the cam data. Widgets render it and forward edits; it draws nothing and
// tells its listener what changed.
#pragma once

#include "correction/correction_solvers.h"
#include "correction/junctions.h"
#include "correction/possible_solutions.h"
#include "engine/cycle.h"
#include "geometry/dynamics.h"
#include "i18n/dictionary.h"
#include "model/project.h"
#include "workspace/cam_data_panel.h"
#include "workspace/cam_model.h"
#include "workspace/segment_edits.h"

#include <optional>
#include <string>
#include <vector>

namespace lobewright {

// What the main window does about a change; every call comes after the state is consistent.
class MainControllerListener {
 public:
  virtual ~MainControllerListener() = default;
  // Anything shown may have changed.
  virtual void stateChanged() {}
  // The Tools menu's two items change availability (also sent once when the listener is set).
  virtual void toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) {
    (void)calculateEnabled;
    (void)correctionEnabled;
  }
  // A calculation asked by the user found sequences: the possible-solutions window opens.
  virtual void solutionsWindowRequested() {}
};

// Who asked for a calculation: only the user's own request opens the solutions window.
enum class CalculationSource { user, program };

class MainController {
 public:
  explicit MainController(Language language = Language::pt);

  // The listener is told nothing while it is being set except the menu state; null for none.
  void setListener(MainControllerListener* listener);

  // State.
  // The whole design. Its cam data are what the cam model's texts read after the last change.
  const Project& project() const { return project_; }
  const std::vector<Point>& points() const { return project_.points; }
  const ProjectSettings& settings() const { return project_.settings; }
  SolutionMode solutionMode() const { return project_.solutionMode; }
  MatchMode curveMatchMode() const { return project_.curveMatchMode; }
  const std::vector<std::string>& selectedCurves() const { return project_.selectedCurves; }
  const std::vector<CustomCurveDefinition>& customCurves() const { return project_.customCurves; }
  bool restrictPossibleCurves() const { return project_.restrictPossibleCurves; }
  MotionReference motionReference() const { return project_.motionReference; }
  const std::optional<Solution>& exactSolution() const { return exactSolution_; }
  const std::vector<CurveSequence>& exactProfiles() const { return exactProfiles_; }
  bool exactProfilesTruncated() const { return exactProfilesTruncated_; }
  bool anyCalculationRequested() const { return anyCalculationRequested_; }
  // The message the window shows, translated there into its own language.
  const std::optional<Message>& errorMessage() const { return errorMessage_; }
  bool correctionOpen() const { return snapshot_.has_value(); }
  Language language() const { return language_; }
  const CamModel& camModel() const { return cam_; }
  const DynamicsData& dynamics() const { return project_.dynamics; }

  // Derived.
  bool pointsValid() const;
  bool calculateEnabled() const;
  bool correctionEnabled() const;
  // What the charts show: the manual selection solved as it stands, or the automatic result.
  const std::optional<Solution>& displayedSolution() const { return displayed_; }
  // Why nothing is shown although a law is chosen: points that cannot be solved, or a solve that
  // failed; nothing while a solution is shown or no law is chosen yet.
  const std::optional<Message>& displayProblem() const { return displayProblem_; }
  // Whether the shown manual result is continuous at every junction (true without one).
  bool displayedContinuous() const { return displayedContinuous_; }
  // Every junction of the shown solution's laws as the command line's diagnosis measures it,
  // under the project's match mode (the closing dwell's two junctions included); empty without a
  // shown solution.
  const std::vector<JunctionDiagnostic>& junctions() const { return junctions_; }
  // The follower's dynamics at the cam data's speed for the shown solution; none without one.
  std::optional<DynamicsOutcome> dynamicsOutcome() const;
  // What the segment table edits, and the rules its edits follow.
  Segments segments() const {
    return {project_.points, project_.selectedCurves, project_.customCurves};
  }
  EditRules editRules() const {
    return {project_.restrictPossibleCurves, project_.curveMatchMode, project_.settings};
  }

  // Edits; each clears the results (automatic solution, sequences, message).
  void setPoints(std::vector<Point> points);
  void setSolutionMode(SolutionMode mode);
  // Laws that no longer fit are cleared while the lists are restricted (as with new settings).
  void setMatchMode(MatchMode mode);
  void setSelectedCurves(std::vector<std::string> curves);
  void setCustomCurves(std::vector<CustomCurveDefinition> curves);
  // Points, laws and custom curves from one edit of the segment table, as one change.
  void setSegments(Segments segments);
  // The resolution is raised to its minimum and laws the new settings switch off are cleared.
  void setSettings(ProjectSettings settings);
  // Offering only possible curves; switching it on clears the laws that do not fit.
  void setRestrictPossibleCurves(bool restrict);
  void setMotionReference(MotionReference reference);
  // The window's language: the message is dropped and the cam texts rewritten.
  void setLanguage(Language language);

  // Cam data edits: the follower, or the text typed in one of the cam data's fields (the base
  // radius is the chosen follower's; read-only fields take nothing).
  void setFollower(FollowerType follower);
  void editCam(CamField field, std::string text);
  // The follower's dynamic data; they do not change the solution.
  void setDynamics(DynamicsData dynamics);

  void calculate(CalculationSource source = CalculationSource::user);
  // A sequence chosen among the possible solutions.
  void selectProfile(CurveSequence sequence);
  // A new project: every field back to its default, the cam data reset.
  void clear();
  // A validated project, an example or an undo step.
  void loadProject(const Project& project);

  // The correction window's protocol. Preview and apply may carry a new roller eccentricity (mm),
  // written into the cam data; reset and cancel put the eccentricity back. Opening again while
  // open first puts back the project from before the first opening. Without an open correction
  // a preview or an apply is ignored.
  void openCorrection();
  void previewCorrection(CorrectionCandidate candidate);
  void resetCorrectionPreview();
  void applyCorrection(CorrectionCandidate candidate);
  void cancelCorrection();

 private:
  struct Snapshot {
    std::vector<Point> points;
    std::vector<std::string> selectedCurves;
    std::vector<CustomCurveDefinition> customCurves;
    SolutionMode solutionMode;
    MatchMode curveMatchMode;
    std::optional<Solution> exactSolution;
    std::vector<CurveSequence> exactProfiles;
    bool exactProfilesTruncated;
    bool anyCalculationRequested;
    std::string rollerEccentricity;
  };

  void clearResults();
  // Clears the laws that do not fit their segment and neighbours, while restricted.
  void reconcile();
  // Solves the chosen sequence for the automatic model; errors become the message.
  void solveExact(bool requireContinuous, bool messageOnFailure);
  void installCandidate(CorrectionCandidate candidate);
  void restoreSnapshot();
  enum class Resolve { yes, no };
  // Tells the listener; first solves again and hands the result to the cam model unless the
  // change cannot alter the solution.
  void changed(Resolve resolve = Resolve::yes);
  void refreshDisplayed();
  void solveDisplayed();

  Project project_;
  std::optional<Solution> exactSolution_;
  std::vector<CurveSequence> exactProfiles_;
  bool exactProfilesTruncated_ = false;
  bool anyCalculationRequested_ = false;
  std::optional<Message> errorMessage_;
  std::optional<Snapshot> snapshot_;
  Language language_;
  CamModel cam_;

  std::optional<Solution> displayed_;
  std::optional<Message> displayProblem_;
  bool displayedContinuous_ = true;
  std::vector<JunctionDiagnostic> junctions_;
  std::optional<std::pair<bool, bool>> toolsMenu_;  // last state told to the listener
  MainControllerListener* listener_ = nullptr;
};

}  // namespace lobewright
