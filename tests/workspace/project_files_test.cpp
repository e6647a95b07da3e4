/*
 * Tests ProjectFiles, which ties the main controller's project to project files, the undo history,
 * the window title and the unsaved-changes question. A fake port stands in for the host's dialogs
 * and writes and logs every call. The fixture plays the main window: it forwards controller
 * changes to files.projectChanged() and fires the quiet timer only when a test calls quiet().
 * Helpers therefore call quiet() after an edit or an open to let the change settle. Checks compare
 * projects through canonicalText and read the port's call log to see which questions, dialogs and
 * writes each command caused.
 */
#include "workspace/project_files.h"
#include "base/file_output.h"
#include "export/dxf.h"

#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::pointsOf;

// The host as the tests want it: files in a map, dialogs answering what the test queued, and
// every call written to a log.
struct FakePort : ProjectFilesPort {
  // In-memory files by path, used unless realFiles is set.
  std::map<std::string, std::string> files;
  // Paths whose writes fail with "Permission denied"; only consulted for in-memory files.
  std::set<std::string> readOnly;
  bool realFiles = false;                    // writes go to the disk
  std::deque<SaveDialogAnswer> saveAnswers;  // empty: the dialog is cancelled
  OpenDialogAnswer openAnswer;
  SaveDialogAnswer exportAnswer;  // cancelled unless a test says otherwise
  // Content last handed to the export dialog, stored whatever the answer.
  std::string exported;
  std::string unsavedAnswer = "cancel";
  // Runs while the unsaved question is open, so a test can issue commands in the middle of it.
  std::function<void()> whileAsking;
  std::vector<std::string> calls;
  // Every title set, in order, so a test can check that a failed command set none.
  std::vector<std::string> titles;
  // Counts quiet-timer restarts made through the fixture's callback.
  int timerStarts = 0;

  std::optional<std::string> saveProjectToPath(const std::string& path,
                                               const std::string& content) override {
    calls.push_back("write " + path);
    if (realFiles) {
      // As the host writes: beside the file, then over it.
      if (const std::error_code error = replaceFileContent(path, content)) return error.message();
      return std::nullopt;
    }
    if (readOnly.contains(path)) return "Permission denied";
    files[path] = content;
    return std::nullopt;
  }
  SaveDialogAnswer saveProjectDialog(const std::string& fileName,
                                     const std::string& content) override {
    calls.push_back("save dialog " + fileName);
    // With no queued answer the dialog returns a default answer, which stands for a cancelled
    // dialog.
    if (saveAnswers.empty()) return {};
    SaveDialogAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    // A saved answer stores the content at the chosen path, as the host would when it writes.
    if (answer.kind == SaveDialogAnswer::Kind::saved) files[answer.path] = content;
    return answer;
  }
  OpenDialogAnswer openProjectDialog() override {
    calls.push_back("open dialog");
    return openAnswer;
  }
  SaveDialogAnswer saveExportDialog(const std::string& fileName, std::string_view format,
                                    const std::string& content) override {
    calls.push_back("export dialog " + fileName + " " + std::string(format));
    exported = content;
    return exportAnswer;
  }
  std::string askUnsavedChanges(const std::string& projectName, Language language) override {
    // Logs the project name and the language, so tests see both what was asked and in which
    // language.
    calls.push_back("ask " + projectName + (language == Language::en ? " en" : " pt"));
    if (whileAsking) whileAsking();
    return unsavedAnswer;
  }
  void setWindowTitle(const std::string& title) override { titles.push_back(title); }
};

std::string lastComponent(const std::string& path) {
  // Both separators are searched, so "C:\\cams\\cam2.lbwp" and "/cams/cam2.lbwp" both end in their
  // file name.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveDialogAnswer savedTo(std::string path) {
  return {SaveDialogAnswer::Kind::saved, std::move(path), {}};
}

OpenDialogAnswer opened(std::string path, std::string content) {
  return {OpenDialogAnswer::Kind::opened, std::move(path), std::move(content), {}};
}

OpenDialogAnswer openFailed(std::string error) {
  return {OpenDialogAnswer::Kind::failed, {}, {}, std::move(error)};
}

