// The correction rules the correction window, the main window and the command line share, and the
// records a candidate travels in, read back by the readers on the other side.
#include "workspace/correction_policy.h"

#include "engine/custom_curve.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "tests/support/points.h"
#include "workspace/correction_dialog.h"
#include "workspace/main_controller.h"
#include "workspace/window_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace lobewright {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each point's angle, displacement and typed velocity (NaN for none or blank).
std::vector<std::array<double, 3>> pointValues(const std::vector<Point>& points) {
  std::vector<std::array<double, 3>> values;
  for (const Point& p : points) {
    // A velocity counts as typed only when the point has a velocity entry and that entry is not
    // blank, so both layers of the optional are checked before the double dereference. Every other
    // point gets NaN, which never compares equal, so callers compare the third column only where a
    // value is known.
    const bool typed = p.v.has_value() && p.v->has_value();
    values.push_back({p.x, p.y, typed ? **p.v : kNaN});
  }
  return values;
}

TEST(CorrectionPolicy, TheSmallestSpanIsTheSmallestOneShown) {
  const struct {
    double places;
    double beta;
  } cases[] = {{0, 1},     {2, 0.01}, {2.9, 0.01},  {4, 1e-4},       {8, 1e-8},
               {12, 1e-8}, {-3, 1},   {kNaN, 0.01}, {INFINITY, 0.01}};
  // The cases pin how places become the smallest span: fractional places are truncated (2.9 gives
  // 0.01), places are capped at 8 (12 gives 1e-8) and negatives clamp to 0 (-3 gives 1). NaN and
  // infinity fall back to two places, giving 0.01.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(minimumBetaForDecimals(c.places), c.beta) << c.places;
  }
}

// A port whose callbacks do nothing, so a dialog can be built without anything reacting to
// preview, reset, apply or cancel.
class NoPort : public CorrectionDialogPort {
 public:
  void preview(const RankedSolution&) override {}
  void reset() override {}
  void apply(const RankedSolution&) override {}
  void cancel() override {}
};

TEST(CorrectionPolicy, TheWindowStartsFromTheSameRules) {
  NoPort port;
  for (const double places : {0.0, 3.0, 11.0}) {
    CorrectionSnapshot snapshot;
    snapshot.points = test::pointsOf({{0, 0}, {180, 10}, {360, 0}});
    snapshot.curves = {"P345-S", "P345-D"};
    snapshot.displayDecimalPlaces = places;
    const CorrectionDialog flat(snapshot, port);
    // Exact equality, not a tolerance, so the dialog must use the same shared rule rather than a
    // value worked out on its own.
    EXPECT_EQ(flat.options().minimumBeta, minimumBetaForDecimals(places));
    // Giving the snapshot roller parameters switches it to a roller follower. The flat dialog must
    // disable exactly the objectives that need a roller, and the roller dialog must enable all of
    // them.
    snapshot.rollerParameters = RollerParameters{};
    const CorrectionDialog roller(snapshot, port);
    for (const CorrectionObjective objective : kCorrectionObjectives) {
      EXPECT_EQ(flat.objectiveEnabled(objective), !objectiveNeedsRoller(objective));
      EXPECT_TRUE(roller.objectiveEnabled(objective));
    }
  }
  // One objective is fixed on each side of the rule, so the loop above cannot pass with every
  // objective on one side.
  EXPECT_TRUE(objectiveNeedsRoller(CorrectionObjective::pressure));
  EXPECT_FALSE(objectiveNeedsRoller(CorrectionObjective::all));
}

TEST(CorrectionPolicy, AnEccentricityIsStoredAsTypedWithADecimalPoint) {
  // With a tolerance of 5e-10, -0.000000001 must not read back as zero, and -1.010999999 must keep
  // its ninth decimal.
  for (const double e : {0.0, 1.5, -1.010999999, 12.3456789012, -0.000000001}) {
    const std::optional<std::string> text = appliedEccentricityText(e);
    ASSERT_TRUE(text) << e;
    // The stored text never uses a comma, whatever the decimal separator of the language in use.
    EXPECT_EQ(text->find(','), std::string::npos) << *text;
    const std::optional<double> back = readLocaleNumber(*text);
    ASSERT_TRUE(back) << *text;
    EXPECT_NEAR(*back, e, 5e-10) << *text;
  }
  EXPECT_EQ(appliedEccentricityText(1.5), "1.5");
  // An absent or non-finite eccentricity yields no text, so there is nothing to store.
  EXPECT_EQ(appliedEccentricityText(std::nullopt), std::nullopt);
  EXPECT_EQ(appliedEccentricityText(kNaN), std::nullopt);
  EXPECT_EQ(appliedEccentricityText(-INFINITY), std::nullopt);
}

// The fixture holds one typed velocity, a custom curve referenced by id from the curve list, an
// eccentricity and a NaN metric, so each of these is carried through the paths under test.
RankedSolution rankedSolution() {
  RankedSolution solution;
  solution.id = "correction-all-0-key";
  solution.badge = CorrectionBadge::jerk;
  solution.points = test::pointsOf({{0, 0}, {170, 10}, {360, 0}});
  solution.points[1].v = Nullable<double>(0.5);  // a condition the user typed
  CustomCurveDefinition curve =
      newCustomCurve(CurveFamily::bSpline, 0, 10, MatchMode::va, "custom-rise");
  solution.customCurves = {curve};
  solution.curves = {curve.id, "P345-D"};
  solution.rollerEccentricity = -2.25;
  solution.metrics.changedBetas = 2;
  solution.metrics.changeScore = 0.5;
  solution.metrics.minimumCurvatureRadius = kNaN;  // no convex part
  return solution;
}

