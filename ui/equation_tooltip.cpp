/*
 * Paints the tooltip itself with QPainter: a rounded panel, then a column of the title, two SVG
 * pictures, the optional remark and the note, each placed below the last by a running top offset.
 * setCurve stores the curve code and reload reads the shared-definitions picture and the curve's
 * own picture with the theme's text colour written into them. Reload runs again on the context's
 * language and theme signals, so the pictures follow both. The widget ignores the mouse and focus
 * and starts hidden.
 */
#include "ui/equation_tooltip.h"

#include "ui/equations.h"
#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/settings_window.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace lobewright {

namespace {

constexpr int kPadding = 12;
constexpr int kSpacing = 8;

// The pictures draw in currentColor; Qt's renderer has no colour to give it, so the theme's text
// colour is written in before reading.
std::unique_ptr<QSvgRenderer> picture(const QString& resource, const QColor& colour) {
  QFile file(resource);
  auto renderer = std::make_unique<QSvgRenderer>();
  // An unreadable resource still yields a renderer that was never loaded; it reports invalid, and
  // paintEvent shows the unavailable message in its place.
  if (file.open(QIODevice::ReadOnly)) {
    QByteArray svg = file.readAll();
    svg.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
    renderer->load(svg);
  }
  return renderer;
}

// The picture's rectangle at `top`, centred: its own size, scaled down (never up) to the width.
QRectF pictureRect(const QSvgRenderer& renderer, qreal left, qreal top, qreal width) {
  const QSizeF size = renderer.defaultSize();
  // Example: a picture 400 wide in 300 of room scales by 0.75; one 200 wide keeps its size and is
  // centred 50 in. The floor of 1 avoids dividing by a zero width.
  const qreal scale = std::min<qreal>(1.0, width / std::max<qreal>(1.0, size.width()));
  const QSizeF shown = size * scale;
  return {left + (width - shown.width()) / 2, top, shown.width(), shown.height()};
}

}  // namespace

EquationTooltipView::EquationTooltipView(InterfaceContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  connect(&context_, &InterfaceContext::languageChanged, this, &EquationTooltipView::reload);
  connect(&context_, &InterfaceContext::themeChanged, this, &EquationTooltipView::reload);
  hide();
}

EquationTooltipView::~EquationTooltipView() = default;

void EquationTooltipView::setCurve(std::string_view code) {
  // General_ stays null until a reload with a non-empty code, so the first call always loads even
  // when the code matches.
  if (code == code_ && general_) return;
  code_ = std::string(code);
  reload();
}

bool EquationTooltipView::picturesValid() const {
  return general_ && law_ && general_->isValid() && law_->isValid();
}

void EquationTooltipView::reload() {
  // With no curve set nothing is loaded and paintEvent draws nothing.
  if (code_.empty()) return;
  const QColor& text = themeColors(context_.theme()).text;
  general_ = picture(generalEquationsResource(), text);
  law_ = picture(equationResource(code_), text);
  const EquationTooltipText texts = equationTooltipText(code_, context_.language());
  setAccessibleName(QString::fromStdString(texts.title));
  setAccessibleDescription(
      QString::fromStdString(texts.remark.value_or(std::string()) + ' ' + texts.note));
  update();
}

void EquationTooltipView::paintEvent(QPaintEvent*) {
  if (code_.empty()) return;
  const ThemeColors& colors = themeColors(context_.theme());
  const EquationTooltipText texts = equationTooltipText(code_, context_.language());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colors.borders[4]);
  painter.setBrush(colors.panel);
  // The half-pixel inset keeps the one-pixel border inside the widget's rectangle.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  const qreal left = kPadding;
  const qreal width = this->width() - 2 * kPadding;
  qreal top = kPadding;
  // Each block wraps at the inner width and moves top down by the height it used plus the spacing,
  // so later blocks stack beneath it.
  const auto drawText = [&](const QString& text, const QColor& colour, bool bold) {
    QFont font = this->font();
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    const QRectF area(left, top, width, this->height() - top);
    QRectF used;
    painter.drawText(area, Qt::TextWordWrap, text, &used);
    top += used.height() + kSpacing;
  };
  const auto drawPicture = [&](const std::unique_ptr<QSvgRenderer>& renderer) {
    // A picture that failed to load is replaced by a message in the error colour, and the column
    // carries on below it.
    if (!renderer || !renderer->isValid()) {
      drawText(context_.translate("equationUnavailable"), colors.error, false);
      return;
    }
    const QRectF area = pictureRect(*renderer, left, top, width);
    renderer->render(&painter, area);
    top += area.height() + kSpacing;
  };

  drawText(QString::fromStdString(texts.title), colors.text, true);
  drawPicture(general_);
  drawPicture(law_);
  // The remark appears only when present; the note is always drawn last.
  if (texts.remark) drawText(QString::fromStdString(*texts.remark), colors.mutedText, false);
  drawText(QString::fromStdString(texts.note), colors.mutedText, false);
}

}  // namespace lobewright