// The main window's part: the controller tells it of changes, it tells the file session, and the
// quiet timer fires when the test says time has passed.
class ProjectFilesTest : public ::testing::Test, public MainControllerListener {
 protected:
  explicit ProjectFilesTest(Language language = Language::en)
      : controller(language), files(controller, port, [this] { ++port.timerStarts; }) {
    controller.setListener(this);
    // Tells the files of the starting project and sets the first title, which the Portuguese test
    // expects to be the only one at start.
    files.projectChanged();
    files.refreshTitle();
  }
  void stateChanged() override { files.projectChanged(); }

  // An edit the user makes, and the quiet time after it.
  void edit(double lift) {
    // A three-point profile whose lift at 180 degrees is the argument, so each call with a new
    // lift is a distinct edit.
    controller.setSegments({pointsOf({{0, 0}, {180, lift}, {360, 0}}), {"", ""}, {}});
    quiet();
  }
  void quiet() { files.quietTimeElapsed(); }
  std::string liveText() const { return canonicalText(controller.project()); }
  // The text of a project as the workspace holds it once loaded.
  std::string loadedText(const Project& project) const {
    // A fresh controller loads the project, so comparisons use the text a load produces rather
    // than the example's raw text.
    MainController other(controller.language());
    other.loadProject(project);
    return canonicalText(other.project());
  }
  void openFile(const std::string& path, const Project& project) {
    // Queues the open answer before the command, because open() asks the port synchronously.
    port.openAnswer = opened(path, writeProjectFile(project));
    files.open();
    quiet();
  }

  MainController controller;
  FakePort port;
  ProjectFiles files;
};

TEST_F(ProjectFilesTest, ExportsTheContourNamedAfterTheProjectAndReportsOnlyFailures) {
  // With no profile solved, export calls no dialog.
  files.exportDxf();  // nothing solved yet: nothing to export
  EXPECT_TRUE(port.calls.empty());

  // The extra dot in the name shows the export keeps everything before the final extension.
  openFile("/cams/disc.rev2.lbwp", exampleProject(1));
  ASSERT_TRUE(controller.camModel().profile());
  port.exportAnswer = savedTo("/out/disc.rev2.dxf");
  EXPECT_TRUE(files.run("file.export_dxf"));
  EXPECT_EQ(port.calls.back(), "export dialog disc.rev2.dxf dxf");
  // The exported content is the profile's contour in millimetres.
  EXPECT_EQ(port.exported, camDxf(controller.camModel().profile()->points, MeasurementUnit::mm));
  EXPECT_EQ(files.message(), std::nullopt);

  port.exportAnswer = {};  // cancelled: no message
  files.exportDxf();
  EXPECT_EQ(files.message(), std::nullopt);
  // A failed export is the only outcome that leaves a message, in either language.
  port.exportAnswer = {SaveDialogAnswer::Kind::failed, {}, "/ro/disc.dxf: Permission denied"};
  files.exportDxf();
  ASSERT_TRUE(files.message());
  EXPECT_EQ(files.message()->text(Language::en),
            "The file could not be exported (/ro/disc.dxf: Permission denied).");
  EXPECT_EQ(files.message()->text(Language::pt),
            "Não foi possível exportar o arquivo (/ro/disc.dxf: Permission denied).");
}

TEST_F(ProjectFilesTest, ExportsTheWorkbookOnlyWithASolutionAndAProfile) {
  files.exportXlsx();
  EXPECT_TRUE(port.calls.empty());
  openFile("/cams/disc.lbwp", exampleProject(3));
  port.exportAnswer = savedTo("/out/disc.xlsx");
  EXPECT_TRUE(files.run("file.export_xlsx"));
  EXPECT_EQ(port.calls.back(), "export dialog disc.xlsx xlsx");
  // XLSX files are zip packages, which begin with the bytes "PK".
  EXPECT_EQ(port.exported.substr(0, 2), "PK");  // a zip package
  EXPECT_EQ(files.message(), std::nullopt);
}

TEST_F(ProjectFilesTest, AProjectNamedAtStartIsTheCurrentFile) {
  // A startup project with a path: loaded as saved and bound to that file.
  files.loadStartupProject({exampleProject(2), std::nullopt, "/cams/start.lbwp"});
  quiet();
  EXPECT_EQ(port.titles.back(), "start.lbwp - Lobewright");
  EXPECT_FALSE(files.unsavedChanges());
  edit(5);
  port.calls.clear();
  // With a known file, save writes straight to it and opens no dialog.
  EXPECT_TRUE(files.save());
  EXPECT_EQ(port.calls, std::vector<std::string>{"write /cams/start.lbwp"});

  // One that could not be read leaves the project as it was and says why.
  files.loadStartupProject({std::nullopt, Message{"projectFileInvalid", {}}, std::nullopt});
  EXPECT_EQ(files.filePath(), "/cams/start.lbwp");
  ASSERT_TRUE(files.message());
  EXPECT_EQ(files.message()->key, "projectFileInvalid");
}

