// The native host: owns the windows, the menu, the dialogs and the files, answers the pages'
// commands by name and raises events in them. Everything it does to the system goes through a
// Platform, so the same host runs on Qt and on the tests' fake.
#pragma once

#include "host/platform.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

struct HostSettings {
  std::string version;            // "1.5.0"
  std::string websiteRoot;        // https://…/ ; addresses opened must begin with it
  std::string productPage;        // the program's page under the website root
  std::string developmentFolder;  // last place searched for the user guide; empty for none
};

// The settings this build was configured with.
HostSettings builtHostSettings();

class Host : public PlatformListener {
 public:
  Host(Platform& platform, HostSettings settings);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Creates the hidden main window, the menu and the splash; the main page's `frontend_ready`
  // shows the main window.
  void start();

  CommandAnswer handleCommand(std::string_view window, std::string_view command,
                              const JsonValue& arguments) override;
  void menuClicked(const std::string& id) override;
  bool mainWindowCloseRequested() override;

  std::optional<std::string> lastDialogDir() const;
  bool closeApproved() const;

 private:
  struct SaveDialog;
  CommandAnswer openAuxWindow(const JsonValue& arguments);
  CommandAnswer quitApp();
  CommandAnswer dispatchAuxActionToMain(const JsonValue& arguments);
  CommandAnswer applySettingsToMain(const JsonValue& arguments);
  CommandAnswer saveThroughDialog(const SaveDialog& dialog, const std::string& fileName,
                                  std::string_view content, std::optional<std::string> owner);
  CommandAnswer openProjectFileDialog();
  CommandAnswer showUnsavedChangesDialog(const JsonValue& arguments);
  CommandAnswer openExternalUrl(const std::string& url);
  CommandAnswer openUserGuide(const JsonValue& arguments);
  std::optional<std::string> mainWindowIfOpen() const;
  std::string startFolder();
  void rememberFolderOf(const std::string& path);

  Platform& platform_;
  HostSettings settings_;
  // Each guarded by its own lock; no command holds both.
  mutable std::mutex dialogDirMutex_;
  std::optional<std::string> lastDialogDir_;
  mutable std::mutex closeMutex_;
  bool closeApproved_ = false;
};

}  // namespace lobewright
