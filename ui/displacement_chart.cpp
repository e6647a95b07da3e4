/*
 * Draws the displacement diagram in one QCustomPlot and redraws all of it in refresh, which runs
 * on resize, on a change of selected junction and whenever a caller asks. Refresh takes everything
 * it draws from displacementChartData for the controller and the selected junction, then fills
 * four graphs created in the constructor in a fixed order: the line, the boundary markers, the
 * broken junctions and the selected junction. Tickers are text tickers built here so labels use
 * the language's number format, and labels on the angle axis are thinned to fit the width. The
 * image menu's SVG comes from chartFigure, not from the plot on screen.
 */
#include "ui/displacement_chart.h"

#include "export/svg.h"
#include "i18n/number_text.h"
#include "ui/chart_image_menu.h"
#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/chart_figures.h"
#include "workspace/chart_scales.h"
#include "workspace/displacement_chart.h"
#include "workspace/length_units.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

namespace lobewright {

namespace {

const QColor kLine(0x25, 0x63, 0xeb);
const QColor kFill(0x3b, 0x82, 0xf6);

// With `every` above 1 only ticks at multiples of that many steps are labelled, so that the
// labels of a narrow chart do not run into each other.
QSharedPointer<QCPAxisTickerText> ticker(double low, double high, double step, Language language,
                                         const QString& suffix, int every = 1) {
  auto result = QSharedPointer<QCPAxisTickerText>::create();
  const int decimals = stepDecimals(step);
  for (const double value : tickValues(low, high, step)) {
    const QString text =
        QString::fromStdString(formatLocaleNumber(value, language, decimals, decimals));
    const bool labelled = every <= 1 || std::llround(value / step) % every == 0;
    result->addTick(value, labelled ? text + suffix : QString());
  }
  return result;
}

// How many steps apart the labels of an axis `pixels` wide must be to keep 8 px between them.
int labelEvery(const QFont& font, const QString& widest, double pixels, double span, double step) {
  // Spacing is the pixels between neighbouring ticks. Example: 600 px over a span of 360 at step
  // 30 gives 50 px; a label measuring 22 px plus the 8 px gap needs 30, so ceil(30/50) labels
  // every tick, while at 150 px the spacing is 12.5 and every third tick is labelled.
  const double spacing = span > 0 ? pixels * step / span : 0;
  // A zero or negative width or span labels every tick rather than dividing by zero.
  if (spacing <= 0) return 1;
  const double width = QFontMetrics(font).horizontalAdvance(widest) + 8;
  return std::max(1, static_cast<int>(std::ceil(width / spacing)));
}

}  // namespace

DisplacementChart::DisplacementChart(const MainController& controller, InterfaceContext& context,
                                     HostConnection& host, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      context_(context),
      title_(new QLabel(this)),
      plot_(new QCustomPlot(this)) {
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  title_->setFont(titleFont);
  plot_->setMinimumHeight(80);
  // It fills its whole area, so the panels behind it need not be painted first.
  plot_->setAttribute(Qt::WA_OpaquePaintEvent);
  plot_->addGraph();  // the displacement
  plot_->addGraph();  // the boundary markers
  plot_->addGraph();  // the broken junctions
  plot_->addGraph();  // the selected junction
  // Graphs 1 to 3 show only their scatter points; refresh relies on these indices.
  for (int i = 1; i < 4; ++i) plot_->graph(i)->setLineStyle(QCPGraph::lsNone);
  auto* menu = new ChartImageMenu(*plot_, host, context);
  // The SVG is drawn from the chart's data at full view, in the light theme.
  menu->setSvgSource([this]() -> std::optional<std::string> {
    const auto figure = chartFigure(controller_, FigureKind::displacement);
    if (const auto* drawn = std::get_if<ChartFigure>(&figure)) return chartSvg(*drawn);
    return std::nullopt;
  });
  menu->setImageFileName(QStringLiteral("EVAP-E.png"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);
  layout->addWidget(title_);
  layout->addWidget(plot_, 1);
}

int DisplacementChart::headingHeight() const {
  const QMargins margins = layout()->contentsMargins();
  // The left and right margins are left out because only the height is wanted.
  return title_->sizeHint().height() + layout()->spacing() + margins.top() + margins.bottom();
}

void DisplacementChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Refresh measures plot_->width() for labelEvery, so the angle labels are thinned again for the
  // new size.
  refresh();
}

void DisplacementChart::setSelectedJunction(std::optional<std::size_t> junction) {
  // An unchanged selection, including none to none, skips the redraw.
  if (junction == selectedJunction_) return;
  selectedJunction_ = junction;
  refresh();
}

void DisplacementChart::refresh() {
  const DisplacementChartData chart = displacementChartData(controller_, selectedJunction_);
  const Language language = context_.language();
  const ProjectSettings& settings = controller_.settings();
  const ChartColors& colors = chartColors(context_.theme());
  const QString unit =
      QString::fromStdString(std::string(lengthUnitLabel(settings.measurementUnit, language)));
  // The y axis letter is E for Portuguese and S for every other language.
  const QString letter = language == Language::pt ? QStringLiteral("E") : QStringLiteral("S");
  title_->setText(context_.translate("displacementDiagram"));

  QCPGraph* line = plot_->graph(0);
  line->setData(QVector<double>(chart.xs.begin(), chart.xs.end()),
                QVector<double>(chart.ys.begin(), chart.ys.end()), true);
  line->setPen(QPen(kLine, 2));
  QColor fill = kFill;
  fill.setAlpha(40);
  line->setBrush(fill);
  // While nothing is solved each point of the line gets a 10 px disc, so lone typed points still
  // show.
  line->setScatterStyle(chart.solved ? QCPScatterStyle()
                                     : QCPScatterStyle(QCPScatterStyle::ssDisc, kLine, 10));
  QVector<double> markerX, markerY;
  for (const auto& [x, y] : chart.markers) {
    markerX.push_back(x);
    markerY.push_back(y);
  }
  QCPGraph* markers = plot_->graph(1);
  markers->setData(markerX, markerY, true);
  // The ring is filled with the panel colour in the dark theme and white otherwise, hiding the
  // line beneath it.
  markers->setScatterStyle(QCPScatterStyle(
      QCPScatterStyle::ssCircle, QPen(kLine, 1.5),
      QBrush(context_.theme() == Theme::dark ? themeColors(Theme::dark).panel : QColor(Qt::white)),
      10));
  const QColor warning = themeColors(context_.theme()).error;
  QVector<double> brokenX, brokenY;
  for (const auto& [x, y] : chart.brokenJunctions) {
    brokenX.push_back(x);
    brokenY.push_back(y);
  }
  plot_->graph(2)->setData(brokenX, brokenY, true);
  plot_->graph(2)->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(warning, 2.5), Qt::NoBrush, 16));
  QCPGraph* selected = plot_->graph(3);
  // Cleared on every refresh so a former selection does not linger once none is given.
  selected->data()->clear();
  if (chart.selectedJunction) {
    selected->addData(chart.selectedJunction->first, chart.selectedJunction->second);
  }
  // The selected junction: a filled disc in the accent colour, or in the warning colour when it
  // is broken.
  const bool selectedBroken = chart.selectedJunction &&
                              std::find(chart.brokenJunctions.begin(), chart.brokenJunctions.end(),
                                        *chart.selectedJunction) != chart.brokenJunctions.end();
  const QColor selectedColour = selectedBroken ? warning : themeColors(context_.theme()).accent;
  selected->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QPen(selectedColour, 1),
                                            QBrush(selectedColour), 12));

  plot_->setBackground(themeColors(context_.theme()).panel);
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
    axis->setBasePen(QPen(colors.grid));
    axis->setTickPen(QPen(colors.grid));
    axis->setSubTickPen(Qt::NoPen);
    axis->setTickLabelColor(colors.text);
    axis->setLabelColor(colors.text);
    axis->grid()->setPen(QPen(colors.grid, 1, Qt::DotLine));
    QFont font = axis->tickLabelFont();
    font.setPointSize(9);
    axis->setTickLabelFont(font);
  }
  plot_->xAxis->setRange(chart.xLow, chart.xHigh);
  plot_->yAxis->setRange(chart.yLow, chart.yHigh);
  // The plot area is about the widget less the y axis.
  const int every = labelEvery(plot_->xAxis->tickLabelFont(), QStringLiteral("360"),
                               plot_->width() - 70.0, chart.xHigh - chart.xLow, chart.xStep);
  plot_->xAxis->setTicker(ticker(chart.xLow, chart.xHigh, chart.xStep, language, QString(), every));
  // The y labels are never thinned.
  plot_->yAxis->setTicker(ticker(chart.yLow, chart.yHigh, chart.yStep, language, QString()));
  plot_->xAxis->setLabel(QStringLiteral("Theta (°)"));
  plot_->yAxis->setLabel(letter + QStringLiteral(" (") + unit + QLatin1Char(')'));
  plot_->replot();
}

}  // namespace lobewright
