/*
 * Shows the segment grid as an editable table. SegmentTableModel holds a SegmentGrid and tells
 * views only what changed. SegmentTableDelegate paints number cells as fields and law cells as
 * closed lists with an optional pencil; it opens a CellField or a QComboBox as editor and turns
 * their signals into valueTyped, fieldCommitted and curveActivated. SegmentTableView joins the
 * two: one click opens an editor, a click on a pencil becomes pencilClicked, and Tab and Backtab
 * move from editable cell to editable cell through walk instead of the base view's cursor.
 */
#include "ui/segment_table.h"

#include "ui/interface_context.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace lobewright {

namespace {

// Drawn on the painted pencil and set as the hidden tool button's text.
const QString kPencil = QStringLiteral("✎");
constexpr int kGap = 2;  // between a law's list and its pencil

// A cell's number field: it opens with its text selected, so typing replaces the value.
class CellField : public NumericField {
 public:
  using NumericField::NumericField;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    NumericField::focusInEvent(event);
    selectAll();
  }
};

}  // namespace

namespace {

bool sameColumns(const std::vector<SegmentColumnView>& a, const std::vector<SegmentColumnView>& b) {
  // The four-iterator std::equal returns false when the lengths differ, so a column added or
  // removed also counts as a change.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const SegmentColumnView& x, const SegmentColumnView& y) {
                      return x.header == y.header && x.cell == y.cell && x.curve == y.curve;
                    });
}

}  // namespace

bool SegmentTableModel::setTable(SegmentGrid grid) {
  const int columns = static_cast<int>(grid.columns.size());
  // Columns differing in header, cell or curve, or a new row count, reset the whole model; the
  // true return lets the caller set up its columns again.
  const bool reset =
      !sameColumns(grid.columns, grid_.columns) || grid.rows.size() != grid_.rows.size();
  if (reset) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
    return true;
  }
  int first = -1;
  int last = -1;
  // Otherwise only differing rows are reported, as one span from the first to the last: if rows 1
  // and 4 changed, dataChanged covers rows 1 to 4 over every column, rows 2 and 3 included.
  for (std::size_t r = 0; r < grid.rows.size(); ++r) {
    if (grid.rows[r] == grid_.rows[r]) continue;
    if (first < 0) first = static_cast<int>(r);
    last = static_cast<int>(r);
  }
  // The new grid is stored before the signal, so views reading back get the new data.
  grid_ = std::move(grid);
  if (first >= 0) emit dataChanged(index(first, 0), index(last, columns - 1));
  return false;
}

const SegmentCellView* SegmentTableModel::cell(const QModelIndex& index) const {
  // Null for an invalid index, a row beyond the grid or a column beyond that row's cells; data,
  // flags and the delegate rely on this check.
  if (!index.isValid() || index.row() >= static_cast<int>(grid_.rows.size())) return nullptr;
  const auto& row = grid_.rows[static_cast<std::size_t>(index.row())];
  if (index.column() >= static_cast<int>(row.size())) return nullptr;
  return &row[static_cast<std::size_t>(index.column())];
}

const SegmentColumnView* SegmentTableModel::column(const QModelIndex& index) const {
  if (!index.isValid() || index.column() >= static_cast<int>(grid_.columns.size())) return nullptr;
  return &grid_.columns[static_cast<std::size_t>(index.column())];
}

int SegmentTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no item has children.
  return parent.isValid() ? 0 : static_cast<int>(grid_.rows.size());
}

int SegmentTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(grid_.columns.size());
}

