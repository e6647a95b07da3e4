// The host's commands, events and state, driven through the fake platform.
#include "host/host.h"
#include "host/menu.h"
#include "tests/host/fake_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace lobewright {
namespace {

// Four settings the tests read back: the version get_app_version returns, the prefix every
// external URL must start with, the page open_lobewright_website opens, and "/src", the
// development folder searched for the user guide.
HostSettings testSettings() {
  return {"1.5.0", "https://example.org/", "https://example.org/lobewright/", "/src"};
}

// A host over a fake platform, started unless asked otherwise.
struct Fixture {
  // Members are built in declaration order, so the platform exists before the host is constructed
  // over it.
  FakePlatform platform;
  Host host{platform, testSettings()};

  // start() creates the main and splash windows and installs the menu that most tests inspect.
  explicit Fixture(bool started = true) {
    if (started) host.start();
  }
  // Commands default to the main window and to an empty object of arguments; pass a window name to
  // act as an auxiliary page.
  CommandAnswer call(std::string_view command, const JsonValue& arguments = JsonValue::object(),
                     std::string_view window = kMainWindow) {
    return host.handleCommand(window, command, arguments);
  }
};

::testing::AssertionResult failsWith(const CommandAnswer& answer, const std::string& error) {
  // Reports both a success where a failure was expected and a failure with the wrong text.
  if (answer.ok()) return ::testing::AssertionFailure() << "expected the failure " << error;
  if (*answer.error != error) {
    return ::testing::AssertionFailure() << *answer.error << " instead of " << error;
  }
  return ::testing::AssertionSuccess();
}

// Turns text into the JSON byte list the binary commands take. The unsigned char cast makes "\xff"
// come out as 255 rather than a negative number, so "\x01\xff" becomes [1, 255].
JsonValue bytes(std::string_view text) {
  JsonValue list = JsonValue::array();
  for (const char c : text) list.push_back(static_cast<unsigned char>(c));
  return list;
}

// Searches depth first, checking each entry before its children, and returns the first match or
// null when no entry has the id. The pointer points into the vector passed in.
const MenuEntry* findMenuEntry(const std::vector<MenuEntry>& entries, std::string_view id) {
  for (const MenuEntry& entry : entries) {
    if (entry.id == id) return &entry;
    if (const MenuEntry* inner = findMenuEntry(entry.children, id)) return inner;
  }
  return nullptr;
}

// Before frontend_ready only the splash is visible, though main is already maximized. The ready
// command shows main and removes the splash.
TEST(Host, StartUpShowsOnlyTheSplashUntilThePageIsReady) {
  Fixture f;
  const auto& main = f.platform.windows.at("main");
  EXPECT_TRUE(!main.shown);
  EXPECT_TRUE(main.maximized);
  EXPECT_EQ(main.options.width, 1280);
  EXPECT_EQ(main.options.minimumWidth, 1024);
  EXPECT_EQ(main.options.address.text(), std::string("index.html"));
  const auto& splash = f.platform.windows.at("splash");
  EXPECT_TRUE(splash.shown && splash.centred);
  EXPECT_TRUE(!splash.options.framed && splash.options.transparent && splash.options.alwaysOnTop);
  EXPECT_EQ(splash.options.address.text(), std::string("splash.html"));
  EXPECT_TRUE(f.platform.menu.has_value());

  EXPECT_TRUE(f.call("frontend_ready").value == true);
  EXPECT_TRUE(f.platform.windows.at("main").shown);
  EXPECT_TRUE(!f.platform.hasWindow("splash"));
}

// The relay accepts only these seven kind and action pairs, matched case-sensitively. An accepted
// pair raises "lobewright-" + kind + "-" + action with a null payload when none is given, and a
// refused pair raises nothing. Each case takes a fresh fixture so that events from one case cannot
// satisfy the next.
TEST(Host, RelayedActionsAreExactlyTheListedPairs) {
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
      EXPECT_TRUE(failsWith(answer, c.error));
      EXPECT_TRUE(f.platform.events.empty());
    } else {
      EXPECT_TRUE(answer.ok()) << c.kind;
      EXPECT_EQ(f.platform.events.back().name,
                std::string("lobewright-") + c.kind + "-" + c.action);
      EXPECT_TRUE(f.platform.events.back().detail == JsonValue({{"payload", nullptr}}));
    }
  }
}

// Quotes, a backslash and a newline in the payload must arrive equal, so no escaping step may
// alter the payload on its way to the page.
TEST(Host, PayloadsTravelUnchangedAndNeedTheMainWindow) {
  Fixture f;
  const JsonValue payload = {"say \"hi\"", "back\\slash", "two\nlines"};
  EXPECT_TRUE(f.call("dispatch_aux_action_to_main",
                     {{"kind", "solutions"}, {"action", "select"}, {"payload", payload}})
                  .ok());
  EXPECT_TRUE(f.platform.events.back().detail.at("payload") == payload);

  EXPECT_TRUE(f.call("apply_settings_to_main", {{"settings", {{"xStep", 1}}}}).ok());
  EXPECT_EQ(f.platform.events.back().name, std::string("lobewright-settings-apply"));
  EXPECT_TRUE(f.platform.events.back().detail.at("settings") == JsonValue({{"xStep", 1}}));

  // The platform's delivery error is expected back as the command's error text. Resetting it lets
  // the later calls reach the window check.
  f.platform.eventFailure = "delivery failed";
  EXPECT_TRUE(failsWith(f.call("apply_settings_to_main", {{"settings", {}}}), "delivery failed"));
  f.platform.eventFailure.reset();

  // Erasing main directly, without closeWindow, simulates a main window that is gone. The expected
  // text differs from the fake's "no window", which raiseEvent would give, so the relay commands
  // are expected to check for main before raising.
  f.platform.windows.erase("main");
  EXPECT_TRUE(failsWith(
      f.call("dispatch_aux_action_to_main", {{"kind", "correction"}, {"action", "cancel"}}),
      "main_window_unavailable"));
  EXPECT_TRUE(
      failsWith(f.call("apply_settings_to_main", {{"settings", {}}}), "main_window_unavailable"));
}

