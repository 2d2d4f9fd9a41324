// Selection of the current list by mouse clicks and keys.

#include "catalogue/InputCodes.h"
#include "catalogue/ThumbList.h"

#include <vector>

namespace {

bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// `steps` visible items on from `item` (back when `forward` is false); none when the chain
// ends first.
CThumbItem* StepVisible(CThumbChain& chain, CThumbItem* item, int steps, bool forward) {
  for (int step = 0; item && step < steps; ++step) item = forward ? chain.NextVisible(item) : chain.PrevVisible(item);
  return item;
}

}  // namespace

CThumbItem* CThumbList::ItemAt(POINT point) {
  const CThumbChain& chain = CurrentChain();
  for (CThumbItem* item : chain.Visible()) {
    if (Contains(item->cellRect, point)) return item;
  }
  return nullptr;
}

void CThumbList::SelectAndFocus(CThumbItem* item) {
  item->selected = 1;
  item->focused = 1;
}

BOOL CThumbList::ClickSelect(uint32_t keyFlags, POINT point) {
  CThumbChain& chain = CurrentChain();
  CThumbItem* item = ItemAt(point);
  if (!item) {
    chain.SetAllSelected(0);
    return FALSE;
  }
  if (keyFlags & MK_CONTROL) {
    ToggleSelection(item);
    rangeAnchor_ = nullptr;
  } else if (keyFlags & MK_SHIFT) {
    ExtendSelectionTo(item);
  } else {
    chain.SetAllSelected(0);
    SelectAndFocus(item);
    rangeAnchor_ = nullptr;
  }
  return TRUE;
}

// Ctrl-click: a selected item leaves the selection (handing the focus on to the first selected
// item when it had it); an unselected one joins it and takes the focus.
void CThumbList::ToggleSelection(CThumbItem* item) {
  const CThumbChain& chain = CurrentChain();
  if (item->selected == 1) {
    item->selected = 0;
    if (item->focused != 1) return;
    item->focused = 0;
    for (CThumbItem* other : chain.Visible()) {
      if (other->selected == 1) {
        other->focused = 1;
        return;
      }
    }
    return;
  }
  for (CThumbItem* other : chain.Visible()) {
    other->focused = 0;
  }
  SelectAndFocus(item);
}

bool CThumbList::IsVisibleInCurrent(const CThumbItem* item) {
  if (!item) return false;
  for (const CThumbItem* visible : CurrentChain().Visible()) {
    if (visible == item) return true;
  }
  return false;
}

// Shift: the selection becomes the range from the anchor to `item`, which takes the focus. Without
// an anchor the range starts at the focus item, which becomes the anchor for the next Shift.
void CThumbList::ExtendSelectionTo(CThumbItem* item) {
  CThumbChain& chain = CurrentChain();
  // An anchor set in the other list, or on an item whose type is now hidden, marks no range.
  if (!IsVisibleInCurrent(rangeAnchor_)) rangeAnchor_ = chain.FirstFocused();
  chain.SetAllSelected(0);
  SelectAndFocus(item);
  SelectRangeFromAnchor(item);
}

// Ctrl and a navigation key: the focus moves and the selection stays. The range keeps starting
// where the selection began, so the anchor is taken from the focus before it moves.
void CThumbList::MoveFocusTo(CThumbItem* item) {
  CThumbChain& chain = CurrentChain();
  if (!IsVisibleInCurrent(rangeAnchor_)) rangeAnchor_ = chain.FirstFocused();
  for (CThumbItem* other : chain.Visible()) other->focused = 0;
  item->focused = 1;
}

// Ctrl+Space: the focus item joins or leaves the selection and keeps the focus; like a Ctrl-click
// it ends the range.
CThumbItem* CThumbList::ToggleFocusedItem() {
  CThumbItem* item = CurrentChain().FirstFocused();
  if (!item) return nullptr;
  item->selected = item->selected == 1 ? 0 : 1;
  rangeAnchor_ = nullptr;
  return item;
}

// Selects the visible items from the anchor to `item`, whichever comes first.
void CThumbList::SelectRangeFromAnchor(CThumbItem* item) {
  if (!rangeAnchor_) return;
  const CThumbChain& chain = CurrentChain();
  std::vector<CThumbItem*> range;
  CThumbItem* rangeEnd = nullptr;
  for (CThumbItem* other : chain.Visible()) {
    if (!rangeEnd && (other == rangeAnchor_ || other == item)) rangeEnd = other == item ? rangeAnchor_ : item;
    if (!rangeEnd) continue;
    range.push_back(other);
    if (other == rangeEnd) {
      for (CThumbItem* inRange : range) inRange->selected = 1;
      return;
    }
  }
}

BOOL CThumbList::RightClickSelect(uint32_t, POINT point) {
  CThumbChain& chain = CurrentChain();
  CThumbItem* item = ItemAt(point);
  if (!item) {
    chain.SetAllSelected(0);
    return FALSE;
  }
  // A click on a selected item keeps the whole selection for the context menu.
  if (item->selected != 1) {
    chain.SetAllSelected(0);
    SelectAndFocus(item);
  }
  return TRUE;
}

CThumbItem* CThumbList::KeyNavigate(int virtualKey, uint32_t keyFlags) {
  if (virtualKey == VK_SPACE) return (keyFlags & MK_CONTROL) ? ToggleFocusedItem() : nullptr;
  CThumbItem* target = KeyTarget(virtualKey);
  if (!target) return nullptr;
  if (keyFlags & MK_CONTROL) {
    MoveFocusTo(target);
  } else if (keyFlags & MK_SHIFT) {
    ExtendSelectionTo(target);
  } else {
    // As a plain click: the next Shift range starts here.
    CurrentChain().SetAllSelected(0);
    SelectAndFocus(target);
    rangeAnchor_ = nullptr;
  }
  return target;
}

// The item a navigation key moves to from the focus item. Enter moves nowhere: opening the
// preview is the grid's part.
CThumbItem* CThumbList::KeyTarget(int virtualKey) {
  CThumbChain& chain = CurrentChain();
  CThumbItem* focused = chain.FirstFocused();
  const int columns = *context_.gridColumns;
  switch (virtualKey) {
    case VK_HOME:
      return chain.FirstVisible();
    case VK_END:
      return chain.LastVisible();
    case VK_LEFT:
      return focused ? chain.PrevVisible(focused) : nullptr;
    case VK_RIGHT:
      return chain.NextVisible(focused ? focused : chain.FirstVisible());
    case VK_UP:
      return StepVisible(chain, focused, columns, false);
    case VK_DOWN:
      return StepVisible(chain, focused ? focused : chain.FirstVisible(), columns, true);
    default:
      return nullptr;
  }
}
