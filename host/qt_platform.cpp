#include "host/qt_platform.h"

#include "base/file_input.h"
#include "base/file_output.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace lobewright {

namespace {

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string stdText(const QString& text) {
  return text.toStdString();
}

QString filterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& filter : filters) {
    QStringList patterns;
    for (const std::string& extension : filter.extensions) {
      patterns << QStringLiteral("*.") + qText(extension);
    }
    parts << qText(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                 QLatin1Char(')');
  }
  return parts.join(QStringLiteral(";;"));
}

// A menu item's label as Qt shows it: an "&" is doubled so that it is shown rather than taken
// for a mnemonic.
QString itemText(const std::string& label) {
  return qText(label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Opens the first menu of the bar that can open, as F10 does in most desktop programs.
void openFirstMenu(QMenuBar& bar) {
  for (QAction* action : bar.actions()) {
    if (action->isEnabled() && action->isVisible()) {
      bar.setActiveAction(action);
      return;
    }
  }
}

// Paths in the system's own form, as the pages are given them.
std::string nativePath(const QString& path) {
  return stdText(QDir::toNativeSeparators(path));
}

}  // namespace

QtUserStore::QtUserStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Lobewright"),
                                            QStringLiteral("Lobewright"))) {}

QtUserStore::QtUserStore(const QString& file)
    : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

QtUserStore::~QtUserStore() = default;

std::optional<std::string> QtUserStore::value(std::string_view key) const {
  const QVariant stored = settings_->value(qText(key));
  if (!stored.isValid()) return std::nullopt;
  return stdText(stored.toString());
}

void QtUserStore::write(std::string_view key, const std::optional<std::string_view>& text) {
  if (text) {
    settings_->setValue(qText(key), qText(*text));
  } else {
    settings_->remove(qText(key));
  }
  settings_->sync();
}

QtSystemServices::QtSystemServices() = default;

QtSystemServices::QtSystemServices(const QString& storeFile) : store_(storeFile) {}

QtSystemServices::~QtSystemServices() = default;

void QtSystemServices::fetch(const FetchRequest& request, std::function<void(FetchAnswer)> done) {
  if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest get{QUrl(qText(request.url))};
  if (request.bypassCaches) {
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    get.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  }
  for (const auto& [name, value] : request.headers) {
    get.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  }
  if (request.timeoutMs > 0) get.setTransferTimeout(request.timeoutMs);

  // The reply belongs to the network object: going away with it, it aborts instead of answering.
  QNetworkReply* reply = network_->get(get);
  const auto maxBytes = static_cast<qint64>(request.maxBytes);
  if (maxBytes > 0) {
    // A large body is abandoned while it streams in, so it is never held whole.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                       if (received > maxBytes) reply->abort();
                     });
  }
  QObject::connect(
      reply, &QNetworkReply::finished, reply, [reply, maxBytes, done = std::move(done)] {
        reply->deleteLater();
        FetchAnswer answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) answer.status = status.toInt();
        if (reply->error() != QNetworkReply::NoError) {
          answer.failure = stdText(reply->errorString());
        } else if (maxBytes > 0 && reply->bytesAvailable() > maxBytes) {
          // A body that arrived in one piece never reported its progress in time.
          answer.failure = "The answer is larger than " + std::to_string(maxBytes) + " bytes.";
        } else {
          answer.body = reply->readAll().toStdString();
        }
        done(std::move(answer));
      });
}

