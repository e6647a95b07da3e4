/*
 * An application-wide event filter notes whether Tab or Backtab is held, and when a widget gains
 * focus during that time, selects all of its text if it is an enabled, editable line edit, spin
 * box or text editor. The filter never consumes an event.
 */
#include "ui/tab_selection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace lobewright {

namespace {

// Casts without checking the type, so call it only for KeyPress or KeyRelease.
bool isTabKey(const QEvent* event) {
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

}  // namespace

void TabSelection::install(QCoreApplication& application) {
  // The filter is parented to the application, so this lookup finds one installed earlier; the
  // private constructor leaves install as the only way to make one.
  if (application.findChild<TabSelection*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
    return;
  }
  application.installEventFilter(new TabSelection(&application));
}

bool TabSelection::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (isTabKey(event)) tabDown_ = true;
      break;
    case QEvent::KeyRelease:
      if (isTabKey(event)) tabDown_ = false;
      break;
    case QEvent::MouseButtonPress:
      // A click clears the flag, so focus moved by the mouse never selects, even if no Tab release
      // was seen.
      tabDown_ = false;
      break;
    case QEvent::FocusIn:
      if (tabDown_ && watched->isWidgetType()) {
        QWidget* widget = static_cast<QWidget*>(watched);
        selectContent(widget);
        // Once more after the widget's own focus handling, which may reset the text.
        QTimer::singleShot(0, widget, [target = QPointer<QWidget>(widget)] {
          // Skipped when the widget was deleted or lost focus before the deferred call ran.
          if (target && target->hasFocus()) selectContent(target);
        });
      }
      break;
    default:
      break;
  }
  return false;
}

void TabSelection::selectContent(QWidget* widget) {
  if (!widget->isEnabled()) return;
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    if (!line->isReadOnly()) line->selectAll();
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
    if (!spin->isReadOnly()) spin->selectAll();
  } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
    if (!text->isReadOnly()) text->selectAll();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    if (!plain->isReadOnly()) plain->selectAll();
  }
}

}  // namespace lobewright
