/*
 * Lays out the body of the solutions window: a bar of sort criteria with an info mark, an optional
 * limit note, a scrolling column of solution cards, and a footer with page arrows and the use
 * button. The panel holds a pointer to a SolutionsView it does not own, and that view holds all of
 * the browsing state. Each change of criterion, page or selection goes to the view first. Then
 * refresh resets the buttons, note and page text, and showCards rebuilds every card through
 * measureCards, solutionCard and chipGrid. A theme change restyles the panel with one style sheet
 * and repolishes the cards already built.
 */
#include "ui/solutions_panel.h"

#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/curve_labels.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace lobewright {

namespace {

// The layout's one spacing unit.
constexpr int kUnit = 8;
// Chips wrap after this many segments, so a long cycle grows the card downwards and every
// column still holds the same segment in every card.
constexpr int kChipsPerRow = 12;

// The criteria in button order: index i here is button id i in criterionGroup_, criteria_[i] and
// kCriterionKeys[i], so these must stay in the same order.
constexpr std::array kCriteria{SortCriterion::acceleration, SortCriterion::jerk,
                               SortCriterion::compact, SortCriterion::pressure};

// Translation keys of the criteria, in the same order as kCriteria.
constexpr std::array<std::string_view, 4> kCriterionKeys{
    "correctionAcceleration", "correctionJerk", "correctionCompact", "correctionPressureAngle"};

// A code counts as custom if it is either generic custom code or matches the id of any curve in
// the snapshot's custom list, found by a linear scan.
bool isCustom(std::string_view code, std::span<const CustomCurveDefinition> custom) {
  return code == "CUSTOM_POLYNOMIAL" || code == "CUSTOM_BSPLINE" ||
         std::any_of(custom.begin(), custom.end(),
                     [&](const CustomCurveDefinition& curve) { return curve.id == code; });
}

QString messageText(const InterfaceContext& context, const Message& message) {
  return context.translate(message.key, message.params);
}

// Style sheet property selectors are matched when a widget is polished, so a widget must be
// unpolished and polished again before a changed sheet or property shows.
void repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

}  // namespace

// Strong focus and hover tracking let the :focus and :hover style rules apply and let the keyboard
// activate a card.
SolutionCardWidget::SolutionCardWidget(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("solutionCard"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

// Fires only for a left-button release that is still inside the card, so pressing and then
// dragging off the card cancels the click.
void SolutionCardWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit activated();
  }
  QFrame::mouseReleaseEvent(event);
}

// Return, Enter and Space activate a focused card and are consumed; any other key is passed on to
// QFrame.
void SolutionCardWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    emit activated();
    return;
  }
  QFrame::keyPressEvent(event);
}

