// What the host and the pages say to each other, by name: the commands pages send, the events the
// host raises in them, the windows the host makes and the actions auxiliary pages may relay to
// the main page. Both sides use these names, so a misspelt one fails to compile instead of being
// ignored at run time.
#pragma once

#include "workspace/store_keys.h"

#include <array>
#include <string>
#include <string_view>

namespace lobewright {

namespace commands {

inline constexpr std::string_view kFrontendReady = "frontend_ready";
inline constexpr std::string_view kOpenAuxWindow = "open_aux_window";
inline constexpr std::string_view kCloseCurrentWindow = "close_current_window";
inline constexpr std::string_view kSetWindowTitle = "set_window_title";
inline constexpr std::string_view kQuitApp = "quit_app";
inline constexpr std::string_view kDispatchAuxActionToMain = "dispatch_aux_action_to_main";
inline constexpr std::string_view kApplySettingsToMain = "apply_settings_to_main";
inline constexpr std::string_view kSetToolsMenuEnabled = "set_tools_menu_enabled";
inline constexpr std::string_view kSetExportMenuEnabled = "set_export_menu_enabled";
inline constexpr std::string_view kSetApplicationMenuLanguage = "set_application_menu_language";
inline constexpr std::string_view kSaveProjectFileDialog = "save_project_file_dialog";
inline constexpr std::string_view kSaveProjectFileToPath = "save_project_file_to_path";
inline constexpr std::string_view kOpenProjectFileDialog = "open_project_file_dialog";
inline constexpr std::string_view kSaveExportFileDialog = "save_export_file_dialog";
inline constexpr std::string_view kSaveReportPdfDialog = "save_report_pdf_dialog";
inline constexpr std::string_view kSaveImageFileDialog = "save_image_file_dialog";
inline constexpr std::string_view kShowUnsavedChangesDialog = "show_unsaved_changes_dialog";
inline constexpr std::string_view kOpenExternalUrl = "open_external_url";
inline constexpr std::string_view kOpenLobewrightWebsite = "open_lobewright_website";
inline constexpr std::string_view kOpenUserGuide = "open_user_guide";
inline constexpr std::string_view kGetAppVersion = "get_app_version";

}  // namespace commands

// The application menu's items, by the id its click event carries. Apart from the submenus, Exit
// and Help, each presses the main window's top-bar control carrying the same command.
namespace menuItems {

inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kFileNew = "file.new";
inline constexpr std::string_view kFileOpen = "file.open";
inline constexpr std::string_view kFileSave = "file.save";
inline constexpr std::string_view kFileSaveAs = "file.save_as";
inline constexpr std::string_view kFileExport = "file.export";
inline constexpr std::string_view kFileExportDxf = "file.export_dxf";
inline constexpr std::string_view kFileExportXlsx = "file.export_xlsx";
inline constexpr std::string_view kFileExamples = "file.examples";
inline constexpr std::string_view kFileExample1 = "file.example1";
inline constexpr std::string_view kFileExample2 = "file.example2";
inline constexpr std::string_view kFileExample3 = "file.example3";
inline constexpr std::string_view kViewSettings = "view.settings";
inline constexpr std::string_view kFileExit = "file.exit";
inline constexpr std::string_view kTools = "tools";
inline constexpr std::string_view kToolsCalculateCam = "tools.calculate_cam";
inline constexpr std::string_view kToolsCorrectDiscontinuities = "tools.correct_discontinuities";
inline constexpr std::string_view kToolsProjectReport = "tools.project_report";
inline constexpr std::string_view kHelp = "help";
inline constexpr std::string_view kHelpUserGuide = "help.user_guide";
inline constexpr std::string_view kHelpAbout = "help.about";

}  // namespace menuItems

namespace events {

inline constexpr std::string_view kNativeMenu = "lobewright-native-menu";
inline constexpr std::string_view kAppCloseRequested = "lobewright-app-close-requested";
inline constexpr std::string_view kSettingsApply = "lobewright-settings-apply";
inline constexpr std::string_view kLanguageChange = "lobewright-language-change";
inline constexpr std::string_view kAuxRefresh = "lobewright-aux-refresh";
inline constexpr std::string_view kUpdateState = "lobewright-update-state";

// Every event name begins with this; a relayed action's event is the prefix, the kind, "-" and
// the action ("lobewright-correction-apply").
inline constexpr std::string_view kPrefix = "lobewright-";

}  // namespace events

// Windows the host names: the main window, the splash, and one per auxiliary kind, whose window
// is named after it.
inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kSplashWindow = "splash";
inline constexpr std::string_view kSettingsWindow = "settings";
inline constexpr std::string_view kSolutionsWindow = "solutions";
inline constexpr std::string_view kCorrectionWindow = "correction";
inline constexpr std::string_view kCurveEditorWindow = "curve-editor";
inline constexpr std::string_view kReportWindow = "report";
inline constexpr std::string_view kAboutWindow = "about";
inline constexpr std::string_view kUpdateWindow = "update";

enum class WindowOwner { none, main };

// How the host makes the window of one kind. Sizes are width × height; a minimum of 0 means none.
struct WindowKind {
  std::string_view name;
  int width, height;
  int minimumWidth, minimumHeight;
  bool resizable;
  std::string_view titleKey;  // in the dictionary, shown in the window's language
  WindowOwner owner;          // the main window, whenever it exists
  std::string_view draftKey;  // the store key of the snapshot the page reads; empty for none
};

inline constexpr WindowKind kMainWindowKind{
    kMainWindow, 1280, 800, 1024, 700, true, "programName", WindowOwner::none, {}};
inline constexpr WindowKind kSplashWindowKind{
    kSplashWindow, 300, 300, 0, 0, false, "programName", WindowOwner::none, {}};

inline constexpr std::array<WindowKind, 7> kAuxWindowKinds{{
    {kSettingsWindow, 540, 740, 0, 0, false, "windowTitleSettings", WindowOwner::main,
     kSettingsDraftKey},
    {kSolutionsWindow, 840, 760, 640, 520, true, "windowTitleSolutions", WindowOwner::main,
     kSolutionsDraftKey},
    {kCorrectionWindow, 780, 820, 640, 520, true, "windowTitleCorrection", WindowOwner::main,
     kCorrectionDraftKey},
    {kCurveEditorWindow, 780, 680, 640, 520, true, "windowTitleCurveEditor", WindowOwner::main,
     kCurveEditorDraftKey},
    {kReportWindow, 780, 620, 0, 0, false, "windowTitleReport", WindowOwner::main, kReportDraftKey},
    {kAboutWindow, 520, 360, 0, 0, false, "windowTitleAbout", WindowOwner::main, {}},
    {kUpdateWindow, 420, 290, 0, 0, false, "windowTitleUpdate", WindowOwner::main, {}},
}};

// The auxiliary kind of that exact name (case matters); null for any other text.
const WindowKind* findAuxWindowKind(std::string_view name);

// What an auxiliary page may ask of the main page, by name.
namespace actions {

inline constexpr std::string_view kSelect = "select";
inline constexpr std::string_view kPreview = "preview";
inline constexpr std::string_view kReset = "reset";
inline constexpr std::string_view kApply = "apply";
inline constexpr std::string_view kCancel = "cancel";

}  // namespace actions

struct RelayedAction {
  std::string_view kind, action;
};

// The only actions auxiliary pages may relay to the main page.
inline constexpr std::array<RelayedAction, 7> kRelayedActions{{
    {kSolutionsWindow, actions::kSelect},
    {kCurveEditorWindow, actions::kApply},
    {kCurveEditorWindow, actions::kCancel},
    {kCorrectionWindow, actions::kPreview},
    {kCorrectionWindow, actions::kReset},
    {kCorrectionWindow, actions::kApply},
    {kCorrectionWindow, actions::kCancel},
}};

bool isRelayedAction(std::string_view kind, std::string_view action);
// The event a relayed action raises in the main page.
std::string relayedActionEvent(std::string_view kind, std::string_view action);

// `lang` as the host reads it: English exactly when it is two letters reading "en" in any case.
inline bool isEnglish(std::string_view lang) {
  return lang.size() == 2 && (lang[0] == 'e' || lang[0] == 'E') &&
         (lang[1] == 'n' || lang[1] == 'N');
}

}  // namespace lobewright
