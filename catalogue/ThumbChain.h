#pragma once

#include "app/AppSettings.h"
#include "catalogue/ThumbItem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A doubly linked chain of image items with one cursor. Only items whose extension passes the
// file-type filter of the settings are visible; the filter is read again at every step, so
// hiding a file type never removes an item and showing it again needs no re-reading.
//
// The cursor is where the visible iteration last stopped (none after running off an end) and
// where AddItem inserts: the four iterators leave it on the item they return, AddItem on the
// new item, SetHeadAndCursor and SetCursor on the given one. Nothing else moves it.
class CThumbChain {
 public:
  explicit CThumbChain(const AppSettings& settings);
  ~CThumbChain();
  CThumbChain(const CThumbChain&) = delete;
  CThumbChain& operator=(const CThumbChain&) = delete;

  CThumbItem* Head() const { return head_; }
  CThumbItem* Cursor() const { return cursor_; }
  bool IsVisible(const CThumbItem& item) const;

  CThumbItem* FirstVisible();
  // From the given item, or from the cursor when none is given.
  CThumbItem* NextVisible(CThumbItem* item = nullptr);
  CThumbItem* PrevVisible(CThumbItem* item = nullptr);
  CThumbItem* LastVisible();

  int CountVisible() const;
  CThumbItem* FirstFocused() const;
  // 0 clears selection and focus of every visible item; 1 selects every visible item and,
  // when no visible item has the focus, focuses the first visible item.
  void SetAllSelected(int value);

  // A new item for the file (file type, decoder code and file information read now), inserted
  // after the cursor, or as the only item of an empty chain.
  CThumbItem* AddItem(const QString& path, int32_t quarterTurns, int32_t appliedEdits, int32_t pendingEdits);
  // Takes the item over and links it after `after`, or at the head when `after` is none.
  void InsertAfter(std::unique_ptr<CThumbItem> item, CThumbItem* after);
  CThumbItem* MoveAfter(CThumbItem* item, CThumbItem* after);
  void RemoveItem(CThumbItem* item);
  void RemoveAll();
  // `item` must be the first item of the chain (the sort relinks the chain before it calls this).
  void SetHeadAndCursor(CThumbItem* item);
  // Leaves the cursor where a visible scan that stopped on `item` (none: that ran off the end)
  // would leave it, for lookups that find an item without walking the chain.
  void SetCursor(CThumbItem* item) { cursor_ = item; }

  // Every listener added is told about every item just after it joined the chain (AddItem,
  // InsertAfter); none replaces another, and each stays for the chain's life.
  void AddAdditionListener(std::function<void(CThumbItem&)> listener);

  // Every listener added is told about every item just before it is deleted, so holders of
  // item pointers can let go. None replaces another, and each stays for the chain's life, so
  // what it refers to must outlive the chain.
  void AddRemovalListener(std::function<void(const CThumbItem&)> listener);

  // The visible items in chain order, for loops that leave the cursor where it is. The loop
  // body may remove the item it is given, though no other: the link onwards is read first.
  class VisibleItems {
   public:
    class iterator {
     public:
      iterator(const CThumbChain* chain, CThumbItem* item) : chain_(chain) { Reach(item); }
      CThumbItem* operator*() const { return item_; }
      iterator& operator++() {
        Reach(chain_->VisibleFrom(following_));
        return *this;
      }
      bool operator!=(const iterator& other) const { return item_ != other.item_; }

     private:
      void Reach(CThumbItem* item) {
        item_ = item;
        following_ = item ? item->next : nullptr;
      }

      const CThumbChain* chain_;
      CThumbItem* item_ = nullptr;
      CThumbItem* following_ = nullptr;
    };
    explicit VisibleItems(const CThumbChain* chain) : chain_(chain) {}
    iterator begin() const { return {chain_, chain_->VisibleFrom(chain_->head_)}; }
    iterator end() const { return {chain_, nullptr}; }

   private:
    const CThumbChain* chain_;
  };
  VisibleItems Visible() const { return VisibleItems(this); }

 private:
  // The first visible item from `item` on (or back from it).
  CThumbItem* VisibleFrom(CThumbItem* item) const;
  CThumbItem* VisibleBackFrom(CThumbItem* item) const;
  void Unlink(CThumbItem* item);
  void LinkAfter(CThumbItem* item, CThumbItem* after);
  void Delete(CThumbItem* item);

  const AppSettings& settings_;
  CThumbItem* head_ = nullptr;
  CThumbItem* cursor_ = nullptr;
  std::vector<std::function<void(CThumbItem&)>> additionListeners_;
  std::vector<std::function<void(const CThumbItem&)>> removalListeners_;
};