// The first open creates the window with the lowercased language in its address and raises no
// events; "version" is ignored for this kind.
TEST(Host, AuxiliaryWindowsOpenOncePerKindAndRefreshInPlace) {
  Fixture f;
  EXPECT_TRUE(
      f.call("open_aux_window", {{"kind", "settings"}, {"lang", "EN"}, {"version", nullptr}}).ok());
  const auto& settings = f.platform.windows.at("settings");
  EXPECT_EQ(settings.title, std::string("Lobewright Settings"));
  EXPECT_EQ(settings.options.address.text(), std::string("index.html?window=settings&lang=en"));
  EXPECT_EQ(settings.options.width, 540);
  EXPECT_TRUE(!settings.options.resizable && !settings.options.minimizeButton);
  EXPECT_EQ(*settings.options.owner, std::string("main"));
  EXPECT_TRUE(settings.shown && settings.centred);
  EXPECT_TRUE(f.platform.events.empty());

  // A second open of the same kind creates no window. It retitles the existing one and raises a
  // language change, with "pt" taken from "pt-BR", then a refresh, in that order.
  EXPECT_TRUE(f.call("open_aux_window", {{"kind", "settings"}, {"lang", "pt-BR"}}).ok());
  EXPECT_EQ(f.platform.windows.size(), std::size_t{3});  // main, splash, settings
  EXPECT_EQ(f.platform.windows.at("settings").title, std::string("Configurações do Lobewright"));
  EXPECT_EQ(f.platform.eventNames("settings"),
            (std::vector<std::string>{"lobewright-language-change", "lobewright-aux-refresh"}));
  EXPECT_TRUE(f.platform.events.front().detail == JsonValue({{"language", "pt"}}));

  // An unknown kind is refused, and a create failure is passed back as the error text.
  EXPECT_TRUE(failsWith(f.call("open_aux_window", {{"kind", "preferences"}, {"lang", "en"}}),
                        "invalid_aux_window_kind"));
  f.platform.createFailure = "out of handles";
  EXPECT_TRUE(
      failsWith(f.call("open_aux_window", {{"kind", "report"}, {"lang", "en"}}), "out of handles"));
}

// English is chosen only when lang is two letters reading "en" in any case. "en-US", "e", an empty
// text and "pt" all give Portuguese.
TEST(Host, TheLanguageIsEnglishOnlyForTwoLettersReadingEn) {
  const struct {
    const char* lang;
    const char* title;
  } cases[] = {{"en", "About Lobewright"},  {"EN", "About Lobewright"},
               {"En", "About Lobewright"},  {"en-US", "Sobre o Lobewright"},
               {"e", "Sobre o Lobewright"}, {"", "Sobre o Lobewright"},
               {"pt", "Sobre o Lobewright"}};
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_TRUE(f.call("open_aux_window", {{"kind", "about"}, {"lang", c.lang}}).ok());
    EXPECT_EQ(f.platform.windows.at("about").title, std::string(c.title));
  }
}

// The version is trimmed before it goes into the address, so " 1.6.0 " becomes "1.6.0". A second
// open raises the update state after the usual two events, carrying the language and the version.
TEST(Host, UpdateWindowsNeedAValidVersion) {
  {
    Fixture f;
    EXPECT_TRUE(
        f.call("open_aux_window", {{"kind", "update"}, {"lang", "en"}, {"version", " 1.6.0 "}})
            .ok());
    EXPECT_EQ(f.platform.windows.at("update").options.address.text(),
              std::string("index.html?window=update&lang=en&version=1.6.0"));
    EXPECT_TRUE(
        f.call("open_aux_window", {{"kind", "update"}, {"lang", "pt"}, {"version", "1.7.0"}}).ok());
    EXPECT_EQ(f.platform.eventNames("update"),
              (std::vector<std::string>{"lobewright-language-change", "lobewright-aux-refresh",
                                        "lobewright-update-state"}));
    EXPECT_TRUE(f.platform.events.back().detail ==
                JsonValue({{"language", "pt"}, {"version", "1.7.0"}}));
  }
  // Inner spaces, an empty text, null, a number and a non-ASCII character all fail for an update
  // window, which is then not created. The same values are ignored for an about window, whose
  // address gets no version.
  for (const JsonValue& version : {JsonValue("1.6 beta"), JsonValue(""), JsonValue(nullptr),
                                   JsonValue(160), JsonValue("1.6é")}) {
    Fixture f;
    EXPECT_TRUE(failsWith(
        f.call("open_aux_window", {{"kind", "update"}, {"lang", "en"}, {"version", version}}),
        "invalid_update_version"));
    EXPECT_TRUE(!f.platform.hasWindow("update"));
    EXPECT_TRUE(
        f.call("open_aux_window", {{"kind", "about"}, {"lang", "en"}, {"version", version}}).ok());
    EXPECT_EQ(f.platform.windows.at("about").options.address.text(),
              std::string("index.html?window=about&lang=en"));
  }
}

// The title and close commands act on the window the command came from. Closing destroys rather
// than closes, so no close request reaches a page, and a second close returns the platform's "no
// window" unchanged.
TEST(Host, WindowCommandsActOnTheCallingWindow) {
  Fixture f;
  f.call("open_aux_window", {{"kind", "correction"}, {"lang", "en"}});
  EXPECT_TRUE(f.call("set_window_title", {{"title", "Projeto \"A\""}}, "correction").ok());
  EXPECT_EQ(f.platform.windows.at("correction").title, std::string("Projeto \"A\""));
  EXPECT_TRUE(f.call("close_current_window", {}, "correction").ok());
  EXPECT_EQ(f.platform.destroyed, std::vector<std::string>{"correction"});
  EXPECT_TRUE(f.platform.events.empty());  // no close request reached any page
  EXPECT_TRUE(failsWith(f.call("close_current_window", {}, "correction"), "no window"));
  // A missing title and an unknown command name are both named in the error text.
  EXPECT_TRUE(failsWith(f.call("set_window_title", {}, "main"), "invalid_argument:title"));
  EXPECT_TRUE(failsWith(f.call("no_such_command"), "unknown_command:no_such_command"));
  EXPECT_TRUE(f.call("get_app_version").value == "1.5.0");
}

