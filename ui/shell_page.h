// The frame every page of the program shares: its window's interface context, the host line,
// the look of the current theme and the language the host may change.
#pragma once

#include "host/page.h"
#include "ui/interface_context.h"
#include "workspace/startup_project.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace lobewright {

class ManifestSource;
class UserStore;

// What the pages of one process share.
struct ShellServices {
  ShellServices(UserStore& sharedStore, ManifestSource& manifestSource, std::string download,
                bool systemPrefersDark)
      : store(sharedStore),
        manifest(manifestSource),
        downloadAddress(std::move(download)),
        systemDark(systemPrefersDark) {}

  UserStore& store;
  ManifestSource& manifest;     // where update checks read the published version
  std::string downloadAddress;  // the page the update notice opens
  bool systemDark;              // the system's appearance, read once before any page set a palette
  bool frontendReadySent = false;                // the main page tells the host once per process
  std::set<std::string> startupCheckedVersions;  // one start-up check per version value
  std::optional<OpenedProject> startupProject;   // named on the command line; taken once
};

class ShellPage : public Page {
  Q_OBJECT

 public:
  // The main window's page.
  ShellPage(ShellServices& services, HostConnection& host, QWidget* parent = nullptr);
  // An auxiliary window's page, in the language of its address.
  ShellPage(ShellServices& services, HostConnection& host, const PageAddress& address,
            QWidget* parent = nullptr);
  ~ShellPage() override;

  InterfaceContext& context() { return context_; }
  // Handles the events every page follows, then passes every event to pageEvent.
  void hostEvent(const std::string& name, const JsonValue& detail) final;

 protected:
  ShellServices& services() { return services_; }
  HostConnection& host() { return host_; }

  virtual void pageEvent(const std::string& name, const JsonValue& detail);
  // Shows every text again in the context's language.
  virtual void retranslate() {}
  // Runs after the theme's palette and style sheet were applied.
  virtual void themeApplied() {}
  // Closes this auxiliary window through the host.
  void closeWindow();
  // Escape in an auxiliary window: what its Cancel or Close does; closing it unless the page
  // says otherwise.
  virtual void escapePressed() { closeWindow(); }
  // F1: the user guide in the page's language. False when it did not open (logged).
  virtual bool openUserGuide();

 private:
  ShellPage(ShellServices& services, HostConnection& host, const std::optional<std::string>& lang,
            std::optional<std::string> windowKind, QWidget* parent);
  void applyLanguageLocale();
  void applyThemeToPage();
  // An auxiliary window's title follows its page's language.
  void retitleWindow();

  ShellServices& services_;
  HostConnection& host_;
  InterfaceContext context_;
  std::optional<std::string> windowKind_;  // the auxiliary kind; none for the main window
};

}  // namespace lobewright
