// The Qt platform without a display: windows, pages, events, menu and files.
#include "host/qt_platform.h"
#include "host/host.h"
#include "host/menu.h"
#include "project/project_file.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace lobewright {
namespace {

// A page that records the events it receives and lets the test send commands.
class RecordingPage : public Page {
 public:
  // Holds references, not copies, to the page's host connection and to the factory's shared log,
  // so both must outlive the page.
  RecordingPage(HostConnection& host, std::vector<std::string>& log) : host_(host), log_(log) {}
  // Logs the event name, a space and the detail's JSON dump, so a null detail reads "name null"
  // and an object reads "name {...}", which the first test compares verbatim.
  void hostEvent(const std::string& name, const JsonValue& detail) override {
    log_.push_back(name + " " + detail.dump());
  }
  // A bare "loaded" entry; the first test expects one per window created, and only after the event
  // loop has run.
  void loaded() override { log_.push_back("loaded"); }
  HostConnection& host() { return host_; }

 private:
  HostConnection& host_;
  std::vector<std::string>& log_;
};

// Factory handed to QtPlatform: every page it makes writes to the one log, so entries from all
// windows interleave in the order they arrive.
class Pages : public PageFactory {
 public:
  // Keeps each address's text so a test can check the query built from the window name, e.g.
  // "index.html?window=settings".
  std::unique_ptr<Page> createPage(const PageAddress& address, HostConnection& host) override {
    addresses.push_back(address.text());
    auto page = std::make_unique<RecordingPage>(host, log);
    // Remembers a raw pointer to the newest page while the unique_ptr hands ownership to the
    // platform, so the pointer is only usable while the platform keeps that page.
    last = page.get();
    return page;
  }
  std::vector<std::string> addresses, log;
  RecordingPage* last = nullptr;
};

// Stands in for the application: records commands as "window:command", menu clicks by id, and
// answers the main window's close request with allowClose.
class Listener : public PlatformListener {
 public:
  // Answers every command with success whatever its arguments, so a test only sees the routing,
  // tagged with the name of the window whose page sent it.
  CommandAnswer handleCommand(std::string_view window, std::string_view command,
                              const JsonValue&) override {
    commands.push_back(std::string(window) + ":" + std::string(command));
    return CommandAnswer::success();
  }
  void menuClicked(const std::string& id) override { clicks.push_back(id); }
  // Counts each request; closing the main window goes ahead only when this returns true, and
  // allowClose starts false.
  bool mainWindowCloseRequested() override {
    ++closeRequests;
    return allowClose;
  }
  std::vector<std::string> commands, clicks;
  int closeRequests = 0;
  bool allowClose = false;
};

// Name, address window and title all take the given name, so the page address carries it as the
// window query; the size defaults to 400 by 300.
WindowOptions window(const char* name, int width = 400, int height = 300) {
  WindowOptions options;
  options.name = name;
  options.address.window = name;
  options.title = name;
  options.width = width;
  options.height = height;
  return options;
}

}  // namespace

// Each slot builds its own factory, listener and platform on the stack.
class QtPlatformTest : public QObject {
  Q_OBJECT

