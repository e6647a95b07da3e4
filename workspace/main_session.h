// The main window without its widgets: the live design (the controller), the file session with
// its undo history, and what every command of the top bar and the menu, every action relayed by
// an auxiliary window and every answer of the host does. It reaches the host through a typed port
// and its page through a view; JSON is written and read only behind the port.
//
// How the page drives it:
// - call `loaded` once the window exists, `languageChanged` after every later change of language,
//   and `quietTimeElapsed` when the view's quiet timer runs out;
// - forward the top bar's clicks to `run`, the menu's and the shortcuts' to `press`, and the
//   host's decoded events to the matching function;
// - draw `commandAvailable`, `fileMessage` and `floatingMessage` whenever the view is told the bar
//   changed.
#pragma once

#include "correction/correction_solvers.h"
#include "i18n/dictionary.h"
#include "workspace/correction_dialog.h"
#include "workspace/curve_editor.h"
#include "workspace/main_controller.h"
#include "workspace/project_files.h"
#include "workspace/solutions_view.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lobewright {

// The auxiliary windows the main window opens.
enum class AuxWindow { settings, solutions, correction, curveEditor, report, about };

// What the session asks of the host, in its own terms: besides the file session's dialogs and
// writes, the menu's state, the auxiliary windows, the user guide and quitting.
class MainSessionHost : public ProjectFilesPort {
 public:
  // The page is ready: the host shows the main window (sent once per process).
  virtual void frontendReady() = 0;
  virtual void setMenuLanguage(Language language) = 0;
  virtual void setToolsMenu(bool calculateEnabled, bool correctionEnabled) = 0;
  virtual void setExportMenu(bool dxfEnabled, bool xlsxEnabled) = 0;
  // Leaves `snapshot` where the window reads it (nothing for a window without one), then opens
  // or refreshes it. False when it could not open: the page shows the same content instead.
  virtual bool openWindow(AuxWindow window, const std::string& snapshot, Language language) = 0;
  virtual bool openUserGuide(Language language) = 0;
  virtual void quit() = 0;
};

// What the session asks of its page: drawing, the dialogs drawn over the page when a window
// cannot open, and the undo history's quiet timer.
class MainSessionView {
 public:
  virtual ~MainSessionView() = default;
  // The design changed: the fields follow now, the drawings once the change is complete.
  virtual void projectChanged() = 0;
  // The top bar's controls and the two messages follow the session.
  virtual void barChanged() = 0;
  virtual void showSolutionsInPage(const SolutionsSnapshot& snapshot) = 0;
  virtual void showSettingsInPage(const ProjectSettings& settings) = 0;
  virtual void showCurveEditorInPage(const CurveEditorInput& input) = 0;
  // The correction dialog drives the session through the port it is given.
  virtual void showCorrectionInPage(CorrectionSnapshot snapshot, CorrectionDialogPort& port) = 0;
  // The correction ended while its dialog was drawn over the page.
  virtual void closeCorrectionInPage() = 0;
  virtual void showAboutInPage() = 0;
  // The single-shot timer of `UndoHistory::kQuietTime`, (re)started from now.
  virtual void restartQuietTimer() = 0;
};

class MainSession : private MainControllerListener, private CorrectionDialogPort {
 public:
  MainSession(MainSessionHost& host, MainSessionView& view, Language language);
  MainSession(const MainSession&) = delete;
  MainSession& operator=(const MainSession&) = delete;

  MainController& controller() { return controller_; }
  const MainController& controller() const { return controller_; }
  ProjectFiles& files() { return files_; }
  const ProjectFiles& files() const { return files_; }

  // The window exists: the menu takes the language and the project's state, the project named
  // at start-up (if any) is shown as the clean state, and the host is told the page is ready
  // unless `readySent` says an earlier page of the process already did.
  void loaded(std::optional<OpenedProject> startupProject, bool readySent);
  void languageChanged(Language language);
  void quietTimeElapsed();

  // Whether the top-bar control carrying `command` can be pressed now.
  bool commandAvailable(std::string_view command) const;
  // Runs a top-bar command; the caller checked that it is available.
  void run(std::string_view command);
  // Presses the top-bar control carrying `command` (for the menu and the shortcuts): runs it
  // when it can be pressed; false for a missing or disabled control, which does nothing.
  bool press(std::string_view command);
  void openAbout();
  // The user guide in the window's language; a failure becomes the page's message.
  bool openUserGuide();
  // Quits unless unsaved changes keep the window open, as the user answers.
  void closeRequested();
  // The curve editor on the segment's own custom curve, or on a new curve of `family`.
  void editCurve(std::size_t segment);
  void newCurve(std::size_t segment, CurveFamily family);
  void showSolutions();

  // What the auxiliary windows send back.
  void applySettings(ProjectSettings settings);
  void selectSolution(CurveSequence sequence);
  void previewCorrection(CorrectionCandidate candidate);
  void applyCorrection(CorrectionCandidate candidate);
  void resetCorrectionPreview();
  void cancelCorrection();
  // A curve the editor applied: stored in its segment, or ignored when it has none.
  void applyEditedCurve(CustomCurveDefinition curve);

  // The message of a failed file command, shown in the top bar.
  const std::optional<Message>& fileMessage() const { return files_.message(); }
  // The controller's error, else the page's own message (a guide or window that did not open),
  // until the next change.
  const std::optional<Message>& floatingMessage() const;
  void showPageMessage(Message message);

 private:
  void showSettings();
  void showReport();
  void showCorrection();
  void showCurveEditor(const CurveEditorInput& input);
  // The menu's Export items follow the two controls the bar keeps hidden.
  void refreshBar();

  // MainControllerListener
  void stateChanged() override;
  void toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) override;
  void solutionsWindowRequested() override { showSolutions(); }

  // CorrectionDialogPort: the in-page dialog's line, a candidate passed as it is.
  void preview(const RankedSolution& solution) override;
  void reset() override { resetCorrectionPreview(); }
  void apply(const RankedSolution& solution) override;
  void cancel() override { cancelCorrection(); }

  MainSessionHost& host_;
  MainSessionView& view_;
  MainController controller_;
  ProjectFiles files_;
  std::optional<Message> pageMessage_;
  // The segment the curve editor was last opened for: a new curve is not in the project yet.
  std::optional<std::size_t> curveEditorSegment_;
  bool correctionInPage_ = false;
  bool loaded_ = false;
  std::optional<std::pair<bool, bool>> exportMenu_;  // the Export items' states the menu shows
};

}  // namespace lobewright
