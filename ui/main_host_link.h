// The main page's line to the host, both ways: the session's typed requests written as the
// host's commands, and the host's events read into the session's calls. The main window's JSON
// is written and read here and nowhere else.
#pragma once

#include "host/command.h"
#include "workspace/main_session.h"

#include <string_view>

namespace lobewright {

class UserStore;

class MainHostLink : public MainSessionHost {
 public:
  MainHostLink(HostConnection& host, UserStore& store) : host_(host), store_(store) {}

  void frontendReady() override;
  void setMenuLanguage(Language language) override;
  void setToolsMenu(bool calculateEnabled, bool correctionEnabled) override;
  void setExportMenu(bool dxfEnabled, bool xlsxEnabled) override;
  bool openWindow(AuxWindow window, const std::string& snapshot, Language language) override;
  bool openUserGuide(Language language) override;
  void quit() override;

  std::optional<std::string> saveProjectToPath(const std::string& path,
                                               const std::string& content) override;
  SaveDialogAnswer saveProjectDialog(const std::string& fileName,
                                     const std::string& content) override;
  OpenDialogAnswer openProjectDialog() override;
  SaveDialogAnswer saveExportDialog(const std::string& fileName, std::string_view format,
                                    const std::string& content) override;
  std::string askUnsavedChanges(const std::string& projectName, Language language) override;
  void setWindowTitle(const std::string& title) override;

 private:
  HostConnection& host_;
  UserStore& store_;
};

// The host's event `name` read into the session's call: a menu item, the close request, settings
// to apply, or an action an auxiliary window relayed. A detail that breaks the protocol's rules
// is ignored, never half applied; other events do nothing.
void deliverMainEvent(MainSession& session, std::string_view name, const JsonValue& detail);

}  // namespace lobewright
