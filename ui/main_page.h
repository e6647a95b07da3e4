// The main window's page: the top bar and the workspace around the main controller. It tells
// the host it is ready, keeps the menu in its language and the Tools items in step with the
// project, answers the menu, the solutions window and the close request, and runs the start-up
// update check.
#pragma once

#include "ui/shell_page.h"
#include "ui/update_check.h"
#include "workspace/main_controller.h"

#include <vector>

class QLabel;
class QPushButton;

namespace lobewright {

class CamDataPanel;
class CamView;
class DisplacementChart;
class ResultsPanel;
class SegmentPanel;

class MainPage : public ShellPage, private MainControllerListener {
  Q_OBJECT

 public:
  MainPage(ShellServices& services, HostConnection& host);

  const std::string& version() const { return version_; }
  UpdateChecker& checker() { return checker_; }
  MainController& controller() { return controller_; }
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

 private:
  void notifyReady();
  void setMenuLanguage();
  void openAbout();
  void openUserGuide();
  void showAboutMessage();
  void closeRequested();
  void startupCheck();
  void stateChanged() override;
  void toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) override;
  void solutionsWindowRequested() override;
  // The possible solutions in their window, or over the page when the window cannot open.
  void showSolutions();
  void buildTopBar();
  void showMessage();

  std::string version_;
  UpdateChecker checker_;
  MainController controller_;
  QWidget* topBar_;
  std::vector<QPushButton*> commands_;  // the top bar's controls, each with its command
  SegmentPanel* segments_;
  CamDataPanel* cam_;
  DisplacementChart* chart_;
  CamView* camView_;
  ResultsPanel* results_;
  QLabel* message_;                      // the page's message line
  std::optional<Message> startupError_;  // why the project named at start did not open
  bool loaded_ = false;
};

}  // namespace lobewright
