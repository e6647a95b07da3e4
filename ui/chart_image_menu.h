// The menu a secondary click opens on any chart: save the chart as a PNG file of a chosen width
// or as an SVG drawing through the host, or copy it to the clipboard as a high-resolution image.
#pragma once

#include "host/command.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QCustomPlot;

namespace lobewright {

class InterfaceContext;

inline constexpr const char* kDefaultChartImageName = "Lobewright.png";
// The widths offered for a PNG file; the clipboard gets the first.
inline constexpr std::array<int, 2> kChartImageWidths = {2000, 4000};

// The chart as drawn on screen, scaled to `width` px with its proportions kept.
QImage chartImage(QCustomPlot& plot, int width);
// The same as PNG bytes; empty when it cannot be encoded.
QByteArray chartImagePng(QCustomPlot& plot, int width);
// Hands the PNG to the host's save dialog. Nothing when saved or cancelled; otherwise (with a log
// line) the host's reason, empty when the chart could not be encoded.
std::optional<std::string> saveChartImage(QCustomPlot& plot, HostConnection& host,
                                          const QString& fileName, int width);
// Hands an SVG document to the host's save dialog, answering as saveChartImage does.
std::optional<std::string> saveChartSvg(const std::string& svg, HostConnection& host,
                                        const QString& fileName);
// Puts the chart on the clipboard at the first PNG width; false (and a log line) when that fails.
bool copyChartImage(QCustomPlot& plot);
// Where a menu of `menu` size opens for a click at `pointer`, kept 4 px inside the window.
QPoint chartMenuPosition(QPoint pointer, QSize window, QSize menu);
// "name.svg" for "name.png".
QString svgFileName(const QString& pngName);

class ChartImageMenu : public QObject {
  Q_OBJECT

 public:
  // Lives as long as the plot (it is the plot's child).
  ChartImageMenu(QCustomPlot& plot, HostConnection& host, InterfaceContext& context);

  // The file name the save dialog proposes.
  void setImageFileName(const QString& fileName) { fileName_ = fileName; }
  // The chart as an SVG document drawn from the chart's data; without one (or while it gives
  // none) the menu offers no SVG.
  void setSvgSource(std::function<std::optional<std::string>()> source) {
    svg_ = std::move(source);
  }

 private:
  void open(const QPoint& pointer);
  // Saves through the host; a failure is told beside the chart, where it was asked for.
  void save(const QPoint& pointer, std::optional<int> width);

  QCustomPlot& plot_;
  HostConnection& host_;
  InterfaceContext& context_;
  QString fileName_ = QString::fromLatin1(kDefaultChartImageName);
  std::function<std::optional<std::string>()> svg_;
};

}  // namespace lobewright
