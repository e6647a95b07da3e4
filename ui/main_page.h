// The main window's page: the top bar and the workspace drawn from the main session, and the
// dialogs drawn over the page when an auxiliary window cannot open. What every command, menu item
// and relayed action does is the session's; the page draws it and runs the start-up update check.
#pragma once

#include "ui/main_host_link.h"
#include "ui/shell_page.h"
#include "ui/update_check.h"
#include "workspace/main_session.h"

#include <QPointer>
#include <QTimer>

#include <string>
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

class MainPage : public ShellPage, private MainSessionView {
  Q_OBJECT

 public:
  MainPage(ShellServices& services, HostConnection& host);
  ~MainPage() override;

  const std::string& version() const { return version_; }
  UpdateChecker& checker() { return checker_; }
  MainSession& session() { return session_; }
  MainController& controller() { return session_.controller(); }
  ProjectFiles& files() { return session_.files(); }
  CamView& camView() { return *camView_; }
  ResultsPanel& results() { return *results_; }
  // Presses the enabled top-bar control that carries the command; false when there is none.
  bool pressCommand(const std::string& command) { return session_.press(command); }
  // Sets the menu's language, tells the host the page is ready and checks for updates: only
  // once the window exists, since before that the host has no menu or splash to change.
  void loaded() override;

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;
  void themeApplied() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool openUserGuide() override { return session_.openUserGuide(); }
  void startupCheck();
  // The diagram, the cam and the results drawn for the current state; queued by projectChanged.
  void drawResults();
  void buildTopBar();
  // The window's shortcuts press the top-bar controls of their commands.
  void addShortcuts();
  void placeFloatingMessage();

  // MainSessionView
  void projectChanged() override;
  void barChanged() override;
  void showSolutionsInPage(const SolutionsSnapshot& snapshot) override;
  void showSettingsInPage(const ProjectSettings& settings) override;
  void showCurveEditorInPage(const CurveEditorInput& input) override;
  void showCorrectionInPage(CorrectionSnapshot snapshot, CorrectionDialogPort& port) override;
  void closeCorrectionInPage() override;
  void showAboutInPage() override;
  void restartQuietTimer() override { quietTimer_.start(); }

  std::string version_;
  UpdateChecker checker_;
  MainHostLink link_;
  MainSession session_;
  QTimer quietTimer_;  // the undo history's quiet time after an edit
  QWidget* topBar_;
  std::vector<QPushButton*> commands_;  // the top bar's controls, each with its command
  SegmentPanel* segments_;
  CamDataPanel* cam_;
  DisplacementChart* chart_;
  CamView* camView_;
  ResultsPanel* results_;
  WorkspaceArea* workspace_;
  QLabel* fileMessage_;                  // the top bar's line for a failed file command
  QLabel* message_;                      // the session's message, floating over the workspace
  QPointer<QWidget> correctionOverlay_;  // the in-page correction dialog while it is open
  bool drawingPending_ = false;          // drawResults is queued
};

}  // namespace lobewright
