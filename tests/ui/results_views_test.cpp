// The results panel and the cam view wired to a controller, offscreen.
#include "fakes.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/ui/store_folder.h"
#include "ui/cam_view.h"
#include "ui/displacement_chart.h"
#include "ui/interface_context.h"
#include "ui/result_chart.h"
#include "ui/results_panel.h"
#include "ui/theme.h"
#include "workspace/main_controller.h"

#include <qcustomplot.h>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace lobewright {

namespace {

// The main page's part: every change of the controller redraws both views.
class Redraw : public MainControllerListener {
 public:
  // Both targets are checked for null, so the listener can be installed before the views exist or
  // with only one of them.
  void stateChanged() override {
    if (panel) panel->refresh();
    if (view) view->refresh();
  }
  ResultsPanel* panel = nullptr;
  CamView* view = nullptr;
};

// Example 2 has a flat follower, example 3 a roller.
void load(MainController& controller, int example,
          RotationDirection direction = RotationDirection::clockwise) {
  // Only the rotation direction is changed: the settings are read back from the controller and
  // written whole, keeping every other setting the example set.
  controller.loadProject(exampleProject(example));
  ProjectSettings settings = controller.settings();
  settings.rotationDirection = direction;
  controller.setSettings(settings);
}

// Opens the plot's context menu through its signal, triggers the first action and returns the file
// name offered to the save-image dialog; it returns an empty string when no menu appears or no
// dialog is asked for.
QString savedFileName(QCustomPlot& plot, FakeHost& host) {
  emit plot.customContextMenuRequested(QPoint(20, 20));
  auto* menu = plot.findChild<QMenu*>();
  if (menu == nullptr) return {};
  // Earlier calls are cleared so only the save made by this trigger is found.
  host.calls.clear();
  menu->actions()[0]->trigger();
  menu->close();
  const auto calls = host.callsOf("save_image_file_dialog");
  return calls.empty() ? QString()
                       : QString::fromStdString(calls[0].arguments["fileName"].get<std::string>());
}

}  // namespace

class ResultsViewsTest : public QObject {
  Q_OBJECT

 private:
  // Folder that holds the file each test's QtUserStore reads and writes.
  StoreFolder storeFolder_;

  // A controller, both views and a listener that redraws them, in one shown window.
  struct Window {
    // panel and view are built without a parent and adopted by the layout on window, so window
    // deletes them; the raw pointers don't own them. host and controller are declared before them,
    // so both exist when they are constructed.
    explicit Window(UserStore& store, Language language = Language::en)
        : context(store, std::string(languageCode(language)), false),
          controller(language),
          panel(new ResultsPanel(controller, context, host)),
          view(new CamView(controller, context, host)) {
      auto* layout = new QHBoxLayout(&window);
      layout->addWidget(panel);
      layout->addWidget(view);
      redraw.panel = panel;
      redraw.view = view;
      // The listener is installed only after both views exist, and the first refresh is explicit
      // because no state change has happened yet to trigger one.
      controller.setListener(&redraw);
      // A real size gives the plots real axis rects, so the pixel positions the tests compute land
      // inside them.
      window.resize(1000, 700);
      window.show();
      panel->refresh();
      view->refresh();
    }
    InterfaceContext context;
    FakeHost host;
    MainController controller;
    QWidget window;
    ResultsPanel* panel;
    CamView* view;
    Redraw redraw;
  };

