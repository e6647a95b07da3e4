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

QByteArray chartImagePng(QCustomPlot& plot) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !plot.toPixmap().save(&buffer, "PNG")) return {};
  return bytes;
}

std::optional<std::string> saveChartImage(QCustomPlot& plot, HostConnection& host,
                                          const QString& fileName) {
  const QByteArray png = chartImagePng(plot);
  std::optional<std::string> failure = std::string();
  if (!png.isEmpty()) {
    // A cancelled dialog answers null: not a failure.
    failure = host.call(commands::kSaveImageFileDialog,
                        {{"fileName", fileName.toStdString()},
                         {"content", byteList(std::string_view(png.constData(), png.size()))}})
                  .error;
  }
  if (failure) qWarning("Unable to save chart image.");
  return failure;
}

bool copyChartImage(QCustomPlot& plot) {
  const QImage image = plot.toPixmap().toImage();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (image.isNull() || clipboard == nullptr) {
    qWarning("Unable to copy chart image.");
    return false;
  }
  clipboard->setImage(image);
  return true;
}

QPoint chartMenuPosition(QPoint pointer, QSize window, QSize menu) {
  const int x =
      std::max(kWindowMargin, std::min(pointer.x(), window.width() - menu.width() - kWindowMargin));
  const int y = std::max(kWindowMargin,
                         std::min(pointer.y(), window.height() - menu.height() - kWindowMargin));
  return {x, y};
}

ChartImageMenu::ChartImageMenu(QCustomPlot& plot, HostConnection& host, InterfaceContext& context)
    : QObject(&plot), plot_(plot), host_(host), context_(context) {
  plot_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&plot_, &QWidget::customContextMenuRequested, this, &ChartImageMenu::open);
}

void ChartImageMenu::open(const QPoint& pointer) {
  // Parented to the plot so that it takes the page's style; deleted when it closes. Escape, a
  // press outside and the window losing focus close it, as any popup menu.
  auto* menu = new QMenu(&plot_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setMinimumWidth(kMenuSize.width());
  menu->addAction(context_.translate("saveImageAs"), [this, pointer] { save(pointer); });
  menu->addAction(context_.translate("copyImage"), [this] { copyChartImage(plot_); });

  QWidget* window = plot_.window();
  const QSize size = menu->sizeHint().expandedTo(kMenuSize);
  const QPoint inWindow = chartMenuPosition(plot_.mapTo(window, pointer), window->size(), size);
  menu->popup(window->mapToGlobal(inWindow));
}

void ChartImageMenu::save(const QPoint& pointer) {
  const std::optional<std::string> failure = saveChartImage(plot_, host_, fileName_);
  if (!failure) return;
  const QString text = failure->empty()
                           ? context_.translate("chartImageSaveError")
                           : context_.translate("chartImageSaveFailed", {{"reason", *failure}});
  QToolTip::showText(plot_.mapToGlobal(pointer), text, &plot_, {}, kFailureShownFor);
}

}  // namespace lobewright
