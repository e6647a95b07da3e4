/*
 * Tests the workspace layout calculations: column widths limited by the centre's minimum, regions
 * that tile the workspace with no gaps, panel heights limited by the room below them, the default
 * chart height, the window width needed for dragging, and reading and writing stored sizes. Each
 * table case gives its inputs and the values expected back.
 */
#include "workspace/workspace_layout.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

TEST(WorkspaceLayout, ColumnWidthsKeepTheCentreAtLeastItsMinimum) {
  struct Case {
    int width, left, right;
    int expectLeft, expectRight;
  };
  // available = width - 12
  const Case cases[] = {
      {1280, 400, 300, 400, 300},  // room for all three
      {1280, 700, 300, 608, 240},  // the left keeps what it can; the right gives way
      {1280, 400, 700, 400, 448},  // right limited by the left in force
      {1280, 100, 100, 260, 240},  // below the minimums
      {1024, 600, 600, 352, 240},  // a narrow window: the right keeps at least its minimum
      {800, 600, 600, 260, 240},   // too narrow for the centre: the minimums still hold
      {1920, 900, 500, 900, 500},  // a wide window keeps what the user chose
  };
  for (const Case& c : cases) {
    // The chart and segment heights are left unset, so only the column widths are tested.
    const WorkspaceGeometry g = workspaceGeometry(c.width, 700, {c.left, c.right, {}, {}}, {});
    EXPECT_EQ(g.left, c.expectLeft) << c.width << " " << c.left << " " << c.right;
    EXPECT_EQ(g.right, c.expectRight) << c.width << " " << c.left << " " << c.right;
  }
}

TEST(WorkspaceLayout, RegionsTileTheWorkspaceWithoutGaps) {
  for (const int width : {1024, 1280, 1920}) {
    const WorkspaceGeometry g = workspaceGeometry(width, 720, {}, {width, 800, 30});
    // In every width the five regions add up to exactly the window width, so there are no gaps and
    // no overlaps.
    EXPECT_EQ(g.segmentPanel.width + g.leftHandle.width + g.chart.width + g.rightHandle.width +
                  g.results.width,
              width);
    EXPECT_EQ(g.results.x + g.results.width, width);
    EXPECT_EQ(g.chart.x, g.leftHandle.x + kSplitterThickness);
    EXPECT_EQ(g.camView.y + g.camView.height, 720);
    EXPECT_EQ(g.camData.y + g.camData.height, 720);
    // The chart handle starts where the chart ends, and the regions below start one splitter
    // thickness further down.
    EXPECT_EQ(g.chartHandle.y, g.chart.height);
    EXPECT_EQ(g.camView.y, g.chart.height + kSplitterThickness);
    EXPECT_EQ(g.camData.y, g.segmentPanel.height + kSplitterThickness);
    EXPECT_GE(g.chart.width, kMinCentreWidth);
  }
}

TEST(WorkspaceLayout, HeightsAreLimitedByWhatMustStayBelow) {
  struct Case {
    int height;
    int chart, segments;
    int expectChart, expectSegments;
  };
  const Case cases[] = {
      {720, 300, 400, 300, 400},
      {720, 600, 600, 464, 522},  // 720 - 250 - 6, 720 - 190 - 8
      {720, 100, 100, 145, 170},
      {300, 600, 600, 145, 170},  // a short workspace keeps the minimums
  };
  for (const Case& c : cases) {
    const WorkspaceGeometry g =
        workspaceGeometry(1280, c.height, {{}, {}, c.chart, c.segments}, {});
    EXPECT_EQ(g.chartHeight, c.expectChart) << c.height << " " << c.chart;
    EXPECT_EQ(g.segmentPanelHeight, c.expectSegments) << c.height << " " << c.segments;
  }
}

TEST(WorkspaceLayout, DefaultChartHeightFollowsTheWindowWithinItsBounds) {
  struct Case {
    int windowHeight, expected;
  };
  // 22 % of the window height, between 180 and 230, below a 30 px heading.
  const Case cases[] = {{700, 210}, {800, 210}, {1080, 260}, {1440, 260}};
  for (const Case& c : cases) {
    LayoutContext context;
    context.windowHeight = c.windowHeight;
    context.chartHeadingHeight = 30;
    EXPECT_EQ(defaultChartHeight(context), c.expected) << c.windowHeight;
  }
}

TEST(WorkspaceLayout, DragsOnlyInWideWindows) {
  EXPECT_FALSE(splitterDragAllowed(1100));
  // The window must be wider than 1160: 1160 itself still does not allow a drag.
  EXPECT_FALSE(splitterDragAllowed(1160));
  EXPECT_TRUE(splitterDragAllowed(1161));
}

TEST(WorkspaceLayout, StoredSizesBelowTheirMinimumOrUnreadableAreIgnored) {
  // A right of 200 is below the right minimum and a chart height of 144 is below 145, so both are
  // dropped. The left 300 and the segment height 250 are kept.
  const LayoutSizes sizes = readLayoutSizes(std::string(R"({"left":300,"right":200})"),
                                            std::string("144"), std::string("250"));
  EXPECT_EQ(sizes.left, 300);
  EXPECT_EQ(sizes.right, std::nullopt);
  EXPECT_EQ(sizes.chartHeight, std::nullopt);
  EXPECT_EQ(sizes.segmentPanelHeight, 250);

  // Empty text, an array, a number given as text, a number too large for a double, and text that
  // is not JSON all give nothing.
  for (const char* text : {"", "[]", "{\"left\":\"300\"}", "{\"left\":1e400}", "not json"}) {
    const LayoutSizes bad = readLayoutSizes(std::string(text), std::string(text), std::nullopt);
    EXPECT_EQ(bad.left, std::nullopt) << text;
    EXPECT_EQ(bad.chartHeight, std::nullopt) << text;
  }
  // No stored texts at all give nothing either.
  EXPECT_EQ(readLayoutSizes({}, {}, {}).left, std::nullopt);
}

TEST(WorkspaceLayout, ColumnSizesRoundTripAndVanishWhenBothAreDefault) {
  LayoutSizes sizes;
  // With neither width set, there is nothing to store.
  EXPECT_EQ(columnSizesText(sizes), std::nullopt);
  sizes.right = 333;
  // Only the fields that are set are written: a right width alone gives an object with just
  // "right".
  EXPECT_EQ(columnSizesText(sizes), std::string(R"({"right":333})"));
  sizes.left = 444;
  const LayoutSizes back = readLayoutSizes(columnSizesText(sizes), {}, {});
  EXPECT_EQ(back.left, 444);
  EXPECT_EQ(back.right, 333);
}

}  // namespace
}  // namespace lobewright
