// The correction window on its own (a fake host records what it sends) and the main window's
// in-page dialog driving the main window's controller.
#include "ui/correction_page.h"

#include "correction/junctions.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "project/project_text.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/ui/page_services.h"
#include "ui/correction_panel.h"
#include "ui/main_page.h"
#include "ui/numeric_field.h"
#include "ui/page_overlay.h"
#include "workspace/main_controller.h"
#include "workspace/window_messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace lobewright {

namespace {

// The user store key that the correction window reads its snapshot from when it loads. Each test
// writes it before opening the page.
constexpr std::string_view kDraftKey = "lobewright-correction-window-draft";

// The snapshot the main window leaves for a project.
std::string snapshotOf(const Project& project) {
  // The snapshot comes out of a real controller, so the page reads the same JSON that the main
  // window would leave.
  MainController controller(Language::en);
  controller.loadProject(project);
  return correctionSnapshotJson(controller);
}

Project flatExample() {
  // The discontinuous example with a flat follower: no pressure objective and one card fewer.
  Project project = test::discontinuousExample(3);
  project.cam.follower = FollowerType::flat;
  return project;
}

// The actions sent to the main window, in order, with the id of each solution sent.
std::vector<std::pair<std::string, std::string>> sentActions(const FakeHost& host) {
  std::vector<std::pair<std::string, std::string>> actions;
  // Only calls dispatched to the main window count, kept in the order the host recorded them.
  for (const RecordedCall& call : host.callsOf("dispatch_aux_action_to_main")) {
    const JsonValue& payload = call.arguments["payload"];
    // Anything sent to another kind of window shows up as such.
    const bool correction = call.arguments["kind"] == JsonValue("correction");
    actions.emplace_back(
        correction ? call.arguments["action"].get<std::string>() : "not correction",
        payload.is_object() ? payload["id"].get<std::string>() : std::string());
  }
  return actions;
}

bool continuousEverywhere(const MainController& controller) {
  const auto junctions = diagnoseJunctions(controller.points(), controller.selectedCurves(),
                                           controller.curveMatchMode(), controller.customCurves());
  // all_of is true when the list is empty, so a project with no junctions counts as continuous.
  return std::all_of(junctions.begin(), junctions.end(), [](const JunctionDiagnostic& junction) {
    return junction.kind == JunctionKind::continuous;
  });
}

}  // namespace

class CorrectionPageTest : public QObject {
  Q_OBJECT

 private:
  // The shared store and services. init resets them before each test, so one test's stored
  // snapshot never reaches the next.
  PageServices shell_;

  std::unique_ptr<CorrectionPage> openPage(FakeHost& host) {
    auto page = std::make_unique<CorrectionPage>(
        *shell_.services, host, PageAddress::parse("index.html?window=correction&lang=en"));
    // The page reads its snapshot and sends its first reset only once loaded is called.
    page->loaded();  // as the platform does once the window exists
    return page;
  }

 private slots:
  void init() { shell_.reset(); }

