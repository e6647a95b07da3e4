/*
 * Qt tests that drive a CamDataPanel in a shown, active window by keyboard and mouse, as a user
 * would, and check both what reaches the MainController and what the panel then shows. A Redraw
 * listener on the controller calls the panel's refresh after every controller change, so the tests
 * also cover a redraw arriving while the user is still typing. Each test builds a QtUserStore on
 * the file from storeFolder_ and an InterfaceContext whose language picks the labels and the
 * decimal separator. Each test clears the controller's listener before its Window goes out of
 * scope.
 */
#include "ui/cam_data_panel.h"
#include "host/qt_platform.h"
#include "tests/ui/store_folder.h"
#include "ui/cam_data_field.h"
#include "ui/info_mark.h"
#include "ui/interface_context.h"
#include "workspace/main_controller.h"

#include <QComboBox>
#include <QVBoxLayout>
#include <QtTest>

namespace lobewright {

namespace {

// The main page's part: every change of the controller redraws the panel.
class Redraw : public MainControllerListener {
 public:
  void stateChanged() override {
    // The panel is only known once Window has wired it in, so a change that comes before that
    // redraws nothing.
    if (panel) panel->refresh();
  }
  CamDataPanel* panel = nullptr;
};

// A rise and return that the controller solves at once, so the cam has a Profile.
void solveAMotion(MainController& controller) {
  // Three points make two spans, and the two curve names select one curve for each span. The first
  // and last points keep their default values.
  std::vector<Point> points(3);
  points[1].x = 120;
  points[1].y = 10;
  points[2].x = 240;
  controller.setPoints(points);
  controller.setSelectedCurves({"C5", "C6"});
}

}  // namespace

class CamDataPanelTest : public QObject {
  Q_OBJECT

 private:
  // One folder for the whole class: each test opens its own QtUserStore on the file it names.
  StoreFolder storeFolder_;

  // The panel in an active window with the focus, as a user meets it.
  struct Window {
    // The panel is created with new and handed to the layout on the window, so the window deletes
    // it. The listener points at this Window's Redraw, which is why each test must set it back to
    // nullptr before the Window is destroyed.
    explicit Window(MainController& controller, InterfaceContext& context)
        : panel(new CamDataPanel(controller, context)) {
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(panel);
      redraw.panel = panel;
      controller.setListener(&redraw);
      // Showing and activating the window lets the tests wait for qWaitForWindowActive, after
      // which key clicks reach the focused field.
      window.show();
      window.activateWindow();
    }
    QWidget window;
    CamDataPanel* panel;
    // Members are built in declaration order, so the window exists before the constructor body
    // adds the panel to it.
    Redraw redraw;
  };

 private slots:
  void typedTextsReachTheControllerAndStayAsTyped() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("pt"), false);
    MainController controller;
    ProjectSettings settings;
    settings.measurementUnit = MeasurementUnit::in;
    controller.setSettings(settings);
    Window w(controller, context);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // With the unit set to inches, the label carries the Portuguese unit name.
    QCOMPARE(w.panel->label(CamField::baseRadius)->text(), QStringLiteral("Raio de base (pol)"));

    CamDataField* base = w.panel->field(CamField::baseRadius);
    base->setFocus();
    base->selectAll();
    QTest::keyClicks(base, QStringLiteral("1"));
    // The model keeps millimetres as text: 1 in × 25.4 = 25.4 mm, while the field itself still
    // shows the raw "1".
    QCOMPARE(controller.camModel().flatRadius(), std::string("25.4"));
    QCOMPARE(base->text(), QStringLiteral("1"));  // the redraw left the typing alone
    QTest::keyClick(base, Qt::Key_Return);
    // Return reformats the field to two decimals, with the comma that the Portuguese language
    // uses.
    QCOMPARE(base->text(), QStringLiteral("1,00"));

