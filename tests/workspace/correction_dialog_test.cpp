/*
 * Tests the correction dialog and its texts. A CorrectionDialog is built from a CorrectionSnapshot
 * and a port. Opening sends a reset, and once both an objective and a method are chosen it runs a
 * search whose RankedSolutions can be selected (previewed), applied or cancelled through the port.
 * RecordingPort logs each call in order, so tests compare the exact sequence the main window would
 * receive. The free text helpers (badges, change summaries, metric lines and tiles, comparison and
 * lock rows) and the JSON round trip of snapshots and candidates are checked against literal
 * strings in both languages.
 */
#include "workspace/correction_dialog.h"

#include "correction/junctions.h"
#include "i18n/number_text.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/support/points.h"
#include "workspace/main_controller.h"
#include "workspace/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace lobewright {
namespace {

using test::pointsOf;

// What the dialog told the main window, in order: the action and the solution's id.
struct Sent {
  // Either "preview", "reset", "apply" or "cancel", as RecordingPort writes them.
  std::string action;
  // Empty for reset and cancel, which carry no solution.
  std::string id;
  // The defaulted equality lets a whole list of Sent be compared in one EXPECT_EQ.
  bool operator==(const Sent&) const = default;
};

// Records every port call instead of acting on it, so each test reads back what the dialog asked
// for.
class RecordingPort : public CorrectionDialogPort {
 public:
  void preview(const RankedSolution& solution) override {
    sent.push_back({"preview", solution.id});
  }
  void reset() override { sent.push_back({"reset", {}}); }
  void apply(const RankedSolution& solution) override { sent.push_back({"apply", solution.id}); }
  void cancel() override { sent.push_back({"cancel", {}}); }

  // Appended in call order and never cleared.
  std::vector<Sent> sent;
};

// Reduces points to (x, y) pairs so that lists compare by coordinates alone.
std::vector<std::pair<double, double>> xy(const std::vector<Point>& points) {
  std::vector<std::pair<double, double>> list;
  for (const Point& point : points) list.emplace_back(point.x, point.y);
  return list;
}

// The fields follow the snapshot's aggregate order. Decimal places are widened to double because
// the snapshot holds them as a double, which later tests set to fractions and NaN.
CorrectionSnapshot snapshotOf(const Project& project) {
  return {project.points,
          project.selectedCurves,
          project.customCurves,
          project.curveMatchMode,
          rollerParametersOf(project),
          static_cast<double>(project.settings.displayDecimalPlaces),
          project.settings.measurementUnit};
}

// Example 3 (a roller cam) returning at constant velocity: only other laws make it continuous.
CorrectionSnapshot rollerSnapshot() {
  return snapshotOf(test::discontinuousExample(3));
}

// The same discontinuous points and laws as the roller snapshot, but with a flat follower.
CorrectionSnapshot flatSnapshot() {
  Project project = test::discontinuousExample(3);
  project.cam.follower = FollowerType::flat;
  return snapshotOf(project);
}

// Construction alone sends one reset. A result needs both choices, in either order, and running
// the search sends nothing further.
TEST(CorrectionDialog, OpeningResetsAndRunsOnlyOnceBothChoicesAreMade) {
  RecordingPort port;
  CorrectionDialog dialog(rollerSnapshot(), port);
  EXPECT_EQ(port.sent, (std::vector<Sent>{{"reset", {}}}));
  EXPECT_FALSE(dialog.result());
  EXPECT_FALSE(dialog.advancedOptionsShown());

  dialog.chooseObjective(CorrectionObjective::all);
  EXPECT_FALSE(dialog.result());
  dialog.chooseMethod(CorrectionMode::curves);
  ASSERT_TRUE(dialog.result());
  EXPECT_TRUE(dialog.advancedOptionsShown());
  EXPECT_EQ(dialog.options().mode, CorrectionMode::curves);
  EXPECT_EQ(port.sent.size(), 1u);  // a run alone tells the main window nothing
  EXPECT_FALSE(dialog.applyEnabled());

  // Every offered solution is continuous at every junction by an independent diagnosis.
  for (const RankedSolution& solution : dialog.result()->solutions) {
    for (const JunctionDiagnostic& junction : diagnoseJunctions(
             solution.points, solution.curves, MatchMode::va, solution.customCurves)) {
      EXPECT_EQ(junction.kind, JunctionKind::continuous) << solution.id;
    }
  }
}

// With the "all" objective the badges come in a fixed order. The flat follower lacks the pressure
// badge, so it gets four solutions to the roller's five.
TEST(CorrectionDialog, AllObjectivesOfferOneSolutionPerObjective) {
  const struct {
    const char* name;
    CorrectionSnapshot snapshot;
    std::vector<CorrectionBadge> badges;
  } cases[] = {
      {"flat",
       flatSnapshot(),
       {CorrectionBadge::acceleration, CorrectionBadge::jerk, CorrectionBadge::compact,
        CorrectionBadge::recommended}},
      {"roller",
       rollerSnapshot(),
       {CorrectionBadge::acceleration, CorrectionBadge::jerk, CorrectionBadge::compact,
        CorrectionBadge::pressure, CorrectionBadge::recommended}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPort port;
    CorrectionDialog dialog(c.snapshot, port);
    // The method comes before the objective here, the reverse of the opening test, and a result
    // still follows.
    dialog.chooseMethod(CorrectionMode::curves);
    dialog.chooseObjective(CorrectionObjective::all);
    ASSERT_TRUE(dialog.result());
    std::vector<CorrectionBadge> badges;
    for (const RankedSolution& solution : dialog.result()->solutions) {
      badges.push_back(solution.badge);
    }
    EXPECT_EQ(badges, c.badges);
  }
}

TEST(CorrectionDialog, WhatClearsTheSelectionAndWhatKeepsIt) {
  using Change = std::function<void(CorrectionDialog&)>;
  const struct {
    const char* name;
    CorrectionObjective objective;
    Change change;
    bool kept;
  } cases[] = {
      {"another method", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.chooseMethod(CorrectionMode::conditioned); }, false},
      {"another objective", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.chooseObjective(CorrectionObjective::jerk); }, false},
      {"the eccentricity option", CorrectionObjective::pressure,
       [](CorrectionDialog& d) { d.setAdjustEccentricity(true); }, false},
      {"the maximum-variation switch", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.setMaximumVariationEnabled(true); }, false},
      // With the limits off a percentage changes nothing found: the same id comes back.
      {"a beta percentage", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.setMaximumBetaVariationPercent(40); }, true},
      {"a ΔL percentage", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.setMaximumDeltaVariationPercent(400); }, true},
      // The first segment's change stays in every solution; its lock changes nothing found.
      {"a lock the solution keeps", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.setLengthLocked(0, true); }, true},
      // The swapped law cannot change once locked, so nothing can be found.
      {"a lock the solution breaks", CorrectionObjective::all,
       [](CorrectionDialog& d) { d.setSegmentLocked(2, true); }, false},
  };
  // Each case selects the first solution and then makes one change. The third message tells
  // whether the selection survived: a preview of the same id if kept, a reset with the selection
  // and apply cleared if not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPort port;
    CorrectionDialog dialog(rollerSnapshot(), port);
    dialog.chooseObjective(c.objective);
    dialog.chooseMethod(CorrectionMode::curves);
    ASSERT_TRUE(dialog.result());
    ASSERT_FALSE(dialog.result()->solutions.empty());
    const std::string id = dialog.result()->solutions.front().id;
    dialog.select(id);
    ASSERT_EQ(port.sent.back(), (Sent{"preview", id}));
    // Reselecting the selected id sends nothing, so the log still holds only the reset and one
    // preview.
    dialog.select(id);  // the same solution again is no change
    ASSERT_EQ(port.sent.size(), 2u);

    c.change(dialog);
    ASSERT_EQ(port.sent.size(), 3u);
    if (c.kept) {
      EXPECT_EQ(port.sent.back(), (Sent{"preview", id}));
      EXPECT_EQ(dialog.selectedId(), id);
      ASSERT_TRUE(dialog.selected());
      EXPECT_EQ(dialog.selected()->id, id);
    } else {
      EXPECT_EQ(port.sent.back(), (Sent{"reset", {}}));
      EXPECT_FALSE(dialog.selectedId());
      EXPECT_FALSE(dialog.selected());
      EXPECT_FALSE(dialog.applyEnabled());
    }
  }
}

