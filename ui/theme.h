// The two looks of the program: the colours every page is drawn with, as a palette and a small
// style sheet, and the interface font.
#pragma once

#include "workspace/theme_choice.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace lobewright {

struct ThemeColors {
  QColor window;  // window background
  QColor panel;
  QColor control;
  QColor input;
  QColor text;
  QColor mutedText;
  QColor borders[5];  // from lightest to darkest
  QColor disabledBackground;
  QColor disabledText;
  QColor hover;
  QColor pressed;
  QColor accent;
  QColor error;
};

const ThemeColors& themeColors(Theme theme);

// Colours of chart grid lines, axis text and the follower drawing.
struct ChartColors {
  QColor grid;
  QColor text;
  QColor follower;
};

const ChartColors& chartColors(Theme theme);

// A colour as a style sheet writes it ("#rrggbb").
QString hex(const QColor& colour);
// `over` laid on `under` at `alpha`, as an opaque colour a style sheet can take.
QColor blend(const QColor& under, const QColor& over, double alpha);

QPalette themePalette(Theme theme);
// Border, hover and pressed colours, the muted and error text roles, and the interface font
// ("Segoe UI", then Tahoma, Geneva, Verdana, then the system's sans-serif face).
QString themeStyleSheet(Theme theme);

// The palette becomes the application's: every window shows the same theme (they all follow the
// shared store), popups and the host's dialogs take it too, and Qt does not pass a widget's own
// palette on to children of a widget with a style sheet. The style sheet goes on the page.
void applyTheme(QWidget& page, Theme theme);

}  // namespace lobewright
