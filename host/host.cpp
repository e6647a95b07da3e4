#include "host/host.h"

#include "base/text.h"
#include "base/utf8.h"
#include "host/menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace lobewright {

namespace {

// Raised while reading a command's arguments; answered as `invalid_argument:<key>`.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const JsonValue* argument(const JsonValue& arguments, const char* key) {
  if (!arguments.is_object()) return nullptr;
  const auto it = arguments.find(key);
  return it == arguments.end() ? nullptr : &*it;
}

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
  bytes.reserve(value->size());
  for (const JsonValue& item : *value) {
    if (!item.is_number_integer() && !item.is_number_unsigned()) throw ArgumentError(key);
    const auto byte = item.get<long long>();
    if (byte < 0 || byte > 255) throw ArgumentError(key);
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::string languageCode(std::string_view lang) {
  return isEnglish(lang) ? "en" : "pt";
}

struct AuxWindow {
  std::string_view kind;
  int width, height;
  std::string_view titleEn, titlePt;
  bool resizable;
  int minimumWidth, minimumHeight;
};

constexpr std::array<AuxWindow, 7> kAuxWindows{{
    {"settings", 540, 740, "Lobewright Settings", "Configurações do Lobewright", false, 0, 0},
    {"solutions", 840, 760, "Possible solutions", "Soluções possíveis", true, 640, 520},
    {"correction", 780, 820, "Correct discontinuities", "Corrigir descontinuidades", true, 640,
     520},
    {"curve-editor", 780, 680, "Curve conditions", "Condições da curva", true, 640, 520},
    {"report", 780, 620, "Lobewright project report", "Relatório do projeto Lobewright", false, 0,
     0},
    {"about", 520, 360, "About Lobewright", "Sobre o Lobewright", false, 0, 0},
    {"update", 420, 290, "Update available", "Atualização disponível", false, 0, 0},
}};

// The only actions auxiliary pages may relay to the main page.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kRelayedActions{{
    {"solutions", "select"},
    {"curve-editor", "apply"},
    {"curve-editor", "cancel"},
    {"correction", "preview"},
    {"correction", "reset"},
    {"correction", "apply"},
    {"correction", "cancel"},
}};

