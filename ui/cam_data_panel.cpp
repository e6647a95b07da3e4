/*
 * Shows and edits the cam data: a follower choice, one labelled row per cam field with a warning
 * line under it, and a dynamics group. The constructor creates every widget once. refresh builds a
 * view from the controller's cam model and settings, shows only the rows that view includes, and
 * ends by refreshing the dynamics. Edits go back to the controller through editCam, setFollower
 * and setDynamics. Language changes re-run refresh, and theme changes re-apply the panel's own
 * style sheet.
 */
#include "ui/cam_data_panel.h"

#include "ui/cam_data_field.h"
#include "ui/info_mark.h"
#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/cam_model.h"
#include "workspace/main_controller.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace lobewright {

namespace {

// Used for the grid spacing and the margins. Half of it separates a warning's text from its mark.
constexpr int kSpacing = 8;

QString qt(const std::string& text) {
  return QString::fromStdString(text);
}

// Re-evaluates the style sheet after a dynamic property that it selects on has changed.
void repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

// Room for a number like "-88888,888" and not much more: wide boxes put the digits far from
// their labels.
void fitValueWidth(QWidget* box) {
  // A box is at least as wide as this sample number and at most twice that.
  const int digits = box->fontMetrics().horizontalAdvance(QStringLiteral("-88888,888"));
  box->setMinimumWidth(digits);
  box->setMaximumWidth(digits * 2);
}

}  // namespace

