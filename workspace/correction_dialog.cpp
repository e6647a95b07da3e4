/*
 * Drives the correction dialog: reads the project snapshot from JSON, holds the chosen objective,
 * method, limits and locks, reruns the correction engine whenever one of them changes, and turns
 * the results into texts, metric tiles and comparison rows. CorrectionDialog keeps the snapshot,
 * the options, the latest result and the id of the selected solution, and it reports selection
 * changes through the port as reset, preview, apply and cancel. run does nothing until both an
 * objective and a method are chosen. Once apply or cancel has succeeded, the closing flag turns
 * away every later select, apply or cancel. The free functions write numbers through NumberText,
 * using the snapshot's decimals and length unit.
 */
#include "workspace/correction_dialog.h"

#include "base/json_reader.h"
#include "engine/catalogue.h"
#include "engine/coupling.h"
#include "engine/curve_conditions.h"
#include "engine/cycle.h"
#include "engine/errors.h"
#include "geometry/profile.h"
#include "i18n/number_text.h"
#include "model/units.h"
#include "project/project_file.h"
#include "workspace/curve_labels.h"
#include "workspace/length_units.h"
#include "workspace/record_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lobewright {

namespace {

// Decimals shown for numbers; beyond this the fixed-point text stops meaning anything.
constexpr int kMaximumShownDecimals = 12;

// A missing or null field gives nullopt and leaves `ok` unchanged. A field present but not a
// number gives nullopt and clears `ok`, so a caller can read several fields and check once.
std::optional<double> readOptionalNumber(JsonView record, std::string_view key, bool& ok) {
  const auto field = record.find(key);
  if (!field || field->isNull()) return std::nullopt;
  if (!field->isNumber()) ok = false;
  return field->isNumber() ? std::optional(field->number()) : std::nullopt;
}

// A missing eccentricity becomes 0. A direction that is not a string fails at once, while a bad
// number fails only after all three reads, through `ok`.
std::optional<RollerParameters> readRoller(JsonView record) {
  if (!record.isObject()) return std::nullopt;
  bool ok = true;
  RollerParameters roller;
  roller.eccentricity = readOptionalNumber(record, "eccentricity", ok).value_or(0);
  roller.primitiveRadius = readOptionalNumber(record, "primitiveRadius", ok);
  roller.rollerRadius = readOptionalNumber(record, "rollerRadius", ok);
  if (const auto direction = record.find("rotationDirection")) {
    if (!direction->isString()) return std::nullopt;
    // Anything but clockwise turns the other way.
    roller.rotationDirection = direction->string() == enumText(RotationDirection::clockwise)
                                   ? RotationDirection::clockwise
                                   : RotationDirection::counterclockwise;
  }
  if (!ok) return std::nullopt;
  return roller;
}

const CustomCurveDefinition* findCustom(std::string_view code,
                                        const std::vector<CustomCurveDefinition>& custom) {
  const auto found = std::find_if(custom.begin(), custom.end(),
                                  [&](const CustomCurveDefinition& c) { return c.id == code; });
  return found == custom.end() ? nullptr : &*found;
}

// Labels are capitalised only at their first letters, Latin letters all: ASCII and the accented
// capitals of Latin-1 (two bytes in UTF-8, 0xC3 0x80 to 0xC3 0x9E, × excepted).
std::string lowerCase(std::string text) {
  // Adding 0x20 maps each capital to its small letter in both the ASCII and the two-byte range.
  // The 0xC3 branch steps past the following byte, so that byte is never examined on its own.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 'A' && byte <= 'Z') {
      text[i] = static_cast<char>(byte - 'A' + 'a');
    } else if (byte == 0xC3 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97)
        text[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    }
  }
  return text;
}

// Keeps the list sorted and free of duplicates, which the binary_search in segmentLocked and
// lengthLocked requires. `present` adds the value if it is missing and otherwise removes it if it
// is there.
void insertSorted(std::vector<std::size_t>& list, std::size_t value, bool present) {
  const auto place = std::lower_bound(list.begin(), list.end(), value);
  const bool there = place != list.end() && *place == value;
  if (present && !there) list.insert(place, value);
  if (!present && there) list.erase(place);
}

}  // namespace

