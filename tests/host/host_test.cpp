// The host's commands, events and state, driven through the fake platform.
#include "host/host.h"
#include "host/menu.h"
#include "tests/host/fake_platform.h"

#include <QtTest>

namespace lobewright {
namespace {

HostSettings testSettings() {
  return {"1.5.0", "https://example.org/", "https://example.org/lobewright/", "/src"};
}

// A host over a fake platform, started unless asked otherwise.
struct Fixture {
  FakePlatform platform;
  Host host{platform, testSettings()};

  explicit Fixture(bool started = true) {
    if (started) host.start();
  }
  CommandAnswer call(std::string_view command, const JsonValue& arguments = JsonValue::object(),
                     std::string_view window = kMainWindow) {
    return host.handleCommand(window, command, arguments);
  }
};

void compareAnswer(const CommandAnswer& answer, const std::string& error) {
  QVERIFY2(!answer.ok(), ("expected the failure " + error).c_str());
  QVERIFY2(*answer.error == error, (*answer.error + " instead of " + error).c_str());
}

JsonValue bytes(std::string_view text) {
  JsonValue list = JsonValue::array();
  for (const char c : text) list.push_back(static_cast<unsigned char>(c));
  return list;
}

const MenuEntry* findMenuEntry(const std::vector<MenuEntry>& entries, std::string_view id) {
  for (const MenuEntry& entry : entries) {
    if (entry.id == id) return &entry;
    if (const MenuEntry* inner = findMenuEntry(entry.children, id)) return inner;
  }
  return nullptr;
}

}  // namespace

class HostTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpShowsOnlyTheSplashUntilThePageIsReady() {
    Fixture f;
    const auto& main = f.platform.windows.at("main");
    QVERIFY(!main.shown);
    QVERIFY(main.maximized);
    QCOMPARE(main.options.width, 1280);
    QCOMPARE(main.options.minimumWidth, 1024);
    QCOMPARE(main.options.address.text(), std::string("index.html"));
    const auto& splash = f.platform.windows.at("splash");
    QVERIFY(splash.shown && splash.centred);
    QVERIFY(!splash.options.framed && splash.options.transparent && splash.options.alwaysOnTop);
    QCOMPARE(splash.options.address.text(), std::string("splash.html"));
    QVERIFY(f.platform.menu.has_value());

    QVERIFY(f.call("frontend_ready").value == true);
    QVERIFY(f.platform.windows.at("main").shown);
    QVERIFY(!f.platform.hasWindow("splash"));
  }

  void relayedActionsAreExactlyTheListedPairs() {
    const struct {
      const char *kind, *action, *error;
    } cases[] = {
        {"solutions", "select", nullptr},
        {"curve-editor", "apply", nullptr},
        {"curve-editor", "cancel", nullptr},
        {"correction", "preview", nullptr},
        {"correction", "reset", nullptr},
        {"correction", "apply", nullptr},
        {"correction", "cancel", nullptr},
        {"solutions", "apply", "invalid_aux_window_action"},
        {"Correction", "cancel", "invalid_aux_window_action"},
        {"correction", "Apply", "invalid_aux_window_action"},
        {"settings", "apply", "invalid_aux_window_action"},
    };
    for (const auto& c : cases) {
      Fixture f;
      const CommandAnswer answer = f.call("dispatch_aux_action_to_main",
                                          {{"kind", c.kind}, {"action", c.action}}, "solutions");
      if (c.error) {
        compareAnswer(answer, c.error);
        QVERIFY(f.platform.events.empty());
      } else {
        QVERIFY2(answer.ok(), c.kind);
        QCOMPARE(f.platform.events.back().name,
                 std::string("lobewright-") + c.kind + "-" + c.action);
        QVERIFY(f.platform.events.back().detail == JsonValue({{"payload", nullptr}}));
      }
    }
  }

