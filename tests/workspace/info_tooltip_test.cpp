/*
 * Checks where an information tooltip is placed relative to its 16 px mark, and how wide it may be
 * in a given window.
 */
#include "workspace/info_tooltip.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

// A 16 px mark at (markX, markY) and a tooltip `height` px tall in a window; where it goes.
struct PlacementCase {
  const char* what;
  int markX, markY, height, windowWidth, windowHeight;
  // These are the expected left, top and width; the height is passed through unchanged.
  int x, y, width;
};

TEST(InfoTooltip, PlacesTheExplanationNextToItsMarkInsideTheWindow) {
  // In the first case the mark spans 400 to 416 with its centre at 408, so a 320 px tooltip starts
  // at 408 − 160 = 248 and sits 8 px below the mark, at 100 + 16 + 8 = 124. In the 150 px case,
  // 600 − 450 leaves exactly 150 px below.
  const PlacementCase cases[] = {
      {"centred under the mark", 400, 100, 60, 800, 600, 248, 124, 320},
      {"kept 8 px from the left edge", 0, 100, 60, 800, 600, 8, 124, 320},
      {"kept 8 px from the right edge", 790, 100, 60, 800, 600, 472, 124, 320},
      {"narrow window: as wide as the window allows", 50, 10, 60, 200, 600, 8, 34, 184},
      {"exactly 150 px under the mark still fits", 400, 426, 60, 800, 600, 248, 450, 320},
      {"one pixel less: above, ending 8 px over the mark", 400, 427, 60, 800, 600, 248, 359, 320},
      {"tall tooltip near the top: never above 8 px", 400, 100, 150, 800, 200, 248, 8, 320},
      {"taller than the usual room: above, where it fits", 400, 400, 200, 800, 600, 248, 192, 320},
      {"taller than the room above too: below", 400, 40, 200, 800, 600, 248, 64, 320},
  };
  for (const PlacementCase& c : cases) {
    const Rect mark{c.markX, c.markY, 16, 16};
    EXPECT_EQ(infoTooltipRect(mark, c.height, c.windowWidth, c.windowHeight),
              (Rect{c.x, c.y, c.width, c.height}))
        << c.what;
  }
}

TEST(InfoTooltip, WidthNeverBelowZero) {
  // The width is the window width less 16, at most 320 and never negative: 300 gives 284, and 10
  // would give −6, so it gives 0.
  EXPECT_EQ(infoTooltipWidth(1000), 320);
  EXPECT_EQ(infoTooltipWidth(336), 320);
  EXPECT_EQ(infoTooltipWidth(300), 284);
  EXPECT_EQ(infoTooltipWidth(10), 0);
}

}  // namespace
}  // namespace lobewright
