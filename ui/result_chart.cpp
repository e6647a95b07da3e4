#include "ui/result_chart.h"

#include "export/svg.h"
#include "i18n/number_text.h"
#include "ui/chart_image_menu.h"
#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/chart_figures.h"

#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include <qcustomplot.h>

namespace lobewright {

namespace {

const QColor kMarkerBorder(0x1d, 0x4e, 0xd8);
const QColor kMarkerFill(0x3b, 0x82, 0xf6);
constexpr double kMarkerDiameter = 8;  // radius 4, 6 under the pointer
constexpr double kHoverDiameter = 12;
// How near (px) the pointer must be to a curve for its tooltip.
constexpr double kTooltipReach = 24;

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

QString number(double value, Language language, int decimals) {
  return text(formatLocaleNumber(value, language, decimals, decimals));
}

// Ticks at the given values, labelled in the language's number form with `decimals` decimals;
// with `every` above 1 only the ticks at multiples of that many steps carry a label, so narrow
// charts keep them apart.
QSharedPointer<QCPAxisTickerText> ticker(const std::vector<double>& values, Language language,
                                         int decimals, const QString& suffix, double step = 0,
                                         int every = 1) {
  auto result = QSharedPointer<QCPAxisTickerText>::create();
  for (const double value : values) {
    const bool labelled = every <= 1 || std::llround(value / step) % every == 0;
    result->addTick(value, labelled ? number(value, language, decimals) + suffix : QString());
  }
  return result;
}

// The index of the sample nearest to x in sorted xs.
std::size_t nearestSample(const std::vector<double>& xs, double x) {
  const auto after = std::lower_bound(xs.begin(), xs.end(), x);
  std::size_t i = static_cast<std::size_t>(after - xs.begin());
  if (i == xs.size()) return xs.size() - 1;
  if (i > 0 && x - xs[i - 1] < xs[i] - x) --i;
  return i;
}

}  // namespace

ResultChartView::ResultChartView(InterfaceContext& context, HostConnection& host, QWidget* parent)
    : QWidget(parent), context_(context), plot_(new QCustomPlot(this)) {
  menu_ = new ChartImageMenu(*plot_, host, context);
  menu_->setSvgSource([this]() -> std::optional<std::string> {
    if (chart_.series.empty()) return std::nullopt;
    return chartSvg(resultChartFigure(chart_, chart_.yTitle, language_));
  });
  plot_->setMinimumHeight(110);
  // It fills its whole area, so the panels behind it need not be painted first.
  plot_->setAttribute(Qt::WA_OpaquePaintEvent);
  plot_->setMouseTracking(true);
  plot_->setNoAntialiasingOnDrag(true);
  plot_->setPlottingHint(QCP::phFastPolylines, true);
  // The y axis width comes from the panel, so the plot areas of a stack line up.
  plot_->axisRect()->setAutoMargins(QCP::msTop | QCP::msBottom | QCP::msRight);
  plot_->xAxis2->setVisible(true);
  plot_->xAxis2->setTicks(false);
  plot_->xAxis2->setTickLabels(false);
  plot_->xAxis->setTickLabelRotation(0);
  plot_->xAxis->setSubTicks(false);
  plot_->yAxis->setSubTicks(false);
  QFont tickFont = plot_->xAxis->tickLabelFont();
  tickFont.setPixelSize(10);  // 9.9 px
  plot_->xAxis->setTickLabelFont(tickFont);
  plot_->yAxis->setTickLabelFont(tickFont);
  QFont titleFont = plot_->yAxis->labelFont();
  titleFont.setPixelSize(11);
  plot_->yAxis->setLabelFont(titleFont);
  plot_->xAxis->setLabelFont(titleFont);
  QFont legendFont = plot_->legend->font();
  legendFont.setPixelSize(10);
  plot_->legend->setFont(legendFont);
  plot_->legend->setIconSize(14, 2);
  plot_->legend->setBrush(Qt::NoBrush);
  plot_->legend->setBorderPen(Qt::NoPen);
  plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

  connect(plot_, &QCustomPlot::mouseWheel, this, &ResultChartView::wheel);
  connect(plot_, &QCustomPlot::mousePress, this, &ResultChartView::press);
  connect(plot_, &QCustomPlot::mouseMove, this, &ResultChartView::move);
  connect(plot_, &QCustomPlot::mouseRelease, this, &ResultChartView::release);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(plot_);
}

void ResultChartView::setChart(ResultChart chart, double xStepSetting, int decimals,
                               Language language) {
  chart_ = std::move(chart);
  xStepSetting_ = xStepSetting;
  decimals_ = decimals;
  language_ = language;
  const std::size_t count = chart_.series.size();
  // Graphs: one per series, then the boundary markers, the broken junctions, the marker under
  // the pointer and the arrows at the top and bottom edges.
  while (static_cast<std::size_t>(plot_->graphCount()) > count + 5) {
    plot_->removeGraph(plot_->graphCount() - 1);
  }
  while (static_cast<std::size_t>(plot_->graphCount()) < count + 5) plot_->addGraph();
  for (std::size_t i = 0; i < count; ++i) {
    const ChartSeries& series = chart_.series[i];
    QCPGraph* graph = plot_->graph(static_cast<int>(i));
    graph->setData(QVector<double>(series.xs.begin(), series.xs.end()),
                   QVector<double>(series.ys.begin(), series.ys.end()), true);
    graph->setPen(QPen(QColor(QString::fromStdString(series.color)), 2));
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle());
    graph->setName(text(series.label));
    graph->setAdaptiveSampling(true);
    graph->addToLegend();
  }
  markers_ = plot_->graph(static_cast<int>(count));
  broken_ = plot_->graph(static_cast<int>(count + 1));
  hover_ = plot_->graph(static_cast<int>(count + 2));
  QVector<double> mx, my;
  for (const auto& [x, y] : chart_.markers) {
    mx.push_back(x);
    my.push_back(y);
  }
  markers_->setData(mx, my, true);
  QVector<double> bx, by;
  for (const auto& [x, y] : chart_.brokenJunctions) {
    bx.push_back(x);
    by.push_back(y);
  }
  broken_->setData(bx, by, true);
  hover_->data()->clear();
  QCPGraph* above = plot_->graph(static_cast<int>(count + 3));
  QCPGraph* below = plot_->graph(static_cast<int>(count + 4));
  above->data()->clear();
  below->data()->clear();
  // Just inside the edges, so that the whole arrow shows.
  const double inset = 0.03 * (chart_.yHigh - chart_.yLow);
  for (const ChartArrow& arrow : chart_.arrows) {
    if (arrow.up) {
      above->addData(arrow.x, chart_.yHigh - inset);
    } else {
      below->addData(arrow.x, chart_.yLow + inset);
    }
  }
  const QColor arrowColor = chart_.arrows.empty()
                                ? QColor(kMarkerBorder)
                                : QColor(QString::fromStdString(chart_.arrows.front().color));
  above->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssTriangle, QPen(arrowColor), QBrush(arrowColor), 10));
  below->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, QPen(arrowColor),
                                         QBrush(arrowColor), 10));
  for (QCPGraph* graph : {markers_, broken_, hover_, above, below}) {
    graph->setLineStyle(QCPGraph::lsNone);
    graph->removeFromLegend();
  }
  markers_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(kMarkerBorder, 1.5),
                                            QBrush(kMarkerFill), kMarkerDiameter));
  hover_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(kMarkerBorder, 1.5),
                                          QBrush(kMarkerFill), kHoverDiameter));
  plot_->legend->setVisible(count > 1);
  plot_->yAxis->setLabel(text(chart_.yTitle));
  plot_->xAxis->setLabel(chart_.svaj ? QString() : QStringLiteral("θ (°)"));
  // SVAJ charts are saved as EVAP-S.png and so on; the others under the program's name.
  menu_->setImageFileName(chart_.svaj ? QStringLiteral("EVAP-") + text(chart_.letter) +
                                            QStringLiteral(".png")
                                      : QString::fromLatin1(kDefaultChartImageName));
  applyStyle();
}