QVariant SegmentTableModel::data(const QModelIndex& index, int role) const {
  const SegmentCellView* c = cell(index);
  if (!c) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(c->text);
    case Qt::ToolTipRole:
      // An empty tooltip gives no value, so the view shows none.
      return c->toolTip.empty() ? QVariant() : QVariant(QString::fromStdString(c->toolTip));
    case Qt::TextAlignmentRole:
      // The index column is centred; other cells holding a value are right-aligned like numbers,
      // the rest left-aligned.
      if (index.column() == 0) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
      return QVariant::fromValue(
          Qt::Alignment((c->value ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant SegmentTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < columnCount()) {
    return QString::fromStdString(grid_.columns[static_cast<std::size_t>(section)].header);
  }
  // Other orientations and roles fall back to the base class.
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SegmentTableModel::flags(const QModelIndex& index) const {
  const SegmentCellView* c = cell(index);
  if (!c) return Qt::NoItemFlags;
  // Cells are never selectable; only cells marked editable take an editor.
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  if (c->editable) flags |= Qt::ItemIsEditable;
  return flags;
}

SegmentTableDelegate::SegmentTableDelegate(InterfaceContext& context, QTableView& view)
    : QStyledItemDelegate(&view),
      context_(context),
      view_(view),
      listLook_(new QComboBox(&view)),
      pencilLook_(new QToolButton(&view)) {
  // listLook_ and pencilLook_ are never shown: paint takes style, palette and font from them, and
  // pencilRect the button's size hint.
  listLook_->hide();
  pencilLook_->hide();
  pencilLook_->setText(kPencil);
}

const SegmentColumnView* SegmentTableDelegate::column(const QModelIndex& index) const {
  // Null for an index from any other model.
  const auto* model = qobject_cast<const SegmentTableModel*>(index.model());
  return model ? model->column(index) : nullptr;
}

QRect SegmentTableDelegate::pencilRect(const QModelIndex& index) const {
  const auto* model = qobject_cast<const SegmentTableModel*>(index.model());
  const SegmentCellView* cell = model ? model->cell(index) : nullptr;
  if (!cell || !cell->pencil) return {};
  // Example: a cell 120 wide at x 0 and 24 high gives an inner rect from x 1 to 118, 22 high; with
  // a size-hint width of 26 the side is min(22, 26) = 22, so the pencil spans x 97..118. The rect
  // is in viewport coordinates, like mouse and help-event positions.
  const QRect rect = view_.visualRect(index).adjusted(1, 1, -1, -1);
  const int side = std::min(rect.height(), pencilLook_->sizeHint().width());
  return {rect.right() - side + 1, rect.top(), side, rect.height()};
}

QRect SegmentTableDelegate::listRect(const QModelIndex& index, const QRect& cell) const {
  const QRect inner = cell.adjusted(1, 1, -1, -1);
  const QRect pencil = pencilRect(index);
  // Continuing the example: the list gets 118 less 22 + kGap, so 94 pixels.
  return pencil.isEmpty() ? inner : inner.adjusted(0, 0, -(pencil.width() + kGap), 0);
}

void SegmentTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem plain = option;
  // The table has no selection: the cell being edited shows its field, no focus frame.
  plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
  const SegmentColumnView* kind = column(index);
  if (!kind || !kind->curve) {
    // Number columns get a field's look; other columns, such as the index, are painted plainly.
    if (kind && kind->cell) {
      // A number the user types in reads as a field (the theme's field border), as the cell
      // being edited shows it.
      painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(QPen(option.palette.color(QPalette::Dark), 1));
      painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
      painter->restore();
      // The text is inset 5 pixels each side to sit inside the drawn frame.
      plain.rect = option.rect.adjusted(5, 0, -5, 0);
    }
    QStyledItemDelegate::paint(painter, plain, index);
    return;
  }

  // A law's cell: a closed list with the law's name, and the pencil beside a custom curve.
  const bool enabled = index.flags().testFlag(Qt::ItemIsEditable);
  QStyleOptionComboBox box;
  box.initFrom(listLook_);
  box.rect = listRect(index, option.rect);
  box.currentText = index.data(Qt::DisplayRole).toString();
  // Focus and hover are cleared so every list looks alike wherever the cursor or focus is.
  box.state =
      (box.state & ~(QStyle::State_HasFocus | QStyle::State_MouseOver)) | QStyle::State_Active;
  if (enabled) {
    box.state |= QStyle::State_Enabled;
    box.palette.setCurrentColorGroup(QPalette::Active);
  } else {
    box.state &= ~QStyle::State_Enabled;
    box.palette.setCurrentColorGroup(QPalette::Disabled);
  }
  QStyle* style = listLook_->style();
  // A name wider than the column ends in an ellipsis rather than being cut mid-letter; the
  // cell's tooltip carries it whole.
  const QRect field =
      style->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, listLook_);
  // 4 pixels are kept clear within the edit field's width.
  box.currentText = box.fontMetrics.elidedText(box.currentText, Qt::ElideRight, field.width() - 4);
  painter->save();
  // The frame and arrow first, then the label over them.
  style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, listLook_);
  style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, listLook_);
  painter->restore();

  const QRect pencil = pencilRect(index);
  if (pencil.isEmpty()) return;
  QStyleOptionToolButton button;
  button.initFrom(pencilLook_);
  button.rect = pencil;
  button.text = kPencil;
  button.toolButtonStyle = Qt::ToolButtonTextOnly;
  button.subControls = QStyle::SC_ToolButton;
  // The pencil is drawn enabled and raised whatever the cell's state.
  button.state = (button.state & ~QStyle::State_HasFocus) | QStyle::State_Enabled |
                 QStyle::State_Active | QStyle::State_Raised;
  painter->save();
  pencilLook_->style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter, pencilLook_);
  painter->restore();
}

