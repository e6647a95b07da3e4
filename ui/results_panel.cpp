/*
 * Shows the results in three tabs (charts, tables, junctions), each filled from the controller's
 * current state. refresh() marks all three stale and rebuilds only the current tab, and setTab
 * rebuilds a stale tab when it becomes current. The two table models keep a whole table and write
 * each cell only when the view asks for it, in the project's decimals and the interface language.
 * All charts share one zoom: a chart's zoomRequested reaches setZoom, and applyZoom passes the
 * zoom on to every shown chart with one common y axis width. The selected junction survives model
 * resets, and junctionSelected is emitted only when it changes.
 */
#include "ui/results_panel.h"

#include "ui/interface_context.h"
#include "ui/result_chart.h"
#include "ui/theme.h"
#include "workspace/junctions_view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <qcustomplot.h>

namespace lobewright {

// The table's cells are written only when shown: a cycle at resolution 10 has 3601 rows.
class ResultTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Swapping the table between beginResetModel and endResetModel makes attached views drop their
  // cached row and column counts; the new decimals and language apply to every cell written after
  // the reset.
  void setTable(ResultTable table, int decimals, Language language) {
    beginResetModel();
    table_ = std::move(table);
    decimals_ = decimals;
    language_ = language;
    endResetModel();
  }

  // The table is flat: any valid parent has no children, so views never ask for nested rows.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
  }
  // The TextAlignmentRole answer comes before the DisplayRole check, so every valid cell is
  // right-aligned even where no text has been asked for yet.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // Values are held column by column, so the column picks the vector and the row picks the
    // entry; the indices stay in range because both counts come from the same table.
    const double value = table_.columns[static_cast<std::size_t>(index.column())]
                                       [static_cast<std::size_t>(index.row())];
    return QString::fromStdString(tableCellText(value, decimals_, language_));
  }
  // Only horizontal headers have text; sections outside the header list get an empty variant, as
  // do vertical headers, which buildTablesPage hides anyway.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(table_.headers.size())) {
      return {};
    }
    if (role == Qt::DisplayRole) {
      return QString::fromStdString(table_.headers[static_cast<std::size_t>(section)]);
    }
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }

 private:
  ResultTable table_;
  int decimals_ = 2;
  Language language_ = Language::pt;
};

