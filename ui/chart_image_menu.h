// The menu a secondary click opens on any chart: save the chart as a PNG file through the host,
// or copy it to the clipboard as an image.
#pragma once

#include "host/command.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

class QCustomPlot;

namespace lobewright {

class InterfaceContext;

inline constexpr const char* kDefaultChartImageName = "Lobewright.png";

// The chart as PNG bytes; empty when it cannot be encoded.
QByteArray chartImagePng(QCustomPlot& plot);
// Hands the PNG to the host's save dialog. Nothing when saved or cancelled; otherwise (with a log
// line) the host's reason, empty when the chart could not be encoded.
std::optional<std::string> saveChartImage(QCustomPlot& plot, HostConnection& host,
                                          const QString& fileName);
// Puts the chart on the clipboard; false (and a log line) when that fails.
bool copyChartImage(QCustomPlot& plot);
// Where a menu of `menu` size opens for a click at `pointer`, kept 4 px inside the window.
QPoint chartMenuPosition(QPoint pointer, QSize window, QSize menu);

class ChartImageMenu : public QObject {
  Q_OBJECT

 public:
  // Lives as long as the plot (it is the plot's child).
  ChartImageMenu(QCustomPlot& plot, HostConnection& host, InterfaceContext& context);

  // The file name the save dialog proposes.
  void setImageFileName(const QString& fileName) { fileName_ = fileName; }

 private:
  void open(const QPoint& pointer);
  // Saves through the host; a failure is told beside the chart, where it was asked for.
  void save(const QPoint& pointer);

  QCustomPlot& plot_;
  HostConnection& host_;
  InterfaceContext& context_;
  QString fileName_ = QString::fromLatin1(kDefaultChartImageName);
};

}  // namespace lobewright
