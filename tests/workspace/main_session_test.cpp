/*
 * Tests the main window's session against a fake host and a fake page that only record what they
 * are asked to do. Each test builds a MainSession over these fakes and calls loaded() first. It
 * then drives the session through press() commands and direct calls. Checks cover the host's call
 * log, the snapshots handed to auxiliary windows, and the forms the page draws when the host
 * cannot open a window. The fixture declares host and view before session, so both are constructed
 * before the session that holds them and destroyed after it.
 */
#include "workspace/main_session.h"

#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "workspace/report_window.h"
#include "workspace/solutions_snapshot.h"
#include "workspace/window_messages.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lobewright {
namespace {

// The host as the session sees it: windows open unless a test closes the door to them, and every
// request is written to a log.
struct FakeHost : MainSessionHost {
  // Windows for which openWindow reports failure, forcing the session to draw that form in the
  // page instead.
  std::set<AuxWindow> unavailable;
  // The last snapshot handed to each window, stored even when the window is unavailable, so a test
  // can read what would have been shown.
  std::map<AuxWindow, std::string> snapshots;
  // Result of openUserGuide; set to false, the session reports userGuideOpenError.
  bool guideOpens = true;
  // Reply to the unsaved-changes question: "cancel" keeps a close request from quitting, and
  // "dont_save" lets it quit.
  std::string unsavedAnswer = "cancel";
  // Ordered log of host calls, read from the front or counted with count().
  std::vector<std::string> calls;

  void frontendReady() override { calls.push_back("ready"); }
  void setMenuLanguage(Language language) override {
    // Logged as the language code, so a test can check that the menu language is the first call
    // after loaded().
    calls.push_back("menu language " + std::string(languageCode(language)));
  }
  void setToolsMenu(bool calculate, bool correction) override {
    // The two flags are logged as digits, so "tools 10" means calculate on and correction off.
    calls.push_back("tools " + std::to_string(calculate) + std::to_string(correction));
  }
  void setExportMenu(bool dxf, bool xlsx) override {
    // A test looks for "export 11" to see both export items enabled at once.
    calls.push_back("export " + std::to_string(dxf) + std::to_string(xlsx));
  }
  bool openWindow(AuxWindow window, const std::string& snapshot, Language) override {
    snapshots[window] = snapshot;
    return !unavailable.contains(window);
  }
  bool openUserGuide(Language) override { return guideOpens; }
  void quit() override { calls.push_back("quit"); }
  // File dialogs and writes answer with default values and touch no file; these tests do not
  // depend on saving.
  std::optional<std::string> saveProjectToPath(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  SaveDialogAnswer saveProjectDialog(const std::string&, const std::string&) override { return {}; }
  OpenDialogAnswer openProjectDialog() override { return {}; }
  SaveDialogAnswer saveExportDialog(const std::string&, std::string_view,
                                    const std::string&) override {
    return {};
  }
  std::string askUnsavedChanges(const std::string&, Language) override {
    calls.push_back("ask");
    return unsavedAnswer;
  }
  void setWindowTitle(const std::string& title) override { calls.push_back("title " + title); }

  // Number of log entries equal to the whole given string.
  std::size_t count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }
};

// The page: what it was asked to draw, and the port the in-page correction dialog was given.
struct FakeView : MainSessionView {
  int projectShown = 0;
  int barShown = 0;
  int timerStarts = 0;
  // Names of the forms drawn in the page, in call order, with "correction closed" appended when
  // the in-page correction is dismissed.
  std::vector<std::string> inPage;
  // Address of the port passed with the last in-page correction, so the test can play the dialog's
  // buttons through it.
  CorrectionDialogPort* correctionPort = nullptr;
  std::optional<CorrectionSnapshot> correction;
  std::optional<ProjectSettings> settings;

  void projectChanged() override { ++projectShown; }
  void barChanged() override { ++barShown; }
  void showSolutionsInPage(const SolutionsSnapshot&) override { inPage.push_back("solutions"); }
  void showSettingsInPage(const ProjectSettings& shown) override {
    inPage.push_back("settings");
    settings = shown;
  }
  void showCurveEditorInPage(const CurveEditorInput&) override { inPage.push_back("editor"); }
  void showCorrectionInPage(CorrectionSnapshot snapshot, CorrectionDialogPort& port) override {
    inPage.push_back("correction");
    correction = std::move(snapshot);
    correctionPort = &port;
  }
  void closeCorrectionInPage() override { inPage.push_back("correction closed"); }
  void showAboutInPage() override { inPage.push_back("about"); }
  void restartQuietTimer() override { ++timerStarts; }
};

// Keeps only each point's x, so two point lists can be compared by angle without their other
// fields.
std::vector<double> anglesOf(const std::vector<Point>& points) {
  std::vector<double> angles;
  for (const Point& point : points) angles.push_back(point.x);
  return angles;
}

class MainSessionTest : public ::testing::Test {
 protected:
  // Every test gets a fresh English session over this fixture's own host and view.
  MainSessionTest() : session(host, view, Language::en) {}