  void payloadsTravelUnchangedAndNeedTheMainWindow() {
    Fixture f;
    const JsonValue payload = {"say \"hi\"", "back\\slash", "two\nlines"};
    QVERIFY(f.call("dispatch_aux_action_to_main",
                   {{"kind", "solutions"}, {"action", "select"}, {"payload", payload}})
                .ok());
    QVERIFY(f.platform.events.back().detail.at("payload") == payload);

    QVERIFY(f.call("apply_settings_to_main", {{"settings", {{"xStep", 1}}}}).ok());
    QCOMPARE(f.platform.events.back().name, std::string("lobewright-settings-apply"));
    QVERIFY(f.platform.events.back().detail.at("settings") == JsonValue({{"xStep", 1}}));

    f.platform.eventFailure = "delivery failed";
    compareAnswer(f.call("apply_settings_to_main", {{"settings", {}}}), "delivery failed");
    f.platform.eventFailure.reset();

    f.platform.windows.erase("main");
    compareAnswer(
        f.call("dispatch_aux_action_to_main", {{"kind", "correction"}, {"action", "cancel"}}),
        "main_window_unavailable");
    compareAnswer(f.call("apply_settings_to_main", {{"settings", {}}}), "main_window_unavailable");
  }

  void auxiliaryWindowsOpenOncePerKindAndRefreshInPlace() {
    Fixture f;
    QVERIFY(f.call("open_aux_window", {{"kind", "settings"}, {"lang", "EN"}, {"version", nullptr}})
                .ok());
    const auto& settings = f.platform.windows.at("settings");
    QCOMPARE(settings.title, std::string("Lobewright Settings"));
    QCOMPARE(settings.options.address.text(), std::string("index.html?window=settings&lang=en"));
    QCOMPARE(settings.options.width, 540);
    QVERIFY(!settings.options.resizable && !settings.options.minimizeButton);
    QCOMPARE(*settings.options.owner, std::string("main"));
    QVERIFY(settings.shown && settings.centred);
    QVERIFY(f.platform.events.empty());

    QVERIFY(f.call("open_aux_window", {{"kind", "settings"}, {"lang", "pt-BR"}}).ok());
    QCOMPARE(f.platform.windows.size(), std::size_t{3});  // main, splash, settings
    QCOMPARE(f.platform.windows.at("settings").title, std::string("Configurações do Lobewright"));
    QCOMPARE(f.platform.eventNames("settings"),
             (std::vector<std::string>{"lobewright-language-change", "lobewright-aux-refresh"}));
    QVERIFY(f.platform.events.front().detail == JsonValue({{"language", "pt"}}));

    compareAnswer(f.call("open_aux_window", {{"kind", "preferences"}, {"lang", "en"}}),
                  "invalid_aux_window_kind");
    f.platform.createFailure = "out of handles";
    compareAnswer(f.call("open_aux_window", {{"kind", "report"}, {"lang", "en"}}),
                  "out of handles");
  }

  void theLanguageIsEnglishOnlyForTwoLettersReadingEn() {
    const struct {
      const char* lang;
      const char* title;
    } cases[] = {{"en", "About Lobewright"},  {"EN", "About Lobewright"},
                 {"En", "About Lobewright"},  {"en-US", "Sobre o Lobewright"},
                 {"e", "Sobre o Lobewright"}, {"", "Sobre o Lobewright"},
                 {"pt", "Sobre o Lobewright"}};
    for (const auto& c : cases) {
      Fixture f;
      QVERIFY(f.call("open_aux_window", {{"kind", "about"}, {"lang", c.lang}}).ok());
      QCOMPARE(f.platform.windows.at("about").title, std::string(c.title));
    }
  }

