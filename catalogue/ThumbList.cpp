/*
 * Holds the folder and work chains and answers questions about whichever one the view mode makes
 * current. Counts and yes-or-no queries on the selection mostly pass a predicate to one shared
 * walk over the visible items. Listeners registered on the chains keep the path index and the two
 * remembered item pointers in step as items come and go.
 */
#include "catalogue/ThumbList.h"

CThumbList::CThumbList(const CatalogueContext& context)
    : context_(context), folderList_(*context.settings), workList_(*context.settings) {
  // The listeners capture this, so the list must stay at one address while its chains live.
  const auto forget = [this](const CThumbItem& item) { ForgetItem(item); };
  folderList_.AddRemovalListener(forget);
  workList_.AddRemovalListener(forget);
  workList_.AddAdditionListener([this](CThumbItem& item) { workPaths_.Add(item); });
  workList_.AddRemovalListener([this](const CThumbItem& item) { workPaths_.Remove(item); });
}

CThumbChain& CThumbList::CurrentChain() {
  return *context_.viewMode == kWorkListMode ? workList_ : folderList_;
}

void CThumbList::AddFolderImage(const QString& path) { folderList_.AddItem(path, 0, 0, 0); }

CThumbItem* CThumbList::AddWorkImage(const QString& path, int32_t quarterTurns, int32_t appliedEdits,
                                     int32_t pendingEdits) {
  return workList_.AddItem(path, quarterTurns, appliedEdits, pendingEdits);
}

std::vector<CThumbItem*> CThumbList::WorkItemsWithPath(const QString& path) {
  std::vector<CThumbItem*> visible;
  for (CThumbItem* item : workPaths_.Find(path)) {
    // The index also holds hidden items, so they are filtered out here.
    if (workList_.IsVisible(*item)) visible.push_back(item);
  }
  return visible;
}

void CThumbList::ClearFolder() {
  folderList_.RemoveAll();
  // Reset explicitly because the cursor may also point at a work list item, which emptying the
  // folder list does not concern.
  loadCursor_ = nullptr;
}

template <typename Predicate>
int CThumbList::CountVisibleWhere(Predicate predicate) {
  const CThumbChain& chain = CurrentChain();
  int count = 0;
  for (CThumbItem* item : chain.Visible()) {
    if (predicate(*item)) ++count;
  }
  return count;
}

int CThumbList::CountSelected() {
  return CountVisibleWhere([](const CThumbItem& item) { return item.selected == 1; });
}

int CThumbList::CountSelectedUsable() {
  return CountVisibleWhere([](const CThumbItem& item) { return item.selected == 1 && item.decoderCode != 0; });
}

BOOL CThumbList::AnySelectedWithoutCorrection() {
  return CountVisibleWhere([](const CThumbItem& item) {
           return item.selected == 1 && item.decoderCode != 0 && (item.appliedEdits & kEditCorrected) == 0;
         }) > 0;
}

// Unlike AnySelectedWithoutCorrection, this also counts items without a decoder.
BOOL CThumbList::AnySelectedWithEdits() {
  return CountVisibleWhere([](const CThumbItem& item) { return item.selected == 1 && item.appliedEdits != 0; }) >
         0;
}

BOOL CThumbList::FocusedIsUsable() {
  const CThumbItem* focused = FocusedItem();
  // The selection is tested too, because Ctrl with a navigation key moves the focus onto
  // unselected items.
  return focused && focused->selected == 1 && focused->focused == 1 && focused->decoderCode != 0;
}

CThumbItem* CThumbList::SelectByPath(const QString& path) {
  // IMG.JPG and img.jpg are two files here: the exact name wins over the first case-blind one.
  const CThumbChain& chain = CurrentChain();
  CThumbItem* found = nullptr;
  for (CThumbItem* item : chain.Visible()) {
    if (item->path == path) {
      found = item;
      break;
    }
    // Only the first case-blind match is kept, and the walk goes on, since a later exact match
    // replaces it.
    if (!found && item->path.compare(path, Qt::CaseInsensitive) == 0) found = item;
  }
  // Other items keep their selection and focus; a caller wanting a single selection clears them
  // first.
  if (found) SelectAndFocus(found);
  return found;
}

void CThumbList::ReleaseThumbnails() {
  // Follows the next links because Visible() would pass over hidden items.
  for (CThumbItem* item = CurrentChain().Head(); item; item = item->next) {
    item->thumbDC.reset();
    item->thumbCopyDC.reset();
    item->turnedThumb.Forget();
  }
}

void CThumbList::ForgetItem(const CThumbItem& item) {
  if (rangeAnchor_ == &item) rangeAnchor_ = nullptr;
  if (loadCursor_ == &item) loadCursor_ = nullptr;
}