    CamDataField* speed = w.panel->field(CamField::rotationSpeed);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, QStringLiteral("12,5"));
    // The rotation speed is stored exactly as typed, comma included, with no unit conversion.
    QCOMPARE(controller.camModel().rotationSpeed(), std::string("12,5"));
    QCOMPARE(speed->text(), QStringLiteral("12,5"));

    // The window's language redraws labels and numbers.
    QTest::keyClick(speed, Qt::Key_Return);
    // Only the context changes here, not the controller, so the panel must relabel and reformat on
    // its own: "1,00" becomes "1.00".
    context.setLanguage(Language::en);
    QCOMPARE(w.panel->label(CamField::baseRadius)->text(), QStringLiteral("Base radius (in)"));
    QCOMPARE(base->text(), QStringLiteral("1.00"));
    // The controller was declared before the window and outlives it, so it must not keep a pointer
    // to the Redraw that is about to be destroyed.
    controller.setListener(nullptr);
  }

  // The flat follower is the default, and its length box shows. One Key_Down on the combo box
  // moves to the roller and brings up the roller's four boxes.
  void choosingRollerShowsTheRollerFields() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("en"), false);
    MainController controller(Language::en);
    Window w(controller, context);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.panel->box(CamField::followerLength)->isVisible());
    QVERIFY(!w.panel->box(CamField::rollerRadius)->isVisible());

    QComboBox* follower = w.panel->followerChoice();
    QCOMPARE(follower->currentText(), QStringLiteral("Flat"));
    follower->setFocus();
    QTest::keyClick(follower, Qt::Key_Down);
    QCOMPARE(controller.camModel().follower(), FollowerType::roller);
    QCOMPARE(follower->currentText(), QStringLiteral("Roller"));
    for (const CamField field : {CamField::baseRadius, CamField::rollerRadius,
                                 CamField::rollerEccentricity, CamField::pressureAngle}) {
      QVERIFY(w.panel->box(field)->isVisible());
    }
    QVERIFY(!w.panel->box(CamField::followerLength)->isVisible());

    // The base radius box now edits the roller's base radius.
    CamDataField* base = w.panel->field(CamField::baseRadius);
    base->setFocus();
    base->selectAll();
    QTest::keyClicks(base, QStringLiteral("70"));
    // For a roller the shared base-radius field writes the roller's own value, while the flat
    // follower's "50" is left as it was.
    QCOMPARE(controller.camModel().rollerBaseRadius(), std::string("70"));
    QCOMPARE(controller.camModel().flatRadius(), std::string("50"));
    controller.setListener(nullptr);
  }

  void aWarningShowsUnderItsFieldWithItsTooltip() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("en"), false);
    MainController controller(Language::en);
    Window w(controller, context);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Solving after the window is wired means the redraw has already run by the time the profile
    // exists.
    solveAMotion(controller);
    QVERIFY(controller.camModel().profile());
    QLabel* warning = w.panel->warningText(CamField::baseRadius);
    QVERIFY(!warning->isVisible());

    controller.editCam(CamField::baseRadius, "1");
    const double minimum = controller.camModel().profile()->minimumBaseRadius;
    // The warning only appears because the typed 1 is below the minimum that the profile computed.
    QVERIFY(minimum > 1);
    QVERIFY(warning->isVisible());
    // The minimum is written with two decimals and in millimetres, because this controller uses
    // the default unit.
    QCOMPARE(warning->text(),
             QStringLiteral("⚠ recommended minimum: %1 mm").arg(minimum, 0, 'f', 2));
    QVERIFY(w.panel->box(CamField::baseRadius)->property("invalid").toBool());
    InfoMark* mark = w.panel->warningMark(CamField::baseRadius);
    // The explanation, then where the contour forms its cusps.
    const QString tooltip =
        QStringLiteral("minimum base radius required to avoid sharp points\n") +
        QString::fromStdString(
            undercutWarning(controller.camModel().profile()->undercuts, false).text(Language::en));
    // This guards the test itself: the undercut text must really describe a cusp, so the
    // comparison below is not between two empty texts.
    QVERIFY(tooltip.contains(QStringLiteral("The contour forms a cusp")));
    QCOMPARE(mark->info(), tooltip);
    QVERIFY(!mark->shownTip());

    // Tab from the box reaches the mark, whose explanation then shows without the pointer, inside
    // the window and clear of the mark.
    w.panel->field(CamField::baseRadius)->setFocus();
    QTest::keyClick(w.panel->field(CamField::baseRadius), Qt::Key_Tab);
    QVERIFY(mark->hasFocus());
    // The tip may need a pass through the event loop to appear, so QTRY keeps processing events
    // until it does.
    QTRY_VERIFY(mark->shownTip());
    QLabel* tip = mark->shownTip();
    QCOMPARE(tip->text(), tooltip);
    const QRect markRect(mark->mapTo(&w.window, QPoint(0, 0)), mark->size());
    // The window's rectangle shrunk by 8 px on every side: the tip must keep that margin from the
    // window's edges.
    QVERIFY(w.window.rect().adjusted(8, 8, -8, -8).contains(tip->geometry()));
    QVERIFY(!tip->geometry().intersects(markRect));
    w.panel->field(CamField::baseRadius)->setFocus();
    // Moving the focus away from the mark hides its tip again.
    QVERIFY(!mark->shownTip());

    // Mended: the line goes and the box is no longer marked.
    controller.editCam(CamField::baseRadius, "500");
    QVERIFY(!warning->isVisible());
    // Raising the radius to 500 clears both the visible line and the box's "invalid" property.
    QVERIFY(!w.panel->box(CamField::baseRadius)->property("invalid").toBool());
    controller.setListener(nullptr);
  }

  // The dynamics group takes its values keystroke by keystroke; a value still being typed that a
  // project could not keep (a mass of 0 on the way to 0,35) never reaches the project.
  void typingTheDynamicsShowsTheirFigures() {
    QtUserStore store(storeFolder_.file());
    InterfaceContext context(store, std::string("pt"), false);
    MainController controller;
    solveAMotion(controller);
    Window w(controller, context);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.panel->dynamicsNote()->isVisibleTo(&w.window));
    QCOMPARE(w.panel->dynamicsNote()->text(),
             QStringLiteral("Informe a massa do seguidor (kg) para calcular a dinâmica."));

    CamDataField* mass = w.panel->dynamicsField(DynamicsField::mass);
    mass->setFocus();
    std::vector<std::optional<double>> seen;
    for (const QChar c : QStringLiteral("0,35")) {
      // keyClick takes a char, so each character of the literal is sent as its own keystroke.
      QTest::keyClick(mass, c.toLatin1());
      seen.push_back(controller.dynamics().mass);
    }
    // After "0" and "0," the value is still unset, because a mass of 0 is not kept. "0,3" then
    // gives 0.3 and "0,35" gives 0.35.
    QCOMPARE(seen, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, 0.3, 0.35}));
    QCOMPARE(mass->text(), QStringLiteral("0,35"));

    CamDataField* spring = w.panel->dynamicsField(DynamicsField::springRate);
    spring->setFocus();
    QTest::keyClicks(spring, QStringLiteral("2"));
    QTest::keyClick(spring, Qt::Key_Tab);
    QCOMPARE(controller.dynamics().springRate, std::optional<double>(2));
    // The note goes once the spring rate is set as well, and the figures take its place.
    QVERIFY(!w.panel->dynamicsNote()->isVisibleTo(&w.window));
    QVERIFY(w.panel->dynamicsFigures()->text().contains(QStringLiteral("Menor força de contato")));
    // The typed mass reaches the project itself, not just the controller's dynamics view.
    QCOMPARE(controller.project().dynamics.mass, std::optional<double>(0.35));

    // Clearing a box clears its value.
    mass->setFocus();
    mass->selectAll();
    QTest::keyClick(mass, Qt::Key_Delete);
    // An emptied box leaves the value unset, not zero.
    QVERIFY(!controller.dynamics().mass.has_value());
    controller.setListener(nullptr);
  }
};

}  // namespace lobewright

// QTEST_MAIN creates the application and runs every private slot in turn. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(lobewright::CamDataPanelTest)
#include "cam_data_panel_test.moc"