// After frontend_ready, the platform's close of main is vetoed by the host and turned into a
// close-request event for the page.
TEST(Host, ClosingIsGuardedUntilQuitApproves) {
  Fixture f;
  f.call("frontend_ready");
  f.platform.closeWindow("main");
  EXPECT_TRUE(f.platform.hasWindow("main"));
  EXPECT_EQ(f.platform.eventNames("main"),
            std::vector<std::string>{"lobewright-app-close-requested"});

  // quit_app answers null and asks for exit code 0. After that the host lets main close, and no
  // second request event is raised.
  EXPECT_TRUE(f.call("quit_app").value.is_null());
  EXPECT_EQ(*f.platform.exitCode, 0);
  f.platform.closeWindow("main");  // the exit closes the windows: no second request
  EXPECT_TRUE(!f.platform.hasWindow("main"));
  EXPECT_EQ(f.platform.events.size(), std::size_t{1});

  // When the platform cannot deliver the exit, the host is expected to terminate with the same
  // code.
  Fixture g;
  g.platform.exitDelivered = false;
  g.call("quit_app");
  EXPECT_EQ(*g.platform.terminatedWith, 0);
}

// Each of the three answers maps to its own text, and the question names the project given by the
// page.
TEST(Host, TheUnsavedChangesQuestionAnswersOneOfThreeTexts) {
  const struct {
    QuestionAnswer answer;
    const char* text;
  } cases[] = {{QuestionAnswer::yes, "save"},
               {QuestionAnswer::no, "dont_save"},
               {QuestionAnswer::cancel, "cancel"}};
  for (const auto& c : cases) {
    Fixture f;
    f.platform.question = c.answer;
    EXPECT_TRUE(f.call("show_unsaved_changes_dialog", {{"projectName", "cam.lbwp"}, {"lang", "en"}})
                    .value == c.text);
    EXPECT_EQ(f.platform.questionText, std::string("Do you want to save changes to cam.lbwp?"));
  }
  Fixture f;
  // "pt-BR" gives the Portuguese wording.
  f.call("show_unsaved_changes_dialog", {{"projectName", "Sem título"}, {"lang", "pt-BR"}});
  EXPECT_EQ(f.platform.questionText, std::string("Deseja salvar as alterações em Sem título?"));
}

// Worked cases: "/", ":" and "?" in the name each become "_", and a blank name suggests
// "Lobewright.dxf". A matching extension is kept in any case, a wrong one such as ".txt" is
// replaced, and a missing one is appended. Dots in folder names do not count as extensions, in
// forward or backslash paths. " data " is suggested untrimmed.
TEST(Host, SaveDialogsCleanNamesAndEnforceExtensions) {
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
    // The answer is the written path, and the bytes are written unchanged.
    EXPECT_TRUE(answer.value == c.written);
    EXPECT_EQ(f.platform.dialogs.back().suggestedName, std::string(c.suggested));
    EXPECT_EQ(*f.platform.dialogs.back().defaultSuffix, std::string(c.format));
    EXPECT_EQ(f.platform.files.at(c.written), std::string("\x01\xff"));
  }
  // The format is matched case-sensitively and checked before any dialog opens.
  Fixture f;
  EXPECT_TRUE(failsWith(f.call("save_export_file_dialog",
                               {{"fileName", "x"}, {"format", "DXF"}, {"content", bytes("")}}),
                        "invalid_export_format"));
  EXPECT_TRUE(f.platform.dialogs.empty());
  // 256 does not fit in a byte, so the content is refused.
  EXPECT_TRUE(
      failsWith(f.call("save_image_file_dialog", {{"fileName", "x"}, {"content", {1, 256}}}),
                "invalid_argument:content"));
  // A chart image is PNG unless the page asks for SVG; each has its own filter and extension.
  for (const auto& [format, suffix] : {std::pair<const char*, const char*>{"", "png"},
                                       {"png", "png"},
                                       {"dxf", "png"},
                                       {"svg", "svg"}}) {
    // A missing, "png" or unknown format saves PNG, and only "svg" saves SVG. The fixture is
    // reused, so each round checks only the last dialog.
    f.platform.dialogAnswers.push_back("/c/chart");
    JsonValue arguments{{"fileName", "chart"}, {"content", bytes("<svg/>")}};
    if (*format != '\0') arguments["format"] = format;
    const CommandAnswer answer = f.call("save_image_file_dialog", arguments);
    EXPECT_TRUE(answer.value == std::string("/c/chart.") + suffix) << format;
    EXPECT_EQ(*f.platform.dialogs.back().defaultSuffix, std::string(suffix));
    EXPECT_EQ(f.platform.dialogs.back().filters.at(0).extensions, std::vector<std::string>{suffix});
  }

  // The project dialog keeps the path as the dialog returns it.
  f.platform.dialogAnswers.push_back("/p/untitled");
  // Unlike the exports, the project dialog appends no extension and sets no default suffix, and it
  // offers two filters.
  EXPECT_TRUE(
      f.call("save_project_file_dialog", {{"fileName", "Sem título.lbwp"}, {"content", "{}"}})
          .value == "/p/untitled");
  EXPECT_EQ(f.platform.dialogs.back().filters.size(), std::size_t{2});
  EXPECT_TRUE(!f.platform.dialogs.back().defaultSuffix);
}

