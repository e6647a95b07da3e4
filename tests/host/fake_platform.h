// A platform the tests script: windows and events are recorded, dialogs answer what the test
// queued, files live in memory, and any operation can be made to fail.
#pragma once

#include "host/platform.h"
#include "tests/support/memory_store.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace lobewright {

// Every Platform call is served from public fields. The first group steers answers and failures,
// and the second records what the host asked for, so a test sets the first, drives the host, then
// reads the second. Tests may also edit the recorded state directly, for example by erasing "main"
// from windows or breaking menu entries, to simulate a window or menu that has gone away.
class FakePlatform : public Platform {
 public:
  // One created window: the options as passed to createWindow, a title starting as options.title,
  // and flags that the show, centre and maximize calls only ever set to true.
  struct FakeWindow {
    WindowOptions options;
    std::string title;
    bool shown = false, maximized = false, centred = false;
  };
  struct Event {
    std::string window, name;
    JsonValue detail;
  };

  // What the tests set up.
  std::map<std::string, std::string> environment;
  // Returned unchanged by documentsFolder. The dialog tests set it to nullopt or to a relative
  // path to check how the host picks a dialog's start folder.
  std::optional<std::string> documents = "/home/user/Documents";
  std::optional<std::string> home = "/home/user";
  // Folders that exist besides those holding a file.
  std::set<std::string> folders = {"/home/user", "/home/user/Documents", "/projects/current"};
  std::string current = "/projects/current";
  std::optional<std::string> program = "/opt/lobewright/bin";
  std::optional<std::string> resources = "/usr/share/lobewright";
  // Only pathExists reads this set and folderExists does not, so a path listed here counts as an
  // existing file but never as a folder.
  std::set<std::string> existing;  // paths that exist besides the files
  // Shared by both file dialogs and consumed from the front. A queued nullopt and an empty queue
  // both answer as a cancelled dialog.
  std::deque<std::optional<std::string>> dialogAnswers;
  QuestionAnswer question = QuestionAnswer::cancel;
  // Looked up by the exact path string, and before the same-source check, so a listed path fails
  // with its text even when it is also a source.
  std::map<std::string, std::string> writeFailures;  // path → system text
  std::optional<std::string> createFailure;
  std::optional<std::string> eventFailure;
  std::optional<std::string> menuFailure;
  bool browserWorks = true;
  std::optional<int> openFailureCode;
  // When false, requestExit reports the exit as undelivered and leaves exitCode empty; the quit
  // test then expects terminate(0).
  bool exitDelivered = true;

  // What the host did.
  PlatformListener* listener = nullptr;
  // Keyed by window name. A window leaves the map on closeWindow or destroyWindow, and a second
  // createWindow with the same name replaces it with its flags reset.
  std::map<std::string, FakeWindow> windows;
  std::vector<std::string> closed, destroyed;
  std::vector<Event> events;
  // Empty until installMenu. applicationMenu hands out a pointer into it, so the host's edits land
  // here, and a test can reset it to simulate a missing menu.
  std::optional<std::vector<MenuEntry>> menu;
  std::vector<Language> systemTextLanguages;  // every language the host told, in order
  std::vector<FileDialogOptions> dialogs;
  // Contents by exact path string, used by writeFile, fileSize and readFile. folderExists also
  // treats any folder holding one of these paths as existing.
  std::map<std::string, std::string> files;
  std::vector<std::string> openedUrls, openedFiles;
  std::string questionText;
  std::optional<int> exitCode, terminatedWith;

  void setListener(PlatformListener* l) override { listener = l; }

  PlatformError createWindow(const WindowOptions& options) override {
    if (createFailure) return createFailure;
    windows[options.name] = {options, options.title};
    return std::nullopt;
  }
  bool hasWindow(std::string_view name) const override {
    return windows.contains(std::string(name));
  }
  PlatformError setWindowTitle(std::string_view name, const std::string& title) override {
    if (!hasWindow(name)) return "no window";
    windows[std::string(name)].title = title;
    return std::nullopt;
  }
  PlatformError showWindow(std::string_view name) override {
    if (!hasWindow(name)) return "no window";
    windows[std::string(name)].shown = true;
    return std::nullopt;
  }
  PlatformError centreWindow(std::string_view name) override {
    if (!hasWindow(name)) return "no window";
    windows[std::string(name)].centred = true;
    return std::nullopt;
  }
  PlatformError maximizeWindow(std::string_view name) override {
    if (!hasWindow(name)) return "no window";
    windows[std::string(name)].maximized = true;
    return std::nullopt;
  }
  // For the main window with a listener set, a false answer from mainWindowCloseRequested keeps
  // the window and still returns success: the close was vetoed, not failed. Any other window, or
  // main with no listener, closes at once. The quit test relies on this: the first close of main
  // leaves it open, and after quit_app a second close removes it.
  PlatformError closeWindow(std::string_view name) override {
    if (!hasWindow(name)) return "no window";
    if (name == kMainWindow && listener && !listener->mainWindowCloseRequested()) {
      return std::nullopt;
    }
    windows.erase(std::string(name));
    closed.emplace_back(name);
    return std::nullopt;
  }
  PlatformError destroyWindow(std::string_view name) override {
    if (!hasWindow(name)) return "no window";
    windows.erase(std::string(name));
    destroyed.emplace_back(name);
    return std::nullopt;
  }
  PlatformError raiseEvent(std::string_view window, const std::string& name,
                           const JsonValue& detail) override {
    if (eventFailure) return eventFailure;
    if (!hasWindow(window)) return "no window";
    events.push_back({std::string(window), name, detail});
    return std::nullopt;
  }

