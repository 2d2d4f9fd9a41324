#pragma once

#include "catalogue/ThumbChain.h"
#include "catalogue/ThumbItem.h"

#include <QString>

// The settings' sort orders.
enum SortMode : int { kSortByName = 0, kSortByExtension = 1, kSortBySize = 2, kSortByDate = 3 };

// Upper-cased one character at a time with the process's C locale (set to the user's at
// start-up), so the names compare code by code as the user's language cases them.
QString UpperCasedForSort(const QString& text);

// Whether `a` goes before `b` in the sort order; never for an unknown order.
bool CompareForSort(const CThumbItem& a, const CThumbItem& b, int sortMode);

// Sorts the visible items of the chain, stably, and leaves head and cursor on the first item.
// Hidden items do not take part. The result is the one of a bubble sort that carries the
// smallest remaining visible item toward the head, pass after pass: a hidden item ends up
// behind the longest run of sorted visible items that all stood before it. That order is built
// here directly with a merge sort, which keeps a large folder fast. With fewer than two visible
// items nothing changes.
void SortVisibleItems(CThumbChain& chain, int sortMode);