// A cancelled or failed save leaves the remembered folder unset. A successful save or open
// remembers the chosen file's folder, and later dialogs start there while that folder exists.
TEST(Host, TheLastDialogFolderFollowsSuccessfulSavesAndOpens) {
  Fixture f;
  // Saves from the report window using the queued answer; nullopt cancels.
  const auto saveImage = [&](std::optional<std::string> chosen) {
    f.platform.dialogAnswers.push_back(std::move(chosen));
    return f.call("save_image_file_dialog", {{"fileName", "chart.png"}, {"content", bytes("png")}},
                  "report");
  };
  saveImage(std::nullopt);
  EXPECT_EQ(f.platform.dialogs.back().startFolder, std::string("/home/user/Documents"));
  EXPECT_TRUE(!f.host.lastDialogDir());

  // A failed write names the file and the system's reason, and moves nothing.
  f.platform.writeFailures["/locked/chart.png"] = "Permission denied";
  // The error is the path, then ": ", then the platform's reason.
  EXPECT_TRUE(failsWith(saveImage("/locked/chart.png"), "/locked/chart.png: Permission denied"));
  EXPECT_TRUE(!f.host.lastDialogDir());
  EXPECT_TRUE(saveImage("/charts/one.png").ok());
  // Writing "/charts/one.png" stores a file under "/charts", which is why the fake then reports
  // that folder as existing for the next dialog.
  EXPECT_EQ(*f.host.lastDialogDir(), std::string("/charts"));
  saveImage(std::nullopt);
  EXPECT_EQ(f.platform.dialogs.back().startFolder, std::string("/charts"));

  f.platform.files["/projects/cam.lbwp"] = "{}";
  f.platform.dialogAnswers.push_back("/projects/cam.lbwp");
  EXPECT_TRUE(f.call("open_project_file_dialog").value ==
              JsonValue({{"path", "/projects/cam.lbwp"}, {"content", "{}"}}));
  EXPECT_EQ(*f.host.lastDialogDir(), std::string("/projects"));

  // The last folder, gone since: the first folder of the start that exists.
  f.platform.files.clear();
  // Clearing files makes "/projects" vanish for folderExists, so the start falls back to the
  // Documents folder.
  saveImage(std::nullopt);
  EXPECT_EQ(f.platform.dialogs.back().startFolder, std::string("/home/user/Documents"));
}

// Every dialog proposes an absolute folder that exists, or the system dialog offers a relative
// name that cannot be written.
TEST(Host, DialogsStartInAnAbsoluteFolderThatExists) {
  // The rules the cases trace: an existing absolute Documents folder comes first, then home, and a
  // relative Documents is skipped even when it is listed. With USERPROFILE set, that profile
  // joined with "/Documents" is tried, then the profile itself. When nothing exists, the current
  // folder is used.
  const struct {
    const char* name;
    std::optional<std::string> profile, documents, home;
    std::set<std::string> folders;
    const char* start;
  } cases[] = {
      {"Documents",
       std::nullopt,
       "/home/ana/Documents",
       "/home/ana",
       {"/home/ana", "/home/ana/Documents"},
       "/home/ana/Documents"},
      {"no Documents folder",
       std::nullopt,
       "/home/ana/Documents",
       "/home/ana",
       {"/home/ana"},
       "/home/ana"},
      {"a relative Documents",
       std::nullopt,
       "home/Documents",
       "/home/ana",
       {"/home/ana", "home/Documents"},
       "/home/ana"},
      {"no Documents known", std::nullopt, std::nullopt, "/home/ana", {"/home/ana"}, "/home/ana"},
      {"the profile's Documents",
       "C:\\Users\\ana",
       "C:\\Users\\ana\\OneDrive\\Documents",
       "C:\\Users\\ana",
       {"C:\\Users\\ana", "C:\\Users\\ana/Documents"},
       "C:\\Users\\ana/Documents"},
      {"a profile without Documents",
       "C:\\Users\\ana",
       std::nullopt,
       std::nullopt,
       {"C:\\Users\\ana"},
       "C:\\Users\\ana"},
      {"nothing exists", std::nullopt, "/home/ana/Documents", "/home/ana", {}, "/projects/current"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"save_project_file_dialog", "save_export_file_dialog",
                                "save_image_file_dialog", "open_project_file_dialog"}) {
      // A fresh fixture per command, so each run expects exactly one dialog. The arguments carry
      // every field any of the four commands needs, and an unused field must not matter.
      Fixture f;
      if (c.profile) f.platform.environment["USERPROFILE"] = *c.profile;
      f.platform.documents = c.documents;
      f.platform.home = c.home;
      f.platform.folders = c.folders;
      // Only the project save takes text content; the others take byte lists.
      const bool text = std::string_view(command) == "save_project_file_dialog";
      f.call(
          command,
          {{"fileName", "x"}, {"format", "dxf"}, {"content", text ? JsonValue("{}") : bytes("x")}});
      ASSERT_EQ(f.platform.dialogs.size(), std::size_t{1}) << c.name << " " << command;
      EXPECT_EQ(f.platform.dialogs.back().startFolder, std::string(c.start))
          << c.name << " " << command;
    }
  }
}

// All three save routes report "path: reason".
TEST(Host, AFailedWriteNamesTheFileAndTheReason) {
  Fixture f;
  f.platform.writeFailures["/ro/cam.lbwp"] = "Read-only file system";
  EXPECT_TRUE(
      failsWith(f.call("save_project_file_to_path", {{"path", "/ro/cam.lbwp"}, {"content", "{}"}}),
                "/ro/cam.lbwp: Read-only file system"));
  f.platform.dialogAnswers.push_back("/ro/cam.lbwp");
  EXPECT_TRUE(
      failsWith(f.call("save_project_file_dialog", {{"fileName", "cam.lbwp"}, {"content", "{}"}}),
                "/ro/cam.lbwp: Read-only file system"));
  // The export appends ".xlsx" before writing, so the failure is registered on "/ro/cam.xlsx"
  // while the dialog answers "/ro/cam".
  f.platform.writeFailures["/ro/cam.xlsx"] = "No space left on device";
  f.platform.dialogAnswers.push_back("/ro/cam");
  EXPECT_TRUE(
      failsWith(f.call("save_export_file_dialog",
                       {{"fileName", "cam.xlsx"}, {"format", "xlsx"}, {"content", bytes("PK")}}),
                "/ro/cam.xlsx: No space left on device"));
}

