/*
 * Computes the rectangles of the workspace's three columns, their stacked panels and the four
 * handles from the workspace's size and the user's stored sizes, and converts those sizes to and
 * from their stored texts. readLayoutSizes keeps only numbers between a size's minimum and 100000;
 * workspaceGeometry fills in absent sizes with defaults, limits them to the room there is, and
 * lays the regions out left to right with a handle between each pair. Each limit clamps between a
 * minimum and a maximum that never falls below that minimum, so in a window too small the minimums
 * win and the centre shrinks.
 */
#include "workspace/workspace_layout.h"

#include "base/json_reader.h"
#include "base/json_writer.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

// A stored size: a whole number of pixels at least `minimum`.
std::optional<int> storedSize(std::optional<double> value, int minimum) {
  // The range is checked before rounding, so 259.7 is refused even though it would round to 260,
  // and the upper bound keeps the cast within int; 300.4 becomes 300.
  if (!value || !std::isfinite(*value) || *value < minimum || *value > 100000) return std::nullopt;
  return static_cast<int>(std::lround(*value));
}

std::optional<double> numberIn(std::string_view text) {
  const auto document = JsonDocument::parse(text);
  // A height is stored as a bare JSON number; text holding a record or a word gives nothing.
  if (!document || !document->root().isNumber()) return std::nullopt;
  return document->root().number();
}

std::optional<double> memberNumber(const JsonView& record, std::string_view key) {
  const auto member = record.find(key);
  if (!member || !member->isNumber()) return std::nullopt;
  return member->number();
}

}  // namespace

int availableWidth(int workspaceWidth) {
  // A 1280-pixel workspace leaves 1268 for the three columns.
  return workspaceWidth - 2 * kSplitterThickness;
}

// The max keeps std::clamp's upper bound at or above its lower one. With 1268 available and 240 on
// the right, the left may reach 608; with 800 available the bound would be 140, so the left stays
// at 260.
int limitLeftWidth(int left, int available, int right) {
  return std::clamp(left, kMinLeftWidth,
                    std::max(kMinLeftWidth, available - right - kMinCentreWidth));
}

int limitRightWidth(int right, int available, int left) {
  return std::clamp(right, kMinRightWidth,
                    std::max(kMinRightWidth, available - left - kMinCentreWidth));
}

// The chart shares the centre column with the room kept below it and the handle between them.
int limitChartHeight(int height, int centreHeight) {
  return std::clamp(height, kMinChartHeight,
                    std::max(kMinChartHeight, centreHeight - kMinBelowChart - kSplitterThickness));
}

int limitSegmentPanelHeight(int height, int leftHeight) {
  return std::clamp(height, kMinSegmentPanelHeight,
                    std::max(kMinSegmentPanelHeight, leftHeight - kMinBelowSegmentPanel - 8));
}

int defaultLeftWidth(int available) {
  // With 1268 available the default is lround(431.12) = 431.
  return std::max(kMinLeftWidth, static_cast<int>(std::lround(available * 0.34)));
}

int defaultRightWidth(int available) {
  return std::max(kMinRightWidth, static_cast<int>(std::lround(available * 0.26)));
}

int defaultChartHeight(const LayoutContext& context) {
  // The plot takes 22% of the window's height, kept between 180 and 230: an 800-pixel window gives
  // 176, raised to 180; a 1000-pixel one gives 220.
  const int plot = std::clamp(static_cast<int>(std::lround(context.windowHeight * 0.22)), 180, 230);
  return context.chartHeadingHeight + plot;
}

int defaultSegmentPanelHeight(int leftHeight) {
  // No minimum is applied here; workspaceGeometry passes the result through
  // limitSegmentPanelHeight.
  return static_cast<int>(std::lround(leftHeight * 0.68));
}