  void updateWindowsNeedAValidVersion() {
    {
      Fixture f;
      QVERIFY(
          f.call("open_aux_window", {{"kind", "update"}, {"lang", "en"}, {"version", " 1.6.0 "}})
              .ok());
      QCOMPARE(f.platform.windows.at("update").options.address.text(),
               std::string("index.html?window=update&lang=en&version=1.6.0"));
      QVERIFY(f.call("open_aux_window", {{"kind", "update"}, {"lang", "pt"}, {"version", "1.7.0"}})
                  .ok());
      QCOMPARE(f.platform.eventNames("update"),
               (std::vector<std::string>{"lobewright-language-change", "lobewright-aux-refresh",
                                         "lobewright-update-state"}));
      QVERIFY(f.platform.events.back().detail ==
              JsonValue({{"language", "pt"}, {"version", "1.7.0"}}));
    }
    for (const JsonValue& version : {JsonValue("1.6 beta"), JsonValue(""), JsonValue(nullptr),
                                     JsonValue(160), JsonValue("1.6é")}) {
      Fixture f;
      compareAnswer(
          f.call("open_aux_window", {{"kind", "update"}, {"lang", "en"}, {"version", version}}),
          "invalid_update_version");
      QVERIFY(!f.platform.hasWindow("update"));
      QVERIFY(f.call("open_aux_window", {{"kind", "about"}, {"lang", "en"}, {"version", version}})
                  .ok());
      QCOMPARE(f.platform.windows.at("about").options.address.text(),
               std::string("index.html?window=about&lang=en"));
    }
  }

  void windowCommandsActOnTheCallingWindow() {
    Fixture f;
    f.call("open_aux_window", {{"kind", "correction"}, {"lang", "en"}});
    QVERIFY(f.call("set_window_title", {{"title", "Projeto \"A\""}}, "correction").ok());
    QCOMPARE(f.platform.windows.at("correction").title, std::string("Projeto \"A\""));
    QVERIFY(f.call("close_current_window", {}, "correction").ok());
    QCOMPARE(f.platform.destroyed, std::vector<std::string>{"correction"});
    QVERIFY(f.platform.events.empty());  // no close request reached any page
    compareAnswer(f.call("close_current_window", {}, "correction"), "no window");
    compareAnswer(f.call("set_window_title", {}, "main"), "invalid_argument:title");
    compareAnswer(f.call("no_such_command"), "unknown_command:no_such_command");
    QVERIFY(f.call("get_app_version").value == "1.5.0");
  }

  void closingIsGuardedUntilQuitApproves() {
    Fixture f;
    f.call("frontend_ready");
    f.platform.closeWindow("main");
    QVERIFY(f.platform.hasWindow("main"));
    QCOMPARE(f.platform.eventNames("main"),
             std::vector<std::string>{"lobewright-app-close-requested"});

    QVERIFY(f.call("quit_app").value.is_null());
    QCOMPARE(*f.platform.exitCode, 0);
    f.platform.closeWindow("main");  // the exit closes the windows: no second request
    QVERIFY(!f.platform.hasWindow("main"));
    QCOMPARE(f.platform.events.size(), std::size_t{1});

    Fixture g;
    g.platform.exitDelivered = false;
    g.call("quit_app");
    QCOMPARE(*g.platform.terminatedWith, 0);
  }

  void theUnsavedChangesQuestionAnswersOneOfThreeTexts() {
    const struct {
      QuestionAnswer answer;
      const char* text;
    } cases[] = {{QuestionAnswer::yes, "save"},
                 {QuestionAnswer::no, "dont_save"},
                 {QuestionAnswer::cancel, "cancel"}};
    for (const auto& c : cases) {
      Fixture f;
      f.platform.question = c.answer;
      QVERIFY(f.call("show_unsaved_changes_dialog", {{"projectName", "cam.lbwp"}, {"lang", "en"}})
                  .value == c.text);
      QCOMPARE(f.platform.questionText, std::string("Do you want to save changes to cam.lbwp?"));
    }
    Fixture f;
    f.call("show_unsaved_changes_dialog", {{"projectName", "Sem título"}, {"lang", "pt-BR"}});
    QCOMPARE(f.platform.questionText, std::string("Deseja salvar as alterações em Sem título?"));
  }

