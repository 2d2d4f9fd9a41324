#include "catalogue/SortOrder.h"

#include <algorithm>
#include <cwctype>
#include <numeric>
#include <vector>

namespace {

QString ExtensionOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf('.');
  return dot < 0 ? QString() : fileName.mid(dot);
}

// What an item is sorted by: the upper-cased name or extension, or the size or date. Keys
// compare text first, then number; an unknown order gives every item the same key.
struct SortKey {
  QString text;
  int64_t number = 0;
  // Texts compare UTF-16 code by code.
  friend bool operator<(const SortKey& a, const SortKey& b) {
    return a.text < b.text || (a.text == b.text && a.number < b.number);
  }
};

SortKey SortKeyOf(const CThumbItem& item, int sortMode) {
  switch (sortMode) {
    case kSortByName:
      return {UpperCasedForSort(item.fileName), 0};
    case kSortByExtension:
      return {UpperCasedForSort(ExtensionOf(item.fileName)), 0};
    case kSortBySize:
      return {QString(), item.sizeKiB};
    case kSortByDate:
      return {QString(), item.lastWriteTime};
    default:
      return {};
  }
}

struct HiddenItem {
  CThumbItem* item;
  size_t visibleBefore;  // visible items in front of it before the sort
};

// The chain's items in their new order: the sorted visible items, each hidden item placed
// after the longest prefix of them whose items all stood before it. In the bubble sort a hidden
// item never moves and a visible item only ever passes it from front to back, when a smaller
// item is carried past; so what stays in front of it is exactly that prefix.
std::vector<CThumbItem*> MergeHiddenItems(const std::vector<CThumbItem*>& sorted,
                                          const std::vector<size_t>& formerPlaceOfSorted,
                                          const std::vector<HiddenItem>& hidden) {
  std::vector<CThumbItem*> order;
  order.reserve(sorted.size() + hidden.size());
  size_t emitted = 0;
  size_t reach = 0;  // one past the highest former place among the emitted items
  for (const HiddenItem& entry : hidden) {
    while (emitted < sorted.size()) {
      const size_t reachWithNext = std::max(reach, formerPlaceOfSorted[emitted] + 1);
      if (reachWithNext > entry.visibleBefore) break;
      reach = reachWithNext;
      order.push_back(sorted[emitted++]);
    }
    order.push_back(entry.item);
  }
  order.insert(order.end(), sorted.begin() + static_cast<std::ptrdiff_t>(emitted), sorted.end());
  return order;
}

// The places of the items in sorted order; equal keys keep their order. Keys are made once per
// item: upper-casing in every comparison would dominate the sort.
std::vector<size_t> SortedPlaces(const std::vector<CThumbItem*>& items, int sortMode) {
  std::vector<SortKey> keys;
  keys.reserve(items.size());
  for (const CThumbItem* item : items) keys.push_back(SortKeyOf(*item, sortMode));
  std::vector<size_t> places(items.size());
  std::iota(places.begin(), places.end(), 0);
  std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  return places;
}

}  // namespace

QString UpperCasedForSort(const QString& text) {
  QString upper = text;
  for (QChar& character : upper) {
    if (character.isSurrogate()) continue;
    const wint_t upperCase = std::towupper(character.unicode());
    if (upperCase <= 0xFFFF) character = QChar(static_cast<char16_t>(upperCase));
  }
  return upper;
}

bool CompareForSort(const CThumbItem& a, const CThumbItem& b, int sortMode) {
  return SortKeyOf(a, sortMode) < SortKeyOf(b, sortMode);
}

void SortVisibleItems(CThumbChain& chain, int sortMode) {
  std::vector<CThumbItem*> visible;
  std::vector<HiddenItem> hidden;
  for (CThumbItem* item = chain.Head(); item; item = item->next) {
    if (chain.IsVisible(*item)) visible.push_back(item);
    else hidden.push_back({item, visible.size()});
  }
  if (visible.size() < 2) return;

  const std::vector<size_t> sortedPlaces = SortedPlaces(visible, sortMode);
  std::vector<CThumbItem*> sorted;
  sorted.reserve(visible.size());
  for (size_t place : sortedPlaces) sorted.push_back(visible[place]);

  CThumbItem* previous = nullptr;
  for (CThumbItem* item : MergeHiddenItems(sorted, sortedPlaces, hidden)) previous = chain.MoveAfter(item, previous);
  chain.SetHeadAndCursor(chain.Head());
}