 private slots:
  // createWindow, raiseEvent, destroyWindow and closeWindow return an optional error that is empty
  // on success, so "!call" means it worked.
  void pagesTalkThroughTheirWindowAndHearEventsAfterwards() {
    Pages pages;
    Listener listener;
    QtPlatform platform(pages);
    platform.setListener(&listener);
    QVERIFY(!platform.createWindow(window("main", 1280, 800)));
    QVERIFY(platform.createWindow(window("main")).has_value());  // one per name
    WindowOptions settings = window("settings", 540, 740);
    settings.resizable = false;
    // The owner makes settings a child of the main frame, checked below through parentWidget, with
    // a fixed 540 by 740 size.
    settings.owner = "main";
    QVERIFY(!platform.createWindow(settings));
    QCOMPARE(pages.addresses.back(), std::string("index.html?window=settings"));
    // Pages load once their window is made, after the caller is done with it.
    QVERIFY(pages.log.empty());
    // Running the queued events is where both pages load; the log then holds exactly two "loaded"
    // entries.
    QCoreApplication::processEvents();
    QCOMPARE(pages.log, (std::vector<std::string>{"loaded", "loaded"}));
    pages.log.clear();
    QCOMPARE(platform.frame("settings")->parentWidget(), platform.frame("main"));
    QCOMPARE(platform.frame("settings")->size(), QSize(540, 740));

    // A page's call goes through its own window's connection, so the listener sees it tagged
    // "settings", not "main".
    pages.last->host().call("get_app_version");
    QCOMPARE(listener.commands.back(), std::string("settings:get_app_version"));

    // An empty result means the event was accepted; both events appear only after processEvents,
    // in the order raised.
    QVERIFY(!platform.raiseEvent("settings", "lobewright-language-change", {{"language", "en"}}));
    QVERIFY(!platform.raiseEvent("settings", "lobewright-aux-refresh", nullptr));
    QVERIFY(pages.log.empty());  // delivered once the caller has returned
    QCoreApplication::processEvents();
    QCOMPARE(pages.log,
             (std::vector<std::string>{"lobewright-language-change {\"language\":\"en\"}",
                                       "lobewright-aux-refresh null"}));
    // An unknown window name is reported as an error rather than dropped.
    QVERIFY(platform.raiseEvent("report", "lobewright-aux-refresh", nullptr).has_value());

    // Destroying frees the name at once; the frame goes when the event loop runs.
    QPointer<QMainWindow> frame = platform.frame("settings");
    // Kept so the old page's connection can be tried after a window of the same name replaces it.
    RecordingPage* closing = pages.last;
    QVERIFY(!platform.destroyWindow("settings"));
    QVERIFY(!platform.hasWindow("settings"));
    QVERIFY(!frame.isNull());
    // A new settings window may open at once; the old page cannot reach it any more.
    QVERIFY(!platform.createWindow(settings));
    // The stale connection answers "window_closed" instead of reaching the new settings window.
    QVERIFY(*closing->host().call("set_window_title").error == "window_closed");
    QVERIFY(!platform.destroyWindow("settings"));
    // Flushes only deleteLater requests; after it the first settings frame is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frame.isNull());
  }

