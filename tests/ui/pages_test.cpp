#include "fakes.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "project/project_text.h"
#include "tests/host/fake_platform.h"
#include "tests/ui/store_folder.h"
#include "ui/about_page.h"
#include "ui/aux_windows.h"
#include "ui/cam_data_field.h"
#include "ui/cam_data_panel.h"
#include "ui/correction_page.h"
#include "ui/curve_editor_page.h"
#include "ui/curve_editor_panel.h"
#include "ui/main_page.h"
#include "ui/numeric_field.h"
#include "ui/page_overlay.h"
#include "ui/page_router.h"
#include "ui/report_page.h"
#include "ui/segment_panel.h"
#include "ui/settings_fields.h"
#include "ui/settings_page.h"
#include "ui/solutions_page.h"
#include "ui/splash_page.h"
#include "ui/tab_selection.h"
#include "ui/update_notice.h"
#include "ui/update_page.h"
#include "workspace/curve_editor.h"
#include "workspace/segment_edits.h"
#include "workspace/startup_project.h"
#include "workspace/store_keys.h"
#include "workspace/window_messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

namespace lobewright {

namespace {

const std::string kDownload = "https://example.org/lobewright/download/";

template <typename T>
T* pageAs(const std::unique_ptr<Page>& page) {
  return dynamic_cast<T*>(page.get());
}

}  // namespace

class PagesTest : public QObject {
  Q_OBJECT

 private:
  StoreFolder storeFolder_;
  std::unique_ptr<QtUserStore> store_;
  ScriptedManifest manifest_;
  std::unique_ptr<ShellServices> services_;

 private slots:
  void init() {
    storeFolder_.clear();
    store_ = std::make_unique<QtUserStore>(storeFolder_.file());
    manifest_ = {};
    services_ = std::make_unique<ShellServices>(*store_, manifest_, kDownload, false);
  }

  void routesByWindowKind_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("kind");
    QTest::newRow("main") << "index.html" << int(PageKind::main);
    QTest::newRow("splash") << "splash.html" << int(PageKind::splash);
    QTest::newRow("about") << "index.html?window=about&lang=en" << int(PageKind::about);
    QTest::newRow("update") << "index.html?window=update&lang=pt&version=1.6.0"
                            << int(PageKind::update);
    QTest::newRow("settings") << "index.html?window=settings&lang=pt" << int(PageKind::settings);
    QTest::newRow("curve editor") << "index.html?window=curve-editor" << int(PageKind::curveEditor);
    QTest::newRow("report") << "index.html?window=report" << int(PageKind::report);
    QTest::newRow("solutions") << "index.html?window=solutions" << int(PageKind::solutions);
    QTest::newRow("correction") << "index.html?window=correction" << int(PageKind::correction);
    QTest::newRow("unknown kind") << "index.html?window=Settings" << int(PageKind::main);
    QTest::newRow("empty kind") << "index.html?window=" << int(PageKind::main);
  }

  void routesByWindowKind() {
    QFETCH(QString, address);
    QFETCH(int, kind);
    QCOMPARE(int(pageKind(PageAddress::parse(address.toStdString()))), kind);
  }

  void routerMakesEachPage() {
    PageRouter router(*store_, manifest_, kDownload);
    FakeHost host;
    const auto make = [&](const char* address) {
      return router.createPage(PageAddress::parse(address), host);
    };
    QVERIFY(pageAs<MainPage>(make("index.html")));
    QVERIFY(pageAs<SplashPage>(make("splash.html")));
    QVERIFY(pageAs<AboutPage>(make("index.html?window=about&lang=en")));
    QVERIFY(pageAs<UpdatePage>(make("index.html?window=update&lang=en&version=1.6.0")));
    QVERIFY(pageAs<SolutionsPage>(make("index.html?window=solutions&lang=en")));
    QVERIFY(pageAs<SettingsPage>(make("index.html?window=settings")));
    QVERIFY(pageAs<CurveEditorPage>(make("index.html?window=curve-editor&lang=en")));
    QVERIFY(pageAs<ReportPage>(make("index.html?window=report&lang=en")));
    QVERIFY(pageAs<CorrectionPage>(make("index.html?window=correction&lang=en")));
    // The router prepared the application once: resources and the Tab filter.
    QCOMPARE(qApp->findChildren<TabSelection*>().size(), 1);
    PageRouter second(*store_, manifest_, kDownload);
    QCOMPARE(qApp->findChildren<TabSelection*>().size(), 1);
  }

