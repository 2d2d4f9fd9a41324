#pragma once

#include "catalogue/ThumbChain.h"

#include <QString>

// The item of `chain` with this file name, hidden items included; null when there is none.
inline CThumbItem* ItemNamed(const CThumbChain& chain, const QString& fileName) {
  for (CThumbItem* item = chain.Head(); item; item = item->next) {
    if (item->fileName == fileName) return item;
  }
  return nullptr;
}