  void saveDialogsCleanNamesAndEnforceExtensions() {
    const struct {
      const char *format, *fileName, *suggested, *chosen, *written;
    } cases[] = {
        {"dxf", "a/b:c?.dxf", "a_b_c_.dxf", "/d/drawing.txt", "/d/drawing.dxf"},
        {"dxf", "   ", "Lobewright.dxf", "/d/DRAWING.DXF", "/d/DRAWING.DXF"},
        {"xlsx", "cam.xlsx", "cam.xlsx", "/d/drawing", "/d/drawing.xlsx"},
        {"xlsx", " data ", " data ", "/d.x/sheet", "/d.x/sheet.xlsx"},
        {"dxf", "cam", "cam", "C:\\cams.v2\\part", "C:\\cams.v2\\part.dxf"},
    };
    for (const auto& c : cases) {
      Fixture f;
      f.platform.dialogAnswers.push_back(c.chosen);
      const CommandAnswer answer =
          f.call("save_export_file_dialog",
                 {{"fileName", c.fileName}, {"format", c.format}, {"content", bytes("\x01\xff")}});
      QVERIFY(answer.value == c.written);
      QCOMPARE(f.platform.dialogs.back().suggestedName, std::string(c.suggested));
      QCOMPARE(*f.platform.dialogs.back().defaultSuffix, std::string(c.format));
      QCOMPARE(f.platform.files.at(c.written), std::string("\x01\xff"));
    }
    Fixture f;
    compareAnswer(f.call("save_export_file_dialog",
                         {{"fileName", "x"}, {"format", "DXF"}, {"content", bytes("")}}),
                  "invalid_export_format");
    QVERIFY(f.platform.dialogs.empty());
    compareAnswer(f.call("save_image_file_dialog", {{"fileName", "x"}, {"content", {1, 256}}}),
                  "invalid_argument:content");

    // The project dialog keeps the path as the dialog returns it.
    f.platform.dialogAnswers.push_back("/p/untitled");
    QVERIFY(f.call("save_project_file_dialog", {{"fileName", "Sem título.lbwp"}, {"content", "{}"}})
                .value == "/p/untitled");
    QCOMPARE(f.platform.dialogs.back().filters.size(), std::size_t{2});
    QVERIFY(!f.platform.dialogs.back().defaultSuffix);
  }

  void theLastDialogFolderFollowsSuccessfulSavesAndOpens() {
    Fixture f;
    f.platform.documents.reset();
    const auto saveImage = [&](std::optional<std::string> chosen) {
      f.platform.dialogAnswers.push_back(std::move(chosen));
      return f.call("save_image_file_dialog",
                    {{"fileName", "chart.png"}, {"content", bytes("png")}}, "report");
    };
    saveImage(std::nullopt);
    QCOMPARE(f.platform.dialogs.back().startFolder, std::string("/projects/current/Documents"));
    QVERIFY(!f.host.lastDialogDir());
    f.platform.documents = "/home/user/Documents";
    saveImage(std::nullopt);
    QCOMPARE(f.platform.dialogs.back().startFolder, std::string("/home/user/Documents"));
    f.platform.environment["USERPROFILE"] = "/users/ana";
    saveImage(std::nullopt);
    QCOMPARE(f.platform.dialogs.back().startFolder, std::string("/users/ana/Documents"));

    f.platform.writeFailures["/locked/chart.png"] = "Permission denied";
    compareAnswer(saveImage("/locked/chart.png"), "Permission denied");
    QVERIFY(!f.host.lastDialogDir());
    QVERIFY(saveImage("/charts/one.png").ok());
    QCOMPARE(*f.host.lastDialogDir(), std::string("/charts"));
    saveImage(std::nullopt);
    QCOMPARE(f.platform.dialogs.back().startFolder, std::string("/charts"));

    f.platform.files["/projects/cam.lbwp"] = "{}";
    f.platform.dialogAnswers.push_back("/projects/cam.lbwp");
    QVERIFY(f.call("open_project_file_dialog").value ==
            JsonValue({{"path", "/projects/cam.lbwp"}, {"content", "{}"}}));
    QCOMPARE(*f.host.lastDialogDir(), std::string("/projects"));
  }