  void routerServesThePagesFromTheSystemsDoors() {
    FakeSystemServices system;
    system.dark = true;
    PageRouter router(system);
    FakeHost host;
    host.answers["get_app_version"] = CommandAnswer::success("1.5.0");
    auto page = router.createPage(PageAddress::parse("index.html?window=about&lang=en"), host);
    AboutPage* about = pageAs<AboutPage>(page);
    QVERIFY(about);
    // Nothing stored: the system's appearance; the store it follows is the system's.
    QCOMPARE(about->context().theme(), Theme::dark);
    system.store.setValue(kThemeKey, "light");
    QCOMPARE(about->context().theme(), Theme::light);

    // A check asks the system's network for the build's manifest and reads its answer.
    about->checkButton()->click();
    QCOMPARE(system.requests.size(), std::size_t(1));
    QVERIFY(system.requests[0].url.starts_with(defaultUpdateAddresses().manifest + "?t="));
    system.answer({200, R"({"version": "1.5.0"})", std::nullopt});
    QCOMPARE(about->feedbackLabel()->text(),
             QStringLiteral("You already have the latest version."));
  }

  void mainPageTalksToTheHost() {
    FakeHost host;
    host.answers["get_app_version"] = CommandAnswer::success("1.5.0");
    MainPage page(*services_, host);
    page.loaded();  // as the platform does once the window exists
    QCOMPARE(host.callsOf("frontend_ready").size(), std::size_t(1));
    auto menu = host.callsOf("set_application_menu_language");
    QCOMPARE(menu.size(), std::size_t(1));
    QCOMPARE(menu[0].arguments, (JsonValue{{"lang", "pt"}}));
    QCOMPARE(manifest_.fetches, 1);

    // Another window switches to English: the menu follows.
    InterfaceContext settings(*store_, std::string("pt"), false);
    settings.setLanguage(Language::en);
    menu = host.callsOf("set_application_menu_language");
    QCOMPARE(menu.size(), std::size_t(2));
    QCOMPARE(menu[1].arguments, (JsonValue{{"lang", "en"}}));

    // A second main page (a reload) neither reports ready again nor checks the same version.
    MainPage reloaded(*services_, host);
    reloaded.loaded();  // as the platform does once the window exists
    QCOMPARE(host.callsOf("frontend_ready").size(), std::size_t(1));
    QCOMPARE(manifest_.fetches, 1);

    page.hostEvent("lobewright-native-menu", {{"id", "help.about"}});
    const auto about = host.callsOf("open_aux_window");
    QCOMPARE(about.size(), std::size_t(1));
    QCOMPARE(about[0].arguments,
             (JsonValue{{"kind", "about"}, {"lang", "en"}, {"version", nullptr}}));
    QVERIFY(!page.findChild<PageOverlay*>());

    page.hostEvent("lobewright-native-menu", {{"id", "file.new"}});
    QCOMPARE(host.callsOf("open_aux_window").size(), std::size_t(1));

    page.hostEvent("lobewright-native-menu", {{"id", "help.user_guide"}});
    const auto guide = host.callsOf("open_user_guide");
    QCOMPARE(guide.size(), std::size_t(1));
    QCOMPARE(guide[0].arguments, (JsonValue{{"lang", "en"}}));

    page.hostEvent("lobewright-app-close-requested", nullptr);
    QCOMPARE(host.callsOf("quit_app").size(), std::size_t(1));
  }

