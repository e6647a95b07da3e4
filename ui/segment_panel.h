// The segment list of the main window: the motion program typed segment by segment, the law of
// each segment, the calculation model and what the automatic search found. It draws the main
// controller's state and turns every edit into one controller change.
#pragma once

#include "workspace/main_controller.h"
#include "workspace/segment_rows.h"
#include "workspace/segment_typing.h"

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
  void fillTables();
  // A law's list for one segment: "Select" (or "No solution") and the laws it offers.
  void fillCurveList(int row, QComboBox& list) const;
  void chooseCurve(std::size_t segment, const std::string& code);
  // A value typed in a cell, a count typed and a count committed, each through `edit_`.
  void typeCell(SegmentCell cell, std::size_t segment, double value);
  void typeCount(const QString& text);
  void commitCount(int count);
  void applyTyped(Segments next, const Segments& current);
  QStringList inputHeaders() const;
  QStringList calculatedHeaders() const;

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
  TypedSegmentEdit edit_;
  bool countTyping_ = false;      // the count's text is being typed and not yet committed
  std::vector<SegmentRow> rows_;  // as last drawn
  bool refreshing_ = false;
};

}  // namespace lobewright