bool QtSystemServices::systemPrefersDark() {
#ifdef Q_OS_WIN
  const QSettings personalize(
      QStringLiteral(
          "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QSettings::NativeFormat);
  const QVariant appsUseLightTheme = personalize.value(QStringLiteral("AppsUseLightTheme"));
  if (appsUseLightTheme.isValid()) return appsUseLightTheme.toInt() == 0;
#endif
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// A window's frame: a main window (so the main window can carry the menu bar) holding the page.
class QtPlatform::Frame : public QMainWindow {
 public:
  Frame(std::string name, QtPlatform& platform, QWidget* owner)
      : QMainWindow(owner), name_(std::move(name)), platform_(platform) {}

  const std::string& name() const { return name_; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Only the main window asks first; every other window closes as asked.
    if (name_ == kMainWindow && platform_.listener_ &&
        !platform_.listener_->mainWindowCloseRequested()) {
      event->ignore();
      return;
    }
    event->accept();
    // Its deletion comes later; the name is free from now on.
    platform_.retire(name_);
  }

 private:
  std::string name_;
  QtPlatform& platform_;
};

// A page's line to the host: commands carry the page's window name.
class QtPlatform::Connection : public HostConnection {
 public:
  Connection(QtPlatform& platform, std::string window)
      : platform_(platform), window_(std::move(window)) {}

  CommandAnswer call(std::string_view command, const JsonValue& arguments) override {
    // A closed window's page may run a little longer; its commands must not reach a newer
    // window of the same name.
    if (retired) return CommandAnswer::failure("window_closed");
    if (platform_.listener_ == nullptr) return CommandAnswer::failure("host_unavailable");
    return platform_.listener_->handleCommand(window_, command, arguments);
  }

  bool retired = false;

 private:
  QtPlatform& platform_;
  std::string window_;
};

QtPlatform::QtPlatform(PageFactory& pages) : pages_(pages) {}

QtPlatform::~QtPlatform() {
  // Frames still open go first, while the connections their pages hold are alive. Owned
  // windows go with their owner, so each deletion is looked up afresh.
  while (!windows_.empty()) delete windows_.begin()->second.frame;
  while (!retired_.empty()) delete retired_.front().frame;
}

void QtPlatform::setListener(PlatformListener* listener) {
  listener_ = listener;
}

PlatformError QtPlatform::createWindow(const WindowOptions& options) {
  if (hasWindow(options.name)) return "a window named " + options.name + " is already open";
  QWidget* owner = ownerWidget(options.owner);
  if (options.owner && owner == nullptr) return "the owner window " + *options.owner + " is gone";

  auto* frame = new Frame(options.name, *this, owner);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  Qt::WindowFlags flags = Qt::Window;
  if (!options.framed) flags |= Qt::FramelessWindowHint;
  if (options.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (options.framed && !(options.minimizeButton && options.maximizeButton)) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (options.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (options.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
  }
  frame->setWindowFlags(flags);
  if (options.transparent) {
    frame->setAttribute(Qt::WA_TranslucentBackground);
    frame->setStyleSheet(QStringLiteral("background: transparent;"));
  }
  frame->setWindowTitle(qText(options.title));
  if (options.resizable) {
    frame->resize(options.width, options.height);
    if (options.minimumWidth > 0)
      frame->setMinimumSize(options.minimumWidth, options.minimumHeight);
  } else {
    frame->setFixedSize(options.width, options.height);
  }

  Window& window = windows_[options.name];
  window.frame = frame;
  window.connection = std::make_unique<Connection>(*this, options.name);
  std::unique_ptr<Page> page = pages_.createPage(options.address, *window.connection);
  Page* const loading = page.get();
  window.page = loading;
  frame->setCentralWidget(page.release());
  QObject::connect(frame, &QObject::destroyed, [this, frame] { forget(frame); });
  // Once the caller has finished with the window (the host still installs the menu and makes
  // the splash after the main window): dropped if the page is gone by then.
  QMetaObject::invokeMethod(
      loading, [loading] { loading->loaded(); }, Qt::QueuedConnection);
  return std::nullopt;
}

bool QtPlatform::hasWindow(std::string_view name) const {
  return find(name) != nullptr;
}

PlatformError QtPlatform::setWindowTitle(std::string_view name, const std::string& title) {
  Frame* frame = find(name);
  if (frame == nullptr) return "no window named " + std::string(name);
  frame->setWindowTitle(qText(title));
  return std::nullopt;
}

PlatformError QtPlatform::showWindow(std::string_view name) {
  Frame* frame = find(name);
  if (frame == nullptr) return "no window named " + std::string(name);
  if (frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
  frame->show();
  frame->raise();
  frame->activateWindow();
  return std::nullopt;
}

PlatformError QtPlatform::centreWindow(std::string_view name) {
  Frame* frame = find(name);
  if (frame == nullptr) return "no window named " + std::string(name);
  QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return "no screen to centre on";
  QRect area = frame->frameGeometry();
  area.moveCenter(screen->availableGeometry().center());
  frame->move(area.topLeft());
  return std::nullopt;
}

PlatformError QtPlatform::maximizeWindow(std::string_view name) {
  Frame* frame = find(name);
  if (frame == nullptr) return "no window named " + std::string(name);
  // Stays hidden: the state applies when the window is shown.
  frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
  return std::nullopt;
}

PlatformError QtPlatform::closeWindow(std::string_view name) {
  Frame* frame = find(name);
  if (frame == nullptr) return "no window named " + std::string(name);
  frame->close();
  return std::nullopt;
}

PlatformError QtPlatform::destroyWindow(std::string_view name) {
  Frame* frame = find(name);
  if (frame == nullptr) return "no window named " + std::string(name);
  frame->hide();
  // Deleted later, so that the page whose command asked for it finishes first; meanwhile the
  // name is free again.
  retire(std::string(name));
  frame->deleteLater();
  return std::nullopt;
}

PlatformError QtPlatform::raiseEvent(std::string_view window, const std::string& name,
                                     const JsonValue& detail) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return "no window named " + std::string(window);
  Page* page = it->second.page;
  // Fire and forget: the page handles the event once the current command has answered.
  QMetaObject::invokeMethod(
      page, [page, name, detail] { page->hostEvent(name, detail); }, Qt::QueuedConnection);
  return std::nullopt;
}

void QtPlatform::installMenu(std::vector<MenuEntry> menus) {
  menu_ = std::move(menus);
  menuActions_.clear();
  Frame* main = find(kMainWindow);
  if (main == nullptr) return;
  QMenuBar* bar = main->menuBar();
  bar->clear();
  const auto add = [this](auto& self, QMenu* parent, const MenuEntry& entry) -> void {
    QAction* action = nullptr;
    if (entry.kind == MenuEntryKind::separator) {
      parent->addSeparator();
      return;
    }
    if (entry.kind == MenuEntryKind::submenu) {
      QMenu* menu = parent->addMenu(itemText(entry.label));
      for (const MenuEntry& child : entry.children) self(self, menu, child);
      action = menu->menuAction();
    } else {
      action = parent->addAction(itemText(entry.label));
      QObject::connect(action, &QAction::triggered, [this, id = entry.id] {
        if (listener_) listener_->menuClicked(id);
      });
    }
    action->setEnabled(entry.enabled);
    menuActions_[entry.id] = action;
  };
  for (const MenuEntry& top : *menu_) {
    QMenu* menu = bar->addMenu(menuText(top));
    for (const MenuEntry& child : top.children) add(add, menu, child);
    menu->menuAction()->setEnabled(top.enabled);
    menuActions_[top.id] = menu->menuAction();
  }
  // The keyboard reaches the menu bar: Alt with a title's mnemonic, or F10 for the first menu.
  if (menuKey_.isNull()) {
    menuKey_ = new QShortcut(QKeySequence(Qt::Key_F10), main);
    QObject::connect(menuKey_, &QShortcut::activated, bar, [bar] { openFirstMenu(*bar); });
  }
}

QString QtPlatform::menuText(const MenuEntry& entry) const {
  if (!menu_) return itemText(entry.label);
  // A title of the bar takes as mnemonic its first letter that no earlier title took ("&File",
  // "&Tools", "&Help"; "&Arquivo", "&Ferramentas", "A&juda").
  QString taken;
  for (const MenuEntry& top : *menu_) {
    const QString label = qText(top.id == entry.id ? entry.label : top.label);
    qsizetype mnemonic = -1;
    for (qsizetype i = 0; i < label.size() && mnemonic < 0; ++i) {
      if (label[i].isLetter() && !taken.contains(label[i].toLower())) mnemonic = i;
    }
    if (mnemonic >= 0) taken += label[mnemonic].toLower();
    if (top.id != entry.id) continue;
    QString text;
    for (qsizetype i = 0; i < label.size(); ++i) {
      if (i == mnemonic) text += QLatin1Char('&');
      text += label[i];
      if (label[i] == QLatin1Char('&')) text += QLatin1Char('&');
    }
    return text;
  }
  return itemText(entry.label);
}

std::vector<MenuEntry>* QtPlatform::applicationMenu() {
  // The menu lives with the main window.
  return menu_ && hasWindow(kMainWindow) ? &*menu_ : nullptr;
}

PlatformError QtPlatform::showMenuEntry(const MenuEntry& entry) {
  const auto it = menuActions_.find(entry.id);
  if (it == menuActions_.end() || it->second.isNull()) {
    return "the menu has no entry " + entry.id;
  }
  it->second->setText(menuText(entry));
  it->second->setEnabled(entry.enabled);
  return std::nullopt;
}

void QtPlatform::setSystemTextLanguage(Language language) {
  systemTexts_.reset();  // a translator leaves the application as it is deleted
  // Qt's own texts are English as built; Portuguese comes from Qt's translation catalogue.
  if (language != Language::pt || QCoreApplication::instance() == nullptr) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qWarning("Qt's Portuguese texts were not found; its dialog buttons stay in English.");
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  systemTexts_ = std::move(translator);
}

std::optional<std::string> QtPlatform::saveFileDialog(const FileDialogOptions& options) {
  const QString start = QDir(qText(options.startFolder)).filePath(qText(options.suggestedName));
  QFileDialog dialog(ownerWidget(options.owner), QString(), start, filterText(options.filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (options.defaultSuffix) dialog.setDefaultSuffix(qText(*options.defaultSuffix));
  dialog.selectFile(start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return nativePath(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtPlatform::openFileDialog(const FileDialogOptions& options) {
  const QString path =
      QFileDialog::getOpenFileName(ownerWidget(options.owner), QString(),
                                   qText(options.startFolder), filterText(options.filters));
  if (path.isEmpty()) return std::nullopt;
  return nativePath(path);
}

QuestionAnswer QtPlatform::askYesNoCancel(const std::optional<std::string>& owner,
                                          const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, qText(title), qText(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ownerWidget(owner));
  box.setTextFormat(Qt::PlainText);  // a project's name is shown as written, never as markup
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return QuestionAnswer::yes;
    case QMessageBox::No:
      return QuestionAnswer::no;
    default:
      return QuestionAnswer::cancel;  // Cancel, Esc or the close box
  }
}

PlatformError QtPlatform::writeFile(const std::string& path, std::string_view bytes,
                                    std::span<const std::string> sources) {
  // The same replacement as every writer of the program: through links, keeping the target's
  // mode and owner, never over a source, and never damaging the old file when the write fails.
  FileWriteOptions options;
  options.sources.assign(sources.begin(), sources.end());
  if (const std::error_code error = replaceFileContent(path, bytes, options)) {
    return error.message();
  }
  return std::nullopt;
}

std::optional<std::uintmax_t> QtPlatform::fileSize(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  const fs::path file = fs::u8path(path);
  const fs::file_status status = fs::status(file, code);
  // A pipe or a device is no project: reading one could wait for ever or never end.
  if (!code && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
    error = make_error_code(FileError::notRegularFile).message();
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(file, code);
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  return size;
}

FileContent QtPlatform::readFile(const std::string& path, std::size_t maxBytes) {
  std::string bytes;
  if (const std::error_code error = readRegularFile(path, maxBytes, bytes)) {
    return {{}, error.message()};
  }
  return {std::move(bytes), std::nullopt};
}

bool QtPlatform::pathExists(const std::string& path) {
  return QFileInfo::exists(qText(path));
}

bool QtPlatform::folderExists(const std::string& path) {
  return QFileInfo(qText(path)).isDir();
}

std::optional<std::string> QtPlatform::environmentVariable(const std::string& name) {
  if (!qEnvironmentVariableIsSet(name.c_str())) return std::nullopt;
  return stdText(qEnvironmentVariable(name.c_str()));
}

std::optional<std::string> QtPlatform::documentsFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) return std::nullopt;
  return nativePath(folder);
}

std::optional<std::string> QtPlatform::homeFolder() {
  const QString folder = QDir::homePath();
  if (folder.isEmpty()) return std::nullopt;
  return nativePath(folder);
}

std::string QtPlatform::currentFolder() {
  return nativePath(QDir::currentPath());
}

std::optional<std::string> QtPlatform::programFolder() {
  const QString folder = QCoreApplication::applicationDirPath();
  if (folder.isEmpty()) return std::nullopt;
  return nativePath(folder);
}

std::optional<std::string> QtPlatform::resourceFolder() {
  // Found from the program's own folder, so that any installation prefix works, and so does a
  // build tree, which lays the data out the same way.
  const QString program = QCoreApplication::applicationDirPath();
  if (program.isEmpty()) return std::nullopt;
  const QString folder =
      QDir::cleanPath(program + QStringLiteral("/" LOBEWRIGHT_DATA_FROM_PROGRAM));
  if (!QFileInfo(folder).isDir()) return std::nullopt;
  return nativePath(folder);
}

bool QtPlatform::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(qText(url), QUrl::StrictMode));
}

std::optional<int> QtPlatform::openWithDefaultApplication(const std::string& path) {
  // Qt reports only success or failure; a failure carries code 0.
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(qText(path)))) return std::nullopt;
  return 0;
}

bool QtPlatform::requestExit(int code) {
  if (QCoreApplication::instance() == nullptr) return false;
  // After the current command has answered: close every window (the main window's close is now
  // approved), then leave the event loop.
  QTimer::singleShot(0, [code] {
    QApplication::closeAllWindows();
    QCoreApplication::exit(code);
  });
  return true;
}

void QtPlatform::terminate(int code) {
  std::exit(code);
}

QMainWindow* QtPlatform::frame(std::string_view name) const {
  return find(name);
}

QtPlatform::Frame* QtPlatform::find(std::string_view name) const {
  const auto it = windows_.find(name);
  return it == windows_.end() ? nullptr : it->second.frame;
}

QWidget* QtPlatform::ownerWidget(const std::optional<std::string>& owner) const {
  return owner ? find(*owner) : nullptr;
}

void QtPlatform::retire(const std::string& name) {
  const auto it = windows_.find(name);
  if (it == windows_.end()) return;
  it->second.connection->retired = true;
  retired_.push_back(std::move(it->second));
  windows_.erase(it);
}

void QtPlatform::forget(const Frame* frame) {
  std::erase_if(windows_, [frame](const auto& entry) { return entry.second.frame == frame; });
  std::erase_if(retired_, [frame](const Window& window) { return window.frame == frame; });
}

}  // namespace lobewright