// A version is letters, digits and . - _ + only, after trimming; anything else is no version.
std::optional<std::string> validVersion(const JsonValue* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const std::string version(trimSpace(value->get_ref<const std::string&>()));
  if (version.empty()) return std::nullopt;
  for (const char c : version) {
    const bool allowed = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' ||
                         c == '_' || c == '+';
    if (!allowed || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  return version;
}

// Characters no file name may hold become "_"; a blank name becomes the dialog's default.
std::string suggestedFileName(const std::string& fileName, std::string_view fallback) {
  std::string name = fileName;
  for (char& c : name) {
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  }
  return trimSpace(name).empty() ? std::string(fallback) : name;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Paths are handled as text with either separator, as the system gives them.
constexpr std::string_view kSeparators = "/\\";

std::string parentFolder(const std::string& path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  if (separator == std::string::npos) return ".";
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

std::string joinPath(const std::string& folder, std::string_view relative) {
  if (folder.empty() || kSeparators.find(folder.back()) != std::string_view::npos) {
    return folder + std::string(relative);
  }
  return folder + "/" + std::string(relative);
}

// The chosen path with the enforced extension, replacing a different one or adding it.
std::string withExtension(const std::string& path, std::string_view extension) {
  const std::size_t nameStart = path.find_last_of(kSeparators) + 1;  // npos + 1 == 0
  const std::size_t dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  if (hasExtension && equalsIgnoringCase(std::string_view(path).substr(dot + 1), extension)) {
    return path;
  }
  return (hasExtension ? path.substr(0, dot) : path) + "." + std::string(extension);
}

constexpr std::uintmax_t kMaxProjectFileBytes = 1'000'000;

}  // namespace

struct Host::SaveDialog {
  std::vector<FileFilter> filters;
  std::string_view defaultName;
  std::optional<std::string_view> extension;  // enforced on the chosen path
};

Host::Host(Platform& platform, HostSettings settings)
    : platform_(platform), settings_(std::move(settings)) {
  platform_.setListener(this);
}

Host::~Host() {
  platform_.setListener(nullptr);
}

void Host::start() {
  WindowOptions main;
  main.name = kMainWindow;
  main.title = "Lobewright";
  main.width = 1280;
  main.height = 800;
  main.minimumWidth = 1024;
  main.minimumHeight = 700;
  platform_.createWindow(main);
  platform_.centreWindow(kMainWindow);
  platform_.installMenu(buildApplicationMenu());
  if (platform_.hasWindow(kMainWindow)) platform_.maximizeWindow(kMainWindow);

  WindowOptions splash;
  splash.name = kSplashWindow;
  splash.address.page = "splash.html";
  splash.title = "Lobewright";
  splash.width = splash.height = 300;
  splash.resizable = false;
  splash.framed = false;
  splash.minimizeButton = splash.maximizeButton = false;
  splash.transparent = true;
  splash.alwaysOnTop = true;
  if (!platform_.createWindow(splash)) {
    platform_.centreWindow(kSplashWindow);
    platform_.showWindow(kSplashWindow);
  }
}

CommandAnswer Host::handleCommand(std::string_view window, std::string_view command,
                                  const JsonValue& arguments) {
  try {
    if (command == "frontend_ready") {
      // Failures to show the main window or close the splash change nothing for the page.
      platform_.showWindow(kMainWindow);
      platform_.closeWindow(kSplashWindow);
      return CommandAnswer::success();
    }
    if (command == "open_aux_window") return openAuxWindow(arguments);
    if (command == "close_current_window") {
      if (PlatformError error = platform_.destroyWindow(window))
        return CommandAnswer::failure(*error);
      return CommandAnswer::success();
    }
    if (command == "set_window_title") {
      const std::string title = textArgument(arguments, "title");
      if (PlatformError error = platform_.setWindowTitle(window, title)) {
        return CommandAnswer::failure(*error);
      }
      return CommandAnswer::success();
    }
    if (command == "quit_app") return quitApp();
    if (command == "dispatch_aux_action_to_main") return dispatchAuxActionToMain(arguments);
    if (command == "apply_settings_to_main") return applySettingsToMain(arguments);
    if (command == "set_tools_menu_enabled") {
      const bool calculate = booleanArgument(arguments, "calculateEnabled");
      const bool correction = booleanArgument(arguments, "correctionEnabled");
      return setToolsMenuEnabled(platform_, calculate, correction);
    }
    if (command == "set_application_menu_language") {
      return setApplicationMenuLanguage(platform_, optionalText(arguments, "lang"));
    }
    if (command == "save_project_file_dialog") {
      const SaveDialog dialog{{{"Projeto do Lobewright", {"lbwp"}}, {"JSON", {"json"}}},
                              "Sem título.lbwp",
                              std::nullopt};
      const std::string fileName = textArgument(arguments, "fileName");
      return saveThroughDialog(dialog, fileName, textArgument(arguments, "content"),
                               mainWindowIfOpen());
    }
    if (command == "save_project_file_to_path") {
      const std::string path = textArgument(arguments, "path");
      const std::string content = textArgument(arguments, "content");
      if (PlatformError error = platform_.writeFile(path, content)) {
        return CommandAnswer::failure(*error);
      }
      return CommandAnswer::success();
    }
    if (command == "open_project_file_dialog") return openProjectFileDialog();
    if (command == "save_export_file_dialog") {
      const std::string format = optionalText(arguments, "format");
      if (format != "dxf" && format != "xlsx") {
        return CommandAnswer::failure("invalid_export_format");
      }
      const SaveDialog dxf{{{"Arquivo DXF", {"dxf"}}}, "Lobewright.dxf", "dxf"};
      const SaveDialog xlsx{{{"Planilha do Excel", {"xlsx"}}}, "Lobewright.xlsx", "xlsx"};
      const std::string fileName = textArgument(arguments, "fileName");
      return saveThroughDialog(format == "dxf" ? dxf : xlsx, fileName,
                               bytesArgument(arguments, "content"), mainWindowIfOpen());
    }
    if (command == "save_report_pdf_dialog" || command == "save_image_file_dialog") {
      const SaveDialog pdf{{{"Arquivo PDF", {"pdf"}}}, "Lobewright-relatorio.pdf", "pdf"};
      const SaveDialog png{{{"Imagem PNG", {"png"}}}, "Lobewright.png", "png"};
      const bool report = command == "save_report_pdf_dialog";
      std::optional<std::string> owner;
      if (platform_.hasWindow(window)) owner = std::string(window);
      const std::string fileName = textArgument(arguments, "fileName");
      return saveThroughDialog(report ? pdf : png, fileName, bytesArgument(arguments, "content"),
                               owner);
    }
    if (command == "show_unsaved_changes_dialog") return showUnsavedChangesDialog(arguments);
    if (command == "open_external_url") return openExternalUrl(textArgument(arguments, "url"));
    if (command == "open_lobewright_website") {
      if (!platform_.openUrl(settings_.productPage)) {
        return CommandAnswer::failure("browser_open_failed");
      }
      return CommandAnswer::success();
    }
    if (command == "open_user_guide") return openUserGuide(arguments);
    if (command == "get_app_version") return CommandAnswer::success(settings_.version);
  } catch (const ArgumentError& error) {
    return CommandAnswer::failure(std::string("invalid_argument:") + error.what());
  } catch (const std::exception& error) {
    // Nothing may escape into the window system's event handling.
    return CommandAnswer::failure(error.what());
  }
  return CommandAnswer::failure("unknown_command:" + std::string(command));
}

CommandAnswer Host::openAuxWindow(const JsonValue& arguments) {
  const std::string language = languageCode(optionalText(arguments, "lang"));
  const std::string kind = optionalText(arguments, "kind");
  const auto auxWindow = std::find_if(kAuxWindows.begin(), kAuxWindows.end(),
                                      [&](const AuxWindow& w) { return w.kind == kind; });
  if (auxWindow == kAuxWindows.end()) return CommandAnswer::failure("invalid_aux_window_kind");
  const std::optional<std::string> version = validVersion(argument(arguments, "version"));
  if (kind == "update" && !version) return CommandAnswer::failure("invalid_update_version");
  const std::string title(language == "en" ? auxWindow->titleEn : auxWindow->titlePt);

  if (platform_.hasWindow(kind)) {
    // Refreshed in place: failures to retitle, show or notify are not the caller's concern.
    platform_.setWindowTitle(kind, title);
    platform_.showWindow(kind);
    platform_.raiseEvent(kind, "lobewright-language-change", {{"language", language}});
    platform_.raiseEvent(kind, "lobewright-aux-refresh", nullptr);
    if (version) {
      platform_.raiseEvent(kind, "lobewright-update-state",
                           {{"language", language}, {"version", *version}});
    }
    return CommandAnswer::success();
  }

  WindowOptions options;
  options.name = kind;
  options.address.window = kind;
  options.address.lang = language;
  options.address.version = version;
  options.title = title;
  options.width = auxWindow->width;
  options.height = auxWindow->height;
  options.minimumWidth = auxWindow->minimumWidth;
  options.minimumHeight = auxWindow->minimumHeight;
  options.resizable = auxWindow->resizable;
  options.minimizeButton = options.maximizeButton = false;
  options.owner = mainWindowIfOpen();
  if (PlatformError error = platform_.createWindow(options)) return CommandAnswer::failure(*error);
  platform_.centreWindow(kind);
  platform_.showWindow(kind);
  return CommandAnswer::success();
}

CommandAnswer Host::quitApp() {
  {
    const std::lock_guard lock(closeMutex_);
    closeApproved_ = true;
  }
  if (!platform_.requestExit(0)) platform_.terminate(0);
  return CommandAnswer::success(nullptr);
}

CommandAnswer Host::dispatchAuxActionToMain(const JsonValue& arguments) {
  const std::string kind = optionalText(arguments, "kind");
  const std::string action = optionalText(arguments, "action");
  const bool relayed = std::find(kRelayedActions.begin(), kRelayedActions.end(),
                                 std::pair<std::string_view, std::string_view>(kind, action)) !=
                       kRelayedActions.end();
  if (!relayed) return CommandAnswer::failure("invalid_aux_window_action");
  if (!platform_.hasWindow(kMainWindow)) return CommandAnswer::failure("main_window_unavailable");
  const JsonValue* payload = argument(arguments, "payload");
  const JsonValue detail = {{"payload", payload ? *payload : JsonValue(nullptr)}};
  if (PlatformError error =
          platform_.raiseEvent(kMainWindow, "lobewright-" + kind + "-" + action, detail)) {
    return CommandAnswer::failure(*error);
  }
  return CommandAnswer::success();
}

CommandAnswer Host::applySettingsToMain(const JsonValue& arguments) {
  if (!platform_.hasWindow(kMainWindow)) return CommandAnswer::failure("main_window_unavailable");
  const JsonValue* settings = argument(arguments, "settings");
  const JsonValue detail = {{"settings", settings ? *settings : JsonValue(nullptr)}};
  if (PlatformError error =
          platform_.raiseEvent(kMainWindow, "lobewright-settings-apply", detail)) {
    return CommandAnswer::failure(*error);
  }
  return CommandAnswer::success();
}

CommandAnswer Host::saveThroughDialog(const SaveDialog& dialog, const std::string& fileName,
                                      std::string_view content, std::optional<std::string> owner) {
  FileDialogOptions options;
  options.startFolder = startFolder();
  options.filters = dialog.filters;
  options.suggestedName = suggestedFileName(fileName, dialog.defaultName);
  if (dialog.extension) options.defaultSuffix = std::string(*dialog.extension);
  options.owner = std::move(owner);
  const std::optional<std::string> chosen = platform_.saveFileDialog(options);
  if (!chosen) return CommandAnswer::success(nullptr);
  const std::string path = dialog.extension ? withExtension(*chosen, *dialog.extension) : *chosen;
  if (PlatformError error = platform_.writeFile(path, content)) {
    return CommandAnswer::failure(*error);
  }
  rememberFolderOf(path);
  return CommandAnswer::success(path);
}

CommandAnswer Host::openProjectFileDialog() {
  FileDialogOptions options;
  options.startFolder = startFolder();
  options.filters = {{"Projeto do Lobewright", {"lbwp", "lobewright", "json"}}};
  options.owner = mainWindowIfOpen();
  const std::optional<std::string> chosen = platform_.openFileDialog(options);
  if (!chosen) return CommandAnswer::success(nullptr);
  std::string error;
  const std::optional<std::uintmax_t> size = platform_.fileSize(*chosen, error);
  if (!size) return CommandAnswer::failure(error);
  if (*size > kMaxProjectFileBytes) return CommandAnswer::failure("project_file_too_large");
  // Read no more than the limit allows, in case the file grew after its size was taken.
  FileContent file = platform_.readFile(*chosen, kMaxProjectFileBytes + 1);
  if (file.error) return CommandAnswer::failure(*file.error);
  if (file.bytes.size() > kMaxProjectFileBytes) {
    return CommandAnswer::failure("project_file_too_large");
  }
  if (!isValidUtf8(file.bytes)) return CommandAnswer::failure("the file is not valid UTF-8 text");
  rememberFolderOf(*chosen);
  return CommandAnswer::success({{"path", *chosen}, {"content", std::move(file.bytes)}});
}

CommandAnswer Host::showUnsavedChangesDialog(const JsonValue& arguments) {
  const std::string name = optionalText(arguments, "projectName");
  const bool english = isEnglish(optionalText(arguments, "lang"));
  const std::string text =
      (english ? "Do you want to save changes to " : "Deseja salvar as alterações em ") + name +
      "?";
  switch (platform_.askYesNoCancel(mainWindowIfOpen(), "Lobewright", text)) {
    case QuestionAnswer::yes:
      return CommandAnswer::success("save");
    case QuestionAnswer::no:
      return CommandAnswer::success("dont_save");
    case QuestionAnswer::cancel:
      break;
  }
  return CommandAnswer::success("cancel");
}

CommandAnswer Host::openExternalUrl(const std::string& url) {
  // Byte for byte: no decoding or case folding may turn a foreign address into an allowed one.
  if (settings_.websiteRoot.empty() || !url.starts_with(settings_.websiteRoot)) {
    return CommandAnswer::failure("external_url_not_allowed");
  }
  if (!platform_.openUrl(url)) return CommandAnswer::failure("browser_open_failed");
  return CommandAnswer::success();
}

CommandAnswer Host::openUserGuide(const JsonValue& arguments) {
  const bool english = isEnglish(optionalText(arguments, "lang"));
  const std::string relative = std::string("docs/") + (english ? "Lobewright User's Guide.pdf"
                                                               : "Lobewright Guia do Usuário.pdf");
  std::vector<std::string> folders;
  if (auto folder = platform_.programFolder()) folders.push_back(*folder);
  if (auto folder = platform_.resourceFolder()) folders.push_back(*folder);
  if (!settings_.developmentFolder.empty()) folders.push_back(settings_.developmentFolder);
  for (const std::string& folder : folders) {
    const std::string path = joinPath(folder, relative);
    if (!platform_.pathExists(path)) continue;
    if (const std::optional<int> code = platform_.openWithDefaultApplication(path)) {
      return CommandAnswer::failure("default_application_open_failed: " + std::to_string(*code));
    }
    return CommandAnswer::success();
  }
  return CommandAnswer::failure("user_guide_file_not_found: " + relative);
}

void Host::menuClicked(const std::string& id) {
  if (!platform_.hasWindow(kMainWindow)) return;
  if (id == kExitItem) {
    platform_.raiseEvent(kMainWindow, "lobewright-app-close-requested", nullptr);
  } else {
    platform_.raiseEvent(kMainWindow, "lobewright-native-menu", {{"id", id}});
  }
}

bool Host::mainWindowCloseRequested() {
  if (closeApproved()) return true;
  platform_.raiseEvent(kMainWindow, "lobewright-app-close-requested", nullptr);
  return false;
}

std::optional<std::string> Host::lastDialogDir() const {
  const std::lock_guard lock(dialogDirMutex_);
  return lastDialogDir_;
}

bool Host::closeApproved() const {
  const std::lock_guard lock(closeMutex_);
  return closeApproved_;
}

std::optional<std::string> Host::mainWindowIfOpen() const {
  if (!platform_.hasWindow(kMainWindow)) return std::nullopt;
  return std::string(kMainWindow);
}

std::string Host::startFolder() {
  if (std::optional<std::string> folder = lastDialogDir()) return *folder;
  if (std::optional<std::string> profile = platform_.environmentVariable("USERPROFILE")) {
    return joinPath(*profile, "Documents");
  }
  if (std::optional<std::string> documents = platform_.documentsFolder()) return *documents;
  return joinPath(platform_.currentFolder(), "Documents");
}

void Host::rememberFolderOf(const std::string& path) {
  const std::lock_guard lock(dialogDirMutex_);
  lastDialogDir_ = parentFolder(path);
}

HostSettings builtHostSettings() {
  return {LOBEWRIGHT_VERSION, LOBEWRIGHT_WEBSITE_ROOT, LOBEWRIGHT_PRODUCT_PAGE,
          LOBEWRIGHT_DEVELOPMENT_FOLDER};
}

}  // namespace lobewright