  void setSystemTextLanguage(Language language) override {
    systemTextLanguages.push_back(language);
  }
  void installMenu(std::vector<MenuEntry> menus) override { menu = std::move(menus); }
  // Null when no menu has been installed or a test has reset it.
  std::vector<MenuEntry>* applicationMenu() override { return menu ? &*menu : nullptr; }
  PlatformError showMenuEntry(const MenuEntry&) override { return menuFailure; }

  std::optional<std::string> saveFileDialog(const FileDialogOptions& options) override {
    return nextAnswer(options);
  }
  std::optional<std::string> openFileDialog(const FileDialogOptions& options) override {
    return nextAnswer(options);
  }
  QuestionAnswer askYesNoCancel(const std::optional<std::string>&, const std::string&,
                                const std::string& text) override {
    questionText = text;
    return question;
  }

  // Paths are compared as written: the real writer's own tests cover links and spellings.
  PlatformError writeFile(const std::string& path, std::string_view bytes,
                          std::span<const std::string> sources) override {
    if (const auto failure = writeFailures.find(path); failure != writeFailures.end()) {
      return failure->second;
    }
    // An output equal, as a string, to one of the files being read is refused. The export test
    // expects this text at the end of each refused export, and only this line produces it.
    if (std::find(sources.begin(), sources.end(), path) != sources.end()) {
      return "the output is the file being read";
    }
    files[path] = std::string(bytes);
    return std::nullopt;
  }
  std::optional<std::uintmax_t> fileSize(const std::string& path, std::string& error) override {
    const auto it = files.find(path);
    if (it == files.end()) {
      error = "No such file or directory";
      return std::nullopt;
    }
    return it->second.size();
  }
  FileContent readFile(const std::string& path, std::size_t maxBytes) override {
    const auto it = files.find(path);
    if (it == files.end()) return {{}, "No such file or directory"};
    // substr keeps at most maxBytes bytes, or the whole text when it is shorter, so a file of
    // exactly maxBytes and a longer one both come back maxBytes long.
    return {it->second.substr(0, maxBytes), std::nullopt};
  }
  bool pathExists(const std::string& path) override {
    return files.contains(path) || existing.contains(path);
  }
  // A folder exists if it is listed in folders or if some file lies under it. The trailing slash
  // keeps "/a" from matching a file in "/ab". Example: after a save to "/charts/one.png",
  // "/charts" exists; once files is cleared, it no longer does unless it is listed.
  bool folderExists(const std::string& path) override {
    if (folders.contains(path)) return true;
    const std::string inside = path + "/";
    return std::any_of(files.begin(), files.end(),
                       [&](const auto& file) { return file.first.starts_with(inside); });
  }

  std::optional<std::string> environmentVariable(const std::string& name) override {
    const auto it = environment.find(name);
    if (it == environment.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> documentsFolder() override { return documents; }
  std::optional<std::string> homeFolder() override { return home; }
  std::string currentFolder() override { return current; }
  std::optional<std::string> programFolder() override { return program; }
  std::optional<std::string> resourceFolder() override { return resources; }

  bool openUrl(const std::string& url) override {
    if (!browserWorks) return false;
    openedUrls.push_back(url);
    return true;
  }
  std::optional<int> openWithDefaultApplication(const std::string& path) override {
    if (openFailureCode) return openFailureCode;
    openedFiles.push_back(path);
    return std::nullopt;
  }

  bool requestExit(int code) override {
    if (!exitDelivered) return false;
    exitCode = code;
    return true;
  }
  void terminate(int code) override { terminatedWith = code; }

  // The event names raised in one window, in order.
  std::vector<std::string> eventNames(const std::string& window) const {
    std::vector<std::string> names;
    for (const Event& event : events) {
      if (event.window == window) names.push_back(event.name);
    }
    return names;
  }

 private:
  // The options are recorded before the answer is taken, so a cancelled dialog still shows up in
  // dialogs.
  std::optional<std::string> nextAnswer(const FileDialogOptions& options) {
    dialogs.push_back(options);
    if (dialogAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }
};

// The doors pages use themselves: a store in memory, a network whose answers the test gives
// (each request waits until then), and the appearance the test sets.
class FakeSystemServices : public SystemServices {
 public:
  test::MemoryStore store;
  bool dark = false;
  std::vector<FetchRequest> requests;
  std::deque<std::function<void(FetchAnswer)>> pending;

  UserStore& userStore() override { return store; }
  // done is never called here; the request waits until the test calls answer.
  void fetch(const FetchRequest& request, std::function<void(FetchAnswer)> done) override {
    requests.push_back(request);
    pending.push_back(std::move(done));
  }
  bool systemPrefersDark() override { return dark; }

  // Answers the oldest request still waiting.
  void answer(FetchAnswer answer) {
    auto done = std::move(pending.front());
    // The callback leaves the queue before it runs. A fetch made from inside done is therefore
    // queued behind the rest instead of being taken as the one just answered.
    pending.pop_front();
    done(std::move(answer));
  }
};

}  // namespace lobewright
