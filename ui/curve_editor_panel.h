// The custom-curve editor as the user sees it: the polynomial mode or the B-spline's order, knots
// and balance, the grid of conditions by station, and Cancel and Apply. It draws a CurveEditor and
// forwards every edit to it; the curve-editor window and the main window's in-page dialog both
// use it.
#pragma once

#include "workspace/curve_editor.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace lobewright {

class CurvePlotView;
class InfoMark;
class InterfaceContext;
class NumericField;

class CurveEditorPanel : public QWidget {
  Q_OBJECT

 public:
  // `inPage`: the dialog form, with its title and a close button.
  CurveEditorPanel(InterfaceContext& context, bool inPage, QWidget* parent = nullptr);

  // Starts afresh from an input (a new working copy and stations).
  void open(CurveEditorInput input);
  // Null before the first open.
  const CurveEditor* editor() const { return editor_ ? &*editor_ : nullptr; }
  void retranslate();
  // Colours of the window's theme for what the base style draws too faintly.
  void applyTheme();

  QPushButton* applyButton() const { return apply_; }
  QPushButton* cancelButton() const { return cancel_; }
  QSpinBox* orderBox() const { return order_; }
  QSpinBox* totalKnotsBox() const { return total_; }
  QRadioButton* manualKnotsButton() const { return manual_; }
  QLabel* statusLabel() const { return status_; }
  QLabel* alertLabel() const { return alert_; }
  CurvePlotView* plot() const { return plot_; }
  // The field of a condition: at an end, or at station `station` (0-based).
  NumericField* endField(Derivative quantity, CurveEnd end) const;
  QCheckBox* endCheck(Derivative quantity, CurveEnd end) const;
  NumericField* interiorField(std::size_t station, Derivative quantity) const;
  NumericField* knotField(std::size_t knot) const;
  // The "+" before station `before` (the station count: after the last).
  QToolButton* insertButton(std::size_t before) const;

 signals:
  void applied(const CustomCurveDefinition& curve);
  void cancelled();

 protected:
  // Escape cancels, as in any dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // After every edit: the grid is built again when its cells change, otherwise refilled.
  void refresh();
  void buildPolynomialSection();
  void buildBSplineSection();
  QHBoxLayout* buildAlertAndButtons();
  void buildGrid();
  void addGridHeader(int finalColumn);
  void addStationPositions(int row);
  void addConditionRow(Derivative quantity, int row, int finalColumn);
  QWidget* endCell(Derivative quantity, CurveEnd end, const QString& rowLabel, double scale);
  void fillGrid();
  void buildKnotFields();
  void commitOrder();
  void commitTotal();
  void pressApply();
  // A field in the editor's decimals and unit scale; lengths per radian scale like lengths.
  NumericField* valueField(bool allowEmpty, double scale, QWidget* parent);

  InterfaceContext& context_;
  std::optional<CurveEditor> editor_;
  QLabel* title_;
  QPushButton* close_;
  QLabel* heading_;
  QWidget* polynomialSection_;
  QLabel* polynomialTitle_;
  QRadioButton* automatic_;
  QRadioButton* conditions_;
  InfoMark* automaticInfo_;
  InfoMark* conditionsInfo_;
  QLabel* degree_;
  QWidget* bSplineSection_;
  QLabel* bSplineTitle_;
  QLabel* orderLabel_;
  InfoMark* orderInfo_;
  QSpinBox* order_;
  QLabel* totalLabel_;
  InfoMark* totalInfo_;
  QSpinBox* total_;
  QLabel* knotTitle_;
  InfoMark* knotInfo_;
  QRadioButton* uniform_;
  QRadioButton* manual_;
  QWidget* knotFields_;
  QGridLayout* knotLayout_;
  QLabel* status_;
  QLabel* gridTitle_;
  QScrollArea* scroll_;
  QWidget* grid_;
  QGridLayout* gridLayout_;
  CurvePlotView* plot_;
  QLabel* alert_;
  QPushButton* cancel_;
  QPushButton* apply_;
  QTimer orderTimer_;  // a typed order or total commits after a pause
  QTimer totalTimer_;
  // What the grid's cells were built for.
  struct GridShape {
    std::size_t stations = 0;
    std::vector<Derivative> rows;
    std::vector<bool> used;
    bool automatic = false;
    bool bSpline = false;
    int decimals = 0;
    bool operator==(const GridShape&) const = default;
  };
  std::optional<GridShape> gridShape_;
  GridShape currentGridShape() const;
  std::size_t knotFieldCount_ = 0;
  bool knotFieldsShown_ = false;
};

}  // namespace lobewright
