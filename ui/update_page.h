// The update window: the notice for the version named in its address, kept current by the
// host when the window is reopened.
#pragma once

#include "ui/shell_page.h"
#include "ui/update_check.h"

namespace lobewright {

class UpdateNoticeView;

class UpdatePage : public ShellPage {
  Q_OBJECT

 public:
  UpdatePage(ShellServices& services, HostConnection& host, const PageAddress& address);

  const UpdateNoticeState& state() const { return state_; }
  UpdateNoticeView* view() const { return view_; }

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void themeApplied() override;

 private:
  UpdateNoticeState state_;
  UpdateNoticeView* view_;
};

}  // namespace lobewright
