/*
 * Lays out the five workspace regions and the four splitter handles from workspaceGeometry, using
 * sizes read from the UserStore and written back to it. Each SplitterHandle only reports pointer
 * and key gestures. WorkspaceArea maps each gesture to one of its four sizes, clamps the value
 * with the layout limits, recomputes the geometry in place() and stores the size when a drag ends
 * or a key step lands. sizes_ holds the user's optional choices, while geometry_ holds the sizes
 * actually in force, and drags and steps start from the latter.
 */
#include "ui/workspace_area.h"

#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/store_keys.h"
#include "workspace/user_store.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lobewright {

namespace {

QRect toQRect(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

}  // namespace

SplitterHandle::SplitterHandle(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
}

int SplitterHandle::along(const QPointF& globalPoint) const {
  // A horizontal handle moves sideways, so it reads the pointer's x; a vertical one reads y.
  return static_cast<int>(orientation_ == Qt::Horizontal ? globalPoint.x() : globalPoint.y());
}

void SplitterHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Global coordinates keep the offset steady while the handle itself is moved under the pointer.
  dragFrom_ = along(event->globalPosition());
  emit dragStarted();
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!dragFrom_) return QWidget::mouseMoveEvent(event);
  // The offset is measured from the press position, not from the previous move, so the area sets
  // the size to dragStart_ plus the total offset.
  emit dragged(along(event->globalPosition()) - *dragFrom_);
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no left press in this handle before it goes to QWidget.
  if (!dragFrom_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragFrom_.reset();
  emit released();
}

void SplitterHandle::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  // The double click takes the place of the second press; clearing the drag here means the release
  // that follows emits no released.
  dragFrom_.reset();
  emit restoreRequested();
}

void SplitterHandle::keyPressEvent(QKeyEvent* event) {
  const bool horizontal = orientation_ == Qt::Horizontal;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      // Only the arrows along the handle's axis step it: a horizontal handle takes Left and Right,
      // and a vertical one takes Up and Down. The other keys fall through to QWidget.
      if ((event->key() == Qt::Key_Left) != horizontal) break;
      emit stepped(-kSplitterKeyStep);
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if ((event->key() == Qt::Key_Right) != horizontal) break;
      emit stepped(kSplitterKeyStep);
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void SplitterHandle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Focus, hover and a drag in progress all draw the line thicker and in the highlight colour.
  const bool active = hasFocus() || underMouse() || dragFrom_.has_value();
  const QColor colour =
      active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
  const int thickness = active ? 2 : 1;
  if (orientation_ == Qt::Horizontal) {
    // Centres the line in the handle; for example, on a handle 6 pixels wide a 2-pixel line starts
    // at x = 2.
    painter.fillRect((width() - thickness) / 2, 0, thickness, height(), colour);
  } else {
    painter.fillRect(0, (height() - thickness) / 2, width(), thickness, colour);
  }
}

WorkspaceArea::WorkspaceArea(WorkspaceRegions regions, InterfaceContext& context,
                             UserStore& userStore, QWidget* parent)
    : QWidget(parent), regions_(regions), context_(context), store_(userStore) {
  for (QWidget* region :
       {regions.segmentPanel, regions.camData, regions.chart, regions.camView, regions.results}) {
    // After reparenting, the area owns the region widgets and place() positions them in its own
    // coordinates.
    region->setParent(this);
  }
  // Column handles move sideways, the two inside the columns up and down.
  handles_ = {new SplitterHandle(Qt::Horizontal, this), new SplitterHandle(Qt::Horizontal, this),
              new SplitterHandle(Qt::Vertical, this), new SplitterHandle(Qt::Vertical, this)};
  // The index order matches handles_ and the geometry rects in place(): left, right, chart, cam
  // data.
  const Size sizes[] = {Size::left, Size::right, Size::chartHeight, Size::segmentPanelHeight};
  for (int i = 0; i < 4; ++i) {
    SplitterHandle* handle = handles_[i];
    const Size size = sizes[i];
    connect(handle, &SplitterHandle::dragStarted, this,
            [this, size] { dragStart_ = inForce(size); });
    connect(handle, &SplitterHandle::dragged, this, [this, size](int offset) {
      // Narrow windows keep their layout steady under the pointer; the keys still work.
      if (!splitterDragAllowed(window()->width())) return;
      // The right column lies beyond its handle, so a drag to the left widens it: with 300 in
      // force and a drag of 40 pixels to the left, the offset is -40 and the wanted width is 340.
      setSize(size, dragStart_ + (size == Size::right ? -offset : offset));
    });
    // The store is written once per drag, on release, not on every move.
    connect(handle, &SplitterHandle::released, this, [this, size] { store(size); });
    connect(handle, &SplitterHandle::stepped, this, [this, size](int delta) {
      // A key step is applied and stored at once, since no release follows it.
      setSize(size, inForce(size) + (size == Size::right ? -delta : delta));
      store(size);
    });
    connect(handle, &SplitterHandle::restoreRequested, this, [this, size] { restore(size); });
  }
  // An absent key reaches readLayoutSizes as nullopt.
  sizes_ = readLayoutSizes(store_.value(kColumnSizesKey), store_.value(kChartHeightKey),
                           store_.value(kSegmentPanelHeightKey));
  retranslate();
}

