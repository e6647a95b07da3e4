// One chart of the results panel: an SVAJ quantity, the pressure angle or the curvatures against
// the cam angle, drawn inside the zoom that the panel's charts share. The wheel and a drag ask the
// panel for a new zoom; the panel hands it to every chart.
#pragma once

#include "workspace/chart_scales.h"
#include "workspace/results_panel.h"

#include <QWidget>

class QCustomPlot;
class QCPGraph;
class QMouseEvent;
class QResizeEvent;
class QWheelEvent;

namespace lobewright {

class ChartImageMenu;
class HostConnection;
class InterfaceContext;

class ResultChartView : public QWidget {
  Q_OBJECT

 public:
  ResultChartView(InterfaceContext& context, HostConnection& host, QWidget* parent = nullptr);

  // New data, drawn inside `zoom` with a y axis `axisWidth` px wide; the panel gives every
  // chart of a stack the same width so that their angles line up.
  void setChart(ResultChart chart, double xStepSetting, int decimals, Language language);
  void setZoom(const ChartZoom& zoom, int axisWidth);
  // The y range the chart shows at the shared zoom, in display units.
  std::pair<double, double> shownYRange(const ChartZoom& zoom) const;
  const ResultChart& chart() const { return chart_; }
  // The graph of the junctions drawn in the warning colour; null before the first chart.
  const QCPGraph* brokenJunctions() const { return broken_; }
  QCustomPlot& plot() { return *plot_; }

  // Pointer input, also driven by the tests: a wheel step at a plot position (narrowing the view
  // or widening it), a left-button drag.
  void wheelAt(QPointF position, bool narrow);
  void dragFrom(QPointF position);
  void dragTo(QPointF position);
  void dragEnd();
  // The tooltip for the pointer at a plot position; empty away from the curves.
  QString tooltipAt(QPointF position) const;

 signals:
  void zoomRequested(const lobewright::ChartZoom& zoom);

 private:
  void resizeEvent(QResizeEvent* event) override;
  void applyStyle();
  void wheel(QWheelEvent* event);
  void press(QMouseEvent* event);
  void move(QMouseEvent* event);
  void release(QMouseEvent* event);

  InterfaceContext& context_;
  QCustomPlot* plot_;
  ChartImageMenu* menu_;
  QCPGraph* markers_ = nullptr;
  QCPGraph* broken_ = nullptr;
  QCPGraph* hover_ = nullptr;
  ResultChart chart_;
  ChartZoom zoom_;
  int axisWidth_ = 58;
  double xStepSetting_ = 30;
  int decimals_ = 2;
  Language language_ = Language::pt;
  bool dragging_ = false;
  QPointF dragLast_;
};

}  // namespace lobewright
