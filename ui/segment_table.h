// The segment table without a widget per cell: a model holds what each cell shows, a delegate
// draws the cells and makes a cell's number field or law list only while that cell is edited,
// and the view walks Tab down each column and on out of the table.
#pragma once

#include "ui/numeric_field.h"
#include "workspace/segment_panel.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QToolButton;

namespace lobewright {

class InterfaceContext;

class SegmentTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Other columns or another number of rows start the table again (an open editor closes), and
  // the answer is true; otherwise only the cells that changed are announced.
  bool setTable(SegmentGrid grid);
  const SegmentGrid& grid() const { return grid_; }
  // Null outside the table.
  const SegmentCellView* cell(const QModelIndex& index) const;
  const SegmentColumnView* column(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  SegmentGrid grid_;
};

class SegmentTableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  SegmentTableDelegate(InterfaceContext& context, QTableView& view);

  // Fills a law's list for one segment (the panel knows what it offers).
  void setListFiller(std::function<void(int row, QComboBox& list)> filler) {
    fillList_ = std::move(filler);
  }
  // The last editor made; the view knows whether it is still open.
  QWidget* lastEditor() const { return editor_; }
  // Where a law's cell draws its pencil, in the view's viewport; empty without one.
  QRect pencilRect(const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  // Edits reach the controller as they are typed: nothing is left to write back.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 signals:
  void valueTyped(int row, SegmentCell cell, double value);
  // A number field committed (Enter, Tab, focus change).
  void fieldCommitted();
  void curveActivated(int row, const QString& code);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  const SegmentColumnView* column(const QModelIndex& index) const;
  QRect listRect(const QModelIndex& index, const QRect& cell) const;

  InterfaceContext& context_;
  QTableView& view_;
  std::function<void(int, QComboBox&)> fillList_;
  // Hidden: the style draws a closed list and the pencil through them, as it draws the real ones.
  QComboBox* listLook_;
  QToolButton* pencilLook_;
  mutable QPointer<QWidget> editor_;
};

class SegmentTableView : public QTableView {
  Q_OBJECT

 public:
  SegmentTableView(SegmentTableModel& model, InterfaceContext& context, QWidget* parent);

  SegmentTableDelegate* segmentDelegate() const { return delegate_; }
  // Opens the cell's editor, or keeps it open: a number field with its text selected, or a law's
  // list. Null for a cell that cannot be edited.
  QWidget* editCell(const QModelIndex& index);
  // The cell being edited, if any.
  std::optional<TableCell> editedCell() const;

 signals:
  void pencilClicked(int row);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Tab's next stop after the current cell (or from outside the table), or out of the table.
  void walk(bool forward, bool fromOutside);
  QWidget* openEditor() const;

  SegmentTableDelegate* delegate_;
};

}  // namespace lobewright
