/*
 * Connects the main window's host, its page view, the controller and the file handling. Menu
 * commands are checked against the top bar state and then run, and each auxiliary window opens
 * through the host, falling back to a dialog drawn in the page where one exists. As the
 * controller's listener it passes every state change on to the file handling, the view and the
 * bar. The host's menus are updated only after loaded(), which also installs the session as
 * listener.
 */
#include "workspace/main_session.h"

#include "export/export_names.h"
#include "workspace/report_window.h"
#include "workspace/solutions_snapshot.h"
#include "workspace/top_bar.h"
#include "workspace/window_messages.h"

namespace lobewright {

MainSession::MainSession(MainSessionHost& host, MainSessionView& view, Language language)
    : host_(host),
      view_(view),
      controller_(language),
      files_(controller_, host, [this] { view_.restartQuietTimer(); }) {}

void MainSession::loaded(std::optional<OpenedProject> startupProject, bool readySent) {
  loaded_ = true;
  host_.setMenuLanguage(controller_.language());
  // The menu exists only now: the Tools items learn the project's state from here on.
  controller_.setListener(this);
  // The first project shown is the clean state the unsaved-changes question compares with.
  if (startupProject) files_.loadStartupProject(*startupProject);
  files_.projectChanged();
  files_.refreshTitle();
  refreshBar();
  // The host is told the frontend is ready only if that was not already sent.
  if (!readySent) host_.frontendReady();
}

void MainSession::languageChanged(Language language) {
  controller_.setLanguage(language);
  // Before loading only the controller learns the language; the title and the menu follow once
  // loaded.
  if (!loaded_) return;
  files_.refreshTitle();
  host_.setMenuLanguage(language);
}

void MainSession::quietTimeElapsed() {
  files_.quietTimeElapsed();
  refreshBar();
}

bool MainSession::commandAvailable(std::string_view command) const {
  return topBarCommandAvailable(command, topBarState(controller_, files_.history()));
}

// Four commands are handled here and every other goes to the file handling; the bar is refreshed
// after each.
void MainSession::run(std::string_view command) {
  if (command == "tools.calculate_cam") {
    controller_.calculate(CalculationSource::user);
  } else if (command == "view.settings") {
    showSettings();
  } else if (command == "tools.project_report") {
    showReport();
  } else if (command == "tools.correct_discontinuities") {
    showCorrection();
  } else {
    files_.run(command);
  }
  refreshBar();
}

bool MainSession::press(std::string_view command) {
  // An unavailable command runs nothing and reports false.
  if (!commandAvailable(command)) return false;
  run(command);
  return true;
}

void MainSession::openAbout() {
  // When the host cannot open the About window, the page shows it instead.
  if (!host_.openWindow(AuxWindow::about, {}, controller_.language())) view_.showAboutInPage();
}

bool MainSession::openUserGuide() {
  if (host_.openUserGuide(controller_.language())) return true;
  showPageMessage(Message{"userGuideOpenError", {}});
  return false;
}

void MainSession::closeRequested() {
  // Unsaved changes are saved, dropped or keep the window open, as the user answers.
  if (files_.closeRequested()) host_.quit();
}

void MainSession::editCurve(std::size_t segment) {
  if (auto input = customCurveEditorInput(controller_, segment)) showCurveEditor(*input);
}

void MainSession::newCurve(std::size_t segment, CurveFamily family) {
  if (auto input = newCurveEditorInput(controller_, segment, family)) showCurveEditor(*input);
}

void MainSession::showSolutions() {
  // One snapshot serves both the separate window, as JSON, and the in-page fallback.
  const SolutionsSnapshot snapshot = solutionsSnapshot(controller_);
  if (host_.openWindow(AuxWindow::solutions, solutionsSnapshotJson(snapshot),
                       controller_.language())) {
    return;
  }
  view_.showSolutionsInPage(snapshot);
}

void MainSession::showSettings() {
  if (host_.openWindow(AuxWindow::settings, settingsSnapshotJson(controller_.settings()),
                       controller_.language())) {
    return;
  }
  view_.showSettingsInPage(controller_.settings());
}

void MainSession::showReport() {
  const Language language = controller_.language();
  const ReportData report =
      projectReportData(controller_, exportBaseName(files_.filePath(), language));
  // The report has no in-page form: a failed opening only shows a message.
  if (!host_.openWindow(AuxWindow::report, reportDataJson(report), language)) {
    showPageMessage(Message{"reportWindowUnavailable", {}});
  }
}

void MainSession::showCorrection() {
  // One in-page dialog at a time; the menu can still reach the command behind it.
  if (correctionInPage_) return;
  // Opening the correction first takes the controller's snapshot, so the JSON below describes the
  // state the correction starts from.
  controller_.openCorrection();
  const std::string snapshot = correctionSnapshotJson(controller_);
  if (host_.openWindow(AuxWindow::correction, snapshot, controller_.language())) return;
  // The same dialog over the page, reading the same snapshot.
  auto read = readCorrectionSnapshot(snapshot);
  if (!read) return;
  correctionInPage_ = true;
  view_.showCorrectionInPage(std::move(*read), *this);
}

void MainSession::showCurveEditor(const CurveEditorInput& input) {
  // Remembered for applyEditedCurve, which uses it with the curve's id to find the segment.
  curveEditorSegment_ = input.segmentIndex;
  if (host_.openWindow(AuxWindow::curveEditor, curveEditorSnapshotJson(input),
                       controller_.language())) {
    return;
  }
  view_.showCurveEditorInPage(input);
}

void MainSession::applySettings(ProjectSettings settings) {
  controller_.setSettings(std::move(settings));
}

void MainSession::selectSolution(CurveSequence sequence) {
  controller_.selectProfile(std::move(sequence));
}

void MainSession::previewCorrection(CorrectionCandidate candidate) {
  controller_.previewCorrection(std::move(candidate));
}

void MainSession::applyCorrection(CorrectionCandidate candidate) {
  controller_.applyCorrection(std::move(candidate));
}

void MainSession::resetCorrectionPreview() {
  controller_.resetCorrectionPreview();
}

void MainSession::cancelCorrection() {
  controller_.cancelCorrection();
}

void MainSession::preview(const RankedSolution& solution) {
  previewCorrection(candidateOf(solution));
}

void MainSession::apply(const RankedSolution& solution) {
  applyCorrection(candidateOf(solution));
}

void MainSession::applyEditedCurve(CustomCurveDefinition curve) {
  const auto segment =
      editedCurveSegment(controller_.selectedCurves(), curve.id, curveEditorSegment_);
  // When no segment is found the edited curve is dropped.
  if (!segment) return;
  // The edited curve goes in as one segment-table change, so the controller solves once.
  controller_.setSegments(
      withEditedCustomCurve(controller_.segments(), *segment, std::move(curve)));
}

const std::optional<Message>& MainSession::floatingMessage() const {
  // The controller's error takes precedence over the page's own message.
  return controller_.errorMessage() ? controller_.errorMessage() : pageMessage_;
}

void MainSession::showPageMessage(Message message) {
  pageMessage_ = std::move(message);
  view_.barChanged();
}

void MainSession::refreshBar() {
  view_.barChanged();
  const TopBarState state = topBarState(controller_, files_.history());
  const std::pair exports{topBarCommandAvailable("file.export_dxf", state),
                          topBarCommandAvailable("file.export_xlsx", state)};
  // The host's export menu changes only after loading, and only when either item's availability
  // differs from the last pair sent.
  if (!loaded_ || exports == exportMenu_) return;
  exportMenu_ = exports;
  host_.setExportMenu(exports.first, exports.second);
}

void MainSession::stateChanged() {
  // The in-page dialog lives as long as the correction it drives (a new project ends it too).
  if (correctionInPage_ && !controller_.correctionOpen()) {
    correctionInPage_ = false;
    view_.closeCorrectionInPage();
  }
  if (loaded_) files_.projectChanged();
  // A page message lasts only until the next state change.
  pageMessage_.reset();
  view_.projectChanged();
  refreshBar();
}

void MainSession::toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) {
  host_.setToolsMenu(calculateEnabled, correctionEnabled);
}

}  // namespace lobewright
