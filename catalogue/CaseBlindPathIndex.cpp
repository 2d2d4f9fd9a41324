/*
 * Finds items by a case-folded hash of their path and settles collisions by comparing the texts.
 * The index holds bare pointers and hashes the path again on removal, so an item must be removed
 * before its path changes or it is destroyed.
 */
#include "catalogue/CaseBlindPathIndex.h"

#include "catalogue/ThumbItem.h"

#include <QHashFunctions>

size_t CaseBlindHash(const QString& text) {
  size_t hash = 0;
  char16_t previous = 0;
  for (const QChar unit : text) {
    char32_t character = unit.unicode();
    if (QChar::isLowSurrogate(character) && QChar::isHighSurrogate(previous))
      character = QChar::surrogateToUcs4(previous, unit.unicode());
    previous = unit.unicode();
    hash = qHashMulti(hash, static_cast<uint>(QChar::toCaseFolded(character)));
  }
  return hash;
}

void CaseBlindPathIndex::Add(CThumbItem& item) { items_.emplace(CaseBlindHash(item.path), &item); }

void CaseBlindPathIndex::Remove(const CThumbItem& item) {
  const auto [first, last] = items_.equal_range(CaseBlindHash(item.path));
  for (auto entry = first; entry != last; ++entry) {
    // Matched by address, since several items may share a path and only this one's entry may go.
    if (entry->second == &item) {
      items_.erase(entry);
      return;
    }
  }
}

std::vector<CThumbItem*> CaseBlindPathIndex::Find(const QString& path) const {
  std::vector<CThumbItem*> found;
  const auto [first, last] = items_.equal_range(CaseBlindHash(path));
  for (auto entry = first; entry != last; ++entry) {
    // Different paths can share a hash, so the text decides.
    if (entry->second->path.compare(path, Qt::CaseInsensitive) == 0) found.push_back(entry->second);
  }
  return found;
}