TEST_F(ProjectFilesTest, SavingAProjectWithAFileWritesItSilentlyUntilTheNextEdit) {
  openFile("/cams/cam1.lbwp", exampleProject(1));
  EXPECT_FALSE(files.unsavedChanges());
  edit(12);
  EXPECT_TRUE(files.unsavedChanges());
  port.calls.clear();
  EXPECT_TRUE(files.save());
  EXPECT_EQ(port.calls, std::vector<std::string>{"write /cams/cam1.lbwp"});
  EXPECT_FALSE(files.unsavedChanges());
  // The written file reads back to the same text as the live project.
  const ProjectReadResult written = readProjectFile(port.files["/cams/cam1.lbwp"]);
  ASSERT_TRUE(written.project);
  EXPECT_EQ(canonicalText(*written.project), liveText());
  edit(13);
  EXPECT_TRUE(files.unsavedChanges());
}

TEST_F(ProjectFilesTest, AKnownFileThatCanNoLongerBeWrittenIsSavedElsewhere) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent test runs from sharing the folder.
  const fs::path folder =
      fs::temp_directory_path() / ("lobewright-files-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string file = (folder / "cam1.lbwp").string();
  port.realFiles = true;
  const std::string original = writeProjectFile(exampleProject(1));
  // The call returns an error code, so false means the write succeeded.
  ASSERT_FALSE(replaceFileContent(file, original));
  openFile(file, exampleProject(1));

  // Made read-only by its owner: left as it was, and the dialog asks where to save.
  if (::geteuid() != 0) {
    fs::permissions(file, fs::perms::owner_read);
    edit(12);
    port.calls.clear();
    // The save dialog gets no queued answer and is cancelled, so the save fails and the file keeps
    // its original content.
    EXPECT_FALSE(files.save());
    EXPECT_EQ(port.calls, (std::vector<std::string>{"write " + file, "save dialog Untitled.lbwp"}));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
    // Write permission is restored so the folder can be removed below.
    fs::permissions(file, fs::perms::owner_all);
  }

  // Its folder deleted: the same.
  fs::remove_all(folder);
  edit(13);
  port.calls.clear();
  port.saveAnswers = {savedTo("/home/copy.lbwp")};
  EXPECT_TRUE(files.save());
  EXPECT_EQ(port.calls, (std::vector<std::string>{"write " + file, "save dialog Untitled.lbwp"}));
  EXPECT_EQ(files.filePath(), "/home/copy.lbwp");
}

TEST_F(ProjectFilesTest, AFailedSaveToTheKnownFileFallsBackToSaveAs) {
  // Whatever is not saved says why.
  const struct {
    const char* name;
    std::optional<SaveDialogAnswer> answer;
    bool saved;
    const char* path;
    std::optional<std::string> message;
  } cases[] = {
      {"saved elsewhere", savedTo("/home/copy.lbwp"), true, "/home/copy.lbwp", std::nullopt},
      {"cancelled", std::nullopt, false, "/cams/cam1.lbwp",
       "The project file could not be saved (Permission denied)."},
      {"failed", SaveDialogAnswer{SaveDialogAnswer::Kind::failed, {}, "/home/x.lbwp: disk full"},
       false, "/cams/cam1.lbwp", "The project file could not be saved (/home/x.lbwp: disk full)."},
  };
  // Each case opens the file again, so the path and message left by the previous case do not carry
  // over.
  for (const auto& c : cases) {
    openFile("/cams/cam1.lbwp", exampleProject(1));
    edit(12);
    // Set after the open, so only the save's own write fails.
    port.readOnly = {"/cams/cam1.lbwp"};
    port.saveAnswers.clear();
    if (c.answer) port.saveAnswers.push_back(*c.answer);
    port.calls.clear();
    EXPECT_EQ(files.save(), c.saved) << c.name;
    EXPECT_EQ(port.calls,
              (std::vector<std::string>{"write /cams/cam1.lbwp", "save dialog Untitled.lbwp"}))
        << c.name;
    EXPECT_EQ(files.filePath(), c.path) << c.name;
    EXPECT_EQ(files.unsavedChanges(), !c.saved) << c.name;
    // The message is compared as its English text, absent when nothing failed.
    EXPECT_EQ(files.message() ? std::optional(files.message()->text(Language::en)) : std::nullopt,
              c.message)
        << c.name;
    // The title follows whichever path the project ends up bound to.
    EXPECT_EQ(files.windowTitle(), lastComponent(c.path) + " - Lobewright") << c.name;
  }
}