  void theMainWindowClosesOnlyWhenApproved() {
    Pages pages;
    Listener listener;
    QtPlatform platform(pages);
    platform.setListener(&listener);
    platform.createWindow(window("main"));
    platform.createWindow(window("about"));
    // The listener refuses by default; the call still returns no error, and main survives even
    // after deferred deletions run.
    QVERIFY(!platform.closeWindow("main"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(platform.hasWindow("main"));
    QCOMPARE(listener.closeRequests, 1);

    QVERIFY(!platform.closeWindow("about"));  // no question for other windows
    QVERIFY(!platform.hasWindow("about"));    // free at once, deleted later
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still one request: closing "about" never consulted the listener.
    QCOMPARE(listener.closeRequests, 1);

    // Once approved, the same close removes main.
    listener.allowClose = true;
    platform.closeWindow("main");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!platform.hasWindow("main"));
  }

  void theMenuBarShowsTheTreeAndReportsClicks() {
    Pages pages;
    Listener listener;
    QtPlatform platform(pages);
    platform.setListener(&listener);
    // No menu tree exists until installMenu is called.
    QVERIFY(platform.applicationMenu() == nullptr);
    platform.createWindow(window("main"));
    platform.installMenu(buildApplicationMenu());
    QMenuBar* bar = platform.frame("main")->menuBar();
    // Three titles; index 1 is the tools menu, which the built menu shows in Portuguese at first.
    QCOMPARE(bar->actions().size(), 3);
    QCOMPARE(bar->actions()[1]->text(), QStringLiteral("&Ferramentas"));
    QAction* calculate = bar->actions()[1]->menu()->actions()[0];
    // The first tools item starts disabled.
    QVERIFY(!calculate->isEnabled());

    // Copies the stored entry so only enabled and label change; showMenuEntry finds the action by
    // the entry's id, as the missing id below shows.
    MenuEntry entry = (*platform.applicationMenu())[1].children[0];
    entry.enabled = true;
    entry.label = "Calculate cam";
    QVERIFY(!platform.showMenuEntry(entry));
    QVERIFY(calculate->isEnabled());
    QCOMPARE(calculate->text(), QStringLiteral("Calculate cam"));
    // Triggering reports the entry id, not its label, to the listener.
    calculate->trigger();
    QCOMPARE(listener.clicks, std::vector<std::string>{"tools.calculate_cam"});
    entry.id = "tools.missing";
    QVERIFY(platform.showMenuEntry(entry).has_value());
  }

  // The menu bar is reached from the keyboard: Alt with a letter of a title, or F10; the titles
  // keep their mnemonics through a change of language, and the items take none.
  void theKeyboardReachesTheMenuBar() {
    Pages pages;
    Listener listener;
    QtPlatform platform(pages);
    platform.setListener(&listener);
    platform.createWindow(window("main"));
    platform.installMenu(buildApplicationMenu());
    QMainWindow* main = platform.frame("main");
    QMenuBar* bar = main->menuBar();
    // Reads the titles afresh on each call, so it reflects the language change below.
    const auto titles = [bar] {
      QStringList texts;
      for (QAction* action : bar->actions()) texts << action->text();
      return texts;
    };
    QCOMPARE(titles(), (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Ferramentas"),
                                    QStringLiteral("A&juda")}));
    // The first item under the file title carries no "&", matching the rule that items take no
    // mnemonic.
    QCOMPARE(bar->actions()[0]->menu()->actions()[0]->text(), QStringLiteral("Novo projeto"));
    // Key clicks only reach the menu bar of an active window, so the test shows main and fails if
    // activation never comes.
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));

    // Returns the open popup menu's title and closes it, so each key starts from a closed bar; an
    // empty string means no popup opened.
    const auto opened = [] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr) return QString();
      const QString title = qobject_cast<QMenu*>(popup)->title();
      popup->close();
      return title;
    };
    QTest::keyClick(main, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(opened(), QStringLiteral("&Ferramentas"));
    // Alt+J opens the help title because its mnemonic is the "j" in "A&juda", not its first
    // letter.
    QTest::keyClick(main, Qt::Key_J, Qt::AltModifier);
    QCOMPARE(opened(), QStringLiteral("A&juda"));
    // F10 with no modifier opens the first title.
    QTest::keyClick(main, Qt::Key_F10);
    QCOMPARE(opened(), QStringLiteral("&Arquivo"));

    // In English the mnemonics move to other letters, so Alt+H now reaches "&Help".
    QVERIFY(setApplicationMenuLanguage(platform, Language::en).ok());
    QCOMPARE(titles(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Tools"),
                                    QStringLiteral("&Help")}));
    QTest::keyClick(main, Qt::Key_H, Qt::AltModifier);
    QCOMPARE(opened(), QStringLiteral("&Help"));

    // An "&" of a label is shown, not taken for a mnemonic.
    MenuEntry entry = (*platform.applicationMenu())[2].children[0];
    // A single "&" in a label must come out doubled in the action text, which Qt displays as one
    // literal ampersand.
    entry.label = "Guide & help";
    QVERIFY(!platform.showMenuEntry(entry));
    QCOMPARE(bar->actions()[2]->menu()->actions()[0]->text(), QStringLiteral("Guide && help"));
  }

  // Qt's own dialog buttons speak the interface language: Portuguese from Qt's catalogue.
  void qtsOwnTextsFollowTheInterfaceLanguage() {
    Pages pages;
    QtPlatform platform(pages);
    // Builds a fresh box on each call so its standard buttons take the texts of the language set
    // at that moment; the "&" is stripped so only the words are compared.
    const auto buttons = [] {
      QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      QStringList texts;
      for (const auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        texts << box.button(which)->text().remove(QLatin1Char('&'));
      }
      return texts;
    };
    // Portuguese, then English, then Portuguese again shows the language can be switched back, not
    // only set once.
    platform.setSystemTextLanguage(Language::pt);
    QCOMPARE(buttons(), (QStringList{QStringLiteral("Sim"), QStringLiteral("Não"),
                                     QStringLiteral("Cancelar")}));
    platform.setSystemTextLanguage(Language::en);
    QCOMPARE(buttons(),
             (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}));
    platform.setSystemTextLanguage(Language::pt);
    QCOMPARE(buttons()[2], QStringLiteral("Cancelar"));
  }

  void filesAreReplacedWholeAndFailuresCarryTheSystemText() {
    Pages pages;
    QtPlatform platform(pages);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("cam.lbwp")).toStdString();
    QVERIFY(!platform.writeFile(path, "first version, longer", {}));
    // The second, shorter write leaves exactly "second" with no tail of the first, so the file is
    // replaced whole rather than overwritten in place.
    QVERIFY(!platform.writeFile(path, "second", {}));
    QCOMPARE(platform.readFile(path, 100).bytes, std::string("second"));
    // The second argument caps the bytes read: 3 gives "sec".
    QCOMPARE(platform.readFile(path, 3).bytes, std::string("sec"));
    std::string error;
    // fileSize returns the size as an optional and, on failure, writes the system's message into
    // the out parameter, here the text for a missing file.
    QCOMPARE(*platform.fileSize(path, error), std::uintmax_t{6});
    QVERIFY(!platform.fileSize(path + ".missing", error));
    QCOMPARE(error, std::string("No such file or directory"));
    QVERIFY(platform.readFile(path + ".missing", 100).error.has_value());
    // A folder cannot be replaced by a file; the folder stays.
    QVERIFY(platform.writeFile(folder.path().toStdString(), "x", {}).has_value());
    QVERIFY(QFileInfo(folder.path()).isDir());
    // Missing parent folders are not created; the write fails.
    QVERIFY(
        platform
            .writeFile(folder.filePath(QStringLiteral("no/such/folder/x")).toStdString(), "x", {})
            .has_value());
  }

  void replacingAFileKeepsItsModeAndOwner() {
    Pages pages;
    QtPlatform platform(pages);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("private.lbwp")).toStdString();
    QVERIFY(!platform.writeFile(path, "first", {}));
    // Three modes that differ in the group and other bits, so a default mode could not match all
    // of them by chance.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
      QCOMPARE(::chmod(path.c_str(), mode), 0);
      struct stat before {};
      QCOMPARE(::stat(path.c_str(), &before), 0);
      QVERIFY(!platform.writeFile(path, "second", {}));
      struct stat after {};
      QCOMPARE(::stat(path.c_str(), &after), 0);
      QCOMPARE(after.st_mode & 07777, mode);
      QCOMPARE(after.st_uid, before.st_uid);
      QCOMPARE(after.st_gid, before.st_gid);
      // The new inode shows the write made a new file, so the matching mode and owner were carried
      // over rather than kept from the old file.
      QVERIFY(after.st_ino != before.st_ino);  // a new file renamed over the old one
      QCOMPARE(platform.readFile(path, 100).bytes, std::string("second"));
    }
  }

  void writingThroughALinkReplacesItsTargetAndKeepsTheLink() {
    namespace fs = std::filesystem;
    Pages pages;
    QtPlatform platform(pages);
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    fs::create_directory(root / "real");
    const fs::path target = root / "real" / "cam.lbwp";
    QVERIFY(!platform.writeFile(target.string(), "old", {}));
    // A relative link, resolved against the link's own folder, and a second link that points to
    // the first.
    fs::create_symlink("real/cam.lbwp", root / "relative.lbwp");
    fs::create_symlink(root / "relative.lbwp", root / "chained.lbwp");
    for (const char* link : {"relative.lbwp", "chained.lbwp"}) {
      const std::string content = std::string("through ") + link;
      // After writing through each link, the link itself is still a link and the target holds the
      // new content.
      QVERIFY(!platform.writeFile((root / link).string(), content, {}));
      QVERIFY(fs::is_symlink(root / link));
      QCOMPARE(platform.readFile(target.string(), 100).bytes, content);
    }
    QVERIFY(fs::is_symlink(root / "relative.lbwp"));
    // Nothing was left beside the link or the target.
    QCOMPARE(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3L);
    QCOMPARE(std::distance(fs::directory_iterator(root / "real"), fs::directory_iterator()), 1L);

    // A failed write through the link leaves the target as it was.
    QCOMPARE(::chmod((root / "real").c_str(), 0500), 0);
    const bool failed =
        platform.writeFile((root / "relative.lbwp").string(), "lost", {}).has_value();
    ::chmod((root / "real").c_str(), 0700);
    if (::geteuid() != 0) {  // root writes anyway
      QVERIFY(failed);
      // The target keeps the content of the last good write, the one made through the chained
      // link.
      QCOMPARE(platform.readFile(target.string(), 100).bytes, std::string("through chained.lbwp"));
    }
  }

  void filesThatAreNotRegularAreRefusedAtOnce() {
    // A device or a pipe is no project: /dev/zero never ends and a pipe without a writer would
    // hold the reader for ever.
    Pages pages;
    QtPlatform platform(pages);
    QTemporaryDir folder;
    const std::string fifo = folder.filePath(QStringLiteral("pipe.lbwp")).toStdString();
    // A pipe with no writer; reading it would block.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
      std::string error;
      QVERIFY(!platform.fileSize(path, error));
      QCOMPARE(error, std::string("not a regular file"));
      // readFile refuses with the same text as fileSize, before any read, so the test never hangs
      // on either path.
      QCOMPARE(*platform.readFile(path, 70'000).error, std::string("not a regular file"));
    }

    // Overrides only openFileDialog to return a fixed path, so the host's open command runs
    // without showing a dialog.
    struct ChosenFile : QtPlatform {
      using QtPlatform::QtPlatform;
      std::optional<std::string> openFileDialog(const FileDialogOptions&) override {
        return chosen;
      }
      std::string chosen;
    } chosen(pages);
    Host host(chosen, builtHostSettings());
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
      chosen.chosen = path;
      // The refusal comes back through the host's command answer with the platform's text.
      const CommandAnswer answer =
          host.handleCommand(kMainWindow, commands::kOpenProjectFileDialog, JsonValue::object());
      QVERIFY(!answer.ok());
      QCOMPARE(*answer.error, std::string("not a regular file"));
    }
    // A refused file leaves no remembered dialog folder.
    QVERIFY(!host.lastDialogDir());
  }

  void noWriteReplacesASource() {
    // However the chosen path reaches the source: itself, through a link, through "..".
    namespace fs = std::filesystem;
    Pages pages;
    QtPlatform platform(pages);
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    fs::create_directory(root / "sub");
    const std::string source = (root / "cam.lbwp").string();
    QVERIFY(!platform.writeFile(source, "project", {}));
    fs::create_symlink("cam.lbwp", root / "cam.dxf");
    // The files being read; writeFile must refuse any output that is one of them.
    const std::vector<std::string> sources{source};
    // Three spellings of one file: the path itself, a link to it, and a path through "sub/..".
    for (const fs::path& target :
         {root / "cam.lbwp", root / "cam.dxf", root / "sub" / ".." / "cam.lbwp"}) {
      QCOMPARE(*platform.writeFile(target.string(), "drawing", sources),
               std::string("the output is the file being read"));
      QCOMPARE(platform.readFile(source, 100).bytes, std::string("project"));
    }
    // A different output path is accepted even when sources are given.
    QVERIFY(!platform.writeFile((root / "other.dxf").string(), "drawing", sources));
  }

  // The build tree lays the guides out as an installation does, in share/lobewright beside the
  // programs' bin/: Help finds them there with no development folder to fall back on, and they
  // are the committed guides.
  void theUserGuidesAreFoundFromTheProgramsFolder() {
    // Records the path instead of launching anything, and returns no error so the host's command
    // succeeds.
    struct GuideOpener : QtPlatform {
      using QtPlatform::QtPlatform;
      std::optional<int> openWithDefaultApplication(const std::string& path) override {
        opened.push_back(path);
        return std::nullopt;
      }
      std::vector<std::string> opened;
    };
    Pages pages;
    GuideOpener platform(pages);
    // The expected folder: share/lobewright beside the test program's bin/, with the ".." cleaned
    // away.
    const std::string data = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../share/lobewright"))
                                 .toStdString();
    QCOMPARE(platform.resourceFolder().value_or(""), data);
    HostSettings settings = builtHostSettings();
    const std::filesystem::path committed =
        std::filesystem::path(settings.developmentFolder) / "docs";
    // Clearing the development folder leaves the resource folder as the only place the host can
    // look.
    settings.developmentFolder.clear();
    Host host(platform, settings);
    // Each language has its own guide file name, opened from the docs folder under the resource
    // folder.
    for (const auto& [lang, name] : {std::pair{"en", "Lobewright User's Guide.pdf"},
                                     std::pair{"pt", "Lobewright Guia do Usuário.pdf"}}) {
      const CommandAnswer answer =
          host.handleCommand(kMainWindow, commands::kOpenUserGuide, {{"lang", lang}});
      QVERIFY2(answer.ok(), answer.error.value_or("").c_str());
      QCOMPARE(platform.opened.back(), data + "/docs/" + name);
      // The installed guide must match the committed one byte for byte; the 50,000,000 cap is
      // above either file's size.
      QCOMPARE(platform.readFile(platform.opened.back(), 50'000'000).bytes,
               platform.readFile((committed / name).string(), 50'000'000).bytes);
    }
  }
};

}  // namespace lobewright

// Supplies main, creating the application object the widgets need and running each private slot in
// order.
QTEST_MAIN(lobewright::QtPlatformTest)
#include "qt_platform_test.moc"