  void openingRefusesLargeAndUndecodableFiles() {
    Fixture f;
    f.platform.files["/a/limit.lbwp"] = std::string(1'000'000, ' ');
    f.platform.files["/b/over.lbwp"] = std::string(1'000'001, ' ');
    f.platform.files["/c/latin1.lbwp"] = "caf\xe9";
    f.platform.dialogAnswers = {"/a/limit.lbwp", "/b/over.lbwp", "/c/latin1.lbwp", "/d/gone.lbwp",
                                std::nullopt};
    QVERIFY(f.call("open_project_file_dialog").ok());
    compareAnswer(f.call("open_project_file_dialog"), "project_file_too_large");
    compareAnswer(f.call("open_project_file_dialog"), "the file is not valid UTF-8 text");
    compareAnswer(f.call("open_project_file_dialog"), "No such file or directory");
    QVERIFY(f.call("open_project_file_dialog").value.is_null());
    QCOMPARE(*f.host.lastDialogDir(), std::string("/a"));

    QVERIFY(f.call("save_project_file_to_path", {{"path", "rel/x"}, {"content", "é"}}).ok());
    QCOMPARE(f.platform.files.at("rel/x"), std::string("é"));
    QCOMPARE(*f.host.lastDialogDir(), std::string("/a"));  // no dialog, no change
  }

  void menuStartsInPortugueseWithTheToolsItemsDisabled() {
    const std::vector<MenuEntry> menu = buildApplicationMenu();
    QCOMPARE(menu.size(), std::size_t{3});
    QCOMPARE(menu[0].label, std::string("Arquivo"));
    QCOMPARE(menu[0].children.size(), std::size_t{11});
    QCOMPARE(findMenuEntry(menu, "file.example3")->label, std::string("Exemplo 3"));
    QVERIFY(!findMenuEntry(menu, "tools.calculate_cam")->enabled);
    QVERIFY(!findMenuEntry(menu, "tools.correct_discontinuities")->enabled);
    QVERIFY(findMenuEntry(menu, "tools.project_report")->enabled);

    Fixture f;
    QVERIFY(
        f.call("set_tools_menu_enabled", {{"calculateEnabled", true}, {"correctionEnabled", false}})
            .ok());
    QVERIFY(findMenuEntry(*f.platform.menu, "tools.calculate_cam")->enabled);
    QVERIFY(f.call("set_application_menu_language", {{"lang", "EN"}}).ok());
    QCOMPARE(findMenuEntry(*f.platform.menu, "file.export_dxf")->label,
             std::string("Export cam to DXF"));
    QCOMPARE((*f.platform.menu)[2].label, std::string("Help"));
    QVERIFY(f.call("set_application_menu_language", {{"lang", "pt-BR"}}).ok());
    QCOMPARE(findMenuEntry(*f.platform.menu, "help.about")->label, std::string("Sobre"));
  }

  void menuRequestsReportWhatIsWrongWithTheMenu() {
    using Breaker = std::function<void(std::vector<MenuEntry>&)>;
    const auto entry = [](std::vector<MenuEntry>& menu, std::string_view id) {
      return const_cast<MenuEntry*>(findMenuEntry(menu, id));
    };
    const struct {
      Breaker breaker;
      const char *toolsError, *languageError;
    } cases[] = {
        {[&](auto& m) { m.erase(m.begin() + 1); }, "tools_menu_unavailable",
         "menu_item_unavailable:tools"},
        {[&](auto& m) { m[1].kind = MenuEntryKind::item; }, "tools_menu_invalid",
         "submenu_invalid:tools"},
        {[&](auto& m) { m[1].children.erase(m[1].children.begin()); },
         "menu_item_unavailable:tools.calculate_cam", "menu_item_unavailable:tools.calculate_cam"},
        {[&](auto& m) { entry(m, "tools.correct_discontinuities")->kind = MenuEntryKind::submenu; },
         "menu_item_invalid:tools.correct_discontinuities",
         "menu_item_invalid:tools.correct_discontinuities"},
        {[&](auto& m) { entry(m, "file.export")->kind = MenuEntryKind::item; }, nullptr,
         "submenu_invalid:file.export"},
    };
    for (const auto& c : cases) {
      Fixture f;
      c.breaker(*f.platform.menu);
      const CommandAnswer tools = f.call("set_tools_menu_enabled",
                                         {{"calculateEnabled", true}, {"correctionEnabled", true}});
      if (c.toolsError) {
        compareAnswer(tools, c.toolsError);
      } else {
        QVERIFY(tools.ok());
      }
      compareAnswer(f.call("set_application_menu_language", {{"lang", "en"}}), c.languageError);
    }
    Fixture f;
    f.platform.menu.reset();
    compareAnswer(
        f.call("set_tools_menu_enabled", {{"calculateEnabled", true}, {"correctionEnabled", true}}),
        "menu_unavailable");
    compareAnswer(f.call("set_application_menu_language", {{"lang", "en"}}), "menu_unavailable");
    Fixture g;
    g.platform.menuFailure = "menu system busy";
    compareAnswer(g.call("set_application_menu_language", {{"lang", "en"}}), "menu system busy");
    compareAnswer(g.call("set_tools_menu_enabled", {{"calculateEnabled", 1}}),
                  "invalid_argument:calculateEnabled");
  }

