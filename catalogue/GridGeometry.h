#pragma once

#include "catalogue/ThumbItem.h"
#include "platform/base/WinTypes.h"

// The cell and thumbnail-box sizes of the three thumbnail sizes (the settings' THUMBMODE: 0 large,
// also for any unknown value, 1 medium, 2 small) and where a thumbnail sits inside its cell.

inline constexpr int kThumbBoxLeft = 11;
inline constexpr int kThumbBoxTop = 26;

SIZE GetCellSize(int thumbMode);
// The side of the square box a thumbnail is fitted into.
int GetThumbBoxSize(int thumbMode);

// The picture fitted into a box of `box` pixels, before any turn: the longer side takes the
// box, the other is scaled with integer division, and is at least 1.
SIZE FitIntoBox(const RECT& imageRect, int box);

// The item's thumbnail rectangle inside its cell: fitted, turned with the item's quarter turns
// and centred in the box. An item without a measured size or without a decoder keeps its
// rectangle.
void PlaceThumbnail(CThumbItem& item, int thumbMode);
