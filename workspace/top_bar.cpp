/*
 * Works out which top-bar controls can be pressed. topBarState gathers the facts from the
 * controller and the undo history, and topBarCommandAvailable maps each command to the fact it
 * depends on.
 */
#include "workspace/top_bar.h"

#include "workspace/main_controller.h"
#include "workspace/undo_history.h"

#include <algorithm>

namespace lobewright {

TopBarState topBarState(const MainController& controller, const UndoHistory& history) {
  return {history.canUndo(),
          history.canRedo(),
          controller.camModel().profile().has_value(),
          controller.displayedSolution().has_value(),
          controller.calculateEnabled(),
          controller.correctionEnabled()};
}

bool topBarCommandAvailable(std::string_view command, const TopBarState& state) {
  if (command == "edit.undo") return state.canUndo;
  if (command == "edit.redo") return state.canRedo;
  if (command == "file.export_dxf") return state.profileExists;
  // The spreadsheet export needs both a profile and a displayed solution.
  if (command == "file.export_xlsx") return state.profileExists && state.solutionExists;
  if (command == "tools.calculate_cam") return state.calculateEnabled;
  if (command == "tools.correct_discontinuities") return state.correctionEnabled;
  // Any other command in the table, hidden ones included, can always be pressed; a command missing
  // from the table gives false.
  return std::any_of(kTopBarControls.begin(), kTopBarControls.end(),
                     [command](const TopBarControl& c) { return c.command == command; });
}

}  // namespace lobewright
