// The desktop program: the host with its Qt platform, and the pages of the interface.
#include "host/host.h"
#include "host/qt_platform.h"
#include "ui/logo.h"
#include "ui/page_router.h"
#include "ui/user_store.h"
#include "workspace/startup_project.h"

#include <QApplication>
#include <QStyleFactory>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lobewright"));
  QApplication::setOrganizationName(QStringLiteral("Lobewright"));
  QApplication::setApplicationVersion(QStringLiteral(LOBEWRIGHT_VERSION));
  // One style everywhere, so the program's palette applies whole on every system.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  lobewright::UserStore store;
  lobewright::PageRouter pages(store);
  // A project file or an example named on the command line (Qt has taken its own options).
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  if (auto opened = lobewright::projectFromArguments(arguments)) {
    pages.setStartupProject(std::move(*opened));
  }
  QApplication::setWindowIcon(lobewright::logoIcon());
  lobewright::QtPlatform platform(pages);
  lobewright::Host host(platform, lobewright::builtHostSettings());
  host.start();
  return QApplication::exec();
}
