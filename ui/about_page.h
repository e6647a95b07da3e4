// The about window: logo, name, version, the website, and the manual update check.
#pragma once

#include "ui/shell_page.h"
#include "ui/update_check.h"

class QLabel;
class QPushButton;

namespace lobewright {

class AboutPage : public ShellPage {
  Q_OBJECT

 public:
  AboutPage(ShellServices& services, HostConnection& host, const PageAddress& address);

  UpdateChecker& checker() { return checker_; }
  QPushButton* checkButton() const { return check_; }
  QPushButton* closeButton() const { return close_; }
  QLabel* feedbackLabel() const { return feedback_; }
  const std::string& version() const { return version_; }

 protected:
  void retranslate() override;

 private:
  void showFeedback();
  void openWebsite();

  std::string version_;
  UpdateChecker checker_;
  // The text beside the check button: the check's outcome, or the download page failing.
  std::optional<UpdateFeedback> downloadFeedback_;
  QLabel* logo_;
  QLabel* name_;
  QLabel* versionLabel_;
  QLabel* description_;
  QLabel* website_;
  QPushButton* check_;
  QLabel* feedback_;
  QPushButton* close_;
};

// The version the host reports, or the built-in one when it cannot say.
std::string hostVersion(HostConnection& host);

}  // namespace lobewright