  void choicesRunSelectAndPreview() {
    shell_.store->setValue(kDraftKey, snapshotOf(test::discontinuousExample(3)));
    FakeHost host;
    const auto page = openPage(host);
    CorrectionPanel* panel = page->panel();
    using Actions = std::vector<std::pair<std::string, std::string>>;
    // Opening the window alone sends one reset and nothing else.
    QCOMPARE(sentActions(host), (Actions{{"reset", ""}}));
    QVERIFY(panel->solutionsSection()->isHidden());
    QVERIFY(panel->advancedToggle()->isHidden());
    QVERIFY(panel->comparisonSection()->isHidden());
    QVERIFY(!panel->okButton()->isEnabled());
    QVERIFY(!panel->closeButton()->isVisibleTo(panel));  // the window's title comes from the host
    // The example uses a roller follower, so the pressure objective can be chosen.
    QVERIFY(panel->objectiveButton(CorrectionObjective::pressure)->isEnabled());  // a roller
    QVERIFY(!panel->eccentricityBox()->isEnabled());
    QCOMPARE(panel->objectiveButton(CorrectionObjective::all)->toolTip(),
             QStringLiteral("Shows one solution for each objective."));

    panel->objectiveButton(CorrectionObjective::all)->click();
    // An objective alone shows no solutions. The method is needed too.
    QVERIFY(panel->solutionsSection()->isHidden());
    panel->methodButton(CorrectionMode::curves)->click();
    QVERIFY(!panel->solutionsSection()->isHidden());
    QVERIFY(!panel->advancedToggle()->isHidden());
    QVERIFY(panel->advancedOptions()->isHidden());  // closed at first
    const auto& solutions = page->dialog()->result()->solutions;
    auto cards = panel->solutionCards();
    // The "all" objective gives one card per objective, five for a roller.
    QCOMPARE(cards.size(), 5);
    QCOMPARE(cards[0]->findChild<QRadioButton*>()->text(), QStringLiteral("Lowest acceleration"));

    // A click previews the solution in the main window and shows the comparison.
    QTest::mouseClick(cards[1], Qt::LeftButton);
    // Clicking a card sends a preview carrying that solution's id, and the payload holds the same
    // curves.
    QCOMPARE(sentActions(host), (Actions{{"reset", ""}, {"preview", solutions[1].id}}));
    const JsonValue payload =
        host.callsOf("dispatch_aux_action_to_main").back().arguments["payload"];
    const auto candidate = readCorrectionCandidate(payload.dump());
    QVERIFY(candidate);
    QCOMPARE(candidate->curves, solutions[1].curves);
    QVERIFY(!panel->comparisonSection()->isHidden());
    // There are nine tiles because the roller adds eccentricity.
    QCOMPARE(panel->comparisonSection()->findChildren<QFrame*>(QStringLiteral("metricTile")).size(),
             9);  // with the roller's eccentricity
    // Each tile reads the project's figure, then the candidate's.
    const auto values =
        panel->comparisonSection()->findChildren<QLabel*>(QStringLiteral("metricValue"));
    QCOMPARE(values.size(), 9);
    // metricTiles builds the expected texts from the same snapshot, solution and project metrics,
    // and each label reads "before → value".
    const auto tiles = metricTiles(page->dialog()->snapshot(), solutions[1], Language::en,
                                   page->dialog()->projectMetrics());
    for (int i = 0; i < values.size(); ++i) {
      const MetricTile& tile = tiles[static_cast<std::size_t>(i)];
      QCOMPARE(values[i]->text(), QString::fromStdString(tile.before + " → " + tile.value));
    }
    QVERIFY(panel->okButton()->isEnabled());
    QCOMPARE(panel->okButton()->toolTip(), QStringLiteral("Apply selected solution"));
    cards = panel->solutionCards();
    QVERIFY(cards[1]->findChild<QRadioButton*>()->isChecked());

    // The limits follow their switch; typing a percentage keeps the selection.
    panel->advancedToggle()->click();
    QVERIFY(!panel->advancedOptions()->isHidden());
    // The percentage stays disabled until the variation box is checked.
    QVERIFY(!panel->betaPercentField()->isEnabled());
    QCOMPARE(panel->betaPercentField()->text(), QStringLiteral("100.00"));
    panel->variationBox()->click();
    // Changing a limit withdraws the preview with a reset and hides the comparison.
    QCOMPARE(sentActions(host).back(), (std::pair<std::string, std::string>{"reset", ""}));
    QVERIFY(panel->betaPercentField()->isEnabled());
    QVERIFY(panel->comparisonSection()->isHidden());

    // Another method with nothing to offer says why: at each of the two junctions where the
    // return at constant velocity meets its dwells.
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    panel->methodButton(CorrectionMode::beta)->click();
    QCOMPARE(sentActions(host).back(), (std::pair<std::string, std::string>{"reset", ""}));
    const auto failures = panel->failureLabels();
    // Three labels: a summary, then one for each of the two junctions.
    QCOMPARE(failures.size(), 3);
    QCOMPARE(failures[0]->text(), QStringLiteral("No solution was found with these choices."));
    QVERIFY(failures[1]->text().startsWith(
        QStringLiteral("The curves have a structural mismatch at the junction between segment 2")));
    QVERIFY(failures[2]->text().startsWith(
        QStringLiteral("The curves have a structural mismatch at the junction between segment 3")));
    QVERIFY(panel->solutionCards().isEmpty());
    // A failure leaves the window open.
    QVERIFY(host.callsOf("close_current_window").empty());
  }

