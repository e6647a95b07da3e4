// The desktop program, stopped as soon as its main page is first painted: timed from outside as a
// whole process, it measures the start-up a user waits for (run it offscreen).
#include "app/program.h"
#include "ui/main_page.h"

#include <QApplication>
#include <QEvent>

namespace {

class QuitOnFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<lobewright::MainPage*>(watched)) {
      QCoreApplication::exit(0);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  return lobewright::runProgram(argc, argv, [](QApplication& application) {
    application.installEventFilter(new QuitOnFirstPaint);
  });
}