TEST_F(ProjectFilesTest, TheQuestionBeforeOpenOrNewSavesTheWayEachCommandSaves) {
  const struct {
    const char* name;
    // Pointer to the ProjectFiles command run by the case.
    void (ProjectFiles::*command)();
    const char* answer;
    std::vector<std::string> calls;
    bool replaced;
  } cases[] = {
      {"open, save: always the dialog",
       &ProjectFiles::open,
       "save",
       {"ask cam1.lbwp en", "save dialog Untitled.lbwp", "open dialog"},
       true},
      {"new, save: the known file",
       &ProjectFiles::newProject,
       "save",
       {"ask cam1.lbwp en", "write /cams/cam1.lbwp"},
       true},
      {"open, don't save",
       &ProjectFiles::open,
       "dont_save",
       {"ask cam1.lbwp en", "open dialog"},
       true},
      {"new, don't save", &ProjectFiles::newProject, "dont_save", {"ask cam1.lbwp en"}, true},
      {"open, cancel", &ProjectFiles::open, "cancel", {"ask cam1.lbwp en"}, false},
      {"new, an unknown answer", &ProjectFiles::newProject, "yes", {"ask cam1.lbwp en"}, false},
  };
  for (const auto& c : cases) {
    openFile("/cams/cam1.lbwp", exampleProject(1));
    edit(12);
    const std::string edited = liveText();
    port.unsavedAnswer = c.answer;
    // Both a save and an open answer are queued, so the log shows which of them each case actually
    // used.
    port.saveAnswers = {savedTo("/home/saved.lbwp")};
    port.openAnswer = opened("/cams/cam3.lbwp", writeProjectFile(exampleProject(3)));
    port.calls.clear();
    (files.*c.command)();
    EXPECT_EQ(port.calls, c.calls) << c.name;
    // Replaced means the live project no longer matches the edit made above.
    EXPECT_EQ(liveText() != edited, c.replaced) << c.name;
    EXPECT_FALSE(files.busy()) << c.name;
  }
}

TEST_F(ProjectFilesTest, OpenWithoutChangesAsksNothingAndTakesTheFile) {
  openFile("/cams/cam1.lbwp", exampleProject(1));
  // An unchanged project asks no question before the open dialog.
  EXPECT_EQ(port.calls, std::vector<std::string>{"open dialog"});
  EXPECT_EQ(liveText(), loadedText(exampleProject(1)));
  EXPECT_EQ(files.filePath(), "/cams/cam1.lbwp");
  EXPECT_EQ(port.titles.back(), "cam1.lbwp - Lobewright");
}