  void mainPageDrivesTheWorkspace() {
    FakeHost host;
    MainPage page(*services_, host);
    page.loaded();
    auto tools = host.callsOf("set_tools_menu_enabled");
    QCOMPARE(tools.size(), std::size_t(1));
    QCOMPARE(tools[0].arguments,
             (JsonValue{{"calculateEnabled", false}, {"correctionEnabled", false}}));
    // Manual selection: the top bar's Calculate is off from the start, as the menu's.
    QVERIFY(!page.pressCommand("tools.calculate_cam"));

    // The menu's example reaches the control that carries its command.
    page.hostEvent("lobewright-native-menu", {{"id", "file.example3"}});
    QCOMPARE(page.controller().points().size(), std::size_t(9));
    QVERIFY(page.controller().displayedSolution());

    // A typed span reaches the controller and moves every later point (typed as a user types,
    // into the field that has the focus of the active window).
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* panel = page.findChild<SegmentPanel*>();
    NumericField* firstSpan = panel->cellField(0, SegmentCell::span);
    QVERIFY(firstSpan);
    firstSpan->setFocus();
    firstSpan->selectAll();
    QTest::keyClicks(firstSpan, QStringLiteral("60"));
    QCOMPARE(page.controller().points()[1].x, 60.0);
    QCOMPARE(page.controller().points().back().x, 370.0);
    // Past a full turn nothing can be calculated or corrected.
    QVERIFY(!page.controller().pointsValid());

    // Automatic search: the menu's Calculate runs it and a selection from the solutions window
    // is solved.
    page.controller().loadProject(exampleProject(3));
    page.controller().setSolutionMode(SolutionMode::exact);
    tools = host.callsOf("set_tools_menu_enabled");
    QCOMPARE(tools.back().arguments["calculateEnabled"], JsonValue(true));
    page.hostEvent("lobewright-native-menu", {{"id", "tools.calculate_cam"}});
    const auto& profiles = page.controller().exactProfiles();
    QVERIFY(profiles.size() > 3);
    const CurveSequence third = profiles[2];
    JsonValue payload = JsonValue::array();
    for (const std::string& code : third) payload.push_back(code);
    page.hostEvent("lobewright-solutions-select", {{"payload", payload}});
    QCOMPARE(page.controller().selectedCurves(), third);
    QVERIFY(page.controller().exactSolution());

    // Tab goes down a column first: after a span comes the next span, not the row's change.
    QTest::keyClick(panel->cellField(0, SegmentCell::span), Qt::Key_Tab);
    QCOMPARE(panel->editedCell(), std::optional<TableCell>(TableCell{1, 1}));
  }

