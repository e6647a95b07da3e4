#include "ui/results_panel.h"

#include "ui/interface_context.h"
#include "ui/result_chart.h"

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

  void setTable(ResultTable table, int decimals, Language language) {
    beginResetModel();
    table_ = std::move(table);
    decimals_ = decimals;
    language_ = language;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const double value = table_.columns[static_cast<std::size_t>(index.column())]
                                       [static_cast<std::size_t>(index.row())];
    return QString::fromStdString(tableCellText(value, decimals_, language_));
  }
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

namespace {

QLabel* emptyLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setProperty("role", QStringLiteral("muted"));
  label->setContentsMargins(16, 16, 16, 16);
  return label;
}

}  // namespace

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
      model_(new ResultTableModel(this)) {
  auto* chartsPage = new QWidget;
  auto* chartRow = new QHBoxLayout;
  chartRow->addWidget(chartLabel_);
  chartRow->addWidget(chartChoices_, 1);
  auto* chartList = new QWidget;
  auto* chartColumn = new QVBoxLayout(chartList);
  chartColumn->setContentsMargins(0, 0, 0, 0);
  chartColumn->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    auto* chart = new ResultChartView(context, host, chartList);
    connect(chart, &ResultChartView::zoomRequested, this, &ResultsPanel::setZoom);
    chartColumn->addWidget(chart, 1);
    charts_.push_back(chart);
  }
  chartStack_->addWidget(chartList);
  chartStack_->addWidget(chartsEmpty_);
  auto* chartsLayout = new QVBoxLayout(chartsPage);
  chartsLayout->setContentsMargins(8, 8, 8, 8);
  chartsLayout->setSpacing(8);
  chartsLayout->addLayout(chartRow);
  chartsLayout->addWidget(chartStack_, 1);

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
  auto* copy = new QShortcut(QKeySequence::Copy, table_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, &ResultsPanel::copySelection);
  tableStack_->addWidget(table_);
  tableStack_->addWidget(tableEmpty_);
  auto* tablesLayout = new QVBoxLayout(tablesPage);
  tablesLayout->setContentsMargins(8, 8, 8, 8);
  tablesLayout->setSpacing(8);
  tablesLayout->addLayout(tableRow);
  tablesLayout->addWidget(tableStack_, 1);

  tabs_->addTab(chartsPage, QString());
  tabs_->addTab(tablesPage, QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);

  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { setTab(index == 1 ? ResultsTab::tables : ResultsTab::charts); });
  connect(chartChoices_, &QComboBox::activated, this, [this](int index) {
    setChartChoice(static_cast<ChartChoice>(chartChoices_->itemData(index).toInt()));
  });
  connect(tableChoices_, &QComboBox::activated, this, [this](int index) {
    setTableChoice(static_cast<TableChoice>(tableChoices_->itemData(index).toInt()));
  });
}

void ResultsPanel::setTab(ResultsTab tab) {
  tab_ = tab;
  const int index = tab == ResultsTab::tables ? 1 : 0;
  if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
  if (tab_ == ResultsTab::charts && chartsStale_) refreshCharts();
  if (tab_ == ResultsTab::tables && tableStale_) refreshTable();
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

void ResultsPanel::setZoom(const ChartZoom& zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  applyZoom();
}

void ResultsPanel::refresh() {
  tabs_->setTabText(0, context_.translate("chartsTab"));
  tabs_->setTabText(1, context_.translate("tablesTab"));
  chartLabel_->setText(context_.translate("displayedGraph"));
  tableLabel_->setText(context_.translate("displayedData"));
  fillChoices();
  chartsStale_ = tableStale_ = true;
  if (tab_ == ResultsTab::charts) {
    refreshCharts();
  } else {
    refreshTable();
  }
}

void ResultsPanel::fillChoices() {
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
    if (!same) {
      box->clear();
      for (const auto& [text, value] : items) box->addItem(text, value);
    }
    box->setCurrentIndex(box->findData(static_cast<int>(shown)));
  };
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
  if (shown.empty) {
    chartsEmpty_->setText(QString::fromStdString(shown.empty->text(context_.language())));
    chartStack_->setCurrentIndex(1);
    shownCharts_ = 0;
    return;
  }
  chartStack_->setCurrentIndex(0);
  const ProjectSettings& settings = controller_.settings();
  shownCharts_ = static_cast<int>(shown.charts.size());
  for (std::size_t i = 0; i < charts_.size(); ++i) {
    charts_[i]->setVisible(i < shown.charts.size());
    if (i < shown.charts.size()) {
      charts_[i]->setChart(shown.charts[i], settings.xStep, settings.displayDecimalPlaces,
                           context_.language());
    }
  }
  applyZoom();
}

void ResultsPanel::applyZoom() {
  if (shownCharts_ == 0) return;
  // One width for the stack, the widest any of them needs, so that their angles line up.
  int width = 0;
  for (int i = 0; i < shownCharts_; ++i) {
    const auto [low, high] = charts_[static_cast<std::size_t>(i)]->shownYRange(zoom_);
    width = std::max(width, axisWidth(low, high, 1, axisTicks(low, high).decimals));
  }
  for (int i = 0; i < shownCharts_; ++i)
    charts_[static_cast<std::size_t>(i)]->setZoom(zoom_, width);
}

void ResultsPanel::refreshTable() {
  tableStale_ = false;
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