// The junction table: the angle, the two segments, the four gaps and the verdict, the verdict of
// a broken junction in the warning colour.
class JunctionTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The warning colour is stored with the table so that data() can return it for ForegroundRole
  // without asking the theme on every paint.
  void setTable(JunctionsTable table, int decimals, Language language, QColor warning) {
    beginResetModel();
    table_ = std::move(table);
    decimals_ = decimals;
    language_ = language;
    warning_ = warning;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // The row is looked up before the role is tested, so every role below can use it.
    const JunctionRow& row = table_.rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
      return QVariant((numeric(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Only the verdict cell of a discontinuous row takes the warning colour; every other cell
    // keeps the view's own colour.
    if (role == Qt::ForegroundRole && column == kVerdict && row.discontinuous()) return warning_;
    if (role == Qt::ToolTipRole && column == kVerdict && !row.verdictDetail.empty()) {
      return QString::fromStdString(row.verdictDetail);
    }
    if (role != Qt::DisplayRole) return {};
    // Column 0 is the angle, column 1 both segment names joined by an arrow, column 2 the verdict,
    // and columns 3 and up index the gaps from 3: column 3 is gaps[0], column 6 is gaps[3].
    switch (column) {
      case 0:
        return QString::fromStdString(tableCellText(row.angle, decimals_, language_));
      case 1:
        return QString::fromStdString(row.from + " → " + row.to);
      case kVerdict:
        return QString::fromStdString(row.verdict);
      default:
        return QString::fromStdString(
            tableCellText(row.gaps[static_cast<std::size_t>(column - 3)], decimals_, language_));
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(table_.headers.size())) {
      return {};
    }
    if (role == Qt::DisplayRole) {
      return QString::fromStdString(table_.headers[static_cast<std::size_t>(section)]);
    }
    if (role == Qt::TextAlignmentRole) {
      return QVariant((numeric(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
  }

  // Columns: the angle, the two segments, the verdict, then the four gaps.
  static constexpr int kVerdict = 2;
  // Right alignment applies to the angle and the gap columns; the segment and verdict text is
  // left-aligned.
  static bool numeric(int column) { return column == 0 || column > kVerdict; }

 private:
  JunctionsTable table_;
  int decimals_ = 2;
  Language language_ = Language::pt;
  QColor warning_;
};

namespace {

// The "muted" role property lets the style sheet pick out these notes. The label is created
// without a parent and takes one when its stack adds it.
QLabel* emptyLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setProperty("role", QStringLiteral("muted"));
  label->setContentsMargins(16, 16, 16, 16);
  return label;
}

}  // namespace

// The labels, boxes, stacks and views built here without a parent are parented later, when the
// build functions add them to layouts and stacks; the two models are parented to the panel.
ResultsPanel::ResultsPanel(MainController& controller, InterfaceContext& context,
                           HostConnection& host, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      context_(context),
      tabs_(new QTabWidget(this)),
      chartLabel_(new QLabel),
      chartChoices_(new QComboBox),
      chartStack_(new QStackedWidget),
      chartsEmpty_(emptyLabel(nullptr)),
      tableLabel_(new QLabel),
      tableChoices_(new QComboBox),
      tableStack_(new QStackedWidget),
      tableEmpty_(emptyLabel(nullptr)),
      table_(new QTableView),
      model_(new ResultTableModel(this)),
      junctionStack_(new QStackedWidget),
      junctionsEmpty_(emptyLabel(nullptr)),
      junctions_(new QTableView),
      junctionModel_(new JunctionTableModel(this)) {
  // The order of the tabs fixes the indices 0, 1 and 2 that the currentChanged handler and
  // setTab's cast rely on. Their texts stay empty until refresh() translates them.
  tabs_->addTab(buildChartsPage(host), QString());
  tabs_->addTab(buildTablesPage(), QString());
  tabs_->addTab(buildJunctionsPage(), QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);

  // setTab changes the current index only when it differs, so this handler is not entered again
  // when setTab moves the tab itself.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    setTab(index == 2   ? ResultsTab::junctions
           : index == 1 ? ResultsTab::tables
                        : ResultsTab::charts);
  });
  // activated fires only on a user pick, not when fillChoices sets the index. Each item's data
  // holds the choice as an int, which is cast back here.
  connect(chartChoices_, &QComboBox::activated, this, [this](int index) {
    setChartChoice(static_cast<ChartChoice>(chartChoices_->itemData(index).toInt()));
  });
  connect(tableChoices_, &QComboBox::activated, this, [this](int index) {
    setTableChoice(static_cast<TableChoice>(tableChoices_->itemData(index).toInt()));
  });
}

// The chart choice over the four charts (or the note that there are none).
QWidget* ResultsPanel::buildChartsPage(HostConnection& host) {
  auto* chartsPage = new QWidget;
  auto* chartRow = new QHBoxLayout;
  chartRow->addWidget(chartLabel_);
  chartRow->addWidget(chartChoices_, 1);
  auto* chartList = new QWidget;
  auto* chartColumn = new QVBoxLayout(chartList);
  chartColumn->setContentsMargins(0, 0, 0, 0);
  chartColumn->setSpacing(0);
  // Four chart views are made once and reused; refreshCharts shows as many as the current choice
  // has and hides the rest.
  for (int i = 0; i < 4; ++i) {
    auto* chart = new ResultChartView(context_, host, chartList);
    // A zoom request from any chart goes to the panel, which redraws all of them, so dragging one
    // chart pans the whole stack.
    connect(chart, &ResultChartView::zoomRequested, this, &ResultsPanel::setZoom);
    chartColumn->addWidget(chart, 1);
    charts_.push_back(chart);
  }
  // Page 0 of the stack is the chart column and page 1 the note; refreshCharts switches between
  // them by index.
  chartStack_->addWidget(chartList);
  chartStack_->addWidget(chartsEmpty_);
  auto* chartsLayout = new QVBoxLayout(chartsPage);
  chartsLayout->setContentsMargins(8, 8, 8, 8);
  chartsLayout->setSpacing(8);
  chartsLayout->addLayout(chartRow);
  chartsLayout->addWidget(chartStack_, 1);
  return chartsPage;
}

// The table choice over the table, whose selection copies as text.
QWidget* ResultsPanel::buildTablesPage() {
  auto* tablesPage = new QWidget;
  auto* tableRow = new QHBoxLayout;
  tableRow->addWidget(tableLabel_);
  tableRow->addWidget(tableChoices_, 1);
  table_->setModel(model_);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(22);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // As a widget shortcut, Copy fires only while the table has focus, so Ctrl+C elsewhere in the
  // window is left alone.
  auto* copy = new QShortcut(QKeySequence::Copy, table_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, &ResultsPanel::copySelection);
  tableStack_->addWidget(table_);
  tableStack_->addWidget(tableEmpty_);
  auto* tablesLayout = new QVBoxLayout(tablesPage);
  tablesLayout->setContentsMargins(8, 8, 8, 8);
  tablesLayout->setSpacing(8);
  tablesLayout->addLayout(tableRow);
  tablesLayout->addWidget(tableStack_, 1);
  return tablesPage;
}

// The junctions, one row each; selecting one tells the main window.
QWidget* ResultsPanel::buildJunctionsPage() {
  auto* junctionsPage = new QWidget;
  junctions_->setModel(junctionModel_);
  junctions_->setSelectionMode(QAbstractItemView::SingleSelection);
  junctions_->setSelectionBehavior(QAbstractItemView::SelectRows);
  junctions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  junctions_->verticalHeader()->setVisible(false);
  junctions_->verticalHeader()->setDefaultSectionSize(22);
  junctions_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  junctions_->horizontalHeader()->setStretchLastSection(true);
  junctionStack_->addWidget(junctions_);
  junctionStack_->addWidget(junctionsEmpty_);
  auto* junctionsLayout = new QVBoxLayout(junctionsPage);
  junctionsLayout->setContentsMargins(8, 8, 8, 8);
  junctionsLayout->addWidget(junctionStack_, 1);
  // With single selection, the first selected row is the junction, or none when nothing is
  // selected. Comparing it with selectedJunction_ keeps repeated selection changes from emitting
  // the same value twice.
  connect(junctions_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList rows = junctions_->selectionModel()->selectedRows();
    const std::optional<std::size_t> junction =
        rows.isEmpty() ? std::nullopt : std::optional(static_cast<std::size_t>(rows.front().row()));
    if (junction == selectedJunction_) return;
    selectedJunction_ = junction;
    emit junctionSelected(junction);
  });
  return junctionsPage;
}

// A tab that was marked stale while hidden is rebuilt the moment it is shown; a tab that is up to
// date is left as it is.
void ResultsPanel::setTab(ResultsTab tab) {
  tab_ = tab;
  const int index = static_cast<int>(tab);
  if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
  if (tab_ == ResultsTab::charts && chartsStale_) refreshCharts();
  if (tab_ == ResultsTab::tables && tableStale_) refreshTable();
  if (tab_ == ResultsTab::junctions && junctionsStale_) refreshJunctions();
}

void ResultsPanel::setTableChoice(TableChoice choice) {
  tableChoice_ = choice;
  // The SVAJ tables name the motion reference the whole workspace shows.
  if (choice == TableChoice::svajCam || choice == TableChoice::svajFollower) {
    const MotionReference reference =
        choice == TableChoice::svajCam ? MotionReference::cam : MotionReference::follower;
    if (controller_.motionReference() != reference) {
      controller_.setMotionReference(reference);  // the page redraws everything
      return;
    }
  }
  fillChoices();
  refreshTable();
}

void ResultsPanel::setChartChoice(ChartChoice choice) {
  chartChoice_ = choice;
  fillChoices();
  refreshCharts();
}

// Equal zooms are ignored, so a drag or wheel step that cannot move the view further replots
// nothing.
void ResultsPanel::setZoom(const ChartZoom& zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  applyZoom();
}

// Retranslates the fixed texts, then rebuilds only the visible tab and leaves the others stale for
// setTab.
void ResultsPanel::refresh() {
  tabs_->setTabText(0, context_.translate("chartsTab"));
  tabs_->setTabText(1, context_.translate("tablesTab"));
  tabs_->setTabText(2, context_.translate("junctionsTab"));
  chartLabel_->setText(context_.translate("displayedGraph"));
  tableLabel_->setText(context_.translate("displayedData"));
  fillChoices();
  chartsStale_ = tableStale_ = junctionsStale_ = true;
  if (tab_ == ResultsTab::charts) {
    refreshCharts();
  } else if (tab_ == ResultsTab::tables) {
    refreshTable();
  } else {
    refreshJunctions();
  }
  // A selection the new state has no junction for is dropped, so the diagram marks nothing.
  if (selectedJunction_ && *selectedJunction_ >= controller_.junctions().size()) {
    selectJunction(std::nullopt);
  }
}

void ResultsPanel::fillChoices() {
  // The signal blocker keeps clear, addItem and setCurrentIndex from emitting while a box is
  // rebuilt or reselected.
  const auto fill = [this](QComboBox* box, auto choices, auto shown, auto available, auto key) {
    const QSignalBlocker block(box);
    std::vector<std::pair<QString, int>> items;
    for (const auto choice : choices) {
      if (available(choice))
        items.emplace_back(context_.translate(key(choice)), static_cast<int>(choice));
    }
    // Most edits leave the list as it was: rebuilding it every time cost a visible share of a
    // redraw.
    bool same = box->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box->count(); ++i) {
      const auto& [text, value] = items[static_cast<std::size_t>(i)];
      same = box->itemText(i) == text && box->itemData(i).toInt() == value;
    }
    // The list is rebuilt only when a text or a value differs, or when the number of items
    // changes.
    if (!same) {
      box->clear();
      for (const auto& [text, value] : items) box->addItem(text, value);
    }
    // findData gives -1 when the shown choice is not in the list, which leaves the box with no
    // current item.
    box->setCurrentIndex(box->findData(static_cast<int>(shown)));
  };
  // The box is set to the choice that shownChartChoice returns for the stored choice, and that may
  // differ from chartChoice_ itself.
  fill(
      chartChoices_, kChartChoices, shownChartChoice(controller_, chartChoice_),
      [this](ChartChoice c) { return chartChoiceAvailable(controller_, c); },
      [](ChartChoice c) { return chartChoiceKey(c); });
  fill(
      tableChoices_, kTableChoices, shownTableChoice(controller_, tableChoice_),
      [this](TableChoice c) { return tableChoiceAvailable(controller_, c); },
      [](TableChoice c) { return tableChoiceKey(c); });
}

void ResultsPanel::refreshCharts() {
  chartsStale_ = false;
  const ResultCharts shown = resultCharts(controller_, chartChoice_);
  // With a note to show, the chart column is hidden, and shownCharts_ set to zero makes applyZoom
  // do nothing.
  if (shown.empty) {
    chartsEmpty_->setText(QString::fromStdString(shown.empty->text(context_.language())));
    chartStack_->setCurrentIndex(1);
    shownCharts_ = 0;
    return;
  }
  chartStack_->setCurrentIndex(0);
  const ProjectSettings& settings = controller_.settings();
  shownCharts_ = static_cast<int>(shown.charts.size());
  // Views beyond the number of charts are hidden; with more charts than views, only the first four
  // are drawn.
  for (std::size_t i = 0; i < charts_.size(); ++i) {
    charts_[i]->setVisible(i < shown.charts.size());
    if (i < shown.charts.size()) {
      charts_[i]->setChart(shown.charts[i], settings.xStep, settings.displayDecimalPlaces,
                           context_.language());
    }
  }
  // setChart leaves the axis ranges and tickers alone, so the zoom must be applied after new data
  // arrive.
  applyZoom();
}

void ResultsPanel::applyZoom() {
  if (shownCharts_ == 0) return;
  // One width for the stack, the widest any of them needs, so that their angles line up.
  int width = 0;
  // The stack uses the widest axis any shown chart needs: if one chart needs 50 px and another 64
  // px, both are laid out with 64 px.
  for (int i = 0; i < shownCharts_; ++i) {
    const auto [low, high] = charts_[static_cast<std::size_t>(i)]->shownYRange(zoom_);
    width = std::max(width, axisWidth(low, high, 1, axisTicks(low, high).decimals));
  }
  for (int i = 0; i < shownCharts_; ++i)
    charts_[static_cast<std::size_t>(i)]->setZoom(zoom_, width);
}

void ResultsPanel::refreshTable() {
  tableStale_ = false;
  // An empty table still goes to the model, so the hidden view holds no rows from the previous
  // state.
  ResultTable table = resultTable(controller_, tableChoice_);
  if (table.empty) {
    tableEmpty_->setText(QString::fromStdString(table.empty->text(context_.language())));
    tableStack_->setCurrentIndex(1);
  } else {
    tableStack_->setCurrentIndex(0);
  }
  model_->setTable(std::move(table), controller_.settings().displayDecimalPlaces,
                   context_.language());
}

void ResultsPanel::refreshJunctions() {
  junctionsStale_ = false;
  JunctionsTable table = junctionsTable(controller_);
  if (table.empty) {
    junctionsEmpty_->setText(QString::fromStdString(table.empty->text(context_.language())));
    junctionStack_->setCurrentIndex(1);
  } else {
    junctionStack_->setCurrentIndex(0);
  }
  // The model reset clears the selection, so the index is saved first and the row is reselected
  // only if the new table still has that many rows.
  const std::optional<std::size_t> kept = selectedJunction_;
  {
    // The reset empties the selection: the junction stays selected when the new table has it.
    const QSignalBlocker block(junctions_->selectionModel());
    junctionModel_->setTable(std::move(table), controller_.settings().displayDecimalPlaces,
                             context_.language(), themeColors(context_.theme()).error);
    if (kept && static_cast<int>(*kept) < junctionModel_->rowCount()) {
      junctions_->selectRow(static_cast<int>(*kept));
    }
  }
  // Because the selection model's signals were blocked, the view did not hear about the reselected
  // row; this update repaints it.
  junctions_->viewport()->update();
}

// Selecting a row that exists fires the selectionChanged handler, which stores the index and
// emits. Anything else clears the selection, which may already have reset selectedJunction_
// through that handler; the check below then emits only if the index was still set.
void ResultsPanel::selectJunction(std::optional<std::size_t> junction) {
  if (junction && static_cast<int>(*junction) < junctionModel_->rowCount()) {
    junctions_->selectRow(static_cast<int>(*junction));
    return;
  }
  junctions_->clearSelection();
  if (selectedJunction_) {
    selectedJunction_.reset();
    emit junctionSelected(std::nullopt);
  }
}

// QModelIndex ordering sorts by row and then column, and the map groups the cells by row. For
// example, the cells (0,1), (0,0) and (1,0) holding b, a and c become "a\tb\nc\n", with one line
// per selected row and a newline after the last.
void ResultsPanel::copySelection() {
  // Rows and columns of the selection as tab-separated text, as a spreadsheet takes it.
  QModelIndexList cells = table_->selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return;
  std::sort(cells.begin(), cells.end());
  std::map<int, QStringList> rows;
  for (const QModelIndex& cell : cells) rows[cell.row()].append(cell.data().toString());
  QStringList lines;
  for (const auto& [row, values] : rows) lines.append(values.join(QLatin1Char('\t')));
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

}  // namespace lobewright
