// The main window's page: the top bar and the workspace around the main controller. It tells
// the host it is ready, keeps the menu in its language and the Tools items in step with the
// project, answers the menu, the solutions window and the close request, and runs the start-up
// update check.
#pragma once

#include "ui/shell_page.h"
#include "ui/update_check.h"
#include "workspace/curve_editor.h"
#include "workspace/main_controller.h"
#include "workspace/project_files.h"

#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace lobewright {

class CamDataPanel;
class CamView;
class DisplacementChart;
class ResultsPanel;
class SegmentPanel;
class WorkspaceArea;

class MainPage : public ShellPage, private MainControllerListener, private ProjectFilesPort {
  Q_OBJECT

 public:
  MainPage(ShellServices& services, HostConnection& host);
  ~MainPage() override;

  const std::string& version() const { return version_; }
  UpdateChecker& checker() { return checker_; }
  MainController& controller() { return controller_; }
  ProjectFiles& files() { return files_; }
  CamView& camView() { return *camView_; }
  ResultsPanel& results() { return *results_; }
  // Presses the enabled top-bar control that carries the command; false when there is none.
  bool pressCommand(const std::string& command);
  // Sets the menu's language, tells the host the page is ready and checks for updates: only
  // once the window exists, since before that the host has no menu or splash to change.
  void loaded() override;

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;
  void themeApplied() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void notifyReady();
  void setMenuLanguage();
  void openAbout();
  bool openUserGuide() override;
  void showAboutMessage();
  void closeRequested();
  // An action of an auxiliary window, relayed by the host.
  void relayedAction(const std::string& name, const JsonValue& payload);
  void startupCheck();
  void stateChanged() override;
  // The diagram, the cam and the results drawn for the current state; queued by stateChanged.
  void drawResults();
  void toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) override;
  void solutionsWindowRequested() override;
  // The possible solutions in their window, or over the page when the window cannot open.
  void showSolutions();
  // The settings window, or its calculation and display fields over the page when the window
  // cannot open.
  void showSettings();
  // The curve editor in its window, or over the page when the window cannot open.
  void showCurveEditor(const CurveEditorInput& input);
  // A curve the editor applied: stored in its segment, or ignored when it has none.
  void applyEditedCurve(CustomCurveDefinition curve);
  // Leaves the report of the current design for the report window and opens it.
  void showReport();
  // The correction dialog in its window, or over the page when the window cannot open.
  void showCorrection();
  void buildTopBar();
  // The window's shortcuts press the top-bar controls of their commands.
  void addShortcuts();
  void runCommand(const std::string& command);
  // The controls' availability and the two messages follow the state.
  void refreshTopBar();
  void showMessages();
  // A message of the page itself (a guide or a site that did not open), until the next change.
  void showPageMessage(Message message);
  void placeFloatingMessage();

  // How the file session reaches the host.
  std::optional<std::string> saveProjectToPath(const std::string& path,
                                               const std::string& content) override;
  SaveDialogAnswer saveProjectDialog(const std::string& fileName,
                                     const std::string& content) override;
  OpenDialogAnswer openProjectDialog() override;
  SaveDialogAnswer saveExportDialog(const std::string& fileName, std::string_view format,
                                    const std::string& content) override;
  std::string askUnsavedChanges(const std::string& projectName, Language language) override;
  void setWindowTitle(const std::string& title) override;
  void restartQuietTimer() override;

  std::string version_;
  UpdateChecker checker_;
  MainController controller_;
  ProjectFiles files_;
  QTimer quietTimer_;  // the undo history's quiet time after an edit
  QWidget* topBar_;
  std::vector<QPushButton*> commands_;  // the top bar's controls, each with its command
  SegmentPanel* segments_;
  CamDataPanel* cam_;
  DisplacementChart* chart_;
  CamView* camView_;
  ResultsPanel* results_;
  WorkspaceArea* workspace_;
  QLabel* fileMessage_;  // the top bar's line for a failed file command
  QLabel* message_;      // the controller's message, floating over the workspace
  std::optional<Message> pageMessage_;
  // The segment the curve editor was last opened for: a new curve is not in the project yet.
  std::optional<std::size_t> curveEditorSegment_;
  QPointer<QWidget> correctionOverlay_;  // the in-page correction dialog while it is open
  bool loaded_ = false;
  bool drawingPending_ = false;                      // drawResults is queued
  std::optional<std::pair<bool, bool>> exportMenu_;  // the Export items' states the menu shows
};

}  // namespace lobewright
