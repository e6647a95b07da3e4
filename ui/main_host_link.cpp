/*
 * Turns the main session's requests into host commands with JSON arguments, and turns host events
 * back into session calls. Commands whose answer does not matter go through callOrWarn, which only
 * logs a failure. Commands whose answer matters read the CommandAnswer into an optional error or a
 * dialog answer struct. deliverMainEvent dispatches incoming events by name: it handles menu
 * items, the close request and settings itself. Any other name carrying the events prefix goes to
 * deliverRelayedAction, which matches it against names built from a window kind and an action. A
 * payload that fails to parse is dropped before any session call.
 */
#include "ui/main_host_link.h"

#include "ui/aux_windows.h"
#include "workspace/window_messages.h"

#include <QtGlobal>

namespace lobewright {

namespace {

// Gives the kind string passed to handOverToAuxWindow; a value outside the enum yields an empty
// view.
std::string_view windowKind(AuxWindow window) {
  switch (window) {
    case AuxWindow::settings:
      return kSettingsWindow;
    case AuxWindow::solutions:
      return kSolutionsWindow;
    case AuxWindow::correction:
      return kCorrectionWindow;
    case AuxWindow::curveEditor:
      return kCurveEditorWindow;
    case AuxWindow::report:
      return kReportWindow;
    case AuxWindow::about:
      return kAboutWindow;
  }
  return {};
}

// The host answers a save dialog with the path written, null when cancelled, or its error.
SaveDialogAnswer saveAnswer(const CommandAnswer& answer) {
  // A failed answer carries the host's error text, which is dereferenced here and so is expected
  // to be present.
  if (!answer.ok()) return {SaveDialogAnswer::Kind::failed, {}, *answer.error};
  if (answer.value.is_string()) {
    return {SaveDialogAnswer::Kind::saved, answer.value.get<std::string>(), {}};
  }
  // Any non-string value, null included, falls to the default-constructed answer.
  return {};
}

void callOrWarn(HostConnection& host, std::string_view command, const JsonValue& arguments,
                const char* warning) {
  // The answer's value is discarded and a failure is only logged; the session never learns of it.
  if (!host.call(command, arguments).ok()) qWarning("%s", warning);
}

// A relayed action's payload: the detail's `payload` field, or the detail itself.
const JsonValue& payloadOf(const JsonValue& detail) {
  // The static gives a reference to return when the field is absent; it holds a
  // default-constructed JsonValue.
  static const JsonValue none;
  // A non-object detail, such as a bare array, is itself the payload. An object without a payload
  // field yields the empty value, not the object.
  if (!detail.is_object()) return detail;
  const auto found = detail.find("payload");
  return found == detail.end() ? none : *found;
}

std::optional<CurveSequence> readSequence(const JsonValue& payload) {
  // All or nothing: ["a", 3] gives nullopt rather than a one-code sequence.
  if (!payload.is_array()) return std::nullopt;
  CurveSequence sequence;
  for (const JsonValue& code : payload) {
    if (!code.is_string()) return std::nullopt;
    sequence.push_back(code.get<std::string>());
  }
  return sequence;
}

void deliverRelayedAction(MainSession& session, std::string_view name, const JsonValue& payload) {
  const auto is = [&](std::string_view kind, std::string_view action) {
    // Each comparison rebuilds the expected event name from the window kind and the action.
    return name == relayedActionEvent(kind, action);
  };
  if (is(kSolutionsWindow, actions::kSelect)) {
    if (auto sequence = readSequence(payload)) session.selectSolution(std::move(*sequence));
  } else if (is(kCorrectionWindow, actions::kPreview) || is(kCorrectionWindow, actions::kApply)) {
    // A candidate without its points and laws is not one: ignored.
    auto candidate = readCorrectionCandidate(writeJson(payload, JsonStyle::compact));
    if (!candidate) return;
    // Preview and apply share the parse and differ only in the final session call.
    if (is(kCorrectionWindow, actions::kApply)) {
      session.applyCorrection(std::move(*candidate));
    } else {
      session.previewCorrection(std::move(*candidate));
    }
  } else if (is(kCorrectionWindow, actions::kReset)) {
    session.resetCorrectionPreview();
  } else if (is(kCorrectionWindow, actions::kCancel)) {
    session.cancelCorrection();
  } else if (is(kCurveEditorWindow, actions::kApply)) {
    // The payload is written back to compact JSON text because the readers take a string.
    if (auto curve = readEditedCurve(writeJson(payload, JsonStyle::compact))) {
      session.applyEditedCurve(std::move(*curve));
    }
  }
}

}  // namespace

void MainHostLink::frontendReady() {
  callOrWarn(host_, commands::kFrontendReady, JsonValue::object(),
             "Unable to notify Lobewright that the interface is ready.");
}

void MainHostLink::setMenuLanguage(Language language) {
  callOrWarn(host_, commands::kSetApplicationMenuLanguage,
             {{"lang", std::string(languageCode(language))}},
             "Unable to update the Lobewright menu language.");
}

void MainHostLink::setToolsMenu(bool calculateEnabled, bool correctionEnabled) {
  callOrWarn(host_, commands::kSetToolsMenuEnabled,
             {{"calculateEnabled", calculateEnabled}, {"correctionEnabled", correctionEnabled}},
             "Unable to update the Lobewright Tools menu.");
}

void MainHostLink::setExportMenu(bool dxfEnabled, bool xlsxEnabled) {
  callOrWarn(host_, commands::kSetExportMenuEnabled,
             {{"dxfEnabled", dxfEnabled}, {"xlsxEnabled", xlsxEnabled}},
             "Unable to update the Lobewright Export menu.");
}

bool MainHostLink::openWindow(AuxWindow window, const std::string& snapshot, Language language) {
  // store_ is used only here, handed on together with the snapshot and language.
  return handOverToAuxWindow(store_, host_, windowKind(window), snapshot, language);
}

bool MainHostLink::openUserGuide(Language language) {
  return askHostToOpenUserGuide(host_, language);
}

void MainHostLink::quit() {
  callOrWarn(host_, commands::kQuitApp, JsonValue::object(),
             "Unable to complete the Lobewright close request.");
}

std::optional<std::string> MainHostLink::saveProjectToPath(const std::string& path,
                                                           const std::string& content) {
  const CommandAnswer answer =
      host_.call(commands::kSaveProjectFileToPath, {{"path", path}, {"content", content}});
  // nullopt means the file was written; otherwise the host's error text is returned.
  if (answer.ok()) return std::nullopt;
  return answer.error;
}

SaveDialogAnswer MainHostLink::saveProjectDialog(const std::string& fileName,
                                                 const std::string& content) {
  return saveAnswer(
      host_.call(commands::kSaveProjectFileDialog, {{"fileName", fileName}, {"content", content}}));
}

OpenDialogAnswer MainHostLink::openProjectDialog() {
  const CommandAnswer answer = host_.call(commands::kOpenProjectFileDialog);
  // A failed call reports the host's error; a non-object answer, null included, gives the default
  // answer.
  if (!answer.ok()) return {OpenDialogAnswer::Kind::failed, {}, {}, *answer.error};
  const JsonValue& value = answer.value;
  if (!value.is_object()) return {};
  const JsonValue path = value.value("path", JsonValue());
  const JsonValue content = value.value("content", JsonValue());
  // An object missing either string is reported as the fixed error invalid_answer rather than
  // returned as a half-read file.
  if (!path.is_string() || !content.is_string()) {
    return {OpenDialogAnswer::Kind::failed, {}, {}, "invalid_answer"};
  }
  return {OpenDialogAnswer::Kind::opened, path.get<std::string>(), content.get<std::string>(), {}};
}

SaveDialogAnswer MainHostLink::saveExportDialog(const std::string& fileName,
                                                std::string_view format,
                                                const std::string& content) {
  // Unlike the project save, the content is sent through byteList rather than as a plain string.
  const SaveDialogAnswer answer = saveAnswer(host_.call(
      commands::kSaveExportFileDialog,
      {{"fileName", fileName}, {"format", std::string(format)}, {"content", byteList(content)}}));
  if (answer.kind == SaveDialogAnswer::Kind::failed) {
    // Any format other than "dxf" is named XLSX in the log.
    qWarning("Unable to export the %s file.", format == "dxf" ? "DXF" : "XLSX");
  }
  return answer;
}

std::string MainHostLink::askUnsavedChanges(const std::string& projectName, Language language) {
  const CommandAnswer answer =
      host_.call(commands::kShowUnsavedChangesDialog,
                 {{"projectName", projectName}, {"lang", std::string(languageCode(language))}});
  // A failed call or a non-string answer, such as null, is read as "cancel".
  return answer.ok() && answer.value.is_string() ? answer.value.get<std::string>() : "cancel";
}

void MainHostLink::setWindowTitle(const std::string& title) {
  callOrWarn(host_, commands::kSetWindowTitle, {{"title", title}},
             "Unable to set the Lobewright window title.");
}

void deliverMainEvent(MainSession& session, std::string_view name, const JsonValue& detail) {
  if (name == events::kNativeMenu) {
    // A non-object detail, or a missing or non-string id, ends here with no session call.
    const JsonValue id = detail.is_object() ? detail.value("id", JsonValue()) : JsonValue();
    if (!id.is_string()) return;
    const std::string item = id.get<std::string>();
    if (item == menuItems::kHelpAbout) {
      session.openAbout();
    } else if (item == menuItems::kHelpUserGuide) {
      session.openUserGuide();
    } else {
      // Anything else is a top-bar command; a missing or disabled control does nothing.
      session.press(item);
    }
  } else if (name == events::kAppCloseRequested) {
    session.closeRequested();
  } else if (name == events::kSettingsApply) {
    // Settings arrive either under a settings field or as the whole detail. They are checked again
    // by readSettingsMessage, and nothing is applied if that fails.
    const JsonValue settings = detail.is_object() ? detail.value("settings", JsonValue()) : detail;
    if (auto checked = readSettingsMessage(writeJson(settings, JsonStyle::compact))) {
      session.applySettings(std::move(*checked));
    }
  } else if (name.starts_with(events::kPrefix)) {
    deliverRelayedAction(session, name, payloadOf(detail));
  }
}

}  // namespace lobewright