// The command line writes what the main window applies: the same points, laws, custom curves and
// eccentricity text.
TEST(CorrectionPolicy, TheCommandLineAppliesWhatTheMainWindowApplies) {
  const Project project = exampleProject(1);
  // The test runs once with an eccentricity and once without, to cover both the written text and
  // the kept project value.
  for (const std::optional<double> eccentricity : {std::optional(-2.25), std::optional<double>()}) {
    RankedSolution solution = rankedSolution();
    solution.rollerEccentricity = eccentricity;
    const Project applied = withCandidateApplied(project, candidateOf(solution));

    // Even with Portuguese as the window's language, the eccentricity text the window writes must
    // equal the command line's.
    MainController controller(Language::pt);
    controller.loadProject(project);
    // The correction is opened before the candidate is applied, following the window's own order
    // of calls.
    controller.openCorrection();
    controller.applyCorrection(candidateOf(solution));
    const Project window = controller.project();
    const auto shown = pointValues(window.points), written = pointValues(applied.points);
    ASSERT_EQ(shown.size(), written.size());
    // Only angle and displacement are compared, because an untyped velocity is NaN in both lists.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i][0], written[i][0]);
      EXPECT_EQ(shown[i][1], written[i][1]);
    }
    EXPECT_EQ(window.selectedCurves, applied.selectedCurves);
    ASSERT_EQ(window.customCurves.size(), 1u);
    EXPECT_EQ(window.customCurves[0].id, applied.customCurves[0].id);
    EXPECT_EQ(window.cam.rollerEccentricity, applied.cam.rollerEccentricity);
    // Without an eccentricity, the project's existing text is kept unchanged.
    EXPECT_EQ(applied.cam.rollerEccentricity,
              eccentricity ? "-2.25" : project.cam.rollerEccentricity);
    // Nothing else of the project changes.
    EXPECT_EQ(applied.settings.displayDecimalPlaces, project.settings.displayDecimalPlaces);
    EXPECT_EQ(applied.cam.rollerRadius, project.cam.rollerRadius);
    EXPECT_EQ(applied.curveMatchMode, project.curveMatchMode);
  }
}

TEST(CorrectionPolicy, TheHandOverKeepsThePointsAsTheProjectHoldsThem) {
  const RankedSolution solution = rankedSolution();
  // The candidate makes a full round trip through its JSON text, as it does when passing between
  // the two sides.
  const std::optional<CorrectionCandidate> read =
      readCorrectionCandidate(correctionCandidateJson(solution));
  ASSERT_TRUE(read);
  const auto sent = pointValues(solution.points), received = pointValues(read->points);
  ASSERT_EQ(received.size(), sent.size());
  // The velocity the user typed on the middle point survives the round trip.
  EXPECT_EQ(received[1][2], 0.5);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(received[i][0], sent[i][0]);
    EXPECT_EQ(received[i][1], sent[i][1]);
  }
  EXPECT_EQ(read->curves, solution.curves);
  ASSERT_EQ(read->customCurves.size(), 1u);
  EXPECT_EQ(read->customCurves[0].conditions.size(), solution.customCurves[0].conditions.size());
  EXPECT_EQ(read->rollerEccentricity, -2.25);
}

TEST(CorrectionPolicy, AListedSolutionGivesCoordinatesAndEveryMetric) {
  const RankedSolution solution = rankedSolution();
  const JsonValue json = rankedSolutionJson(solution);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // The expected order of the keys is part of the listing.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "badge", "points", "curves", "customCurves",
                                            "rollerEccentricity", "metrics"}));
  EXPECT_EQ(json["badge"], "jerk");
  // A listed point carries only its coordinates, so the typed velocity of the middle point does
  // not appear.
  EXPECT_EQ(json["points"][1], JsonValue::parse(R"({"x":170,"y":10})"));
  EXPECT_EQ(json["customCurves"][0]["id"], "custom-rise");
  EXPECT_EQ(json["metrics"]["changedBetas"], 2);
  EXPECT_EQ(json["metrics"]["changeScore"], 0.5);
  // The fixture never sets this metric, so it is listed with its false value.
  EXPECT_EQ(json["metrics"]["changedEccentricity"], false);
  // The NaN curvature radius is listed as null, not as a number.
  EXPECT_TRUE(json["metrics"]["minimumCurvatureRadius"].is_null());
  EXPECT_EQ(json["metrics"].size(), 13u);

  RankedSolution flat = solution;
  // Without an eccentricity, the key is left out of both the listing and the candidate JSON,
  // rather than being written as null.
  flat.rollerEccentricity.reset();
  EXPECT_FALSE(rankedSolutionJson(flat).contains("rollerEccentricity"));
  EXPECT_FALSE(JsonValue::parse(correctionCandidateJson(flat)).contains("rollerEccentricity"));
}

}  // namespace
}  // namespace lobewright