QWidget* SegmentTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
  const SegmentColumnView* kind = column(index);
  if (!kind) return nullptr;
  // A persistent index follows its row and turns invalid if the row is removed; the handlers check
  // it before emitting.
  const QPersistentModelIndex at(index);
  // createEditor is const, yet signals must be emitted from the delegate and editor_ recorded, so
  // a non-const pointer is taken.
  auto* self = const_cast<SegmentTableDelegate*>(this);
  if (kind->curve) {
    auto* list = new QComboBox(parent);
    connect(list, &QComboBox::activated, self, [self, list, at](int entry) {
      const QVariant code = list->itemData(entry);
      // Entries without item data, the ones fillCurveList adds without a code, emit nothing.
      if (code.isValid() && at.isValid()) emit self->curveActivated(at.row(), code.toString());
    });
    // lastEditor returns this; the view and the panel find the open editor through it.
    editor_ = list;
    return list;
  }
  // A column that is neither a law nor a number cell gets no editor.
  if (!kind->cell) return nullptr;
  auto* field = new CellField(context_, kind->field, parent);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // No frame of its own; it fills the cell rect set in updateEditorGeometry.
  field->setFrame(false);
  // The cell kind is copied into the lambda, so each typed value is reported with its row and
  // cell.
  connect(field, &NumericField::valueEdited, self, [self, cell = *kind->cell, at](double value) {
    if (at.isValid()) emit self->valueTyped(at.row(), cell, value);
  });
  connect(field, &NumericField::editingFinished, self, &SegmentTableDelegate::fieldCommitted);
  editor_ = field;
  return field;
}

void SegmentTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* field = qobject_cast<NumericField*>(editor)) {
    const auto* model = qobject_cast<const SegmentTableModel*>(index.model());
    const SegmentCellView* cell = model ? model->cell(index) : nullptr;
    if (cell) field->setValue(cell->value);
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    // The panel's filler fills the list with signals blocked, so filling and setting the current
    // entry raise nothing; without a filler the list stays empty.
    if (fillList_) {
      const QSignalBlocker blocker(list);
      fillList_(index.row(), *list);
    }
  }
}

void SegmentTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  const SegmentColumnView* kind = column(index);
  // A list is narrowed by listRect so the pencil beside it stays visible and clickable; other
  // editors take the whole cell.
  editor->setGeometry(kind && kind->curve ? listRect(index, option.rect) : option.rect);
}

