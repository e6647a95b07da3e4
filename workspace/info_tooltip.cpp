#include "workspace/info_tooltip.h"

#include <algorithm>

namespace lobewright {

int infoTooltipWidth(int windowWidth) {
  return std::clamp(windowWidth - 2 * kInfoTooltipMargin, 0, kInfoTooltipMaxWidth);
}

Rect infoTooltipRect(const Rect& mark, int height, int windowWidth, int windowHeight) {
  Rect tip;
  tip.width = infoTooltipWidth(windowWidth);
  tip.height = height;
  // Centred on the mark, then pushed back inside: the right edge first, so that in a window
  // narrower than the tooltip plus margins the left margin is the one kept.
  const int centred = mark.x + mark.width / 2 - tip.width / 2;
  tip.x =
      std::max(kInfoTooltipMargin, std::min(centred, windowWidth - kInfoTooltipMargin - tip.width));
  const int below = mark.y + mark.height + kInfoTooltipMargin;
  if (windowHeight - below >= kInfoTooltipRoomBelow) {
    tip.y = below;
  } else {
    tip.y = std::max(kInfoTooltipMargin, mark.y - kInfoTooltipMargin - height);
  }
  return tip;
}

}  // namespace lobewright