CamDataPanel::CamDataPanel(MainController& controller, InterfaceContext& context, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      context_(context),
      title_(new QLabel(this)),
      followerLabel_(new QLabel(this)),
      follower_(new QComboBox(this)),
      form_(new QGridLayout) {
  setObjectName(QStringLiteral("camDataPanel"));
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  title_->setFont(titleFont);

  // Each item carries its follower type as data, so refresh finds the item by type rather than by
  // position.
  follower_->addItem(QString(), static_cast<int>(FollowerType::flat));
  follower_->addItem(QString(), static_cast<int>(FollowerType::roller));
  followerLabel_->setBuddy(follower_);
  fitValueWidth(follower_);
  // activated fires only on a user's choice, not on setCurrentIndex in refresh, so refresh never
  // sends the follower back to the controller.
  connect(follower_, &QComboBox::activated, this, [this](int index) {
    controller_.setFollower(static_cast<FollowerType>(follower_->itemData(index).toInt()));
  });

  form_->setHorizontalSpacing(kSpacing);
  form_->setVerticalSpacing(kSpacing);
  // The labels take the room and wrap only when the column is narrow; the boxes keep a width
  // for a typical number.
  form_->setColumnStretch(0, 1);
  form_->addWidget(followerLabel_, 0, 0);
  form_->addWidget(follower_, 0, 1);
  // Every field has its rows; refresh() shows those of the current follower.
  addRow(CamField::rotationSpeed, true);
  addRow(CamField::baseRadius, true);
  addRow(CamField::followerLength, false);
  addRow(CamField::followerPositiveLength, false);
  addRow(CamField::followerNegativeLength, false);
  addRow(CamField::rollerRadius, true);
  addRow(CamField::rollerEccentricity, true);
  addRow(CamField::pressureAngle, false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
  layout->setSpacing(kSpacing);
  layout->addWidget(title_);
  layout->addLayout(form_);
  layout->addSpacing(kSpacing);
  // The dynamics widgets must exist before the refresh below, because refresh ends with
  // refreshDynamics.
  layout->addLayout(buildDynamicsGroup());
  layout->addStretch(1);

  connect(&context_, &InterfaceContext::languageChanged, this, &CamDataPanel::refresh);
  connect(&context_, &InterfaceContext::themeChanged, this, &CamDataPanel::applyThemeColours);
  // Run last, when every widget exists, to set the colours and all the texts.
  applyThemeColours();
  refresh();
}

void CamDataPanel::addRow(CamField field, bool editable) {
  // row.field stays null for read-only rows. refresh and field() rely on that null to tell the two
  // kinds of row apart.
  Row row;
  row.label = new QLabel(this);
  row.label->setWordWrap(true);  // a narrow column wraps the long labels instead of clipping
  if (editable) {
    row.field = new CamDataField(this);
    row.box = row.field;
    // The lambda captures its own field, so each box reports under the field it belongs to.
    connect(row.field, &CamDataField::textReported, this,
            [this, field](const QString& text) { forward(field, text); });
  } else {
    row.box = new QLineEdit(this);
    row.box->setReadOnly(true);
    row.box->setFocusPolicy(Qt::ClickFocus);  // selectable for copying, not a Tab stop
    row.box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  row.label->setBuddy(row.box);
  fitValueWidth(row.box);

  // The warning line starts hidden. refresh shows it only when the view has a warning for its
  // field.
  row.warningLine = new QWidget(this);
  auto* line = new QHBoxLayout(row.warningLine);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(kSpacing / 2);
  // The sign and the text in one label, so that a wrapped text stays next to its sign.
  row.warningText = new QLabel(row.warningLine);
  row.warningText->setWordWrap(true);
  row.warningText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The panel's style sheet colours this role with the theme's error colour.
  row.warningText->setProperty("role", QStringLiteral("error"));
  row.warningMark = new InfoMark(row.warningLine);
  // Under the field across both columns, ending where the box ends, so that the text does not
  // wrap into the box's width.
  line->addWidget(row.warningText, 1);
  line->addWidget(row.warningMark, 0, Qt::AlignVCenter);
  row.warningLine->hide();

  // Each field takes two grid rows. With the follower at row 0, the first field goes at row 1 with
  // its warning at row 2, and the next field goes at row 3.
  const int at = form_->rowCount();
  form_->addWidget(row.label, at, 0);
  form_->addWidget(row.box, at, 1);
  form_->addWidget(row.warningLine, at + 1, 0, 1, 2);
  // The row is stored under its field, and refresh and the accessors find it there.
  rows_[field] = row;
}

void CamDataPanel::refresh() {
  const auto& settings = controller_.settings();
  // The view is rebuilt on each call from the cam model, the display settings and the current
  // language.
  const CamPanelView view = camPanelView(camPanelInput(controller_.camModel()),
                                         {.decimals = settings.displayDecimalPlaces,
                                          .unit = settings.measurementUnit,
                                          .speedUnit = settings.rotationSpeedUnit,
                                          .language = context_.language()});

  title_->setText(qt(view.title));
  followerLabel_->setText(qt(view.followerTypeLabel));
  follower_->setItemText(0, qt(view.flatLabel));
  follower_->setItemText(1, qt(view.rollerLabel));
  follower_->setCurrentIndex(follower_->findData(static_cast<int>(view.follower)));
  follower_->setAccessibleName(qt(view.followerTypeLabel));

  for (auto& [field, row] : rows_) {
    // Rows the view leaves out are hidden. With no view, warned is false, so their warning lines
    // are hidden too.
    const CamFieldView* shown = view.find(field);
    row.label->setVisible(shown != nullptr);
    row.box->setVisible(shown != nullptr);
    const bool warned = shown && shown->warning;
    row.warningLine->setVisible(warned);
    // The property is set and the style re-applied only when the warning state changes, because
    // repolishing costs a full style pass.
    if (row.box->property("invalid").toBool() != warned) {
      row.box->setProperty("invalid", warned);
      repolish(row.box);
    }
    // Hidden rows keep their last texts until they are shown again.
    if (!shown) continue;
    row.label->setText(qt(shown->label));
    row.box->setAccessibleName(qt(shown->label));
    row.box->setPlaceholderText(qt(shown->placeholder));
    // Editable boxes go through the field's state, which holds back the model's text while the
    // user types. Read-only boxes are written only when their text differs.
    if (row.field) {
      row.field->setFormat(view.decimals, shown->displayScale, context_.language());
      row.field->setModelText(shown->text);
    } else if (row.box->text() != qt(shown->text)) {
      row.box->setText(qt(shown->text));
    }
    if (warned) {
      row.warningText->setText(QStringLiteral("⚠ ") + qt(shown->warning->text));
      row.warningMark->setInfo(qt(shown->warning->tooltip));
      // The warning also becomes the box's tooltip, and is cleared from it once the warning is
      // gone.
      row.box->setToolTip(qt(shown->warning->text));
    } else {
      row.box->setToolTip(QString());
    }
  }
  // Every refresh also refreshes the dynamics group.
  refreshDynamics();
}

QLayout* CamDataPanel::buildDynamicsGroup() {
  auto* group = new QVBoxLayout;
  group->setSpacing(kSpacing);
  dynamicsTitle_ = new QLabel(this);
  QFont titleFont = dynamicsTitle_->font();
  titleFont.setBold(true);
  dynamicsTitle_->setFont(titleFont);
  group->addWidget(dynamicsTitle_);

  dynamicsForm_ = new QGridLayout;
  dynamicsForm_->setHorizontalSpacing(kSpacing);
  dynamicsForm_->setVerticalSpacing(kSpacing);
  dynamicsForm_->setColumnStretch(0, 1);
  // One label and one editable box per dynamics field, stored under the field so refreshDynamics
  // can find them.
  for (const DynamicsField field : kDynamicsFields) {
    auto* label = new QLabel(this);
    label->setWordWrap(true);
    auto* box = new CamDataField(this);
    label->setBuddy(box);
    fitValueWidth(box);
    connect(box, &CamDataField::textReported, this, [this, field](const QString& text) {
      // When the text cannot be applied, nothing comes back and the controller's dynamics stay as
      // they were.
      if (auto edited = withDynamicsText(controller_.dynamics(), field, text.toStdString())) {
        controller_.setDynamics(std::move(*edited));
      }
    });
    const int at = dynamicsForm_->rowCount();
    dynamicsForm_->addWidget(label, at, 0);
    dynamicsForm_->addWidget(box, at, 1);
    dynamicsLabels_[field] = label;
    dynamicsFields_[field] = box;
  }
  group->addLayout(dynamicsForm_);

  // The figures are one selectable text, a label and a value per line, so they copy as a block.
  for (QLabel** text : {&dynamicsNote_, &dynamicsFigures_, &dynamicsWarnings_}) {
    *text = new QLabel(this);
    (*text)->setWordWrap(true);
    (*text)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    group->addWidget(*text);
  }
  dynamicsNote_->setTextFormat(Qt::PlainText);
  // The figures use rich text for their table. The note and warnings are plain text, so nothing in
  // them is read as markup.
  dynamicsFigures_->setTextFormat(Qt::RichText);
  dynamicsWarnings_->setTextFormat(Qt::PlainText);
  dynamicsNote_->setProperty("role", QStringLiteral("muted"));
  dynamicsWarnings_->setProperty("role", QStringLiteral("error"));
  return group;
}

void CamDataPanel::refreshDynamics() {
  const std::optional<DynamicsOutcome> outcome = controller_.dynamicsOutcome();
  // Without an outcome, a null pointer is passed on to the view builder.
  const DynamicsPanelView view =
      dynamicsPanelView(controller_.dynamics(), outcome ? &*outcome : nullptr,
                        controller_.settings().displayDecimalPlaces, context_.language());
  dynamicsTitle_->setText(qt(view.title));
  for (const DynamicsFieldView& shown : view.fields) {
    dynamicsLabels_[shown.field]->setText(qt(shown.label));
    CamDataField* box = dynamicsFields_[shown.field];
    box->setAccessibleName(qt(shown.label));
    box->setPlaceholderText(qt(shown.placeholder));
    // Dynamics values are shown with a scale of 1, that is, unconverted.
    box->setFormat(view.decimals, 1, context_.language());
    box->setModelText(shown.text);
  }
  dynamicsNote_->setText(view.note ? qt(*view.note) : QString());
  dynamicsNote_->setVisible(view.note.has_value());
  // Labels on the left and values on the right, as in the form above.
  QString figures;
  for (const DynamicsFigure& figure : view.figures) {
    // Label and value are escaped because they go into rich text.
    figures += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                   .arg(qt(figure.label).toHtmlEscaped(), qt(figure.value).toHtmlEscaped());
  }
  dynamicsFigures_->setText(QStringLiteral("<table width=\"100%\" cellspacing=\"2\">") + figures +
                            QStringLiteral("</table>"));
  // With no figures, the empty table is hidden.
  dynamicsFigures_->setVisible(!view.figures.empty());
  QStringList warnings;
  for (const std::string& warning : view.warnings) warnings << QStringLiteral("⚠ ") + qt(warning);
  // One warning per line, each with the warning sign in front.
  dynamicsWarnings_->setText(warnings.join(QLatin1Char('\n')));
  dynamicsWarnings_->setVisible(!warnings.isEmpty());
}

CamDataField* CamDataPanel::field(CamField field) const {
  // at() throws for a field without a row. For read-only rows this returns null.
  return rows_.at(field).field;
}

QLineEdit* CamDataPanel::box(CamField field) const {
  return rows_.at(field).box;
}

QLabel* CamDataPanel::label(CamField field) const {
  return rows_.at(field).label;
}

QLabel* CamDataPanel::warningText(CamField field) const {
  return rows_.at(field).warningText;
}

InfoMark* CamDataPanel::warningMark(CamField field) const {
  return rows_.at(field).warningMark;
}

void CamDataPanel::forward(CamField field, const QString& text) {
  // The raw text is passed on: the controller decides what it means.
  controller_.editCam(field, text.toStdString());
}

void CamDataPanel::applyThemeColours() {
  const ThemeColors& c = themeColors(context_.theme());
  // The page's style sheet draws the boxes; the panel adds the invalid border, the read-only
  // background and its own colours for the warning lines, so it reads the same outside a page.
  setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { border: 1px solid %1; }"
                               "QLineEdit[readOnly=\"true\"] { background: %2; }"
                               "QLabel[role=\"error\"] { color: %1; }"
                               "QLabel[role=\"muted\"] { color: %3; }"
                               "InfoMark { color: %3; }"
                               "InfoMark:focus { color: %4; }")
                    .arg(c.error.name(), c.control.name(), c.mutedText.name(), c.accent.name()));
}

}  // namespace lobewright
