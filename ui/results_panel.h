// The results column of the main window: the charts tab (SVAJ of the cam or of the follower, or
// pressure angle and curvature, all sharing one zoom) and the tables tab.
#pragma once

#include "workspace/main_controller.h"
#include "workspace/results_panel.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace lobewright {

class HostConnection;
class InterfaceContext;
class JunctionTableModel;
class ResultChartView;
class ResultTableModel;

class ResultsPanel : public QWidget {
  Q_OBJECT

 public:
  ResultsPanel(MainController& controller, InterfaceContext& context, HostConnection& host,
               QWidget* parent = nullptr);

  // Draws the controller's state again (also after a change of language or theme); only the
  // tab on show is built, the other when it is shown.
  void refresh();

  void setTab(ResultsTab tab);
  void setTableChoice(TableChoice choice);
  void setChartChoice(ChartChoice choice);
  const ChartZoom& zoom() const { return zoom_; }
  void setZoom(const ChartZoom& zoom);

  // What the tests and the screenshots look at.
  const std::vector<ResultChartView*>& charts() const { return charts_; }
  QComboBox& tableChoices() { return *tableChoices_; }
  QTableView& table() { return *table_; }
  QLabel& chartsEmpty() { return *chartsEmpty_; }
  QLabel& tableEmpty() { return *tableEmpty_; }
  QTableView& junctions() { return *junctions_; }
  QLabel& junctionsEmpty() { return *junctionsEmpty_; }
  // The row selected in the junction table; none without a selection.
  std::optional<std::size_t> selectedJunction() const { return selectedJunction_; }
  void selectJunction(std::optional<std::size_t> junction);

 signals:
  // A row of the junction table was selected (or the selection emptied).
  void junctionSelected(std::optional<std::size_t> junction);

 private:
  QWidget* buildChartsPage(HostConnection& host);
  QWidget* buildTablesPage();
  QWidget* buildJunctionsPage();
  void refreshCharts();
  void refreshTable();
  void refreshJunctions();
  void applyZoom();
  void fillChoices();
  void copySelection();

  MainController& controller_;
  InterfaceContext& context_;
  QTabWidget* tabs_;
  QLabel* chartLabel_;
  QComboBox* chartChoices_;
  QStackedWidget* chartStack_;
  QLabel* chartsEmpty_;
  std::vector<ResultChartView*> charts_;  // four; the pressure and curvature use the first two
  QLabel* tableLabel_;
  QComboBox* tableChoices_;
  QStackedWidget* tableStack_;
  QLabel* tableEmpty_;
  QTableView* table_;
  ResultTableModel* model_;
  QStackedWidget* junctionStack_;
  QLabel* junctionsEmpty_;
  QTableView* junctions_;
  JunctionTableModel* junctionModel_;
  std::optional<std::size_t> selectedJunction_;
  ResultsTab tab_ = ResultsTab::charts;
  TableChoice tableChoice_ = TableChoice::contour;
  ChartChoice chartChoice_ = ChartChoice::svajCam;
  ChartZoom zoom_;
  int shownCharts_ = 0;
  bool chartsStale_ = true, tableStale_ = true, junctionsStale_ = true;
};

}  // namespace lobewright