TEST_F(ProjectFilesTest, AFailedOpenKeepsProjectTitleAndHistory) {
  std::string unsupported = writeProjectFile(exampleProject(2));
  // Replaces the 12 characters of `"version": 4` with a version the reader refuses.
  unsupported.replace(unsupported.find("\"version\": 4"), 12, "\"version\": 5");
  const struct {
    const char* name;
    OpenDialogAnswer answer;
    std::optional<std::string> message;
  } cases[] = {
      {"not a project", opened("/cams/bad.lbwp", "{\"format\": \"other\"}"), "projectFileInvalid"},
      {"a newer version", opened("/cams/new.lbwp", unsupported), "projectVersionUnsupported"},
      {"too large", openFailed(std::string(kProjectFileTooLargeError)), "projectFileTooLarge"},
      {"unreadable", openFailed("Permission denied"), "projectReadError"},
      {"cancelled", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    openFile("/cams/cam1.lbwp", exampleProject(1));
    // Two edits give the history more than one step to keep.
    edit(12);
    edit(14);
    const std::string text = liveText();
    const std::vector<UndoEntry> entries = files.history().entries();
    const std::vector<std::string> titles = port.titles;
    // The question is passed, so any failure comes from the open itself.
    port.unsavedAnswer = "dont_save";
    port.openAnswer = c.answer;
    files.open();
    quiet();
    EXPECT_EQ(liveText(), text) << c.name;
    EXPECT_EQ(files.filePath(), "/cams/cam1.lbwp") << c.name;
    // No new title was set.
    EXPECT_EQ(port.titles, titles) << c.name;
    ASSERT_EQ(files.history().entries().size(), entries.size()) << c.name;
    EXPECT_EQ(files.history().entries().back().text, entries.back().text) << c.name;
    EXPECT_TRUE(files.unsavedChanges()) << c.name;
    EXPECT_EQ(files.message() ? std::optional(files.message()->key) : std::nullopt, c.message)
        << c.name;
    EXPECT_FALSE(files.busy()) << c.name;
  }
}

TEST_F(ProjectFilesTest, NewResetsTheWorkspaceAndForgetsTheFile) {
  openFile("/cams/cam1.lbwp", exampleProject(1));
  // Options and an open correction are changed too, so the test shows New resets all of them.
  controller.setRestrictPossibleCurves(false);
  controller.setMatchMode(MatchMode::vaj);
  controller.setMotionReference(MotionReference::follower);
  controller.openCorrection();
  port.unsavedAnswer = "dont_save";
  files.newProject();
  EXPECT_EQ(liveText(), canonicalText(defaultProject()));
  EXPECT_FALSE(controller.correctionOpen());
  EXPECT_FALSE(files.filePath());
  EXPECT_FALSE(files.unsavedChanges());
  EXPECT_EQ(port.titles.back(), "Untitled - Lobewright");
}

TEST_F(ProjectFilesTest, UndoAfterAnExampleReturnsToThePreviousProjectWithoutItsFile) {
  openFile("/cams/cam1.lbwp", exampleProject(1));
  edit(12);
  const std::string before = liveText();
  files.loadExample(2);
  quiet();
  // The example forgot the file, so the project counts as unsaved.
  EXPECT_TRUE(files.unsavedChanges());  // the edit lives on only in the history
  EXPECT_FALSE(files.filePath());
  port.calls.clear();
  files.undo();
  // Undo writes nothing and does not bring the file back.
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(liveText(), before);
  EXPECT_TRUE(files.unsavedChanges());
  EXPECT_FALSE(files.filePath());
  EXPECT_EQ(files.windowTitle(), "Untitled - Lobewright");
  // The example's state is one Redo away.
  files.redo();
  EXPECT_EQ(liveText(), loadedText(exampleProject(2)));
}

// An example is not a saved file: loaded over work that was never saved, it leaves the project
// changed, so that closing, New and Open ask before the work (one Undo away) is gone.
TEST_F(ProjectFilesTest, AnExampleOverUnsavedWorkLeavesItToBeAskedFor) {
  const struct {
    const char* name;
    bool edited;  // unsaved work before the example
    std::function<void()> after;
    bool asks;
  } cases[] = {
      {"over a saved file", false, [] {}, false},
      {"over an edit", true, [] {}, true},
      {"and an edit of the example", true, [this] { edit(3); }, true},
      {"and another example", true, [this] { files.loadExample(3); }, true},
      {"and the same example again", true,
       [this] {
         files.loadExample(1);
         quiet();
       },
       true},
      {"and Undo back to the edit", true, [this] { files.undo(); }, true},
      {"and Save As", true,
       [this] {
         port.saveAnswers = {savedTo("/cams/example.lbwp")};
         files.saveAs();
       },
       false},
      {"and New after the question", true,
       [this] {
         port.unsavedAnswer = "dont_save";
         files.newProject();
       },
       false},
  };
  // dont_save is set before opening, so the next case's openFile gets through any question the
  // previous case left.
  for (const auto& c : cases) {
    port.unsavedAnswer = "dont_save";
    openFile("/cams/cam1.lbwp", exampleProject(2));
    if (c.edited) edit(12);
    files.loadExample(1);
    quiet();
    EXPECT_EQ(liveText(), loadedText(exampleProject(1))) << c.name;
    c.after();
    quiet();
    EXPECT_EQ(files.unsavedChanges(), c.asks) << c.name;
    // Each command that replaces the project asks first, and Cancel keeps everything.
    const std::string before = liveText();
    port.unsavedAnswer = "cancel";
    port.openAnswer = opened("/cams/cam3.lbwp", writeProjectFile(exampleProject(3)));
    port.calls.clear();
    // closeRequested returns false when it had to ask and the answer was cancel.
    EXPECT_EQ(files.closeRequested(), !c.asks) << c.name;
    files.newProject();
    files.open();
    if (c.asks) {
      // The example forgot the file name, so every question names the project "Untitled".
      EXPECT_EQ(port.calls,
                (std::vector<std::string>{"ask Untitled en", "ask Untitled en", "ask Untitled en"}))
          << c.name;
      EXPECT_EQ(liveText(), before) << c.name;
    } else {
      EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "ask Untitled en"), 0) << c.name;
    }
  }
}

