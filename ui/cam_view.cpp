/*
 * Draws a cam and its follower at one angle with QCustomPlot. The base circle, contour, undercut,
 * follower and stem are fixed curves, and there is one dashed ray curve per boundary in the scene.
 * refresh() reads camScene() from the controller, and a scene that differs from the last resets
 * the angle, zoom and pan and rebuilds the rays before restyling and redrawing. After that the
 * paths split: a new angle (slider, setAngle, Play's timer through advance() and the clock)
 * redraws only the curves through drawFrame(), while zoom, pan, Fit and a new plot shape redraw
 * only the axes through drawAxes(). Both paths read the shared state_.
 */
#include "ui/cam_view.h"

#include "export/svg.h"
#include "i18n/number_text.h"
#include "ui/chart_image_menu.h"
#include "ui/interface_context.h"
#include "ui/theme.h"
#include "workspace/chart_figures.h"
#include "workspace/chart_scales.h"
#include "workspace/length_units.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include <qcustomplot.h>

namespace lobewright {

namespace {

const QColor kContour(0x25, 0x63, 0xeb);
const QColor kBaseCircle(0xdc, 0x26, 0x26);
const QColor kRay(148, 163, 184, 179);  // 0.7 opaque
// The Play timer's interval; advance() takes the angle from the clock, so a late tick shows a
// later angle rather than slowing the turn.
constexpr int kFrameMilliseconds = 16;
// Fixed margins: the plot area then depends on the widget's size only, not on its labels.
const QMargins kPlotMargins(56, 8, 12, 36);

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

// Dash and gap are given in pixels and divided by the width: dashed(kRay, 1.4, 6, 5) sets {4.29,
// 3.57} pen widths, which draw as 6 px and 5 px.
QPen dashed(const QColor& color, double width, double dash, double gap) {
  QPen pen(color, width);
  pen.setDashPattern({dash / width, gap / width});  // Qt counts dashes in pen widths
  return pen;
}

// Each point's t is its index, so the curve joins the points in the path's order even where x
// turns back; the data is passed as already sorted by t. ys must be at least as long as xs.
void setPath(QCPCurve* curve, const CamPath& path) {
  QVector<QCPCurveData> data(static_cast<int>(path.xs.size()));
  for (std::size_t i = 0; i < path.xs.size(); ++i) {
    data[static_cast<int>(i)] = QCPCurveData(static_cast<double>(i), path.xs[i], path.ys[i]);
  }
  curve->data()->set(data, true);
}

// The path without the points closer than `spacing` to the last one kept (the last point always
// stays): a contour of thousands of samples draws as fast as the pixels it covers.
void setThinnedPath(QCPCurve* curve, const CamPath& path, double spacing) {
  QVector<QCPCurveData> data;
  data.reserve(static_cast<int>(path.xs.size()));
  const double spacing2 = spacing * spacing;
  for (std::size_t i = 0; i < path.xs.size(); ++i) {
    // The first point is kept because data is empty, and the last because i + 1 reaches the size.
    // Distance is measured from the last kept point, so with spacing 0.5, points at x = 0, 0.2,
    // 0.4, 0.6 keep 0 and 0.6 only (0.6² = 0.36 ≥ 0.25).
    if (!data.isEmpty() && i + 1 < path.xs.size()) {
      const double dx = path.xs[i] - data.back().key, dy = path.ys[i] - data.back().value;
      if (dx * dx + dy * dy < spacing2) continue;
    }
    // t is the count of points kept so far, so it stays consecutive after points are dropped.
    data.append(QCPCurveData(static_cast<double>(data.size()), path.xs[i], path.ys[i]));
  }
  curve->data()->set(data, true);
}

// Tick values come from tickValues() in display units and are placed at value / scale, because the
// curves and ranges are in model units. With scale 2, the tick labelled 10 sits at 5.
QSharedPointer<QCPAxisTickerText> lengthTicker(double low, double high, double step, double scale,
                                               Language language) {
  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  for (const double value : tickValues(low, high, step)) {
    ticker->addTick(value / scale, text(formatLocaleNumber(value, language, 6, 0)));
  }
  return ticker;
}

}  // namespace

CamView::CamView(const MainController& controller, InterfaceContext& context, HostConnection& host,
                 QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      context_(context),
      plot_(new QCustomPlot(this)),
      title_(new QLabel(this)),
      play_(new QPushButton(this)),
      fit_(new QPushButton(this)),
      angleLabel_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      empty_(new QLabel(plot_)),
      error_(new QLabel(plot_)),
      timer_(new QTimer(this)) {
  // The timer is shared with the lambda so that it lives as long as clock_ or any copy of it;
  // setClock() can replace this clock.
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  clock_ = [elapsed] { return static_cast<double>(elapsed->nsecsElapsed()) / 1e9; };
  // setUpPlot, addCurves, arrangeControls and connectControls run in this order, so every signal
  // is connected only after the widgets it drives exist.
  setUpPlot(host);
  addCurves();
  arrangeControls();
  connectControls();
}

// The title, and the plot's fixed margins, drawing hints and image menu.
void CamView::setUpPlot(HostConnection& host) {
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  title_->setFont(titleFont);
  plot_->setMinimumHeight(160);
  // It fills its whole area, so the panels behind it need not be painted first.
  plot_->setAttribute(Qt::WA_OpaquePaintEvent);
  plot_->axisRect()->setAutoMargins(QCP::msNone);
  plot_->axisRect()->setMargins(kPlotMargins);
  // Resizes of the plot reach eventFilter(), which re-places the notices and re-measures the
  // plot's shape.
  plot_->installEventFilter(this);
  plot_->setNoAntialiasingOnDrag(true);
  plot_->setPlottingHint(QCP::phFastPolylines, true);
  // No legend here: a ray per segment boundary must not each add an entry to one (a thousand
  // segments took seconds).
  plot_->setAutoAddPlottableToLegend(false);
  // The menu's QObject parent is the plot, which owns it.
  auto* menu = new ChartImageMenu(*plot_, host, context_);
  // The SVG is drawn from the chart's data at full view, in the light theme.
  menu->setSvgSource([this]() -> std::optional<std::string> {
    // Only a ChartFigure alternative yields SVG text; any other gives nullopt, and the menu then
    // reports a save error.
    const auto figure = chartFigure(controller_, FigureKind::cam);
    if (const auto* drawn = std::get_if<ChartFigure>(&figure)) return chartSvg(*drawn);
    return std::nullopt;
  });
  // The SVG save derives its name from this one through svgFileName().
  menu->setImageFileName(QStringLiteral("perfil-do-came.png"));
}

// The curves drawn over the rays' layer, and the axes' fonts.
void CamView::addCurves() {
  // Back to front: boundary rays, base circle, contour, follower, stem.
  plot_->addLayer(QStringLiteral("rays"), plot_->layer(QStringLiteral("main")),
                  QCustomPlot::limBelow);
  baseCircle_ = new QCPCurve(plot_->xAxis, plot_->yAxis);
  contour_ = new QCPCurve(plot_->xAxis, plot_->yAxis);
  undercut_ = new QCPCurve(plot_->xAxis, plot_->yAxis);
  follower_ = new QCPCurve(plot_->xAxis, plot_->yAxis);
  stem_ = new QCPCurve(plot_->xAxis, plot_->yAxis);
  // Plain lines with no marker at the samples.
  for (QCPCurve* curve : {baseCircle_, contour_, undercut_, follower_, stem_}) {
    curve->setLineStyle(QCPCurve::lsLine);
    curve->setScatterStyle(QCPScatterStyle());
  }
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
    axis->setSubTicks(false);
    QFont font = axis->tickLabelFont();
    font.setPixelSize(10);
    axis->setTickLabelFont(font);
    QFont label = axis->labelFont();
    label.setPixelSize(11);
    axis->setLabelFont(label);
  }
}

// The notices over the plot, then Play, Fit, the angle and its slider under it.
void CamView::arrangeControls() {
  // empty_ and error_ are children of the plot, not of the layout, so they sit over the drawing;
  // showControls() sets their geometry.
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  empty_->setProperty("role", QStringLiteral("muted"));
  error_->setWordWrap(true);
  error_->setAlignment(Qt::AlignCenter);
  // Lets the background and border from styleStatic()'s style sheet paint behind the error text.
  error_->setAttribute(Qt::WA_StyledBackground);

  fit_->setIcon(QIcon(QStringLiteral(":/lobewright/icons/zoomfit.svg")));
  fit_->setIconSize(QSize(16, 16));
  // 0…720 covers 0…360° in 0.5° steps; a page step of 20 is 10°.
  slider_->setRange(0, 720);  // half degrees
  slider_->setSingleStep(1);
  slider_->setPageStep(20);
  angleLabel_->setMinimumWidth(112);

  auto* controls = new QHBoxLayout;
  controls->setSpacing(8);
  controls->addWidget(play_);
  controls->addWidget(fit_);
  controls->addWidget(angleLabel_);
  controls->addWidget(slider_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);
  layout->addWidget(title_);
  layout->addWidget(plot_, 1);
  layout->addLayout(controls);
}

// Play's timer, and the controls and the pointer on the plot to what they do.
void CamView::connectControls() {
  timer_->setInterval(kFrameMilliseconds);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &CamView::advance);
  connect(play_, &QPushButton::clicked, this, &CamView::play);
  connect(fit_, &QPushButton::clicked, this, &CamView::fit);
  // The user's hand on the slider takes the cam from Play.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    stop();
    // Slider value 91 becomes 45.5°.
    setAngle(value / 2.0);
  });
  connect(plot_, &QCustomPlot::mouseWheel, this, [this](QWheelEvent* event) {
    // Qt counts 120 a notch away from the user; the zoom rule counts about 100 towards them.
    wheelBy(-event->angleDelta().y() * 100.0 / 120.0);
    event->accept();
  });
  connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
    // Only the left button starts a pan; moves with other buttons are ignored by dragTo() unless a
    // pan is under way.
    if (event->button() == Qt::LeftButton) dragFrom(event->position());
  });
  connect(plot_, &QCustomPlot::mouseMove, this,
          [this](QMouseEvent* event) { dragTo(event->position()); });
  connect(plot_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragEnd();
  });
}

