#include "workspace/project_files.h"

#include "engine/errors.h"
#include "export/dxf.h"
#include "export/export_names.h"
#include "export/xlsx.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "project/project_text.h"

#include <utility>

namespace lobewright {

namespace {

// Holds the busy mark for one command, whatever way it ends.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

Message openFailureMessage(const OpenDialogAnswer& answer) {
  return Message{
      answer.error == kProjectFileTooLargeError ? "projectFileTooLarge" : "projectReadError", {}};
}

// An export that failed, with the reason when there is one to tell.
Message exportFailureMessage(const std::string& reason) {
  if (reason.empty()) return Message{"exportSaveError", {}};
  return Message{"exportSaveFailed", {{"reason", reason}}};
}

// An export's content, or nothing with the failure kept to be shown: an engine error in the
// window's language.
template <class Build>
std::optional<std::string> exportContent(Build build, Language language,
                                         std::optional<Message>& failure) {
  try {
    return build();
  } catch (const EngineError& e) {
    failure = exportFailureMessage(e.message(language));
  } catch (const std::exception& e) {
    failure = exportFailureMessage(e.what());
  }
  return std::nullopt;
}

}  // namespace

ProjectFiles::ProjectFiles(MainController& controller, ProjectFilesPort& port,
                           std::function<void()> restartQuietTimer)
    : controller_(controller), port_(port), restartQuietTimer_(std::move(restartQuietTimer)) {}

void ProjectFiles::projectChanged() {
  Project project = controller_.project();
  std::string text = canonicalText(project);
  if (!cleanText_ || cleanAfterLoad_) {
    cleanText_ = text;
    cleanAfterLoad_ = false;
  }
  if (history_.changed(std::move(text), std::move(project), controller_.correctionOpen())) {
    restartQuietTimer_();
  }
}

bool ProjectFiles::run(std::string_view command) {
  if (command == "file.new") {
    newProject();
  } else if (command == "file.open") {
    open();
  } else if (command == "file.save") {
    save();
  } else if (command == "file.save_as") {
    saveAs();
  } else if (command == "edit.undo") {
    undo();
  } else if (command == "edit.redo") {
    redo();
  } else if (command == "file.export_dxf") {
    exportDxf();
  } else if (command == "file.export_xlsx") {
    exportXlsx();
  } else if (command == "file.example1") {
    loadExample(1);
  } else if (command == "file.example2") {
    loadExample(2);
  } else if (command == "file.example3") {
    loadExample(3);
  } else {
    return false;
  }
  return true;
}

bool ProjectFiles::save() {
  if (!filePath_) return saveAs();
  message_.reset();
  const Project& project = controller_.project();
  // A file that can no longer be written (moved, deleted, made read-only) is saved elsewhere;
  // when it is not, the message says why the known file was not written.
  if (std::optional<std::string> failure =
          port_.saveProjectToPath(*filePath_, writeProjectFile(project))) {
    if (saveAs()) return true;
    if (!message_) message_ = Message{"projectSaveFailed", {{"reason", *failure}}};
    return false;
  }
  markClean();
  return true;
}

bool ProjectFiles::saveAs() {
  message_.reset();
  const Project& project = controller_.project();
  // Always the untitled name: the dialog must not suggest overwriting the current file.
  const std::string fileName = lobewright::titleName(std::nullopt, controller_.language()) + "." +
                               std::string(kProjectExtension);
  const SaveDialogAnswer answer = port_.saveProjectDialog(fileName, writeProjectFile(project));
  switch (answer.kind) {
    case SaveDialogAnswer::Kind::saved:
      filePath_ = answer.path;
      markClean();
      refreshTitle();
      return true;
    case SaveDialogAnswer::Kind::cancelled:
      return false;
    case SaveDialogAnswer::Kind::failed:
      message_ = Message{"projectSaveFailed", {{"reason", answer.error}}};
      return false;
  }
  return false;
}

void ProjectFiles::newProject() {
  if (busy_) return;
  BusyScope busy(busy_);
  message_.reset();
  if (!confirmUnsavedChanges(SaveWith::save)) return;
  filePath_.reset();
  loadFresh(std::nullopt);
}

void ProjectFiles::open() {
  if (busy_) return;
  BusyScope busy(busy_);
  message_.reset();
  // Saving to the known file before opening another could be a surprise: always ask where.
  if (!confirmUnsavedChanges(SaveWith::saveAs)) return;
  const OpenDialogAnswer answer = port_.openProjectDialog();
  if (answer.kind == OpenDialogAnswer::Kind::cancelled) return;
  if (answer.kind == OpenDialogAnswer::Kind::failed) {
    message_ = openFailureMessage(answer);
    return;
  }
  ProjectReadResult read = readProjectFile(answer.content);
  if (!read.project) {
    message_ = Message{std::string(projectReadFailureKey(read.failure)), {}};
    return;
  }
  filePath_ = answer.path;
  loadFresh(read.project);
}

void ProjectFiles::loadStartupProject(const OpenedProject& opened) {
  if (opened.project) {
    filePath_ = opened.path;
    loadFresh(opened.project);
  }
  message_ = opened.error;
}

void ProjectFiles::loadExample(int number) {
  if (number < 1 || number > kExampleCount) return;
  // The work an example replaces is kept only by the history: it stays unsaved until it is
  // saved or New or Open drop it after their question.
  const bool replacesUnsavedWork = unsavedChanges();
  filePath_.reset();
  loadFresh(exampleProject(number));
  replacedUnsavedWork_ = replacedUnsavedWork_ || replacesUnsavedWork;
  message_.reset();
}

void ProjectFiles::undo() {
  Project live = controller_.project();
  std::string text = canonicalText(live);
  if (std::optional<Project> entry = history_.undo(std::move(text), std::move(live))) {
    message_.reset();
    controller_.loadProject(*entry);
    projectChanged();
  }
}

void ProjectFiles::redo() {
  if (std::optional<Project> entry = history_.redo()) {
    message_.reset();
    controller_.loadProject(*entry);
    projectChanged();
  }
}

bool ProjectFiles::closeRequested() {
  if (busy_) return false;
  BusyScope busy(busy_);
  return confirmUnsavedChanges(SaveWith::save);
}

void ProjectFiles::exportDxf() {
  const std::optional<Profile>& profile = controller_.camModel().profile();
  if (!profile) return;
  message_.reset();
  const std::string fileName = dxfFileName(exportBaseName(filePath_, controller_.language()));
  const std::optional<std::string> content =
      exportContent([&] { return camDxf(profile->points, controller_.settings().measurementUnit); },
                    controller_.language(), message_);
  if (!content) return;
  const SaveDialogAnswer answer = port_.saveExportDialog(fileName, "dxf", *content);
  if (answer.kind == SaveDialogAnswer::Kind::failed) message_ = exportFailureMessage(answer.error);
}

void ProjectFiles::exportXlsx() {
  const std::optional<Profile>& profile = controller_.camModel().profile();
  const std::optional<Solution>& solution = controller_.displayedSolution();
  if (!profile || !solution) return;
  message_.reset();
  const Language language = controller_.language();
  const std::string fileName = xlsxFileName(exportBaseName(filePath_, language));
  const std::optional<std::string> content = exportContent(
      [&] {
        return dataWorkbook(*solution, *profile, controller_.camModel().angularVelocity(),
                            controller_.project(), language);
      },
      language, message_);
  if (!content) return;
  const SaveDialogAnswer answer = port_.saveExportDialog(fileName, "xlsx", *content);
  if (answer.kind == SaveDialogAnswer::Kind::failed) message_ = exportFailureMessage(answer.error);
}

bool ProjectFiles::unsavedChanges() const {
  if (replacedUnsavedWork_) return true;
  return !cleanAfterLoad_ && cleanText_ && *cleanText_ != canonicalText(controller_.project());
}

std::string ProjectFiles::titleName() const {
  return lobewright::titleName(filePath_, controller_.language());
}

void ProjectFiles::refreshTitle() {
  std::string title = windowTitle();
  if (shownTitle_ == title) return;
  port_.setWindowTitle(title);
  shownTitle_ = std::move(title);
}

bool ProjectFiles::confirmUnsavedChanges(SaveWith saveWith) {
  if (!unsavedChanges()) return true;
  const std::string answer = port_.askUnsavedChanges(titleName(), controller_.language());
  if (answer == "dont_save") return true;
  if (answer == "save") return saveWith == SaveWith::save ? save() : saveAs();
  return false;
}

void ProjectFiles::loadFresh(const std::optional<Project>& project) {
  // An edit still inside its quiet time is a step of its own, not something the load replaces.
  history_.recordPending();
  cleanAfterLoad_ = true;
  replacedUnsavedWork_ = false;
  if (project) {
    controller_.loadProject(*project);
  } else {
    controller_.clear();
  }
  // The controller's listener may have taken the new state already; if not, take it here. It is a
  // step at once: an edit right after the load must not swallow it.
  projectChanged();
  history_.recordPending();
  refreshTitle();
}

void ProjectFiles::markClean() {
  cleanText_ = canonicalText(controller_.project());
  cleanAfterLoad_ = false;
  replacedUnsavedWork_ = false;
}

}  // namespace lobewright