  void okAppliesOnceAndCloses() {
    shell_.store->setValue(kDraftKey, snapshotOf(flatExample()));
    FakeHost host;
    const auto page = openPage(host);
    CorrectionPanel* panel = page->panel();
    QVERIFY(!panel->objectiveButton(CorrectionObjective::pressure)->isEnabled());
    panel->objectiveButton(CorrectionObjective::all)->click();
    panel->methodButton(CorrectionMode::curves)->click();
    // The flat follower drops the pressure objective, leaving four cards.
    QCOMPARE(panel->solutionCards().size(), 4);  // no pressure objective for a flat follower
    const std::string id = page->dialog()->result()->solutions.at(2).id;
    QTest::mouseClick(panel->solutionCards()[2], Qt::LeftButton);
    panel->okButton()->click();
    // A second OK adds no further apply and no further close request.
    panel->okButton()->click();
    using Actions = std::vector<std::pair<std::string, std::string>>;
    QCOMPARE(sentActions(host), (Actions{{"reset", ""}, {"preview", id}, {"apply", id}}));
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
    // The window goes either way: its title-bar close now passes without another cancel.
    page->close();
    // Still reset, preview and apply.
    QCOMPARE(sentActions(host).size(), std::size_t(3));
  }

  void titleBarCloseCancelsOnce() {
    shell_.store->setValue(kDraftKey, snapshotOf(test::discontinuousExample(3)));
    FakeHost host;
    const auto page = openPage(host);
    page->panel()->objectiveButton(CorrectionObjective::jerk)->click();
    page->panel()->methodButton(CorrectionMode::conditioned)->click();
    QTest::mouseClick(page->panel()->solutionCards()[0], Qt::LeftButton);
    // The page must be shown for close to go through the window's close handling.
    page->show();
    page->close();
    using Actions = std::vector<std::pair<std::string, std::string>>;
    const Actions sent = sentActions(host);
    // Reset, preview, then the cancel sent by the title-bar close.
    QCOMPARE(sent.size(), std::size_t(3));
    QCOMPARE(sent.back(), (std::pair<std::string, std::string>{"cancel", ""}));
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
    // The close event is held back, and only a close request goes to the host.
    QVERIFY(page->isVisible());  // held back: the host destroys it
    page->close();
    // A repeated close sends no second cancel.
    QCOMPARE(sentActions(host).size(), std::size_t(3));
  }

  void refreshStartsOver() {
    shell_.store->setValue(kDraftKey, snapshotOf(test::discontinuousExample(3)));
    FakeHost host;
    const auto page = openPage(host);
    CorrectionPanel* panel = page->panel();
    panel->objectiveButton(CorrectionObjective::pressure)->click();
    // The eccentricity box is checked after choosing pressure, and the option follows it.
    panel->eccentricityBox()->click();
    QVERIFY(page->dialog()->options().adjustEccentricity);
    panel->methodButton(CorrectionMode::curves)->click();
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    // Escape on the panel cancels, and the dialog marks itself as closing.
    QTest::keyClick(panel->cancelButton(), Qt::Key_Escape);  // Escape is Cancel
    QVERIFY(page->dialog()->closing());

    // A different snapshot is stored before the refresh, so the reload reads the flat project.
    shell_.store->setValue(kDraftKey, snapshotOf(flatExample()));
    // The refresh event reloads from the store and clears every choice.
    page->hostEvent("lobewright-aux-refresh", nullptr);
    QVERIFY(!page->dialog()->closing());
    QVERIFY(!page->dialog()->objective());
    QVERIFY(!page->dialog()->result());
    // False now because the new snapshot has a flat follower.
    QVERIFY(!page->dialog()->rollerFollower());
    QVERIFY(panel->solutionsSection()->isHidden());
    QVERIFY(!panel->eccentricityBox()->isChecked());
    for (const CorrectionObjective objective : kCorrectionObjectives) {
      QVERIFY(!panel->objectiveButton(objective)->isChecked());
    }
    QCOMPARE(sentActions(host).back(), (std::pair<std::string, std::string>{"reset", ""}));
    // The last two actions are the cancel sent by Escape and the reset sent by the refresh.
    QCOMPARE(sentActions(host).at(sentActions(host).size() - 2).first, std::string("cancel"));
  }

  void unreadableSnapshotOffersOnlyToClose_data() {
    // Three cases: no snapshot at all, truncated JSON, and curves given as a string instead of a
    // list.
    QTest::addColumn<QString>("stored");  // empty: nothing stored
    QTest::newRow("missing") << QString();
    QTest::newRow("not JSON") << QStringLiteral("{\"points\":");
    QTest::newRow("curves not a list")
        << QStringLiteral(R"({"points":[{"x":0,"y":0},{"x":360,"y":0}],"curves":"W"})");
  }

