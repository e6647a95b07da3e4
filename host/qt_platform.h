// The platform of the desktop program: Qt windows, menu bar, dialogs and files; and the doors the
// pages use themselves: the per-user store over QSettings, the network and the system's appearance.
#pragma once

#include "host/page.h"
#include "host/platform.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QNetworkAccessManager;
class QSettings;
class QShortcut;
class QTranslator;

namespace lobewright {

// The per-user store as an INI file. A file that cannot be read or written leaves the store
// empty at start; changes still reach every window.
class QtUserStore : public UserStore {
 public:
  // The user's own store, in the user's application-data folder.
  QtUserStore();
  // A store over the given file; tests and the screenshots use a temporary one.
  explicit QtUserStore(const QString& file);
  ~QtUserStore() override;

  std::optional<std::string> value(std::string_view key) const override;

 protected:
  void write(std::string_view key, const std::optional<std::string_view>& text) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

class QtSystemServices : public SystemServices {
 public:
  // Over the user's own store.
  QtSystemServices();
  // Over a store in the given file.
  explicit QtSystemServices(const QString& storeFile);
  ~QtSystemServices() override;

  UserStore& userStore() override { return store_; }
  void fetch(const FetchRequest& request, std::function<void(FetchAnswer)> done) override;
  // On Windows the user's app-mode choice; elsewhere the platform palette's window lightness
  // (Qt 6.4 has no colour-scheme query).
  bool systemPrefersDark() override;

 private:
  QtUserStore store_;
  std::unique_ptr<QNetworkAccessManager> network_;  // made at the first fetch
};

class QtPlatform : public Platform {
 public:
  explicit QtPlatform(PageFactory& pages);
  ~QtPlatform() override;

  void setListener(PlatformListener* listener) override;

  PlatformError createWindow(const WindowOptions& options) override;
  bool hasWindow(std::string_view name) const override;
  PlatformError setWindowTitle(std::string_view name, const std::string& title) override;
  PlatformError showWindow(std::string_view name) override;
  PlatformError centreWindow(std::string_view name) override;
  PlatformError maximizeWindow(std::string_view name) override;
  PlatformError closeWindow(std::string_view name) override;
  PlatformError destroyWindow(std::string_view name) override;
  PlatformError raiseEvent(std::string_view window, const std::string& name,
                           const JsonValue& detail) override;

  void setSystemTextLanguage(Language language) override;

  void installMenu(std::vector<MenuEntry> menus) override;
  std::vector<MenuEntry>* applicationMenu() override;
  PlatformError showMenuEntry(const MenuEntry& entry) override;

  std::optional<std::string> saveFileDialog(const FileDialogOptions& options) override;
  std::optional<std::string> openFileDialog(const FileDialogOptions& options) override;
  QuestionAnswer askYesNoCancel(const std::optional<std::string>& owner, const std::string& title,
                                const std::string& text) override;

  PlatformError writeFile(const std::string& path, std::string_view bytes,
                          std::span<const std::string> sources) override;
  std::optional<std::uintmax_t> fileSize(const std::string& path, std::string& error) override;
  FileContent readFile(const std::string& path, std::size_t maxBytes) override;
  bool pathExists(const std::string& path) override;
  bool folderExists(const std::string& path) override;

  std::optional<std::string> environmentVariable(const std::string& name) override;
  std::optional<std::string> documentsFolder() override;
  std::optional<std::string> homeFolder() override;
  std::string currentFolder() override;
  std::optional<std::string> programFolder() override;
  std::optional<std::string> resourceFolder() override;

  bool openUrl(const std::string& url) override;
  std::optional<int> openWithDefaultApplication(const std::string& path) override;

  bool requestExit(int code) override;
  void terminate(int code) override;

  // The frame of a window, for looking at it (screenshots); null when there is none.
  QMainWindow* frame(std::string_view name) const;

 private:
  class Frame;
  class Connection;
  // An entry lives exactly as long as its frame: the frame's destruction removes it.
  struct Window {
    Frame* frame = nullptr;
    std::unique_ptr<Connection> connection;  // outlives the page that holds it
    Page* page = nullptr;                    // owned by the frame
  };

  Frame* find(std::string_view name) const;
  // The text Qt shows for a menu entry: a title of the bar with its mnemonic, any other label as
  // written.
  QString menuText(const MenuEntry& entry) const;
  QWidget* ownerWidget(const std::optional<std::string>& owner) const;
  // The window's name is free for a new window; its frame and connection stay until deleted.
  void retire(const std::string& name);
  void forget(const Frame* frame);

  PageFactory& pages_;
  PlatformListener* listener_ = nullptr;
  std::map<std::string, Window, std::less<>> windows_;
  std::vector<Window> retired_;  // destroyed by a command, deletion pending
  std::optional<std::vector<MenuEntry>> menu_;
  std::map<std::string, QPointer<QAction>, std::less<>> menuActions_;
  QPointer<QShortcut> menuKey_;               // F10 on the main window
  std::unique_ptr<QTranslator> systemTexts_;  // Qt's own texts, when not in English
};

}  // namespace lobewright
