// The native host: owns the windows, the menu, the dialogs and the files, answers the pages'
// commands by name and raises events in them. Everything it does to the system goes through a
// Platform, so the same host runs on Qt and on the tests' fake.
#pragma once

#include "host/platform.h"
#include "i18n/dictionary.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

  // A project file the main window took in without the host's dialog (the one named on the
  // program's command line): like every project file opened or saved, no export replaces it.
  void rememberProjectFile(const std::string& path);

  std::optional<std::string> lastDialogDir() const { return lastDialogDir_; }
  bool closeApproved() const { return closeApproved_; }
  // The interface language: Portuguese until a page says otherwise.
  Language language() const { return language_; }

 private:
  struct SaveDialog;
  struct CommandHandler;
  // Every command the host answers, by name.
  static std::span<const CommandHandler> commandHandlers();

  // The commands: each gets the calling window's name and the argument record.
  CommandAnswer frontendReady(std::string_view window, const JsonValue& arguments);
  CommandAnswer openAuxWindow(std::string_view window, const JsonValue& arguments);
  CommandAnswer closeCurrentWindow(std::string_view window, const JsonValue& arguments);
  CommandAnswer setWindowTitle(std::string_view window, const JsonValue& arguments);
  CommandAnswer quitApp(std::string_view window, const JsonValue& arguments);
  CommandAnswer dispatchAuxActionToMain(std::string_view window, const JsonValue& arguments);
  CommandAnswer applySettingsToMain(std::string_view window, const JsonValue& arguments);
  CommandAnswer setToolsMenuEnabled(std::string_view window, const JsonValue& arguments);
  CommandAnswer setExportMenuEnabled(std::string_view window, const JsonValue& arguments);
  CommandAnswer setApplicationMenuLanguage(std::string_view window, const JsonValue& arguments);
  CommandAnswer saveProjectFileDialog(std::string_view window, const JsonValue& arguments);
  CommandAnswer saveProjectFileToPath(std::string_view window, const JsonValue& arguments);
  CommandAnswer openProjectFileDialog(std::string_view window, const JsonValue& arguments);
  CommandAnswer saveExportFileDialog(std::string_view window, const JsonValue& arguments);
  CommandAnswer saveReportPdfDialog(std::string_view window, const JsonValue& arguments);
  CommandAnswer saveImageFileDialog(std::string_view window, const JsonValue& arguments);
  CommandAnswer showUnsavedChangesDialog(std::string_view window, const JsonValue& arguments);
  CommandAnswer openExternalUrl(std::string_view window, const JsonValue& arguments);
  CommandAnswer openLobewrightWebsite(std::string_view window, const JsonValue& arguments);
  CommandAnswer openUserGuide(std::string_view window, const JsonValue& arguments);
  CommandAnswer getAppVersion(std::string_view window, const JsonValue& arguments);

  // `sources`: the files the written content must not replace.
  CommandAnswer saveThroughDialog(const SaveDialog& dialog, const std::string& fileName,
                                  std::string_view content, std::optional<std::string> owner,
                                  std::span<const std::string> sources);
  std::optional<std::string> callingWindowIfOpen(std::string_view window) const;
  std::optional<std::string> mainWindowIfOpen() const;
  std::string startFolder();
  void rememberFolderOf(const std::string& path);
  // Takes the interface language from a command's `lang`.
  Language followLanguage(const JsonValue& arguments);

  Platform& platform_;
  HostSettings settings_;
  // The interface language pages last told the host; the host shows its own texts in it.
  Language language_ = Language::pt;
  // No locks: every command, dialog and close request runs on the interface thread, one at a
  // time, so nothing else can touch these while a command reads or writes them.
  std::optional<std::string> lastDialogDir_;  // LastDialogDir
  // Every project file opened or saved in this session: a drawing, workbook, report or image
  // written over one would destroy a project, so exports never replace them.
  std::vector<std::string> projectFiles_;
  bool closeApproved_ = false;  // AppCloseState
};

}  // namespace lobewright