void ResultChartView::applyStyle() {
  const ChartColors& colors = context_.chartColors();
  plot_->setBackground(themeColors(context_.theme()).panel);
  plot_->axisRect()->setBackground(Qt::NoBrush);
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis, plot_->xAxis2}) {
    axis->setBasePen(QPen(colors.grid, 1));
    axis->setTickPen(QPen(colors.grid));
    axis->setTickLabelColor(colors.text);
    axis->setLabelColor(colors.text);
    axis->grid()->setPen(QPen(colors.grid, 1));
    axis->grid()->setZeroLinePen(QPen(colors.grid, 1));
  }
  // The frame is a line along the top and the bottom of the plot area, none at the sides.
  plot_->yAxis->setBasePen(Qt::NoPen);
  plot_->yAxis->setTickPen(Qt::NoPen);
  plot_->xAxis2->grid()->setVisible(false);
  plot_->legend->setTextColor(colors.text);
  if (markers_) {
    QBrush fill(kMarkerFill);
    markers_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(kMarkerBorder, 1.5),
                                              fill, kMarkerDiameter));
  }
  if (broken_) {
    // A broken junction: a ring in the warning colour around its boundary marker.
    broken_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle,
                                             QPen(themeColors(context_.theme()).error, 2.5),
                                             Qt::NoBrush, kMarkerDiameter + 6));
  }
}

std::pair<double, double> ResultChartView::shownYRange(const ChartZoom& zoom) const {
  return viewportRange(chart_.yLow, chart_.yHigh, zoom.y);
}

