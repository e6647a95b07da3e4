/*
 * Holds a light and a dark colour set and turns the chosen one into a QPalette, for what Qt's
 * styles read, and a style sheet for what a palette cannot say, plus a small set of chart colours.
 * themePalette and themeStyleSheet read the same ThemeColors, so a colour changed in a set reaches
 * both.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QWidget>

namespace lobewright {

namespace {

// Designated initialisers must follow ThemeColors' declaration order. themePalette and the style
// sheet read borders by position, so its five entries keep their index meaning.
const ThemeColors kLight{
    .window = QColor("#efefef"),
    .panel = QColor("#f9f9fb"),
    .control = QColor("#f2f2f2"),
    .input = QColor("#ffffff"),
    .text = QColor("#1f1f1f"),
    .mutedText = QColor("#5a5a5a"),
    .borders = {QColor("#fbfbfb"), QColor("#e3e3e3"), QColor("#c8c8c8"), QColor("#b2b2b2"),
                QColor("#8f8f8f")},
    .disabledBackground = QColor("#e6e6e6"),
    .disabledText = QColor("#7a7a7a"),
    .hover = QColor("#e9e9e9"),
    .pressed = QColor("#e2e2e2"),
    .accent = QColor("#245f9e"),
    .error = QColor("#b3261e"),
};

// Indexed as in kLight, since every reader picks borders by position.
const ThemeColors kDark{
    .window = QColor("#252525"),
    .panel = QColor("#42414d"),
    .control = QColor("#343434"),
    .input = QColor("#1f1f1f"),
    .text = QColor("#f0f0f0"),
    .mutedText = QColor("#d0d0d0"),
    .borders = {QColor("#444444"), QColor("#3d3d3d"), QColor("#585858"), QColor("#5f5f5f"),
                QColor("#707070")},
    .disabledBackground = QColor("#2b2b2b"),
    .disabledText = QColor("#8b8b8b"),
    .hover = QColor("#3a3a3a"),
    .pressed = QColor("#3f3f3f"),
    .accent = QColor("#65a8eb"),
    .error = QColor("#ff8a80"),
};

// Positional, in ChartColors' order: grid, text, follower. In the dark set text and follower share
// one colour.
const ChartColors kLightChart{QColor("#e5e7eb"), QColor("#475569"), QColor("#334155")};
const ChartColors kDarkChart{QColor("#334155"), QColor("#cbd5e1"), QColor("#cbd5e1")};

}  // namespace

// HexRgb drops alpha, so a translucent colour becomes opaque here; blend gives a mixed opaque
// colour instead.
QString hex(const QColor& colour) {
  return colour.name(QColor::HexRgb);
}

// Mixes each channel linearly and ignores both colours' own alpha, so the result is opaque.
// Example: under red 0.2, over red 1.0, alpha 0.25 gives 0.2·0.75 + 1.0·0.25 = 0.4; alpha 0
// returns under, 1 returns over.
QColor blend(const QColor& under, const QColor& over, double alpha) {
  return QColor::fromRgbF(static_cast<float>(under.redF() * (1 - alpha) + over.redF() * alpha),
                          static_cast<float>(under.greenF() * (1 - alpha) + over.greenF() * alpha),
                          static_cast<float>(under.blueF() * (1 - alpha) + over.blueF() * alpha));
}

// Any value other than Theme::light yields the dark set. The references point to namespace-level
// constants, so they stay valid for the program's life.
const ThemeColors& themeColors(Theme theme) {
  return theme == Theme::light ? kLight : kDark;
}

const ChartColors& chartColors(Theme theme) {
  return theme == Theme::light ? kLightChart : kDarkChart;
}

// Starts from a default QPalette, so roles not set here keep Qt's defaults. A colour set without a
// group applies to every group; the Disabled settings below come later and override them.
QPalette themePalette(Theme theme) {
  const ThemeColors& c = themeColors(theme);
  QPalette palette;
  palette.setColor(QPalette::Window, c.window);
  palette.setColor(QPalette::WindowText, c.text);
  palette.setColor(QPalette::Base, c.input);
  palette.setColor(QPalette::AlternateBase, c.panel);
  palette.setColor(QPalette::Text, c.text);
  palette.setColor(QPalette::PlaceholderText, c.mutedText);
  palette.setColor(QPalette::Button, c.control);
  palette.setColor(QPalette::ButtonText, c.text);
  palette.setColor(QPalette::ToolTipBase, c.panel);
  palette.setColor(QPalette::ToolTipText, c.text);
  palette.setColor(QPalette::Highlight, c.accent);
  // Selected text uses the light set's input colour and the dark set's window colour, drawn over
  // the accent highlight.
  palette.setColor(QPalette::HighlightedText, theme == Theme::light ? c.input : c.window);
  palette.setColor(QPalette::Link, c.accent);
  palette.setColor(QPalette::LinkVisited, c.accent);
  palette.setColor(QPalette::BrightText, c.error);
  // Bevels of the base style, lightest to darkest.
  palette.setColor(QPalette::Light, c.borders[0]);
  palette.setColor(QPalette::Midlight, c.borders[1]);
  palette.setColor(QPalette::Mid, c.borders[2]);
  palette.setColor(QPalette::Dark, c.borders[3]);
  palette.setColor(QPalette::Shadow, c.borders[4]);
  // Every text-bearing role shares one disabled colour, so placeholder and entered text look alike
  // in a disabled field.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
    palette.setColor(QPalette::Disabled, role, c.disabledText);
  }
  // The same background the style sheet gives disabled buttons and fields through %8.
  palette.setColor(QPalette::Disabled, QPalette::Base, c.disabledBackground);
  palette.setColor(QPalette::Disabled, QPalette::Button, c.disabledBackground);
  return palette;
}

QString themeStyleSheet(Theme theme) {
  // QString::arg with several arguments fills the lowest-numbered markers in order: the first call
  // fills %1 to %9, after which %10 to %16 are the lowest left, so the second call fills them,
  // from borders[2] as %10 to the icon set name as %16. A new value takes the next number and goes
  // at the matching place in the second call.
  const ThemeColors& c = themeColors(theme);
  // Selects icon files ending in -light or -dark; disabled arrows use one file shared by both
  // themes.
  const QString icons = theme == Theme::light ? QStringLiteral("light") : QStringLiteral("dark");
  // Only what a palette cannot say: the font list, border colours, hover and pressed states, the
  // muted and error text roles, and the parts (arrows, check marks) that a style sheet must then
  // draw itself.
  return QStringLiteral(
             "QWidget { font-family: \"Segoe UI\", Tahoma, Geneva, Verdana, sans-serif; }"
             "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
             " padding: 4px 14px; min-height: 18px; }"
             "QPushButton:hover { background: %4; border-color: %5; }"
             "QPushButton:pressed { background: %6; }"
             "QPushButton:focus { border-color: %7; }"
             "QPushButton:disabled { background: %8; color: %9; border-color: %10; }"
             "QLineEdit, QAbstractSpinBox { background: %11; color: %2; border: 1px solid %3;"
             " border-radius: 2px; padding: 2px 4px; selection-background-color: %7; }"
             "QLineEdit:focus, QAbstractSpinBox:focus { border-color: %7; }"
             "QAbstractSpinBox[invalid=\"true\"] { border: 1px solid %14; }"
             "QLineEdit:disabled, QAbstractSpinBox:disabled { background: %8; color: %9;"
             " border-color: %10; }"
             "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 16px;"
             " subcontrol-origin: padding; background: %1; border-left: 1px solid %10; }"
             "QAbstractSpinBox::up-button { subcontrol-position: top right;"
             " border-top-right-radius: 2px; }"
             "QAbstractSpinBox::down-button { subcontrol-position: bottom right;"
             " border-bottom-right-radius: 2px; }"
             "QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover"
             " { background: %4; }"
             "QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed"
             " { background: %6; }"
             "QAbstractSpinBox::up-arrow { image: url(:/lobewright/icons/arrow-up-%16.svg);"
             " width: 8px; height: 5px; }"
             "QAbstractSpinBox::down-arrow { image: url(:/lobewright/icons/arrow-down-%16.svg);"
             " width: 8px; height: 5px; }"
             "QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off"
             " { image: url(:/lobewright/icons/arrow-up-disabled.svg); }"
             "QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off"
             " { image: url(:/lobewright/icons/arrow-down-disabled.svg); }"
             "QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid %5;"
             " border-radius: 2px; background: %11; }"
             "QCheckBox::indicator:hover { border-color: %7; }"
             "QCheckBox::indicator:checked { background: %7; border-color: %7;"
             " image: url(:/lobewright/icons/check-%16.svg); }"
             "QCheckBox::indicator:disabled { background: %8; border-color: %10; }"
             "QRadioButton::indicator { width: 13px; height: 13px; border: 1px solid %5;"
             " border-radius: 7px; background: %11; }"
             "QRadioButton::indicator:hover { border-color: %7; }"
             "QRadioButton::indicator:checked { border-color: %7; background: qradialgradient("
             "cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %7, stop: 0.5 %7,"
             " stop: 0.6 %11, stop: 1 %11); }"
             "QRadioButton::indicator:disabled { background: %8; border-color: %10; }"
             "QRadioButton::indicator:checked:disabled { background: qradialgradient(cx: 0.5,"
             " cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %9, stop: 0.5 %9, stop: 0.6 %8,"
             " stop: 1 %8); }"
             "QMenu { background: %11; color: %2; border: 1px solid %3; padding: 3px; }"
             "QMenu::item { padding: 5px 22px 5px 14px; }"
             "QMenu::item:selected { background: %4; color: %2; }"
             "QToolTip { background: %12; color: %2; border: 1px solid %3; }"
             "QLabel[role=\"muted\"] { color: %13; }"
             "QLabel[role=\"error\"] { color: %14; }"
             "QFrame#overlayPanel { background: %15; border: 1px solid %3; border-radius: 4px; }")
      .arg(hex(c.control), hex(c.text), hex(c.borders[3]), hex(c.hover), hex(c.borders[4]),
           hex(c.pressed), hex(c.accent), hex(c.disabledBackground), hex(c.disabledText))
      .arg(hex(c.borders[2]), hex(c.input), hex(c.panel), hex(c.mutedText), hex(c.error),
           hex(c.window), icons);
}

// The palette goes to the whole application and the sheet only to this page and its children; a
// later call for another page replaces the application palette again.
void applyTheme(QWidget& page, Theme theme) {
  QApplication::setPalette(themePalette(theme));
  page.setStyleSheet(themeStyleSheet(theme));
}

}  // namespace lobewright