void CamView::refresh() {
  std::optional<CamScene> scene = camScene(controller_);
  // An equal scene keeps the angle, zoom, pan and a running Play, and only restyles and redraws.
  if (scene != scene_) {
    // A new cam: it starts again at rest, whole and centred.
    stop();
    scene_ = std::move(scene);
    state_.angle = 0;
    state_.zoom = 1;
    state_.panX = state_.panY = 0;
    // Ray curves are reused and only trimmed or added, so that their count matches the scene's
    // rays. drawFrame() indexes frame_.rays by the same positions.
    const std::size_t rays = scene_ ? scene_->rays.size() : 0;
    while (rays_.size() > rays) {
      plot_->removePlottable(rays_.back());
      rays_.pop_back();
    }
    while (rays_.size() < rays) {
      auto* ray = new QCPCurve(plot_->xAxis, plot_->yAxis);
      ray->setLayer(QStringLiteral("rays"));
      ray->setScatterStyle(QCPScatterStyle());
      rays_.push_back(ray);
    }
    // The base circle is set only here, never in drawFrame(), so it stays put as the angle
    // changes.
    setPath(baseCircle_, scene_ ? scene_->baseCircle : CamPath());
  }
  // Styling runs on every refresh, so a change of language, theme or unit shows even when the
  // scene is unchanged.
  styleStatic();
  showControls();
  drawAxes();
  drawFrame();
}

