// The page of an auxiliary window whose content this version does not have yet. It says so
// plainly and offers to close the window.
#pragma once

#include "ui/shell_page.h"

class QLabel;
class QPushButton;

namespace lobewright {

class UnavailablePage : public ShellPage {
  Q_OBJECT

 public:
  UnavailablePage(ShellServices& services, HostConnection& host, const PageAddress& address);

 protected:
  void retranslate() override;

 private:
  QLabel* text_;
  QPushButton* close_;
};

}  // namespace lobewright
