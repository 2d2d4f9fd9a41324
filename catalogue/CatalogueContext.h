#pragma once

#include "app/AppSettings.h"

#include <QString>

// The parts of the application's shared state that the image lists read. The application owns
// these values and changes them while the program runs; the lists keep pointers and read them
// afresh at every step, so a changed show flag or view mode takes effect at once.
struct CatalogueContext {
  const AppSettings* settings = nullptr;
  const int* viewMode = nullptr;     // 0 folder list, 1 work list
  const QString* workDir = nullptr;  // where print and hand-off copies are written
  const int* gridColumns = nullptr;  // thumbnails per grid row, for the up and down keys
};

inline constexpr int kFolderMode = 0;
inline constexpr int kWorkListMode = 1;