bool SegmentTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Over the pencil its own tooltip shows, tied to the pencil's rect so it hides when the cursor
  // leaves; elsewhere the base class shows the cell's ToolTipRole text.
  if (event->type() == QEvent::ToolTip && pencilRect(index).contains(event->pos())) {
    QToolTip::showText(event->globalPos(), context_.translate("editCustomCurve"), view->viewport(),
                       pencilRect(index));
    return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool SegmentTableDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  // The base delegate installs this filter on the editors it creates, so keys pressed in a field
  // or list pass here first.
  if (editor && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab with Ctrl or Alt is left to the base handling.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (key->key()) {
      case Qt::Key_Tab:
        if (!plain) break;
        // A next or previous hint reaches SegmentTableView::closeEditor, which walks to the next
        // editable cell.
        emit closeEditor(editor, key->modifiers().testFlag(Qt::ShiftModifier)
                                     ? QAbstractItemDelegate::EditPreviousItem
                                     : QAbstractItemDelegate::EditNextItem);
        return true;
      case Qt::Key_Backtab:
        if (!plain) break;
        emit closeEditor(editor, QAbstractItemDelegate::EditPreviousItem);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        // Values are applied as they are typed: Escape ends the edit as Enter does.
        if (auto* list = qobject_cast<QComboBox*>(editor); list && list->view()->isVisible()) {
          break;
        }
        // NoHint, so Escape reverts nothing.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
      default:
        break;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

SegmentTableView::SegmentTableView(SegmentTableModel& model, InterfaceContext& context,
                                   QWidget* parent)
    : QTableView(parent), delegate_(new SegmentTableDelegate(context, *this)) {
  setModel(&model);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::NoSelection);
  // Any key on a focused editable cell opens its editor, so typing starts an edit directly.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setFocusPolicy(Qt::StrongFocus);
  setTabKeyNavigation(true);
}

QWidget* SegmentTableView::openEditor() const {
  // The delegate's last editor counts only while the view is editing, so a closed editor is not
  // returned.
  return state() == QAbstractItemView::EditingState ? delegate_->lastEditor() : nullptr;
}

QWidget* SegmentTableView::editCell(const QModelIndex& index) {
  if (!index.isValid() || !index.flags().testFlag(Qt::ItemIsEditable)) return nullptr;
  // Already editing this cell: the open editor is returned as it is.
  if (QWidget* editor = openEditor(); editor && currentIndex() == index) return editor;
  setCurrentIndex(index);
  scrollTo(index);
  // If no editor opens, openEditor gives null.
  edit(index);
  return openEditor();
}

std::optional<TableCell> SegmentTableView::editedCell() const {
  if (!openEditor() || !currentIndex().isValid()) return std::nullopt;
  return TableCell{currentIndex().row(), currentIndex().column()};
}

void SegmentTableView::walk(bool forward, bool fromOutside) {
  const int rows = model()->rowCount();
  const int columns = model()->columnCount();
  const QModelIndex current = currentIndex();
  // Without a current cell, or with fromOutside, the search starts just outside the table: before
  // row 0 going forward, after the last cell going back.
  TableCell from = forward ? TableCell{-1, 0} : TableCell{rows, columns - 1};
  if (!fromOutside && current.isValid()) from = {current.row(), current.column()};
  // nextTabCell returns the next cell in its order whose flags mark it editable, or none.
  const auto next = nextTabCell(from, forward, rows, columns, [this](const TableCell& cell) {
    return model()->index(cell.row, cell.column).flags().testFlag(Qt::ItemIsEditable);
  });
  if (next) {
    editCell(model()->index(next->row, next->column));
    return;
  }
  // Past the last cell the focus goes on to the widget after the table (before it, backwards).
  if (QWidget* editor = openEditor())
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  // The table takes focus first so the focus chain moves on from it, and QWidget's version is
  // called directly: this class's override would find the table focused and walk back into it.
  setFocus();
  QWidget::focusNextPrevChild(forward);
}

void SegmentTableView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Tab never stops on the table itself: it goes on into its first cell (its last, backwards).
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    walk(event->reason() == Qt::TabFocusReason, true);
  }
}

bool SegmentTableView::focusNextPrevChild(bool next) {
  // Tab in an editor, or on the table after Enter closed one: the next cell down the column.
  if (QWidget* editor = openEditor()) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    walk(next, false);
    return true;
  }
  // Focus on the table without an editor also walks, so Tab never moves the base view's cell
  // cursor.
  if (hasFocus()) {
    walk(next, false);
    return true;
  }
  return QTableView::focusNextPrevChild(next);
}

void SegmentTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
  // Other hints, such as NoHint from Enter or Escape, keep the base behaviour.
  if (!next && !previous) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  // The base view would move by its own cursor; it closes the editor with no hint and walk picks
  // the next editable cell instead.
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  walk(next, false);
}

void SegmentTableView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  // A left click on a pencil is taken whole: pencilClicked is sent and no editor opens.
  if (event->button() == Qt::LeftButton && delegate_->pencilRect(index).contains(at)) {
    event->accept();
    emit pencilClicked(index.row());
    return;
  }
  // The base press moves the current cell; only a left click goes on to open an editor.
  QTableView::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // One click edits: a number cell takes the typing, a law's cell opens its list.
  if (auto* list = qobject_cast<QComboBox*>(editCell(index))) list->showPopup();
}

}  // namespace lobewright