  void unreadableSnapshotOffersOnlyToClose() {
    QFETCH(QString, stored);
    // An empty row stores nothing, so the key is simply missing.
    if (!stored.isEmpty()) shell_.store->setValue(kDraftKey, stored.toStdString());
    FakeHost host;
    const auto page = openPage(host);
    QVERIFY(!page->dialog());
    QVERIFY(page->panel()->isHidden());
    QCOMPARE(page->failureLabel()->text(),
             QStringLiteral("The discontinuity correction data could not be loaded."));
    // The page's own OK only asks the host to close. Nothing is sent to the main window.
    page->okButton()->click();
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
    QVERIFY(host.callsOf("dispatch_aux_action_to_main").empty());
  }

  // The main window without its correction window: the same dialog over the page.
  void inPageDialogPreviewsResetsAndCancels() {
    FakeHost host;
    // The host refuses the auxiliary window, so the main page shows the dialog over itself and
    // logs the expected warning.
    host.answers["open_aux_window"] = CommandAnswer::failure("main_window_unavailable");
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    MainPage page(*shell_.services, host);
    page.resize(1280, 800);
    page.loaded();
    MainController& controller = page.controller();
    controller.loadProject(test::discontinuousExample(3));
    QVERIFY(controller.correctionEnabled());
    // Loading a discontinuous project tells the host to enable the correction menu item.
    QCOMPARE(host.callsOf("set_tools_menu_enabled").back().arguments["correctionEnabled"],
             JsonValue(true));
    // The canonical text and the displayed displacement are taken now, so the tests can check that
    // cancelling restores them exactly.
    const std::string before = canonicalText(controller.project());
    const std::vector<double> shown = controller.displayedSolution()->S;
    QVERIFY(!continuousEverywhere(controller));

    QVERIFY(page.pressCommand("tools.correct_discontinuities"));
    QVERIFY(controller.correctionOpen());
    auto* overlay = page.findChild<PageOverlay*>();
    QVERIFY(overlay);
    auto* panel = overlay->findChild<CorrectionPanel*>();
    QVERIFY(panel);
    QVERIFY(panel->closeButton()->isVisibleTo(panel));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Corrigir descontinuidades"));

    panel->objectiveButton(CorrectionObjective::all)->click();
    panel->methodButton(CorrectionMode::curves)->click();
    // In the page, choosing a card changes the controller's project right away: the junctions
    // become continuous and the displayed curve moves.
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    QVERIFY(canonicalText(controller.project()) != before);
    QVERIFY(continuousEverywhere(controller));
    QVERIFY(controller.displayedSolution()->S != shown);
    // LOBEWRIGHT_CORRECTION_PNG=FOLDER keeps a drawing of the page with its dialog, to look at.
    if (!qEnvironmentVariableIsEmpty("LOBEWRIGHT_CORRECTION_PNG")) {
      page.grab().save(qEnvironmentVariable("LOBEWRIGHT_CORRECTION_PNG") +
                       QStringLiteral("/correction-in-page.png"));
    }

    // Choosing another objective drops the selection: the project is back exactly.
    panel->objectiveButton(CorrectionObjective::jerk)->click();
    // Choosing another objective drops the selection, so the text must match the original exactly,
    // not just closely.
    QCOMPARE(canonicalText(controller.project()), before);
    QCOMPARE(controller.displayedSolution()->S, shown);

    // A press beside the dialog cancels it.
    QTest::mouseClick(panel->solutionCards()[0], Qt::LeftButton);
    // The click at (4, 4) lands on the overlay beside the panel.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(canonicalText(controller.project()), before);
    QVERIFY(!controller.correctionOpen());
    // QTRY keeps processing events until the removed overlay is gone from the page's children.
    QTRY_VERIFY(!page.findChild<PageOverlay*>());

    // A new project ends the correction, and its dialog with it.
    host.answers["show_unsaved_changes_dialog"] = CommandAnswer::success("dont_save");
    // Reopening falls back to the page again, so the same warning is logged once more.
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    QVERIFY(page.pressCommand("tools.correct_discontinuities"));
    QVERIFY(page.findChild<PageOverlay*>());
    // The host's native menu event for file.new ends the open correction.
    page.hostEvent("lobewright-native-menu", {{"id", "file.new"}});
    QVERIFY(!controller.correctionOpen());
    QTRY_VERIFY(!page.findChild<PageOverlay*>());
  }
};

}  // namespace lobewright

// QTEST_MAIN runs each private slot. The moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(lobewright::CorrectionPageTest)
#include "correction_page_test.moc"