// cardsHost_ starts without a parent; scroll_->setWidget below reparents it into the scroll area.
SolutionsPanel::SolutionsPanel(InterfaceContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      sortLabel_(new QLabel(this)),
      criterionGroup_(new QButtonGroup(this)),
      info_(new QLabel(QStringLiteral("i"), this)),
      note_(new QLabel(this)),
      scroll_(new QScrollArea(this)),
      cardsHost_(new QWidget),
      cardsLayout_(new QVBoxLayout(cardsHost_)),
      previous_(new QPushButton(QStringLiteral("\u2039"), this)),
      pageText_(new QLabel(this)),
      next_(new QPushButton(QStringLiteral("\u203a"), this)),
      use_(new QPushButton(this)) {
  setObjectName(QStringLiteral("solutionsPanel"));

  auto* sortBar = new QGridLayout;
  sortBar->setHorizontalSpacing(2 * kUnit);
  sortBar->setVerticalSpacing(kUnit);
  sortBar->addWidget(sortLabel_, 0, 0);
  // Two criteria per grid row: i = 0 and 1 go to row 0, columns 1 and 2, and i = 2 and 3 go to row
  // 1, columns 1 and 2. Column 0 holds the label.
  for (std::size_t i = 0; i < kCriteria.size(); ++i) {
    criteria_[i] = new QRadioButton(this);
    criterionGroup_->addButton(criteria_[i], static_cast<int>(i));
    sortBar->addWidget(criteria_[i], static_cast<int>(i / 2), static_cast<int>(1 + i % 2));
  }
  info_->setObjectName(QStringLiteral("infoMark"));
  info_->setAlignment(Qt::AlignCenter);
  info_->setFixedSize(2 * kUnit, 2 * kUnit);
  // The info mark follows the first row, and column 4 takes all spare width so the bar stays
  // packed to the left.
  sortBar->addWidget(info_, 0, 3, Qt::AlignVCenter);
  sortBar->setColumnStretch(4, 1);

  note_->setObjectName(QStringLiteral("limitNote"));
  note_->setWordWrap(true);

  cardsLayout_->setContentsMargins(0, 0, kUnit, 0);  // room beside the scroll bar
  cardsLayout_->setSpacing(kUnit / 2);
  scroll_->setObjectName(QStringLiteral("solutionsScroll"));
  scroll_->setWidget(cardsHost_);
  // With a resizable host the cards stretch to the viewport's width; the horizontal bar appears
  // only when the fixed-size chips need more than that.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  for (QPushButton* arrow : {previous_, next_}) {
    arrow->setObjectName(QStringLiteral("pageArrow"));
    arrow->setFixedWidth(4 * kUnit);
  }
  pageText_->setAlignment(Qt::AlignCenter);
  pageText_->setMinimumWidth(16 * kUnit);

  auto* footer = new QHBoxLayout;
  footer->setSpacing(kUnit);
  footer->addWidget(previous_);
  footer->addWidget(pageText_);
  footer->addWidget(next_);
  footer->addStretch(1);
  footer->addWidget(use_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2 * kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit);
  layout->setSpacing(kUnit);
  layout->addLayout(sortBar);
  layout->addWidget(note_);
  layout->addWidget(scroll_, 1);
  layout->addLayout(footer);

  // idClicked gives the button's index, which kCriteria.at maps back to a criterion; without a
  // view the click does nothing.
  connect(criterionGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    if (view_ == nullptr) return;
    view_->setCriterion(kCriteria.at(static_cast<std::size_t>(id)));
    refresh();
  });
  // refresh already disables an arrow at the end of the list; the view is checked again here
  // before the page changes.
  connect(previous_, &QPushButton::clicked, this, [this] {
    if (view_ != nullptr && view_->hasPreviousPage()) goToPage(view_->page() - 1);
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    if (view_ != nullptr && view_->hasNextPage()) goToPage(view_->page() + 1);
  });
  connect(use_, &QPushButton::clicked, this, &SolutionsPanel::useSelectedClicked);
  connect(&context_, &InterfaceContext::languageChanged, this, &SolutionsPanel::retranslate);
  connect(&context_, &InterfaceContext::themeChanged, this, &SolutionsPanel::applyLook);

  // Look first, then texts; retranslate ends in refresh, which with no view yet leaves every
  // button disabled and the card column empty.
  applyLook();
  retranslate();
}

// A criterion's button sits at that criterion's index in kCriteria.
QRadioButton* SolutionsPanel::criterionButton(SortCriterion criterion) const {
  const auto found = std::find(kCriteria.begin(), kCriteria.end(), criterion);
  return criteria_.at(static_cast<std::size_t>(found - kCriteria.begin()));
}

