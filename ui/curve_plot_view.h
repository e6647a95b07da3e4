// The curve editor's small S, V, A and J plot: four charts in a row over the segment's span, the
// conditions as points (rings for those the neighbouring laws set), and the warnings below.
#pragma once

#include "workspace/curve_editor_plot.h"
#include "workspace/theme_choice.h"

#include <QWidget>

#include <array>

class QCustomPlot;
class QLabel;

namespace lobewright {

class CurvePlotView : public QWidget {
  Q_OBJECT

 public:
  explicit CurvePlotView(QWidget* parent = nullptr);

  void setPlot(const CurveEditorPlot& plot, Language language, Theme theme);

  // What the tests and the screenshots look at.
  QCustomPlot& chart(std::size_t quantity) { return *charts_[quantity]; }
  QLabel& warnings() { return *warnings_; }
  QLabel& legend() { return *legend_; }

 private:
  std::array<QCustomPlot*, 4> charts_{};
  QLabel* title_;
  QLabel* legend_;
  QLabel* warnings_;
};

}  // namespace lobewright