void CamView::styleStatic() {
  const ChartColors& colors = context_.chartColors();
  const Language language = context_.language();
  const ProjectSettings& settings = controller_.settings();
  const std::string unit(lengthUnitLabel(settings.measurementUnit, language));
  title_->setText(context_.translate("camProfile"));
  play_->setText(context_.translate("play"));
  fit_->setToolTip(context_.translate("zoomFit"));
  fit_->setAccessibleName(context_.translate("zoomFit"));
  plot_->setToolTip(context_.translate("profileNavigation"));

  plot_->setBackground(themeColors(context_.theme()).panel);
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
    axis->setBasePen(QPen(colors.grid));
    axis->setTickPen(QPen(colors.grid));
    axis->setTickLabelColor(colors.text);
    axis->setLabelColor(colors.text);
    axis->grid()->setPen(QPen(colors.grid, 1));
    axis->grid()->setZeroLinePen(QPen(colors.grid, 1));
  }
  plot_->xAxis->setLabel(QStringLiteral("X (") + text(unit) + QLatin1Char(')'));
  plot_->yAxis->setLabel(QStringLiteral("Y (") + text(unit) + QLatin1Char(')'));

  contour_->setPen(QPen(kContour, 2));
  undercut_->setPen(QPen(themeColors(context_.theme()).error, 4));
  contour_->setName(context_.translate("camProfile"));
  baseCircle_->setPen(dashed(kBaseCircle, 2, 8, 6));
  // The base radius in the curve's name is scaled to the display unit and shown with the project's
  // decimal places; it reads 0 without a scene.
  const double scale = lengthDisplayScale(settings.measurementUnit);
  const int decimals = settings.displayDecimalPlaces;
  const std::string radius =
      formatLocaleNumber((scene_ ? scene_->baseRadius : 0) * scale, language, decimals, decimals);
  baseCircle_->setName(
      text(withLengthUnit(translate("baseRadiusValue", {{"value", radius}}, language), unit)));
  // Rays are named from 1: the first boundary is "number" 1.
  for (std::size_t i = 0; i < rays_.size(); ++i) {
    rays_[i]->setPen(dashed(kRay, 1.4, 6, 5));
    rays_[i]->setName(context_.translate("segmentBoundary", {{"number", std::to_string(i + 1)}}));
  }
  // A flat follower, or no scene, gets a 6 px pen; any other follower gets 3 px.
  const bool flat = !scene_ || scene_->follower == FollowerType::flat;
  follower_->setPen(QPen(colors.follower, flat ? 6 : 3));
  QPen stem(colors.follower, 5);
  stem.setCapStyle(Qt::RoundCap);
  stem_->setPen(stem);

  const ThemeColors& theme = themeColors(context_.theme());
  // Without a cam the message replaces the drawing rather than sitting on an empty grid.
  empty_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 16px; }")
                            .arg(theme.panel.name(), theme.mutedText.name()));
  error_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %2; "
                                       "border-radius: 4px; padding: 6px; }")
                            .arg(theme.panel.name(), theme.error.name()));
}

