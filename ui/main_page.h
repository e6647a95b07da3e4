// The main window's page. The design workspace is not part of it yet; it already tells the host
// it is ready, keeps the menu in its language, answers Help > About and the close request, and
// runs the start-up update check.
#pragma once

#include "ui/shell_page.h"
#include "ui/update_check.h"

class QLabel;

namespace lobewright {

class MainPage : public ShellPage {
  Q_OBJECT

 public:
  MainPage(ShellServices& services, HostConnection& host);

  const std::string& version() const { return version_; }
  UpdateChecker& checker() { return checker_; }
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

  std::string version_;
  UpdateChecker checker_;
  QWidget* topBar_;
  QLabel* logo_;
  QLabel* title_;
  QLabel* emptyState_;
  QLabel* message_;  // the page's message line
  bool loaded_ = false;
};

}  // namespace lobewright
