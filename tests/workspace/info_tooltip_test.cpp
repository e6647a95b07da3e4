#include "workspace/info_tooltip.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

struct PlacementCase {
  const char* what;
  Rect mark;
  int height, windowWidth, windowHeight;
  Rect expected;
};

TEST(InfoTooltip, PlacesTheExplanationNextToItsMarkInsideTheWindow) {
  const PlacementCase cases[] = {
      {"centred under the mark", {400, 100, 16, 16}, 60, 800, 600, {248, 124, 320, 60}},
      {"kept 8 px from the left edge", {0, 100, 16, 16}, 60, 800, 600, {8, 124, 320, 60}},
      {"kept 8 px from the right edge", {790, 100, 16, 16}, 60, 800, 600, {472, 124, 320, 60}},
      {"narrow window: as wide as the window allows",
       {50, 10, 16, 16},
       60,
       200,
       600,
       {8, 34, 184, 60}},
      {"exactly 150 px under the mark still fits",
       {400, 426, 16, 16},
       60,
       800,
       600,
       {248, 450, 320, 60}},
      {"one pixel less: above, ending 8 px over the mark",
       {400, 427, 16, 16},
       60,
       800,
       600,
       {248, 359, 320, 60}},
      {"tall tooltip near the top: never above 8 px",
       {400, 100, 16, 16},
       150,
       800,
       200,
       {248, 8, 320, 150}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(infoTooltipRect(c.mark, c.height, c.windowWidth, c.windowHeight), c.expected)
        << c.what;
  }
}

TEST(InfoTooltip, WidthNeverBelowZero) {
  EXPECT_EQ(infoTooltipWidth(1000), 320);
  EXPECT_EQ(infoTooltipWidth(336), 320);
  EXPECT_EQ(infoTooltipWidth(300), 284);
  EXPECT_EQ(infoTooltipWidth(10), 0);
}

}  // namespace
}  // namespace lobewright
