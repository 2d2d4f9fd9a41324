#include "catalogue/SortOrder.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

QString ExtensionOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf('.');
  return dot < 0 ? QString() : fileName.mid(dot);
}

struct HiddenItem {
  CThumbItem* item;
  size_t visibleBefore;  // visible items in front of it before the sort
};

// The chain's items in their new order: the sorted visible items, each hidden item placed
// after the longest prefix of them whose items all stood before it.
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

}  // namespace

QString UpperCasedForSort(const QString& text) {
  QString upper = text;
  for (QChar& character : upper) {
    if (!character.isSurrogate()) character = QChar(static_cast<char16_t>(std::towupper(character.unicode())));
  }
  return upper;
}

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

  // Keys are made once per item: upper-casing in every comparison would dominate the sort.
  std::vector<SortKey> keys;
  keys.reserve(visible.size());
  for (const CThumbItem* item : visible) keys.push_back(SortKeyOf(*item, sortMode));
  std::vector<size_t> byOrder(visible.size());
  for (size_t place = 0; place < byOrder.size(); ++place) byOrder[place] = place;
  std::stable_sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<CThumbItem*> sorted(visible.size());
  for (size_t place = 0; place < byOrder.size(); ++place) sorted[place] = visible[byOrder[place]];

  CThumbItem* previous = nullptr;
  for (CThumbItem* item : MergeHiddenItems(sorted, byOrder, hidden)) previous = chain.MoveAfter(item, previous);
  chain.SetHeadAndCursor(chain.Head());
}
