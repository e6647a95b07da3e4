// The correction dialog without its widgets: the snapshot the main window left, the options, the
// chosen objective and method, the run that follows every change, the selected solution and what
// the main window is told about it, and every text the dialog shows. The correction window and
// the main window's in-page dialog both draw this.
#pragma once

#include "correction/correction_run.h"
#include "i18n/dictionary.h"
#include "model/project.h"
#include "workspace/correction_policy.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

// What the main window hands the correction window.
struct CorrectionSnapshot {
  std::vector<Point> points;
  std::vector<std::string> curves;
  std::vector<CustomCurveDefinition> customCurves;
  MatchMode curveMatchMode = MatchMode::va;
  std::optional<RollerParameters> rollerParameters;  // roller follower only
  double displayDecimalPlaces = 2;
  MeasurementUnit measurementUnit = MeasurementUnit::mm;
};

// Nothing unless `points` and `curves` are lists and every field keeps its rules; absent optional
// fields take their defaults.
std::optional<CorrectionSnapshot> readCorrectionSnapshot(std::string_view text);

// Where the dialog's decisions go: the main window, through the host or by direct calls.
class CorrectionDialogPort {
 public:
  virtual ~CorrectionDialogPort() = default;
  virtual void preview(const RankedSolution& solution) = 0;
  virtual void reset() = 0;
  virtual void apply(const RankedSolution& solution) = 0;
  virtual void cancel() = 0;
};

inline constexpr std::array kCorrectionObjectives{
    CorrectionObjective::acceleration, CorrectionObjective::jerk,     CorrectionObjective::compact,
    CorrectionObjective::change,       CorrectionObjective::pressure, CorrectionObjective::all};

inline constexpr std::array kCorrectionModes{
    CorrectionMode::beta,   CorrectionMode::length,     CorrectionMode::betaLength,
    CorrectionMode::curves, CorrectionMode::transition, CorrectionMode::conditioned};

std::string_view modeLabelKey(CorrectionMode mode);
std::string_view modeDescriptionKey(CorrectionMode mode);
// The tooltip of an objective's choice ("" for none).
std::string_view objectiveDescriptionKey(CorrectionObjective objective);

struct MetricTile {
  std::string label;
  std::string value;
  std::string before;  // the project's own figure without its unit; empty when not compared
};

// One side of a comparison row; "—" and no line for a segment that side lacks.
struct ComparisonSide {
  std::string curve;
  std::string line;
};

struct ComparisonRow {
  std::size_t number = 0;  // from 1
  ComparisonSide original, preview;
};

// The text shown for a number that does not exist.
inline constexpr std::string_view kNoValue = "—";

// Texts, in the window's language, numbers with the snapshot's decimals and length unit.
int correctionDecimals(const CorrectionSnapshot& snapshot);
std::string continuityText(MatchMode mode, Language language);
// "Segment 1 · C5 - Cycloidal (rise)", one per segment of the snapshot.
std::vector<std::string> lockRowLabels(const CorrectionSnapshot& snapshot, Language language);
// The objective's label for the first solution and under `all`, else the rank and the label.
std::string badgeText(CorrectionObjective objective, std::size_t index, CorrectionBadge badge,
                      Language language);
std::string changesSummary(const CorrectionMetrics& metrics, Language language);
std::string metricLine(const CorrectionSnapshot& snapshot, const CorrectionMetrics& metrics,
                       Language language);
// The project's own figures measured as a candidate's are (continuous or not), the base radius of
// a roller cam as its tile gives it; NaN where they cannot be measured.
CorrectionMetrics snapshotMetrics(const CorrectionSnapshot& snapshot);
// The candidate's figures; with the project's, each tile also carries the project's figure.
std::vector<MetricTile> metricTiles(const CorrectionSnapshot& snapshot,
                                    const RankedSolution& solution, Language language,
                                    const std::optional<CorrectionMetrics>& project = std::nullopt);
std::vector<ComparisonRow> comparisonRows(const CorrectionSnapshot& snapshot,
                                          const RankedSolution& solution, Language language);

class CorrectionDialog {
 public:
  // Opening tells the main window to show its own state.
  CorrectionDialog(CorrectionSnapshot snapshot, CorrectionDialogPort& port);

  const CorrectionSnapshot& snapshot() const { return snapshot_; }
  // The project's figures, measured once when the dialog opens.
  const CorrectionMetrics& projectMetrics() const { return projectMetrics_; }
  const CorrectionOptions& options() const { return options_; }
  std::optional<CorrectionObjective> objective() const { return objective_; }
  std::optional<CorrectionMode> method() const { return method_; }
  // The latest run; none until both an objective and a method are chosen.
  const std::optional<CorrectionRunResult>& result() const { return result_; }
  const std::optional<std::string>& selectedId() const { return selectedId_; }
  // The ranked solution of the latest run with the selected id, or null.
  const RankedSolution* selected() const;
  // Set once apply or cancel went to the main window.
  bool closing() const { return closing_; }

  bool rollerFollower() const { return snapshot_.rollerParameters.has_value(); }
  bool objectiveEnabled(CorrectionObjective objective) const;
  bool eccentricityEnabled() const;
  bool advancedOptionsShown() const { return method_.has_value(); }
  bool variationLimitsEnabled() const { return options_.maximumVariationEnabled; }
  bool applyEnabled() const { return selected() != nullptr && !closing_; }
  std::size_t segmentCount() const;
  bool segmentLocked(std::size_t segment) const;
  bool lengthLocked(std::size_t segment) const;

  // Choices that change what the run looks for drop the selection first.
  void chooseObjective(CorrectionObjective objective);
  void chooseMethod(CorrectionMode mode);
  void setAdjustEccentricity(bool adjust);
  void setMaximumVariationEnabled(bool enabled);
  // Limits and locks keep the selection when the new run offers the same id again.
  void setMaximumBetaVariationPercent(double percent);
  void setMaximumDeltaVariationPercent(double percent);
  void setSegmentLocked(std::size_t segment, bool locked);
  void setLengthLocked(std::size_t segment, bool locked);
  // An id of the latest run; others are ignored.
  void select(const std::string& id);
  // Each goes to the main window at most once in all (apply only with a selection); false when
  // nothing was sent.
  bool apply();
  bool cancel();

  // Why there is no solution: the general sentence, then the run's own reason (for curves that
  // cannot meet, each junction where they do not); empty while a run found solutions, none has
  // run or the project needs no correction.
  std::vector<std::string> failureTexts(Language language) const;
  // Whether the latest run found every junction of the project continuous in its criterion: the
  // unchanged project is then no correction and is not offered.
  bool alreadyContinuous() const;
  // What the dialog says of a project already continuous, and whether the solutions still offered
  // change it for the objective alone; empty otherwise.
  std::vector<std::string> noticeTexts(Language language) const;

 private:
  void run();
  void clearSelection();
  // After a run: the selection follows its id into the new result, or becomes empty.
  void followSelection();

  CorrectionSnapshot snapshot_;
  CorrectionMetrics projectMetrics_;
  CorrectionDialogPort& port_;
  CorrectionOptions options_;
  std::optional<CorrectionObjective> objective_;
  std::optional<CorrectionMode> method_;
  std::optional<CorrectionRunResult> result_;
  std::optional<Message> runError_;  // a custom curve of the snapshot that cannot be built
  std::optional<std::string> selectedId_;
  bool closing_ = false;
};

}  // namespace lobewright