// Only direct children of the host are returned, so the labels inside each card are not included.
QList<SolutionCardWidget*> SolutionsPanel::cards() const {
  return cardsHost_->findChildren<SolutionCardWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Only the pointer is kept, so the caller must keep the view alive or set null before it goes, as
// SolutionsPage::reload does.
void SolutionsPanel::setView(SolutionsView* view) {
  view_ = view;
  refresh();
}

void SolutionsPanel::refresh() {
  // The group keeps one choice checked; without a criterion none may be.
  criterionGroup_->setExclusive(false);
  // Buttons follow the view: a criterion the view reports as unavailable is disabled, and only the
  // view's current criterion is checked.
  for (std::size_t i = 0; i < kCriteria.size(); ++i) {
    const bool available = view_ != nullptr && view_->criterionAvailable(kCriteria[i]);
    criteria_[i]->setEnabled(available);
    criteria_[i]->setChecked(view_ != nullptr && view_->criterion() == kCriteria[i]);
  }
  criterionGroup_->setExclusive(true);

  // With no note from the view, the label is hidden and its text is cleared so an old message does
  // not stay behind.
  const auto note = view_ != nullptr ? view_->limitNote() : std::nullopt;
  note_->setVisible(note.has_value());
  note_->setText(note ? messageText(context_, *note) : QString());

  previous_->setEnabled(view_ != nullptr && view_->hasPreviousPage());
  next_->setEnabled(view_ != nullptr && view_->hasNextPage());
  pageText_->setText(view_ != nullptr ? messageText(context_, view_->pageText()) : QString());
  // The use button needs nothing but a view; the page closes the window when it is clicked.
  use_->setEnabled(view_ != nullptr);
  showCards();
}

// Callers check hasPreviousPage or hasNextPage first. A new page starts at the top, which
// overrides the scroll position that refresh restored.
void SolutionsPanel::goToPage(std::size_t page) {
  view_->setPage(page);
  refresh();
  scroll_->verticalScrollBar()->setValue(0);
}

// One width for every chip and every title of the page, so the columns line up; title and badge
// sit on the first row of chips, as tall as a chip.
struct SolutionsPanel::CardMeasures {
  int chipWidth = 0;
  int chipHeight = 0;
  int titleWidth = 0;
  int badgeWidth = 0;
  QFont badgeFont;
};

void SolutionsPanel::showCards() {
  // Cards are rebuilt with every change; a page holds at most forty.
  const int keptScroll = scroll_->verticalScrollBar()->value();
  // A card may be the one whose click led here: it goes once its event is over.
  for (SolutionCardWidget* card : cards()) {
    // Hidden and detached now, so cards() and the layout see only the new cards; deleteLater frees
    // the card only after the current event.
    card->hide();
    card->setParent(nullptr);
    card->deleteLater();
  }
  while (QLayoutItem* item = cardsLayout_->takeAt(0)) delete item;
  if (view_ == nullptr) return;

  const auto shown = view_->cards(context_.language());
  // The sizes are measured over the whole page before any card is built, so every card uses the
  // same chip, title and badge widths.
  const CardMeasures measures = measureCards(shown);
  for (const auto& entry : shown) cardsLayout_->addWidget(solutionCard(entry, measures));
  cardsLayout_->addStretch(1);
  // Restores the position read at the top, so selecting a card does not make the list jump.
  scroll_->verticalScrollBar()->setValue(keptScroll);
}

SolutionsPanel::CardMeasures SolutionsPanel::measureCards(
    const std::vector<SolutionCard>& shown) const {
  const auto& custom = view_->snapshot().customCurves;
  const Language language = context_.language();
  const QFontMetrics metrics(font());
  CardMeasures measures;
  // Chip width starts at 5 units (40 px) and grows to the widest short code plus 2 units; for
  // example, a code 30 px wide gives max(40, 30 + 16) = 46.
  measures.chipWidth = 5 * kUnit;
  for (const auto& entry : shown) {
    for (const std::string& code : *entry.sequence) {
      measures.chipWidth = std::max(
          measures.chipWidth, metrics.horizontalAdvance(
                                  QString::fromStdString(curveShortCode(code, custom, language))) +
                                  2 * kUnit);
    }
    // The title width is the widest translated solution number on the page plus one unit.
    measures.titleWidth = std::max(
        measures.titleWidth, metrics.horizontalAdvance(context_.translate(
                                 "solutionNumber", {{"number", std::to_string(entry.number)}})) +
                                 kUnit);
  }
  // A chip's height: its text, padding and border.
  measures.chipHeight = metrics.height() + 6;
  // The badge is bold, so it is measured in the bold font. Every card reserves this width, even an
  // unselected one.
  measures.badgeFont = font();
  measures.badgeFont.setBold(true);
  measures.badgeWidth =
      QFontMetrics(measures.badgeFont).horizontalAdvance(context_.translate("selectedSolution")) +
      2 * kUnit;
  return measures;
}

// A card: its number, the sequence's chips over its peaks, and the badge of the selected one.
SolutionCardWidget* SolutionsPanel::solutionCard(const SolutionCard& entry,
                                                 const CardMeasures& measures) {
  auto* card = new SolutionCardWidget(cardsHost_);
  // This property drives the card's [selected="true"] style rule.
  card->setProperty("selected", entry.selected);
  auto* row = new QHBoxLayout(card);
  // Margins are 1.5 units (12 px) at left and right and one unit at top and bottom.
  row->setContentsMargins(kUnit + kUnit / 2, kUnit, kUnit + kUnit / 2, kUnit);
  row->setSpacing(2 * kUnit);

  auto* title = new QLabel(
      context_.translate("solutionNumber", {{"number", std::to_string(entry.number)}}), card);
  title->setObjectName(QStringLiteral("solutionTitle"));
  // The title takes the page-wide width and the chip height and aligns to the top, so it lines up
  // with the first row of chips in every card.
  title->setFixedSize(measures.titleWidth, measures.chipHeight);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(title, 0, Qt::AlignTop);

  QGridLayout* chips = chipGrid(card, *entry.sequence, measures);
  // The sequence's peaks under its laws, so that cards compare without opening each.
  auto* figures = new QLabel(QString::fromStdString(entry.figures), card);
  figures->setObjectName(QStringLiteral("solutionFigures"));
  figures->setProperty("role", QStringLiteral("muted"));
  auto* body = new QVBoxLayout;
  body->setSpacing(kUnit / 2);
  body->addLayout(chips);
  body->addWidget(figures);
  row->addLayout(body);
  row->addStretch(1);

  // An unselected card still gets an empty badge of full width, so the row lays out the same in
  // every card.
  auto* badge =
      new QLabel(entry.selected ? context_.translate("selectedSolution") : QString(), card);
  badge->setObjectName(QStringLiteral("selectedBadge"));
  badge->setFont(measures.badgeFont);
  badge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  badge->setFixedSize(measures.badgeWidth, measures.chipHeight);
  row->addWidget(badge, 0, Qt::AlignTop);

  // The codes are copied into the handler because entry belongs to a list that showCards discards
  // long before any click.
  QStringList codes;
  for (const std::string& code : *entry.sequence) codes.append(QString::fromStdString(code));
  // A click makes the view select the sequence and refreshes, which rebuilds every card including
  // this one. It then emits the captured codes, which stay valid because the card is only deleted
  // later.
  connect(card, &SolutionCardWidget::activated, this, [this, codes] {
    if (view_ == nullptr) return;
    CurveSequence chosen;
    for (const QString& code : codes) chosen.push_back(code.toStdString());
    view_->select(std::move(chosen));
    refresh();
    emit solutionClicked(codes);
  });
  return card;
}

// The sequence's curves as chips, kChipsPerRow to a row.
QGridLayout* SolutionsPanel::chipGrid(QWidget* card, const CurveSequence& sequence,
                                      const CardMeasures& measures) const {
  const auto& custom = view_->snapshot().customCurves;
  const Language language = context_.language();
  auto* chips = new QGridLayout;
  chips->setHorizontalSpacing(kUnit / 2);
  chips->setVerticalSpacing(kUnit / 2);
  // Chip i goes to row i / 12 and column i % 12; for example, the thirteenth curve (i = 12) starts
  // row 1 at column 0.
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    const std::string& code = sequence[i];
    auto* chip = new QLabel(QString::fromStdString(curveShortCode(code, custom, language)), card);
    chip->setObjectName(QStringLiteral("curveChip"));
    // The code W is styled as a dwell, custom codes as custom, and any other code as a law; the
    // kind property selects the matching chip rule.
    chip->setProperty("kind", code == "W"              ? QStringLiteral("dwell")
                              : isCustom(code, custom) ? QStringLiteral("custom")
                                                       : QStringLiteral("law"));
    chip->setToolTip(QString::fromStdString(curveTooltip(code, custom, language)));
    chip->setAlignment(Qt::AlignCenter);
    chip->setFixedSize(measures.chipWidth, measures.chipHeight);
    chips->addWidget(chip, static_cast<int>(i) / kChipsPerRow, static_cast<int>(i) % kChipsPerRow);
  }
  return chips;
}

