// The keyboard in the program's windows, key by key into shown windows: the main window's
// shortcuts press its top-bar controls, F1 opens the guide, Escape does what an auxiliary
// window's Cancel or Close does, and a window's title follows its language.
#include "fakes.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "tests/support/discontinuous_cycles.h"
#include "tests/ui/page_services.h"
#include "ui/interface_context.h"
#include "ui/main_page.h"
#include "ui/page_overlay.h"
#include "ui/page_router.h"
#include "workspace/curve_editor.h"
#include "workspace/main_controller.h"
#include "workspace/solutions_snapshot.h"
#include "workspace/window_messages.h"

#include <QtTest>

#include <memory>

namespace lobewright {

namespace {

// Shows the page as its own window and gives it the keyboard, as the window system would.
bool showActive(QWidget& page) {
  page.resize(1100, 760);
  page.show();
  page.activateWindow();
  return QTest::qWaitForWindowActive(&page);
}

std::vector<std::string> commandNames(const FakeHost& host) {
  std::vector<std::string> names;
  for (const RecordedCall& call : host.calls) names.push_back(call.command);
  return names;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private:
  PageServices shell_;

 private slots:
  void init() { shell_.reset(); }

  void theMainWindowsShortcutsPressItsControls() {
    FakeHost host;
    host.answers["show_unsaved_changes_dialog"] = CommandAnswer::success("dont_save");
    host.answers["save_project_file_dialog"] = CommandAnswer::success(nullptr);  // cancelled
    host.answers["open_project_file_dialog"] = CommandAnswer::success(nullptr);
    MainPage page(*shell_.services, host);
    page.loaded();
    QVERIFY(showActive(page));
    // Nothing to undo yet: the disabled control stays unpressed.
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(page.controller().points().size(), std::size_t(2));

    page.hostEvent("lobewright-native-menu", {{"id", "file.example2"}});
    QCOMPARE(page.controller().points().size(), std::size_t(5));
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(page.controller().points().size(), std::size_t(2));
    QTest::keyClick(&page, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(page.controller().points().size(), std::size_t(5));
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(page.controller().points().size(), std::size_t(5));

    host.calls.clear();
    QTest::keyClick(&page, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&page, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(host.callsOf("save_project_file_dialog").size(), std::size_t(2));
    QCOMPARE(host.callsOf("open_project_file_dialog").size(), std::size_t(1));
    QTest::keyClick(&page, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(page.controller().points().size(), std::size_t(2));

    // F1 opens the guide in the window's language.
    QTest::keyClick(&page, Qt::Key_F1);
    QCOMPARE(host.callsOf("open_user_guide").size(), std::size_t(1));
    QCOMPARE(host.callsOf("open_user_guide")[0].arguments, (JsonValue{{"lang", "pt"}}));

    // A dialog drawn over the page keeps the keys from the workspace behind it.
    page.hostEvent("lobewright-native-menu", {{"id", "file.example2"}});
    host.answers["open_aux_window"] = CommandAnswer::success(false);
    QVERIFY(page.pressCommand("view.settings"));
    QVERIFY(page.findChild<PageOverlay*>());
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(page.controller().points().size(), std::size_t(5));
  }

  // The menu's Export items are greyed out while there is nothing to export, as the bar's
  // hidden controls are.
  void theExportItemsFollowTheCam() {
    FakeHost host;
    host.answers["show_unsaved_changes_dialog"] = CommandAnswer::success("dont_save");
    MainPage page(*shell_.services, host);
    page.loaded();
    const auto last = [&host] { return host.callsOf("set_export_menu_enabled").back().arguments; };
    QCOMPARE(last(), (JsonValue{{"dxfEnabled", false}, {"xlsxEnabled", false}}));
    page.hostEvent("lobewright-native-menu", {{"id", "file.example2"}});
    QCOMPARE(last(), (JsonValue{{"dxfEnabled", true}, {"xlsxEnabled", true}}));
    const std::size_t sent = host.callsOf("set_export_menu_enabled").size();
    page.controller().editCam(CamField::rotationSpeed,
                              "20");  // the same states: the menu is not told again
    QCOMPARE(host.callsOf("set_export_menu_enabled").size(), sent);
    page.hostEvent("lobewright-native-menu", {{"id", "file.new"}});
    QCOMPARE(last(), (JsonValue{{"dxfEnabled", false}, {"xlsxEnabled", false}}));
  }

  void escapeDoesWhatCancelOrCloseDoes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("commands");
    const QStringList close{QStringLiteral("close_current_window")};
    const QStringList cancel{QStringLiteral("dispatch_aux_action_to_main"),
                             QStringLiteral("close_current_window")};
    QTest::newRow("about") << "about" << close;
    QTest::newRow("update") << "update" << close;
    QTest::newRow("settings") << "settings" << close;
    QTest::newRow("solutions") << "solutions" << close;
    QTest::newRow("report") << "report" << close;
    QTest::newRow("correction") << "correction" << cancel;
    QTest::newRow("curve editor") << "curve-editor" << cancel;
  }

  void escapeDoesWhatCancelOrCloseDoes() {
    QFETCH(QString, kind);
    QFETCH(QStringList, commands);
    // The snapshots the main window leaves for the example it shows.
    MainController controller(Language::en);
    controller.loadProject(test::discontinuousExample(3));
    UserStore& store = *shell_.store;
    store.setValue("lobewright-solutions-window-draft",
                   solutionsSnapshotJson(solutionsSnapshot(controller)));
    store.setValue("lobewright-correction-window-draft", correctionSnapshotJson(controller));
    if (auto input = newCurveEditorInput(controller, 0, CurveFamily::bSpline)) {
      store.setValue("lobewright-curve-editor-window-draft", curveEditorSnapshotJson(*input));
    }
    PageRouter router(store, shell_.manifest, kDownload);
    FakeHost host;
    const auto page = router.createPage(
        PageAddress::parse("index.html?window=" + kind.toStdString() + "&lang=en&version=1.6.0"),
        host);
    QVERIFY(showActive(*page));
    host.calls.clear();
    QTest::keyClick(page.get(), Qt::Key_Escape);
    QStringList sent;
    for (const std::string& name : commandNames(host)) sent << QString::fromStdString(name);
    QCOMPARE(sent, commands);
    if (commands.size() > 1) {
      QCOMPARE(host.calls[0].arguments["action"], JsonValue("cancel"));
    }
  }

  // The same dialogs drawn over the main page when the host cannot open their windows: Escape
  // closes them, and the correction's is cancelled as by its button.
  void escapeClosesTheDialogsDrawnOverThePage() {
    FakeHost host;
    host.answers["open_aux_window"] = CommandAnswer::success(false);
    MainPage page(*shell_.services, host);
    page.resize(1280, 800);
    QVERIFY(showActive(page));
    page.loaded();
    page.controller().loadProject(test::discontinuousExample(3));
    for (const char* command : {"view.settings", "tools.correct_discontinuities", "help.about"}) {
      page.hostEvent("lobewright-native-menu", {{"id", command}});
      QVERIFY2(page.findChild<PageOverlay*>(), command);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QTRY_VERIFY2(!page.findChild<PageOverlay*>(), command);
      QVERIFY(!page.controller().correctionOpen());
    }
  }

  // A window whose language changes takes its title in the new language, as the host gave it
  // in the old one.
  void anAuxiliaryWindowsTitleFollowsItsLanguage() {
    PageRouter router(*shell_.store, shell_.manifest, kDownload);
    FakeHost host;
    const auto page =
        router.createPage(PageAddress::parse("index.html?window=settings&lang=pt"), host);
    InterfaceContext other(*shell_.store, std::string("pt"), false);
    other.setLanguage(Language::en);
    QCOMPARE(host.callsOf("set_window_title").back().arguments,
             (JsonValue{{"title", "Lobewright Settings"}}));
    other.setLanguage(Language::pt);
    QCOMPARE(host.callsOf("set_window_title").back().arguments,
             (JsonValue{{"title", "Configurações do Lobewright"}}));
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::KeyboardTest)
#include "keyboard_test.moc"
