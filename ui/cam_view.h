// The cam drawing under the displacement chart: the cam at an angle with its follower, zoomed
// with the wheel, panned by dragging, fitted with a button, turned with the slider or through one
// revolution by Play.
#pragma once

#include "workspace/cam_view.h"
#include "workspace/main_controller.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCPCurve;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPushButton;
class QSlider;
class QTimer;
class QWheelEvent;

namespace lobewright {

class HostConnection;
class InterfaceContext;

class CamView : public QWidget {
  Q_OBJECT

 public:
  // Seconds from any fixed start; Play measures its progress with it.
  using Clock = std::function<double()>;

  CamView(const MainController& controller, InterfaceContext& context, HostConnection& host,
          QWidget* parent = nullptr);

  // Draws the controller's state again; a new solution or profile stops Play and resets the
  // angle, zoom and pan.
  void refresh();

  const CamViewState& state() const { return state_; }
  const std::optional<CamScene>& scene() const { return scene_; }
  const CamFrame& frame() const { return frame_; }
  void setAngle(double angle);
  void play();
  // One animation step: the angle Play has reached by now on the clock.
  void advance();
  void setClock(Clock clock) { clock_ = std::move(clock); }
  void fit();

  // Pointer input, also driven by tests.
  void wheelBy(double delta);
  void dragFrom(QPointF position);
  void dragTo(QPointF position);
  void dragEnd();

  QCustomPlot& plot() { return *plot_; }
  QPushButton& playButton() { return *play_; }
  QSlider& slider() { return *slider_; }
  QLabel& emptyLabel() { return *empty_; }
  QLabel& errorLabel() { return *error_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setUpPlot(HostConnection& host);
  void addCurves();
  void arrangeControls();
  void connectControls();
  void stop();
  void drawFrame();
  void drawAxes();
  void measureAspect();
  void showControls();
  void styleStatic();

  const MainController& controller_;
  InterfaceContext& context_;
  QCustomPlot* plot_;
  QLabel* title_;
  QPushButton* play_;
  QPushButton* fit_;
  QLabel* angleLabel_;
  QSlider* slider_;
  QLabel* empty_;
  QLabel* error_;
  QTimer* timer_;
  QCPCurve* baseCircle_ = nullptr;
  QCPCurve* contour_ = nullptr;
  QCPCurve* undercut_ = nullptr;  // in the warning colour, over the contour
  QCPCurve* follower_ = nullptr;
  QCPCurve* stem_ = nullptr;
  std::vector<QCPCurve*> rays_;
  CamViewState state_;
  std::optional<CamScene> scene_;
  CamFrame frame_;
  CamPlayback playback_;
  double playStarted_ = 0;
  Clock clock_;
  QPointF dragLast_;
  QSize measuredSize_;
};

}  // namespace lobewright
