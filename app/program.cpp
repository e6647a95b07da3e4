#include "app/program.h"

#include "base/heap.h"
#include "host/host.h"
#include "host/qt_platform.h"
#include "i18n/environment_language.h"
#include "ui/logo.h"
#include "ui/page_router.h"
#include "workspace/startup_options.h"
#include "workspace/startup_project.h"

#include <QApplication>
#include <QStyleFactory>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

int runProgram(int argc, char** argv, const std::function<void(QApplication&)>& beforeLoop) {
  keepHeapBetweenComputations();
  // --help, --version and a mistyped option are answered before Qt looks for a display, so they
  // work from any terminal and never open a window.
  const std::vector<std::string> given(argv + 1, argv + argc);
  if (const auto answer = terminalAnswer(given, languageFromEnvironment(), LOBEWRIGHT_VERSION)) {
    std::cout << answer->output << std::flush;
    std::cerr << answer->errors << std::flush;
    return answer->exitCode;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lobewright"));
  QApplication::setOrganizationName(QStringLiteral("Lobewright"));
  QApplication::setApplicationVersion(QStringLiteral(LOBEWRIGHT_VERSION));
  // The installed menu entry's name, so that the desktop ties the windows to it and its icon.
  QApplication::setDesktopFileName(QStringLiteral("lobewright"));
  // One style everywhere, so the program's palette applies whole on every system.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QtSystemServices system;
  PageRouter pages(system);
  // A project file or an example named on the command line (Qt has taken its own options).
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  std::optional<OpenedProject> opened = projectFromArguments(arguments);
  const std::optional<std::string> startupFile = opened ? opened->path : std::nullopt;
  if (opened) pages.setStartupProject(std::move(*opened));
  QApplication::setWindowIcon(logoIcon());
  QtPlatform platform(pages);
  Host host(platform, builtHostSettings());
  if (startupFile) host.rememberProjectFile(*startupFile);
  host.start();
  if (beforeLoop) beforeLoop(application);
  return QApplication::exec();
}

}  // namespace lobewright