// Any malformed field rejects the whole snapshot rather than leaving part of it. Points and curves
// are required, while a missing or null customCurves or rollerParameters is simply absent.
// displayDecimalPlaces accepts any number here; correctionDecimals bounds it later.
std::optional<CorrectionSnapshot> readCorrectionSnapshot(std::string_view text) {
  const auto document = JsonDocument::parse(text);
  if (!document || !document->root().isObject()) return std::nullopt;
  const JsonView record = document->root();
  CorrectionSnapshot snapshot;

  const auto points = record.find("points");
  const auto curves = record.find("curves");
  if (!points || !points->isArray() || !curves || !curves->isArray()) return std::nullopt;
  auto pointList = readPointList(*points);
  if (!pointList) return std::nullopt;
  snapshot.points = std::move(*pointList);
  for (const JsonView code : *curves) {
    // Every curve code must be a string; a single other value rejects the snapshot.
    if (!code.isString()) return std::nullopt;
    snapshot.curves.emplace_back(code.string());
  }
  if (const auto custom = record.find("customCurves"); custom && !custom->isNull()) {
    auto list = readCustomCurveList(*custom);
    if (!list) return std::nullopt;
    snapshot.customCurves = std::move(*list);
  }
  if (!readChoice(record, "curveMatchMode", snapshot.curveMatchMode) ||
      !readChoice(record, "measurementUnit", snapshot.measurementUnit)) {
    return std::nullopt;
  }
  if (const auto roller = record.find("rollerParameters"); roller && !roller->isNull()) {
    snapshot.rollerParameters = readRoller(*roller);
    if (!snapshot.rollerParameters) return std::nullopt;
  }
  if (const auto places = record.find("displayDecimalPlaces")) {
    if (!places->isNumber()) return std::nullopt;
    snapshot.displayDecimalPlaces = places->number();
  }
  return snapshot;
}

std::string_view modeLabelKey(CorrectionMode mode) {
  switch (mode) {
    case CorrectionMode::beta:
      return "correctionModeBeta";
    case CorrectionMode::length:
      return "correctionModeLength";
    case CorrectionMode::betaLength:
      return "correctionModeBoth";
    case CorrectionMode::curves:
      return "correctionModeCurves";
    case CorrectionMode::transition:
      return "correctionModeTransition";
    case CorrectionMode::conditioned:
      return "correctionModeConditioned";
  }
  // Every mode returns inside the switch, so this line is reached only by a value outside the
  // enumerators.
  return "";
}

std::string_view modeDescriptionKey(CorrectionMode mode) {
  switch (mode) {
    case CorrectionMode::beta:
      return "correctionModeBetaDescription";
    case CorrectionMode::length:
      return "correctionModeLengthDescription";
    case CorrectionMode::betaLength:
      return "correctionModeBothDescription";
    case CorrectionMode::curves:
      return "correctionModeCurvesDescription";
    case CorrectionMode::transition:
      return "correctionModeTransitionDescription";
    case CorrectionMode::conditioned:
      return "correctionModeConditionedDescription";
  }
  return "";
}

std::string_view objectiveDescriptionKey(CorrectionObjective objective) {
  if (objective == CorrectionObjective::all) return "correctionAllObjectivesDescription";
  if (objective == CorrectionObjective::pressure) return "correctionRollerOnlyDescription";
  // Only the all and pressure objectives have a description; every other objective gives an empty
  // key.
  return "";
}

CorrectionDialog::CorrectionDialog(CorrectionSnapshot snapshot, CorrectionDialogPort& port)
    : snapshot_(std::move(snapshot)), projectMetrics_(snapshotMetrics(snapshot_)), port_(port) {
  options_.minimumBeta = minimumBetaForDecimals(snapshot_.displayDecimalPlaces);
  port_.reset();
}

const RankedSolution* CorrectionDialog::selected() const {
  // The id is looked up in the current result each time, so after a rerun an id that is missing
  // from the new solutions gives null.
  if (!selectedId_ || !result_) return nullptr;
  const auto& solutions = result_->solutions;
  const auto found = std::find_if(solutions.begin(), solutions.end(),
                                  [&](const RankedSolution& s) { return s.id == *selectedId_; });
  return found == solutions.end() ? nullptr : &*found;
}

bool CorrectionDialog::objectiveEnabled(CorrectionObjective objective) const {
  // Objectives that need a roller are offered only for a roller follower; every other objective is
  // always enabled.
  return !objectiveNeedsRoller(objective) || rollerFollower();
}

