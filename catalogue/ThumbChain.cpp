/*
 * Links image items into a chain that owns them and walks those the file-type filter lets through.
 * InsertAfter takes an item over from its unique_ptr and Delete frees it, with LinkAfter and
 * Unlink keeping both neighbours and the head consistent in between. Additions are announced once
 * the item is linked, removals while it can still be read. Walks that must not disturb the cursor
 * use Visible() or VisibleFrom.
 */
#include "catalogue/ThumbChain.h"

#include "app/PathParts.h"
#include "catalogue/FileInformation.h"
#include "imaging/ClassifyImageFile.h"

CThumbChain::CThumbChain(const AppSettings& settings) : settings_(settings) {}

CThumbChain::~CThumbChain() { RemoveAll(); }

// The file type was read from the path when the item was made; only the settings can change.
bool CThumbChain::IsVisible(const CThumbItem& item) const { return (FileTypeMask(settings_) & item.typeBit) != 0; }

// The given item itself counts, so callers that want to move on pass its neighbour; null comes
// back as null.
CThumbItem* CThumbChain::VisibleFrom(CThumbItem* item) const {
  while (item && !IsVisible(*item)) item = item->next;
  return item;
}

CThumbItem* CThumbChain::VisibleBackFrom(CThumbItem* item) const {
  while (item && !IsVisible(*item)) item = item->prev;
  return item;
}

CThumbItem* CThumbChain::FirstVisible() { return cursor_ = VisibleFrom(head_); }

// Once a walk has run off the end the cursor is null, and a call without an item keeps answering
// null instead of starting over.
CThumbItem* CThumbChain::NextVisible(CThumbItem* item) {
  CThumbItem* from = item ? item : cursor_;
  return cursor_ = from ? VisibleFrom(from->next) : nullptr;
}

CThumbItem* CThumbChain::PrevVisible(CThumbItem* item) {
  CThumbItem* from = item ? item : cursor_;
  return cursor_ = from ? VisibleBackFrom(from->prev) : nullptr;
}

// No tail pointer is kept, so this walks the whole chain.
CThumbItem* CThumbChain::LastVisible() {
  CThumbItem* last = nullptr;
  for (CThumbItem* item : Visible()) last = item;
  return cursor_ = last;
}

int CThumbChain::CountVisible() const {
  int count = 0;
  for ([[maybe_unused]] CThumbItem* item : Visible()) ++count;
  return count;
}

CThumbItem* CThumbChain::FirstFocused() const {
  for (CThumbItem* item : Visible()) {
    if (item->focused == 1) return item;
  }
  return nullptr;
}

void CThumbChain::SetAllSelected(int value) {
  if (value == 0) {
    for (CThumbItem* item : Visible()) {
      item->selected = 0;
      item->focused = 0;
    }
    return;
  }
  // A focused item that is hidden doesn't count here, so a visible one may gain the focus beside
  // it.
  const bool anyFocused = FirstFocused() != nullptr;
  for (CThumbItem* item : Visible()) item->selected = 1;
  CThumbItem* first = VisibleFrom(head_);
  if (!anyFocused && first) first->focused = 1;
}

CThumbItem* CThumbChain::AddItem(const QString& path, int32_t quarterTurns, int32_t appliedEdits,
                                 int32_t pendingEdits) {
  auto item = std::make_unique<CThumbItem>();
  item->path = path;
  item->typeBit = FileTypeBit(path);
  item->decoderCode = ClassifyImageFile(path);
  const FileInformation information = ReadFileInformation(path);
  item->fileName = information.fileName;
  item->sizeKiB = information.sizeKiB;
  item->lastWriteTime = information.lastWriteTime;
  item->quarterTurns = quarterTurns;
  item->appliedEdits = appliedEdits;
  item->pendingEdits = pendingEdits;
  CThumbItem* added = item.get();
  // Listeners run inside this call, while the cursor is still on the previous item. Moving it
  // afterwards makes successive additions follow each other in call order; a null cursor puts the
  // item at the head.
  InsertAfter(std::move(item), cursor_);
  cursor_ = added;
  return added;
}

void CThumbChain::InsertAfter(std::unique_ptr<CThumbItem> item, CThumbItem* after) {
  CThumbItem* linked = item.release();
  LinkAfter(linked, after);
  for (const auto& listener : additionListeners_) listener(*linked);
}

CThumbItem* CThumbChain::MoveAfter(CThumbItem* item, CThumbItem* after) {
  // Linking an item after itself would make it its own predecessor and cut it off from the chain.
  if (item == after) return item;
  Unlink(item);
  LinkAfter(item, after);
  return item;
}

void CThumbChain::RemoveItem(CThumbItem* item) {
  // The cursor steps back so that the next addition lands where the item was.
  if (cursor_ == item) cursor_ = item->prev;
  // Unlinked first, so removal listeners already see a chain without the item.
  Unlink(item);
  Delete(item);
}

void CThumbChain::RemoveAll() {
  while (head_) {
    CThumbItem* item = head_;
    head_ = item->next;
    Delete(item);
  }
  cursor_ = nullptr;
}

void CThumbChain::SetHeadAndCursor(CThumbItem* item) {
  Q_ASSERT(!item || !item->prev);
  head_ = item;
  cursor_ = item;
}

void CThumbChain::AddAdditionListener(std::function<void(CThumbItem&)> listener) {
  additionListeners_.push_back(std::move(listener));
}

void CThumbChain::AddRemovalListener(std::function<void(const CThumbItem&)> listener) {
  removalListeners_.push_back(std::move(listener));
}

void CThumbChain::Unlink(CThumbItem* item) {
  if (item->prev) item->prev->next = item->next;
  else head_ = item->next;
  if (item->next) item->next->prev = item->prev;
  item->prev = nullptr;
  item->next = nullptr;
}

void CThumbChain::LinkAfter(CThumbItem* item, CThumbItem* after) {
  item->prev = after;
  // Read before the predecessor or head is redirected: putting B between A and C takes C from A's
  // link, which then becomes B.
  item->next = after ? after->next : head_;
  if (item->next) item->next->prev = item;
  if (after) after->next = item;
  else head_ = item;
}

void CThumbChain::Delete(CThumbItem* item) {
  for (const auto& listener : removalListeners_) listener(*item);
  delete item;
}
