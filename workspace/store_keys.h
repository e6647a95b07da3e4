// Every key of the per-user store, in one place: the windows read and write these and nothing
// else, so a key is never spelt two ways. The texts are what earlier versions stored, so a user's
// settings keep loading.
#pragma once

#include <string_view>

namespace lobewright {

// The interface's choices, followed by every open window.
inline constexpr std::string_view kLanguageKey = "lobewright-language";
inline constexpr std::string_view kThemeKey = "lobewright-theme";

// The version whose update notice the user asked not to see again.
inline constexpr std::string_view kIgnoredUpdateVersionKey = "lobewright-ignored-update-version";

// The sizes of the main window's regions.
inline constexpr std::string_view kColumnSizesKey = "lobewright-workspace-column-sizes";
inline constexpr std::string_view kChartHeightKey = "lobewright-workspace-chart-height";
inline constexpr std::string_view kSegmentPanelHeightKey = "lobewright-segment-panel-height";

// The snapshots the main window leaves for an auxiliary window to read when it opens.
inline constexpr std::string_view kSettingsDraftKey = "lobewright-settings-draft";
inline constexpr std::string_view kSolutionsDraftKey = "lobewright-solutions-window-draft";
inline constexpr std::string_view kCorrectionDraftKey = "lobewright-correction-window-draft";
inline constexpr std::string_view kCurveEditorDraftKey = "lobewright-curve-editor-window-draft";
inline constexpr std::string_view kReportDraftKey = "lobewright-project-report-window-draft";

}  // namespace lobewright