// Sets the fixed texts, then calls refresh, because the note, the page text and the cards also
// hold translated text.
void SolutionsPanel::retranslate() {
  sortLabel_->setText(context_.translate("classifyBy"));
  for (std::size_t i = 0; i < kCriteria.size(); ++i) {
    criteria_[i]->setText(context_.translate(kCriterionKeys[i]));
  }
  const QString classificationNote = context_.translate("possibleSolutionsClassificationNote");
  info_->setToolTip(classificationNote);
  info_->setAccessibleName(classificationNote);
  // The arrows show only a glyph, so the translated page names go to their accessible names and
  // tooltips.
  previous_->setAccessibleName(context_.translate("previousPage"));
  previous_->setToolTip(previous_->accessibleName());
  next_->setAccessibleName(context_.translate("nextPage"));
  next_->setToolTip(next_->accessibleName());
  use_->setText(context_.translate("useSelectedSolution"));
  refresh();
}

// The selected-card, custom-chip and note colours blend toward the accent more strongly in the
// dark theme; a selected card, for example, uses 0.08 in the light theme and 0.16 in the dark one.
void SolutionsPanel::applyLook() {
  const ThemeColors& c = themeColors(context_.theme());
  const bool light = context_.theme() == Theme::light;
  const QColor cardColour = light ? c.input : c.control;
  const QColor selected = blend(cardColour, c.accent, light ? 0.08 : 0.16);
  const QColor custom = blend(cardColour, c.accent, light ? 0.10 : 0.22);
  const QColor note = blend(c.window, c.accent, light ? 0.08 : 0.14);
  // Each arg call replaces the lowest-numbered markers left, so the first call fills %1 to %9 and
  // the second fills %10 to %15 in order.
  setStyleSheet(
      QStringLiteral(
          "QScrollArea#solutionsScroll, QScrollArea#solutionsScroll > QWidget > QWidget"
          " { background: transparent; }"
          "QFrame#solutionCard { background: %1; border: 1px solid %2; border-radius: 4px; }"
          "QFrame#solutionCard:hover { border-color: %3; }"
          "QFrame#solutionCard[selected=\"true\"] { background: %4; border-color: %5; }"
          "QFrame#solutionCard:focus { border-color: %5; }"
          "QLabel#solutionTitle { color: %6; }"
          "QLabel#selectedBadge { color: %5; }"
          "QLabel#curveChip { border: 1px solid %7; border-radius: 3px; padding: 2px 0px;"
          " background: %8; color: %6; }"
          "QLabel#curveChip[kind=\"dwell\"] { background: transparent; color: %9;"
          " border-style: dashed; }"
          "QLabel#curveChip[kind=\"custom\"] { background: %10; border-color: %5; }"
          "QLabel#limitNote { background: %11; color: %6; border-left: 3px solid %5;"
          " padding: 8px; }"
          "QLabel#infoMark { color: %5; border: 1px solid %5; border-radius: 8px;"
          " font-weight: bold; font-family: serif; }"
          "QPushButton#pageArrow { font-size: 16px; font-weight: bold; padding: 0px; }"
          // The base theme draws no radio buttons of its own; in the dark one Fusion's are
          // hardly visible.
          "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %12;"
          " border-radius: 7px; background: %13; }"
          "QRadioButton::indicator:hover { border-color: %5; }"
          "QRadioButton::indicator:checked { border: 4px solid %5; width: 6px; height: 6px; }"
          "QRadioButton::indicator:disabled { border-color: %14; background: %15; }"
          "QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }"
          "QScrollBar::handle:vertical { background: %14; border-radius: 4px; min-height: 32px;"
          " margin: 0px 1px; }"
          "QScrollBar::handle:vertical:hover { background: %12; }"
          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
          " { background: transparent; }")
          .arg(hex(cardColour), hex(c.borders[2]), hex(c.borders[4]), hex(selected), hex(c.accent),
               hex(c.text), hex(c.borders[3]), hex(light ? c.control : c.window), hex(c.mutedText))
          .arg(hex(custom), hex(note), hex(c.borders[4]), hex(c.input), hex(c.borders[3]),
               hex(c.disabledBackground)));
  // Cards built before this call were polished under the old sheet; repolishing makes them pick up
  // the new colours now.
  for (SolutionCardWidget* card : cards()) repolish(card);
}

}  // namespace lobewright
