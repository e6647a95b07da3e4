// Everything the host needs from the operating system and the window system, behind one small
// interface: the Qt implementation serves the program, a fake serves the tests.
#pragma once

#include "base/json_writer.h"
#include "host/command.h"
#include "host/page_address.h"
#include "host/protocol.h"
#include "i18n/dictionary.h"
#include "workspace/user_store.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobewright {

// Nothing when an operation worked, else the system's own failure text.
using PlatformError = std::optional<std::string>;

struct WindowOptions {
  std::string name;
  PageAddress address;
  std::string title;
  int width = 0, height = 0;
  int minimumWidth = 0, minimumHeight = 0;  // 0: no minimum
  bool resizable = true;
  bool framed = true;
  bool minimizeButton = true, maximizeButton = true;
  bool transparent = false;
  bool alwaysOnTop = false;
  std::optional<std::string> owner;  // the owning window's name
};

enum class MenuEntryKind { submenu, item, separator };

// One entry of the application menu as the host describes it; the platform shows it.
struct MenuEntry {
  std::string id;
  MenuEntryKind kind = MenuEntryKind::item;
  std::string label;
  bool enabled = true;
  std::vector<MenuEntry> children;  // a submenu's entries
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct FileDialogOptions {
  std::string startFolder;
  std::vector<FileFilter> filters;
  std::string suggestedName;  // save dialogs only
  // Save dialogs with an enforced extension: added to a typed name that has none, so the
  // dialog's own "replace?" question sees the file that will really be written.
  std::optional<std::string> defaultSuffix;
  std::optional<std::string> owner;
};

enum class QuestionAnswer { yes, no, cancel };

struct FileContent {
  std::string bytes;
  PlatformError error;
};

// One HTTP GET.
struct FetchRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  bool bypassCaches = false;  // neither answered from nor kept in a cache on the way
  int timeoutMs = 0;          // a transfer silent this long is abandoned; 0: no limit
  std::size_t maxBytes = 0;   // a body growing past this is abandoned; 0: no limit
};

// What a GET brought: the HTTP status when one came, the body, and the system's failure text
// when the transfer failed (refused, timed out, abandoned).
struct FetchAnswer {
  std::optional<int> status;
  std::string body;
  std::optional<std::string> failure;
};

// The doors to the system that pages use themselves rather than through the host's commands: the
// per-user store every window shares, the network (the update check) and the system's
// appearance. The Qt implementation serves the program, a fake serves the tests.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual UserStore& userStore() = 0;
  // Calls `done` once, later, from the event loop; never from within the call.
  virtual void fetch(const FetchRequest& request, std::function<void(FetchAnswer)> done) = 0;
  // Whether the system asks for a dark appearance. Ask before any page has set its own palette.
  virtual bool systemPrefersDark() = 0;
};

// What the platform reports back to the host.
class PlatformListener {
 public:
  virtual ~PlatformListener() = default;
  // A command sent by the page of `window`.
  virtual CommandAnswer handleCommand(std::string_view window, std::string_view command,
                                      const JsonValue& arguments) = 0;
  virtual void menuClicked(const std::string& id) = 0;
  // The main window is asked to close; answers whether the close may proceed.
  virtual bool mainWindowCloseRequested() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void setListener(PlatformListener* listener) = 0;

  // Windows, by name. A window shows the page of its address.
  virtual PlatformError createWindow(const WindowOptions& options) = 0;
  virtual bool hasWindow(std::string_view name) const = 0;
  virtual PlatformError setWindowTitle(std::string_view name, const std::string& title) = 0;
  // Shows the window, restores it when minimized and gives it the keyboard focus.
  virtual PlatformError showWindow(std::string_view name) = 0;
  virtual PlatformError centreWindow(std::string_view name) = 0;
  virtual PlatformError maximizeWindow(std::string_view name) = 0;
  // Closes the window as the user would (its close handler runs).
  virtual PlatformError closeWindow(std::string_view name) = 0;
  // Destroys the window at once, without a close request.
  virtual PlatformError destroyWindow(std::string_view name) = 0;
  // Hands an event to the window's page; the page handles it after the caller has returned.
  virtual PlatformError raiseEvent(std::string_view window, const std::string& name,
                                   const JsonValue& detail) = 0;

  // The application menu of the main window: installed once, then read and changed through
  // applicationMenu() (null when there is none) and shown again entry by entry.
  virtual void installMenu(std::vector<MenuEntry> menus) = 0;
  virtual std::vector<MenuEntry>* applicationMenu() = 0;
  virtual PlatformError showMenuEntry(const MenuEntry& entry) = 0;

  // The language of the texts the window system draws itself (the buttons of its dialogs, the
  // edit menu of a text field): the interface language, told again whenever it changes.
  virtual void setSystemTextLanguage(Language language) = 0;

  // Native dialogs; nothing when cancelled.
  virtual std::optional<std::string> saveFileDialog(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> openFileDialog(const FileDialogOptions& options) = 0;
  virtual QuestionAnswer askYesNoCancel(const std::optional<std::string>& owner,
                                        const std::string& title, const std::string& text) = 0;

  // Files. Writing replaces a file only once the new content is complete on disk, and never
  // replaces one of `sources` (the files the content was made from), however a path names it.
  virtual PlatformError writeFile(const std::string& path, std::string_view bytes,
                                  std::span<const std::string> sources) = 0;
  // A regular file's size; a folder, a pipe or a device is an error, with the reason.
  virtual std::optional<std::uintmax_t> fileSize(const std::string& path, std::string& error) = 0;
  // At most `maxBytes` bytes from the start of a regular file, however little each read returns;
  // anything else is refused at once, without waiting on it.
  virtual FileContent readFile(const std::string& path, std::size_t maxBytes) = 0;
  virtual bool pathExists(const std::string& path) = 0;
  // Whether the path names a folder (through links).
  virtual bool folderExists(const std::string& path) = 0;

  // Places and environment.
  virtual std::optional<std::string> environmentVariable(const std::string& name) = 0;
  // The user's Documents folder as the system names it, whether or not it exists.
  virtual std::optional<std::string> documentsFolder() = 0;
  // The user's home folder, absolute.
  virtual std::optional<std::string> homeFolder() = 0;
  virtual std::string currentFolder() = 0;
  virtual std::optional<std::string> programFolder() = 0;
  virtual std::optional<std::string> resourceFolder() = 0;

  // Opens an address in the default browser; false when the system refuses.
  virtual bool openUrl(const std::string& url) = 0;
  // Opens a file with its default application; the failure code when the system refuses.
  virtual std::optional<int> openWithDefaultApplication(const std::string& path) = 0;

  // Asks the application to end with `code`; false when the request cannot be delivered.
  virtual bool requestExit(int code) = 0;
  // Runs the shutdown clean-up and ends the process with `code`.
  virtual void terminate(int code) = 0;
};

}  // namespace lobewright