bool CorrectionDialog::eccentricityEnabled() const {
  return rollerFollower() && objective_ && objectiveNeedsRoller(*objective_);
}

std::size_t CorrectionDialog::segmentCount() const {
  // n points make n - 1 segments; zero points or one point make none.
  return snapshot_.points.size() > 1 ? snapshot_.points.size() - 1 : 0;
}

bool CorrectionDialog::segmentLocked(std::size_t segment) const {
  return std::binary_search(options_.lockedSegments.begin(), options_.lockedSegments.end(),
                            segment);
}

bool CorrectionDialog::lengthLocked(std::size_t segment) const {
  return std::binary_search(options_.lockedLengths.begin(), options_.lockedLengths.end(), segment);
}

void CorrectionDialog::chooseObjective(CorrectionObjective objective) {
  // Choosing the current objective or a disabled one changes nothing. Eccentricity adjustment
  // survives only under the pressure objective.
  if (objective_ == objective || !objectiveEnabled(objective)) return;
  clearSelection();
  objective_ = objective;
  if (objective != CorrectionObjective::pressure) options_.adjustEccentricity = false;
  run();
}

void CorrectionDialog::chooseMethod(CorrectionMode mode) {
  if (method_ == mode) return;
  clearSelection();
  method_ = mode;
  options_.mode = mode;
  run();
}

void CorrectionDialog::setAdjustEccentricity(bool adjust) {
  // Turning the adjustment on requires eccentricityEnabled, while turning it off is always
  // allowed.
  if (options_.adjustEccentricity == adjust || (adjust && !eccentricityEnabled())) return;
  clearSelection();
  options_.adjustEccentricity = adjust;
  run();
}

void CorrectionDialog::setMaximumVariationEnabled(bool enabled) {
  if (options_.maximumVariationEnabled == enabled) return;
  clearSelection();
  options_.maximumVariationEnabled = enabled;
  run();
}

void CorrectionDialog::setMaximumBetaVariationPercent(double percent) {
  // Non-finite input is ignored, and other values are clamped to the range. The selection is not
  // cleared here: after the rerun, followSelection keeps it if the same id is still among the
  // solutions.
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, 0.0, kMaximumBetaVariationPercent);
  if (options_.maximumBetaVariationPercent == percent) return;
  options_.maximumBetaVariationPercent = percent;
  run();
}

void CorrectionDialog::setMaximumDeltaVariationPercent(double percent) {
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, 0.0, kMaximumDeltaVariationPercent);
  if (options_.maximumDeltaVariationPercent == percent) return;
  options_.maximumDeltaVariationPercent = percent;
  run();
}

void CorrectionDialog::setSegmentLocked(std::size_t segment, bool locked) {
  // An out-of-range segment or a request that leaves the lock unchanged does nothing, which avoids
  // a needless rerun.
  if (segment >= segmentCount() || segmentLocked(segment) == locked) return;
  insertSorted(options_.lockedSegments, segment, locked);
  run();
}

void CorrectionDialog::setLengthLocked(std::size_t segment, bool locked) {
  if (segment >= segmentCount() || lengthLocked(segment) == locked) return;
  insertSorted(options_.lockedLengths, segment, locked);
  run();
}

void CorrectionDialog::select(const std::string& id) {
  // Only ids present in the current result can be selected. Selecting the already selected id
  // sends no second preview.
  if (closing_ || selectedId_ == id || !result_) return;
  const auto& solutions = result_->solutions;
  const auto found = std::find_if(solutions.begin(), solutions.end(),
                                  [&](const RankedSolution& s) { return s.id == id; });
  if (found == solutions.end()) return;
  selectedId_ = id;
  port_.preview(*found);
}

bool CorrectionDialog::apply() {
  const RankedSolution* solution = selected();
  if (closing_ || solution == nullptr) return false;
  // The flag is set before the port is called, so any call that reaches the dialog from inside the
  // port is refused.
  closing_ = true;
  port_.apply(*solution);
  return true;
}

bool CorrectionDialog::cancel() {
  if (closing_) return false;
  closing_ = true;
  port_.cancel();
  return true;
}

