/*
 * Builds the row of charts once in the constructor and refills them on each setPlot call from a
 * CurveEditorPlot. Each chart keeps three graphs made at construction (the curve, the typed
 * conditions as filled discs, the coupled ones as hollow rings), so setPlot only swaps their data,
 * colours and ranges. The title, legend and warnings are translated again on every setPlot, so a
 * new language or theme shows at the next call. Each chart's y range comes from its own data; the
 * x range runs from zero to the last x.
 */
#include "ui/curve_plot_view.h"

#include "i18n/dictionary.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

namespace lobewright {

namespace {

const QColor kLine(0x25, 0x63, 0xeb);

// Graphs of each chart: the curve, the typed conditions, the coupled ones.
constexpr int kCurve = 0, kTyped = 1, kCoupled = 2;

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

}  // namespace

CurvePlotView::CurvePlotView(QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      legend_(new QLabel(this)),
      warnings_(new QLabel(this)) {
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  legend_->setProperty("role", QStringLiteral("muted"));
  warnings_->setProperty("role", QStringLiteral("error"));
  warnings_->setAccessibleName(QStringLiteral("alert"));
  warnings_->setWordWrap(true);
  // Stays hidden until setPlot finds at least one warning.
  warnings_->hide();

  auto* heading = new QHBoxLayout;
  heading->addWidget(title_);
  heading->addStretch(1);
  heading->addWidget(legend_);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  // Each chart gets exactly three graphs in the order kCurve, kTyped, kCoupled, which setPlot
  // indexes by those constants; the two marker graphs draw points with no joining line.
  for (QCustomPlot*& chart : charts_) {
    chart = new QCustomPlot(this);
    chart->setMinimumSize(120, 110);
    chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chart->setFixedHeight(120);
    for (int i = 0; i < 3; ++i) chart->addGraph();
    chart->graph(kTyped)->setLineStyle(QCPGraph::lsNone);
    chart->graph(kCoupled)->setLineStyle(QCPGraph::lsNone);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
      QFont font = axis->tickLabelFont();
      font.setPointSize(7);
      axis->setTickLabelFont(font);
      axis->setLabelFont(font);
      axis->setSubTickPen(Qt::NoPen);
    }
    chart->xAxis->ticker()->setTickCount(3);
    chart->yAxis->ticker()->setTickCount(3);
    // Only the left and bottom margins follow the tick labels; the top and right keep the small
    // fixed margins below.
    chart->axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    chart->axisRect()->setMargins(QMargins(0, 4, 4, 0));
    row->addWidget(chart, 1);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addLayout(heading);
  layout->addLayout(row);
  layout->addWidget(warnings_);
}

void CurvePlotView::setPlot(const CurveEditorPlot& plot, Language language, Theme theme) {
  title_->setText(text(translate("curvePlotTitle", {}, language)));
  legend_->setText(text(translate("curvePlotLegend", {}, language)));
  const ThemeColors& colours = themeColors(theme);
  const ChartColors& chartColours = chartColors(theme);
  const QVector<double> xs(plot.xs.begin(), plot.xs.end());
  // plot.quantities is indexed by chart position, so it needs at least as many entries as charts_
  // and its order sets the order of the charts.
  for (std::size_t q = 0; q < charts_.size(); ++q) {
    QCustomPlot& chart = *charts_[q];
    const CurvePlotQuantity& quantity = plot.quantities[q];
    chart.setBackground(colours.panel);
    for (QCPAxis* axis : {chart.xAxis, chart.yAxis}) {
      axis->setBasePen(QPen(chartColours.grid));
      axis->setTickPen(QPen(chartColours.grid));
      axis->setTickLabelColor(chartColours.text);
      axis->setLabelColor(chartColours.text);
      axis->grid()->setPen(QPen(chartColours.grid, 1, Qt::DotLine));
    }
    chart.yAxis->setLabel(text(quantity.title));
    // The trailing true tells QCustomPlot the xs are already in ascending order, so it skips
    // sorting them.
    chart.graph(kCurve)->setData(xs, QVector<double>(quantity.ys.begin(), quantity.ys.end()), true);
    chart.graph(kCurve)->setPen(QPen(kLine, 1.5));
    QVector<double> typedX, typedY, coupledX, coupledY;
    // The coupled flag sends each condition to exactly one of the two point sets, so a point is
    // drawn either as a disc or as a ring.
    for (const CurvePlotCondition& point : quantity.conditions) {
      (point.coupled ? coupledX : typedX).push_back(point.x);
      (point.coupled ? coupledY : typedY).push_back(point.y);
    }
    chart.graph(kTyped)->setData(typedX, typedY);
    chart.graph(kTyped)->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDisc, QPen(kLine, 1), QBrush(kLine), 6));
    chart.graph(kCoupled)->setData(coupledX, coupledY);
    chart.graph(kCoupled)->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(kLine, 1.5), QBrush(colours.panel), 7));

    // The range holds the curve and every condition, with a little room around.
    double low = 0, high = 0;
    bool any = false;
    // Non-finite values are skipped so a NaN or an infinity cannot stretch the range; the first
    // finite value seeds both low and high.
    const auto take = [&](double y) {
      if (!std::isfinite(y)) return;
      low = any ? std::min(low, y) : y;
      high = any ? std::max(high, y) : y;
      any = true;
    };
    for (const double y : quantity.ys) take(y);
    for (const CurvePlotCondition& point : quantity.conditions) take(point.y);
    // Example: values from 2 to 12 give a pad of 0.8 and a range of 1.2 to 12.8. When all values
    // are equal the pad is 1, so a flat 5 shows 4 to 6; with no finite value the range is -1 to 1.
    const double pad = any && high > low ? 0.08 * (high - low) : 1.0;
    chart.yAxis->setRange(any ? low - pad : -1, any ? high + pad : 1);
    // The 1e-9 floor keeps the range from collapsing when the last x is 0 or below, and empty xs
    // fall back to 0 to 1.
    chart.xAxis->setRange(0, xs.isEmpty() ? 1 : std::max(xs.back(), 1e-9));
    // A queued replot folds repeated redraw requests into one at the next pass of the event loop.
    chart.replot(QCustomPlot::rpQueuedReplot);
  }
  QStringList lines;
  for (const Message& warning : plot.warnings)
    lines.append(QStringLiteral("⚠ ") + text(warning.text(language)));
  warnings_->setText(lines.join(QLatin1Char('\n')));
  warnings_->setVisible(!lines.isEmpty());
}

}  // namespace lobewright