  void settingsOpenInTheirWindowOrOverThePage() {
    FakeHost host;
    MainPage page(*services_, host);
    page.loaded();
    ProjectSettings settings;
    settings.xStep = 20;
    settings.disabledCurveNames = {"C5"};
    page.controller().setSettings(settings);

    // The menu item leaves the main window's settings for the window, then opens it.
    page.hostEvent("lobewright-native-menu", {{"id", "view.settings"}});
    QCOMPARE(host.callsOf("open_aux_window").back().arguments["kind"], JsonValue("settings"));
    const auto draft = readSettingsMessage(*store_->value("lobewright-settings-draft"));
    QVERIFY(draft);
    QCOMPARE(draft->xStep, 20.0);
    QCOMPARE(draft->disabledCurveNames, std::vector<std::string>{"C5"});
    QVERIFY(!page.findChild<PageOverlay*>());

    // Without the window, the calculation and display fields over the page.
    host.answers["open_aux_window"] = CommandAnswer::success(false);
    QVERIFY(page.pressCommand("view.settings"));
    QPointer<PageOverlay> overlay = page.findChild<PageOverlay*>();
    QVERIFY(overlay);
    auto* fields = overlay->findChild<SettingsFields*>();
    QVERIFY(fields);
    QVERIFY(!fields->language()->isVisibleTo(overlay));  // language and theme are the window's
    emit fields->xStep()->valueEdited(15);
    emit fields->resolution()->valueEdited(0.02);
    const auto buttons = overlay->findChildren<QPushButton*>();
    const auto apply = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* button) {
      return button->text() == QStringLiteral("Aplicar");
    });
    QVERIFY(apply != buttons.end());
    (*apply)->click();
    QCOMPARE(page.controller().settings().xStep, 15.0);
    QCOMPARE(page.controller().settings().resultResolution, 0.1);
    QCOMPARE(page.controller().settings().disabledCurveNames, std::vector<std::string>{"C5"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!overlay);

    // A click on the dimmed page closes the dialog and changes nothing.
    QVERIFY(page.pressCommand("view.settings"));
    overlay = page.findChild<PageOverlay*>();
    QVERIFY(overlay);
    emit overlay->findChild<SettingsFields*>()->xStep()->valueEdited(40);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!overlay);
    QCOMPARE(page.controller().settings().xStep, 15.0);
  }

  void mainPageKeepsFilesAndHistory() {
    FakeHost host;
    host.answers["save_project_file_dialog"] = CommandAnswer::success("/cams/cam1.lbwp");
    host.answers["show_unsaved_changes_dialog"] = CommandAnswer::success("cancel");
    MainPage page(*services_, host);
    page.loaded();
    QCOMPARE(host.callsOf("set_window_title").back().arguments,
             (JsonValue{{"title", "Sem título - Lobewright"}}));
    QVERIFY(!page.pressCommand("edit.undo"));

    // An example, then Undo: back to the new project, and Redo can bring it again.
    page.hostEvent("lobewright-native-menu", {{"id", "file.example2"}});
    QCOMPARE(page.controller().points().size(), std::size_t(5));
    QVERIFY(page.pressCommand("edit.undo"));
    QCOMPARE(page.controller().points().size(), std::size_t(2));
    QVERIFY(page.pressCommand("edit.redo"));
    QCOMPARE(page.controller().points().size(), std::size_t(5));

    // Save As through the host's dialog names the window after the file.
    page.hostEvent("lobewright-native-menu", {{"id", "file.save_as"}});
    const auto saves = host.callsOf("save_project_file_dialog");
    QCOMPARE(saves.size(), std::size_t(1));
    QCOMPARE(saves[0].arguments["fileName"], JsonValue("Sem título.lbwp"));
    QCOMPARE(host.callsOf("set_window_title").back().arguments,
             (JsonValue{{"title", "cam1.lbwp - Lobewright"}}));

    // The exported contour reaches the host's dialog as bytes named after the project.
    QVERIFY(page.pressCommand("file.export_dxf"));
    const auto exports = host.callsOf("save_export_file_dialog");
    QCOMPARE(exports.size(), std::size_t(1));
    QCOMPARE(exports[0].arguments["fileName"], JsonValue("cam1.dxf"));
    QCOMPARE(exports[0].arguments["format"], JsonValue("dxf"));
    QVERIFY(exports[0].arguments["content"].size() > 1000);

    // A change not saved: closing asks, and a cancelled question keeps the window open.
    page.hostEvent("lobewright-native-menu", {{"id", "file.example1"}});
    page.controller().editCam(CamField::rotationSpeed, "20");
    page.hostEvent("lobewright-app-close-requested", nullptr);
    QCOMPARE(host.callsOf("show_unsaved_changes_dialog").size(), std::size_t(1));
    QVERIFY(host.callsOf("quit_app").empty());

    // A failed open shows its message in the top bar and keeps the project.
    host.answers["show_unsaved_changes_dialog"] = CommandAnswer::success("dont_save");
    host.answers["open_project_file_dialog"] = CommandAnswer::failure("project_file_too_large");
    page.hostEvent("lobewright-native-menu", {{"id", "file.open"}});
    QCOMPARE(page.controller().points().size(), std::size_t(4));
    bool said = false;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
      said =
          said || (label->text().contains(QStringLiteral("grande")) && label->isVisibleTo(&page));
    }
    QVERIFY(said);
  }

  void aFileThatCouldNotBeOpenedIsNamedWithoutWideningTheWindow() {
    // The file named on the command line is missing: the top bar says which and why.
    const std::string missing =
        "/home/someone/Documents/cams/a rather long folder name/another "
        "level/yet another level/the project that is not there.lbwp";
    services_->startupProject = openProjectFile(missing);
    FakeHost host;
    MainPage page(*services_, host);
    page.resize(1024, 700);
    page.loaded();
    const QLabel* said = nullptr;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
      if (label->text().contains(QString::fromStdString(missing))) said = label;
    }
    QVERIFY(said != nullptr);
    QVERIFY(said->text().endsWith(QStringLiteral("o arquivo não existe.")));
    // The window's narrowest width is the one it has without the message.
    const int narrowest = page.minimumSizeHint().width();
    services_->startupProject.reset();
    MainPage quiet(*services_, host);
    quiet.loaded();
    QCOMPARE(narrowest, quiet.minimumSizeHint().width());
    // Cut short by a narrow window, the whole text is still at hand.
    QCOMPARE(said->toolTip(), said->text());
  }

  // Work typed into a new project and then replaced by an example is not lost unasked: the
  // example loads without a question, but closing, New and Open ask, and Undo brings it back.
  void anExampleOverTypedWorkIsNoSavedState() {
    FakeHost host;
    host.answers["show_unsaved_changes_dialog"] = CommandAnswer::success("cancel");
    MainPage page(*services_, host);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.loaded();
    CamDataField* speed = page.findChild<CamDataPanel*>()->field(CamField::rotationSpeed);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, QStringLiteral("37"));
    QTest::keyClick(speed, Qt::Key_Tab);
    QCOMPARE(page.controller().camModel().rotationSpeed(), std::string("37"));

    QVERIFY(page.pressCommand("file.example3"));
    QCOMPARE(page.controller().points().size(), std::size_t(9));
    QVERIFY(host.callsOf("show_unsaved_changes_dialog").empty());

    page.hostEvent("lobewright-app-close-requested", nullptr);
    page.hostEvent("lobewright-native-menu", {{"id", "file.new"}});
    page.hostEvent("lobewright-native-menu", {{"id", "file.open"}});
    QCOMPARE(host.callsOf("show_unsaved_changes_dialog").size(), std::size_t(3));
    QVERIFY(host.callsOf("quit_app").empty());
    QVERIFY(host.callsOf("open_project_file_dialog").empty());
    QCOMPARE(page.controller().points().size(), std::size_t(9));

    QVERIFY(page.pressCommand("edit.undo"));
    QCOMPARE(page.controller().camModel().rotationSpeed(), std::string("37"));
    page.hostEvent("lobewright-app-close-requested", nullptr);
    QCOMPARE(host.callsOf("show_unsaved_changes_dialog").size(), std::size_t(4));
    QVERIFY(host.callsOf("quit_app").empty());
  }

  // With every law chosen, the main window never asks to select a curve when something else is
  // wrong: typed as a user types, each cause is named where the charts, the cam and the cycle
  // line would be, in the window's language; an absurd lift is refused at its field.
  void mainPageNamesWhyNothingIsDrawn() {
    FakeHost host;
    MainPage page(*services_, host);
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.loaded();
    QVERIFY(page.pressCommand("file.example3"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the old table's cells
    const auto shownTexts = [&page] {
      QStringList texts;
      for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&page)) texts << label->text();
      }
      return texts;
    };
    const auto typeInto = [](NumericField* field, const QString& text) {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, text);
      QTest::keyClick(field, Qt::Key_Return);
    };
    // The first segment's cell of a column, opened for typing as a click opens it.
    const auto fieldOf = [&page](SegmentCell cell) {
      return page.findChild<SegmentPanel*>()->cellField(0, cell);
    };

    // A lift of 2 km goes in keystroke by keystroke up to 200 m, and the last digit is refused.
    NumericField* change = fieldOf(SegmentCell::change);
    QVERIFY(change);
    change->setFocus();
    change->selectAll();
    QTest::keyClicks(change, QStringLiteral("2000000"));
    QCOMPARE(change->toolTip(), QStringLiteral("máximo permitido: 1000000 mm"));
    QTest::keyClick(change, Qt::Key_Return);
    double highest = 0;
    for (const Point& point : page.controller().points()) highest = std::max(highest, point.y);
    QCOMPARE(highest, 200000.0);

    // The first span typed to 300°: the turn is exceeded, everywhere it shows.
    QVERIFY(page.pressCommand("edit.undo"));
    typeInto(fieldOf(SegmentCell::span), QStringLiteral("300"));
    QCoreApplication::processEvents();
    QStringList texts = shownTexts();
    QVERIFY(texts.contains(QStringLiteral("A soma dos valores de β não pode ultrapassar 360°.")));
    QVERIFY(texts.filter(QStringLiteral("Selecione uma curva")).isEmpty());
    QVERIFY(!texts.filter(QStringLiteral("— não pode ultrapassar 360°")).isEmpty());

    // A span of 0°.
    typeInto(fieldOf(SegmentCell::span), QStringLiteral("0"));
    QCoreApplication::processEvents();
    texts = shownTexts();
    QVERIFY(texts.contains(QStringLiteral(
        "O segmento 1 tem β = 0°: todos os valores de β devem ser maiores que 0°.")));
    QVERIFY(texts.filter(QStringLiteral("Selecione uma curva")).isEmpty());
    QVERIFY(!texts.filter(QStringLiteral("— o segmento 1 tem β = 0°")).isEmpty());
  }

  void mainPageTakesWhatItsWindowsSend() {
    FakeHost host;
    MainPage page(*services_, host);
    page.loaded();
    page.hostEvent("lobewright-native-menu", {{"id", "file.example1"}});
    const auto before = page.controller().selectedCurves();

    // Settings from the settings window: checked, then taken; a broken record is ignored.
    JsonValue settings = {{"yStep", 1},
                          {"xStep", 30},
                          {"resultResolution", 1},
                          {"rotationSpeedUnit", "rpm"},
                          {"displayDecimalPlaces", 4},
                          {"disabledCurveNames", {"DH-S"}}};
    page.hostEvent("lobewright-settings-apply", {{"settings", settings}});
    QCOMPARE(page.controller().settings().displayDecimalPlaces, 4);
    QCOMPARE(page.controller().selectedCurves()[0], std::string());  // its law is switched off
    settings["displayDecimalPlaces"] = 9;
    page.hostEvent("lobewright-settings-apply", {{"settings", settings}});
    QCOMPARE(page.controller().settings().displayDecimalPlaces, 4);

    // A correction preview pauses the history and cancel puts everything back.
    page.hostEvent("lobewright-native-menu", {{"id", "file.example1"}});
    page.controller().openCorrection();
    const JsonValue candidate = {{"points",
                                  {{{"x", 0}, {"y", 0}},
                                   {{"x", 90}, {"y", 25}},
                                   {{"x", 180}, {"y", 0}},
                                   {{"x", 360}, {"y", 0}}}},
                                 {"curves", {"C6", "C6", "W"}},
                                 {"rollerEccentricity", 4}};
    page.hostEvent("lobewright-correction-preview", {{"payload", candidate}});
    QCOMPARE(page.controller().selectedCurves(), (std::vector<std::string>{"C6", "C6", "W"}));
    QVERIFY(!page.pressCommand("edit.undo"));
    page.hostEvent("lobewright-correction-preview", {{"payload", {{"curves", {"C6"}}}}});
    QCOMPARE(page.controller().selectedCurves()[0], std::string("C6"));  // ignored
    page.hostEvent("lobewright-correction-cancel", {{"payload", nullptr}});
    QCOMPARE(page.controller().selectedCurves(), before);
    QVERIFY(!page.controller().correctionOpen());

    // A custom curve shows its pencil; the edited curve comes back to its segment.
    page.controller().setSegments(withNewCustomCurve(
        page.controller().segments(), 1, CurveFamily::bSpline, "custom-b", MatchMode::va));
    auto* panel = page.findChild<SegmentPanel*>();
    for (std::size_t k = 0; k < page.controller().selectedCurves().size(); ++k) {
      QCOMPARE(panel->pencilRect(k).isEmpty(), k != 1);
    }
    JsonTextWriter w(JsonStyle::compact);
    CustomCurveDefinition edited = page.controller().customCurves().front();
    edited.label = "soft fall";
    writeJson(w, edited);
    page.hostEvent("lobewright-curve-editor-apply", {{"payload", JsonValue::parse(w.take())}});
    QCOMPARE(page.controller().customCurves().front().label,
             std::optional<std::string>("soft fall"));
    QCOMPARE(page.controller().selectedCurves()[1], std::string("custom-b"));
  }

  void mainPageFallsBackWhenTheHostCannot() {
    FakeHost host;
    host.answers["get_app_version"] = CommandAnswer::failure("not_available");
    host.answers["frontend_ready"] = CommandAnswer::failure("transport_closed");
    host.answers["open_aux_window"] = CommandAnswer::failure("main_window_unavailable");
    QTest::ignoreMessage(QtWarningMsg, "Unable to notify Lobewright that the interface is ready.");
    MainPage page(*services_, host);
    page.loaded();  // as the platform does once the window exists
    QCOMPARE(page.version(), std::string("1.5.0"));

    // The user guide cannot open: logged, and said in the page.
    host.answers["open_user_guide"] = CommandAnswer::failure("user_guide_file_not_found: docs/x");
    QTest::ignoreMessage(QtWarningMsg, "Unable to open the Lobewright user guide.");
    page.hostEvent("lobewright-native-menu", {{"id", "help.user_guide"}});
    bool said = false;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
      said = said || label->text() == QStringLiteral("Não foi possível abrir o guia do usuário.");
    }
    QVERIFY(said);

    // About: a message with the name and version over the page.
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    page.hostEvent("lobewright-native-menu", {{"id", "help.about"}});
    auto* overlay = page.findChild<PageOverlay*>();
    QVERIFY(overlay);
    QStringList texts;
    for (const QLabel* label : overlay->findChildren<QLabel*>()) texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Lobewright")) &&
                 texts.contains(QStringLiteral("Versão 1.5.0")),
             qPrintable(texts.join(QLatin1Char('|'))));

    // A newer version: the notice is shown in the page; a download page that does not open
    // leaves it there and says so.
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    manifest_.answer({"1.6.0", std::nullopt});
    auto* notice = page.findChild<InPageUpdateNotice*>();
    QVERIFY(notice);
    host.answers["open_external_url"] = CommandAnswer::failure("browser_open_failed");
    notice->view()->goToSiteButton()->click();
    QVERIFY(page.findChild<InPageUpdateNotice*>());
    bool reported = false;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
      reported =
          reported || label->text() == QStringLiteral("Não foi possível abrir o site de download.");
    }
    QVERIFY(reported);
    host.answers.erase("open_external_url");
    notice->view()->goToSiteButton()->click();
    QTRY_VERIFY(!page.findChild<InPageUpdateNotice*>());
  }

  void mainPageEditsCurvesInThePageWhenTheWindowCannotOpen() {
    FakeHost host;
    host.answers["open_aux_window"] = CommandAnswer::failure("main_window_unavailable");
    MainPage page(*services_, host);
    page.resize(1280, 800);
    page.loaded();
    page.hostEvent("lobewright-native-menu", {{"id", "file.example2"}});
    const std::string before = canonicalText(page.controller().project());
    auto* segments = page.findChild<SegmentPanel*>();
    const auto choose = [&](std::size_t segment, const char* family) {
      auto* list = segments->curveList(segment);
      QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
      emit list->activated(list->findData(QString::fromUtf8(family)));
      return page.findChild<CurveEditorPanel*>();
    };

    // The window's snapshot is left in the store first; a press beside the dialog cancels.
    CurveEditorPanel* panel = choose(2, "CUSTOM_POLYNOMIAL");
    QVERIFY(panel);
    const auto snapshot = store_->value("lobewright-curve-editor-window-draft");
    QVERIFY(snapshot);
    const auto input = readCurveEditorSnapshot(*snapshot);
    QVERIFY(input);
    QCOMPARE(input->segmentIndex, std::size_t(2));
    QCOMPARE(input->betaDegrees, 90.0);
    auto* overlay = page.findChild<PageOverlay*>();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_VERIFY(!page.findChild<CurveEditorPanel*>());
    QCOMPARE(canonicalText(page.controller().project()), before);

    // Applied: the automatic polynomial between two dwells takes their rest at both ends, the
    // 3-4-5 fall, halfway down at the middle of the span.
    panel = choose(2, "CUSTOM_POLYNOMIAL");
    QVERIFY(panel);
    panel->applyButton()->click();
    QTRY_VERIFY(!page.findChild<CurveEditorPanel*>());
    QCOMPARE(page.controller().customCurves().size(), std::size_t(1));
    QCOMPARE(page.controller().selectedCurves()[2], page.controller().customCurves()[0].id);
    const auto& solution = page.controller().displayedSolution();
    QVERIFY(solution);
    bool middle = false;
    for (std::size_t i = 0; i < solution->theta.size(); ++i) {
      if (std::fabs(solution->theta[i] - 225) > 1e-9) continue;
      QVERIFY(std::fabs(solution->S[i] - 12.5) < 1e-6);
      middle = true;
    }
    QVERIFY(middle);
  }

  void updateWindowFollowsTheHost() {
    FakeHost host;
    setIgnoredUpdateVersion(*store_, "1.7.0");
    UpdatePage page(*services_, host,
                    PageAddress::parse("index.html?window=update&lang=en&version=1.6.0"));
    QCOMPARE(page.state().version(), std::string("1.6.0"));
    QVERIFY(!page.state().ignored());
    const auto labels = page.findChildren<QLabel*>();
    const auto shows = [&](const QString& text) {
      return std::any_of(labels.begin(), labels.end(),
                         [&](const QLabel* label) { return label->text() == text; });
    };
    QVERIFY(shows(QStringLiteral("A new version of Lobewright is available")));
    QVERIFY(shows(QStringLiteral("Version 1.6.0")));

    page.hostEvent("lobewright-update-state", {{"language", "pt"}, {"version", "1.7.0"}});
    QCOMPARE(page.context().language(), Language::pt);
    QCOMPARE(store_->value(kLanguageKey), std::optional<std::string>());
    QVERIFY(page.state().ignored());
    QVERIFY(shows(QStringLiteral("Versão 1.7.0")));
    QVERIFY(shows(QStringLiteral("Há uma nova versão do Lobewright disponível")));

    // The reopened window's language event is applied and stored.
    page.hostEvent("lobewright-language-change", {{"language", "en"}});
    QCOMPARE(store_->value(kLanguageKey), std::optional<std::string>("en"));
    QVERIFY(shows(QStringLiteral("Version 1.7.0")));

    host.answers["open_external_url"] = CommandAnswer::failure("browser_open_failed");
    page.view()->goToSiteButton()->click();
    QVERIFY(host.callsOf("close_current_window").empty());
    host.answers.erase("open_external_url");
    page.view()->goToSiteButton()->click();
    QCOMPARE(host.callsOf("open_external_url").back().arguments, (JsonValue{{"url", kDownload}}));
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
    page.view()->cancelButton()->click();
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(2));
  }

  void aboutWindowChecksOnDemand() {
    FakeHost host;
    host.answers["get_app_version"] = CommandAnswer::success("1.5.0");
    AboutPage page(*services_, host, PageAddress::parse("index.html?window=about&lang=en"));
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(page.closeButton()->hasFocus());
    QCOMPARE(manifest_.fetches, 0);  // the about window checks only when asked

    page.checkButton()->click();
    QCOMPARE(page.checkButton()->text(), QStringLiteral("Checking..."));
    QVERIFY(!page.checkButton()->isEnabled());
    manifest_.answer({"1.5.0", std::nullopt});
    QCOMPARE(page.checkButton()->text(), QStringLiteral("Check for updates"));
    QCOMPARE(page.feedbackLabel()->text(), QStringLiteral("You already have the latest version."));

    page.checkButton()->click();
    QCOMPARE(page.feedbackLabel()->text(), QString());
    manifest_.answer({});
    QCOMPARE(page.feedbackLabel()->text(), QStringLiteral("Could not read the online version."));
    QCOMPARE(page.feedbackLabel()->property("role").toString(), QStringLiteral("error"));

    const auto link = page.findChildren<QLabel*>();
    for (QLabel* label : link) {
      if (label->text().contains(QStringLiteral("href")))
        emit label->linkActivated(QStringLiteral("website"));
    }
    QCOMPARE(host.callsOf("open_lobewright_website").size(), std::size_t(1));

    page.closeButton()->click();
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
  }

  void snapshotsAreHandedOverThroughTheStore() {
    FakeHost host;
    const JsonValue snapshot = {{"points", {{{"x", 0}, {"y", 0}}}}, {"note", "a \"quoted\"\nline"}};
    QVERIFY(handOverToAuxWindow(*store_, host, "correction", snapshot.dump(), Language::en));
    QCOMPARE(readSnapshot(*store_, "lobewright-correction-window-draft"), std::optional(snapshot));
    QCOMPARE(host.calls.size(), std::size_t(1));
    QCOMPARE(host.calls[0].arguments,
             (JsonValue{{"kind", "correction"}, {"lang", "en"}, {"version", nullptr}}));

    host.answers["open_aux_window"] = CommandAnswer::failure("window creation failed");
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    QVERIFY(!handOverToAuxWindow(*store_, host, "settings", "{}", Language::pt));

    store_->setValue("lobewright-report-window-draft", "{not json");
    QCOMPARE(readSnapshot(*store_, "lobewright-report-window-draft"), std::optional<JsonValue>());
    QCOMPARE(readSnapshot(*store_, "lobewright-solutions-window-draft"),
             std::optional<JsonValue>());
  }

  void tabSelectsWholeFields() {
    TabSelection::install(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(QStringLiteral("start"));
    auto* notes = new QPlainTextEdit(QStringLiteral("two\nlines"));
    auto* fixed = new QPlainTextEdit(QStringLiteral("read only"));
    fixed->setReadOnly(true);
    fixed->setFocusPolicy(Qt::StrongFocus);
    notes->setTabChangesFocus(true);
    fixed->setTabChangesFocus(true);
    layout->addWidget(first);
    layout->addWidget(notes);
    layout->addWidget(fixed);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();

    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(notes->hasFocus());
    QTRY_COMPARE(notes->textCursor().selectedText().size(), notes->toPlainText().size());
    QTest::keyClick(notes, Qt::Key_Tab);
    QVERIFY(fixed->hasFocus());
    QTest::qWait(10);
    QVERIFY(!fixed->textCursor().hasSelection());

    // Once Tab is released, focus that arrives another way selects nothing.
    notes->moveCursor(QTextCursor::End);
    notes->setFocus();
    QTest::qWait(10);
    QVERIFY(!notes->textCursor().hasSelection());
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::PagesTest)
#include "pages_test.moc"