// A project file the session opened, saved or started with is never replaced by an export (a
// drawing, a workbook, a report or a chart image); saving the project over it is what saving is.
TEST(Host, ExportsNeverReplaceAProjectFile) {
  // Runs the four exports (drawing, workbook, report and chart image), each to the same chosen
  // path, and returns their answers in that order.
  const auto exportTo = [](Fixture& f, const std::string& chosen) {
    std::vector<CommandAnswer> answers;
    for (const char* format : {"dxf", "xlsx"}) {
      f.platform.dialogAnswers.push_back(chosen);
      answers.push_back(
          f.call("save_export_file_dialog",
                 {{"fileName", "cam"}, {"format", format}, {"content", bytes("export")}}));
    }
    f.platform.dialogAnswers.push_back(chosen);
    answers.push_back(f.call("save_report_pdf_dialog",
                             {{"fileName", "cam"}, {"content", bytes("export")}}, "report"));
    f.platform.dialogAnswers.push_back(chosen);
    answers.push_back(f.call("save_image_file_dialog",
                             {{"fileName", "cam"}, {"content", bytes("export")}}, "report"));
    return answers;
  };
  // Each export enforces its own extension: project files that carry them are the ones at risk.
  const std::vector<std::string> projects{"/p/cam.dxf", "/p/cam.xlsx", "/p/cam.pdf", "/p/cam.png"};
  // Every answer is expected refused, which holds only if each forced extension lands on a listed
  // project. For example, choosing "/p/cam.dxf" for the workbook must give "/p/cam.xlsx", as the
  // ".txt" replacement above suggests. All four files must still hold "{}".
  const auto expectRefused = [&](Fixture& f, const std::string& how) {
    for (const std::string& project : projects) {
      for (const CommandAnswer& answer : exportTo(f, project)) {
        // A failed write names where it failed, then why.
        EXPECT_TRUE(answer.error && answer.error->ends_with(": the output is the file being read"))
            << how << " " << project;
      }
    }
    for (const std::string& project : projects) {
      EXPECT_EQ(f.platform.files.at(project), "{}") << how << " " << project;
    }
  };

  // A project becomes protected in four ways, each checked on its own fixture: opened through the
  // dialog, saved through the dialog, saved to a path, or remembered at start.
  Fixture opened;
  for (const std::string& project : projects) {
    opened.platform.files[project] = "{}";
    opened.platform.dialogAnswers.push_back(project);
    ASSERT_TRUE(opened.call("open_project_file_dialog").ok());
  }
  expectRefused(opened, "opened");
  // Saving the project itself over one of those files is allowed and replaces its content.
  opened.platform.dialogAnswers.push_back("/p/cam.dxf");
  EXPECT_TRUE(
      opened.call("save_project_file_dialog", {{"fileName", "cam"}, {"content", "{\"v\": 2}"}})
          .ok());
  EXPECT_EQ(opened.platform.files.at("/p/cam.dxf"), "{\"v\": 2}");

  Fixture saved;
  for (const std::string& project : projects) {
    saved.platform.dialogAnswers.push_back(project);
    ASSERT_TRUE(
        saved.call("save_project_file_dialog", {{"fileName", "cam"}, {"content", "{}"}}).ok());
  }
  expectRefused(saved, "saved through the dialog");

  Fixture savedToPath;
  for (const std::string& project : projects) {
    ASSERT_TRUE(
        savedToPath.call("save_project_file_to_path", {{"path", project}, {"content", "{}"}}).ok());
  }
  expectRefused(savedToPath, "saved to its path");

  Fixture started;
  for (const std::string& project : projects) {
    started.platform.files[project] = "{}";
    started.host.rememberProjectFile(project);
  }
  expectRefused(started, "named at start");

  // Any other file is written as always.
  for (const CommandAnswer& answer : exportTo(started, "/p/other")) EXPECT_TRUE(answer.ok());
}

// The limit is exactly 1,000,000 bytes: a file of that size opens and one byte more is refused. A
// byte that does not form UTF-8 is refused, the fake's missing-file text comes back unchanged, and
// a cancel answers null. Only the first open succeeded, so "/a" is remembered.
TEST(Host, OpeningRefusesLargeAndUndecodableFiles) {
  Fixture f;
  f.platform.files["/a/limit.lbwp"] = std::string(1'000'000, ' ');
  f.platform.files["/b/over.lbwp"] = std::string(1'000'001, ' ');
  f.platform.files["/c/latin1.lbwp"] = "caf\xe9";
  f.platform.dialogAnswers = {"/a/limit.lbwp", "/b/over.lbwp", "/c/latin1.lbwp", "/d/gone.lbwp",
                              std::nullopt};
  EXPECT_TRUE(f.call("open_project_file_dialog").ok());
  EXPECT_TRUE(failsWith(f.call("open_project_file_dialog"), "project_file_too_large"));
  EXPECT_TRUE(failsWith(f.call("open_project_file_dialog"), "the file is not valid UTF-8 text"));
  EXPECT_TRUE(failsWith(f.call("open_project_file_dialog"), "No such file or directory"));
  EXPECT_TRUE(f.call("open_project_file_dialog").value.is_null());
  EXPECT_EQ(*f.host.lastDialogDir(), std::string("/a"));

  // Saving to a given path accepts a relative path. Because no dialog opens, the remembered folder
  // stays as it was.
  EXPECT_TRUE(f.call("save_project_file_to_path", {{"path", "rel/x"}, {"content", "é"}}).ok());
  EXPECT_EQ(f.platform.files.at("rel/x"), std::string("é"));
  EXPECT_EQ(*f.host.lastDialogDir(), std::string("/a"));  // no dialog, no change
}