WorkspaceGeometry workspaceGeometry(int width, int height, const LayoutSizes& sizes,
                                    const LayoutContext& context) {
  WorkspaceGeometry g;
  const int available = availableWidth(width);
  const int wantedRight = sizes.right.value_or(defaultRightWidth(available));
  const int wantedLeft = sizes.left.value_or(defaultLeftWidth(available));
  // The segment list is where the user works: a window too narrow for both stored widths takes
  // the room from the results first.
  g.left = limitLeftWidth(wantedLeft, available, kMinRightWidth);
  // Example with 1268 available: a wanted left of 700 is limited to 608, and a wanted right of 400
  // then gets max(240, 1268 - 608 - 420) = 240.
  g.right = limitRightWidth(wantedRight, available, g.left);
  // Both minimums can exceed a narrow window, so the centre width is floored at zero instead of
  // going negative.
  const int centre = std::max(0, available - g.left - g.right);

  // Both columns span the full workspace height, so each height is limited against it.
  g.segmentPanelHeight = limitSegmentPanelHeight(
      sizes.segmentPanelHeight.value_or(defaultSegmentPanelHeight(height)), height);
  g.chartHeight = limitChartHeight(sizes.chartHeight.value_or(defaultChartHeight(context)), height);

  // The centre starts after the left column and its handle, and the results after the centre and
  // the second handle.
  const int centreX = g.left + kSplitterThickness;
  const int rightX = centreX + centre + kSplitterThickness;
  const int camDataY = g.segmentPanelHeight + kSplitterThickness;
  const int camViewY = g.chartHeight + kSplitterThickness;
  g.segmentPanel = {0, 0, g.left, g.segmentPanelHeight};
  g.camDataHandle = {0, g.segmentPanelHeight, g.left, kSplitterThickness};
  // The max keeps a lower panel's height at zero when its upper panel and handle already fill the
  // column.
  g.camData = {0, camDataY, g.left, std::max(0, height - camDataY)};
  g.leftHandle = {g.left, 0, kSplitterThickness, height};
  g.chart = {centreX, 0, centre, g.chartHeight};
  g.chartHandle = {centreX, g.chartHeight, centre, kSplitterThickness};
  g.camView = {centreX, camViewY, centre, std::max(0, height - camViewY)};
  g.rightHandle = {centreX + centre, 0, kSplitterThickness, height};
  g.results = {rightX, 0, g.right, height};
  return g;
}

// Strictly greater: at exactly 1160 the handles still ignore the pointer.
bool splitterDragAllowed(int windowWidth) {
  return windowWidth > kSplitterDragMinWindowWidth;
}

LayoutSizes readLayoutSizes(const std::optional<std::string>& columns,
                            const std::optional<std::string>& chartHeight,
                            const std::optional<std::string>& segmentPanelHeight) {
  LayoutSizes sizes;
  // An unreadable record leaves both widths absent, so both take their defaults.
  if (columns) {
    if (const auto document = JsonDocument::parse(*columns);
        document && document->root().isObject()) {
      sizes.left = storedSize(memberNumber(document->root(), "left"), kMinLeftWidth);
      sizes.right = storedSize(memberNumber(document->root(), "right"), kMinRightWidth);
    }
  }
  if (chartHeight) sizes.chartHeight = storedSize(numberIn(*chartHeight), kMinChartHeight);
  if (segmentPanelHeight) {
    sizes.segmentPanelHeight = storedSize(numberIn(*segmentPanelHeight), kMinSegmentPanelHeight);
  }
  return sizes;
}

std::optional<std::string> columnSizesText(const LayoutSizes& sizes) {
  // With only the left width set, the record holds just a `left` member.
  if (!sizes.left && !sizes.right) return std::nullopt;
  JsonTextWriter w(JsonStyle::compact);
  w.beginObject();
  if (sizes.left) {
    w.key("left");
    w.value(*sizes.left);
  }
  if (sizes.right) {
    w.key("right");
    w.value(*sizes.right);
  }
  w.endObject();
  return w.take();
}

}  // namespace lobewright
