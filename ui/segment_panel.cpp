/*
 * Shows the main controller's segment state and turns the user's changes back into controller
 * calls. The constructor builds the widgets, lays them out, wires the signals and ends in
 * retranslate, which sets every text and then calls refresh. refresh copies a fresh
 * SegmentPanelView into view_ and pushes it into the two table models and the controls. During a
 * refresh, refreshing_ is set, so the signals raised by its own setChecked and setValue calls are
 * not sent back to the controller. Typed cells, the count and law picks go through edits_, the
 * option lists go straight to controller_ setters, and actions handled elsewhere leave as signals.
 */
#include "ui/segment_panel.h"

#include "ui/interface_context.h"
#include "ui/numeric_field.h"
#include "ui/segment_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lobewright {

namespace {

QString qText(const std::string& text) {
  return QString::fromStdString(text);
}

// Rows keep one height; columns follow the panel's width.
void setUpTable(QTableView& table) {
  table.verticalHeader()->setVisible(false);
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Neither table highlights cells; SegmentTableModel's flags never mark a cell selectable either.
  table.setSelectionMode(QAbstractItemView::NoSelection);
  // Every column stretches by default; fillTables later fixes the index column and the input
  // table's number columns.
  table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table.horizontalHeader()->setMinimumSectionSize(52);
}

}  // namespace

