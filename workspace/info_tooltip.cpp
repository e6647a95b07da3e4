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
  // Below when the usual room is there and the tooltip itself fits in it; otherwise above when it
  // fits there; a tooltip that fits neither side takes the roomier one.
  const int below = mark.y + mark.height + kInfoTooltipMargin;
  const int roomBelow = windowHeight - below;
  const int above = mark.y - kInfoTooltipMargin - height;
  const bool fitsBelow = roomBelow >= std::max(kInfoTooltipRoomBelow, height + kInfoTooltipMargin);
  if (fitsBelow || (above < kInfoTooltipMargin && roomBelow > mark.y)) {
    tip.y = below;
  } else {
    tip.y = std::max(kInfoTooltipMargin, above);
  }
  return tip;
}

}  // namespace lobewright
