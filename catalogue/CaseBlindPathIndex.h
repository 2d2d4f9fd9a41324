#pragma once

#include <QString>

#include <cstddef>
#include <unordered_map>
#include <vector>

struct CThumbItem;

// A hash of the paths of one chain's items, for asking whether the chain holds a path without
// walking it. Paths are compared as everywhere else in the lists: without regard to letter case,
// as QString's case-insensitive comparison does.
class CaseBlindPathIndex {
 public:
  void Add(CThumbItem& item);
  void Remove(const CThumbItem& item);
  // The items whose path equals `path` but for letter case, in no particular order.
  std::vector<CThumbItem*> Find(const QString& path) const;

 private:
  std::unordered_multimap<size_t, CThumbItem*> items_;
};

// The same for every two texts that QString's case-insensitive comparison finds equal: each
// UTF-16 unit is folded as that comparison folds it (a low surrogate with the high one before it
// as one character).
size_t CaseBlindHash(const QString& text);