 private slots:
  // Two wheel steps at a quarter of chart 1's width zoom the shared ChartZoom; x is held in
  // degrees (below 360) and y as a share of each chart's own span (below 1), which viewportRange
  // turns into that chart's range.
  void zoomingOneChartZoomsEveryChart() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 3);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const auto& charts = w.panel->charts();
    ResultChartView& v = *charts[1];
    const QRect area = v.plot().axisRect()->rect();
    v.wheelAt(QPointF(area.left() + area.width() * 0.25, area.center().y()), true);
    v.wheelAt(QPointF(area.left() + area.width() * 0.25, area.center().y()), true);
    const ChartZoom zoom = w.panel->zoom();
    QVERIFY(zoom.x.width() < 360);
    QVERIFY(zoom.y.width() < 1);
    for (ResultChartView* chart : charts) {
      QCOMPARE(chart->plot().xAxis->range().lower, zoom.x.low);
      QCOMPARE(chart->plot().xAxis->range().upper, zoom.x.high);
      const auto [low, high] = viewportRange(chart->chart().yLow, chart->chart().yHigh, zoom.y);
      QCOMPARE(chart->plot().yAxis->range().lower, low);
      QCOMPARE(chart->plot().yAxis->range().upper, high);
      // Their plot areas line up, so an angle sits at the same place in each.
      QCOMPARE(chart->plot().axisRect()->left(), charts[0]->plot().axisRect()->left());
    }

    // A drag moves the zoomed view of all four, against the pointer.
    const double before = zoom.x.low;
    // The pointer moves 20 px left, so the shown range moves right: the lower bound grows, and
    // chart 0 follows because the zoom is shared.
    charts[2]->dragFrom(QPointF(200, 60));
    charts[2]->dragTo(QPointF(180, 60));
    charts[2]->dragEnd();
    QVERIFY(w.panel->zoom().x.low > before);
    QCOMPARE(charts[0]->plot().xAxis->range().lower, w.panel->zoom().x.low);
  }

  // At full view a drag must emit no zoom request, leaving the zoom at its default and the x axis
  // at 0..360.
  void panningIsRefusedAtFullView() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 3);
    ResultChartView& s = *w.panel->charts()[0];
    QSignalSpy requests(&s, &ResultChartView::zoomRequested);
    s.dragFrom(QPointF(200, 60));
    s.dragTo(QPointF(100, 20));
    s.dragEnd();
    QCOMPARE(requests.count(), 0);
    QCOMPARE(w.panel->zoom(), ChartZoom());
    QCOMPARE(s.plot().xAxis->range().lower, 0.0);
    QCOMPARE(s.plot().xAxis->range().upper, 360.0);
  }

  // In Portuguese the axis label, the saved file names and the tooltip's decimal comma all follow
  // the window's language.
  void chartsShowTheirValuesAndSaveUnderTheirNames() {
    QtUserStore store(storeFolder_.file());
    Window w(store, Language::pt);
    load(w.controller, 3);
    ResultChartView& s = *w.panel->charts()[0];
    QCOMPARE(s.plot().yAxis->label(), QStringLiteral("E (mm)"));
    QCOMPARE(savedFileName(s.plot(), w.host), QStringLiteral("EVAP-E.png"));
    QCOMPARE(savedFileName(w.panel->charts()[3]->plot(), w.host), QStringLiteral("EVAP-P.png"));
    QCOMPARE(savedFileName(w.view->plot(), w.host), QStringLiteral("perfil-do-came.png"));

    // Over the top of the rise (S = 25 from 50° to 90°) the tooltip reads the curve there.
    const QPointF point(s.plot().xAxis->coordToPixel(70), s.plot().yAxis->coordToPixel(25));
    // The tooltip gives the value with two decimals and the angle with three; two millimetres up,
    // far from the curve, gives no tooltip.
    QCOMPARE(s.tooltipAt(point), QStringLiteral("E: 25,00 mm\nθ: 70,000°"));
    QVERIFY(s.tooltipAt(QPointF(point.x(), s.plot().yAxis->coordToPixel(2))).isEmpty());
  }

  // A flat follower has no pressure angle, so asking for it falls back to the contour table, whose
  // combo lacks that entry; the table has three columns and one row per displayed angle sample.
  void unavailableChoicesFallBack() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 2);  // flat follower: no pressure angle, pitch curve or curvature
    w.panel->setTab(ResultsTab::tables);
    w.panel->setTableChoice(TableChoice::pressure);
    QCOMPARE(w.panel->tableChoices().currentText(), QStringLiteral("Cam contour"));
    QCOMPARE(w.panel->tableChoices().findText(QStringLiteral("Pressure angle")), -1);
    QAbstractItemModel* model = w.panel->table().model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Angle (°)"));
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->rowCount(), static_cast<int>(w.controller.displayedSolution()->theta.size()));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("0.00"));

    // The same choice on a roller shows its pressure angles.
    load(w.controller, 3);
    QCOMPARE(w.panel->tableChoices().currentText(), QStringLiteral("Pressure angle"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Pressure angle (°)"));
  }

  void selectedCellsCopyAsText() {
    QtUserStore store(storeFolder_.file());
    Window w(store, Language::pt);
    load(w.controller, 2);
    w.panel->setTab(ResultsTab::tables);
    // The window is activated and the table focused so the Copy key sequence reaches the table.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTableView& table = w.panel->table();
    table.setFocus();
    table.selectionModel()->select(
        QItemSelection(table.model()->index(0, 0), table.model()->index(1, 1)),
        QItemSelectionModel::Select);
    QGuiApplication::clipboard()->clear();
    // The copy writes tab-separated cells, one line per row, each ending in a line break, with
    // Portuguese decimal commas; a 2 by 2 selection gives two lines of one tab each.
    QTest::keySequence(&table, QKeySequence::Copy);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);  // two rows and the closing line break
    QCOMPARE(lines[0].section(QLatin1Char('\t'), 0, 0), QStringLiteral("0,00"));
    QCOMPARE(lines[1].section(QLatin1Char('\t'), 0, 0), QStringLiteral("1,00"));
    QCOMPARE(lines[0].count(QLatin1Char('\t')), 1);
  }

  // Picking an SVAJ table also sets the controller's motion reference, follower or cam, and the
  // follower table's column 2 is velocity in mm/s.
  void svajTablesSetTheMotionReference() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 3);
    w.panel->setTab(ResultsTab::tables);
    w.panel->setTableChoice(TableChoice::svajFollower);
    QCOMPARE(w.controller.motionReference(), MotionReference::follower);
    QCOMPARE(w.panel->table().model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("V (mm/s)"));
    w.panel->setTableChoice(TableChoice::svajCam);
    QCOMPARE(w.controller.motionReference(), MotionReference::cam);
  }

  // The diagram is added to the window and listens to the panel's junction selection, so a row
  // clicked in the panel moves the diagram's marker.
  void junctionRowsMarkTheirJunctionOnTheDiagram() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    auto* diagram = new DisplacementChart(w.controller, w.context, w.host);
    w.window.layout()->addWidget(diagram);
    QObject::connect(w.panel, &ResultsPanel::junctionSelected, diagram,
                     &DisplacementChart::setSelectedJunction);
    // Example 3 returning at constant velocity: velocity steps where the return meets its dwells.
    w.controller.loadProject(test::discontinuousExample(3));
    diagram->refresh();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const auto& junctions = w.controller.junctions();
    std::vector<double> broken;
    // A junction sits where the segment after fromSegment begins, so its position is the x of
    // point fromSegment + 1; only non-continuous junctions are collected.
    for (std::size_t i = 0; i < junctions.size(); ++i) {
      if (junctions[i].kind != JunctionKind::continuous) {
        broken.push_back(w.controller.points()[junctions[i].fromSegment + 1].x);
      }
    }
    QVERIFY(!broken.empty());
    // Broken junctions are ringed in the warning colour on the diagram and the SVAJ charts.
    QCOMPARE(diagram->plot().graph(2)->dataCount(), static_cast<int>(broken.size()));
    QCOMPARE(diagram->plot().graph(2)->data()->begin()->key, broken.front());
    for (ResultChartView* chart : w.panel->charts()) {
      QCOMPARE(chart->brokenJunctions()->dataCount(), static_cast<int>(broken.size()));
      QCOMPARE(chart->brokenJunctions()->scatterStyle().pen().color(),
               themeColors(Theme::light).error);
    }

    // The user opens the Junctions tab, clicks the first row and goes down with the arrow key.
    auto* tabs = w.panel->findChild<QTabWidget*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(2), QStringLiteral("Junctions"));
    // The tab is opened by a real click on its tab rectangle, not by setTab, so the path a user
    // takes is what gets tested.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    QTableView& table = w.panel->junctions();
    QVERIFY(table.isVisibleTo(&w.window));
    QCOMPARE(table.model()->rowCount(), static_cast<int>(junctions.size()));
    QCOMPARE(table.model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Verdict (V-A)"));
    // Clicking any cell of row 0 selects junction 0, and graph 3 then marks it alone at
    // points[1].x; the Down key moves both the row and the marker to junction 1.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(0, 1)).center());
    QCOMPARE(diagram->selectedJunction(), std::optional<std::size_t>(0));
    QCOMPARE(diagram->plot().graph(3)->dataCount(), 1);
    QCOMPARE(diagram->plot().graph(3)->data()->begin()->key, w.controller.points()[1].x);
    QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(diagram->selectedJunction(), std::optional<std::size_t>(1));
    QCOMPARE(diagram->plot().graph(3)->data()->begin()->key, w.controller.points()[2].x);

    // A broken junction's verdict is written in the warning colour, with its means as a tooltip.
    for (int row = 0; row < table.model()->rowCount(); ++row) {
      const QModelIndex verdict = table.model()->index(row, 2);
      const bool isBroken =
          junctions[static_cast<std::size_t>(row)].kind != JunctionKind::continuous;
      QCOMPARE(verdict.data(Qt::ForegroundRole).isValid(), isBroken);
      QCOMPARE(verdict.data(Qt::ToolTipRole).isValid(), isBroken);
    }

    // An edit that leaves fewer junctions drops a selection beyond them.
    QTest::mouseClick(
        table.viewport(), Qt::LeftButton, {},
        table.visualRect(table.model()->index(table.model()->rowCount() - 1, 1)).center());
    QVERIFY(diagram->selectedJunction().has_value());
    const std::size_t junctionCount = w.controller.junctions().size();
    std::vector<Point> points = w.controller.points();
    points.erase(points.begin() + 1);
    w.controller.setPoints(points);
    QVERIFY(w.controller.junctions().size() < junctionCount);
    QVERIFY(!diagram->selectedJunction().has_value());
  }

  // With nothing loaded both views show their empty-state text and the play button is disabled;
  // loading example 3 hides those texts and enables play.
  void emptyStatesSayWhatToDo() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    QVERIFY(w.panel->chartsEmpty().isVisibleTo(&w.window));
    QCOMPARE(w.panel->chartsEmpty().text(),
             QStringLiteral("Select a curve to calculate the SVAJ diagrams of the cam."));
    QVERIFY(w.view->emptyLabel().isVisibleTo(&w.window));
    QVERIFY(!w.view->playButton().isEnabled());
    load(w.controller, 3);
    QVERIFY(!w.panel->chartsEmpty().isVisibleTo(&w.window));
    QVERIFY(!w.view->emptyLabel().isVisibleTo(&w.window));
    QVERIFY(w.view->playButton().isEnabled());
    QVERIFY(!w.view->errorLabel().isVisibleTo(&w.window));

    // An eccentricity beyond the pitch radius leaves no profile: the error floats over the view.
    w.controller.editCam(CamField::rollerEccentricity, "500");
    QVERIFY(w.view->errorLabel().isVisibleTo(&w.window));
    QCOMPARE(w.view->errorLabel().text(),
             QString::fromStdString(*w.controller.camModel().profileError()));
    QVERIFY(!w.view->playButton().isEnabled());
  }

  // Two windows open in different languages: an engine error is told in the language of the
  // window showing it, whichever window opened last.
  void anEngineErrorIsShownInItsWindowsLanguage() {
    // Both windows share one store; Portuguese is created last, yet each window's error must stay
    // in the language its context was given.
    QtUserStore store(storeFolder_.file());
    Window english(store, Language::en);
    Window portuguese(store, Language::pt);
    for (Window* w : {&english, &portuguese}) {
      load(w->controller, 3);
      w->controller.editCam(CamField::rollerEccentricity, "500");
      QVERIFY(w->view->errorLabel().isVisibleTo(&w->window));
    }
    QCOMPARE(english.view->errorLabel().text(),
             QStringLiteral("The eccentricity magnitude cannot be greater than the pitch radius."));
    QCOMPARE(portuguese.view->errorLabel().text(),
             QStringLiteral("O módulo da excentricidade não pode ser maior que o raio primitivo."));
  }

  void counterclockwiseTurnsTheOtherWay() {
    QtUserStore store(storeFolder_.file());
    // Each pass builds its own Window, destroyed at the end of the pass, and keeps the y value of
    // contour sample 0 after turning to 90 degrees.
    double turned[2] = {};
    int i = 0;
    for (const RotationDirection direction :
         {RotationDirection::clockwise, RotationDirection::counterclockwise}) {
      Window w(store);
      load(w.controller, 3, direction);
      w.view->setAngle(90);
      // The contour sample of angle 0 starts on the +x axis and turns with the cam.
      const QCPCurve* contour = nullptr;
      for (int p = 0; p < w.view->plot().plottableCount(); ++p) {
        // The contour is found by its plottable name, so renaming "Cam profile" breaks this
        // lookup.
        auto* curve = qobject_cast<QCPCurve*>(w.view->plot().plottable(p));
        if (curve && curve->name() == QStringLiteral("Cam profile")) contour = curve;
      }
      QVERIFY(contour);
      QVERIFY(contour->data()->size() > 360);
      turned[i++] = contour->data()->at(0)->value;
    }
    // Sample 0 starts on +x, so a quarter turn puts it far below the centre for clockwise and far
    // above it for counterclockwise; ±50 only gives room for the profile's radius.
    QVERIFY(turned[0] < -50);  // clockwise: angle 0 goes down
    QVERIFY(turned[1] > 50);   // counterclockwise: up
  }

  void playTurnsOnceAndRestsWhereItStarted() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 3);
    double now = 100;
    // A fake clock lets the test step time by hand; advance() reads it on each frame.
    w.view->setClock([&now] { return now; });

    const struct {
      double start, halfway, end;
    } cases[] = {{360, 180, 360}, {90, 270, 90}, {0, 180, 360}};
    for (const auto& c : cases) {
      w.view->setAngle(c.start);
      w.view->play();
      QVERIFY(w.view->state().playing);
      QVERIFY(!w.view->playButton().isEnabled());
      QCOMPARE(w.view->playButton().toolTip(), QStringLiteral("Rotating..."));
      now += 0.5;
      w.view->advance();
      now += 0.5;
      w.view->advance();
      QCOMPARE(w.view->state().angle, c.halfway);
      now += 1.25;  // past the end of the turn, however late the frame
      w.view->advance();
      QCOMPARE(w.view->state().angle, c.end);
      QVERIFY(!w.view->state().playing);
      QVERIFY(w.view->playButton().isEnabled());
      // The slider counts half-degrees, so an angle of 360 reads 720 and the value 101 below means
      // 50.5 degrees.
      QCOMPARE(w.view->slider().value(), static_cast<int>(c.end * 2));
    }

    // Touching the slider stops the turn where the hand puts it.
    w.view->setAngle(10);
    w.view->play();
    // Moving the slider during a turn stops playing and takes the slider's angle.
    w.view->slider().setValue(101);
    QVERIFY(!w.view->state().playing);
    QCOMPARE(w.view->state().angle, 50.5);
  }

  // One notch of the wheel, turned the same way over a chart and over the cam drawing, brings
  // both closer (away from the user) or takes both further (towards the user).
  void theWheelZoomsChartAndCamTheSameWay() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 3);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Sends one synthetic wheel event at the widget's centre; 120 is one standard notch, positive
    // meaning a turn away from the user.
    const auto notch = [](QWidget& target, int delta) {
      const QPointF at(target.width() / 2.0, target.height() / 2.0);
      QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(&target, &event);
    };
    QCustomPlot& chart = w.panel->charts()[0]->plot();
    QCustomPlot* cam = w.view->findChild<QCustomPlot*>();
    QVERIFY(cam != nullptr);
    notch(chart, 120);
    notch(*cam, 120);
    QVERIFY(w.panel->zoom().x.width() < 360);  // closer
    QVERIFY(w.view->state().zoom > 1);
    // Two notches back: the first returns the chart to the whole cycle, past which it cannot
    // widen, while the cam drawing goes on below zoom 1.
    for (int i = 0; i < 2; ++i) {
      notch(chart, -120);
      notch(*cam, -120);
    }
    QVERIFY(w.panel->zoom() == ChartZoom());  // back to the whole cycle
    QVERIFY(w.view->state().zoom < 1);        // further
  }

  void aNewCamStartsAtRestWholeAndCentred() {
    QtUserStore store(storeFolder_.file());
    Window w(store);
    load(w.controller, 3);
    w.view->setAngle(45);
    // Here wheelBy(100) leaves the zoom below 1 and the drag leaves panX negative, so the checks
    // after the edit can see a real reset.
    w.view->wheelBy(100);
    w.view->dragFrom(QPointF(100, 100));
    w.view->dragTo(QPointF(140, 90));
    w.view->dragEnd();
    QVERIFY(w.view->state().zoom < 1);
    QVERIFY(w.view->state().panX < 0);
    // A changed roller radius makes a new profile, which puts angle, zoom and pan back to 0, 1 and
    // 0.
    w.controller.editCam(CamField::rollerRadius, "20");  // a new profile
    QCOMPARE(w.view->state().angle, 0.0);
    QCOMPARE(w.view->state().zoom, 1.0);
    QCOMPARE(w.view->state().panX, 0.0);

    w.view->wheelBy(-100);
    // fit() brings the zoom back to exactly 1 after zooming.
    w.view->fit();
    QCOMPARE(w.view->state().zoom, 1.0);
    // A redraw that changes nothing keeps the angle.
    w.view->setAngle(30);
    // A refresh with no change in the profile must keep the angle the user set.
    w.view->refresh();
    QCOMPARE(w.view->state().angle, 30.0);
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::ResultsViewsTest)
#include "results_views_test.moc"
