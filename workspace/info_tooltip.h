// Where an information mark's floating explanation goes: under the mark when there is room,
// otherwise above it (a tall one on the roomier side), never wider than the window allows and
// never touching its sides.
#pragma once

#include "workspace/workspace_layout.h"

namespace lobewright {

inline constexpr int kInfoTooltipMaxWidth = 320;
inline constexpr int kInfoTooltipMargin = 8;       // from the mark and from the window's edges
inline constexpr int kInfoTooltipRoomBelow = 150;  // the height that must fit under the mark

// The tooltip's width in a window `windowWidth` px wide.
int infoTooltipWidth(int windowWidth);

// The tooltip's rectangle in window coordinates for a mark at `mark` (window coordinates) and a
// tooltip `height` px tall at infoTooltipWidth(windowWidth).
Rect infoTooltipRect(const Rect& mark, int height, int windowWidth, int windowHeight);

}  // namespace lobewright
