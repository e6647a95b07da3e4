// The main window's file commands and undo history: which file the project belongs to, whether it
// has unsaved changes, New, Open, Save, Save As, the examples, Undo, Redo and the close question,
// with the one message the top bar shows when a file command fails. Dialogs, files, the window
// title and the quiet timer are reached through a port the window implements.
//
// How the window drives it:
// - after every change of the controller's state (and once when the first project is shown), call
//   `projectChanged`;
// - own one single-shot timer of `UndoHistory::kQuietTime`: the `restartQuietTimer` given to the
//   constructor starts it again, and its timeout calls `quietTimeElapsed`; refresh the top bar
//   after both;
// - press the file and history commands through `run` (or the named functions);
// - after a change of language, call `refreshTitle`;
// - on a close request, call `closeRequested` and quit when it answers true.
// The controller may tell the window of a change while a command of this class is loading a
// project; calling `projectChanged` from there is expected and safe.
#pragma once

#include "i18n/dictionary.h"
#include "workspace/main_controller.h"
#include "workspace/startup_project.h"
#include "workspace/undo_history.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

inline constexpr std::string_view kProjectExtension = "lbwp";
inline constexpr std::string_view kWindowTitleSuffix = " - Lobewright";

// A save through the host's dialog.
struct SaveDialogAnswer {
  enum class Kind { saved, cancelled, failed };
  Kind kind = Kind::cancelled;
  std::string path;   // saved
  std::string error;  // failed: the host's text
};

// A project file chosen and read by the host (not yet validated).
struct OpenDialogAnswer {
  enum class Kind { opened, cancelled, failed };
  Kind kind = Kind::cancelled;
  std::string path;
  std::string content;
  std::string error;  // failed: the host's text or code
};

class ProjectFilesPort {
 public:
  virtual ~ProjectFilesPort() = default;
  // Writes to the known file without a dialog: nothing on success, else the failure text.
  virtual std::optional<std::string> saveProjectToPath(const std::string& path,
                                                       const std::string& content) = 0;
  virtual SaveDialogAnswer saveProjectDialog(const std::string& fileName,
                                             const std::string& content) = 0;
  virtual OpenDialogAnswer openProjectDialog() = 0;
  // An export through the host's dialog for `format` ("dxf" or "xlsx").
  virtual SaveDialogAnswer saveExportDialog(const std::string& fileName, std::string_view format,
                                            const std::string& content) = 0;
  // "save", "dont_save" or "cancel"; anything else counts as cancel.
  virtual std::string askUnsavedChanges(const std::string& projectName, Language language) = 0;
  virtual void setWindowTitle(const std::string& title) = 0;
};

class ProjectFiles {
 public:
  // `restartQuietTimer` (re)starts the window's single-shot timer of `UndoHistory::kQuietTime`.
  ProjectFiles(MainController& controller, ProjectFilesPort& port,
               std::function<void()> restartQuietTimer);

  // Takes the live project's canonical text into the clean state and the history.
  void projectChanged();
  void quietTimeElapsed() { history_.recordPending(); }

  // Runs a file or history command of the top bar; false for any other command.
  bool run(std::string_view command);

  // Each answers whether the project was written.
  bool save();
  bool saveAs();
  void newProject();
  void open();
  // The cam contour as a DXF drawing named after the project; nothing without a profile.
  void exportDxf();
  // The design's data workbook (contour, SVAJ, pressure angle, curvature, laws); nothing without
  // a profile and a solution.
  void exportXlsx();
  // The project named when the program started: a file read then becomes the current file, as if
  // opened; a failure to read it is the message.
  void loadStartupProject(const OpenedProject& opened);
  // Example 1 to 3, without a question; other numbers do nothing. An example is no saved file:
  // loaded over unsaved changes, the project keeps counting as changed (the work is one Undo
  // away) until it is saved or New or Open replace it after their question.
  void loadExample(int number);
  void undo();
  void redo();
  // The close question: true when the program may quit. Ignored (false) while another command
  // asks or waits for a dialog.
  bool closeRequested();

  bool unsavedChanges() const;
  const std::optional<std::string>& filePath() const { return filePath_; }
  const std::optional<Message>& message() const { return message_; }
  bool busy() const { return busy_; }
  const UndoHistory& history() const { return history_; }
  std::string titleName() const;
  std::string windowTitle() const { return titleName() + std::string(kWindowTitleSuffix); }
  // Sends the window title to the host when it differs from the last one sent.
  void refreshTitle();

 private:
  enum class SaveWith { save, saveAs };
  bool confirmUnsavedChanges(SaveWith saveWith);
  // A project that replaces the live one and becomes the clean state.
  void loadFresh(const std::optional<Project>& project);
  void markClean();

  MainController& controller_;
  ProjectFilesPort& port_;
  std::function<void()> restartQuietTimer_;
  UndoHistory history_;
  std::optional<std::string> filePath_;
  std::optional<std::string> cleanText_;
  bool cleanAfterLoad_ = false;
  // An example replaced work that was never saved: the project counts as changed until a save,
  // New or Open.
  bool replacedUnsavedWork_ = false;
  bool busy_ = false;
  std::optional<Message> message_;
  std::optional<std::string> shownTitle_;
};

}  // namespace lobewright