void CorrectionDialog::run() {
  if (!objective_ || !method_) return;
  // The previous error is cleared before each run, so it never outlives the result it explained.
  runError_.reset();
  try {
    result_ =
        runCorrection(snapshot_.points, snapshot_.curves, options_, *objective_,
                      snapshot_.rollerParameters, snapshot_.curveMatchMode, snapshot_.customCurves);
  } catch (const EngineError& error) {
    // Points it cannot calculate, or one of the user's own curves that cannot be built: no
    // correction starts from them.
    result_ = CorrectionRunResult{};
    runError_ = error.asMessage();
  }
  // A project already continuous is its own unchanged solution: offering it as a correction
  // would read as if something had been corrected. What remains changes it for the objective.
  if (alreadyContinuous()) {
    // Removes every solution that changes no beta, no length, no curve and not the eccentricity.
    std::erase_if(result_->solutions, [](const RankedSolution& solution) {
      const CorrectionMetrics& m = solution.metrics;
      return m.changedBetas == 0 && m.changedLengths == 0 && m.changedCurves == 0 &&
             !m.changedEccentricity;
    });
  }
  // Previews the selected solution again from the new result, or clears the selection if that
  // solution is gone.
  followSelection();
}

bool CorrectionDialog::alreadyContinuous() const {
  // Empty diagnostics must give false here, because all_of over an empty range would give true.
  if (!result_ || runError_ || result_->diagnostics.empty()) return false;
  return std::all_of(
      result_->diagnostics.begin(), result_->diagnostics.end(),
      [](const JunctionDiagnostic& junction) { return junction.kind == JunctionKind::continuous; });
}

std::vector<std::string> CorrectionDialog::noticeTexts(Language language) const {
  if (!alreadyContinuous()) return {};
  std::vector<std::string> texts{translate(snapshot_.curveMatchMode == MatchMode::vaj
                                               ? "correctionAlreadyContinuousVaj"
                                               : "correctionAlreadyContinuous",
                                           {}, language)};
  // The second notice appears only when there are alternatives left after the unchanged solutions
  // were removed.
  if (!result_->solutions.empty()) {
    texts.push_back(translate("correctionAlreadyContinuousAlternatives", {}, language));
  }
  return texts;
}

void CorrectionDialog::clearSelection() {
  // The port is reset only when something was selected, so an empty selection triggers no extra
  // reset.
  if (!selectedId_) return;
  selectedId_.reset();
  port_.reset();
}

void CorrectionDialog::followSelection() {
  if (!selectedId_ || closing_) return;
  if (const RankedSolution* solution = selected()) {
    port_.preview(*solution);
  } else {
    clearSelection();
  }
}

std::vector<std::string> CorrectionDialog::failureTexts(Language language) const {
  // Failure texts appear only when a result exists, it holds no solutions, and the project was not
  // already continuous. They start with the headline, then give the engine error alone if there
  // was one, else the structural junctions, else the general failure text.
  if (!result_ || !result_->solutions.empty() || alreadyContinuous()) return {};
  std::vector<std::string> texts{translate("correctionNoSolutions", {}, language)};
  if (runError_) {
    texts.push_back(runError_->text(language));
    return texts;
  }
  if (result_->failure == CorrectionFailure::structural) {
    // Where the mismatch is: each junction whose laws cannot meet, by its two segments.
    const std::size_t segments = segmentCount();
    const auto side = [&](std::size_t segment, const std::string& curve) {
      // A segment index at or past the segment count names the closing dwell; real segments are
      // numbered from 1.
      if (segment >= segments) return translate("correctionJunctionClosingDwell", {}, language);
      return translate("correctionJunctionSegment",
                       {{"number", std::to_string(segment + 1)},
                        {"curve", curveTooltip(curve, snapshot_.customCurves, language)}},
                       language);
    };
    const std::size_t before = texts.size();
    for (const JunctionDiagnostic& junction : result_->diagnostics) {
      if (junction.kind != JunctionKind::structural) continue;
      texts.push_back(translate("correctionStructuralJunction",
                                {{"from", side(junction.fromSegment, junction.fromCurve)},
                                 {"to", side(junction.toSegment, junction.toCurve)}},
                                language));
    }
    // When no junction was structural, the general failure key follows below.
    if (texts.size() > before) return texts;
  }
  if (const std::string_view key = correctionFailureKey(result_->failure, snapshot_.curveMatchMode);
      !key.empty()) {
    texts.push_back(translate(key, {}, language));
  }
  return texts;
}

