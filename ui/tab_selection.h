// Moving into a field with Tab selects its whole content, so the user can type over it at once.
#pragma once

#include <QObject>

class QCoreApplication;
class QWidget;

namespace lobewright {

class TabSelection : public QObject {
  Q_OBJECT

 public:
  // Installs the filter on the application once; later calls find it already there.
  static void install(QCoreApplication& application);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  static void selectContent(QWidget* widget);

  bool tabDown_ = false;
};

}  // namespace lobewright
