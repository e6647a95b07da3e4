/*
 * Builds the correction form inside a scroll area above an OK and Cancel footer: objectives,
 * methods, advanced variation limits and locks, the ranked solutions, and a comparison of the
 * selected solution with the project. The panel keeps no choices of its own. Every user edit goes
 * through change(), which edits the attached CorrectionDialog and then calls refresh(). refresh()
 * rewrites each control from the dialog's state and rebuilds the solution cards, metric tiles and
 * table from scratch. setDialog attaches or detaches the dialog and rebuilds the lock rows for its
 * snapshot. Texts follow the interface context's language and theme signals.
 */
#include "ui/correction_panel.h"

#include "ui/interface_context.h"
#include "ui/numeric_field.h"
#include "ui/theme.h"
#include "workspace/correction_policy.h"

#include <QButtonGroup>
#include <QCheckBox>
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
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lobewright {

namespace {

// The layout's one spacing unit.
constexpr int kUnit = 8;

// QString::fromStdString reads the bytes as UTF-8.
QString text(const std::string& value) {
  return QString::fromStdString(value);
}

// The object name ties the label to the bold QLabel#sectionTitle rule in applyLook.
QLabel* sectionTitle(QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setObjectName(QStringLiteral("sectionTitle"));
  return title;
}

// Widgets of a rebuilt list go once the event that led here is over (it may be one of theirs).
void clearLayout(QLayout* layout) {
  // takeAt(0) is called until it returns null. Hiding and unparenting each widget removes it from
  // view and from its section's children at once, so solutionCards() and failureLabels() never
  // return a widget that is still waiting for deleteLater.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace

CorrectionSolutionCard::CorrectionSolutionCard(QWidget* parent) : QFrame(parent) {
  // WA_Hover lets the stylesheet's :hover border apply. The object name selects the card rules in
  // applyLook.
  setObjectName(QStringLiteral("solutionCard"));
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

void CorrectionSolutionCard::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release inside the card activates it, so pressing and then dragging out of
  // the card selects nothing. The base class still receives every release.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit activated();
  }
  QFrame::mouseReleaseEvent(event);
}

CorrectionPanel::CorrectionPanel(InterfaceContext& context, Variant variant, QWidget* parent)
    : QWidget(parent),
      context_(context),
      variant_(variant),
      header_(new QWidget(this)),
      title_(new QLabel(header_)),
      criterion_(new QLabel(header_)),
      close_(new QPushButton(QStringLiteral("\u00d7"), header_)),
      scroll_(new QScrollArea(this)),
      objectiveGroup_(new QButtonGroup(this)),
      methodGroup_(new QButtonGroup(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
  // Steps run in a fixed order: the body sections are added top to bottom, arrange() puts the body
  // in the scroll area, and then signals are connected. retranslate() comes last and ends in
  // refresh(), so the controls start out matching whatever dialog is attached, and all of them are
  // disabled while there is none.
  setObjectName(QStringLiteral("correctionPanel"));
  buildHeader();
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("correctionBody"));
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, kUnit, 0);  // room beside the scroll bar
  layout->setSpacing(kUnit);
  buildObjectives(body, layout);
  buildMethods(body, layout);
  buildAdvancedOptions(body, layout);
  buildSolutionsSection(body, layout);
  buildComparisonSection(body, layout);
  // The stretch keeps the sections at the top when the body is shorter than the scroll area.
  layout->addStretch(1);
  arrange(body);
  connectControls();
  applyLook();
  retranslate();
}

// The in-page header: title and criterion beside the close button.
void CorrectionPanel::buildHeader() {
  title_->setObjectName(QStringLiteral("dialogTitle"));
  criterion_->setProperty("role", QStringLiteral("muted"));
  criterion_->setWordWrap(true);
  close_->setObjectName(QStringLiteral("closeButton"));
  close_->setFixedSize(4 * kUnit, 4 * kUnit);
  auto* headerText = new QVBoxLayout;
  headerText->setSpacing(kUnit / 2);
  headerText->addWidget(title_);
  headerText->addWidget(criterion_);
  auto* headerLayout = new QHBoxLayout(header_);
  headerLayout->setContentsMargins(0, 0, 0, kUnit);
  headerLayout->addLayout(headerText, 1);
  headerLayout->addWidget(close_, 0, Qt::AlignTop);
  // Only the in-page variant shows this header. In the window variant, close_ stays hidden.
  header_->setVisible(variant_ == Variant::inPage);
}

// The objectives: two rows of three.
void CorrectionPanel::buildObjectives(QWidget* body, QVBoxLayout* layout) {
  objectiveTitle_ = sectionTitle(body);
  layout->addWidget(objectiveTitle_);
  auto* objectives = new QGridLayout;
  objectives->setHorizontalSpacing(2 * kUnit);
  objectives->setVerticalSpacing(kUnit / 2);
  for (std::size_t i = 0; i < kCorrectionObjectives.size(); ++i) {
    objectives_[i] = new QRadioButton(body);
    // The button id is the index into kCorrectionObjectives, which connectControls turns back into
    // an objective. Position i goes to row i/3, column i%3; for example, i=4 lands at row 1,
    // column 1.
    objectiveGroup_->addButton(objectives_[i], static_cast<int>(i));
    objectives->addWidget(objectives_[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
  }
  layout->addLayout(objectives);
  layout->addSpacing(kUnit);
}

// The methods: three rows of two, then the eccentricity.
void CorrectionPanel::buildMethods(QWidget* body, QVBoxLayout* layout) {
  methodTitle_ = sectionTitle(body);
  layout->addWidget(methodTitle_);
  auto* methods = new QGridLayout;
  methods->setHorizontalSpacing(2 * kUnit);
  methods->setVerticalSpacing(kUnit / 2);
  for (std::size_t i = 0; i < kCorrectionModes.size(); ++i) {
    methods_[i] = new QRadioButton(body);
    // As with the objectives, the id is the index into kCorrectionModes. The grid is two columns
    // wide, so i=5 lands at row 2, column 1.
    methodGroup_->addButton(methods_[i], static_cast<int>(i));
    methods->addWidget(methods_[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
  }
  layout->addLayout(methods);
  eccentricity_ = new QCheckBox(body);
  layout->addWidget(eccentricity_);
}

// The advanced options behind their toggle, closed at first: the variation limits and the locks.
void CorrectionPanel::buildAdvancedOptions(QWidget* body, QVBoxLayout* layout) {
  advancedToggle_ = new QToolButton(body);
  advancedToggle_->setObjectName(QStringLiteral("advancedToggle"));
  // The toggle only records whether the section is open. Whether advanced_ is actually shown also
  // depends on the dialog, in connectControls and in refresh.
  advancedToggle_->setCheckable(true);
  advancedToggle_->setAutoRaise(true);
  advancedToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  advancedToggle_->setArrowType(Qt::RightArrow);
  layout->addWidget(advancedToggle_, 0, Qt::AlignLeft);
  advanced_ = new QWidget(body);
  advanced_->setObjectName(QStringLiteral("advancedOptions"));
  auto* advancedLayout = new QVBoxLayout(advanced_);
  advancedLayout->setContentsMargins(3 * kUnit, 0, 0, 0);
  advancedLayout->setSpacing(kUnit);
  variation_ = new QCheckBox(advanced_);
  advancedLayout->addWidget(variation_);
  auto* limits = new QGridLayout;
  limits->setHorizontalSpacing(2 * kUnit);
  limits->setVerticalSpacing(kUnit / 2);
  betaPercentLabel_ = new QLabel(advanced_);
  deltaPercentLabel_ = new QLabel(advanced_);
  // The fields start with empty options. setDialog gives them the project's decimals and their
  // ranges once a snapshot is known.
  betaPercent_ = new NumericField(context_, {}, advanced_);
  deltaPercent_ = new NumericField(context_, {}, advanced_);
  for (NumericField* field : {betaPercent_, deltaPercent_}) {
    field->setFixedWidth(12 * kUnit);
    field->setAlignment(Qt::AlignRight);
  }
  limits->addWidget(betaPercentLabel_, 0, 0);
  limits->addWidget(betaPercent_, 0, 1);
  limits->addWidget(deltaPercentLabel_, 1, 0);
  limits->addWidget(deltaPercent_, 1, 1);
  // The empty stretching column 2 keeps the fixed-width fields beside their labels.
  limits->setColumnStretch(2, 1);
  advancedLayout->addLayout(limits);
  locksTitle_ = new QLabel(advanced_);
  locksTitle_->setObjectName(QStringLiteral("subsectionTitle"));
  advancedLayout->addWidget(locksTitle_);
  // The grid starts empty; buildLocks fills one row per lock label each time a dialog is set.
  locks_ = new QGridLayout;
  locks_->setHorizontalSpacing(2 * kUnit);
  locks_->setVerticalSpacing(kUnit / 2);
  advancedLayout->addLayout(locks_);
  layout->addWidget(advanced_);
}

// The solutions found.
void CorrectionPanel::buildSolutionsSection(QWidget* body, QVBoxLayout* layout) {
  solutionsSection_ = new QWidget(body);
  auto* solutionsLayout = new QVBoxLayout(solutionsSection_);
  solutionsLayout->setContentsMargins(0, kUnit, 0, 0);
  solutionsLayout->setSpacing(kUnit);
  solutionsTitle_ = sectionTitle(solutionsSection_);
  solutionsLayout->addWidget(solutionsTitle_);
  // showSolutions clears and refills this layout on every refresh.
  solutions_ = new QVBoxLayout;
  solutions_->setSpacing(kUnit / 2);
  solutionsLayout->addLayout(solutions_);
  layout->addWidget(solutionsSection_);
}

// The selected solution beside the project: tiles, then the table.
void CorrectionPanel::buildComparisonSection(QWidget* body, QVBoxLayout* layout) {
  comparisonSection_ = new QWidget(body);
  auto* comparisonLayout = new QVBoxLayout(comparisonSection_);
  comparisonLayout->setContentsMargins(0, kUnit, 0, 0);
  comparisonLayout->setSpacing(kUnit);
  comparisonTitle_ = sectionTitle(comparisonSection_);
  comparisonLayout->addWidget(comparisonTitle_);
  // showComparison clears and refills both grids on every refresh.
  tiles_ = new QGridLayout;
  tiles_->setSpacing(kUnit / 2);
  comparisonLayout->addLayout(tiles_);
  table_ = new QGridLayout;
  table_->setHorizontalSpacing(0);
  table_->setVerticalSpacing(0);
  comparisonLayout->addLayout(table_);
  layout->addWidget(comparisonSection_);
}

// The header, the scrolled body and the footer with OK and Cancel, one above the other.
void CorrectionPanel::arrange(QWidget* body) {
  scroll_->setObjectName(QStringLiteral("correctionScroll"));
  scroll_->setWidget(body);
  // The body follows the viewport's width and there is no horizontal scroll bar, so wide content
  // has to fit that width; the word-wrapped labels wrap to fit.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  ok_->setObjectName(QStringLiteral("primaryButton"));
  ok_->setDefault(true);
  auto* footer = new QHBoxLayout;
  footer->setSpacing(kUnit);
  footer->addStretch(1);
  footer->addWidget(ok_);
  footer->addWidget(cancel_);

  auto* outer = new QVBoxLayout(this);
  // The window variant gets a 16 px margin on each side, while the in-page variant sits flush with
  // its parent.
  const int margin = variant_ == Variant::window ? 2 * kUnit : 0;
  outer->setContentsMargins(margin, margin, margin, margin);
  outer->setSpacing(kUnit);
  outer->addWidget(header_);
  outer->addWidget(scroll_, 1);
  outer->addLayout(footer);
}

void CorrectionPanel::connectControls() {
  // idClicked fires only on user clicks, never on the setChecked calls in refresh. at() throws
  // std::out_of_range for an id outside the list.
  connect(objectiveGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    change([&](CorrectionDialog& d) {
      d.chooseObjective(kCorrectionObjectives.at(static_cast<std::size_t>(id)));
    });
  });
  connect(methodGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    change([&](CorrectionDialog& d) {
      d.chooseMethod(kCorrectionModes.at(static_cast<std::size_t>(id)));
    });
  });
  connect(eccentricity_, &QCheckBox::toggled, this,
          [this](bool on) { change([&](CorrectionDialog& d) { d.setAdjustEccentricity(on); }); });
  connect(advancedToggle_, &QToolButton::toggled, this, [this](bool open) {
    advancedToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // This applies the same rule as refresh: the section is open only when the toggle is checked
    // and the attached dialog shows advanced options.
    advanced_->setVisible(open && dialog_ != nullptr && dialog_->advancedOptionsShown());
  });
  connect(variation_, &QCheckBox::toggled, this, [this](bool on) {
    change([&](CorrectionDialog& d) { d.setMaximumVariationEnabled(on); });
  });
  connect(betaPercent_, &NumericField::valueEdited, this, [this](double value) {
    change([&](CorrectionDialog& d) { d.setMaximumBetaVariationPercent(value); });
  });
  connect(deltaPercent_, &NumericField::valueEdited, this, [this](double value) {
    change([&](CorrectionDialog& d) { d.setMaximumDeltaVariationPercent(value); });
  });
  // The header's close button is another Cancel.
  connect(ok_, &QPushButton::clicked, this, &CorrectionPanel::apply);
  connect(cancel_, &QPushButton::clicked, this, &CorrectionPanel::cancel);
  connect(close_, &QPushButton::clicked, this, &CorrectionPanel::cancel);
  connect(&context_, &InterfaceContext::languageChanged, this, &CorrectionPanel::retranslate);
  connect(&context_, &InterfaceContext::themeChanged, this, &CorrectionPanel::applyLook);
}

void CorrectionPanel::keyPressEvent(QKeyEvent* event) {
  // Escape reaches the panel from whichever control has the focus; it is Cancel.
  if (event->key() == Qt::Key_Escape) {
    // Returning without calling the base class leaves the key event accepted, so Escape does not
    // travel on to parent widgets.
    cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

QSize CorrectionPanel::sizeHint() const {
  // The correction window's own size, less its frame.
  return {76 * 10, 94 * kUnit};
}

QRadioButton* CorrectionPanel::objectiveButton(CorrectionObjective objective) const {
  const auto found =
      std::find(kCorrectionObjectives.begin(), kCorrectionObjectives.end(), objective);
  // An objective missing from kCorrectionObjectives gives an index equal to the list's size, and
  // at() then throws std::out_of_range.
  return objectives_.at(static_cast<std::size_t>(found - kCorrectionObjectives.begin()));
}

QRadioButton* CorrectionPanel::methodButton(CorrectionMode mode) const {
  const auto found = std::find(kCorrectionModes.begin(), kCorrectionModes.end(), mode);
  return methods_.at(static_cast<std::size_t>(found - kCorrectionModes.begin()));
}

QList<CorrectionSolutionCard*> CorrectionPanel::solutionCards() const {
  // Only direct children of the section are searched. The cards are its direct children, and those
  // cleared by clearLayout have already been unparented.
  return solutionsSection_->findChildren<CorrectionSolutionCard*>(QString(),
                                                                  Qt::FindDirectChildrenOnly);
}

QList<QLabel*> CorrectionPanel::failureLabels() const {
  // Failure labels are told apart from notice labels by their object name, failureText as against
  // noticeText.
  return solutionsSection_->findChildren<QLabel*>(QStringLiteral("failureText"),
                                                  Qt::FindDirectChildrenOnly);
}

void CorrectionPanel::setDialog(CorrectionDialog* dialog) {
  // dialog_ is assigned before the toggle is unchecked because the toggled handler reads it. Each
  // new dialog starts with the advanced section collapsed, the lock rows rebuilt for its snapshot,
  // and the view scrolled to the top. Passing null clears the lock rows and disables the controls.
  dialog_ = dialog;
  advancedToggle_->setChecked(false);
  if (dialog_ != nullptr) {
    // Both percentages show exactly the project's decimals.
    const int decimals = correctionDecimals(dialog_->snapshot());
    betaPercent_->setOptions(
        {false, decimals, decimals, 1.0, 0.0, kMaximumBetaVariationPercent, 1.0});
    deltaPercent_->setOptions(
        {false, decimals, decimals, 1.0, 0.0, kMaximumDeltaVariationPercent, 1.0});
  }
  buildLocks();
  scroll_->verticalScrollBar()->setValue(0);
  refresh();
}

template <class Change>
void CorrectionPanel::change(Change&& edit) {
  // Edits are dropped when there is no dialog, or while refresh() is setting controls. Without the
  // refreshing_ guard, the toggled signals raised by refresh's setChecked calls would feed values
  // back into the dialog and start refresh again from inside itself.
  if (dialog_ == nullptr || refreshing_) return;
  edit(*dialog_);
  refresh();
}

void CorrectionPanel::buildLocks() {
  // Old rows go first, so a dialog with fewer lock labels leaves no stale rows.
  clearLayout(locks_);
  lockBoxes_.clear();
  if (dialog_ == nullptr) return;
  const auto labels = lockRowLabels(dialog_->snapshot(), context_.language());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto* label = new QLabel(text(labels[i]), advanced_);
    auto* segment = new QCheckBox(advanced_);
    auto* length = new QCheckBox(advanced_);
    const int row = static_cast<int>(i);
    locks_->addWidget(label, row, 0);
    locks_->addWidget(segment, row, 1);
    locks_->addWidget(length, row, 2);
    // The row index i is captured by value, so each checkbox edits its own row. lockBoxes_ keeps
    // the segment and length boxes as a pair at the same index for refresh to check.
    connect(segment, &QCheckBox::toggled, this, [this, i](bool on) {
      change([&](CorrectionDialog& d) { d.setSegmentLocked(i, on); });
    });
    connect(length, &QCheckBox::toggled, this,
            [this, i](bool on) { change([&](CorrectionDialog& d) { d.setLengthLocked(i, on); }); });
    lockBoxes_.emplace_back(segment, length);
  }
  locks_->setColumnStretch(3, 1);
  // The new checkboxes are created without text; retranslate gives them their labels and then
  // refreshes.
  retranslate();
}

void CorrectionPanel::refresh() {
  refreshing_ = true;
  const CorrectionDialog* d = dialog_;
  // The groups keep one choice checked; without a choice none may be.
  for (QButtonGroup* group : {objectiveGroup_, methodGroup_}) group->setExclusive(false);
  for (std::size_t i = 0; i < kCorrectionObjectives.size(); ++i) {
    objectives_[i]->setEnabled(d != nullptr && d->objectiveEnabled(kCorrectionObjectives[i]));
    objectives_[i]->setChecked(d != nullptr && d->objective() == kCorrectionObjectives[i]);
  }
  for (std::size_t i = 0; i < kCorrectionModes.size(); ++i) {
    methods_[i]->setEnabled(d != nullptr);
    methods_[i]->setChecked(d != nullptr && d->method() == kCorrectionModes[i]);
  }
  for (QButtonGroup* group : {objectiveGroup_, methodGroup_}) group->setExclusive(true);
  eccentricity_->setEnabled(d != nullptr && d->eccentricityEnabled());
  eccentricity_->setChecked(d != nullptr && d->options().adjustEccentricity);

  const bool advanced = d != nullptr && d->advancedOptionsShown();
  advancedToggle_->setVisible(advanced);
  // Closing the toggle hides the section, but the section also stays hidden while the toggle is
  // open if the dialog shows no advanced options.
  advanced_->setVisible(advanced && advancedToggle_->isChecked());
  if (d != nullptr) {
    const CorrectionOptions& options = d->options();
    variation_->setChecked(options.maximumVariationEnabled);
    betaPercent_->setValue(options.maximumBetaVariationPercent);
    deltaPercent_->setValue(options.maximumDeltaVariationPercent);
    for (std::size_t i = 0; i < lockBoxes_.size(); ++i) {
      lockBoxes_[i].first->setChecked(d->segmentLocked(i));
      lockBoxes_[i].second->setChecked(d->lengthLocked(i));
    }
    criterion_->setText(text(continuityText(d->snapshot().curveMatchMode, context_.language())));
  }
  // The limit fields and their labels are disabled, not hidden, while the dialog does not enable
  // variation limits.
  const bool limits = d != nullptr && d->variationLimitsEnabled();
  for (QWidget* limit : std::initializer_list<QWidget*>{betaPercentLabel_, betaPercent_,
                                                        deltaPercentLabel_, deltaPercent_}) {
    limit->setEnabled(limits);
  }

  // The cards and the table are rebuilt below, and the scroll position is saved and restored
  // around that rebuild, so selecting a card lower down does not move the view.
  const int kept = scroll_->verticalScrollBar()->value();
  showSolutions();
  showComparison();
  scroll_->verticalScrollBar()->setValue(kept);
  ok_->setEnabled(d != nullptr && d->applyEnabled());
  cancel_->setEnabled(d != nullptr && !d->closing());
  refreshing_ = false;
}

void CorrectionPanel::showSolutions() {
  clearLayout(solutions_);
  // The section stays hidden until the dialog has a result, even an empty one.
  const bool ran = dialog_ != nullptr && dialog_->result().has_value();
  solutionsSection_->setVisible(ran);
  if (!ran) return;
  const Language language = context_.language();
  for (const std::string& notice : dialog_->noticeTexts(language)) {
    auto* label = new QLabel(text(notice), solutionsSection_);
    label->setObjectName(QStringLiteral("noticeText"));
    label->setWordWrap(true);
    solutions_->addWidget(label);
  }
  const auto failures = dialog_->failureTexts(language);
  for (std::size_t i = 0; i < failures.size(); ++i) {
    auto* label = new QLabel(text(failures[i]), solutionsSection_);
    label->setObjectName(QStringLiteral("failureText"));
    label->setWordWrap(true);
    // The first failure text is shown in the plain style; any after it get the error role.
    if (i > 0) label->setProperty("role", QStringLiteral("error"));
    solutions_->addWidget(label);
  }
  // When no objective is chosen, the badges are worded as for CorrectionObjective::all. The rank i
  // also goes into the badge text.
  const CorrectionObjective objective = dialog_->objective().value_or(CorrectionObjective::all);
  const auto& ranked = dialog_->result()->solutions;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const RankedSolution& solution = ranked[i];
    const bool selected = dialog_->selectedId() == solution.id;
    auto* card = new CorrectionSolutionCard(solutionsSection_);
    card->setProperty("selected", selected);
    // Each badge sits in its own card, so Qt's automatic exclusivity between radio-button siblings
    // never links the badges; the checked one comes only from selectedId.
    auto* choice = new QRadioButton(text(badgeText(objective, i, solution.badge, language)), card);
    choice->setObjectName(QStringLiteral("solutionBadge"));
    choice->setChecked(selected);
    choice->setEnabled(!dialog_->closing());
    auto* summary = new QLabel(text(changesSummary(solution.metrics, language)), card);
    auto* measures =
        new QLabel(text(metricLine(dialog_->snapshot(), solution.metrics, language)), card);
    measures->setProperty("role", QStringLiteral("muted"));
    measures->setWordWrap(true);
    auto* cardLayout = new QVBoxLayout(card);
    // These margins are 12 px on the left and right and 8 px on the top and bottom. The details
    // below are indented 20 px.
    cardLayout->setContentsMargins(kUnit + kUnit / 2, kUnit, kUnit + kUnit / 2, kUnit);
    cardLayout->setSpacing(kUnit / 4);
    cardLayout->addWidget(choice);
    auto* details = new QVBoxLayout;
    details->setContentsMargins(3 * kUnit - kUnit / 2, 0, 0, 0);  // under the badge's text
    details->setSpacing(kUnit / 4);
    details->addWidget(summary);
    details->addWidget(measures);
    cardLayout->addLayout(details);
    // The id is copied into the lambda, so the handler does not depend on the ranked list that
    // this loop reads. A click on the badge or anywhere on the card selects through change(),
    // which refreshes and rebuilds these cards.
    const std::string id = solution.id;
    const auto choose = [this, id] { change([&](CorrectionDialog& d) { d.select(id); }); };
    connect(choice, &QRadioButton::clicked, this, choose);
    connect(card, &CorrectionSolutionCard::activated, this, choose);
    solutions_->addWidget(card);
  }
}

void CorrectionPanel::showComparison() {
  clearLayout(tiles_);
  clearLayout(table_);
  const RankedSolution* solution = dialog_ != nullptr ? dialog_->selected() : nullptr;
  // The section is hidden while the dialog has no selected solution.
  comparisonSection_->setVisible(solution != nullptr);
  if (solution == nullptr) return;
  const Language language = context_.language();
  const CorrectionSnapshot& snapshot = dialog_->snapshot();

  const auto tiles = metricTiles(snapshot, *solution, language, dialog_->projectMetrics());
  // Tile counts that are multiples of 3 use 3 columns; any other count uses 4. For example, 6
  // tiles fill two rows of 3, and 7 tiles fill 4 on row 0 and 3 on row 1.
  const int columns = tiles.size() % 3 == 0 ? 3 : 4;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    auto* tile = new QFrame(comparisonSection_);
    tile->setObjectName(QStringLiteral("metricTile"));
    auto* label = new QLabel(text(tiles[i].label), tile);
    label->setProperty("role", QStringLiteral("muted"));
    label->setWordWrap(true);
    // The project's figure, then the candidate's: "12.5 → 9.8 mm/rad²".
    auto* value =
        new QLabel(tiles[i].before.empty()
                       ? text(tiles[i].value)
                       : text(tiles[i].before) + QStringLiteral(" → ") + text(tiles[i].value),
                   tile);
    value->setObjectName(QStringLiteral("metricValue"));
    value->setWordWrap(true);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(kUnit, kUnit - 2, kUnit, kUnit - 2);
    tileLayout->setSpacing(2);
    tileLayout->addWidget(label);
    tileLayout->addWidget(value);
    tiles_->addWidget(tile, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  // Column 3's stretch is reset to zero when only 3 columns are used, so an earlier 4-column build
  // leaves no stretched empty column behind.
  for (int c = 0; c < 4; ++c) tiles_->setColumnStretch(c, c < columns ? 1 : 0);

  const auto header = [&](const QString& title, int column) {
    auto* cell = new QLabel(title, comparisonSection_);
    cell->setObjectName(QStringLiteral("tableHeader"));
    // Segment numbers stand right-aligned under their heading.
    if (column == 0) cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->addWidget(cell, 0, column);
  };
  header(context_.translate("correctionSegment"), 0);
  header(context_.translate("correctionOriginal"), 1);
  header(context_.translate("correctionPreview"), 2);
  const auto rows = comparisonRows(snapshot, *solution, language);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ComparisonRow& row = rows[i];
    // Row 0 holds the headings, so data row i goes on grid row i+1.
    const int r = static_cast<int>(i) + 1;
    auto* number = new QLabel(QString::number(row.number), comparisonSection_);
    number->setObjectName(QStringLiteral("tableCell"));
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    table_->addWidget(number, r, 0);
    // A segment the correction changed stands out on its preview side.
    const bool changed =
        row.original.curve != row.preview.curve || row.original.line != row.preview.line;
    const auto cell = [&](const ComparisonSide& side, int column, bool marked) {
      auto* label = new QLabel(comparisonSection_);
      label->setObjectName(QStringLiteral("tableCell"));
      label->setProperty("changed", marked);
      label->setTextFormat(Qt::PlainText);
      // The line text goes under the curve text on a second line, and only when it is not empty.
      // Plain-text format keeps the cell from reading either text as rich text.
      label->setText(side.line.empty() ? text(side.curve)
                                       : text(side.curve) + QLatin1Char('\n') + text(side.line));
      label->setWordWrap(true);
      table_->addWidget(label, r, column);
    };
    cell(row.original, 1, false);
    cell(row.preview, 2, changed);
  }
  // Only the original and preview columns share the spare width; the segment number column keeps
  // its natural width.
  table_->setColumnStretch(0, 0);
  table_->setColumnStretch(1, 1);
  table_->setColumnStretch(2, 1);
}

void CorrectionPanel::retranslate() {
  const auto tr = [this](std::string_view key) { return context_.translate(key); };
  title_->setText(tr("correctionTitle"));
  close_->setAccessibleName(tr("close"));
  close_->setToolTip(close_->accessibleName());
  objectiveTitle_->setText(tr("correctionObjective"));
  for (std::size_t i = 0; i < kCorrectionObjectives.size(); ++i) {
    objectives_[i]->setText(tr(objectiveLabelKey(kCorrectionObjectives[i])));
    const std::string_view description = objectiveDescriptionKey(kCorrectionObjectives[i]);
    // An objective with an empty description key gets no tooltip, rather than the translation of
    // an empty key.
    objectives_[i]->setToolTip(description.empty() ? QString() : tr(description));
  }
  methodTitle_->setText(tr("correctionMethod"));
  for (std::size_t i = 0; i < kCorrectionModes.size(); ++i) {
    methods_[i]->setText(tr(modeLabelKey(kCorrectionModes[i])));
    methods_[i]->setToolTip(tr(modeDescriptionKey(kCorrectionModes[i])));
  }
  eccentricity_->setText(tr("correctionModeEccentricity"));
  eccentricity_->setToolTip(tr("correctionEccentricityAvailabilityDescription"));
  advancedToggle_->setText(tr("correctionAdvancedOptions"));
  variation_->setText(tr("correctionEnableMaximumVariation"));
  variation_->setToolTip(tr("correctionEnableMaximumVariationDescription"));
  betaPercentLabel_->setText(tr("correctionMaximumBetaVariation"));
  betaPercent_->setAccessibleName(betaPercentLabel_->text());
  deltaPercentLabel_->setText(tr("correctionMaximumDeltaVariation"));
  deltaPercent_->setAccessibleName(deltaPercentLabel_->text());
  locksTitle_->setText(tr("correctionLocks"));
  if (dialog_ != nullptr) {
    const auto labels = lockRowLabels(dialog_->snapshot(), context_.language());
    // Lock rows are relabelled by position. The loop stops at whichever is shorter, the labels or
    // the boxes, because the grid's rowCount may report more rows than buildLocks last added.
    for (int row = 0; row < locks_->rowCount(); ++row) {
      const auto at = static_cast<std::size_t>(row);
      if (at >= labels.size() || at >= lockBoxes_.size()) break;
      if (auto* label = qobject_cast<QLabel*>(locks_->itemAtPosition(row, 0)->widget())) {
        label->setText(text(labels[at]));
      }
      lockBoxes_[at].first->setText(tr("correctionLockSegment"));
      lockBoxes_[at].second->setText(tr("correctionLockLength"));
    }
  }
  solutionsTitle_->setText(tr("correctionSolutions"));
  comparisonTitle_->setText(tr("correctionComparison"));
  ok_->setText(tr("ok"));
  ok_->setToolTip(tr("correctionApplying"));
  cancel_->setText(tr("cancel"));
  // Rebuilt content is translated too: the criterion, the notices, the badges and the comparison
  // texts are set in refresh and its rebuilds.
  refresh();
}

void CorrectionPanel::applyLook() {
  const ThemeColors& c = themeColors(context_.theme());
  const bool light = context_.theme() == Theme::light;
  const QColor card = light ? c.input : c.control;
  // The selected card blends 8% of the accent into the card colour in the light theme and 16% in
  // the dark one.
  const QColor selected = blend(card, c.accent, light ? 0.08 : 0.16);
  const QColor tile = light ? c.panel : c.control;
  // The first arg call fills %1 to %9 and the second fills %10 to %13. In order, %1 is the card
  // colour, %2 is borders[2], %3 is borders[4], %4 is the selected colour, %5 is the accent, %6 is
  // the text colour, %7 is the muted text colour, %8 is input or window, %9 is the disabled
  // background, %10 is the disabled text colour, %11 is borders[3], %12 is the tile colour and %13
  // is input.
  setStyleSheet(
      QStringLiteral(
          "QScrollArea#correctionScroll, QWidget#correctionBody { background: transparent; }"
          "QLabel#dialogTitle { font-size: 15px; font-weight: bold; }"
          "QLabel#sectionTitle { font-weight: bold; }"
          "QLabel#subsectionTitle { font-weight: bold; color: %7; }"
          "QPushButton#closeButton { font-size: 16px; padding: 0px; }"
          "QPushButton#primaryButton { background: %5; color: %8; border-color: %5; }"
          "QPushButton#primaryButton:disabled { background: %9; color: %10; border-color: %11; }"
          "QToolButton#advancedToggle { border: none; padding: 2px 0px; color: %6; }"
          "QFrame#solutionCard { background: %1; border: 1px solid %2; border-radius: 4px; }"
          "QFrame#solutionCard:hover { border-color: %3; }"
          "QFrame#solutionCard[selected=\"true\"] { background: %4; border-color: %5; }"
          "QRadioButton#solutionBadge { font-weight: bold; }"
          "QFrame#metricTile { background: %12; border: 1px solid %2; border-radius: 4px; }"
          "QLabel#metricValue { font-weight: bold; font-size: 13px; }"
          "QLabel#tableHeader { font-weight: bold; padding: 4px 8px; border-bottom: 1px solid %3; }"
          "QLabel#tableCell { padding: 4px 8px; border-bottom: 1px solid %2; }"
          "QLabel#tableCell[changed=\"true\"] { background: %4; border-left: 3px solid %5; }"
          // The base theme draws no radio buttons of its own; in the dark one Fusion's are
          // hardly visible.
          "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %3;"
          " border-radius: 7px; background: %13; }"
          "QRadioButton::indicator:hover { border-color: %5; }"
          "QRadioButton::indicator:checked { border: 4px solid %5; width: 6px; height: 6px; }"
          "QRadioButton::indicator:disabled { border-color: %11; background: %9; }"
          "QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }"
          "QScrollBar::handle:vertical { background: %11; border-radius: 4px; min-height: 32px;"
          " margin: 0px 1px; }"
          "QScrollBar::handle:vertical:hover { background: %3; }"
          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
          " { background: transparent; }")
          .arg(hex(card), hex(c.borders[2]), hex(c.borders[4]), hex(selected), hex(c.accent),
               hex(c.text), hex(c.mutedText), hex(light ? c.input : c.window),
               hex(c.disabledBackground))
          .arg(hex(c.disabledText), hex(c.borders[3]), hex(tile), hex(c.input)));
  // Existing cards are repolished so the [selected] property rule is evaluated again under the new
  // sheet.
  for (CorrectionSolutionCard* each : solutionCards()) {
    each->style()->unpolish(each);
    each->style()->polish(each);
  }
}

void CorrectionPanel::apply() {
  // finished is emitted only when the dialog accepts the apply. The correction page closes its
  // window on finished.
  if (dialog_ != nullptr && dialog_->apply()) emit finished();
}

void CorrectionPanel::cancel() {
  // As with apply, a cancel that the dialog refuses emits nothing, and the panel stays open.
  if (dialog_ != nullptr && dialog_->cancel()) emit finished();
}

}  // namespace lobewright