void CamView::showControls() {
  const bool drawable = scene_.has_value();
  play_->setEnabled(drawable && !state_.playing);
  play_->setToolTip(context_.translate(state_.playing ? "rotating" : "fullRotation"));
  fit_->setEnabled(drawable);
  {
    // Without the blocker the slider's valueChanged would call stop() and setAngle(), so Play
    // would stop itself on its first frame.
    const QSignalBlocker block(slider_);
    // An angle of 45.3° puts the slider at lround(90.6) = 91.
    slider_->setValue(static_cast<int>(std::lround(state_.angle * 2)));
  }
  slider_->setEnabled(drawable);
  angleLabel_->setText(context_.translate("angle") + QStringLiteral(": ") +
                       text(formatLocaleNumber(state_.angle, context_.language(), 1, 1)) +
                       QStringLiteral("°"));
  // Why there is no cam: what keeps the points from being solved, or else that a law is missing.
  const std::optional<Message>& problem = controller_.displayProblem();
  empty_->setText(problem ? text(problem->text(context_.language()))
                          : context_.translate("selectCurvePreview"));
  // Visibility follows the displayed solution, not scene_.
  empty_->setVisible(!controller_.displayedSolution());
  const std::optional<std::string>& error = controller_.camModel().profileError();
  error_->setText(error ? text(*error) : QString());
  // A profile error is shown only over a drawn solution.
  error_->setVisible(error.has_value() && controller_.displayedSolution().has_value());
  // The empty notice covers the whole plot. The error box sits 8 px inside the plot margins and 12
  // px from the top: a 600 px wide plot gives x = 64 and width 600 − 56 − 12 − 16 = 516, never
  // less than 120.
  const QRect area = plot_->rect();
  empty_->setGeometry(area);
  error_->setGeometry(area.adjusted(kPlotMargins.left() + 8, 12, -kPlotMargins.right() - 8, 0));
  error_->adjustSize();
  error_->setFixedWidth(
      std::max(120, area.width() - kPlotMargins.left() - kPlotMargins.right() - 16));
  error_->move(kPlotMargins.left() + 8, 12);
  // Keeps the error box above the plot's drawing.
  error_->raise();
}

void CamView::drawAxes() {
  const double scale = lengthDisplayScale(controller_.settings().measurementUnit);
  // Without a profile the axes still frame the base circle the cam would have.
  const double extent =
      scene_ ? scene_->extent : std::max(1.0, std::fabs(controller_.camModel().baseRadius()));
  // Pan is kept in model units (see dragTo), so it is scaled here and camAxes sees every length in
  // display units. Its bounds are divided back by scale because the curves are in model units.
  CamViewState shown = state_;
  shown.panX *= scale;
  shown.panY *= scale;
  const CamAxes axes = camAxes(extent * scale, shown);
  const Language language = context_.language();
  plot_->xAxis->setRange(axes.xLow / scale, axes.xHigh / scale);
  plot_->yAxis->setRange(axes.yLow / scale, axes.yHigh / scale);
  plot_->xAxis->setTicker(lengthTicker(axes.xLow, axes.xHigh, axes.xTickStep, scale, language));
  plot_->yAxis->setTicker(lengthTicker(axes.yLow, axes.yHigh, axes.yTickStep, scale, language));
}

