/*
 * Answers page commands by finding the command's name in a fixed table of member-function
 * handlers, reading their JSON arguments through helpers that throw ArgumentError, and turning
 * every exception into an error answer. Handlers drive the Platform: they create, show and close
 * windows, raise events in the main or auxiliary windows, run file dialogs, and read or write
 * files. Across commands the host keeps the current interface language, the folder of the last
 * dialog file, the project files saved or opened (passed as sources to later writes), and a flag
 * set by quitApp that lets the next main-window close request through. The constructor registers
 * the host as the platform's listener and the destructor clears it; start creates the main window,
 * menu and splash, and frontendReady later shows the main window and closes the splash.
 */
#include "host/host.h"

#include "base/text.h"
#include "base/utf8.h"
#include "host/menu.h"
#include "project/project_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace lobewright {

namespace {

// Raised while reading a command's arguments; answered as `invalid_argument:<key>`.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a pointer into `arguments`, valid as long as it is, or null when the record is not an
// object or lacks the key.
const JsonValue* argument(const JsonValue& arguments, const char* key) {
  if (!arguments.is_object()) return nullptr;
  const auto it = arguments.find(key);
  return it == arguments.end() ? nullptr : &*it;
}

// Required text: an absent or non-string value throws ArgumentError carrying the key, which
// handleCommand answers as, for example, "invalid_argument:title".
std::string textArgument(const JsonValue& arguments, const char* key) {
  const JsonValue* value = argument(arguments, key);
  if (value == nullptr || !value->is_string()) throw ArgumentError(key);
  return value->get<std::string>();
}

// `lang` and the like: absent or not text reads as the empty text (Portuguese).
std::string optionalText(const JsonValue& arguments, const char* key) {
  const JsonValue* value = argument(arguments, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// Required boolean: a number such as 1 or the text "true" is refused and throws, like an absent
// value.
bool booleanArgument(const JsonValue& arguments, const char* key) {
  const JsonValue* value = argument(arguments, key);
  if (value == nullptr || !value->is_boolean()) throw ArgumentError(key);
  return value->get<bool>();
}

// File contents travel as a list of integers 0 to 255.
std::string bytesArgument(const JsonValue& arguments, const char* key) {
  const JsonValue* value = argument(arguments, key);
  if (value == nullptr || !value->is_array()) throw ArgumentError(key);
  std::string bytes;
  // One byte per list item, so the text is sized once.
  bytes.reserve(value->size());
  for (const JsonValue& item : *value) {
    // Only integer JSON numbers count: 3.0 is refused although it is whole.
    if (!item.is_number_integer() && !item.is_number_unsigned()) throw ArgumentError(key);
    const auto byte = item.get<long long>();
    // One out-of-range item, such as 256 or -1, rejects the whole argument, not just that item.
    if (byte < 0 || byte > 255) throw ArgumentError(key);
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

// A version is letters, digits and . - _ + only, after trimming; anything else is no version.
std::optional<std::string> validVersion(const JsonValue* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  // Trimmed before checking, so " 1.2.0 " yields "1.2.0"; text that is blank after trimming is no
  // version.
  const std::string version(trimSpace(value->get_ref<const std::string&>()));
  if (version.empty()) return std::nullopt;
  for (const char c : version) {
    const bool allowed = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' ||
                         c == '_' || c == '+';
    // std::isalnum depends on the locale; the 0x80 test rejects every non-ASCII byte even where
    // the locale counts it as a letter.
    if (!allowed || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  return version;
}

// Characters no file name may hold become "_"; a blank name becomes the dialog's default.
std::string suggestedFileName(const std::string& fileName, std::string_view fallback) {
  std::string name = fileName;
  for (char& c : name) {
    // Each forbidden character is replaced one for one, so "cam:v2?" becomes "cam_v2_".
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  }
  // Only the test trims: a non-blank name is returned with its surrounding spaces, while "   "
  // gives the fallback.
  return trimSpace(name).empty() ? std::string(fallback) : name;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first, so std::equal never reads past the end of b; folding is per byte, so
  // only single-byte letters match across case.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Paths are handled as text with either separator, as the system gives them.
constexpr std::string_view kSeparators = "/\\";

std::string parentFolder(const std::string& path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  // A bare file name has no folder part and yields the current folder ".".
  if (separator == std::string::npos) return ".";
  // A separator at index 0, as in "/cam.lbwp", keeps that separator as the parent rather than
  // returning empty text; "/a/b.dxf" gives "/a".
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

// Rooted at "/", at a drive ("C:\\" or "C:/") or at a network share ("\\\\server").
bool isAbsolutePath(std::string_view path) {
  // A leading separator covers both "/" roots and "\\\\server" shares.
  if (!path.empty() && kSeparators.find(path.front()) != std::string_view::npos) return true;
  // A drive needs a letter, a colon and a separator: "C:" alone or "C:cam" is not absolute.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
         path[1] == ':' && kSeparators.find(path[2]) != std::string_view::npos;
}

// A failed write names the file and the system's reason, as the user must know both to act.
std::string writeFailure(const std::string& path, const std::string& reason) {
  return path + ": " + reason;
}

std::string joinPath(const std::string& folder, std::string_view relative) {
  // A separator is added only when the folder lacks a trailing one; an empty folder returns the
  // relative part alone. "/home/a" with "Documents" gives "/home/a/Documents".
  if (folder.empty() || kSeparators.find(folder.back()) != std::string_view::npos) {
    return folder + std::string(relative);
  }
  return folder + "/" + std::string(relative);
}

// The chosen path with the enforced extension, replacing a different one or adding it.
std::string withExtension(const std::string& path, std::string_view extension) {
  const std::size_t nameStart = path.find_last_of(kSeparators) + 1;  // npos + 1 == 0
  const std::size_t dot = path.find_last_of('.');
  // A dot at or before the start of the name is not an extension: in "v1.2/cam" it belongs to the
  // folder, and ".hidden" counts as having none.
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  // The comparison ignores case, so "Cam.DXF" in the DXF dialog is kept unchanged.
  if (hasExtension && equalsIgnoringCase(std::string_view(path).substr(dot + 1), extension)) {
    return path;
  }
  // A different extension is replaced: "cam.txt" becomes "cam.dxf"; "cam" becomes "cam.dxf".
  return (hasExtension ? path.substr(0, dot) : path) + "." + std::string(extension);
}

}  // namespace

// A save dialog's filters, default file name and enforced extension. Filter names and default
// names read the same in both interface languages; the filters still come from the dictionary so
// that every shown text has its one home there.
struct Host::SaveDialog {
  struct Filter {
    // Dictionary key, translated in the current language each time the dialog is shown.
    std::string_view nameKey;
    std::vector<std::string> extensions;  // without the dot
  };
  std::vector<Filter> filters;
  std::string defaultName;                    // when the page names no file
  // When unset, as for project files, the chosen path is written as the user gave it.
  std::optional<std::string_view> extension;  // enforced on the chosen path
};

struct Host::CommandHandler {
  std::string_view name;
  // Called on `this` by handleCommand with the calling window's name and the argument record.
  CommandAnswer (Host::*handler)(std::string_view window, const JsonValue& arguments);
};

// Searched linearly by handleCommand; if a name were listed twice, only its first entry would ever
// run.
std::span<const Host::CommandHandler> Host::commandHandlers() {
  static constexpr CommandHandler kHandlers[] = {
      {commands::kFrontendReady, &Host::frontendReady},
      {commands::kOpenAuxWindow, &Host::openAuxWindow},
      {commands::kCloseCurrentWindow, &Host::closeCurrentWindow},
      {commands::kSetWindowTitle, &Host::setWindowTitle},
      {commands::kQuitApp, &Host::quitApp},
      {commands::kDispatchAuxActionToMain, &Host::dispatchAuxActionToMain},
      {commands::kApplySettingsToMain, &Host::applySettingsToMain},
      {commands::kSetToolsMenuEnabled, &Host::setToolsMenuEnabled},
      {commands::kSetExportMenuEnabled, &Host::setExportMenuEnabled},
      {commands::kSetApplicationMenuLanguage, &Host::setApplicationMenuLanguage},
      {commands::kSaveProjectFileDialog, &Host::saveProjectFileDialog},
      {commands::kSaveProjectFileToPath, &Host::saveProjectFileToPath},
      {commands::kOpenProjectFileDialog, &Host::openProjectFileDialog},
      {commands::kSaveExportFileDialog, &Host::saveExportFileDialog},
      {commands::kSaveReportPdfDialog, &Host::saveReportPdfDialog},
      {commands::kSaveImageFileDialog, &Host::saveImageFileDialog},
      {commands::kShowUnsavedChangesDialog, &Host::showUnsavedChangesDialog},
      {commands::kOpenExternalUrl, &Host::openExternalUrl},
      {commands::kOpenLobewrightWebsite, &Host::openLobewrightWebsite},
      {commands::kOpenUserGuide, &Host::openUserGuide},
      {commands::kGetAppVersion, &Host::getAppVersion},
  };
  return kHandlers;
}

Host::Host(Platform& platform, HostSettings settings)
    : platform_(platform), settings_(std::move(settings)) {
  // Paired with the destructor, which clears this registration.
  platform_.setListener(this);
}

Host::~Host() {
  platform_.setListener(nullptr);
}

namespace {

WindowOptions windowOptions(const WindowKind& kind, Language language) {
  // Copies the kind's size limits and resizability and translates its title; page address, frame
  // and owner stay at their defaults for the caller to set.
  WindowOptions options;
  options.name = kind.name;
  options.title = translate(kind.titleKey, {}, language);
  options.width = kind.width;
  options.height = kind.height;
  options.minimumWidth = kind.minimumWidth;
  options.minimumHeight = kind.minimumHeight;
  options.resizable = kind.resizable;
  return options;
}

}  // namespace

void Host::start() {
  // Set before any window or menu exists, so system texts start in the host's language.
  platform_.setSystemTextLanguage(language_);
  WindowOptions main = windowOptions(kMainWindowKind, language_);
  platform_.createWindow(main);
  platform_.centreWindow(kMainWindow);
  platform_.installMenu(buildApplicationMenu());
  // The main window's creation result is not checked; this guard keeps the maximize from acting on
  // a window that was never made.
  if (platform_.hasWindow(kMainWindow)) platform_.maximizeWindow(kMainWindow);

  WindowOptions splash = windowOptions(kSplashWindowKind, language_);
  splash.address.page = kSplashPage;
  splash.framed = false;
  splash.minimizeButton = splash.maximizeButton = false;
  splash.transparent = true;
  splash.alwaysOnTop = true;
  // A PlatformError is true when it holds an error, so the splash is centred and shown only when
  // its creation succeeded.
  if (!platform_.createWindow(splash)) {
    platform_.centreWindow(kSplashWindow);
    platform_.showWindow(kSplashWindow);
  }
}

CommandAnswer Host::handleCommand(std::string_view window, std::string_view command,
                                  const JsonValue& arguments) {
  const auto handlers = commandHandlers();
  const auto found = std::find_if(handlers.begin(), handlers.end(),
                                  [command](const CommandHandler& h) { return h.name == command; });
  // An unknown name fails as "unknown_command:<name>" without touching any state.
  if (found == handlers.end())
    return CommandAnswer::failure("unknown_command:" + std::string(command));
  try {
    return (this->*found->handler)(window, arguments);
  } catch (const ArgumentError& error) {
    return CommandAnswer::failure(std::string("invalid_argument:") + error.what());
  } catch (const std::exception& error) {
    // Nothing may escape into the window system's event handling.
    return CommandAnswer::failure(error.what());
  }
}

// Completes the start-up begun in start: the main window stays unshown until the page reports it
// is ready.
CommandAnswer Host::frontendReady(std::string_view, const JsonValue&) {
  // Failures to show the main window or close the splash change nothing for the page.
  platform_.showWindow(kMainWindow);
  platform_.closeWindow(kSplashWindow);
  return CommandAnswer::success();
}

CommandAnswer Host::openAuxWindow(std::string_view, const JsonValue& arguments) {
  // Switches the host's language as a side effect, even if the request fails below.
  const Language language = followLanguage(arguments);
  const std::string languageText(languageCode(language));
  const std::string kind = optionalText(arguments, "kind");
  const WindowKind* auxWindow = findAuxWindowKind(kind);
  if (auxWindow == nullptr) return CommandAnswer::failure("invalid_aux_window_kind");
  const std::optional<std::string> version = validVersion(argument(arguments, "version"));
  // Only the update window requires a version; any other kind takes one if valid and ignores it
  // otherwise.
  if (kind == kUpdateWindow && !version) return CommandAnswer::failure("invalid_update_version");
  WindowOptions options = windowOptions(*auxWindow, language);

  // An open window of this kind is reused: retitled in the new language, shown, and told of the
  // language change, a refresh and, when given, the version.
  if (platform_.hasWindow(kind)) {
    // Refreshed in place: failures to retitle, show or notify are not the caller's concern.
    platform_.setWindowTitle(kind, options.title);
    platform_.showWindow(kind);
    platform_.raiseEvent(kind, std::string(events::kLanguageChange), {{"language", languageText}});
    platform_.raiseEvent(kind, std::string(events::kAuxRefresh), nullptr);
    if (version) {
      platform_.raiseEvent(kind, std::string(events::kUpdateState),
                           {{"language", languageText}, {"version", *version}});
    }
    return CommandAnswer::success();
  }

  options.address.window = kind;
  options.address.lang = languageText;
  options.address.version = version;
  options.minimizeButton = options.maximizeButton = false;
  // The main window owns the new one only for kinds marked so and only while the main window
  // exists.
  if (auxWindow->owner == WindowOwner::main) options.owner = mainWindowIfOpen();
  if (PlatformError error = platform_.createWindow(options)) return CommandAnswer::failure(*error);
  platform_.centreWindow(kind);
  platform_.showWindow(kind);
  return CommandAnswer::success();
}

CommandAnswer Host::closeCurrentWindow(std::string_view window, const JsonValue&) {
  // Destroys the window the command came from, not one named in the arguments.
  if (PlatformError error = platform_.destroyWindow(window)) return CommandAnswer::failure(*error);
  return CommandAnswer::success();
}

CommandAnswer Host::setWindowTitle(std::string_view window, const JsonValue& arguments) {
  const std::string title = textArgument(arguments, "title");
  if (PlatformError error = platform_.setWindowTitle(window, title)) {
    return CommandAnswer::failure(*error);
  }
  return CommandAnswer::success();
}

CommandAnswer Host::quitApp(std::string_view, const JsonValue&) {
  // Set first, so that mainWindowCloseRequested, when called afterwards, returns true instead of
  // raising another close request.
  closeApproved_ = true;
  // A refused or failed exit request is followed by a forced termination with the same code.
  if (!platform_.requestExit(0)) platform_.terminate(0);
  return CommandAnswer::success(nullptr);
}

CommandAnswer Host::dispatchAuxActionToMain(std::string_view, const JsonValue& arguments) {
  const std::string kind = optionalText(arguments, "kind");
  const std::string action = optionalText(arguments, "action");
  // Only kind and action pairs accepted by isRelayedAction pass; anything else fails before the
  // main window is checked.
  if (!isRelayedAction(kind, action)) return CommandAnswer::failure("invalid_aux_window_action");
  if (!platform_.hasWindow(kMainWindow)) return CommandAnswer::failure("main_window_unavailable");
  const JsonValue* payload = argument(arguments, "payload");
  // The payload is forwarded as it came, or as null when absent, always under the key "payload".
  const JsonValue detail = {{"payload", payload ? *payload : JsonValue(nullptr)}};
  if (PlatformError error =
          platform_.raiseEvent(kMainWindow, relayedActionEvent(kind, action), detail)) {
    return CommandAnswer::failure(*error);
  }
  return CommandAnswer::success();
}

CommandAnswer Host::applySettingsToMain(std::string_view, const JsonValue& arguments) {
  if (!platform_.hasWindow(kMainWindow)) return CommandAnswer::failure("main_window_unavailable");
  const JsonValue* settings = argument(arguments, "settings");
  // Settings are forwarded untouched; the main window's page interprets them.
  const JsonValue detail = {{"settings", settings ? *settings : JsonValue(nullptr)}};
  if (PlatformError error =
          platform_.raiseEvent(kMainWindow, std::string(events::kSettingsApply), detail)) {
    return CommandAnswer::failure(*error);
  }
  return CommandAnswer::success();
}

CommandAnswer Host::setToolsMenuEnabled(std::string_view, const JsonValue& arguments) {
  const bool calculate = booleanArgument(arguments, "calculateEnabled");
  // Both flags are read before the menu is touched, so a missing one throws and leaves the menu
  // unchanged.
  const bool correction = booleanArgument(arguments, "correctionEnabled");
  return lobewright::setToolsMenuEnabled(platform_, calculate, correction);
}

CommandAnswer Host::setExportMenuEnabled(std::string_view, const JsonValue& arguments) {
  const bool dxf = booleanArgument(arguments, "dxfEnabled");
  const bool xlsx = booleanArgument(arguments, "xlsxEnabled");
  return lobewright::setExportMenuEnabled(platform_, dxf, xlsx);
}

CommandAnswer Host::setApplicationMenuLanguage(std::string_view, const JsonValue& arguments) {
  return lobewright::setApplicationMenuLanguage(platform_, followLanguage(arguments));
}

CommandAnswer Host::saveProjectFileDialog(std::string_view, const JsonValue& arguments) {
  // No enforced extension, so a name ending in .json is kept; the default name uses the translated
  // "untitled" plus ".lbwp".
  const SaveDialog project{{{"fileFilterProject", {"lbwp"}}, {"fileFilterJson", {"json"}}},
                           translate("untitled", {}, language_) + ".lbwp",
                           {}};
  const std::string fileName = textArgument(arguments, "fileName");
  // Saving a project over a project file is what saving is: nothing to protect from it.
  CommandAnswer answer = saveThroughDialog(project, fileName, textArgument(arguments, "content"),
                                           mainWindowIfOpen(), {});
  // The value is a path only after a write; a cancelled dialog gives null and remembers nothing.
  if (answer.ok() && answer.value.is_string()) {
    rememberProjectFile(answer.value.get<std::string>());
  }
  return answer;
}

CommandAnswer Host::saveProjectFileToPath(std::string_view, const JsonValue& arguments) {
  const std::string path = textArgument(arguments, "path");
  const std::string content = textArgument(arguments, "content");
  // Written with no sources, and the folder is not remembered, since no dialog was involved.
  if (PlatformError error = platform_.writeFile(path, content, {})) {
    return CommandAnswer::failure(writeFailure(path, *error));
  }
  rememberProjectFile(path);
  return CommandAnswer::success();
}

CommandAnswer Host::saveExportFileDialog(std::string_view, const JsonValue& arguments) {
  static const SaveDialog dxf{{{"fileFilterDxf", {"dxf"}}}, "Lobewright.dxf", "dxf"};
  static const SaveDialog xlsx{{{"fileFilterXlsx", {"xlsx"}}}, "Lobewright.xlsx", "xlsx"};
  const std::string format = optionalText(arguments, "format");
  // An unknown format fails before any dialog opens.
  if (format != "dxf" && format != "xlsx") return CommandAnswer::failure("invalid_export_format");
  const std::string fileName = textArgument(arguments, "fileName");
  return saveThroughDialog(format == "dxf" ? dxf : xlsx, fileName,
                           bytesArgument(arguments, "content"), mainWindowIfOpen(), projectFiles_);
}

CommandAnswer Host::saveReportPdfDialog(std::string_view window, const JsonValue& arguments) {
  // Built on each call because its default name depends on the current language.
  const SaveDialog pdf{{{"fileFilterPdf", {"pdf"}}},
                       "Lobewright-" + translate("reportFileWord", {}, language_) + ".pdf",
                       "pdf"};
  const std::string fileName = textArgument(arguments, "fileName");
  // Owned by the calling window, which may be an auxiliary one, while it exists.
  return saveThroughDialog(pdf, fileName, bytesArgument(arguments, "content"),
                           callingWindowIfOpen(window), projectFiles_);
}

CommandAnswer Host::saveImageFileDialog(std::string_view window, const JsonValue& arguments) {
  static const SaveDialog png{{{"fileFilterPng", {"png"}}}, "Lobewright.png", "png"};
  static const SaveDialog svg{{{"fileFilterSvg", {"svg"}}}, "Lobewright.svg", "svg"};
  // PNG unless the page asks for SVG; the format decides the filter and the extension.
  const std::string format = optionalText(arguments, "format");
  const std::string fileName = textArgument(arguments, "fileName");
  return saveThroughDialog(format == "svg" ? svg : png, fileName,
                           bytesArgument(arguments, "content"), callingWindowIfOpen(window),
                           projectFiles_);
}

// Shows the save dialog, enforces the extension, writes the content and remembers the folder.
// Success holds the written path, or null when the user cancelled.
CommandAnswer Host::saveThroughDialog(const SaveDialog& dialog, const std::string& fileName,
                                      std::string_view content, std::optional<std::string> owner,
                                      std::span<const std::string> sources) {
  FileDialogOptions options;
  // Computed on each call, so a folder remembered from the previous save is proposed.
  options.startFolder = startFolder();
  for (const SaveDialog::Filter& filter : dialog.filters) {
    options.filters.push_back({translate(filter.nameKey, {}, language_), filter.extensions});
  }
  options.suggestedName = suggestedFileName(fileName, dialog.defaultName);
  if (dialog.extension) options.defaultSuffix = std::string(*dialog.extension);
  options.owner = std::move(owner);
  const std::optional<std::string> chosen = platform_.saveFileDialog(options);
  // A cancel is a success with null, distinct from a failure, so the page can tell them apart.
  if (!chosen) return CommandAnswer::success(nullptr);
  // The extension is enforced on the returned path too, so "cam.txt" chosen in the DXF dialog is
  // written as "cam.dxf".
  const std::string path = dialog.extension ? withExtension(*chosen, *dialog.extension) : *chosen;
  if (PlatformError error = platform_.writeFile(path, content, sources)) {
    return CommandAnswer::failure(writeFailure(path, *error));
  }
  // The folder is remembered only after the write succeeded.
  rememberFolderOf(path);
  return CommandAnswer::success(path);
}

CommandAnswer Host::openProjectFileDialog(std::string_view, const JsonValue&) {
  FileDialogOptions options;
  options.startFolder = startFolder();
  options.filters = {
      {translate("fileFilterProject", {}, language_), {"lbwp", "lobewright", "json"}}};
  options.owner = mainWindowIfOpen();
  const std::optional<std::string> chosen = platform_.openFileDialog(options);
  if (!chosen) return CommandAnswer::success(nullptr);
  std::string error;
  // A failure reports the text the platform put in `error`.
  const std::optional<std::uintmax_t> size = platform_.fileSize(*chosen, error);
  if (!size) return CommandAnswer::failure(error);
  // Rejects an oversized file before reading any of it.
  if (*size > kMaxProjectFileBytes)
    return CommandAnswer::failure(std::string(kProjectFileTooLargeError));
  // The size is only a first answer: a file may grow after its size was taken. Reading one byte
  // past the limit tells for certain.
  FileContent file = platform_.readFile(*chosen, kMaxProjectFileBytes + 1);
  if (file.error) return CommandAnswer::failure(*file.error);
  if (file.bytes.size() > kMaxProjectFileBytes) {
    return CommandAnswer::failure(std::string(kProjectFileTooLargeError));
  }
  // The content is returned as JSON text, so bytes that are not UTF-8 are refused rather than
  // sent.
  if (!isValidUtf8(file.bytes)) return CommandAnswer::failure("the file is not valid UTF-8 text");
  rememberFolderOf(*chosen);
  rememberProjectFile(*chosen);
  // The path goes back with the content; it is also recorded as a project file and its folder
  // proposed next time.
  return CommandAnswer::success({{"path", *chosen}, {"content", std::move(file.bytes)}});
}

CommandAnswer Host::showUnsavedChangesDialog(std::string_view, const JsonValue& arguments) {
  const std::string name = optionalText(arguments, "projectName");
  const Language language = followLanguage(arguments);
  const std::string text = translate("unsavedChangesQuestion", {{"name", name}}, language);
  const std::string title = translate("programName", {}, language);
  // Yes, no and cancel map to "save", "dont_save" and "cancel"; any answer outside the three also
  // gives "cancel".
  switch (platform_.askYesNoCancel(mainWindowIfOpen(), title, text)) {
    case QuestionAnswer::yes:
      return CommandAnswer::success("save");
    case QuestionAnswer::no:
      return CommandAnswer::success("dont_save");
    case QuestionAnswer::cancel:
      break;
  }
  return CommandAnswer::success("cancel");
}

CommandAnswer Host::openExternalUrl(std::string_view, const JsonValue& arguments) {
  const std::string url = textArgument(arguments, "url");
  // Byte for byte: no decoding or case folding may turn a foreign address into an allowed one.
  if (settings_.websiteRoot.empty() || !url.starts_with(settings_.websiteRoot)) {
    return CommandAnswer::failure("external_url_not_allowed");
  }
  if (!platform_.openUrl(url)) return CommandAnswer::failure("browser_open_failed");
  return CommandAnswer::success();
}

CommandAnswer Host::openLobewrightWebsite(std::string_view, const JsonValue&) {
  // The configured page is opened as is, without the prefix check openExternalUrl applies.
  if (!platform_.openUrl(settings_.productPage)) {
    return CommandAnswer::failure("browser_open_failed");
  }
  return CommandAnswer::success();
}

CommandAnswer Host::openUserGuide(std::string_view, const JsonValue& arguments) {
  // The guide's file names are files on disk, not shown texts: they stay here.
  const bool english = followLanguage(arguments) == Language::en;
  const std::string relative = std::string("docs/") + (english ? "Lobewright User's Guide.pdf"
                                                               : "Lobewright Guia do Usuário.pdf");
  std::vector<std::string> folders;
  // Tried in order: program folder, resource folder, then the configured development folder; the
  // first that holds the file is used.
  if (auto folder = platform_.programFolder()) folders.push_back(*folder);
  if (auto folder = platform_.resourceFolder()) folders.push_back(*folder);
  if (!settings_.developmentFolder.empty()) folders.push_back(settings_.developmentFolder);
  for (const std::string& folder : folders) {
    const std::string path = joinPath(folder, relative);
    if (!platform_.pathExists(path)) continue;
    // A returned code means the open failed; it is reported in the answer.
    if (const std::optional<int> code = platform_.openWithDefaultApplication(path)) {
      return CommandAnswer::failure("default_application_open_failed: " + std::to_string(*code));
    }
    return CommandAnswer::success();
  }
  // Reached only when no candidate folder holds the file; the answer names the relative path
  // searched.
  return CommandAnswer::failure("user_guide_file_not_found: " + relative);
}

CommandAnswer Host::getAppVersion(std::string_view, const JsonValue&) {
  return CommandAnswer::success(settings_.version);
}

void Host::menuClicked(const std::string& id) {
  // Menu clicks are dropped while there is no main window to receive them.
  if (!platform_.hasWindow(kMainWindow)) return;
  if (id == kExitItem) {
    // Exit raises the same event as a main-window close request, so both reach the page the same
    // way.
    platform_.raiseEvent(kMainWindow, std::string(events::kAppCloseRequested), nullptr);
  } else {
    platform_.raiseEvent(kMainWindow, std::string(events::kNativeMenu), {{"id", id}});
  }
}

bool Host::mainWindowCloseRequested() {
  // Until quitApp approves, every close request is refused and passed to the page as an event
  // instead.
  if (closeApproved_) return true;
  platform_.raiseEvent(kMainWindow, std::string(events::kAppCloseRequested), nullptr);
  return false;
}

std::optional<std::string> Host::callingWindowIfOpen(std::string_view window) const {
  // A window that has closed is not proposed as a dialog owner; the dialog is then shown without
  // one.
  if (!platform_.hasWindow(window)) return std::nullopt;
  return std::string(window);
}

std::optional<std::string> Host::mainWindowIfOpen() const {
  return callingWindowIfOpen(kMainWindow);
}

std::string Host::startFolder() {
  // A folder that does not exist, or a relative one, makes the system dialog propose a relative
  // name that then cannot be written: only absolute folders that exist are proposed.
  std::vector<std::string> candidates;
  // Candidates in order: last dialog folder, USERPROFILE\Documents, the platform's documents
  // folder, USERPROFILE, home; the first that is absolute and exists wins, else the current
  // folder.
  if (lastDialogDir_) candidates.push_back(*lastDialogDir_);
  const std::optional<std::string> profile = platform_.environmentVariable("USERPROFILE");
  if (profile) candidates.push_back(joinPath(*profile, "Documents"));
  if (std::optional<std::string> documents = platform_.documentsFolder()) {
    candidates.push_back(*documents);
  }
  if (profile) candidates.push_back(*profile);
  if (std::optional<std::string> home = platform_.homeFolder()) candidates.push_back(*home);
  for (const std::string& folder : candidates) {
    if (isAbsolutePath(folder) && platform_.folderExists(folder)) return folder;
  }
  return platform_.currentFolder();
}

void Host::rememberProjectFile(const std::string& path) {
  // Each path is kept once, in the order first seen; the comparison is exact text, so two
  // spellings of one file are both kept.
  if (std::find(projectFiles_.begin(), projectFiles_.end(), path) == projectFiles_.end()) {
    projectFiles_.push_back(path);
  }
}

void Host::rememberFolderOf(const std::string& path) {
  // Stores the folder part as parentFolder gives it, "." for a bare name.
  lastDialogDir_ = parentFolder(path);
}

Language Host::followLanguage(const JsonValue& arguments) {
  // Anything isEnglish does not accept, including an absent "lang", selects Portuguese.
  const Language language =
      isEnglish(optionalText(arguments, "lang")) ? Language::en : Language::pt;
  // The system text language is changed only when the language changes; language_ then governs
  // later translations such as dialog filters and default names.
  if (language != language_) platform_.setSystemTextLanguage(language);
  language_ = language;
  return language_;
}

HostSettings builtHostSettings() {
  // Values fixed at build time, filled into HostSettings by position.
  return {LOBEWRIGHT_VERSION, LOBEWRIGHT_WEBSITE_ROOT, LOBEWRIGHT_PRODUCT_PAGE,
          LOBEWRIGHT_DEVELOPMENT_FOLDER};
}

}  // namespace lobewright
