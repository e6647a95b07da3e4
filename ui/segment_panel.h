// The segment list of the main window: the motion program typed segment by segment, the law of
// each segment, the calculation model and what the automatic search found. It draws the main
// controller's state and turns every edit into one controller change.
#pragma once

#include "workspace/main_controller.h"
#include "workspace/segment_panel.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QAbstractItemView;
class QTabWidget;
class QTableView;

namespace lobewright {

class InterfaceContext;
class NumericField;
class SegmentTableDelegate;
class SegmentTableModel;
class SegmentTableView;

class SegmentPanel : public QWidget {
  Q_OBJECT

 public:
  SegmentPanel(MainController& controller, InterfaceContext& context, QWidget* parent = nullptr);

  // Draws the controller's state again; fields being typed in keep their text.
  void refresh();
  void retranslate();

  // For tests. The count; a number cell's field or a segment's law list, opened for editing as a
  // click opens them (null where the cell cannot be edited); the cell being edited; the input
  // table and where a segment's pencil is drawn in its viewport (empty without one).
  QSpinBox* countField() const { return count_; }
  NumericField* cellField(std::size_t segment, SegmentCell cell);
  QComboBox* curveList(std::size_t segment);
  std::optional<TableCell> editedCell() const;
  QAbstractItemView* inputTable() const;
  QRect pencilRect(std::size_t segment) const;

 signals:
  void calculateRequested();
  void viewSolutionsRequested();
  // The pencil of a segment's custom curve.
  void editCurveRequested(std::size_t segment);
  // A custom-curve family picked in a segment's list: a new curve to define.
  void newCurveRequested(std::size_t segment, CurveFamily family);
  void correctionRequested();

 private:
  void buildTables();
  void buildLayout();
  void connectEdits();
  void fillTables();
  std::vector<int> columnWidths(const SegmentGrid& grid) const;
  // A law's list for one segment: "Select" (or "No solution") and the laws it offers.
  void fillCurveList(int row, QComboBox& list) const;
  void chooseCurve(std::size_t segment, const std::string& code);
  void commitCount(int count);

  MainController& controller_;
  InterfaceContext& context_;
  QLabel* title_;
  QCheckBox* restrict_;
  QComboBox* match_;
  QLabel* countLabel_;
  QSpinBox* count_;
  QLabel* modelLabel_;
  QComboBox* model_;
  QTabWidget* tabs_;
  SegmentTableModel* inputModel_;
  SegmentTableModel* calculatedModel_;
  SegmentTableDelegate* delegate_;
  SegmentTableView* input_;
  QTableView* calculated_;
  QLabel* cycle_;
  QLabel* discontinuity_;
  QLabel* note_;
  QPushButton* calculate_;
  QLabel* summary_;
  QPushButton* viewSolutions_;
  QPushButton* reset_;
  QPushButton* correct_;
  SegmentPanelEdits edits_;
  SegmentPanelView view_;  // as last drawn
  bool refreshing_ = false;
};

}  // namespace lobewright