void WorkspaceArea::retranslate() {
  const char* names[] = {"resizeLeftPanel", "resizeRightPanel", "resizeChartPanel",
                         "resizeCamDataPanel"};
  const QString hint = context_.translate("resizePanelHint");
  for (int i = 0; i < 4; ++i) {
    handles_[i]->setAccessibleName(context_.translate(names[i]));
    handles_[i]->setToolTip(hint);
  }
}

void WorkspaceArea::setChartHeadingHeight(int height) {
  chartHeadingHeight_ = height;
  place();
}

LayoutContext WorkspaceArea::layoutContext() const {
  LayoutContext layout;
  layout.windowWidth = window()->width();
  layout.windowHeight = window()->height();
  layout.chartHeadingHeight = chartHeadingHeight_;
  return layout;
}

// Reads the geometry in force, so a size the user never set still yields its current default.
int WorkspaceArea::inForce(Size size) const {
  switch (size) {
    case Size::left:
      return geometry_.left;
    case Size::right:
      return geometry_.right;
    case Size::chartHeight:
      return geometry_.chartHeight;
    case Size::segmentPanelHeight:
      return geometry_.segmentPanelHeight;
  }
  // Reached only for a value outside the four enumerators.
  return 0;
}

void WorkspaceArea::setSize(Size size, int value) {
  // The limits follow from the other sizes in force.
  LayoutSizes wanted = sizes_;
  switch (size) {
    case Size::left:
      // Each column's limit depends on the width the columns share and on the other column's width
      // in force.
      wanted.left = limitLeftWidth(value, availableWidth(width()), geometry_.right);
      break;
    case Size::right:
      wanted.right = limitRightWidth(value, availableWidth(width()), geometry_.left);
      break;
    case Size::chartHeight:
      wanted.chartHeight = limitChartHeight(value, height());
      break;
    case Size::segmentPanelHeight:
      wanted.segmentPanelHeight = limitSegmentPanelHeight(value, height());
      break;
  }
  // Only the one size changes in sizes_; the others keep the user's choice or stay unset.
  sizes_ = wanted;
  place();
}

void WorkspaceArea::store(Size size) {
  switch (size) {
    case Size::left:
    case Size::right:
      // Both column widths share one key, which is removed when columnSizesText yields nothing.
      if (const auto text = columnSizesText(sizes_)) {
        store_.setValue(kColumnSizesKey, *text);
      } else {
        store_.remove(kColumnSizesKey);
      }
      break;
    case Size::chartHeight:
      // An unset height leaves its key as it is.
      if (sizes_.chartHeight) store_.setValue(kChartHeightKey, std::to_string(*sizes_.chartHeight));
      break;
    case Size::segmentPanelHeight:
      if (sizes_.segmentPanelHeight) {
        store_.setValue(kSegmentPanelHeightKey, std::to_string(*sizes_.segmentPanelHeight));
      }
      break;
  }
}

void WorkspaceArea::restore(Size size) {
  switch (size) {
    case Size::left:
      // Column restores go through store(), which rewrites the shared key or removes it; the
      // heights drop their own keys directly.
      sizes_.left.reset();
      break;
    case Size::right:
      sizes_.right.reset();
      break;
    case Size::chartHeight:
      sizes_.chartHeight.reset();
      store_.remove(kChartHeightKey);
      break;
    case Size::segmentPanelHeight:
      sizes_.segmentPanelHeight.reset();
      store_.remove(kSegmentPanelHeightKey);
      break;
  }
  if (size == Size::left || size == Size::right) store(size);
  place();
}

void WorkspaceArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void WorkspaceArea::place() {
  // geometry_ is recomputed first because inForce and setSize read it.
  geometry_ = workspaceGeometry(width(), height(), sizes_, layoutContext());
  regions_.segmentPanel->setGeometry(toQRect(geometry_.segmentPanel));
  regions_.camData->setGeometry(toQRect(geometry_.camData));
  regions_.chart->setGeometry(toQRect(geometry_.chart));
  regions_.camView->setGeometry(toQRect(geometry_.camView));
  regions_.results->setGeometry(toQRect(geometry_.results));
  const Rect* rects[] = {&geometry_.leftHandle, &geometry_.rightHandle, &geometry_.chartHandle,
                         &geometry_.camDataHandle};
  const bool drag = splitterDragAllowed(window()->width());
  for (int i = 0; i < 4; ++i) {
    handles_[i]->setGeometry(toQRect(*rects[i]));
    const Qt::CursorShape shape =
        handles_[i]->orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor;
    // In windows too narrow for dragging, the cursor stays an arrow, matching the dragged handler,
    // which ignores moves there.
    handles_[i]->setCursor(drag ? shape : Qt::ArrowCursor);
  }
}

}  // namespace lobewright
