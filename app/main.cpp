// The desktop program: the host with its Qt platform, and the pages of the interface.
#include "host/host.h"
#include "host/qt_platform.h"
#include "ui/page_router.h"
#include "ui/user_store.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Lobewright");
  QApplication::setOrganizationName("Lobewright");
  QApplication::setApplicationVersion(LOBEWRIGHT_VERSION);

  lobewright::UserStore store;
  lobewright::PageRouter pages(store);
  lobewright::QtPlatform platform(pages);
  lobewright::Host host(platform, lobewright::builtHostSettings());
  host.start();
  return QApplication::exec();
}