void ResultChartView::setZoom(const ChartZoom& zoom, int axisWidth) {
  zoom_ = zoom;
  axisWidth_ = axisWidth;
  applyStyle();
  plot_->axisRect()->setMargins(QMargins(axisWidth, 0, 0, 0));
  const auto [yLow, yHigh] = shownYRange(zoom);
  plot_->xAxis->setRange(zoom.x.low, zoom.x.high);
  plot_->xAxis2->setRange(zoom.x.low, zoom.x.high);
  plot_->yAxis->setRange(yLow, yHigh);
  const double xStep = angleTickStep(zoom.x.width(), xStepSetting_);
  const int decimals = angleTickDecimals(xStep);
  // Every tick keeps its grid line; labels skip ticks when they would touch.
  const QFontMetrics metrics(plot_->xAxis->tickLabelFont());
  const double labelWidth =
      metrics.horizontalAdvance(number(zoom.x.high, language_, decimals) + QStringLiteral("°")) + 8;
  const double areaWidth = std::max(1, plot_->width() - axisWidth - 12);
  const double spacing = areaWidth * xStep / zoom.x.width();
  const int every =
      spacing > 0 ? std::max(1, static_cast<int>(std::ceil(labelWidth / spacing))) : 1;
  plot_->xAxis->setTicker(ticker(tickValues(zoom.x.low, zoom.x.high, xStep), language_, decimals,
                                 QStringLiteral("°"), xStep, every));
  // The shown range in about four steps, never fewer than three ticks, each written with the
  // decimals its step needs.
  const AxisTicks yTicks = axisTicks(yLow, yHigh);
  plot_->yAxis->setTicker(ticker(yTicks.values, language_, yTicks.decimals, QString()));
  plot_->replot();
}

void ResultChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!chart_.series.empty()) setZoom(zoom_, axisWidth_);  // the labels that fit change
}

void ResultChartView::wheelAt(QPointF position, bool narrow) {
  const double x = plot_->xAxis->pixelToCoord(position.x());
  const double span = chart_.yHigh - chart_.yLow;
  const double y = span > 0 ? (plot_->yAxis->pixelToCoord(position.y()) - chart_.yLow) / span : 0.5;
  emit zoomRequested(wheelZoomCharts(zoom_, x, y, narrow));
}

void ResultChartView::dragFrom(QPointF position) {
  // Dragging moves a zoomed view only; at full view there is nowhere to go.
  dragging_ = zoom_.zoomed();
  dragLast_ = position;
}

void ResultChartView::dragTo(QPointF position) {
  if (!dragging_) return;
  const QRect area = plot_->axisRect()->rect();
  if (area.width() <= 0 || area.height() <= 0) return;
  const QPointF travel = position - dragLast_;
  dragLast_ = position;
  const double dx = -travel.x() * zoom_.x.width() / area.width();
  const double dy = travel.y() * zoom_.y.width() / area.height();
  emit zoomRequested(panCharts(zoom_, dx, dy));
}

void ResultChartView::dragEnd() {
  dragging_ = false;
}

QString ResultChartView::tooltipAt(QPointF position) const {
  const double x = plot_->xAxis->pixelToCoord(position.x());
  double best = kTooltipReach;
  QString found;
  for (const ChartSeries& series : chart_.series) {
    if (series.xs.empty()) continue;
    const std::size_t i = nearestSample(series.xs, x);
    if (!std::isfinite(series.ys[i])) continue;
    const double distance = std::hypot(plot_->xAxis->coordToPixel(series.xs[i]) - position.x(),
                                       plot_->yAxis->coordToPixel(series.ys[i]) - position.y());
    if (distance > best) continue;
    best = distance;
    const QString value = number(series.ys[i], language_, decimals_);
    const QString head = chart_.svaj ? text(chart_.letter) + QStringLiteral(": ") + value +
                                           QLatin1Char(' ') + text(chart_.unit)
                                     : text(series.label) + QStringLiteral(": ") + value;
    found =
        head + QStringLiteral("\nθ: ") + number(series.xs[i], language_, 3) + QStringLiteral("°");
  }
  return found;
}

void ResultChartView::wheel(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  // Qt counts a turn away from the user as positive: it brings the curves closer, as it brings
  // the cam drawing closer.
  wheelAt(event->position(), delta > 0);
  event->accept();
}

void ResultChartView::press(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragFrom(event->position());
}

void ResultChartView::move(QMouseEvent* event) {
  if (dragging_) {
    dragTo(event->position());
    return;
  }
  // The marker under the pointer grows, and the nearest value shows as a tooltip.
  hover_->data()->clear();
  for (const auto& [mx, my] : chart_.markers) {
    if (std::hypot(plot_->xAxis->coordToPixel(mx) - event->position().x(),
                   plot_->yAxis->coordToPixel(my) - event->position().y()) <= kHoverDiameter) {
      hover_->addData(mx, my);
      break;
    }
  }
  plot_->replot(QCustomPlot::rpQueuedReplot);
  const QString tip = tooltipAt(event->position());
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPosition().toPoint(), tip, plot_);
  }
}

void ResultChartView::release(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragEnd();
}

}  // namespace lobewright
