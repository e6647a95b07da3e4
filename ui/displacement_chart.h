// The workspace's displacement chart: S against the cam angle, or the typed points while
// nothing is solved, with the chart image menu.
#pragma once

#include "workspace/main_controller.h"

#include <QWidget>

#include <optional>

class QCustomPlot;
class QLabel;

namespace lobewright {

class HostConnection;
class InterfaceContext;

class DisplacementChart : public QWidget {
  Q_OBJECT

 public:
  DisplacementChart(const MainController& controller, InterfaceContext& context,
                    HostConnection& host, QWidget* parent = nullptr);

  // Draws the controller's state again (also after a change of language or theme).
  void refresh();
  // The junction selected in the junction table (an index of the controller's junctions), marked
  // on the diagram; none marks nothing.
  void setSelectedJunction(std::optional<std::size_t> junction);
  std::optional<std::size_t> selectedJunction() const { return selectedJunction_; }
  QCustomPlot& plot() { return *plot_; }
  // The title row with the margins around the plot: what the chart needs besides the plot.
  int headingHeight() const;

 protected:
  // The labels that fit along the angle axis depend on the width.
  void resizeEvent(QResizeEvent* event) override;

 private:
  const MainController& controller_;
  InterfaceContext& context_;
  QLabel* title_;
  QCustomPlot* plot_;
  std::optional<std::size_t> selectedJunction_;
};

}  // namespace lobewright