  void loadExample(int number) {
    // ASSERT inside a helper leaves only the helper on failure, but the test is still marked
    // failed.
    ASSERT_TRUE(session.press("file.example" + std::to_string(number)));
  }

  FakeHost host;
  FakeView view;
  MainSession session;
};

TEST_F(MainSessionTest, LoadingShowsTheStartupProjectAsTheCleanStateAndSaysReadyOnce) {
  // A project that was read, no message, and the path it came from.
  OpenedProject opened{exampleProject(2), std::nullopt, "/cams/two.lbwp"};
  // With false as the second argument this session tells the host it is ready; the second session
  // below passes true and sends no ready.
  session.loaded(opened, false);
  EXPECT_EQ(host.calls.front(), "menu language en");
  EXPECT_EQ(host.count("ready"), 1u);
  // The title is set exactly once during the load, and it carries the file's name.
  EXPECT_EQ(host.count("title " + session.files().windowTitle()), 1u);
  EXPECT_NE(session.files().windowTitle().find("two"), std::string::npos);
  EXPECT_EQ(session.files().filePath(), std::optional<std::string>("/cams/two.lbwp"));
  EXPECT_FALSE(session.files().unsavedChanges());
  // The loaded project's curve choice reaches the controller unchanged.
  EXPECT_EQ(session.controller().selectedCurves(), exampleProject(2).selectedCurves);

  // A second main page of the same process leaves the host's "ready" alone.
  FakeHost otherHost;
  FakeView otherView;
  MainSession other(otherHost, otherView, Language::pt);
  other.loaded(std::nullopt, true);
  EXPECT_EQ(otherHost.count("ready"), 0u);
  EXPECT_EQ(otherHost.calls.front(), "menu language pt");
}

TEST_F(MainSessionTest, PressRunsOnlyWhatTheTopBarWouldLetThroughAndTheExportMenuFollows) {
  session.loaded(std::nullopt, true);
  // Each refused command returns false, whether it is disabled, outside the top bar or unknown.
  EXPECT_FALSE(session.press("file.export_dxf"));  // nothing solved yet
  EXPECT_FALSE(session.press("edit.undo"));
  EXPECT_FALSE(session.press("file.exit"));  // not a top-bar command
  EXPECT_FALSE(session.press("no.such_command"));

  // Counted before the example loads, so only the change caused by the load is measured.
  const std::size_t exportsBefore = host.count("export 11");
  loadExample(1);
  EXPECT_EQ(host.count("export 11"), exportsBefore + 1);
  EXPECT_TRUE(session.commandAvailable("file.export_dxf"));
  EXPECT_TRUE(session.commandAvailable("edit.undo"));
  // The menu hears of a state once, not after every refresh.
  session.quietTimeElapsed();
  EXPECT_EQ(host.count("export 11"), exportsBefore + 1);
  // A refresh still redraws the page and restarts the quiet timer, even though the menu is not
  // told again.
  EXPECT_GT(view.projectShown, 0);
  EXPECT_GT(view.timerStarts, 0);
}

TEST_F(MainSessionTest, EachWindowGetsItsSnapshotOrIsDrawnInThePage) {
  session.loaded(std::nullopt, true);
  loadExample(3);

  session.press("view.settings");
  // The settings snapshot is parsed back so it can be compared with the controller's settings
  // through the same JSON form.
  const auto handed = readSettingsMessage(host.snapshots.at(AuxWindow::settings));
  ASSERT_TRUE(handed);
  EXPECT_EQ(settingsSnapshotJson(*handed), settingsSnapshotJson(session.controller().settings()));
  session.showSolutions();
  EXPECT_EQ(host.snapshots.at(AuxWindow::solutions),
            solutionsSnapshotJson(solutionsSnapshot(session.controller())));
  // Both windows and About opened as windows, so nothing was drawn in the page.
  session.openAbout();
  EXPECT_TRUE(view.inPage.empty());

  // From here on every window fails to open, and each form must fall back to the page.
  host.unavailable = {AuxWindow::settings, AuxWindow::solutions, AuxWindow::about,
                      AuxWindow::report};
  session.press("view.settings");
  session.showSolutions();
  session.openAbout();
  // The forms are drawn in call order, and the settings form gets the controller's current
  // settings.
  EXPECT_EQ(view.inPage, (std::vector<std::string>{"settings", "solutions", "about"}));
  ASSERT_TRUE(view.settings);
  EXPECT_EQ(settingsSnapshotJson(*view.settings),
            settingsSnapshotJson(session.controller().settings()));

  // A report has no in-page form: the page says so until the next change.
  EXPECT_FALSE(session.floatingMessage());
  session.press("tools.project_report");
  ASSERT_TRUE(session.floatingMessage());
  EXPECT_EQ(session.floatingMessage()->key, "reportWindowUnavailable");
  // Any project edit clears the floating message.
  session.controller().editCam(CamField::rotationSpeed, "40");
  EXPECT_FALSE(session.floatingMessage());

  host.guideOpens = false;
  // A guide that fails to open returns false and leaves its own message.
  EXPECT_FALSE(session.openUserGuide());
  EXPECT_EQ(session.floatingMessage()->key, "userGuideOpenError");
}

TEST_F(MainSessionTest, TheInPageCorrectionDrivesTheProjectAndClosesWhenTheCorrectionEnds) {
  session.loaded(std::nullopt, true);
  loadExample(1);
  const std::string before = canonicalText(session.controller().project());
  // The correction window fails to open, so the dialog is drawn in the page and reports through
  // the port.
  host.unavailable = {AuxWindow::correction};

  ASSERT_TRUE(session.press("tools.correct_discontinuities"));
  ASSERT_EQ(view.inPage, (std::vector<std::string>{"correction"}));
  ASSERT_TRUE(view.correctionPort);
  // The dialog starts from the controller's current points.
  EXPECT_EQ(anglesOf(view.correction->points), anglesOf(session.controller().points()));
  // One in-page dialog at a time.
  session.press("tools.correct_discontinuities");
  EXPECT_EQ(view.inPage.size(), 1u);

  // The dialog's candidate reaches the controller as it is: no text on the way.
  RankedSolution candidate;
  candidate.points = session.controller().points();
  // Shifting point 1's angle by 5 makes the preview visibly different from the project.
  candidate.points[1].x += 5;
  candidate.curves = session.controller().selectedCurves();
  view.correctionPort->preview(candidate);
  EXPECT_EQ(anglesOf(session.controller().points()), anglesOf(candidate.points));
  // Reset brings back the project exactly as it was before the dialog opened.
  view.correctionPort->reset();
  EXPECT_EQ(canonicalText(session.controller().project()), before);
  // Apply keeps the candidate's points, ends the correction and dismisses the in-page form.
  view.correctionPort->apply(candidate);
  EXPECT_FALSE(session.controller().correctionOpen());
  EXPECT_EQ(anglesOf(session.controller().points()), anglesOf(candidate.points));
  EXPECT_EQ(view.inPage.back(), "correction closed");

  // A new project ends a correction left open, and its dialog with it.
  session.press("tools.correct_discontinuities");
  session.press("file.new");  // asks: the applied correction is unsaved
  // The host answers "cancel", so file.new leaves the project in place; clearing the controller
  // directly is what ends the reopened correction here.
  session.controller().clear();
  EXPECT_EQ(view.inPage.back(), "correction closed");
}

TEST_F(MainSessionTest, CloseQuitsOnlyWhenTheUnsavedQuestionLetsIt) {
  session.loaded(std::nullopt, true);
  // A fresh session has nothing unsaved, so a close quits without asking.
  session.closeRequested();
  EXPECT_EQ(host.count("quit"), 1u);  // nothing to lose

  // An edit makes the project unsaved, so the next close must ask first.
  session.controller().editCam(CamField::rotationSpeed, "37");
  session.closeRequested();
  EXPECT_EQ(host.count("ask"), 1u);
  // The "cancel" answer keeps the session open.
  EXPECT_EQ(host.count("quit"), 1u);
  host.unsavedAnswer = "dont_save";
  session.closeRequested();
  EXPECT_EQ(host.count("quit"), 2u);
}

TEST_F(MainSessionTest, AnEditedCurveReturnsToTheSegmentItWasOpenedFor) {
  session.loaded(std::nullopt, true);
  loadExample(1);
  host.unavailable = {AuxWindow::curveEditor};
  // Opens the editor for segment 0; the host refuses the window, so the editor is drawn in the
  // page.
  session.newCurve(0, CurveFamily::generalPolynomial);
  ASSERT_EQ(view.inPage, (std::vector<std::string>{"editor"}));
  // The snapshot is still handed to the host, so the test reads the editor's input from it.
  const auto input = readCurveEditorSnapshot(host.snapshots.at(AuxWindow::curveEditor));
  ASSERT_TRUE(input);
  session.applyEditedCurve(input->instance);
  // The applied curve becomes segment 0's selection and is added as the only custom curve.
  EXPECT_EQ(session.controller().selectedCurves().front(), input->instance.id);
  ASSERT_EQ(session.controller().customCurves().size(), 1u);
}

}  // namespace
}  // namespace lobewright