  void menuClicksBecomeEventsInTheMainPage() {
    Fixture f;
    f.host.menuClicked("file.save");
    f.host.menuClicked("file.exit");
    QCOMPARE(
        f.platform.eventNames("main"),
        (std::vector<std::string>{"lobewright-native-menu", "lobewright-app-close-requested"}));
    QVERIFY(f.platform.events.front().detail == JsonValue({{"id", "file.save"}}));
    f.platform.windows.erase("main");
    f.host.menuClicked("help.about");
    QCOMPARE(f.platform.events.size(), std::size_t{2});
  }

  void onlyTheWebsiteIsOpened() {
    const struct {
      const char* url;
      bool allowed;
    } cases[] = {{"https://example.org/", true},
                 {"https://example.org/lobewright/download/", true},
                 {"http://example.org/", false},
                 {"https://EXAMPLE.org/", false},
                 {"https://example.org", false},
                 {"https://example.org.evil.test/", false},
                 {"https://other.test/https://example.org/", false}};
    for (const auto& c : cases) {
      Fixture f;
      const CommandAnswer answer = f.call("open_external_url", {{"url", c.url}});
      if (c.allowed) {
        QVERIFY2(answer.ok(), c.url);
        QCOMPARE(f.platform.openedUrls.back(), std::string(c.url));
      } else {
        compareAnswer(answer, "external_url_not_allowed");
        QVERIFY(f.platform.openedUrls.empty());
      }
    }
    Fixture f;
    QVERIFY(f.call("open_lobewright_website").ok());
    QCOMPARE(f.platform.openedUrls.back(), std::string("https://example.org/lobewright/"));
    f.platform.browserWorks = false;
    compareAnswer(f.call("open_lobewright_website"), "browser_open_failed");
    compareAnswer(f.call("open_external_url", {{"url", "https://example.org/a"}}),
                  "browser_open_failed");
  }

  void theUserGuideIsLookedUpInOrder() {
    const std::string en = "docs/Lobewright User's Guide.pdf";
    const std::string pt = "docs/Lobewright Guia do Usuário.pdf";
    Fixture f;
    compareAnswer(f.call("open_user_guide", {{"lang", "EN"}}), "user_guide_file_not_found: " + en);
    f.platform.existing.insert("/src/" + pt);
    QVERIFY(f.call("open_user_guide", {{"lang", "pt-BR"}}).ok());
    QCOMPARE(f.platform.openedFiles.back(), "/src/" + pt);
    f.platform.existing.insert("/usr/share/lobewright/" + pt);
    f.call("open_user_guide", {{"lang", "pt"}});
    QCOMPARE(f.platform.openedFiles.back(), "/usr/share/lobewright/" + pt);
    f.platform.existing.insert("/opt/lobewright/bin/" + pt);
    f.call("open_user_guide", {{"lang", "pt"}});
    QCOMPARE(f.platform.openedFiles.back(), "/opt/lobewright/bin/" + pt);
    f.platform.openFailureCode = 2;
    compareAnswer(f.call("open_user_guide", {{"lang", "pt"}}),
                  "default_application_open_failed: 2");
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::HostTest)
#include "host_test.moc"