// A select before any run, or with an id the latest run did not offer, is ignored. Only the
// opening reset is logged.
TEST(CorrectionDialog, OnlyIdsOfTheLatestRunCanBeSelected) {
  RecordingPort port;
  CorrectionDialog dialog(rollerSnapshot(), port);
  dialog.select("correction-all-0-anything");  // no run yet
  dialog.chooseObjective(CorrectionObjective::all);
  dialog.chooseMethod(CorrectionMode::curves);
  dialog.select("correction-all-9-not-offered");
  EXPECT_FALSE(dialog.selectedId());
  EXPECT_EQ(port.sent.size(), 1u);
}

// The pressure objective is enabled only for a roller, and the eccentricity box only while
// pressure is chosen. While disabled, setAdjustEccentricity leaves the option false.
TEST(CorrectionDialog, ObjectiveAndEccentricityFollowTheFollower) {
  const struct {
    const char* name;
    CorrectionSnapshot snapshot;
    CorrectionObjective objective;
    bool pressureEnabled;
    bool eccentricityEnabled;
  } cases[] = {
      {"flat, all", flatSnapshot(), CorrectionObjective::all, false, false},
      {"roller, all", rollerSnapshot(), CorrectionObjective::all, true, false},
      {"roller, jerk", rollerSnapshot(), CorrectionObjective::jerk, true, false},
      {"roller, pressure", rollerSnapshot(), CorrectionObjective::pressure, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPort port;
    CorrectionDialog dialog(c.snapshot, port);
    EXPECT_FALSE(dialog.eccentricityEnabled());  // no objective yet
    dialog.chooseObjective(c.objective);
    for (const CorrectionObjective objective : kCorrectionObjectives) {
      EXPECT_EQ(dialog.objectiveEnabled(objective),
                objective != CorrectionObjective::pressure || c.pressureEnabled);
    }
    EXPECT_EQ(dialog.eccentricityEnabled(), c.eccentricityEnabled);
    dialog.setAdjustEccentricity(true);
    EXPECT_EQ(dialog.options().adjustEccentricity, c.eccentricityEnabled);
  }

  // A flat follower cannot take the pressure objective at all.
  RecordingPort port;
  // Choosing a disabled objective leaves the objective unset.
  CorrectionDialog flat(flatSnapshot(), port);
  flat.chooseObjective(CorrectionObjective::pressure);
  EXPECT_FALSE(flat.objective());

  // Ticked under pressure, the box is cleared and disabled by another objective.
  CorrectionDialog roller(rollerSnapshot(), port);
  roller.chooseObjective(CorrectionObjective::pressure);
  roller.setAdjustEccentricity(true);
  ASSERT_TRUE(roller.options().adjustEccentricity);
  roller.chooseObjective(CorrectionObjective::jerk);
  EXPECT_FALSE(roller.options().adjustEccentricity);
  EXPECT_FALSE(roller.eccentricityEnabled());
}

// The beta percentage is held to [0, 100] and the ΔL percentage to [0, 10000]. For example 250
// becomes 100, -5 becomes 0 and 20000 becomes 10000.
TEST(CorrectionDialog, LimitsAndLocksStayWithinTheirRules) {
  RecordingPort port;
  CorrectionDialog dialog(rollerSnapshot(), port);
  EXPECT_FALSE(dialog.variationLimitsEnabled());
  dialog.setMaximumBetaVariationPercent(250);
  dialog.setMaximumDeltaVariationPercent(-5);
  EXPECT_EQ(dialog.options().maximumBetaVariationPercent, 100);
  EXPECT_EQ(dialog.options().maximumDeltaVariationPercent, 0);
  dialog.setMaximumDeltaVariationPercent(20000);
  EXPECT_EQ(dialog.options().maximumDeltaVariationPercent, 10000);
  dialog.setMaximumVariationEnabled(true);
  EXPECT_TRUE(dialog.variationLimitsEnabled());

  // Segment locks are kept sorted and without duplicates: 5, 1, 3, 1 gives {1, 3, 5}.
  for (const std::size_t segment : {5u, 1u, 3u, 1u, 8u}) dialog.setSegmentLocked(segment, true);
  EXPECT_EQ(dialog.options().lockedSegments, (std::vector<std::size_t>{1, 3, 5}));  // 8 is past
  dialog.setSegmentLocked(3, false);
  // Length locks form a separate list from segment locks.
  dialog.setLengthLocked(4, true);
  dialog.setLengthLocked(0, true);
  EXPECT_EQ(dialog.options().lockedSegments, (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(dialog.options().lockedLengths, (std::vector<std::size_t>{0, 4}));
  EXPECT_TRUE(dialog.segmentLocked(5));
  EXPECT_FALSE(dialog.segmentLocked(3));
  EXPECT_TRUE(dialog.lengthLocked(4));
}

// minimumBeta is 10^-places. Fractions round down (2.7 gives 1e-2), negatives count as 0 (giving
// 1), NaN gives 1e-2, and 12 places stop at 1e-8.
TEST(CorrectionDialog, SmallestSpanFollowsTheShownDecimals) {
  const struct {
    double places;
    double minimumBeta;
  } cases[] = {{3, 1e-3}, {12, 1e-8},  {0, 1},
               {-2, 1},   {2.7, 1e-2}, {std::numeric_limits<double>::quiet_NaN(), 1e-2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.places);
    CorrectionSnapshot snapshot = rollerSnapshot();
    snapshot.displayDecimalPlaces = c.places;
    RecordingPort port;
    const CorrectionDialog dialog(snapshot, port);
    EXPECT_DOUBLE_EQ(dialog.options().minimumBeta, c.minimumBeta);
  }
}

// Apply needs a selection. After one apply the dialog is closing, and any further apply or cancel
// returns false and sends nothing.
TEST(CorrectionDialog, ApplyAndCancelReachTheMainWindowOnce) {
  RecordingPort port;
  CorrectionDialog dialog(rollerSnapshot(), port);
  EXPECT_FALSE(dialog.apply());  // nothing selected
  dialog.chooseObjective(CorrectionObjective::change);
  dialog.chooseMethod(CorrectionMode::curves);
  // The second solution of the "change" objective is selected, so the test does not rely on the
  // first one.
  const std::string id = dialog.result()->solutions.at(1).id;
  dialog.select(id);
  EXPECT_TRUE(dialog.applyEnabled());
  EXPECT_TRUE(dialog.apply());
  EXPECT_TRUE(dialog.closing());
  EXPECT_FALSE(dialog.applyEnabled());
  EXPECT_FALSE(dialog.apply());
  EXPECT_FALSE(dialog.cancel());
  EXPECT_EQ(port.sent, (std::vector<Sent>{{"reset", {}}, {"preview", id}, {"apply", id}}));

  // Cancelling without a run or a selection works once and sends exactly one cancel.
  RecordingPort cancelled;
  CorrectionDialog other(rollerSnapshot(), cancelled);
  EXPECT_TRUE(other.cancel());
  EXPECT_FALSE(other.cancel());
  EXPECT_EQ(cancelled.sent, (std::vector<Sent>{{"reset", {}}, {"cancel", {}}}));
}

// An empty run says why; laws that cannot meet are named junction by junction, with the
// segments' numbers and laws.
TEST(CorrectionDialog, AnEmptyRunSaysWhy) {
  CorrectionSnapshot vaj = rollerSnapshot();
  vaj.curveMatchMode = MatchMode::vaj;
  CustomCurveDefinition broken;  // a polynomial without conditions cannot be built
  broken.id = "custom-broken";
  CorrectionSnapshot unbuildable = rollerSnapshot();
  unbuildable.customCurves = {broken};
  // Segment 3's law is replaced by a custom curve that has no conditions.
  unbuildable.curves.at(2) = broken.id;
  CorrectionSnapshot nearlyFullTurn = rollerSnapshot();
  // The last point stops 5e-7 short of 360°, which the solver refuses.
  nearlyFullTurn.points.back().x = 359.9999995;

  const struct {
    const char* name;
    CorrectionSnapshot snapshot;
    CorrectionMode mode;
    Language language;
    std::vector<std::string> reasons;  // empty: any text
  } cases[] = {
      {"structural",
       rollerSnapshot(),
       CorrectionMode::beta,
       Language::en,
       {"The curves have a structural mismatch at the junction between segment 2 (DW - Dwell) and "
        "segment 3 (VC - Constant velocity (fall)). Try allowing curve changes or creating a "
        "transition.",
        "The curves have a structural mismatch at the junction between segment 3 (VC - Constant "
        "velocity (fall)) and segment 4 (DW - Dwell). Try allowing curve changes or creating a "
        "transition."}},
      {"structural, in Portuguese",
       rollerSnapshot(),
       CorrectionMode::length,
       Language::pt,
       {"As curvas têm uma incompatibilidade estrutural na junção entre o segmento 2 (DW - "
        "Parada) e o segmento 3 (VC - Velocidade constante (descida)). Tente permitir a troca de "
        "curvas ou criar uma transição.",
        "As curvas têm uma incompatibilidade estrutural na junção entre o segmento 3 (VC - "
        "Velocidade constante (descida)) e o segmento 4 (DW - Parada). Tente permitir a troca de "
        "curvas ou criar uma transição."}},
      // No limit was chosen: the reason is the cycle's length.
      {"too many segments",
       rollerSnapshot(),
       CorrectionMode::transition,
       Language::pt,
       {"Uma transição acrescenta um segmento e só é criada em ciclos com menos de 8 segmentos. "
        "Escolha outro método."}},
      {"points the solver refuses",
       nearlyFullTurn,
       CorrectionMode::beta,
       Language::en,
       {"The cycle must start at 0° and end at 360°."}},
      {"unbuildable curve", unbuildable, CorrectionMode::curves, Language::en, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPort port;
    CorrectionDialog dialog(c.snapshot, port);
    // No failure text exists before anything has run.
    EXPECT_TRUE(dialog.failureTexts(c.language).empty());  // nothing has run
    dialog.chooseObjective(CorrectionObjective::all);
    dialog.chooseMethod(c.mode);
    ASSERT_TRUE(dialog.result());
    EXPECT_TRUE(dialog.result()->solutions.empty());
    const auto texts = dialog.failureTexts(c.language);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], c.language == Language::en
                            ? "No solution was found with these choices."
                            : "Nenhuma solução foi encontrada com estas escolhas.");
    // With no reasons listed, the case only requires one non-empty reason after the headline.
    if (c.reasons.empty()) {
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_FALSE(texts[1].empty());
    } else {
      EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.reasons);
    }
  }
}

// A project already continuous in the criterion is no correction of itself: the dialog says so
// instead of offering the project unchanged, and offers only what changes it for the objective.
TEST(CorrectionDialog, AProjectAlreadyContinuousSaysSo) {
  // A solution counts as unchanged when it alters no beta, length, curve or eccentricity.
  const auto unchanged = [](const RankedSolution& solution) {
    const CorrectionMetrics& m = solution.metrics;
    return m.changedBetas + m.changedLengths + m.changedCurves == 0 && !m.changedEccentricity;
  };
  for (const MatchMode mode : {MatchMode::va, MatchMode::vaj}) {
    CorrectionSnapshot snapshot = snapshotOf(exampleProject(3));
    snapshot.curveMatchMode = mode;
    // Continuity is judged independently with the same match mode, so the dialog's notice can be
    // checked against it in both va and vaj.
    const auto junctions = diagnoseJunctions(snapshot.points, snapshot.curves, mode);
    const bool continuous = std::all_of(junctions.begin(), junctions.end(), [](const auto& j) {
      return j.kind == JunctionKind::continuous;
    });
    for (const CorrectionMode method : {CorrectionMode::beta, CorrectionMode::curves}) {
      SCOPED_TRACE(std::string(enumText(mode)) + " " + std::string(modeLabelKey(method)));
      RecordingPort port;
      CorrectionDialog dialog(snapshot, port);
      dialog.chooseObjective(CorrectionObjective::all);
      dialog.chooseMethod(method);
      ASSERT_TRUE(dialog.result());
      EXPECT_EQ(dialog.alreadyContinuous(), continuous);
      if (!continuous) continue;
      const auto& solutions = dialog.result()->solutions;
      EXPECT_TRUE(std::none_of(solutions.begin(), solutions.end(), unchanged));
      EXPECT_TRUE(dialog.failureTexts(Language::en).empty());
      const auto notice = dialog.noticeTexts(Language::en);
      ASSERT_FALSE(notice.empty());
      EXPECT_EQ(notice[0], mode == MatchMode::vaj
                               ? "The project is already continuous in S, V, A and J: there is "
                                 "no discontinuity to correct."
                               : "The project is already continuous in S, V and A: there is no "
                                 "discontinuity to correct.");
      // The second notice line appears only when some solution is offered.
      EXPECT_EQ(notice.size(), solutions.empty() ? 1u : 2u);
      // In Portuguese the letters are E, V, A (and P), so the notice begins with E.
      EXPECT_TRUE(dialog.noticeTexts(Language::pt)[0].starts_with("O projeto já é contínuo em E"));
    }
  }
  // A discontinuous project hears nothing of the kind.
  RecordingPort port;
  CorrectionDialog dialog(rollerSnapshot(), port);
  dialog.chooseObjective(CorrectionObjective::all);
  dialog.chooseMethod(CorrectionMode::curves);
  EXPECT_FALSE(dialog.alreadyContinuous());
  EXPECT_TRUE(dialog.noticeTexts(Language::en).empty());
}

// The index is zero-based: index 1 reads "#2" in English and "2º lugar" in Portuguese. Index 0,
// and the "all" objective, show the badge without a rank.
TEST(CorrectionDialogTexts, Badges) {
  const struct {
    CorrectionObjective objective;
    std::size_t index;
    CorrectionBadge badge;
    Language language;
    const char* text;
  } cases[] = {
      {CorrectionObjective::all, 3, CorrectionBadge::pressure, Language::en,
       "Lowest maximum pressure angle"},
      {CorrectionObjective::jerk, 0, CorrectionBadge::jerk, Language::en, "Lowest jerk"},
      {CorrectionObjective::acceleration, 1, CorrectionBadge::acceleration, Language::en,
       "#2 lowest acceleration"},
      {CorrectionObjective::change, 3, CorrectionBadge::recommended, Language::pt,
       "4º lugar · menor alteração de dados de entrada"},
      {CorrectionObjective::pressure, 1, CorrectionBadge::pressure, Language::pt,
       "2º lugar · menor ângulo de pressão máximo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(badgeText(c.objective, c.index, c.badge, c.language), c.text);
  }
}

TEST(CorrectionDialogTexts, ChangesAndMetricLines) {
  CorrectionMetrics metrics;
  metrics.changedBetas = 1;
  metrics.changedLengths = 2;
  metrics.changedCurves = 3;
  // Portuguese writes β for beta, and the eccentricity part appears only when it changed.
  EXPECT_EQ(changesSummary(metrics, Language::pt), "1 β · 2 ΔL · 3 curvas alteradas");
  metrics.changedEccentricity = true;
  EXPECT_EQ(changesSummary(metrics, Language::en),
            "1 beta · 2 ΔL · 3 curves changed · eccentricity changed");
  metrics.changedEccentricity = false;
  // One curve is one curve in both languages; none are plural.
  const struct {
    std::size_t curves;
    Language language;
    const char* text;
  } counts[] = {{1, Language::en, "1 beta · 2 ΔL · 1 curve changed"},
                {1, Language::pt, "1 β · 2 ΔL · 1 curva alterada"},
                {0, Language::en, "1 beta · 2 ΔL · 0 curves changed"},
                {0, Language::pt, "1 β · 2 ΔL · 0 curvas alteradas"}};
  for (const auto& c : counts) {
    metrics.changedCurves = c.curves;
    EXPECT_EQ(changesSummary(metrics, c.language), c.text);
  }

  metrics.maximumAcceleration = 254;
  metrics.maximumJerk = 2613.2;
  metrics.minimumPrimitiveRadius = 96.6147;
  metrics.maximumPressureAngle = 29.24039;
  CorrectionSnapshot flat = flatSnapshot();
  // A flat snapshot omits the pressure angle.
  EXPECT_EQ(metricLine(flat, metrics, Language::en),
            "Max. acceleration: 254 mm/rad² · Max. jerk: 2613.2 mm/rad³ · Min. pitch radius: "
            "96.61 mm");
  CorrectionSnapshot roller = rollerSnapshot();
  roller.measurementUnit = MeasurementUnit::in;
  roller.displayDecimalPlaces = 3;
  // In inches, 254 mm reads 10, 2613.2 reads 102,882 and 96.6147 reads 3,804 at three places, with
  // Portuguese commas. The angle is not converted.
  EXPECT_EQ(metricLine(roller, metrics, Language::pt),
            "Aceleração máx.: 10 pol/rad² · Pulso máx.: 102,882 pol/rad³ · Raio primitivo mín.: "
            "3,804 pol · Ângulo de pressão máx.: 29,24°");
}

TEST(CorrectionDialogTexts, TilesInTheProjectsUnit) {
  RankedSolution solution;
  CorrectionMetrics& m = solution.metrics;
  m.maximumVelocity = 25.4;
  m.maximumAcceleration = 50.8;
  m.maximumJerk = 127;
  m.maximumJerkJump = 0;
  m.minimumBaseRadius = 254;
  m.minimumPrimitiveRadius = 63.5;
  m.maximumPressureAngle = 28.456;
  // A NaN metric is shown as "—".
  m.minimumCurvatureRadius = std::numeric_limits<double>::quiet_NaN();
  solution.rollerEccentricity = 12.7;

  CorrectionSnapshot roller = rollerSnapshot();
  roller.measurementUnit = MeasurementUnit::in;
  // Every length is divided by 25.4, so 25.4 reads 1 and 12.7 reads 0,5.
  const std::vector<std::pair<std::string, std::string>> inches{
      {"Velocidade máx.", "1 pol/rad"},   {"Aceleração máx.", "2 pol/rad²"},
      {"Pulso máx.", "5 pol/rad³"},       {"Salto máx. de pulso", "0 pol/rad³"},
      {"Raio de base mín.", "—"},  // a roller's needs the solution's motion, which this lacks
      {"Raio primitivo mín.", "2,5 pol"}, {"Ângulo de pressão máx.", "28,46°"},
      {"Raio de curvatura mín.", "—"},    {"Excentricidade do seguidor (pol)", "0,5 pol"},
  };
  const auto pairs = [](const std::vector<MetricTile>& tiles) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const MetricTile& tile : tiles) list.emplace_back(tile.label, tile.value);
    return list;
  };
  EXPECT_EQ(pairs(metricTiles(roller, solution, Language::pt)), inches);

  // Without its own eccentricity a solution keeps the project's; a flat cam has no such tile.
  solution.rollerEccentricity.reset();
  // With the solution's eccentricity reset, the tile falls back to the snapshot's -25.4 mm, which
  // reads -1 in.
  roller.rollerParameters->eccentricity = -25.4;
  EXPECT_EQ(metricTiles(roller, solution, Language::en).back().value, "-1 in");
  const auto flat = metricTiles(flatSnapshot(), solution, Language::en);
  // The flat follower has 8 tiles, one fewer than the roller's 9 because there is no eccentricity
  // tile. Index 4 is the base radius.
  ASSERT_EQ(flat.size(), 8u);
  EXPECT_EQ(flat.front().value, "25.4 mm/rad");
  EXPECT_EQ(flat[4].value, "254 mm");  // the flat follower's own limit
}