namespace {

// Numbers as the dialog shows them: the snapshot's decimals, lengths in its unit.
class NumberText {
 public:
  NumberText(const CorrectionSnapshot& snapshot, Language language)
      : decimals_(correctionDecimals(snapshot)),
        scale_(lengthDisplayScale(snapshot.measurementUnit)),
        unit_(lengthUnitLabel(snapshot.measurementUnit, language)),
        language_(language) {}

  std::string_view unit() const { return unit_; }
  std::string number(double value) const {
    // Non-finite values show the no-value mark instead of a number.
    if (!std::isfinite(value)) return std::string(kNoValue);
    return formatLocaleNumber(value, language_, decimals_);
  }
  std::string angle(double degrees) const {
    return std::isfinite(degrees) ? number(degrees) + "°" : std::string(kNoValue);
  }
  // Lengths are held in millimetres and multiplied by the unit's scale only for display.
  std::string length(double millimetres) const { return number(millimetres * scale_); }
  std::string lengthWithUnit(double millimetres, std::string_view suffix = {}) const {
    if (!std::isfinite(millimetres)) return std::string(kNoValue);
    return length(millimetres) + " " + std::string(unit_) + std::string(suffix);
  }

 private:
  int decimals_;
  double scale_;
  std::string_view unit_;
  Language language_;
};

}  // namespace

int correctionDecimals(const CorrectionSnapshot& snapshot) {
  // A non-finite setting gives 2. Any other setting is truncated and clamped to 0 through 12, so
  // 3.7 gives 3, -1 gives 0 and 20 gives 12.
  const double places = snapshot.displayDecimalPlaces;
  if (!std::isfinite(places)) return 2;
  return static_cast<int>(std::clamp(std::trunc(places), 0.0, double(kMaximumShownDecimals)));
}

std::string continuityText(MatchMode mode, Language language) {
  return translate(mode == MatchMode::vaj ? "correctionContinuityVaj" : "correctionContinuityVa",
                   {}, language);
}

std::vector<std::string> lockRowLabels(const CorrectionSnapshot& snapshot, Language language) {
  std::vector<std::string> labels;
  const std::string segment = translate("correctionSegment", {}, language);
  // One label per segment, as the segment word, its number from 1, "·" and the curve name. A user
  // curve is shown by a family prefix and a generic name, and a missing code shows the no-value
  // mark.
  for (std::size_t i = 0; i + 1 < snapshot.points.size(); ++i) {
    const std::string code = i < snapshot.curves.size() ? snapshot.curves[i] : std::string();
    std::string curve;
    if (const CustomCurveDefinition* custom = findCustom(code, snapshot.customCurves)) {
      const bool spline = custom->family == CurveFamily::bSpline;
      curve = std::string(spline ? "BS - " : "PO - ") +
              translate(spline ? "bSplinePlain" : "generalPolynomialPlain", {}, language);
    } else {
      curve = code.empty() ? std::string(kNoValue) : curveDisplayName(code, language);
    }
    labels.push_back(segment + " " + std::to_string(i + 1) + " · " + curve);
  }
  return labels;
}

std::string badgeText(CorrectionObjective objective, std::size_t index, CorrectionBadge badge,
                      Language language) {
  const std::string label = translate(badgeLabelKey(badge), {}, language);
  // The all objective and the first entry show the plain label. Later entries show their rank with
  // the label lowercased, so index 2 reads as rank 3.
  if (objective == CorrectionObjective::all || index == 0) return label;
  return translate("correctionRankedObjective",
                   {{"rank", std::to_string(index + 1)}, {"objective", lowerCase(label)}},
                   language);
}

std::string changesSummary(const CorrectionMetrics& metrics, Language language) {
  // The singular key is used only when exactly one curve changed.
  const std::string curves =
      translate(metrics.changedCurves == 1 ? "correctionCurveChanged" : "correctionCurvesChanged",
                {{"count", std::to_string(metrics.changedCurves)}}, language);
  std::string text = translate("correctionChangesSummary",
                               {{"beta", std::to_string(metrics.changedBetas)},
                                {"length", std::to_string(metrics.changedLengths)},
                                {"curves", curves}},
                               language);
  if (metrics.changedEccentricity) {
    text += " · " + translate("correctionEccentricityChanged", {}, language);
  }
  return text;
}