// Each protocol constant must reach a handler. With empty arguments most commands fail their
// argument checks, so any error except an unknown command is accepted.
TEST(Host, EveryCommandOfTheProtocolHasAHandler) {
  for (const std::string_view command : {commands::kFrontendReady,
                                         commands::kOpenAuxWindow,
                                         commands::kCloseCurrentWindow,
                                         commands::kSetWindowTitle,
                                         commands::kQuitApp,
                                         commands::kDispatchAuxActionToMain,
                                         commands::kApplySettingsToMain,
                                         commands::kSetToolsMenuEnabled,
                                         commands::kSetApplicationMenuLanguage,
                                         commands::kSaveProjectFileDialog,
                                         commands::kSaveProjectFileToPath,
                                         commands::kOpenProjectFileDialog,
                                         commands::kSaveExportFileDialog,
                                         commands::kSaveReportPdfDialog,
                                         commands::kSaveImageFileDialog,
                                         commands::kShowUnsavedChangesDialog,
                                         commands::kOpenExternalUrl,
                                         commands::kOpenLobewrightWebsite,
                                         commands::kOpenUserGuide,
                                         commands::kGetAppVersion}) {
    Fixture f;
    const CommandAnswer answer = f.call(command);
    EXPECT_TRUE(answer.ok() || !answer.error->starts_with("unknown_command")) << command;
  }
}

// The language starts as Portuguese. Each command carrying lang switches it, with an empty lang
// giving Portuguese, while a command without a language leaves it alone.
TEST(Host, TheInterfaceLanguageFollowsWhatPagesSay) {
  Fixture f;
  EXPECT_EQ(f.host.language(), Language::pt);
  const struct {
    std::string_view command;
    const char* lang;
    Language language;
  } cases[] = {
      {commands::kSetApplicationMenuLanguage, "EN", Language::en},
      {commands::kOpenAuxWindow, "pt-BR", Language::pt},
      {commands::kShowUnsavedChangesDialog, "en", Language::en},
      {commands::kOpenUserGuide, "", Language::pt},
      {commands::kSetApplicationMenuLanguage, "en", Language::en},
      {commands::kGetAppVersion, "pt", Language::en},  // carries no language: nothing changes
  };
  for (const auto& c : cases) {
    f.call(c.command, {{"kind", "about"}, {"lang", c.lang}});
    EXPECT_EQ(f.host.language(), c.language) << c.command << " " << c.lang;
  }
  // The window system's own texts (its dialog buttons) follow at start and at every change.
  using enum Language;
  // Six entries: Portuguese at start, then one for each of the five changes above.
  EXPECT_EQ(f.platform.systemTextLanguages, (std::vector<Language>{pt, en, pt, en, pt, en}));
  // Shown texts follow it, the dialogs' file-type names and the names they suggest when the page
  // names no file included.
  f.platform.dialogAnswers.push_back(std::nullopt);
  // A name of only a space counts as no name, so the untitled English name is suggested.
  f.call(commands::kSaveProjectFileDialog, {{"fileName", " "}, {"content", "{}"}});
  const FileDialogOptions& dialog = f.platform.dialogs.back();
  ASSERT_EQ(dialog.filters.size(), std::size_t{2});
  EXPECT_EQ(dialog.filters[0].name, "Lobewright project");
  EXPECT_EQ(dialog.filters[1].name, "JSON");
  EXPECT_EQ(dialog.suggestedName, "Untitled.lbwp");
  f.call(commands::kSaveReportPdfDialog, {{"fileName", ""}, {"content", bytes("")}}, "report");
  EXPECT_EQ(f.platform.dialogs.back().filters[0].name, "PDF document");
  EXPECT_EQ(f.platform.dialogs.back().suggestedName, "Lobewright-report.pdf");
  const struct {
    std::string_view command;
    JsonValue arguments;
    const char *portuguese, *english;
  } names[] = {
      {commands::kOpenProjectFileDialog, JsonValue::object(), "Projeto do Lobewright",
       "Lobewright project"},
      {commands::kSaveExportFileDialog,
       {{"fileName", "a"}, {"format", "dxf"}, {"content", bytes("")}},
       "Desenho DXF",
       "DXF drawing"},
      {commands::kSaveExportFileDialog,
       {{"fileName", "a"}, {"format", "xlsx"}, {"content", bytes("")}},
       "Planilha do Excel",
       "Excel workbook"},
      {commands::kSaveImageFileDialog,
       {{"fileName", "a"}, {"content", bytes("")}},
       "Imagem PNG",
       "PNG image"},
  };
  // The menu language command switches the language between rounds, and each dialog's first filter
  // name must follow it.
  for (const char* lang : {"pt", "en"}) {
    f.call(commands::kSetApplicationMenuLanguage, {{"lang", lang}});
    for (const auto& c : names) {
      f.platform.dialogAnswers.push_back(std::nullopt);
      f.call(c.command, c.arguments);
      EXPECT_EQ(f.platform.dialogs.back().filters.at(0).name,
                std::string(lang) == "en" ? c.english : c.portuguese)
          << c.command << " " << lang;
    }
    // A page that names no file gets the untitled name in the language it is shown in.
    const bool english = std::string(lang) == "en";
    f.platform.dialogAnswers.push_back(std::nullopt);
    f.call(commands::kSaveProjectFileDialog, {{"fileName", ""}, {"content", "{}"}});
    EXPECT_EQ(f.platform.dialogs.back().suggestedName,
              english ? "Untitled.lbwp" : "Sem título.lbwp");
    f.platform.dialogAnswers.push_back(std::nullopt);
    f.call(commands::kSaveReportPdfDialog, {{"fileName", ""}, {"content", bytes("")}}, "report");
    EXPECT_EQ(f.platform.dialogs.back().suggestedName,
              english ? "Lobewright-report.pdf" : "Lobewright-relatorio.pdf");
  }
}

