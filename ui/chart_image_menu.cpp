/*
 * Exports a QCustomPlot as a PNG at one of several widths, as SVG, or as a clipboard image.
 * ChartImageMenu is owned by the plot and opens a popup on the plot's context-menu request, with
 * one action per width in kChartImageWidths, an SVG action when an SVG source is set, and a copy
 * action. Saves go through the host's save-file dialog command. Failures come back as optional
 * text: nullopt for saved or cancelled, empty for no content or no reason, otherwise the reason,
 * which save() shows as a tooltip at the pointer.
 */
#include "ui/chart_image_menu.h"

#include "ui/interface_context.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolTip>
#include <QtGlobal>

#include <algorithm>

namespace lobewright {

namespace {

// The menu is laid out for 190 × 58 px; a wider one (longer texts, larger font) is kept inside
// the window just the same.
constexpr QSize kMenuSize(190, 58);
constexpr int kWindowMargin = 4;
// Long enough to read a path and a reason.
constexpr int kFailureShownFor = 10000;  // ms

}  // namespace

// width is the image's pixel width. A 600 × 300 plot asked for 1800 gets scale 3 and an 1800 × 900
// image. A zero-size plot counts as 1 px, so there is no division by zero.
QImage chartImage(QCustomPlot& plot, int width) {
  const int shownWidth = std::max(1, plot.width());
  const int shownHeight = std::max(1, plot.height());
  // The plot lays itself out at its on-screen size and paints scaled: texts and lines keep their
  // proportions, only sharper.
  const double scale = static_cast<double>(width) / shownWidth;
  return plot.toPixmap(shownWidth, shownHeight, scale).toImage();
}

QByteArray chartImagePng(QCustomPlot& plot, int width) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  const QImage image = chartImage(plot, width);
  // Any failure gives an empty array, which saveThroughHost() reports as a failure with no reason.
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    return {};
  return bytes;
}

namespace {

std::optional<std::string> saveThroughHost(HostConnection& host, const QString& fileName,
                                           std::string_view content, const char* format) {
  // Empty content keeps this empty failure, and the host is never called.
  std::optional<std::string> failure = std::string();
  if (!content.empty()) {
    // A cancelled dialog answers null: not a failure.
    failure = host.call(commands::kSaveImageFileDialog, {{"fileName", fileName.toStdString()},
                                                         {"format", format},
                                                         {"content", byteList(content)}})
                  .error;
  }
  if (failure) qWarning("Unable to save chart image.");
  return failure;
}

}  // namespace

std::optional<std::string> saveChartImage(QCustomPlot& plot, HostConnection& host,
                                          const QString& fileName, int width) {
  const QByteArray png = chartImagePng(plot, width);
  return saveThroughHost(host, fileName, std::string_view(png.constData(), png.size()), "png");
}

std::optional<std::string> saveChartSvg(const std::string& svg, HostConnection& host,
                                        const QString& fileName) {
  return saveThroughHost(host, fileName, svg, "svg");
}

bool copyChartImage(QCustomPlot& plot) {
  // The clipboard copy uses the first of the export widths.
  const QImage image = chartImage(plot, kChartImageWidths.front());
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (image.isNull() || clipboard == nullptr) {
    qWarning("Unable to copy chart image.");
    return false;
  }
  clipboard->setImage(image);
  return true;
}

// "perfil-do-came.png" and "x.PNG" lose the extension before ".svg" is added; a name without
// ".png" gets ".svg" appended whole.
QString svgFileName(const QString& pngName) {
  QString name = pngName;
  if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) name.chop(4);
  return name + QStringLiteral(".svg");
}

// Each coordinate is clamped so the menu stays 4 px inside the window. In an 800 px wide window a
// 190 px menu at pointer x 700 goes to min(700, 606) = 606; a window narrower than the menu gives
// 4.
QPoint chartMenuPosition(QPoint pointer, QSize window, QSize menu) {
  const int x =
      std::max(kWindowMargin, std::min(pointer.x(), window.width() - menu.width() - kWindowMargin));
  const int y = std::max(kWindowMargin,
                         std::min(pointer.y(), window.height() - menu.height() - kWindowMargin));
  return {x, y};
}

ChartImageMenu::ChartImageMenu(QCustomPlot& plot, HostConnection& host, InterfaceContext& context)
    : QObject(&plot), plot_(plot), host_(host), context_(context) {
  // Makes the plot emit customContextMenuRequested instead of showing a default menu.
  plot_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&plot_, &QWidget::customContextMenuRequested, this, &ChartImageMenu::open);
}

void ChartImageMenu::open(const QPoint& pointer) {
  // Parented to the plot so that it takes the page's style; deleted when it closes. Escape, a
  // press outside and the window losing focus close it, as any popup menu.
  auto* menu = new QMenu(&plot_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setMinimumWidth(kMenuSize.width());
  for (const int width : kChartImageWidths) {
    menu->addAction(context_.translate("saveImagePng", {{"width", std::to_string(width)}}),
                    [this, pointer, width] { save(pointer, width); });
  }
  if (svg_) {
    menu->addAction(context_.translate("saveImageSvg"),
                    [this, pointer] { save(pointer, std::nullopt); });
  }
  menu->addAction(context_.translate("copyImage"), [this] { copyChartImage(plot_); });

  QWidget* window = plot_.window();
  // At least 190 × 58, even before the menu is shown, so that placement uses a size no smaller
  // than the layout.
  const QSize size = menu->sizeHint().expandedTo(kMenuSize);
  // The pointer is mapped from the plot to the window to clamp it, then to the screen for popup().
  const QPoint inWindow = chartMenuPosition(plot_.mapTo(window, pointer), window->size(), size);
  menu->popup(window->mapToGlobal(inWindow));
}

void ChartImageMenu::save(const QPoint& pointer, std::optional<int> width) {
  std::optional<std::string> failure;
  if (width) {
    failure = saveChartImage(plot_, host_, fileName_, *width);
  } else {
    // A missing SVG source or a nullopt answer becomes empty content, which ends as the generic
    // save error.
    const std::optional<std::string> svg = svg_ ? svg_() : std::nullopt;
    failure = saveChartSvg(svg.value_or(std::string()), host_, svgFileName(fileName_));
  }
  if (!failure) return;
  const QString text = failure->empty()
                           ? context_.translate("chartImageSaveError")
                           : context_.translate("chartImageSaveFailed", {{"reason", *failure}});
  QToolTip::showText(plot_.mapToGlobal(pointer), text, &plot_, {}, kFailureShownFor);
}

}  // namespace lobewright
