// The workspace's body: the segment list over the cam data, the displacement chart over the cam
// drawing, and the results, placed by the workspace layout's rules. The handles between them are
// dragged with the pointer (in wide windows), moved with the arrow keys when focused, and restored
// to their defaults by a double click; the sizes the user chose are kept in the user's store.
#pragma once

#include "workspace/workspace_layout.h"

#include <QWidget>

#include <array>
#include <optional>

namespace lobewright {

class InterfaceContext;
class UserStore;
class SplitterHandle;

struct WorkspaceRegions {
  QWidget* segmentPanel;
  QWidget* camData;
  QWidget* chart;
  QWidget* camView;
  QWidget* results;
};

class WorkspaceArea : public QWidget {
  Q_OBJECT

 public:
  // Takes the regions as children.
  WorkspaceArea(WorkspaceRegions regions, InterfaceContext& context, UserStore& store,
                QWidget* parent = nullptr);

  const WorkspaceGeometry& geometryInForce() const { return geometry_; }
  const LayoutSizes& sizes() const { return sizes_; }
  // The handles, for keyboard access and tests: left, right, chart, cam data.
  SplitterHandle* handle(int index) const { return handles_[index]; }
  void retranslate();
  // The chart's title row, which the default chart height keeps above the plot.
  void setChartHeadingHeight(int height);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Size { left, right, chartHeight, segmentPanelHeight };
  int inForce(Size size) const;
  // Sets one size within its limits; the others stay as they are.
  void setSize(Size size, int value);
  void restore(Size size);
  void store(Size size);
  void place();
  LayoutContext layoutContext() const;

  WorkspaceRegions regions_;
  InterfaceContext& context_;
  UserStore& store_;
  std::array<SplitterHandle*, 4> handles_;
  LayoutSizes sizes_;
  WorkspaceGeometry geometry_;
  int chartHeadingHeight_ = 0;
  int dragStart_ = 0;  // the size in force when the pointer took the handle
};

// One handle between two regions. It takes focus from the keyboard so that the arrow keys can
// move it, and tells what the pointer or the keys asked for; the area decides what it allows.
class SplitterHandle : public QWidget {
  Q_OBJECT

 public:
  SplitterHandle(Qt::Orientation orientation, QWidget* parent);
  Qt::Orientation orientation() const { return orientation_; }

 signals:
  // Pixels along the handle's axis, right or down positive.
  void dragStarted();
  void dragged(int offsetFromStart);
  void released();
  void stepped(int delta);
  void restoreRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int along(const QPointF& globalPoint) const;

  Qt::Orientation orientation_;
  std::optional<int> dragFrom_;  // the pointer's position when the last move was applied
};

}  // namespace lobewright