std::string metricLine(const CorrectionSnapshot& snapshot, const CorrectionMetrics& metrics,
                       Language language) {
  const NumberText numbers(snapshot, language);
  std::string line = translate("correctionPeakAcceleration", {}, language) + ": " +
                     numbers.lengthWithUnit(metrics.maximumAcceleration, "/rad²") + " · " +
                     translate("correctionPeakJerk", {}, language) + ": " +
                     numbers.lengthWithUnit(metrics.maximumJerk, "/rad³") + " · " +
                     translate("correctionMinimumPrimitiveRadius", {}, language) + ": " +
                     numbers.lengthWithUnit(metrics.minimumPrimitiveRadius);
  // The pressure angle is included only when the snapshot has roller parameters.
  if (snapshot.rollerParameters) {
    line += " · " + translate("correctionMaximumPressureAngle", {}, language) + ": " +
            numbers.angle(metrics.maximumPressureAngle);
  }
  return line;
}

namespace {

// A roller cam's smallest base radius is its own recommended one, for the snapshot's roller and
// pitch radius as the cam data panel computes it, not the flat follower's limit.
double rollerMinimumBase(const Solution& motion, const RollerParameters& roller,
                         double eccentricity) {
  // Empty samples give NaN without building a profile.
  if (motion.theta.empty()) return std::numeric_limits<double>::quiet_NaN();
  try {
    return rollerFollowerProfile(motion, roller.primitiveRadius, roller.rollerRadius, eccentricity,
                                 roller.rotationDirection)
        .minimumBaseRadius;
  } catch (const EngineError&) {
    // The pitch radius cannot hold the eccentricity: no such cam, no such radius.
    return std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace

CorrectionMetrics snapshotMetrics(const CorrectionSnapshot& snapshot) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  CorrectionMetrics metrics;
  // Every figure starts as NaN, so any step that fails leaves it shown as the no-value mark.
  metrics.maximumVelocity = metrics.maximumAcceleration = metrics.maximumJerk =
      metrics.maximumJerkJump = metrics.minimumBaseRadius = metrics.minimumPrimitiveRadius =
          metrics.maximumPressureAngle = metrics.minimumCurvatureRadius = none;
  const std::optional<RollerParameters>& roller = snapshot.rollerParameters;
  Solution samples;
  try {
    // A calculation problem or a failure while measuring the motion leaves every figure NaN.
    if (calculationProblem(snapshot.points)) return metrics;
    samples = measuredSamples(snapshot.points, snapshot.curves, snapshot.customCurves,
                              snapshot.curveMatchMode);
    const std::vector<CustomCurveDefinition> synchronized = synchronizeCustomCurveDisplacements(
        snapshot.points, snapshot.curves, snapshot.customCurves);
    // The junctions are diagnosed with the synchronised custom curves, while the samples are taken
    // from the snapshot's own list.
    metrics = motionMetrics(samples, diagnoseJunctions(snapshot.points, snapshot.curves,
                                                       snapshot.curveMatchMode, synchronized));
  } catch (const EngineError&) {
    return metrics;
  }
  try {
    measureCam(samples, roller, roller ? std::optional(roller->eccentricity) : std::nullopt,
               metrics);
  } catch (const EngineError&) {
    // A failure while measuring the cam blanks only the cam figures; the motion figures stay.
    metrics.minimumBaseRadius = metrics.minimumPrimitiveRadius = metrics.maximumPressureAngle =
        metrics.minimumCurvatureRadius = none;
  }
  // For a roller follower, the minimum base radius is replaced by the roller's own recommended
  // radius.
  if (roller) metrics.minimumBaseRadius = rollerMinimumBase(samples, *roller, roller->eccentricity);
  return metrics;
}

std::vector<MetricTile> metricTiles(const CorrectionSnapshot& snapshot,
                                    const RankedSolution& solution, Language language,
                                    const std::optional<CorrectionMetrics>& project) {
  const NumberText numbers(snapshot, language);
  const auto label = [&](std::string_view key) { return translate(key, {}, language); };
  const std::optional<RollerParameters>& roller = snapshot.rollerParameters;
  // The solution's own eccentricity is used when it has one, otherwise the snapshot's. The base
  // radius is then recomputed from the solution's motion with that eccentricity.
  const double eccentricity =
      roller ? solution.rollerEccentricity.value_or(roller->eccentricity) : 0.0;
  CorrectionMetrics m = solution.metrics;
  if (roller)
    m.minimumBaseRadius = rollerMinimumBase(solution.solution.plot, *roller, eccentricity);
  const auto values = [&](const CorrectionMetrics& f) {
    return std::vector<std::string>{numbers.lengthWithUnit(f.maximumVelocity, "/rad"),
                                    numbers.lengthWithUnit(f.maximumAcceleration, "/rad²"),
                                    numbers.lengthWithUnit(f.maximumJerk, "/rad³"),
                                    numbers.lengthWithUnit(f.maximumJerkJump, "/rad³"),
                                    numbers.lengthWithUnit(f.minimumBaseRadius),
                                    numbers.lengthWithUnit(f.minimumPrimitiveRadius),
                                    numbers.angle(f.maximumPressureAngle),
                                    numbers.lengthWithUnit(f.minimumCurvatureRadius)};
  };
  // This order must match the order in `values` and `numbersOnly`, since tiles pair them by index.
  const std::string_view keys[] = {"correctionPeakVelocity",
                                   "correctionPeakAcceleration",
                                   "correctionPeakJerk",
                                   "correctionJerkJump",
                                   "correctionMinimumBaseRadius",
                                   "correctionMinimumPrimitiveRadius",
                                   "correctionMaximumPressureAngle",
                                   "correctionMinimumCurvatureRadius"};
  // The project's figures without their unit, which the candidate's figure after them carries.
  const auto numbersOnly = [&](const CorrectionMetrics& f) {
    return std::vector<std::string>{
        numbers.length(f.maximumVelocity),     numbers.length(f.maximumAcceleration),
        numbers.length(f.maximumJerk),         numbers.length(f.maximumJerkJump),
        numbers.length(f.minimumBaseRadius),   numbers.length(f.minimumPrimitiveRadius),
        numbers.angle(f.maximumPressureAngle), numbers.length(f.minimumCurvatureRadius)};
  };
  const std::vector<std::string> after = values(m);
  const std::vector<std::string> before =
      project ? numbersOnly(*project) : std::vector<std::string>();
  std::vector<MetricTile> tiles;
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Without project figures, the before side of every tile is empty.
    tiles.push_back({label(keys[i]), after[i], project ? before[i] : std::string()});
  }
  // The eccentricity tile appears only for a roller; its before side is the snapshot's
  // eccentricity.
  if (roller) {
    tiles.push_back({withLengthUnit(label("rollerEccentricity"), numbers.unit()),
                     numbers.lengthWithUnit(eccentricity),
                     project ? numbers.length(roller->eccentricity) : std::string()});
  }
  return tiles;
}

std::vector<ComparisonRow> comparisonRows(const CorrectionSnapshot& snapshot,
                                          const RankedSolution& solution, Language language) {
  const NumberText numbers(snapshot, language);
  const auto side = [&](const std::vector<Point>& points, const std::vector<std::string>& curves,
                        const std::vector<CustomCurveDefinition>& custom, std::size_t i) {
    // A side that has no segment at this index shows the no-value mark. This happens when the two
    // point lists differ in length.
    if (i + 1 >= points.size()) return ComparisonSide{std::string(kNoValue), {}};
    const std::string code = i < curves.size() ? curves[i] : std::string();
    const Point& from = points[i];
    const Point& to = points[i + 1];
    // β is the segment's angle span in degrees, ΔL its length change, and L its start and end
    // lengths, all in the display unit.
    return ComparisonSide{
        code.empty() ? std::string(kNoValue) : curveTooltip(code, custom, language),
        "β " + numbers.number(to.x - from.x) + "° · ΔL " + numbers.length(to.y - from.y) + " " +
            std::string(numbers.unit()) + " · L " + numbers.length(from.y) + " → " +
            numbers.length(to.y)};
  };
  const auto segments = [](const std::vector<Point>& points) {
    return points.size() > 1 ? points.size() - 1 : std::size_t{0};
  };
  std::vector<ComparisonRow> rows;
  // Rows run to the larger segment count. Example: a snapshot with 4 points and a solution with 5
  // give 4 rows, and the snapshot side of row 4 is empty.
  for (std::size_t i = 0; i < std::max(segments(snapshot.points), segments(solution.points)); ++i) {
    rows.push_back({i + 1, side(snapshot.points, snapshot.curves, snapshot.customCurves, i),
                    side(solution.points, solution.curves, solution.customCurves, i)});
  }
  return rows;
}

}  // namespace lobewright