// The freshly built menu has three top-level entries and a File entry with eleven children. The
// two tools items that need a cam start disabled and the report starts enabled. The command then
// enables calculate, and the language command relabels entries in both directions.
TEST(HostMenu, MenuStartsInPortugueseWithTheToolsItemsDisabled) {
  const std::vector<MenuEntry> menu = buildApplicationMenu();
  EXPECT_EQ(menu.size(), std::size_t{3});
  EXPECT_EQ(menu[0].label, std::string("Arquivo"));
  EXPECT_EQ(menu[0].children.size(), std::size_t{11});
  EXPECT_EQ(findMenuEntry(menu, "file.example3")->label, std::string("Exemplo 3"));
  EXPECT_TRUE(!findMenuEntry(menu, "tools.calculate_cam")->enabled);
  EXPECT_TRUE(!findMenuEntry(menu, "tools.correct_discontinuities")->enabled);
  EXPECT_TRUE(findMenuEntry(menu, "tools.project_report")->enabled);

  Fixture f;
  EXPECT_TRUE(
      f.call("set_tools_menu_enabled", {{"calculateEnabled", true}, {"correctionEnabled", false}})
          .ok());
  EXPECT_TRUE(findMenuEntry(*f.platform.menu, "tools.calculate_cam")->enabled);
  EXPECT_TRUE(f.call("set_application_menu_language", {{"lang", "EN"}}).ok());
  EXPECT_EQ(findMenuEntry(*f.platform.menu, "file.export_dxf")->label,
            std::string("Export cam to DXF"));
  EXPECT_EQ((*f.platform.menu)[2].label, std::string("Help"));
  EXPECT_TRUE(f.call("set_application_menu_language", {{"lang", "pt-BR"}}).ok());
  EXPECT_EQ(findMenuEntry(*f.platform.menu, "help.about")->label, std::string("Sobre"));
}

// The Export items start greyed out, as nothing can be exported before a cam exists, and
// follow the main page's requests.
TEST(HostMenu, ExportItemsFollowWhatThereIsToExport) {
  // The Export submenu itself is enabled while its items are not.
  Fixture f;
  EXPECT_FALSE(findMenuEntry(*f.platform.menu, "file.export_dxf")->enabled);
  EXPECT_FALSE(findMenuEntry(*f.platform.menu, "file.export_xlsx")->enabled);
  EXPECT_TRUE(findMenuEntry(*f.platform.menu, "file.export")->enabled);
  const struct { bool dxf, xlsx; } states[] = {{true, false}, {true, true}, {false, false}};
  for (const auto& c : states) {
    EXPECT_TRUE(
        f.call("set_export_menu_enabled", {{"dxfEnabled", c.dxf}, {"xlsxEnabled", c.xlsx}}).ok());
    EXPECT_EQ(findMenuEntry(*f.platform.menu, "file.export_dxf")->enabled, c.dxf);
    EXPECT_EQ(findMenuEntry(*f.platform.menu, "file.export_xlsx")->enabled, c.xlsx);
  }
  // Both flags are required, and the missing one is named.
  EXPECT_TRUE(failsWith(f.call("set_export_menu_enabled", {{"dxfEnabled", true}}),
                        "invalid_argument:xlsxEnabled"));
  // findMenuEntry returns a const pointer, but the vector passed in is not const, so casting the
  // const away to break entries is allowed.
  const auto entry = [](std::vector<MenuEntry>& menu, std::string_view id) {
    return const_cast<MenuEntry*>(findMenuEntry(menu, id));
  };
  using Breaker = std::function<void(std::vector<MenuEntry>&)>;
  const struct {
    Breaker breaker;
    const char* error;
  } broken[] = {
      {[](auto& m) { m.erase(m.begin()); }, "menu_item_unavailable:file"},
      {[&](auto& m) { entry(m, "file.export")->kind = MenuEntryKind::item; },
       "submenu_invalid:file.export"},
      {[&](auto& m) { entry(m, "file.export")->children.pop_back(); },
       "menu_item_unavailable:file.export_xlsx"},
  };
  // Each breaker gets a fresh fixture because it damages the installed menu in place.
  for (const auto& c : broken) {
    Fixture g;
    c.breaker(*g.platform.menu);
    EXPECT_TRUE(failsWith(
        g.call("set_export_menu_enabled", {{"dxfEnabled", true}, {"xlsxEnabled", true}}), c.error));
  }
}

TEST(HostMenu, MenuRequestsReportWhatIsWrongWithTheMenu) {
  using Breaker = std::function<void(std::vector<MenuEntry>&)>;
  const auto entry = [](std::vector<MenuEntry>& menu, std::string_view id) {
    return const_cast<MenuEntry*>(findMenuEntry(menu, id));
  };
  // The tools command reports damage to the tools submenu with its own codes but shares the item
  // codes. Damage to the export submenu does not stop it, while the language command relabels the
  // whole menu and reports damage anywhere.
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
    const CommandAnswer tools =
        f.call("set_tools_menu_enabled", {{"calculateEnabled", true}, {"correctionEnabled", true}});
    if (c.toolsError) {
      EXPECT_TRUE(failsWith(tools, c.toolsError));
    } else {
      EXPECT_TRUE(tools.ok());
    }
    EXPECT_TRUE(
        failsWith(f.call("set_application_menu_language", {{"lang", "en"}}), c.languageError));
  }
  // With no menu installed, both commands report it.
  Fixture f;
  f.platform.menu.reset();
  EXPECT_TRUE(failsWith(
      f.call("set_tools_menu_enabled", {{"calculateEnabled", true}, {"correctionEnabled", true}}),
      "menu_unavailable"));
  EXPECT_TRUE(
      failsWith(f.call("set_application_menu_language", {{"lang", "en"}}), "menu_unavailable"));
  Fixture g;
  // The platform's menu error comes back from the language command.
  g.platform.menuFailure = "menu system busy";
  EXPECT_TRUE(
      failsWith(g.call("set_application_menu_language", {{"lang", "en"}}), "menu system busy"));
  // 1 is not a boolean, so the argument is refused.
  EXPECT_TRUE(failsWith(g.call("set_tools_menu_enabled", {{"calculateEnabled", 1}}),
                        "invalid_argument:calculateEnabled"));
}

