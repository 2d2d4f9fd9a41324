#pragma once

#include "catalogue/CaseBlindPathIndex.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/RemovalHistory.h"
#include "catalogue/ThumbChain.h"

#include <QString>

#include <cstdint>
#include <vector>

// The catalogue's two image lists: the folder list (the files of the folder chosen in the tree)
// and the work list (the images the user collected), with the removal history of the work list,
// the anchor of range selection and the load cursor of the thumbnail loading run.
//
// Unless said otherwise an operation acts on the visible items of the current list: the work
// list in work-list mode, the folder list otherwise. The queries leave the chains' cursors alone.
class CThumbList {
 public:
  explicit CThumbList(const CatalogueContext& context);
  CThumbList(const CThumbList&) = delete;
  CThumbList& operator=(const CThumbList&) = delete;

  CThumbChain& FolderList() { return folderList_; }
  CThumbChain& WorkList() { return workList_; }
  CThumbChain& CurrentChain();

  void AddFolderImage(const QString& path);
  CThumbItem* AddWorkImage(const QString& path, int32_t quarterTurns, int32_t appliedEdits, int32_t pendingEdits);
  // The visible items of the work list whose path equals `path` but for letter case, in no
  // particular order; from a hash of the work list's paths, so a large list is not walked.
  std::vector<CThumbItem*> WorkItemsWithPath(const QString& path);
  // Empties the folder list and forgets the load cursor.
  void ClearFolder();

  int CountCurrent() { return CurrentChain().CountVisible(); }
  int CountWorkList() const { return workList_.CountVisible(); }
  CThumbItem* FirstCurrent() { return CurrentChain().FirstVisible(); }
  CThumbItem* HeadOfCurrent() { return CurrentChain().Head(); }

  int CountSelected();
  // Selected and with a decoder.
  int CountSelectedUsable();
  BOOL AnySelectedWithoutCorrection();
  BOOL AnySelectedWithEdits();
  CThumbItem* FocusedItem() { return CurrentChain().FirstFocused(); }
  // The focus item exists, is selected and has a decoder.
  BOOL FocusedIsUsable();
  void SelectAll(int value) { CurrentChain().SetAllSelected(value); }
  // The first visible item with exactly this path, else the first whose path differs only in
  // letter case; selected and focused.
  CThumbItem* SelectByPath(const QString& path);
  // Drops the thumbnail device contexts of every item of the current list, hidden ones too.
  void ReleaseThumbnails();

  int HistoryGroupCount() const { return history_.GroupCount(); }
  void PushHistory(const QString& entry) { history_.Push(entry); }
  QString PopHistory() { return history_.Pop(); }
  void ClearHistory() { history_.Clear(); }

  CThumbItem* RangeAnchor() const { return rangeAnchor_; }
  CThumbItem* LoadCursor() const { return loadCursor_; }
  void SetLoadCursor(CThumbItem* item) { loadCursor_ = item; }

  // Selection by mouse and keys (the grid redraws afterwards). A click answers whether it hit
  // an item; KeyNavigate answers the item the key moved the focus to or toggled, or none. With
  // MK_SHIFT a navigation key extends the selection from the range anchor, with MK_CONTROL it
  // moves only the focus; Ctrl+Space toggles the focus item.
  BOOL ClickSelect(uint32_t keyFlags, POINT point);
  BOOL RightClickSelect(uint32_t keyFlags, POINT point);
  CThumbItem* KeyNavigate(int virtualKey, uint32_t keyFlags = 0);
  // The visible item of the current list whose cell holds `point` (content coordinates); a
  // cell's right and bottom edges are the next cell's.
  CThumbItem* ItemAt(POINT point);

 private:
  template <typename Predicate>
  int CountVisibleWhere(Predicate predicate);
  void ToggleSelection(CThumbItem* item);
  void ExtendSelectionTo(CThumbItem* item);
  void MoveFocusTo(CThumbItem* item);
  CThumbItem* ToggleFocusedItem();
  void SelectRangeFromAnchor(CThumbItem* item);
  bool IsVisibleInCurrent(const CThumbItem* item);
  CThumbItem* KeyTarget(int virtualKey);
  void SelectAndFocus(CThumbItem* item);
  void ForgetItem(const CThumbItem& item);

  CatalogueContext context_;
  // Every item of the work list, hidden ones too. It outlives the chains, which tell it about
  // the items they delete.
  CaseBlindPathIndex workPaths_;
  CThumbChain folderList_;
  CThumbChain workList_;
  RemovalHistory history_;
  CThumbItem* rangeAnchor_ = nullptr;
  CThumbItem* loadCursor_ = nullptr;
};