// A roller cam's "Min. base radius" is what the cam data panel recommends once the solution is
// applied (the roller's pitch-radius limit less its radius), not the flat follower's limit.
TEST(CorrectionDialogTexts, ARollerCamsBaseTileIsTheRollersRecommendedMinimum) {
  for (const Language language : {Language::en, Language::pt}) {
    MainController controller(language);
    controller.loadProject(test::discontinuousExample(3));
    // openCorrection runs before the snapshot is written; the snapshot then reaches the dialog
    // through JSON, as it would from the main window.
    controller.openCorrection();
    const auto snapshot = readCorrectionSnapshot(correctionSnapshotJson(controller));
    ASSERT_TRUE(snapshot && snapshot->rollerParameters);
    RecordingPort port;
    CorrectionDialog dialog(*snapshot, port);
    dialog.chooseObjective(CorrectionObjective::acceleration);
    dialog.chooseMethod(CorrectionMode::curves);
    ASSERT_TRUE(dialog.result() && !dialog.result()->solutions.empty());
    const RankedSolution& solution = dialog.result()->solutions.front();
    const auto tiles = metricTiles(*snapshot, solution, language);
    // Tile 4 is the base radius, captured as shown before the correction is applied.
    const std::string shown = tiles.at(4).value;

    controller.applyCorrection(candidateOf(solution));
    const std::optional<Profile>& profile = controller.camModel().profile();
    ASSERT_TRUE(profile);
    // The number before the first space is read in the text's own locale, so Portuguese commas
    // parse.
    const auto value = readLocaleNumber(shown.substr(0, shown.find(' ')));
    ASSERT_TRUE(value) << shown;
    EXPECT_NEAR(*value, profile->minimumBaseRadius, 0.02) << shown;
    // The tile must differ from the solution's own minimumBaseRadius metric by more than 1.
    EXPECT_GT(std::fabs(*value - solution.metrics.minimumBaseRadius), 1) << "the flat limit";
  }
}