// A load is a step of its own, however quickly the edits before and after it come.
TEST_F(ProjectFilesTest, AnExampleBetweenQuickEditsIsAStepOfItsOwn) {
  edit(12);
  // A second edit before the quiet timer fires.
  controller.setSegments({pointsOf({{0, 0}, {180, 20}, {360, 0}}), {"", ""}, {}});
  const std::string young = liveText();
  files.loadExample(3);
  const std::string example = liveText();
  // An edit right after the load, again without quiet time.
  controller.editCam(CamField::rotationSpeed, "37");
  // The first undo removes only the edit after the load; the second returns to the young edit from
  // before it.
  files.undo();
  EXPECT_EQ(liveText(), example);
  files.undo();
  EXPECT_EQ(liveText(), young);
  EXPECT_TRUE(files.unsavedChanges());
}

TEST_F(ProjectFilesTest, UndoOfAnEditYoungerThanTheQuietTimeKeepsItForRedo) {
  edit(12);
  controller.setSegments({pointsOf({{0, 0}, {180, 20}, {360, 0}}), {"", ""}, {}});
  const std::string young = liveText();
  // The timer was started but never fired, so the last edit is still young when undone.
  EXPECT_TRUE(port.timerStarts > 0);
  files.undo();
  EXPECT_NE(liveText(), young);
  files.redo();
  EXPECT_EQ(liveText(), young);
}

TEST_F(ProjectFilesTest, EditingAfterUndoLeavesOlderEntriesAlone) {
  edit(12);
  edit(14);
  files.undo();
  const std::vector<UndoEntry> before = files.history().entries();
  // Two edits after an undo, with no quiet time in between.
  controller.setSegments({pointsOf({{0, 0}, {90, 3}, {360, 0}}), {"", ""}, {}});
  controller.editCam(CamField::rollerEccentricity, "7");
  // The older entries keep both their count and text, and each stored project still has its
  // recorded text.
  ASSERT_EQ(files.history().entries().size(), before.size());
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(files.history().entries()[k].text, before[k].text);
    EXPECT_EQ(canonicalText(files.history().entries()[k].project), before[k].text);
  }
}

TEST_F(ProjectFilesTest, ACorrectionPreviewLeavesNoStepsAndBlocksUndo) {
  edit(12);
  edit(14);
  // Settled so the history has an entry to compare against.
  controller.setSelectedCurves({"C5", "C5"});
  quiet();
  const std::size_t entries = files.history().entries().size();
  controller.openCorrection();
  // While the correction is open, undo and redo are both disabled.
  EXPECT_FALSE(files.history().canUndo());
  EXPECT_FALSE(files.history().canRedo());
  // Previews that settle in quiet time add no history steps.
  controller.previewCorrection(
      {pointsOf({{0, 0}, {170, 14}, {360, 0}}), {"C6", "C6"}, {}, std::nullopt});
  quiet();
  controller.previewCorrection(
      {pointsOf({{0, 0}, {160, 14}, {360, 0}}), {"C6", "C6"}, {}, std::nullopt});
  quiet();
  // Undo is ignored while the correction is open.
  files.undo();
  EXPECT_EQ(files.history().entries().size(), entries);
  // Cancelling the correction leaves the step count unchanged and enables undo again.
  controller.cancelCorrection();
  EXPECT_EQ(files.history().entries().size(), entries);
  EXPECT_TRUE(files.history().canUndo());
}

