// Where the workspace's regions sit: three columns (the motion program and the cam data, the
// displacement chart over the cam drawing, the results) split by handles the user drags or moves
// with the arrow keys. The user's sizes are kept between sessions; a size that no longer fits is
// limited, never lost, so a larger window gets it back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

inline constexpr int kSplitterThickness = 6;
inline constexpr int kSplitterKeyStep = 16;
// Up to this window width the handles ignore the pointer (the arrow keys still move them).
inline constexpr int kSplitterDragMinWindowWidth = 1160;

inline constexpr int kMinLeftWidth = 260;
inline constexpr int kMinRightWidth = 240;
inline constexpr int kMinCentreWidth = 420;
inline constexpr int kMinChartHeight = 145;
inline constexpr int kMinBelowChart = 250;
inline constexpr int kMinSegmentPanelHeight = 170;
inline constexpr int kMinBelowSegmentPanel = 190;

// The sizes the user chose; an absent one takes its default.
struct LayoutSizes {
  std::optional<int> left;
  std::optional<int> right;
  std::optional<int> chartHeight;
  std::optional<int> segmentPanelHeight;
};

// What the defaults depend on besides the workspace's own size.
struct LayoutContext {
  int windowWidth = 1280;
  int windowHeight = 800;
  int chartHeadingHeight = 0;  // the chart's title row and its margins
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Every region and handle, in the workspace's own coordinates.
struct WorkspaceGeometry {
  Rect segmentPanel, camData, chart, camView, results;
  Rect leftHandle, rightHandle, chartHandle, camDataHandle;
  // The sizes in force, after defaults and limits.
  int left = 0, right = 0, chartHeight = 0, segmentPanelHeight = 0;
};

// Column widths share the width left after the two column handles.
int availableWidth(int workspaceWidth);
int limitLeftWidth(int left, int available, int right);
int limitRightWidth(int right, int available, int left);
int limitChartHeight(int height, int centreHeight);
int limitSegmentPanelHeight(int height, int leftHeight);

int defaultLeftWidth(int available);
int defaultRightWidth(int available);
// The chart's heading plus a share of the window's height, so the plot itself stays readable on a
// small screen and does not crowd out the cam on a tall one.
int defaultChartHeight(const LayoutContext& context);
// Two thirds for the table, which grows with the program; the cam data scroll when they need
// more.
int defaultSegmentPanelHeight(int leftHeight);

WorkspaceGeometry workspaceGeometry(int width, int height, const LayoutSizes& sizes,
                                    const LayoutContext& context);

bool splitterDragAllowed(int windowWidth);

// The stored forms: column widths as a record with `left` and `right`, heights as plain numbers.
// A stored size below its minimum, or a text that is not such a value, is ignored.
LayoutSizes readLayoutSizes(const std::optional<std::string>& columns,
                            const std::optional<std::string>& chartHeight,
                            const std::optional<std::string>& segmentPanelHeight);
// Nothing when neither width is set, so the key is removed.
std::optional<std::string> columnSizesText(const LayoutSizes& sizes);

}  // namespace lobewright