void CamView::drawFrame() {
  if (scene_) {
    // frame_ is reused from frame to frame; updateCamFrame() fills it for the scene at this angle.
    updateCamFrame(*scene_, state_.angle, frame_);
    const int width = std::max(1, plot_->width() - kPlotMargins.left() - kPlotMargins.right());
    // The thinning spacing is half the model length of one pixel of plot width: an x range of 100
    // over 532 px keeps points about 0.094 apart. The width is at least 1 before layout.
    setThinnedPath(contour_, frame_.contour, 0.5 * plot_->xAxis->range().size() / width);
    for (std::size_t i = 0; i < rays_.size(); ++i) setPath(rays_[i], frame_.rays[i]);
    setPath(undercut_, frame_.undercut);
    setPath(follower_, frame_.follower);
    setPath(stem_, frame_.stem);
  } else {
    // Without a scene the moving curves are emptied; refresh() has already removed the rays and
    // emptied the base circle.
    frame_ = CamFrame();
    for (QCPCurve* curve : {contour_, undercut_, follower_, stem_}) curve->data()->clear();
  }
  plot_->replot();
}

void CamView::setAngle(double angle) {
  // NaN or infinity becomes 0, then the result is clamped: 400 gives 360 and −5 gives 0. This does
  // not stop Play; the slider's handler does that.
  state_.angle = std::clamp(std::isfinite(angle) ? angle : 0, 0.0, 360.0);
  showControls();
  drawFrame();
}

void CamView::play() {
  if (!scene_ || state_.playing) return;
  // The first frame shows playback_.start, which startPlayback() derives from the current angle,
  // and the clock's reading here is the zero that advance() measures from.
  playback_ = startPlayback(state_.angle);
  playStarted_ = clock_();
  state_.playing = true;
  state_.angle = playback_.start;
  showControls();
  drawFrame();
  timer_->start();
}

void CamView::advance() {
  if (!state_.playing) return;
  // The angle comes from the seconds since Play began, not from a count of ticks.
  const auto [angle, done] = playbackAngle(playback_, clock_() - playStarted_);
  state_.angle = angle;
  // stop() runs before showControls(), so the last frame already shows Play enabled again.
  if (done) stop();
  showControls();
  drawFrame();
}

void CamView::stop() {
  // The timer is stopped even when Play was not running; the early return skips only the controls
  // update.
  timer_->stop();
  if (!state_.playing) return;
  state_.playing = false;
  showControls();
}

void CamView::fit() {
  // Fit keeps the angle. Only the axes change, so the curves keep their data.
  state_.zoom = 1;
  state_.panX = state_.panY = 0;
  drawAxes();
  plot_->replot();
}

void CamView::wheelBy(double delta) {
  state_.zoom = wheelZoomFactor(state_.zoom, delta);
  drawAxes();
  plot_->replot();
}

void CamView::dragFrom(QPointF position) {
  // A drag starts a pan only over a drawn cam.
  state_.panning = scene_.has_value();
  dragLast_ = position;
}

void CamView::dragTo(QPointF position) {
  if (!state_.panning) return;
  const QRect area = plot_->axisRect()->rect();
  if (area.width() <= 0) return;
  const double perPixel = plot_->xAxis->range().size() / area.width();  // mm, equal along y
  const QPointF travel = position - dragLast_;
  dragLast_ = position;
  // x is subtracted and y added because pixel y grows downward while the axis's y grows upward. A
  // 10 px move down at 0.2 per pixel adds 2 to panY.
  state_.panX -= travel.x() * perPixel;
  state_.panY += travel.y() * perPixel;
  drawAxes();
  plot_->replot();
}

void CamView::dragEnd() {
  state_.panning = false;
}

bool CamView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Resize) {
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    // A resize to the same size does nothing.
    if (size != measuredSize_) {
      measuredSize_ = size;
      // Measured once the layout has settled, a couple of event-loop turns later.
      QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &CamView::measureAspect); });
      // The notices follow the new plot size at once, before the aspect is measured.
      showControls();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CamView::measureAspect() {
  const double width = plot_->width() - kPlotMargins.left() - kPlotMargins.right();
  const double height = plot_->height() - kPlotMargins.top() - kPlotMargins.bottom();
  // Skipped until the plot is larger than its margins.
  if (width <= 0 || height <= 0) return;
  const double aspect = width / height;
  // A change of 0.001 or less leaves the axes alone. An 800 × 400 area gives 2.0, and 801 × 400
  // gives 2.0025, which redraws.
  if (std::fabs(aspect - state_.aspect) <= 0.001) return;
  state_.aspect = aspect;
  drawAxes();
  plot_->replot();
}

}  // namespace lobewright