TEST_F(ProjectFilesTest, ASecondCommandWhileTheQuestionIsOpenIsIgnored) {
  edit(12);
  int asked = 0;
  // Runs inside the first question; the commands issued here are ignored while it is open.
  port.whileAsking = [&] {
    ++asked;
    EXPECT_TRUE(files.busy());
    files.newProject();
    files.open();
    // A close request while busy returns false.
    EXPECT_FALSE(files.closeRequested());
  };
  port.unsavedAnswer = "dont_save";
  files.newProject();
  EXPECT_EQ(asked, 1);
  // The open issued during the question never reached its dialog.
  EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "open dialog"), 0);
  EXPECT_FALSE(files.busy());
  // The outer New still finishes once the question is answered.
  EXPECT_EQ(liveText(), canonicalText(defaultProject()));
}

TEST_F(ProjectFilesTest, CloseGoesOnOnlyWhenNothingWouldBeLost) {
  const struct {
    const char* name;
    bool edited;
    bool hasFile;
    const char* answer;
    bool closes;
    std::vector<std::string> calls;
  } cases[] = {
      {"nothing changed", false, true, "cancel", true, {}},
      {"don't save", true, true, "dont_save", true, {"ask cam1.lbwp en"}},
      {"cancel", true, true, "cancel", false, {"ask cam1.lbwp en"}},
      {"save to the file", true, true, "save", true, {"ask cam1.lbwp en", "write /cams/cam1.lbwp"}},
      {"save through a cancelled dialog",
       true,
       false,
       "save",
       false,
       {"ask Untitled en", "save dialog Untitled.lbwp"}},
  };
  for (const auto& c : cases) {
    if (c.hasFile) {
      openFile("/cams/cam1.lbwp", exampleProject(1));
    } else {
      port.unsavedAnswer = "dont_save";
      // This New is answered dont_save and leaves an Untitled project.
      files.newProject();
    }
    if (c.edited) edit(12);
    port.unsavedAnswer = c.answer;
    port.saveAnswers.clear();
    port.calls.clear();
    EXPECT_EQ(files.closeRequested(), c.closes) << c.name;
    EXPECT_EQ(port.calls, c.calls) << c.name;
    EXPECT_FALSE(files.busy()) << c.name;
  }
}

TEST_F(ProjectFilesTest, RunPressesFileAndHistoryCommandsOnly) {
  // An example command is taken and loads that example.
  EXPECT_TRUE(files.run("file.example3"));
  EXPECT_EQ(liveText(), loadedText(exampleProject(3)));
  // Undo goes back to the default project the fixture started with.
  EXPECT_TRUE(files.run("edit.undo"));
  EXPECT_EQ(liveText(), canonicalText(defaultProject()));
  // A tools command is not run by ProjectFiles.
  EXPECT_FALSE(files.run("tools.calculate_cam"));
  // file.example4 is refused.
  EXPECT_FALSE(files.run("file.example4"));
}

// Applying an undo step loads its project again: the load must give back the same text, or the
// step would never settle and later edits would go unrecorded.
TEST_F(ProjectFilesTest, LoadingARecordedStateGivesItsTextBack) {
  for (int number = 1; number <= kExampleCount; ++number) {
    controller.loadProject(exampleProject(number));
    const std::string text = liveText();
    // Reloading the live project must not change its text.
    controller.loadProject(controller.project());
    EXPECT_EQ(liveText(), text) << number;
  }
}

struct PortugueseProjectFilesTest : ProjectFilesTest {
  PortugueseProjectFilesTest() : ProjectFilesTest(Language::pt) {}
};

TEST_F(PortugueseProjectFilesTest, NamesAnUntitledProjectInTheWindowsLanguage) {
  // The constructor set one title, in Portuguese.
  EXPECT_EQ(port.titles, std::vector<std::string>{"Sem título - Lobewright"});
  openFile("C:\\cams\\cam1.lbwp", exampleProject(1));
  EXPECT_EQ(port.titles.back(), "cam1.lbwp - Lobewright");
  edit(12);
  port.saveAnswers = {savedTo("C:\\cams\\cam2.lbwp")};
  port.calls.clear();
  files.saveAs();
  // The save dialog proposes the untitled name in the window's language.
  EXPECT_EQ(port.calls, std::vector<std::string>{"save dialog Sem título.lbwp"});
  EXPECT_EQ(port.titles.back(), "cam2.lbwp - Lobewright");
  // After switching the language, the next untitled title is in English.
  controller.setLanguage(Language::en);
  files.loadExample(1);
  EXPECT_EQ(port.titles.back(), "Untitled - Lobewright");
}

}  // namespace
}  // namespace lobewright