// The tiles show the project's figures before the candidate's, measured as the main window sees
// the project: its peaks over the shown motion, its largest jerk jump, its roller's base radius.
TEST(CorrectionDialogTexts, TilesCompareTheCandidateWithTheProject) {
  MainController controller(Language::en);
  controller.loadProject(test::discontinuousExample(3));
  ASSERT_TRUE(controller.displayedSolution());
  const Solution project = *controller.displayedSolution();
  const std::optional<Profile> profile = controller.camModel().profile();
  ASSERT_TRUE(profile);
  // The project's largest jerk jump is the largest absolute jerk gap over its junctions.
  double jerkJump = 0;
  for (const JunctionDiagnostic& junction : controller.junctions()) {
    jerkJump = std::max(jerkJump, std::fabs(junction.jerkGap));
  }
  controller.openCorrection();
  const auto snapshot = readCorrectionSnapshot(correctionSnapshotJson(controller));
  ASSERT_TRUE(snapshot && snapshot->rollerParameters);
  RecordingPort port;
  CorrectionDialog dialog(*snapshot, port);
  // The project's metrics exist before any run.
  const CorrectionMetrics& before = dialog.projectMetrics();
  const auto largest = [](const std::vector<double>& values) {
    double peak = 0;
    for (const double value : values) peak = std::max(peak, std::fabs(value));
    return peak;
  };
  // The window samples every degree, the measure four times a degree and at every segment's ends.
  EXPECT_NEAR(before.maximumVelocity, largest(project.V), 0.01 * largest(project.V));
  EXPECT_NEAR(before.maximumAcceleration, largest(project.A), 0.02 * largest(project.A));
  EXPECT_DOUBLE_EQ(before.maximumJerkJump, jerkJump);
  EXPECT_NEAR(before.minimumBaseRadius, profile->minimumBaseRadius, 0.02);

  dialog.chooseObjective(CorrectionObjective::acceleration);
  dialog.chooseMethod(CorrectionMode::curves);
  ASSERT_TRUE(dialog.result() && !dialog.result()->solutions.empty());
  const RankedSolution& solution = dialog.result()->solutions.front();
  // Passing the project's metrics fills each tile's "before" text and leaves its value as it would
  // be without them.
  const auto compared = metricTiles(*snapshot, solution, Language::en, before);
  const auto alone = metricTiles(*snapshot, solution, Language::en);
  ASSERT_EQ(compared.size(), alone.size());
  for (std::size_t i = 0; i < compared.size(); ++i) {
    EXPECT_EQ(compared[i].value, alone[i].value) << i;
    EXPECT_FALSE(compared[i].before.empty()) << i;
    EXPECT_TRUE(alone[i].before.empty()) << i;
  }
  const auto shownBefore =
      readLocaleNumber(compared[0].before.substr(0, compared[0].before.find(' ')));
  ASSERT_TRUE(shownBefore) << compared[0].before;
  EXPECT_NEAR(*shownBefore, before.maximumVelocity, 0.01);
  // The eccentricity was not searched: the same number, the unit written once after it.
  EXPECT_EQ(compared.back().before + " mm", compared.back().value);
}

