// Renders every window of the program to PNG without a display, in both themes, so anyone can
// look at the interface: lobewright-screenshots OUTPUT_FOLDER [pt|en].
#include "host/host.h"
#include "host/qt_platform.h"
#include "ui/page_router.h"
#include "ui/user_store.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using namespace lobewright;

// Lets queued events, layouts and paints settle.
void settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
  }
}

bool save(QtPlatform& platform, const char* window, const QDir& folder, const QString& suffix) {
  QMainWindow* frame = platform.frame(window);
  if (frame == nullptr) {
    std::fprintf(stderr, "no %s window to render\n", window);
    return false;
  }
  const QString path = folder.filePath(QString(window) + "-" + suffix + ".png");
  if (!frame->grab().save(path)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool renderTheme(const QDir& folder, const char* theme, const std::string& lang) {
  QTemporaryDir storeFolder;
  UserStore store(storeFolder.filePath("store.ini"));
  store.setValue("lobewright-theme", theme);
  store.setValue("lobewright-language", lang);
  PageRouter pages(store);
  QtPlatform platform(pages);
  Host host(platform, builtHostSettings());
  host.start();
  // The splash now, before the main page loads and closes it.
  const QString suffix = QString(theme) + "-" + QString::fromStdString(lang);
  bool ok = save(platform, "splash", folder, suffix);
  settle();
  platform.frame("main")->showNormal();  // offscreen "maximised" has no useful size
  platform.frame("main")->resize(1280, 800);
  settle();
  ok = save(platform, "main", folder, suffix) && ok;
  for (const char* kind :
       {"about", "update", "settings", "solutions", "correction", "curve-editor", "report"}) {
    JsonValue arguments = {{"kind", kind}, {"lang", lang}, {"version", nullptr}};
    if (std::string_view(kind) == "update") arguments["version"] = "1.6.0";
    const CommandAnswer answer = host.handleCommand("main", "open_aux_window", arguments);
    if (!answer.ok()) {
      std::fprintf(stderr, "%s: %s\n", kind, answer.error->c_str());
      ok = false;
      continue;
    }
    settle();
    ok = save(platform, kind, folder, suffix) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName("Lobewright");
  QApplication::setStyle(QStyleFactory::create("Fusion"));  // as the program does
  if (argc < 2) {
    std::fprintf(stderr, "usage: lobewright-screenshots OUTPUT_FOLDER [pt|en]\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const std::string lang = argc > 2 ? argv[2] : "pt";
  bool ok = renderTheme(folder, "light", lang);
  ok = renderTheme(folder, "dark", lang) && ok;
  return ok ? 0 : 1;
}
