#pragma once

#include "catalogue/SortOrder.h"
#include "catalogue/ThumbChain.h"

// The visible items' sort done step by step as a bubble sort toward the head: n - 1 passes, pass
// k making at most n - k comparisons from the last visible item back, moving the item in front
// behind the carried one whenever the carried one goes first. The reference the catalogue's sort
// must agree with, item for item, hidden items included; quadratic, so for tests and the
// benchmark's comparison only.
inline void LiteralBubbleSort(CThumbChain& chain, int sortMode) {
  const int count = chain.CountVisible();
  if (count < 2) return;
  for (int pass = 1; pass < count; ++pass) {
    int comparisonsLeft = count - pass;
    CThumbItem* carried = chain.LastVisible();
    CThumbItem* before = chain.PrevVisible(carried);
    while (comparisonsLeft > 0 && carried && before) {
      --comparisonsLeft;
      if (CompareForSort(*carried, *before, sortMode)) chain.MoveAfter(before, carried);
      else carried = before;
      before = chain.PrevVisible(carried);
    }
  }
  chain.SetHeadAndCursor(chain.Head());
}