TEST(CorrectionDialogTexts, ComparisonRowsAndLockRows) {
  CustomCurveDefinition spline;
  spline.id = "custom-s";
  spline.family = CurveFamily::bSpline;
  spline.label = "  gentle rise ";
  CorrectionSnapshot snapshot = flatSnapshot();
  // The original has two segments, the solution three, so the third row has no original.
  snapshot.points = pointsOf({{0, 0}, {120, 10}, {360, 0}});
  snapshot.curves = {"P4567-S", spline.id};
  snapshot.customCurves = {spline};

  EXPECT_EQ(lockRowLabels(snapshot, Language::en),
            (std::vector<std::string>{"Segment 1 · P67 - 4-5-6-7 polynomial (rise)",
                                      "Segment 2 · BS - B-Spline"}));

  RankedSolution solution;
  solution.points = pointsOf({{0, 0}, {100.5, 10}, {200, 4.25}, {360, 0}});
  solution.curves = {"W", "W", "W"};
  const auto rows = comparisonRows(snapshot, solution, Language::pt);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 1u);
  EXPECT_EQ(rows[0].original.curve, "P67 - Polinômio 4-5-6-7 (subida)");
  // β and ΔL come from successive point differences. For example 200 − 100.5 = 99.5° and 4.25 − 10
  // = -5.75 mm.
  EXPECT_EQ(rows[0].original.line, "β 120° · ΔL 10 mm · L 0 → 10");
  // A custom curve shows its label trimmed of surrounding spaces.
  EXPECT_EQ(rows[1].original.curve, "gentle rise");
  EXPECT_EQ(rows[1].original.line, "β 240° · ΔL -10 mm · L 10 → 0");
  EXPECT_EQ(rows[1].preview.curve, "DW - Parada");
  EXPECT_EQ(rows[1].preview.line, "β 99,5° · ΔL -5,75 mm · L 10 → 4,25");
  EXPECT_EQ(rows[2].number, 3u);
  EXPECT_EQ(rows[2].original.curve, "—");
  EXPECT_EQ(rows[2].original.line, "");
  EXPECT_EQ(rows[2].preview.line, "β 160° · ΔL -4,25 mm · L 4,25 → 0");
}

