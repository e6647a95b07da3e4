#include "ui/subscript_combo_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace lobewright {

namespace {

// Draws the markup in `area`, vertically centred and clipped to it.
void drawMarkup(QPainter& painter, const QString& markup, const QRect& area, const QFont& font,
                const QColor& color) {
  QTextDocument document;
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setHtml(markup);
  painter.save();
  painter.setClipRect(area);
  painter.translate(area.left(), area.top() + (area.height() - document.size().height()) / 2);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, color);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

// The list's rows, drawn as the style draws them, with the text as markup.
class SubscriptDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString markup = subscriptMarkup(item.text);
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    drawMarkup(*painter, markup, area, item.font,
               option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  }
};

}  // namespace

QString subscriptMarkup(const QString& text) {
  QString markup = text.toHtmlEscaped();
  markup.replace(QStringLiteral("ᵢ"), QStringLiteral("<sub>i</sub>"));
  markup.replace(QStringLiteral("𝒇"), QStringLiteral("<sub>f</sub>"));
  return markup;
}

SubscriptComboBox::SubscriptComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new SubscriptDelegate(this));
}

void SubscriptComboBox::paintEvent(QPaintEvent*) {
  // The frame and the arrow as the style draws them, then the current text as markup.
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QString markup = subscriptMarkup(option.currentText);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  QRect area =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  area.adjust(2, 0, 0, 0);  // the style's own label keeps this much from the frame
  drawMarkup(
      painter, markup, area, font(),
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
}

}  // namespace lobewright