// A click raises a native-menu event carrying the entry's id on main, except "file.exit", which
// raises the close request instead. With main gone, a click raises nothing and reports no failure.
TEST(HostMenu, MenuClicksBecomeEventsInTheMainPage) {
  Fixture f;
  f.host.menuClicked("file.save");
  f.host.menuClicked("file.exit");
  EXPECT_EQ(f.platform.eventNames("main"),
            (std::vector<std::string>{"lobewright-native-menu", "lobewright-app-close-requested"}));
  EXPECT_TRUE(f.platform.events.front().detail == JsonValue({{"id", "file.save"}}));
  f.platform.windows.erase("main");
  f.host.menuClicked("help.about");
  EXPECT_EQ(f.platform.events.size(), std::size_t{2});
}

// Only URLs that start with the configured prefix are opened. A different scheme, a different host
// case, a missing trailing slash, a longer host, or the prefix embedded inside another URL all
// fail.
TEST(Host, OnlyTheWebsiteIsOpened) {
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
      EXPECT_TRUE(answer.ok()) << c.url;
      EXPECT_EQ(f.platform.openedUrls.back(), std::string(c.url));
    } else {
      EXPECT_TRUE(failsWith(answer, "external_url_not_allowed"));
      EXPECT_TRUE(f.platform.openedUrls.empty());
    }
  }
  Fixture f;
  EXPECT_TRUE(f.call("open_lobewright_website").ok());
  EXPECT_EQ(f.platform.openedUrls.back(), std::string("https://example.org/lobewright/"));
  // With the browser failing, both commands report the same browser error, even for an allowed
  // URL.
  f.platform.browserWorks = false;
  EXPECT_TRUE(failsWith(f.call("open_lobewright_website"), "browser_open_failed"));
  EXPECT_TRUE(failsWith(f.call("open_external_url", {{"url", "https://example.org/a"}}),
                        "browser_open_failed"));
}

// The guide's name depends on the language, and when no copy exists the error names the relative
// path. Copies are searched beside the program first, then in the resource folder, then in the
// development folder, so each copy added later wins over the ones before.
TEST(Host, TheUserGuideIsLookedUpInOrder) {
  const std::string en = "docs/Lobewright User's Guide.pdf";
  const std::string pt = "docs/Lobewright Guia do Usuário.pdf";
  Fixture f;
  EXPECT_TRUE(
      failsWith(f.call("open_user_guide", {{"lang", "EN"}}), "user_guide_file_not_found: " + en));
  f.platform.existing.insert("/src/" + pt);
  EXPECT_TRUE(f.call("open_user_guide", {{"lang", "pt-BR"}}).ok());
  EXPECT_EQ(f.platform.openedFiles.back(), "/src/" + pt);
  f.platform.existing.insert("/usr/share/lobewright/" + pt);
  f.call("open_user_guide", {{"lang", "pt"}});
  EXPECT_EQ(f.platform.openedFiles.back(), "/usr/share/lobewright/" + pt);
  f.platform.existing.insert("/opt/lobewright/bin/" + pt);
  f.call("open_user_guide", {{"lang", "pt"}});
  EXPECT_EQ(f.platform.openedFiles.back(), "/opt/lobewright/bin/" + pt);
  // The default application's failure code is appended to the error.
  f.platform.openFailureCode = 2;
  EXPECT_TRUE(
      failsWith(f.call("open_user_guide", {{"lang", "pt"}}), "default_application_open_failed: 2"));
}

// A build from the source tree finds the guides committed to docs/ through its development
// folder: the lookup runs against the real disk, with no copy beside the program.
TEST(Host, ABuildFromTheSourceTreeOpensTheCommittedGuides) {
  // Only pathExists reads the real disk; every other call stays fake, and opening a file is only
  // recorded.
  struct DiskPlatform : FakePlatform {
    bool pathExists(const std::string& path) override { return std::filesystem::exists(path); }
  };
  DiskPlatform platform;
  // Without program and resource folders, the development folder from the build's settings is the
  // only place searched.
  platform.program = std::nullopt;
  platform.resources = std::nullopt;
  const HostSettings settings = builtHostSettings();
  ASSERT_FALSE(settings.developmentFolder.empty());
  Host host(platform, settings);
  host.start();
  const std::pair<const char*, const char*> guides[] = {{"en", "Lobewright User's Guide.pdf"},
                                                        {"pt", "Lobewright Guia do Usuário.pdf"}};
  for (const auto& [lang, name] : guides) {
    const CommandAnswer answer =
        host.handleCommand(kMainWindow, "open_user_guide", {{"lang", lang}});
    ASSERT_TRUE(answer.ok()) << *answer.error;
    const std::filesystem::path opened(platform.openedFiles.back());
    EXPECT_EQ(opened.filename().string(), name);
    // The opened file must be a real PDF, so its first five bytes must be the PDF header.
    std::ifstream file(opened, std::ios::binary);
    std::string start(5, '\0');
    file.read(start.data(), 5);
    EXPECT_EQ(start, "%PDF-") << opened;
  }
}
}  // namespace
}  // namespace lobewright