TEST(CorrectionSnapshotText, TheMainWindowsSnapshotReadsBack) {
  MainController controller(Language::en);
  const Project project = test::discontinuousExample(3);
  controller.loadProject(project);
  const auto snapshot = readCorrectionSnapshot(correctionSnapshotJson(controller));
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(xy(snapshot->points), xy(project.points));
  EXPECT_EQ(snapshot->curves, project.selectedCurves);
  EXPECT_EQ(snapshot->curveMatchMode, project.curveMatchMode);
  EXPECT_EQ(snapshot->displayDecimalPlaces, project.settings.displayDecimalPlaces);
  EXPECT_EQ(snapshot->measurementUnit, project.settings.measurementUnit);
  const auto roller = rollerParametersOf(project);
  ASSERT_TRUE(roller && snapshot->rollerParameters);
  EXPECT_EQ(snapshot->rollerParameters->eccentricity, roller->eccentricity);
  EXPECT_EQ(snapshot->rollerParameters->primitiveRadius, roller->primitiveRadius);
  EXPECT_EQ(snapshot->rollerParameters->rollerRadius, roller->rollerRadius);
  EXPECT_EQ(snapshot->rollerParameters->rotationDirection, roller->rotationDirection);
}

// Missing optional fields take defaults: va, 2 decimals, millimetres and no roller.
TEST(CorrectionSnapshotText, FieldsAndTheirRules) {
  const std::string points = R"("points":[{"x":0,"y":0},{"x":180,"y":10},{"x":360,"y":0}])";
  const std::string curves = R"("curves":["C5","C6"])";
  const auto read = [](const std::string& text) { return readCorrectionSnapshot(text); };

  const auto bare = read("{" + points + "," + curves + "}");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->customCurves.empty());
  EXPECT_EQ(bare->curveMatchMode, MatchMode::va);
  EXPECT_EQ(bare->displayDecimalPlaces, 2);
  EXPECT_EQ(bare->measurementUnit, MeasurementUnit::mm);
  EXPECT_FALSE(bare->rollerParameters);

  const auto full = read("{" + points + "," + curves +
                         R"(,"curveMatchMode":"vaj","displayDecimalPlaces":4,)"
                         R"("measurementUnit":"in","rollerParameters":{"eccentricity":-3,)"
                         R"("primitiveRadius":null,"rollerRadius":12,)"
                         R"("rotationDirection":"anticlockwise"}})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->curveMatchMode, MatchMode::vaj);
  EXPECT_EQ(full->displayDecimalPlaces, 4);
  EXPECT_EQ(full->measurementUnit, MeasurementUnit::in);
  ASSERT_TRUE(full->rollerParameters);
  EXPECT_EQ(full->rollerParameters->eccentricity, -3);
  EXPECT_FALSE(full->rollerParameters->primitiveRadius);
  EXPECT_EQ(full->rollerParameters->rollerRadius, 12);
  EXPECT_EQ(full->rollerParameters->rotationDirection, RotationDirection::counterclockwise);

  // A non-object root, a missing points or curves field, a wrongly typed field or an unknown unit
  // each make the whole read fail.
  for (const std::string& bad : {
           std::string("[]"),
           std::string("{") + curves + "}",
           "{" + points + "}",
           "{" + points + R"(,"curves":"C5"})",
           "{" + points + R"(,"curves":["C5",7]})",
           "{" + points + "," + curves + R"(,"measurementUnit":"cm"})",
           "{" + points + "," + curves + R"(,"displayDecimalPlaces":"2"})",
           "{" + points + "," + curves + R"(,"rollerParameters":{"eccentricity":"5"}})",
           "{" + points + "," + curves + R"(,"customCurves":{}})",
       }) {
    EXPECT_FALSE(read(bad)) << bad;
  }
}