// input_ is handed *inputModel_, which is already built because inputModel_ is declared before
// input_; delegate_ is not set here but taken from input_ in buildTables, before connectEdits
// connects to it.
SegmentPanel::SegmentPanel(MainController& controller, InterfaceContext& context, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      context_(context),
      title_(new QLabel(this)),
      restrict_(new QCheckBox(this)),
      match_(new QComboBox(this)),
      countLabel_(new QLabel(this)),
      count_(new QSpinBox(this)),
      modelLabel_(new QLabel(this)),
      model_(new QComboBox(this)),
      tabs_(new QTabWidget(this)),
      inputModel_(new SegmentTableModel(this)),
      calculatedModel_(new SegmentTableModel(this)),
      input_(new SegmentTableView(*inputModel_, context, this)),
      calculated_(new QTableView(this)),
      cycle_(new QLabel(this)),
      discontinuity_(new QLabel(this)),
      note_(new QLabel(this)),
      calculate_(new QPushButton(this)),
      summary_(new QLabel(this)),
      viewSolutions_(new QPushButton(this)),
      reset_(new QPushButton(this)),
      correct_(new QPushButton(this)),
      edits_(controller) {
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
  title_->setFont(titleFont);
  // The spin box refuses counts outside kMinSegmentCount..kMaxSegmentCount, so commitCount never
  // receives one.
  count_->setRange(kMinSegmentCount, kMaxSegmentCount);
  count_->setAlignment(Qt::AlignRight);
  // Two placeholder entries in each list, named by retranslate. Their order carries meaning: in
  // match_ entry 0 is va and 1 is vaj, in model_ entry 0 is exact and 1 is any, as connectEdits
  // and refresh read them.
  match_->addItems({QString(), QString()});
  model_->addItems({QString(), QString()});
  for (QLabel* label : {cycle_, discontinuity_, note_, summary_}) label->setWordWrap(true);
  discontinuity_->setProperty("role", QStringLiteral("error"));
  note_->setProperty("role", QStringLiteral("muted"));
  // Order matters: buildTables sets delegate_, which connectEdits needs, and retranslate comes
  // last because it ends in refresh, the first drawing of the controller's state.
  buildTables();
  buildLayout();
  connectEdits();
  retranslate();
}

void SegmentPanel::buildTables() {
  delegate_ = input_->segmentDelegate();
  // When the delegate opens a law list it calls back here, and fillCurveList fills it from view_,
  // the state last drawn.
  delegate_->setListFiller([this](int row, QComboBox& list) { fillCurveList(row, list); });
  setUpTable(*input_);
  calculated_->setModel(calculatedModel_);
  setUpTable(*calculated_);
  // The calculated table is read-only and takes no focus, so Tab never lands in it.
  calculated_->setFocusPolicy(Qt::NoFocus);
  calculated_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabs_->addTab(input_, QString());
  tabs_->addTab(calculated_, QString());
}

void SegmentPanel::buildLayout() {
  auto* choices = new QHBoxLayout;
  choices->setSpacing(8);
  choices->addWidget(restrict_);
  choices->addWidget(match_, 1);
  // One setting per row, so that neither label is cut in a narrow column.
  auto* counts = new QGridLayout;
  counts->setHorizontalSpacing(8);
  counts->setVerticalSpacing(6);
  counts->addWidget(countLabel_, 0, 0);
  counts->addWidget(count_, 0, 1, Qt::AlignLeft);
  counts->addWidget(modelLabel_, 1, 0);
  counts->addWidget(model_, 1, 1);
  // Column 1 takes the spare width, so the two lists grow while the count box keeps its size at
  // the left.
  counts->setColumnStretch(1, 1);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addWidget(calculate_);
  actions->addWidget(viewSolutions_);
  actions->addWidget(reset_);
  // The stretch pushes the correction button to the right edge, apart from the other actions.
  actions->addStretch();
  actions->addWidget(correct_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  layout->addWidget(title_);
  layout->addLayout(choices);
  layout->addLayout(counts);
  // The tables take all spare height; the labels below keep their own.
  layout->addWidget(tabs_, 1);
  layout->addWidget(cycle_);
  layout->addWidget(discontinuity_);
  layout->addWidget(note_);
  layout->addWidget(summary_);
  layout->addLayout(actions);
}

void SegmentPanel::connectEdits() {
  connect(delegate_, &SegmentTableDelegate::valueTyped, this,
          [this](int row, SegmentCell cell, double value) {
            // The delegate emits only for a valid persistent index, so the row is never negative
            // and the cast keeps the segment number.
            edits_.typeCell(cell, static_cast<std::size_t>(row), value);
          });
  connect(delegate_, &SegmentTableDelegate::fieldCommitted, this, [this] { edits_.commitField(); });
  connect(delegate_, &SegmentTableDelegate::curveActivated, this,
          [this](int row, const QString& code) {
            chooseCurve(static_cast<std::size_t>(row), code.toStdString());
          });
  connect(input_, &SegmentTableView::pencilClicked, this,
          [this](int row) { emit editCurveRequested(static_cast<std::size_t>(row)); });
  connect(restrict_, &QCheckBox::toggled, this, [this](bool on) {
    // toggled also fires for refresh's own setChecked; the guard keeps a redraw from writing the
    // shown value back to the controller.
    if (!refreshing_) controller_.setRestrictPossibleCurves(on);
  });
  // activated is raised only by the user, not by refresh's setCurrentIndex, so this handler and
  // the model list's need no guard.
  connect(match_, &QComboBox::activated, this, [this](int index) {
    controller_.setMatchMode(index == 1 ? MatchMode::vaj : MatchMode::va);
  });
  // The count is read as it is typed, but only a commit (Enter, Tab, focus change, the arrows)
  // may remove segments.
  count_->setKeyboardTracking(false);
  // The spin box's own line edit reports each keystroke through textEdited, which program changes
  // do not raise, so edits_ sees the count as it is typed while the spin box's value waits for the
  // commit.
  connect(count_->findChild<QLineEdit*>(), &QLineEdit::textEdited, this,
          [this](const QString& text) { edits_.typeCount(text.toStdString()); });
  // With keyboard tracking off this fires on a commit or an arrow step, and also on refresh's
  // setValue, which commitCount ignores.
  connect(count_, &QSpinBox::valueChanged, this, &SegmentPanel::commitCount);
  // A typed count that ends where it began, or the field left untouched, changes nothing.
  connect(count_, &QSpinBox::editingFinished, this, [this] {
    // countTyping reports a typed count not yet committed; committing here ends it even when
    // valueChanged stayed silent.
    if (edits_.countTyping()) commitCount(count_->value());
  });
  connect(model_, &QComboBox::activated, this, [this](int index) {
    controller_.setSolutionMode(index == 0 ? SolutionMode::exact : SolutionMode::any);
  });
  connect(calculate_, &QPushButton::clicked, this, &SegmentPanel::calculateRequested);
  connect(viewSolutions_, &QPushButton::clicked, this, &SegmentPanel::viewSolutionsRequested);
  connect(reset_, &QPushButton::clicked, this, [this] { edits_.resetCurves(); });
  connect(correct_, &QPushButton::clicked, this, &SegmentPanel::correctionRequested);
}

void SegmentPanel::fillTables() {
  // Widths are measured from the new rows before the model takes them.
  const std::vector<int> widths = columnWidths(view_.input);
  const int curveColumn = static_cast<int>(view_.input.columns.size()) - 1;
  // setTable returns true only when it reset the model, for new columns or a new row count; the
  // resize modes are set again only then: the index column fixed at 30 pixels, the number columns
  // fixed, the law column stretched over the rest.
  if (inputModel_->setTable(view_.input)) {
    QHeaderView* header = input_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    input_->setColumnWidth(0, 30);
    for (int column = 1; column < curveColumn; ++column) {
      header->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    header->setSectionResizeMode(curveColumn, QHeaderView::Stretch);
  }
  // Widths are applied on every refresh, since a longer number can widen a column without any
  // reset; a width already right is not set again.
  for (int column = 1; column < curveColumn; ++column) {
    const int width = widths[static_cast<std::size_t>(column)];
    if (input_->columnWidth(column) != width) input_->setColumnWidth(column, width);
  }
  // Only the index column is fixed here; the calculated table's other columns keep the Stretch
  // mode from setUpTable.
  if (calculatedModel_->setTable(view_.calculated)) {
    calculated_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    calculated_->setColumnWidth(0, 30);
  }
}

// Numbers take what their widest text needs; the law's name takes the rest, so that at the
// smallest window it is still readable.
std::vector<int> SegmentPanel::columnWidths(const SegmentGrid& grid) const {
  const QFontMetrics metrics(input_->font());
  const QFontMetrics headerMetrics(input_->horizontalHeader()->font());
  const auto curveColumn = grid.columns.empty() ? 0 : grid.columns.size() - 1;
  // One slot per column before the law's; slot 0 stays 0, as fillTables gives the index column a
  // fixed 30 pixels.
  std::vector<int> widths(curveColumn, 0);
  for (std::size_t column = 1; column < curveColumn; ++column) {
    // Header text is measured in the header's font, cell texts in the table's.
    int widest = headerMetrics.horizontalAdvance(qText(grid.columns[column].header));
    for (const std::vector<SegmentCellView>& row : grid.rows) {
      widest = std::max(widest, metrics.horizontalAdvance(qText(row[column].text)));
    }
    // Widest text plus 18 pixels of padding, held to 56..96: a widest text of 40 gives 58, of 20
    // gives 56, of 100 gives 96.
    widths[column] = std::clamp(widest + 18, 56, 96);
  }
  return widths;
}

void SegmentPanel::fillCurveList(int row, QComboBox& list) const {
  // A row outside the last drawn view leaves the list as it was.
  if (row < 0 || row >= static_cast<int>(view_.rows.size())) return;
  const CurveListView view =
      segmentCurveList(controller_, view_.rows[static_cast<std::size_t>(row)], context_.language());
  list.clear();
  for (const CurveListItem& item : view.items) {
    // Entries without a code, such as the prompt, get no item data; the delegate sends
    // curveActivated only for entries whose data is valid, so picking one of these does nothing.
    if (item.code.empty()) {
      list.addItem(qText(item.label));
    } else {
      list.addItem(qText(item.label), qText(item.code));
    }
  }
  list.setEnabled(view.enabled);
  list.setCurrentIndex(static_cast<int>(view.current));
  list.setToolTip(qText(view.toolTip));
}

NumericField* SegmentPanel::cellField(std::size_t segment, SegmentCell cell) {
  const auto& columns = view_.input.columns;
  // The column is found by the cell kind it shows, not by position; a cell no column shows gives
  // null.
  const auto at =
      std::find_if(columns.begin(), columns.end(),
                   [&](const SegmentColumnView& column) { return column.cell == cell; });
  if (at == columns.end()) return nullptr;
  const int column = static_cast<int>(at - columns.begin());
  // editCell gives null for a cell that cannot be edited, and the cast gives null if the open
  // editor is not a number field.
  return qobject_cast<NumericField*>(
      input_->editCell(inputModel_->index(static_cast<int>(segment), column)));
}

QComboBox* SegmentPanel::curveList(std::size_t segment) {
  // The law's list is always in the last column.
  return qobject_cast<QComboBox*>(input_->editCell(
      inputModel_->index(static_cast<int>(segment), inputModel_->columnCount() - 1)));
}

std::optional<TableCell> SegmentPanel::editedCell() const {
  return input_->editedCell();
}

QAbstractItemView* SegmentPanel::inputTable() const {
  return input_;
}

QRect SegmentPanel::pencilRect(std::size_t segment) const {
  return delegate_->pencilRect(
      inputModel_->index(static_cast<int>(segment), inputModel_->columnCount() - 1));
}

void SegmentPanel::commitCount(int count) {
  // refresh's own setValue raises valueChanged too; that must not count as the user's commit.
  if (refreshing_) return;
  const int held = edits_.commitCount(count);
  // The field shows the count held, also when the typed one changed nothing.
  const QSignalBlocker blocker(count_);
  // Blocked, so showing the held count does not raise valueChanged and enter commitCount again.
  count_->setValue(held);
}

void SegmentPanel::chooseCurve(std::size_t segment, const std::string& code) {
  const std::optional<CurveFamily> family = edits_.chooseCurve(segment, code);
  // Without a family the pick needs nothing more from the panel; with one, a new curve must be
  // defined and newCurveRequested asks for it.
  if (!family) return;
  // The list keeps the segment's law until the editor applies the new curve.
  const auto edited = input_->editedCell();
  auto* list = qobject_cast<QComboBox*>(delegate_->lastEditor());
  // Only a list open on this segment's row is refilled, with signals blocked so the refill raises
  // nothing; its current entry comes back from view_.
  if (list && edited && edited->row == static_cast<int>(segment)) {
    const QSignalBlocker blocker(list);
    fillCurveList(static_cast<int>(segment), *list);
  }
  emit newCurveRequested(segment, *family);
}

void SegmentPanel::refresh() {
  // Set for the whole redraw; the restrict handler and commitCount check it and skip.
  refreshing_ = true;
  // view_ is replaced first, since fillTables and any later refill of a law list read it.
  view_ = segmentPanelView(controller_, context_.language());
  fillTables();

  const bool manual = view_.manual;
  restrict_->setVisible(manual);
  match_->setVisible(manual);
  restrict_->setChecked(view_.restrictPossibleCurves);
  // The match criterion can be chosen only while possible curves are restricted.
  match_->setEnabled(view_.restrictPossibleCurves);
  match_->setCurrentIndex(view_.curveMatchMode == MatchMode::vaj ? 1 : 0);
  // A count being typed keeps its text: the segments it would remove are still shown.
  if (!edits_.countTyping()) count_->setValue(view_.count);
  // A manual view shows entry 1 (any solution), otherwise entry 0 (exact).
  model_->setCurrentIndex(manual ? 1 : 0);

  cycle_->setText(qText(view_.cycleLine));
  cycle_->setProperty("role",
                      view_.cycleComplete ? QStringLiteral("valid") : QStringLiteral("muted"));
  discontinuity_->setVisible(view_.discontinuityWarning);
  note_->setVisible(view_.note.has_value());
  if (view_.note) note_->setText(qText(*view_.note));
  // Calculate is offered only outside manual mode and reset only in it; the summary and its
  // solutions button show and hide together.
  calculate_->setVisible(!manual);
  calculate_->setEnabled(view_.calculateEnabled);
  correct_->setEnabled(view_.correctionEnabled);
  summary_->setVisible(view_.summary.has_value());
  viewSolutions_->setVisible(view_.summary.has_value());
  if (view_.summary) summary_->setText(qText(*view_.summary));
  reset_->setVisible(manual);
  reset_->setEnabled(view_.resetEnabled);
  refreshing_ = false;
}

void SegmentPanel::retranslate() {
  title_->setText(context_.translate("segmentsList"));
  restrict_->setText(context_.translate("restrictPossibleCurves"));
  match_->setItemText(0, context_.translate("matchVA"));
  match_->setItemText(1, context_.translate("matchVAJ"));
  match_->setToolTip(context_.translate("curveMatchCriterion"));
  countLabel_->setText(context_.translate("segmentCount"));
  modelLabel_->setText(context_.translate("calculationModel"));
  model_->setItemText(0, context_.translate("exactSolution"));
  model_->setItemText(1, context_.translate("anySolution"));
  tabs_->setTabText(0, context_.translate("segmentInputData"));
  tabs_->setTabText(1, context_.translate("segmentCalculatedData"));
  discontinuity_->setText(context_.translate("discontinuityWarning"));
  calculate_->setText(context_.translate("calculateCam"));
  viewSolutions_->setText(context_.translate("viewSolutions"));
  reset_->setText(context_.translate("resetCurves"));
  correct_->setText(context_.translate("correctDiscontinuities"));
  // The view's texts are built in the current language, so a language change also needs a full
  // redraw.
  refresh();
}

}  // namespace lobewright
