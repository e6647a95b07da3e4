// The main window's top bar: its controls in order, the command each carries (the menu presses a
// control by that command), and when each one can be pressed. The window draws it from here.
#pragma once

#include <array>
#include <string_view>

namespace lobewright {

class MainController;
class UndoHistory;

struct TopBarControl {
  std::string_view command;
  std::string_view labelKey;
  bool shown;  // false: reached through the menu only
  bool separatorBefore;
};

inline constexpr std::array<TopBarControl, 15> kTopBarControls{{
    {"file.new", "newProject", true, false},
    {"file.save", "saveProject", true, false},
    {"file.save_as", "saveProjectAs", false, false},
    {"file.open", "loadProject", true, false},
    {"edit.undo", "undo", true, true},
    {"edit.redo", "redo", true, false},
    {"file.export_dxf", "exportDxf", false, false},
    {"file.export_xlsx", "exportXlsx", false, false},
    {"file.example1", "example1", false, false},
    {"file.example2", "example2", false, false},
    {"file.example3", "example3", false, false},
    {"view.settings", "settings", true, false},
    {"tools.calculate_cam", "calculateCam", true, true},
    {"tools.correct_discontinuities", "correctDiscontinuities", true, false},
    {"tools.project_report", "projectReport", true, false},
}};

// The main window's keyboard shortcuts, in Qt's portable key text: each presses the top-bar
// control that carries its command, as a click would (the menu items carry no accelerators).
struct TopBarShortcut {
  std::string_view keys;
  std::string_view command;
};

inline constexpr std::array<TopBarShortcut, 7> kTopBarShortcuts{{
    {"Ctrl+N", "file.new"},
    {"Ctrl+O", "file.open"},
    {"Ctrl+S", "file.save"},
    {"Ctrl+Shift+S", "file.save_as"},
    {"Ctrl+Z", "edit.undo"},
    {"Ctrl+Shift+Z", "edit.redo"},
    {"Ctrl+Y", "edit.redo"},
}};

// What the availability of the controls depends on.
struct TopBarState {
  bool canUndo = false;
  bool canRedo = false;
  bool profileExists = false;
  bool solutionExists = false;
  bool calculateEnabled = false;
  bool correctionEnabled = false;
};

TopBarState topBarState(const MainController& controller, const UndoHistory& history);

// Whether the control carrying `command` can be pressed; false for a command the bar lacks.
bool topBarCommandAvailable(std::string_view command, const TopBarState& state);

}  // namespace lobewright