TEST(CorrectionSnapshotText, ASolutionReachesTheMainWindowWhole) {
  RecordingPort port;
  CorrectionDialog dialog(rollerSnapshot(), port);
  dialog.chooseObjective(CorrectionObjective::all);
  // The conditioned method builds custom curves, so the candidate must carry their definitions
  // too.
  dialog.chooseMethod(CorrectionMode::conditioned);  // its laws are custom curves
  ASSERT_FALSE(dialog.result()->solutions.empty());
  const RankedSolution& solution = dialog.result()->solutions.front();
  ASSERT_FALSE(solution.customCurves.empty());
  const auto candidate = readCorrectionCandidate(correctionCandidateJson(solution));
  ASSERT_TRUE(candidate);
  EXPECT_EQ(xy(candidate->points), xy(solution.points));
  EXPECT_EQ(candidate->curves, solution.curves);
  ASSERT_EQ(candidate->customCurves.size(), solution.customCurves.size());
  for (std::size_t i = 0; i < solution.customCurves.size(); ++i) {
    EXPECT_EQ(candidate->customCurves[i].id, solution.customCurves[i].id);
    EXPECT_EQ(candidate->customCurves[i].conditions.size(),
              solution.customCurves[i].conditions.size());
  }
  EXPECT_EQ(candidate->rollerEccentricity, solution.rollerEccentricity);
}

}  // namespace
}  // namespace lobewright
